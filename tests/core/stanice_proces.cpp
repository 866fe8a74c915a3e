// A station in a process of its own, for the tests of several stations on one data file.
// Arguments: station name and login; the program folder comes from KELVORCK_DIR.
// It signs in, prints PRIHLASENO (or KONEC when the user declined), then obeys lines of stdin:
//   zamkni <code> <text>    prints ZAMYKAM as it starts, then ANO or NE
//   odemkni <code> <text>   prints OK
//   odhlas                  signs out, prints OK and ends
// Every prompt shown is printed first as "DOTAZ <text>" and answered as cancelled.
#include "Database.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "Stanice.h"
#include "Start.h"
#include <QApplication>
#include <QTextStream>
#include <cstdio>

static void vypis(const QString &radek)
{
    std::fputs(qPrintable(QString(radek).replace('\n', '|') + '\n'), stdout);
    std::fflush(stdout);
}

class Dotazy : public ScriptedPrompt
{
public:
    int message(const Prompt::Request &r) override
    {
        vypis("DOTAZ " + r.text);
        return ScriptedPrompt::message(r);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Dotazy dotazy;
    App::AppDir = App::urciAppDir();
    nastavDb(Database::openSqlite(App::cesta("VexData.mdb")));
    App::Stanice = QString::fromUtf8(argv[1]);
    App::Login = QString::fromUtf8(argv[2]);
    try {
        PrihlasStanici();
    } catch (const Start::KonecProgramu &) {
        vypis("KONEC");
        return 1;
    }
    vypis("PRIHLASENO");

    QTextStream vstup(stdin);
    QString radek;
    while (vstup.readLineInto(&radek)) {
        const QString prikaz = radek.section(' ', 0, 0);
        const QString kod = radek.section(' ', 1, 1);
        const QString text = radek.section(' ', 2);
        if (prikaz == "zamkni") {
            vypis("ZAMYKAM");
            vypis(ZamkniFunkci(kod, text) ? "ANO" : "NE");
        } else if (prikaz == "odemkni") {
            OdemkniFunkci(kod, text);
            vypis("OK");
        } else if (prikaz == "odhlas") {
            OdhlasStanici();
            vypis("OK");
            break;
        }
    }
    odeberDb();
    return 0;
}
