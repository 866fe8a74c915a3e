/*
 * Inserts a company under a fresh key; Transakce opens before NoveInter so that a refused insert
 * undoes the counter's step too, and columns not listed, such as Telefon, take the table's
 * defaults.
 */
#include "Firmy.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"

int PridejFirmu(Database &d, const Firma &f)
{
    Transakce t(d);
    const int inter = NoveInter(d);
    d.Execute("insert into F_Organ (Inter, ICO, DIC, Nazev, Jmeno, Ulice, Mesto, PSC, Sleva) "
              "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {inter, f.Ico, f.Dic, f.Nazev, f.Jmeno, f.Ulice, f.Mesto, f.Psc, f.Sleva});
    t.commit();
    return inter;
}
