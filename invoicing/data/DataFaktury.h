#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Database;

// What the invoice editor reads. Rows come as maps by lower-case column name; a Null
// column is an invalid QVariant.

// The lines of an invoice by line number, as the lines grid shows them (RadekFaktury):
// amounts "#0.00" (a Null one "0,00"), the rate as its number, a Null text empty.
QList<QStringList> NactiRadkyFaktury(Database &d, int pInter);
// The columns of F_VyfB in the order of the cells (RadekFaktury), for a select.
inline const char *const SloupceRadkuFaktury = "Ident, Provedeni, Pozn, Mnozstvi, MJ, KcMJ, ProcDane, KcSleva, KcDan, Kc, "
                                               "Inter, Radek";
// A stored value of a line's column Sloupec as its cell shows it.
QString TextBunkyRadku(int Sloupec, const QVariant &Hodnota);

// The type letter of the invoice made last: "S" when there is none or it has no type. The invoice
// of the highest key is the one made last, as every invoice's key is drawn in order
// (NoveInterVPoradi), never from the keys a station holds ahead.
QString TypPosledniFaktury(Database &d);

// The values of a code list of S_CisB: all as they come, or the first by its order (empty
// when the list has none).
QStringList HodnotyCiselniku(Database &d, const QString &Ciselnik);
QString PrvniHodnotaCiselniku(Database &d, const QString &Ciselnik);

// The agency's own data (F_Majitel); empty when its row is missing.
QVariantMap NactiMajitele(Database &d);

// The buyer of the given registration number from the companies register (F_Organ):
// ico, dic, nazev, jmeno, ulice, mesto, psc, sleva; nothing when no company has it.
std::optional<QVariantMap> NajdiOdberatele(Database &d, const QString &Ico);
