#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

class Database;

// One person of F_Zakaz, as the customer card shows and edits it. The birth date is the
// text of its box, "dd.mm.yyyy" or empty.
struct Zakaznik
{
    QString Titul, Jmeno, Prijmeni, RCislo, DatNarozeni, MistoNarozeni, Pas;
    QString Ulice, Mesto, Psc, Telefon, Telefon2, Email, Pozn;
    QString Firma;   // the work telephone; the card does not edit it
};

// The person of a key, every text as stored (a NULL as a null text); nothing when there is
// no such row.
std::optional<Zakaznik> NactiZakaznika(Database &d, int Inter);

// Writes a person in one transaction. Inter 0 inserts a new own customer (kind "V", no
// travel or leader flags) under a key from NoveInter and returns that key; another key
// updates the card's columns that the clerk changed, Upravene (Titul, Jmeno, Prijmeni, RCislo,
// DatNarozeni, MistoNarozeni, Pas, Ulice, Mesto, PSC, Telefon, Telefon2, Email, Pozn), and
// returns it; the others keep what is stored. An empty birth date is stored as no date.
// Raises KelvorError (nothing written) when the database refuses, when a birth date written is
// no date, or when the person to update is no longer stored.
int UlozZakaznika(Database &d, int Inter, const Zakaznik &z, const QStringList &Upravene);

// Inserts a new own customer (kind "V", no travel or leader flags) under the key Inter that
// the caller took from the counters, or one from NoveInter when none (0), inside the caller's
// transaction when one is open, and returns the key. A null text is stored as NULL. Raises
// KelvorError as UlozZakaznika does.
int ZalozZakaznika(Database &d, const Zakaznik &z, int Inter = 0);

// Overwrites the given columns of a stored customer (name → value; a null value is NULL),
// nothing else. Raises KelvorError when the customer is gone or a name is no card column.
void PrepisZakaznika(Database &d, int Inter, const QList<std::pair<QString, QVariant>> &Pole);

// The birth date that a birth number gives, "dd.mm.yyyy": characters 1-2 the year (00-29
// this century, 30-99 the last), 3-4 the month (plus 50 for women), 5-6 the day. Empty for
// a text shorter than 10 characters or one whose first six give no date.
QString DatumZRodnehoCisla(const QString &RCislo);

// A town of the code list 'mesta' with its postcode.
struct Mesto
{
    QString Nazev, Psc;
};

// The towns in Czech order, case ignored.
QList<Mesto> NactiMesta(Database &d);

// The town that completes a typed text: the first of the list (in the order of NactiMesta)
// not below the text, when its name begins with the text, case ignored. Nothing for an
// empty text.
std::optional<Mesto> DoplnMesto(const QList<Mesto> &Mesta, const QString &Text);

// The people whose surname begins with Prijmeni, or when that is blank, whose birth number
// begins with RCislo: a condition on F_Zakaz, case ignored, the text taken literally. The
// pick list and the booking editors search with it.
QString PodminkaZacatku(const QString &Prijmeni, const QString &RCislo);

// The condition on F_Zakaz of the own customers' kinds ("V", "P", "O") or, Provizni, of the
// commission-sale customers ("C").
QString FiltrDruhu(bool Provizni);

// Whether the customer travels on a contract of a tour of the kind Typ ("Z" own tours,
// "P" tours of partner agencies sold on commission).
bool MaZajezdy(Database &d, int Inter, const QString &Typ);

// Whether the customer is a traveller on any contract (and so may not be deleted).
bool JeCestujici(Database &d, int Inter);

// A customer travels on a saved contract, inside the caller's transaction: the first traveller
// of a contract leads its group (Vedouci), and each gets the travel year of the contract's
// date (the flag of its last digit, Rok0 to Rok9) and the kind the contract gives him.
void OznacVedouciho(Database &d, int Zakaznik);
void OznacCestu(Database &d, int Zakaznik, int Rok, const QString &Druh);
