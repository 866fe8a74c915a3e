#pragma once
// Shared by the tests of the tour editor and the price list: two states with their
// accommodation templates and one stored tour with its contracts and a reservation; a new tour
// and a series to save.
#include "core/data/Database.h"
#include "TestDatabaze.h"
#include "catalogue/data/SerieZajezdu.h"
#include "catalogue/data/Zajezd.h"
#include <QApplication>
#include <QTimer>
#include <QWidget>

// The stored tour: 50 places, 40 of them in the bus, 5 occupied, 4 reserved, 41 free.
constexpr int Zajezd500 = 500;

inline void naplnKatalog(Database &d)
{
    d.Execute("update s_param set inter=1000");
    d.Execute("insert into k_staty (inter, stat, popis) values (100, 'CZ', 'Česko'), (200, 'HR', 'Chorvatsko')");
    // Hotel Adria: two rooms of 2 beds and 1 extra bed; Penzion O'Neil: one room of 3.
    d.Execute("insert into f_ubytovani (interstat, tridit, ubytovani, jednotka, luzka, pristylky) values "
              "(200, 1, 'Hotel Adria', 'Pokoj 1', 2, 1), (200, 2, 'Hotel Adria', 'Pokoj 2', 2, 1), "
              "(200, 3, 'Penzion O''Neil', 'Pokoj A', 3, 0), (200, 4, 'Penzion O''Neil', 'Sklad', 0, 0), "
              "(100, 1, 'Chata', 'Celá', 4, 0)");
    d.Execute("insert into k_katalog (inter, stat, ident, nazev, od, \"do\", dny, cena, stav, pocetmist, obsazeno, "
              "rezervace, volne, nahradnici, typ, pocetmista, vldoprava, pojisteni, ubytod, ubytdo, dopravce, ridic, "
              "pruvodce, pozn) values (500, 'HR', 'HR01', 'Makarska', '2011-07-01', '2011-07-08', 8, 12500.5, 'A', "
              "50, 5, 4, 41, 2, 'P', 40, 0, 1, null, null, 'Bus s.r.o.', 'Novák', 'Jana', 'u moře')");
    // A bus contract with three travellers, an own-transport one with two, a bus reservation of 4.
    d.Execute("insert into k_smlouva (inter, interz, vldoprava) values (601, 500, 0), (602, 500, 1)");
    d.Execute("insert into k_smlouvacestujici (inter, poradi, interzak) values (601, 1, 11), (601, 2, 12), "
              "(601, 3, 13), (602, 1, 14), (602, 2, 15)");
    d.Execute("insert into k_rezervace (interz, poradi, interzak, rezervace, vldoprava) values (500, 1, 16, 4, 0)");
}

// A new tour of Croatia, not stored yet.
inline Zajezd zajezdKUlozeni()
{
    Zajezd z;
    z.Stat = "HR";
    z.Ident = "HR02";
    z.Nazev = "Brela";
    z.Od = QDate(2011, 8, 1);
    z.Do = QDate(2011, 8, 10);
    z.Dny = 10;
    z.PocetMist = 40;
    z.PocetMistA = 40;
    z.Typ = "Z";
    return z;
}

// June 2026, 8-day tours of the state HR, one after another.
inline ParametrySerie serieCerven()
{
    ParametrySerie p;
    p.Stat = "HR";
    p.Kod = "1";
    p.Rok = "2026";
    p.Nazev = "Makarska";
    p.Od = "01.06.2026";
    p.Do = "30.06.2026";
    p.Dny = "8";
    p.UbytovaniPlus = "0";
    p.UbytovaniMinus = "0";
    p.Offset = "0";
    p.PocetMist = "40";
    p.PocetMistA = "40";
    p.Cena = "9900,5";
    p.Stav = "A";
    p.Dopravce = "Bus s.r.o.";
    p.Pojisteni = true;
    return p;
}

// Closes the save notice as soon as it shows.
inline void zavriOznameni()
{
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
            w->close();
    });
}
