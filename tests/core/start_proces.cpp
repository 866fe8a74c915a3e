// The program started in a process of its own, for the tests of programs that meet on one
// data: the start-up of the program folder of KELVORCK_DIR up to the sign-in. Every message
// box is printed as "DOTAZ <text>" and answered by the number on the next line of stdin. It
// prints PRIHLASENO once signed in (KONEC when the start ended), then waits for stdin to
// close and signs out. Started with "obnova" it restores the data from the hard-disk backup
// once signed in, printing "KROK <step>" before each step of the restore (and after the first
// block written into each file) and going on only when a line comes on stdin, so that a test
// kills it there; "OBNOVENO" when the restore has ended. Started with "kroky" it is held so
// before each step of its own preparing of the data file. A network station signs in as "obsluha"
// (the login dialog answered as a clerk would, the data having no users yet).
#include "core/data/Database.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include "core/data/Zaloha.h"
#include "core/frmLogin.h"
#include "mainwindow/ZalohaDat.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QTimer>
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
    const auto krok = [](const QString &k) {
        vypis("KROK " + k);
        std::string dal;
        std::getline(std::cin, dal);
    };
    QTimer prihlaseni;
    QObject::connect(&prihlaseni, &QTimer::timeout, [] {
        if (auto *f = qobject_cast<frmLogin *>(QApplication::activeModalWidget())) {
            f->txtUserName->setText("obsluha");
            f->cmdOK->click();
        }
    });
    prihlaseni.start(20);
    QSet<QString> zapsane;
    const auto poBloku = [&](const QString &cil) {
        // A copy written beside its target under a name of its own is told by the target's.
        const QString nazev = QFileInfo(cil).fileName().remove(QRegularExpression("\\.\\d+-[0-9a-z]+\\.novy$"));
        if (!zapsane.contains(nazev)) {
            zapsane.insert(nazev);
            krok("blok " + nazev);
        }
    };
    try {
        ZasahyZalohy start;
        if (app.arguments().contains("kroky")) {
            start.Krok = krok;
            start.PoBloku = poBloku;
        }
        Start::Spust({}, jednaKopie, false, start);
        vypis("PRIHLASENO");
        if (app.arguments().contains("obnova")) {
            ZasahyZalohy obnova;
            obnova.Krok = krok;
            obnova.PoBloku = poBloku;
            ZalohaDat::Obnova(ZalohaDat::Disk, obnova);
            vypis("OBNOVENO");
        }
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
