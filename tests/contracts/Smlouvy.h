/*
 * Puts a known world under a test and gives it ways to drive and read it. Constructing DataSmluv
 * fixes the clock, makes its own database the current one, signs the station in and stores the
 * rows; destroying it signs out, drops the forms and releases the clock. These settings are
 * global, so the object has to live as long as the test uses db() or an editor. DataRezervaci
 * builds on the same rows, so a number changed here can shift its tests too. The free functions
 * open the editor, then read results back from a grid, from a query or from a shared call list.
 */
#pragma once
// Shared by the tests of the contract editor: a signed-in station on a first installation
// with a small catalogue, customers and stored contracts, on the engine of the test run.
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include "gridcontrol/KelvorEdit.h"
#include "contracts/frmPrihlaska.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

// Today in every test: 10.03.2025.
inline QDate dnes()
{
    return QDate(2025, 3, 10);
}

struct DataSmluv
{
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so the database object still exists while the station signs out.
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};

    DataSmluv()
    {
        Clock::setFixed(QDateTime(dnes(), QTime(9, 0)));
        databaze.nastavJakoDb();
        // Set before PrihlasStanici, which takes no arguments.
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        Database &d = db();
        // There is no where clause, so a row of S_Param must already exist or nothing is set. The
        // 14 and 30 agree with contract 500: 1 February plus 14 days is 15 February, and 30 days
        // before the start on 1 July is 1 June.
        d.Execute("update S_Param set Inter=1000, SmlouvaZalohaS=14, SmlouvaZalohaSD=0, SmlouvaDoplatekS=30, "
                  "SmlouvaDoplatekSD=1, SmlouvaVS=1");
        d.Execute("insert into K_Staty (Inter, Stat, Popis) values (1, 'IT', 'Itálie'), (2, 'HR', 'Chorvatsko'), "
                  "(3, 'CZ', 'Česko')");
        // IT-00 is over, IT-02 starts today, IT-03 has no start.
        d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, PocetMist, Obsazeno, Rezervace, "
                  "Volne, VlDoprava, Typ) values "
                  "(100, 'IT', 'IT-01', 'Řím a Florencie', '2025-07-01', '2025-07-08', 8, 40, 3, 0, 37, 0, 'Z'), "
                  "(101, 'IT', 'IT-02', 'Benátky', '2025-03-10', '2025-03-12', 3, 20, 0, 0, 20, 0, 'Z'), "
                  "(102, 'IT', 'IT-00', 'Loňský Řím', '2024-06-01', '2024-06-08', 8, 40, 0, 0, 40, 0, 'Z'), "
                  "(103, 'IT', 'IT-03', 'Bez termínu', null, null, null, 10, 0, 0, null, 0, 'Z'), "
                  "(200, 'HR', 'HR-01', 'Jadran', '2025-08-01', '2025-08-10', 10, 45, 0, 0, 45, 1, 'Z')");
        d.Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values "
                  "(100, 0, 1001, 'Základní cena', 12000, 1), (100, 1, 1002, 'Jednolůžkový pokoj', 1250.6, 0), "
                  "(200, 0, 2001, 'Základní cena', 9000, 1), (200, 1, 2002, 'Výlet na ostrovy', 800, 1)");
        d.Execute("insert into K_Sleva (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values "
                  "(100, 0, 1101, 'Sleva pro děti', 500, 0), (100, 1, 1102, 'Věrnostní sleva', 200, 1)");
        // Customer 99 must stay absent, because DataRezervaci uses that number for a customer who
        // is gone.
        d.Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Pas, Telefon, Ulice, Mesto, PSC) values "
                  "(10, 'Novák', 'Jan', '800101/1234', 'P1', '603111222', 'Dlouhá 1', 'Praha', '11000'), "
                  "(11, 'Nováková', 'Eva', '825101/1234', '', '', 'Dlouhá 1', 'Praha', '11000'), "
                  "(12, 'Dvořák', 'Petr', '750505/5555', '', '', 'Krátká 2', 'Brno', '60200'), "
                  "(13, 'Malá', 'Jana', '905505/5555', '', '', 'Nová 3', 'Plzeň', '30100'), "
                  "(14, 'Černý', 'Karel', '700101/0001', '', '', 'Polní 4', 'Kolín', '28002')");
        d.Execute("insert into F_ProvCK (Inter, Zkratka, Nazev, Mesto) values (50, 'ALFA', 'Alfa tour', 'Praha'), "
                  "(51, 'BETA', 'Beta cesty', 'Brno')");
        // Contract 500 of tour 100: Novák leads, Nováková has the single room and the child discount.
        d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Datum, Cena, ZalohaKc, ZalohaDo, Platba, "
                  "DoplatekKc, DoplatekDo, Pozn1, VlDoprava, CK, ProvizeCK, Internet, VS) values "
                  "(500, 57, 100, 10, '2025-02-01', 24751, 6600, '2025-02-15', 5000, 18151, '2025-06-01', 'Okno', 0, "
                  "'ALFA', 1100, 0, ''), "
                  "(501, 58, 999, 12, '2025-02-02', 9000, 0, null, 0, 0, null, '', 0, '', 0, 0, ''), "
                  "(502, 59, 100, 12, '2025-02-03', 12000, 0, null, 0, 0, null, '', 0, '', 0, 0, '2025001')");
        // Tour 100 gets three passengers, two from contract 500 and one from 502, matching its
        // Obsazeno of 3 and Volne of 37 (40 - 3). Nováková's 13250.6 is 12000 + 1250.6, and her
        // 700 is 500 + 200.
        d.Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, NastMisto, Pojisteni) "
                  "values (500, 0, 10, 12000, 200, 'A', 'Praha', 1), (500, 1, 11, 13250.6, 700, 'A', 'Praha', null), "
                  "(501, 0, 12, 9000, 0, '', '', 0), (502, 0, 12, 12000, 0, '', '', 0)");
        // Poradi runs on through the whole contract instead of restarting for each passenger: 0
        // for Novák, then 1 and 2 for Nováková.
        d.Execute("insert into K_SmlouvaCeny (Inter, InterZak, Poradi, Ident) values (500, 10, 0, 1001), "
                  "(500, 11, 1, 1001), (500, 11, 2, 1002), (502, 12, 0, 1001)");
        d.Execute("insert into K_SmlouvaSlevy (Inter, InterZak, Poradi, Ident) values (500, 10, 0, 1102), "
                  "(500, 11, 1, 1101), (500, 11, 2, 1102)");
    }
    ~DataSmluv()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
        Clock::setFixed(QDateTime());
    }
};

