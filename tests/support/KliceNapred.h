#pragma once
// A station that found the counters' row held, as under load on the server: another session holds
// the row of S_Param in a transaction (in a thread of its own, as another station's save would)
// while the station draws a record key, and lets it go once the station waits for it. From then on
// the station takes its record keys ahead in blocks (Citace). Nothing on SQLite, where no keys are
// taken ahead.
#include <QThread>
#include <atomic>
#include <thread>
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "TestDatabaze.h"

inline void KliceNapred(const TestDatabaze &Data, Database &Stanice)
{
    if (!TestDatabaze::postgres())
        return;
    std::atomic<bool> drzi = false;
    std::thread drzitel([&] {
        const std::unique_ptr<Database> d = Data.otevri();
        Transakce t(*d);
        d->Execute("update s_param set smlouva = smlouva");
        drzi = true;
        while (d->Scalar("select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                         "where not l.granted and a.datname = current_database()").toInt() == 0)
            QThread::usleep(1000);
    });
    while (!drzi)
        QThread::usleep(1000);
    try {
        NoveInter(Stanice);
    } catch (...) {
        drzitel.join();
        throw;
    }
    drzitel.join();
}
