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
// list (not timed), Otevri opens it, and then the model reads the statement of the most rows
// among those the list read, Behu times in turns, each followed by the painting of what is
// shown. Prints both times of each turn and the min / median / max of the ratios; false when
// the list sent no statement of rows or a statement fails.
inline bool porovnejSModelem(Database &d, const char *Nazev, const std::function<void()> &Priprav,
                             const std::function<void()> &Otevri, int Behu = 3)
{
    std::optional<PrikazSql> nejvetsi;
    QList<double> pomer, pomerCpu;
    QElapsedTimer c;
    for (int beh = 0; beh < Behu; ++beh) {
        Priprav();
        QApplication::processEvents();
        QList<PrikazSql> prikazy;
        if (!nejvetsi)
            d.Zaznam = &prikazy;
        double cpu = cpuMs();
        c.start();
        Otevri();
        QApplication::processEvents();
        const double seznam = c.nsecsElapsed() / 1e6, cpuSeznam = cpuMs() - cpu;
        d.Zaznam = nullptr;
        // The statement of the most rows, counted apart from the timing.
        if (!nejvetsi && !(nejvetsi = prikazNejvicRadku(d, prikazy)))
            return false;
        cpu = cpuMs();
        c.restart();
        QSqlQueryModel m;
        QTableView v;
        if (!otevriModel(d, *nejvetsi, m, v))
            return false;
        const double model = c.nsecsElapsed() / 1e6, cpuModel = cpuMs() - cpu;
        pomer << (model > 0 ? seznam / model : 0.0);
        pomerCpu << (cpuModel > 0 ? cpuSeznam / cpuModel : 0.0);
        std::printf("%s: %.0f ms; a QSqlQueryModel of its %d rows fetched whole in a QTableView %.0f ms; "
                    "ratio %.2f; processor %.0f ms against %.0f ms, ratio %.2f\n",
                    Nazev, seznam, m.rowCount(), model, pomer.last(), cpuSeznam, cpuModel, pomerCpu.last());
    }
    std::sort(pomer.begin(), pomer.end());
    std::sort(pomerCpu.begin(), pomerCpu.end());
    std::printf("%s against the model, min / median / max of %d turns: clock %.2f / %.2f / %.2f; "
                "processor %.2f / %.2f / %.2f\n",
                Nazev, Behu, pomer.first(), medianMs(pomer), pomer.last(), pomerCpu.first(), medianMs(pomerCpu),
                pomerCpu.last());
    std::fflush(stdout);
    return true;
}
