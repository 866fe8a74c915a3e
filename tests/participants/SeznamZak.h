#pragma once
// Shared by the tests of the customers-by-tour lists: a signed-in station on a first
// installation, today 10.03.2025.
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"

// Own tours 100 (IT-01, with accommodation dates), 101 (XX-01, without) and 102 (AT-01),
// commission tour 200 (FR-P1). Novák (10) travels on three own contracts and one commission
// contract; Svobodová (11) on one own contract with own transport; Černý (12) only on the
// commission tour; Malá (13) on no contract. Novák's travel years are 2024 and 2025.
struct DataSeznamuZak
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};

    DataSeznamuZak()
    {
        Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        Database &d = db();
        d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, PocetMist, Typ, UbytOd, UbytDo) values "
                  "(100, 'IT', 'IT-01', 'Řím a Florencie', '2025-07-01', '2025-07-08', 8, 40, 'Z', '2025-07-01', '2025-07-07'), "
                  "(101, 'XX', 'XX-01', 'Bez ubytování', '2024-08-01', '2024-08-05', 5, 40, 'Z', null, null), "
                  "(102, 'AT', 'AT-01', 'Vídeň', '2023-05-01', '2023-05-03', 3, 40, 'Z', null, null), "
                  "(200, 'FR', 'FR-P1', 'Paříž provizně', '2025-09-01', '2025-09-05', 5, 40, 'P', null, null)");
        d.Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Pas, Telefon, Ulice, Mesto, PSC, Rok4, Rok5) values "
                  "(10, 'Novák', 'Jan', '800101/1234', 'P1', '603111222', 'Dlouhá 1', 'Praha', '11000', 1, 1), "
                  "(11, 'Svobodová', 'Eva', '825101/1234', '', '', 'Krátká 2', 'Brno', '60200', 0, 0), "
                  "(12, 'Černý', 'Karel', '700101/0001', '', '', 'Polní 4', 'Kolín', '28002', 0, 0), "
                  "(13, 'Malá', 'Jana', '905505/5555', '', '', 'Nová 3', 'Plzeň', '30100', 0, 0)");
        d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, VlDoprava) values "
                  "(500, 57, 100, 10, 24000, 0), (501, 58, 101, 10, 9000, 0), (502, 59, 102, 10, 5000, 0), "
                  "(503, 60, 100, 11, 12000, 1), (600, 70, 200, 10, 7000, 0), (601, 71, 200, 12, 7000, 0)");
        d.Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina) values "
                  "(500, 0, 10, 12000, 0, 'A'), (501, 0, 10, 9000, 0, ''), (502, 0, 10, 5000, 0, ''), "
                  "(503, 0, 11, 12000, 0, 'B'), (600, 0, 10, 7000, 0, ''), (601, 0, 12, 7000, 0, '')");
    }
    ~DataSeznamuZak()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
        Clock::setFixed(QDateTime());
    }
};
