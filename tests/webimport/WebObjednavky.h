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
#include "core/Database.h"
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

} // namespace WebObjednavky
