// The program started in a process of its own, for the tests of programs that meet on one
// data: the start-up of the program folder of KELVORCK_DIR up to the sign-in. Every message
// box is printed as "DOTAZ <text>" and answered by the number on the next line of stdin. It
// prints PRIHLASENO once signed in (KONEC when the start ended), then waits for stdin to
// close and signs out.
#include "core/data/Database.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include <QApplication>
#include <QLockFile>
#include <cstdio>
#include <iostream>
#include <string>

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
        std::string odpoved;
        return std::getline(std::cin, odpoved) ? std::stoi(odpoved) : Prompt::Cancel;
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Dotazy dotazy;
    QLockFile jednaKopie(Start::SouborJedneKopie());
    int kod = 0;
    try {
        Start::Spust({}, jednaKopie);
        vypis("PRIHLASENO");
        std::string radek;
        while (std::getline(std::cin, radek)) {
        }
    } catch (const Start::KonecProgramu &) {
        vypis("KONEC");
        kod = 1;
    }
    OdhlasStanici();
    odeberDb();
    PustData();
    return kod;
}
