#pragma once
// A save against the plain alternative: the same statements with the same values, each text
// prepared once, in one transaction. The save's statements are recorded in a run that is
// rolled back; the replay is rolled back too, so that every run writes the same rows.
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include "core/Database.h"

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
    // The replay runs in a transaction of its own.
    prikazy.removeIf([](const PrikazSql &p) {
        const QString s = p.Sql.trimmed().toUpper();
        return s.startsWith("BEGIN") || s == "COMMIT" || s == "ROLLBACK";
    });
    return prikazy;
}

// Replays the statements, each text prepared once, in one transaction rolled back, Behu times:
// the time of each run in ms, or nothing (said) when a statement fails.
inline std::optional<QList<double>> prehraj(Database &d, const QList<PrikazSql> &Prikazy, int Behu)
{
    QHash<QString, QSqlQuery> pripravene;
    for (const PrikazSql &p : Prikazy) {
        if (pripravene.contains(p.Sql))
            continue;
        QSqlQuery q(d.connection());
        q.setForwardOnly(true);
        if (!q.prepare(p.Sql)) {
            std::printf("CHYBA: %s\n%s\n", qPrintable(q.lastError().text()), qPrintable(p.Sql));
            return std::nullopt;
        }
        pripravene.insert(p.Sql, q);
    }
    QList<double> casy;
    QElapsedTimer c;
    for (int i = 0; i < Behu; ++i) {
        c.start();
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
        casy << c.nsecsElapsed() / 1e6;
    }
    return casy;
}

// The save and the replay of its statements taking turns, Behu times each; prints the medians
// and their ratio. False when a replayed statement fails.
inline bool porovnejSPrehranim(Database &d, const char *Nazev, const std::function<void()> &Uloz, int Behu = 30)
{
    const QList<PrikazSql> prikazy = zaznamenej(d, Uloz);
    QList<double> ulozeni, prehrani;
    QElapsedTimer c;
    for (int i = 0; i < Behu; ++i) {
        c.start();
        {
            Transakce t(d);
            Uloz();
        }
        ulozeni << c.nsecsElapsed() / 1e6;
        const auto p = prehraj(d, prikazy, 1);
        if (!p)
            return false;
        prehrani << p->first();
    }
    const double u = medianMs(ulozeni), p = medianMs(prehrani);
    std::printf("%s (%lld statements): median %.2f ms; the same prepared once in one transaction %.2f ms; "
                "ratio %.2f\n",
                Nazev, qlonglong(prikazy.size()), u, p, p > 0 ? u / p : 0.0);
    std::fflush(stdout);
    return true;
}
