#pragma once
#include <QDate>
#include "core/data/Database.h"

// A sample tour with its contracts and the receipts paid on them (tests and benchmarks).
namespace VzorovyZajezd {

const int Zajezd = 100;

inline void Agentura(Database &d)
{
    d.Execute(QStringLiteral("UPDATE F_Majitel SET Nazev = ?, Ulice = ?, Mesto = ?, Psc = ?"),
              {"Kelvor Tour s.r.o.", "Náměstí Míru 12", "Žďár nad Sázavou", "59101"});
}

inline void Vytvor(Database &d)
{
    Agentura(d);
    d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Typ, Dopravce, Ridic) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {Zajezd, "CZ", "KRK-24-07", "Krkonoše – Špindlerův Mlýn", QDate(2024, 7, 13), QDate(2024, 7, 20), "Z",
               "Autodoprava Šťastný", "Pavel Říha"});
}

// A contract of the tour: number Ident, key 1000 + Ident, holder InterZak.
inline int Smlouva(Database &d, int Ident, int InterZak = 0, const QString &CK = QString(), const QString &Nastup = QString())
{
    const int inter = 1000 + Ident;
    d.Execute(QStringLiteral("INSERT INTO K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, ZalohaKc, Platba, DoplatekKc, "
                             "CK, Nastup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {inter, Ident, Zajezd, InterZak, 18900, 5000, 7500.5, 11399.5, CK, Nastup});
    return inter;
}

// A receipt on the contract: Doklad above 0 a cash receipt, 0 a bank payment, -1 none.
inline void Platba(Database &d, int Inter, int Smlouva, const QString &Jmeno, int Doklad, double Kc,
                   const QDate &Datum = QDate(2024, 3, 1), const QString &VS = QStringLiteral("2024015"))
{
    d.Execute(QStringLiteral("INSERT INTO F_PrijDokl (Inter, Datum, Doklad, InterS, Kc, Jmeno, VS, Storno) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
              {Inter, Datum, Doklad, Smlouva, Kc, Jmeno, VS});
}

} // namespace VzorovyZajezd
