#pragma once
// Shared by the tests of the participants: a signed-in station on a first installation with one
// tour and its contracts, today 10.03.2025.
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"

// Tour 100 (IT-01, 40 places, no bus capacity set, stored free -1: overbooked):
// contract 500 (number 57) of Novák by bus with Novák and Nováková in group A, contract 501
// (58) of Dvořák on own transport with Dvořák, contract 502 (59) of Malá without travellers;
// reservations of 2 bus places and 1 place by own transport. Tour 101 holds contract 503 of
// Černý. Customer 15 has a 25-character first name and no birth date.
struct DataUcastniku
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};

    DataUcastniku()
    {
        Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        Database &d = db();
        d.Execute("update F_Majitel set Nazev='  Kelvor Tour s.r.o. '");
        d.Execute("insert into K_Staty (Inter, Stat, Popis) values (1, 'IT', 'Itálie')");
        d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, PocetMist, Obsazeno, Rezervace, "
                  "Volne, VlDoprava, Typ, UbytOd, UbytDo) values "
                  "(100, 'IT', 'IT-01', 'Řím a Florencie', '2025-07-01', '2025-07-08', 8, 6, 4, 3, -1, 0, 'Z', "
                  "'2025-07-01', '2025-07-07'), "
                  "(101, 'XX', 'XX-01', 'Bez ubytování', '2025-08-01', '2025-08-05', 5, 10, 1, 0, 9, 0, 'Z', null, null)");
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, InterZak) values (100, 'Hotel Roma', 0)");
        d.Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, DatNarozeni, Pas, Telefon, Ulice, Mesto, PSC) values "
                  "(10, 'Novák', 'Jan', '800101/1234', '1980-01-01', 'P1', '603111222', 'Dlouhá 1', 'Praha', '11000'), "
                  "(11, 'Nováková', 'Eva', '825101/1234', '1982-01-01', '', '', 'Dlouhá 1', 'Praha', '11000'), "
                  "(12, 'Dvořák', 'Petr', '750505/5555', '1975-05-05', '', '', 'Krátká 2', 'Brno', '60200'), "
                  "(13, 'Malá', 'Jana', '905505/5555', null, '', '', 'Nová 3', 'Plzeň', '30100'), "
                  "(14, 'Černý', 'Karel', '700101/0001', null, '', '', 'Polní 4', 'Kolín', '28002'), "
                  "(15, 'Dlouhý', 'Maxmilián Bartoloměj Jan', '', null, '', '', '', '', '')");
        d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Datum, Cena, ZalohaKc, Platba, DoplatekKc, "
                  "VlDoprava, VS, Nastup) values "
                  "(500, 57, 100, 10, '2025-02-01', 24751.5, 6600, 5000, 19751.5, 0, '2025057', 'Praha'), "
                  "(501, 58, 100, 12, '2025-02-02', 9000, 0, 0, 9000, 1, '', ''), "
                  "(502, 59, 100, 13, '2025-02-03', 0, 0, 0, 0, 0, '', ''), "
                  "(503, 60, 101, 14, '2025-02-04', 8000, 0, 0, 8000, 0, '', '')");
        d.Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, NastMisto, Pojisteni) "
                  "values (500, 0, 10, 12000, 0, 'A', 'Brno', 1), (500, 1, 11, 12751.5, 0, 'A', '', 0), "
                  "(501, 0, 12, 9000, 0, '', '', 1), (503, 0, 14, 8000, 0, '', '', 0)");
        d.Execute("insert into K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava, PoznR) values "
                  "(100, 0, 14, 2, '2025-03-20', 0, ''), (100, 1, 13, 1, '2025-03-20', 1, '')");
    }
    ~DataUcastniku()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
        Clock::setFixed(QDateTime());
    }
};
