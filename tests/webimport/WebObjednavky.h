#pragma once
// Web orders as the outside transfer program leaves them, written through a connection of its
// own, and the customers and the tour they meet. The tests of the review form, the matching
// and the import share it.
//
// Order 9001 of Tomáš Černý (person 1) for "ITAX1234" (tour ITA 1234 of the catalogue) with
// Jana Černá (2) and Adam Novák (3), surcharges 1 and 2; order 9002 of Eva Malá (5) for
// "ESP/77" (no such tour) with Petr Malý (4), no surcharge.
// Customers: 101 and 102 Tomáš Černý (101 also by birth number), 103 born on Jana's birthday.
#include <QDate>
#include <QVariant>
#include "core/data/Database.h"
#include "webimport/data/Internet.h"
#include "TestDatabaze.h"

namespace WebObjednavky {

inline void vlozOsobu(Database &w, int Id, const QVariant &Owner, const QVariant &Jmeno, const QVariant &Prijmeni,
                      const QVariant &RCislo = QVariant(), const QVariant &Narozen = QVariant(),
                      const QVariant &Pas = QVariant(), const QVariant &OP = QVariant())
{
    w.Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni, Rodne_Cislo, Datum_Narozeni, Cislo_Pasu, "
              "Cislo_Obcanskeho_Prukazu, Mesto, Ulice, Cislo_Domu, PSC, Email) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {Id, Owner, Jmeno, Prijmeni, RCislo, Narozen, Pas, OP, Id == 1 ? QVariant("Brno") : QVariant(),
               Id == 1 ? QVariant("Údolní") : QVariant(), Id == 1 ? QVariant("12") : QVariant(),
               Id == 1 ? QVariant("1 100") : QVariant(), Id == 1 ? QVariant("tomas@example.cz") : QVariant()});
}

inline void vlozObjednavku(Database &w, int Id, const QVariant &Objednavatel, const QVariant &Zajezd,
                           const QString &Vzkaz = QString())
{
    w.Execute("insert into W_Objednavka (Id, Vzkaz, Datum_Podani, Id_Objednavatel, Id_Zajezd, Nastupni_misto) "
              "values (?, ?, ?, ?, ?, 'Brno')",
              {Id, Vzkaz, QDate(2026, 3, 1), Objednavatel, Zajezd});
}

inline void vlozZakaznika(Database &w, int Inter, const QVariant &Jmeno, const QVariant &Prijmeni,
                          const QVariant &RCislo = QVariant(), const QVariant &Narozen = QVariant(),
                          const QVariant &Pas = QVariant())
{
    w.Execute("insert into F_Zakaz (Inter, Jmeno, Prijmeni, RCislo, DatNarozeni, Pas, Druh) values (?, ?, ?, ?, ?, ?, 'Z')",
              {Inter, Jmeno, Prijmeni, RCislo, Narozen, Pas});
}

// The standard staging: the two orders above, written by "the transfer program".
inline void vloz(TestDatabaze &t)
{
    std::unique_ptr<Database> w = t.otevri();
    w->Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist) values (500, 'ITA', '1234', "
               "' Řím a Florencie ', ?, ?, 45)",
               {QDate(2026, 6, 1), QDate(2026, 6, 8)});
    vlozOsobu(*w, 1, 1, "Tomáš", "Černý", "800101/1234", QDate(1980, 1, 1));
    vlozOsobu(*w, 2, 1, "Jana", "Černá", QVariant(), QDate(1982, 5, 5));
    vlozOsobu(*w, 3, 1, "Adam", "Novák");
    vlozOsobu(*w, 4, 5, "Petr", "Malý");
    vlozOsobu(*w, 5, 5, "Eva", "Malá");
    vlozObjednavku(*w, 9001, 1, "ITAX1234", "Prosíme o pokoj s výhledem");
    vlozObjednavku(*w, 9002, 5, "ESP/77");
    w->Execute("insert into W_Priplatek (Id, Nazev, Cena) values (1, ' Jednolůžkový pokoj ', 2500.5), (2, 'Výlet', 300)");
    w->Execute("insert into W_ObjPriplatek (Id, Pocet, Id_Objednavka, Id_Priplatek) values (1, 2, 9001, 1), (2, 1, 9001, 2)");
    vlozZakaznika(*w, 101, "Tomáš", "Černý", "800101/1234", QDate(1980, 1, 1));
    vlozZakaznika(*w, 102, "Tomáš", "Černý");
    vlozZakaznika(*w, 103, "Marie", "Dvořáková", QVariant(), QDate(1982, 5, 5));
}

