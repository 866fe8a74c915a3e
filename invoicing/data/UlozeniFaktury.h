#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include "helpers/Currency.h"
#include "core/data/ZmenyRadku.h"
#include <QHash>
#include <QSet>

class Database;

// Writing an invoice (F_VyfA with its lines F_VyfB) and giving it its number.
// - The save writes the header and replaces every line in one transaction; a failure leaves
//   header and lines as they were, a new invoice unwritten.
// - Rok, Zaplaceno and Registrace are written by the first save only: the year of that save,
//   0 paid (the payments keep it), the agency's registration text of that day. The issue
//   sets Rok to the year whose numbers it checked, so that no two invoices share year and number.
// - The number comes from the counter Faktura of S_Param when the invoice is issued: the
//   counter, the check against the numbers of this year and the invoice's row change in one
//   transaction, so two stations never share a number and a refused issue spends none.
//   Under automatic numbering a save never writes the number: one issued meanwhile stays.

// The header as the editor hands it over: its fields' texts, the dates and amounts read.
struct HlavickaFaktury
{
    int Inter = 0;
    // The number typed; none under automatic numbering, where it comes from the issue alone:
    // the save then keeps the stored one (a new invoice is stored without a number).
    std::optional<QString> Faktura;
    QString Ico, Dic, Nazev, Jmeno, Ulice, Mesto, Psc;
    QDate DVystav, DDan, DSplat;   // an invalid date is stored as no date
    QString Smlouva, Ks, PredUcet, Ucet, KodB, Banka, FUhrady, ZpDopravy, Prijemce, MUrceni, Pozn;
    int Sleva = 0;
    QString Zaloha;
    Currency ZalohaKc, Kc, KcDan;   // the totals as loaded; a save computes them from the lines
    QString Skupina;
    QString TypFa;   // empty: a stored invoice keeps its type letter
    QString Registrace;
    QString DruhFa, Iban, Bic;
};

// The stored header of an invoice (F_VyfA) as the editor shows it, Faktura always given (empty:
// not issued); TypFa and DruhFa are null texts for no value. Nothing when the invoice is not
// there (any more).
std::optional<HlavickaFaktury> NactiHlavickuFaktury(Database &d, int Inter);

// The first live line (RadekFaktury cells) with a goods code and no variant: the message
// that refuses the save; empty when every line may be saved.
QString KontrolaRadkuFaktury(const QList<QStringList> &Radky);

// What the clerk edited in an invoice opened for update.
struct UpravyFaktury
{
    ZmenyRadku Hlavicka;             // the header's fields he edited (F_VyfA by its Inter)
    QHash<int, QSet<int>> Bunky;     // the cells (RadekFaktury) he committed, by the number of their line
    bool VsechnyRadky = false;       // every cell of every line: the invoice's type chosen anew
};

// Saves the invoice: Nova inserts the header, otherwise it is updated; the lines Radky (the
// live ones, RadekFaktury cells) replace the stored ones. A null text (of a field or cell read
// as NULL and not changed) is stored as NULL, an empty one empty. An update writes the header
// fields and the line cells named in Upravy; a cell not edited keeps what is stored in it at the
// save (without Upravy, a cell is edited when its text differs from its stored value as the grid
// shows it, TextBunkyRadku, and every header field is written). A line's amounts follow its
// inputs (CastkyRadku); the totals Kc and KcDan are the sums of the lines as written, and are
// written whenever a line is written otherwise than stored. Returns the number as stored
// (empty: not issued). Raises KelvorError with nothing written when a line is refused
// (KontrolaRadkuFaktury), a cell holds no value, the invoice to update is no longer stored, or
// the database refuses a statement.
QString UlozFakturu(Database &d, const HlavickaFaktury &h, const QList<QStringList> &Radky, bool Nova,
                    const UpravyFaktury *Upravy = nullptr);

// Issues the stored invoice Inter under the next number of the counter and returns it; its
// Rok becomes this year, whose numbers the number was checked against.
// Raises KelvorError with nothing written and the counter as it was: Chyba::Duplicita when
// an invoice of this year has that number already, otherwise when the invoice is gone or
// issued meanwhile, or the database refuses.
int VystavFakturu(Database &d, int Inter);
