// Opens the rooming of a tour with 400 beds in 4 accommodations and 150 travellers, while 30
// other tours of the state hold beds of the same accommodations (half of them with travellers,
// every other tour for an overlapping stay), puts a traveller on a bed and saves with "&OK".
// It prints the times of the opening and of the save and ends with exit code 1 when the save
// did not store the traveller. The database is a fresh one on the engine of KELVOR_TEST_ENGINE
// (SQLite, or PostgreSQL under scripts/pgtest). Run offscreen: QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include "core/data/Database.h"
#include "TestDatabaze.h"
#include "participants/frmUbytovani.h"

static void vloz(Database &d, const QString &Zacatek, const QStringList &Radky)
{
    for (int i = 0; i < Radky.size(); i += 200)
        d.Execute(Zacatek + Radky.mid(i, 200).join(", "));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    Database &d = db();
    d.Execute("insert into K_Staty (Inter, Stat, Popis) values (1, 'IT', 'Itálie')");
    QStringList zajezdy, luzka, zakaznici, smlouvy, cestujici;
    for (int z = 0; z <= 30; ++z)
        zajezdy << QString("(%1, 'IT', 'IT-%1', 'Zájezd', 'Z')").arg(100 + z);
    vloz(d, "insert into K_Katalog (Inter, Stat, Ident, Nazev, Typ) values ", zajezdy);
    for (int z = 0; z <= 30; ++z) {
        // Tour 100 is roomed for 1 to 7 July; the others overlap it or follow it in turn.
        const QString od = z == 0 || z % 2 ? "2027-07-01" : "2027-07-07";
        const QString do_ = z == 0 || z % 2 ? "2027-07-07" : "2027-07-14";
        for (int u = 0; u < 4; ++u)
            for (int b = 0; b < 100; ++b)
                luzka << QString("(%1, 'Hotel %2', %3, 'Pokoj %3', %4, %5, '%6', '%7')")
                             .arg(100 + z).arg(u + 1).arg(b / 4 + 1).arg(b + 1)
                             .arg(z > 0 && b % 2 ? 1000 + z : 0).arg(od, do_);
    }
    vloz(d, "insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak, Od, \"do\") values ",
         luzka);
    for (int c = 0; c < 150; ++c) {
        zakaznici << QString("(%1, 'Příjmení%1', 'Jméno', '800101/%1', 'Praha')").arg(c + 1);
        cestujici << QString("(%1, %2, %3, 0, 0, '', '', 0)").arg(500 + c / 3).arg(c % 3).arg(c + 1);
        if (c % 3 == 0)
            smlouvy << QString("(%1, %1, 100, %2, 0, 0, 0, 0, 0)").arg(500 + c / 3).arg(c + 1);
    }
    vloz(d, "insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Mesto) values ", zakaznici);
    vloz(d, "insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, ZalohaKc, Platba, DoplatekKc, VlDoprava) values ",
         smlouvy);
    vloz(d, "insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, NastMisto, Pojisteni) values ",
         cestujici);

    frmUbytovani f;
    QElapsedTimer c;
    double otevreni = 0, ulozeni = 0;
    QTimer::singleShot(0, &f, [&] {
        otevreni = c.nsecsElapsed() / 1e6;
        f.flg_DragDrop(f.lstCestujici->item(0), f.flg->visualRect(f.flg->model()->index(0, 3)).center());
        QElapsedTimer u;
        u.start();
        f.cmdOK->click();
        ulozeni = u.nsecsElapsed() / 1e6;
    });
    c.start();
    f.Otevri(frmUbytovani::Rezim::Aktualizace, 100, {"IT", "IT-100", "Zájezd", "01.07.2027", "08.07.2027", "01.07.2027", "07.07.2027", "7"});
    std::printf("%s: rooming of 400 beds, 150 travellers, 30 other tours: opened in %.1f ms, saved in %.1f ms\n",
                TestDatabaze::postgres() ? "PostgreSQL" : "SQLite", otevreni, ulozeni);
    return d.Scalar("select count(*) from K_Ubytovani where InterKat=100 and InterZak=1").toInt() == 1 ? 0 : 1;
}