// The editor opened as its openers open it: mode, key or presets, then shown.
inline std::unique_ptr<frmPrihlaska> otevri(int Funkce, int Smlouva = 0, int Zajezd = 0, const QString &Stat = QString())
{
    auto f = std::make_unique<frmPrihlaska>();
    f->setFunkce(Funkce);
    // Zero means no stored contract, so the editor opens without loading one.
    if (Smlouva)
        f->Aktualizace(Smlouva);
    // Called even with 0, and after Aktualizace, unlike the country, which is passed only when
    // given.
    f->setZajezd(Zajezd);
    if (!Stat.isEmpty())
        f->setStat(Stat);
    f->show();
    // The caller owns the form; declared after the fixture, it is destroyed before it.
    return f;
}

// The texts of a grid's column from row 1 on.
inline QStringList sloupec(const KelvorEdit *g, int c)
{
    QStringList out;
    // Row 0 is skipped, so a grid with no further rows gives an empty list.
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TMatrix(r, c);
    return out;
}

// The rows of a query, each as its values joined by blanks.
inline QStringList radky(Database &d, const QString &sql, const QVariantList &p = {})
{
    QSqlQuery q = d.OpenRecordset(sql, p);
    QStringList out;
    while (q.next()) {
        QStringList r;
        // A null becomes an empty text, so 500, null, 10 reads "500  10" with two blanks, and null
        // can't be told from an empty string.
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i).toString();
        out << r.join(' ');
    }
    return out;
}

// What the stand-ins of other subsystems' forms were asked, in order.
inline QStringList &volani()
{
    // One list for the whole process, which DataSmluv doesn't empty, so entries of an earlier test
    // remain until someone clears them.
    static QStringList v;
    return v;
}
