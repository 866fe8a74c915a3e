/*
 * Fills a database with one contract and the rows it refers to, bound by fixed keys rather than
 * keys read back. Rows shared by all travellers go in first, then the loop adds each traveller's
 * customer, price and discount rows. The agency and settings are updated, not inserted, so their
 * rows must already exist. A second call on the same database would insert the same keys again.
 */
#pragma once
#include <QDate>
#include "core/data/Database.h"

// A sample travel contract (tests and benchmarks): an agency with its letterhead, a tour, a
// partner agency and the contract Smlouva of n travellers with Czech names, each with the
// first `polozek` of the tour's five price items; every second one with the children's discount.
namespace VzorovaSmlouva {

const int Smlouva = 500;
const int Zajezd = 100;

// Paired by index with Jmena, so each surname meets a first name of the same gender; keep both at
// ten entries, the modulus used below. Traveller 11 is again Dvořák Jiří.
const char *const Prijmeni[] = {"Dvořák", "Černá", "Šťastný", "Kučerová", "Procházka", "Růžičková",
                                "Novotný", "Veselá", "Horák", "Žáková"};
const char *const Jmena[] = {"Jiří", "Alžběta", "Řehoř", "Věra", "Tomáš", "Zdeňka", "Lukáš", "Jitka", "Ondřej", "Eliška"};

inline void Naplnit(Database &d, int n, int polozek = 2)
{
    d.Execute(QStringLiteral(
        "UPDATE F_Majitel SET Nazev = ?, Ulice = ?, Mesto = ?, Psc = ?, PredUcet1 = ?, Ucet1 = ?, KodB1 = ?, "
        "Banka1 = ?, Ico = ?, Dic = ?, Telefon = ?, Fax = ?, Email = ?"),
        {"Kelvor Tour s.r.o.", "Náměstí Míru 12", "Žďár nad Sázavou", "59101", "19", "2000145399", "0800",
         "Česká spořitelna", "12345678", "CZ12345678", "566 123 456", "566 123 457", "info@kelvortour.cz"});
    d.Execute(QStringLiteral("UPDATE S_Param SET SmlouvaPoznamka = ?"),
              {QStringLiteral("Cestovní kancelář je pojištěna proti úpadku. Zákazník potvrzuje, že se seznámil se "
                              "Všeobecnými smluvními podmínkami, které jsou nedílnou součástí této smlouvy.")});
    // The trailing blanks in Stat and Ident are part of the stored values. The column do is quoted
    // because it is an SQL keyword.
    d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Typ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {Zajezd, "CZ ", "KRK-24-07 ", "Krkonoše – Špindlerův Mlýn", QDate(2024, 7, 13), QDate(2024, 7, 20), "Z"});
    d.Execute(QStringLiteral("INSERT INTO F_ProvCK (Inter, Zkratka, Nazev, Ulice, PSC, Mesto, ICO, DIC, Telefon, Fax, EMail) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {200, "ALFA", "Alfa Travel a.s.", "Husova 5", "60200", "Brno", "87654321", "CZ87654321", "543 210 000",
               "543 210 001", "alfa@travel.cz"});
    const char *const popisy[] = {"Doprava autobusem", "Ubytování 7 nocí v hotelu se snídaní", "Pojištění léčebných výloh",
                                  "Výlet lodí", "Průvodce"};
    // Idents run from 301 to 305, the numbers the travellers' price rows point to. The second item
    // costs 6400, the others 1250.
    for (int i = 0; i < 5; ++i)
        d.Execute(QStringLiteral("INSERT INTO K_Cena (InterKat, Poradi, Ident, Popis, Cena1) VALUES (?, ?, ?, ?, ?)"),
                  {Zajezd, i + 1, 301 + i, QString::fromUtf8(popisy[i]), i == 1 ? 6400 : 1250});
    d.Execute(QStringLiteral("INSERT INTO K_Sleva (InterKat, Poradi, Ident, Popis, Cena1) VALUES (?, ?, ?, ?, ?)"),
              {Zajezd, 1, 401, "Sleva pro děti do 12 let", -500});
    // CK matches the partner's Zkratka, and InterZak 1001 is the first traveller, whose row exists
    // only when n is at least 1. The amounts are constants and do not grow with n.
    d.Execute(QStringLiteral(
        "INSERT INTO K_Smlouva (Inter, Ident, InterZ, InterZak, Datum, CK, VS, Pozn1, Cena, ZalohaKc, ZalohaDo, ZalohaZ, "
        "DoplatekKc, DoplatekDo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Smlouva, 2024015, Zajezd, 1001, QDate(2024, 3, 1), "ALFA", "2024015", "Pokoj s výhledem na hory.",
         0, 5000, QDate(2024, 3, 8), QDate(2024, 3, 5), 7000, QDate(2024, 6, 13)});
    for (int i = 1; i <= n; ++i) {
        const int zak = 1000 + i;
        d.Execute(QStringLiteral(
            "INSERT INTO F_Zakaz (Inter, Titul, Prijmeni, Jmeno, DatNarozeni, RCislo, Ulice, Mesto, PSC, Email, Telefon, "
            "Telefon2, Pas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {zak, i == 1 ? QVariant("Ing.") : QVariant(), QString::fromUtf8(Prijmeni[(i - 1) % 10]),
             QString::fromUtf8(Jmena[(i - 1) % 10]), QDate(1970 + i, i, 10 + i), QStringLiteral("70%1101234").arg(i),
             QStringLiteral("Lipová %1").arg(i), "Jihlava", "58601", "cestujici@seznam.cz", "567 000 111",
             "603 111 222", QStringLiteral("4071%1").arg(i)});
        // Cena stays 8900 whatever polozek is: the sum of the first three items, 1250 + 6400 +
        // 1250. Sleva is positive here, while the tour's discount row holds -500.
        d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, NastMisto) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {Smlouva, i, zak, 8900, i % 2 == 0 ? 500 : 0, "Jihlava, autobusové nádraží"});
        // Past five the idents wrap while Poradi goes on: with polozek 7, rows 6 and 7 carry 301
        // and 302 again.
        for (int k = 0; k < polozek; ++k)
            d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCeny (Inter, InterZak, Poradi, Ident) VALUES (?, ?, ?, ?)"),
                      {Smlouva, zak, k + 1, 301 + k % 5});
        // The same even-number test as for Sleva above; change both together, or amount and
        // discount row disagree.
        if (i % 2 == 0)
            d.Execute(QStringLiteral("INSERT INTO K_SmlouvaSlevy (Inter, InterZak, Poradi, Ident) VALUES (?, ?, ?, ?)"),
                      {Smlouva, zak, 1, 401});
    }
}

} // namespace VzorovaSmlouva
