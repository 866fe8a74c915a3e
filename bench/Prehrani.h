#pragma once
// A save against the plain alternative: the same statements with the same values, each text
// prepared once, in one transaction. The save's statements are recorded in a run that is
// rolled back; the replay is rolled back too, so that every run writes the same rows.
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <functional>
#include <optional>
#include "core/data/Database.h"

// The processor time of this process in ms: steadier than the clock on a shared machine, but
// without the server's part on PostgreSQL.
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The part of it spent in the kernel, in ms: on PostgreSQL mostly the socket's receive of the
// rows, which a list and its model of the same statement pay alike.
inline double systemMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_stime.tv_sec * 1e3 + u.ru_stime.tv_usec / 1e3;
}

inline double medianMs(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// What Uloz sends, with its values; nothing of it stays written.
inline QList<PrikazSql> zaznamenej(Database &d, const std::function<void()> &Uloz)
{
    QList<PrikazSql> prikazy;
    d.Zaznam = &prikazy;
    {
        Transakce t(d);
        Uloz();
    }
    d.Zaznam = nullptr;
    // The replay runs in a transaction of its own, without the save's parts of a transaction.
    prikazy.removeIf([](const PrikazSql &p) {
        const QString s = p.Sql.trimmed().toUpper();
        return s.startsWith("BEGIN") || s == "COMMIT" || s.startsWith("ROLLBACK") || s.startsWith("SAVEPOINT")
               || s.startsWith("RELEASE");
    });
    return prikazy;
}

// The times of the runs of a replay, in ms: on the clock and of the processor.
struct CasyPrehrani
{
    QList<double> hodiny, procesor;
};

// Replays the statements, each text prepared once, in one transaction rolled back, Behu times:
// the times of each run (the preparing apart), or nothing (said) when a statement fails.
inline std::optional<CasyPrehrani> prehraj(Database &d, const QList<PrikazSql> &Prikazy, int Behu)
{
    QHash<QString, QSqlQuery> pripravene;
    for (const PrikazSql &p : Prikazy) {
        if (pripravene.contains(p.Sql))
            continue;
        // Not forward-only: such a query of the driver holds the server's connection until its
        // last result is taken, and the database refuses its own statements meanwhile.
        QSqlQuery q(d.connection());
        if (!q.prepare(p.Sql)) {
            std::printf("CHYBA: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(p.Sql));
            return std::nullopt;
        }
        pripravene.insert(p.Sql, q);
    }
    CasyPrehrani casy;
    QElapsedTimer c;
    for (int i = 0; i < Behu; ++i) {
        const double cpu = cpuMs();
        c.start();
        {
            Transakce t(d);
            for (const PrikazSql &p : Prikazy) {
                QSqlQuery &q = pripravene[p.Sql];
                for (qsizetype k = 0; k < p.Hodnoty.size(); ++k)
                    q.bindValue(int(k), p.Hodnoty[k]);
                if (!q.exec()) {
                    std::printf("CHYBA: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(p.Sql));
                    return std::nullopt;
                }
                while (q.next()) {
                }
                q.finish();
            }
        }
        // With the end of its transaction, as the save's time has it.
        casy.hodiny << c.nsecsElapsed() / 1e6;
        casy.procesor << cpuMs() - cpu;
    }
    return casy;
}

// The save and the replay of its statements taking turns, Behu times each; prints the medians
// of the clock and of the processor and their ratios. False when a replayed statement fails.
inline bool porovnejSPrehranim(Database &d, const char *Nazev, const std::function<void()> &Uloz, int Behu = 30)
{
    const QList<PrikazSql> prikazy = zaznamenej(d, Uloz);
    QList<double> ulozeni, prehrani, cpuUlozeni, cpuPrehrani;
    QElapsedTimer c;
    for (int i = 0; i < Behu; ++i) {
        const double cpu = cpuMs();
        c.start();
        {
            Transakce t(d);
            Uloz();
        }
        ulozeni << c.nsecsElapsed() / 1e6;
        cpuUlozeni << cpuMs() - cpu;
        const auto p = prehraj(d, prikazy, 1);
        if (!p)
            return false;
        prehrani << p->hodiny.first();
        cpuPrehrani << p->procesor.first();
    }
    const double u = medianMs(ulozeni), p = medianMs(prehrani);
    const double cu = medianMs(cpuUlozeni), cp = medianMs(cpuPrehrani);
    std::printf("%s (%lld statements): median %.2f ms; the same prepared once in one transaction %.2f ms; "
                "ratio %.2f; processor %.2f ms against %.2f ms, ratio %.2f\n",
                Nazev, qlonglong(prikazy.size()), u, p, p > 0 ? u / p : 0.0, cu, cp, cp > 0 ? cu / cp : 0.0);
    std::fflush(stdout);
    return true;
}

// The select statement of the most rows among Prikazy; nothing (said) when one fails.
inline std::optional<PrikazSql> prikazNejvicRadku(Database &d, const QList<PrikazSql> &Prikazy)
{
    std::optional<PrikazSql> nejvetsi;
    int nejvic = -1;
    for (const PrikazSql &p : Prikazy) {
        if (!p.Sql.trimmed().startsWith("select", Qt::CaseInsensitive))
            continue;
        QSqlQuery q(d.connection());
        q.setForwardOnly(true);
        q.prepare(p.Sql);
        for (qsizetype k = 0; k < p.Hodnoty.size(); ++k)
            q.bindValue(int(k), p.Hodnoty[k]);
        if (!q.exec()) {
            std::printf("CHYBA: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(p.Sql));
            return std::nullopt;
        }
        int radku = 0;
        while (q.next())
            ++radku;
        if (radku > nejvic) {
            nejvic = radku;
            nejvetsi = p;
        }
    }
    return nejvetsi;
}

// The plain model of a statement with every row fetched, shown in v; false (said) when it fails.
inline bool otevriModel(Database &d, const PrikazSql &Prikaz, QSqlQueryModel &m, QTableView &v)
{
    QSqlQuery q(d.connection());
    q.prepare(Prikaz.Sql);
    for (qsizetype k = 0; k < Prikaz.Hodnoty.size(); ++k)
        q.bindValue(int(k), Prikaz.Hodnoty[k]);
    if (!q.exec()) {
        std::printf("CHYBA: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(Prikaz.Sql));
        return false;
    }
    m.setQuery(std::move(q));
    while (m.canFetchMore())
        m.fetchMore();
    v.resize(1000, 600);
    v.setModel(&m);
    v.show();
    QApplication::processEvents();
    return true;
}

// A list against the plain alternative: a QSqlQueryModel of the same statement with every row
// fetched, shown in a QTableView, which asks only for the cells it shows. Priprav makes a fresh
// list (not timed), Otevri opens it; the model reads the statement of the most rows among those
// the list read in the first turn. Behu turns, the list first in the odd ones and the model
// first in the even ones, so that neither always finds the server's and the heap's state the
// other left; each opening is followed by the painting of what is shown. Before each, a small
// window of no content takes the activation and the other side's window repaints itself as
// inactive, untimed: the side opened second would otherwise pay for that repaint. Prints both times of
// each turn, the processor times with their kernel part, and the min / median / max of the
// ratios; false when the list sent no statement of rows or a statement fails.
inline bool porovnejSModelem(Database &d, const char *Nazev, const std::function<void()> &Priprav,
                             const std::function<void()> &Otevri, int Behu = 3)
{
    std::optional<PrikazSql> nejvetsi;
    QList<double> pomer, pomerCpu, pomerUziv;
    struct Cas { double hodiny = 0, cpu = 0, system = 0; };
    const auto zmer = [](const std::function<bool()> &f, Cas &out) {
        QElapsedTimer c;
        const double cpu = cpuMs(), sys = systemMs();
        c.start();
        const bool ok = f();
        out = {c.nsecsElapsed() / 1e6, cpuMs() - cpu, systemMs() - sys};
        return ok;
    };
    QWidget klid;
    klid.resize(10, 10);
    const auto uklid = [&] {
        klid.show();
        klid.activateWindow();
        // The activation is delivered in the first pass and the repaint it asks for in the next.
        for (int i = 0; i < 2; ++i)
            QApplication::processEvents();
    };
    for (int beh = 0; beh < Behu; ++beh) {
        Cas seznam, model;
        const auto otevriSeznam = [&] {
            Priprav();
            uklid();
            QList<PrikazSql> prikazy;
            if (!nejvetsi)
                d.Zaznam = &prikazy;
            zmer([&] { Otevri(); QApplication::processEvents(); return true; }, seznam);
            d.Zaznam = nullptr;
            // The statement of the most rows, counted apart from the timing.
            return nejvetsi || (nejvetsi = prikazNejvicRadku(d, prikazy));
        };
        QSqlQueryModel m;
        QTableView v;
        const auto otevriSvuj = [&] {
            uklid();
            return zmer([&] { return otevriModel(d, *nejvetsi, m, v); }, model);
        };
        if (!(beh % 2 == 0 || !nejvetsi ? otevriSeznam() && otevriSvuj() : otevriSvuj() && otevriSeznam()))
            return false;
        pomer << (model.hodiny > 0 ? seznam.hodiny / model.hodiny : 0.0);
        pomerCpu << (model.cpu > 0 ? seznam.cpu / model.cpu : 0.0);
        const double uziv = model.cpu - model.system;
        pomerUziv << (uziv > 0 ? (seznam.cpu - seznam.system) / uziv : 0.0);
        std::printf("%s%s: %.0f ms; a QSqlQueryModel of its %d rows fetched whole in a QTableView %.0f ms; "
                    "ratio %.2f; processor %.0f ms (kernel %.0f) against %.0f ms (kernel %.0f), ratio %.2f\n",
                    Nazev, beh % 2 ? " (the model first)" : "", seznam.hodiny, m.rowCount(), model.hodiny, pomer.last(),
                    seznam.cpu, seznam.system, model.cpu, model.system, pomerCpu.last());
    }
    const auto rozpeti = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return QString::asprintf("%.2f / %.2f / %.2f", v.first(), medianMs(v), v.last());
    };
    std::printf("%s against the model, min / median / max of %d turns: clock %s; processor %s; "
                "processor outside the kernel %s\n",
                Nazev, Behu, qPrintable(rozpeti(pomer)), qPrintable(rozpeti(pomerCpu)), qPrintable(rozpeti(pomerUziv)));
    std::fflush(stdout);
    return true;
}