// The staging of the import, with the contract counter at 250:
// T1 (500) "ITA"/"0712" from 1 July 2027, 40 places, base prices 12 900 and 450, the item
// "Jednolůžkový pokoj" 2 800, and contract 400 (number 249) of the Procházkas (303, 304);
// T2 (510) "CRO"/"0621", 4 places all reserved, base price 8 490.
// Customers 301 Tomáš Černý (note "stálý klient"), 302 Zdeňka Černá.
// Orders (web persons in brackets, the orderer first):
//   9001 "ITA/0712": Jana (11, ID card, "Lidická" "12"), Petr (12), Eliška (13) Dvořákovi;
//        "Jednolůžkový pokoj" 2 800 and "Výlet na Capri" 1250.50 × 2; a message
//   9002 "ITA-0712", no boarding place: Tomáš (21), Zdeňka (22) Černí
//   9003 "CRO/0621": Marie (31, nothing but the name), Jiří (32) Horákovi
//   9004 "ITA/0712" without an orderer
//   9005 "ITA/0712": Lukáš Veselý (51), passport "CZ12345678 platný do 2031"
//   9006 "AUT/0805": Ota Malý (61)
//   9007 "ITA/0712": Karel (71), Věra (72) Procházkovi
inline void vlozImport(TestDatabaze &t)
{
    std::unique_ptr<Database> w = t.otevri();
    w->Execute("update S_Param set Smlouva = 250, Inter = 1000");
    w->Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist, Obsazeno, Rezervace, Volne, Typ) "
               "values (500, 'ITA', '0712', 'Neapol a Capri', ?, ?, 40, 2, 0, 38, 'Z'), "
               "(510, 'CRO', '0621', 'Istrie', ?, ?, 4, 0, 4, 0, 'Z')",
               {QDate(2027, 7, 1), QDate(2027, 7, 10), QDate(2027, 6, 21), QDate(2027, 6, 28)});
    w->Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values "
               "(500, 1, 601, 'Základní cena', 12900, 1), (500, 2, 602, 'Pojištění', 450, 1), "
               "(500, 3, 603, 'Jednolůžkový pokoj', 2800, 0), (510, 1, 611, 'Základní cena', 8490, 1)");
    w->Execute("insert into F_Zakaz (Inter, Jmeno, Prijmeni, Pozn, Telefon2, Druh) values "
               "(301, 'Tomáš', 'Černý', 'stálý klient', '600111222', 'Z'), (302, 'Zdeňka', 'Černá', NULL, NULL, 'Z'), "
               "(303, 'Karel', 'Procházka', NULL, NULL, 'Z'), (304, 'Věra', 'Procházková', NULL, NULL, 'Z')");
    w->Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, Internet) values (400, 249, 500, 303, 0, 0)");
    w->Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena) values (400, 0, 303, 0), (400, 1, 304, 0)");

    auto osoba = [&w](int Id, int Owner, const char *Jmeno, const char *Prijmeni, const QVariant &Pas = QVariant(),
                      const QVariant &OP = QVariant(), const QVariant &Ulice = QVariant(),
                      const QVariant &Mobil = QVariant()) {
        w->Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni, Cislo_Pasu, Cislo_Obcanskeho_Prukazu, Ulice, "
                   "Cislo_Domu, Telefon_Mobilni) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {Id, Owner, Jmeno, Prijmeni, Pas, OP, Ulice, Ulice.isNull() ? QVariant() : QVariant("12"), Mobil});
    };
    osoba(11, 11, "Jana", "Dvořáková", QVariant(), "123456789", "Lidická");
    osoba(12, 11, "Petr", "Dvořák");
    osoba(13, 11, "Eliška", "Dvořáková");
    osoba(21, 21, "Tomáš", "Černý", QVariant(), "987654", "Nová", "777888999");
    osoba(22, 21, "Zdeňka", "Černá", QVariant(), QVariant(), QVariant(), "777000111");
    osoba(31, 31, "Marie", "Horáková");
    osoba(32, 31, "Jiří", "Horák");
    osoba(51, 51, "Lukáš", "Veselý", "CZ12345678 platný do 2031");
    osoba(61, 61, "Ota", "Malý");
    osoba(71, 71, "Karel", "Procházka");
    osoba(72, 71, "Věra", "Procházková");
    auto objednavka = [&w](int Id, const QVariant &Objednavatel, const char *Zajezd, const QVariant &Misto = "Brno",
                           const QVariant &Vzkaz = QVariant()) {
        w->Execute("insert into W_Objednavka (Id, Vzkaz, Datum_Podani, Id_Objednavatel, Id_Zajezd, Nastupni_misto) "
                   "values (?, ?, ?, ?, ?, ?)",
                   {Id, Vzkaz, QDate(2027, 3, 1), Objednavatel, Zajezd, Misto});
    };
    objednavka(9001, 11, "ITA/0712", "Brno", "Prosíme o pokoj s výhledem");
    objednavka(9002, 21, "ITA-0712", QVariant());
    objednavka(9003, 31, "CRO/0621");
    objednavka(9004, QVariant(), "ITA/0712");
    objednavka(9005, 51, "ITA/0712");
    objednavka(9006, 61, "AUT/0805");
    objednavka(9007, 71, "ITA/0712");
    w->Execute("insert into W_Priplatek (Id, Nazev, Cena) values (1, 'Jednolůžkový pokoj', 2800), (2, 'Výlet na Capri', 1250.5)");
    w->Execute("insert into W_ObjPriplatek (Id, Pocet, Id_Objednavka, Id_Priplatek) values (1, 1, 9001, 1), (2, 2, 9001, 2)");
}

// The decisions of the import staging: the Černí and the Procházkas on their cards (Tomáš's
// mobile ticked), everyone else new.
inline Internet::Prirazeni rozhodnutiImportu()
{
    Internet::Prirazeni p;
    auto rozhodni = [&p](int Osoba, const QString &Zakaznik, std::initializer_list<int> Prepsat = {}) {
        Internet::Rozhodnuti r{Osoba, Zakaznik, {}};
        for (int c : Prepsat)
            r.Prepsat[c] = true;
        p.Uloz(r);
    };
    for (int o : {11, 12, 13, 31, 32, 51, 61})
        rozhodni(o, Internet::NovyZakaznik);
    rozhodni(21, "301", {Internet::Zakaz::Mobil});
    rozhodni(22, "302");
    rozhodni(71, "303");
    rozhodni(72, "304");
    return p;
}

} // namespace WebObjednavky
