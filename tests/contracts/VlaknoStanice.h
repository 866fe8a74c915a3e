#pragma once
// Another station's work on its own connection, in a thread of its own, for the tests of
// stations that save at the same moment.
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <functional>
#include "core/data/Database.h"
#include "helpers/KelvorError.h"

class VlaknoStanice
{
public:
    explicit VlaknoStanice(std::function<void()> Prace)
    {
        m_vlakno = QThread::create([this, Prace] {
            try {
                Prace();
            } catch (const KelvorError &e) {
                m_chyba = e.Description;
            }
        });
        m_vlakno->start();
    }
    ~VlaknoStanice()
    {
        m_vlakno->wait();
        delete m_vlakno;
    }
    VlaknoStanice(const VlaknoStanice &) = delete;
    VlaknoStanice &operator=(const VlaknoStanice &) = delete;

    // True when the work has ended within Ms milliseconds.
    bool skonci(int Ms = 60000) { return m_vlakno->wait(Ms); }
    // The error that ended the work, or an empty text.
    QString chyba() const { return m_chyba; }

private:
    QThread *m_vlakno;
    QString m_chyba;
};

// How many connections to the test's database wait for a lock on the server.
inline int cekajiNaZamek(Database &d)
{
    return d.Scalar("select count(*) from pg_stat_activity where datname=current_database() "
                    "and wait_event_type='Lock'").toInt();
}

// Waits until at least Pocet connections wait for a lock at once, by Ms milliseconds: whether
// they did. Each look asks once, so a count that moves (a connection of the save that waits a
// moment for a lock of its own) fails no wait that saw it.
inline bool dockejNaZamek(Database &d, int Pocet, int Ms = 60000)
{
    const QDeadlineTimer mez(Ms);
    while (cekajiNaZamek(d) < Pocet) {
        if (mez.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Runs statements that lock without waiting ("... for update nowait", "lock table ... nowait")
// in a transaction of their own, given back at once: the error of the first that found its
// lock held, or an empty text when all were free.
inline QString zkusZamknout(Database &d, const QStringList &Prikazy)
{
    Transakce t(d);
    try {
        for (const QString &sql : Prikazy)
            d.Execute(sql);
    } catch (const KelvorError &e) {
        return e.Description;
    }
    return {};
}

// The first statement of a recorded save (Database::Zaznam) that takes a lock: one that writes,
// or reads "for update"; the transaction's own statements and plain reads are left out.
inline QString prvniZamek(const QList<PrikazSql> &Zaznam)
{
    static const QRegularExpression transakce("^\\s*(BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE)\\b",
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cteni("^\\s*select\\b(?!.*\\bfor\\s+(update|share|no key update|key share)\\b)",
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    for (const PrikazSql &p : Zaznam)
        if (!transakce.match(p.Sql).hasMatch() && !cteni.match(p.Sql).hasMatch())
            return p.Sql;
    return {};
}
