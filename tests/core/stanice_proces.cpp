// A station in a process of its own, for the tests of several stations on one database.
// Arguments: station name, login and the database (TestDatabaze::nazev(): the data file, or the
// database on the test server when KELVOR_TEST_ENGINE is "postgres"); the program folder
// comes from KELVORCK_DIR.
// It signs in, prints PRIHLASENO (or KONEC when the user declined), then obeys lines of stdin:
//   zamkni <code> <text>    prints ZAMYKAM as it starts, then ANO or NE
//   odemkni <code> <text>   prints OK
//   klice <n> [<file>]      prints CEKAM and waits until the file exists when one is named, then
//                           prints KLICE and n new record keys, separated by blanks
//   cti <sql>               prints CTU as it starts, then RADKU and the count of the rows read
//   drz                     the server: holds the row of S_Param in a transaction (prints DRZIM),
//                           until another session of the database waits for a lock; then rolls
//                           back and prints PUSTENO
//   cekej <s>               lets the program wait for the clerk until a prompt is shown or s
//                           seconds passed, then prints POCKANO
//   vyhradne                takes the data for itself alone (DataProSebe) and gives them back;
//                           prints ANO, or NE when another program has them open
//   odhlas                  signs out, prints OK and ends
// A command that fails prints CHYBA and the first line of what the clerk would be told.
// Every prompt shown is printed first as "DOTAZ <text>" and answered as cancelled.
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "Procesy.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QThread>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    VypisDotazu dotazy;
    App::AppDir = App::urciAppDir();
    const QString databaze = QString::fromUtf8(argv[3]);
    if (qEnvironmentVariable("KELVOR_TEST_ENGINE") == "postgres")
        nastavDb(Database::openPostgres(qEnvironmentVariable("KELVOR_PG_HOST"), qEnvironmentVariableIntValue("KELVOR_PG_PORT"),
                                        databaze, qEnvironmentVariable("KELVOR_PG_USER"),
                                        qEnvironmentVariable("KELVOR_PG_PASSWORD")));
    else
        nastavDb(Database::openSqlite(databaze));
    App::Stanice = QString::fromUtf8(argv[1]);
    App::Login = QString::fromUtf8(argv[2]);
    try {
        PrihlasStanici();
    } catch (const Start::KonecProgramu &) {
        VypisRadek("KONEC");
        return 1;
    }
    VypisRadek("PRIHLASENO");

    QTextStream vstup(stdin);
    QString radek;
    while (vstup.readLineInto(&radek)) {
        const QString prikaz = radek.section(' ', 0, 0);
        const QString kod = radek.section(' ', 1, 1);
        const QString text = radek.section(' ', 2);
        try {
            if (prikaz == "zamkni") {
                VypisRadek("ZAMYKAM");
                VypisRadek(ZamkniFunkci(kod, text) ? "ANO" : "NE");
            } else if (prikaz == "odemkni") {
                OdemkniFunkci(kod, text);
                VypisRadek("OK");
            } else if (prikaz == "klice") {
                // Both stations of a test start at the same signal, so that their requests overlap.
                const QString signal = radek.section(' ', 2, 2);
                if (!signal.isEmpty()) {
                    VypisRadek("CEKAM");
                    while (!QFile::exists(signal))
                        QThread::usleep(100);
                }
                QStringList klice{"KLICE"};
                for (int i = kod.toInt(); i > 0; --i)
                    klice << QString::number(NoveInter());
                VypisRadek(klice.join(' '));
            } else if (prikaz == "cti") {
                VypisRadek("CTU");
                QSqlQuery q = db().OpenRecordset(radek.section(' ', 1));
                int radku = 0;
                while (q.next())
                    ++radku;
                VypisRadek("RADKU " + QString::number(radku));
            } else if (prikaz == "drz") {
                {
                    Transakce t(db());
                    db().Execute("update s_param set smlouva = smlouva");
                    VypisRadek("DRZIM");
                    while (db().Scalar("select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                                       "where not l.granted and a.datname = current_database()").toInt() == 0)
                        QThread::usleep(1000);
                }
                VypisRadek("PUSTENO");
            } else if (prikaz == "cekej") {
                const qsizetype dotazu = dotazy.shown.size();
                const QDeadlineTimer konec(kod.toInt() * 1000);
                QEventLoop smycka;
                QTimer kontrola;
                QObject::connect(&kontrola, &QTimer::timeout, [&] {
                    if (dotazy.shown.size() != dotazu || konec.hasExpired())
                        smycka.quit();
                });
                kontrola.start(50);
                smycka.exec();
                VypisRadek("POCKANO");
            } else if (prikaz == "vyhradne") {
                VypisRadek(DataProSebe("Pokus", "Pokus").ok() ? "ANO" : "NE");
            } else if (prikaz == "odhlas") {
                OdhlasStanici();
                VypisRadek("OK");
                break;
            }
        } catch (const KelvorError &e) {
            VypisRadek("CHYBA " + e.Description.section('\n', 0, 0));
        }
    }
    odeberDb();
    return 0;
}
