#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class Database;
struct TabulkaDef;

// Invoice transfer files, by which invoices move between installations on a diskette (a folder).
// - One invoice is a pair of files of one base name: "<base>.efh" holds its F_VyfA row,
//   "<base>.exf" its F_VyfB rows by Radek. The base name is made of A-Z, a-z, 0-9 and "_" only.
// - A file is UTF-8 text with lines ending in CR LF (a byte order mark and bare LF are read too):
//   line 1 the table's column names, then one line per row with every column in table order,
//   fields separated by ",". A text is written in double quotes, an inner quote doubled, every
//   other character as it stands (tabs and line breaks too; the import refuses a NUL); outside
//   quotes a field holds no control character. U+FEFF is read only as the mark at the very
//   start. NULL is an empty field without quotes. Empty lines at the end are no rows. The
//   extensions are read in either case (".EFH", ".EXF"). Whole numbers are plain digits, amounts
//   (at most four decimals) and reals numbers with "." and no exponent, dates yyyy-MM-dd.
// - The export writes both files under temporary names and puts them in place at the end,
//   lines first, the old header gone before: a failure leaves no header without its lines.
// - The import reads and checks every pair of the folder before it writes anything; then all
//   invoices go in one transaction, each under a new key from NoveInterVPoradi, every other value as
//   the file has it. A fault raises KelvorError naming file, line and column, nothing written.
namespace PrenosFaktur {

// The base name of an invoice's files: its trimmed year and number, every character but A-Z,
// a-z, 0-9 and "_" written "_" ("2005", "12/A" give "200512_A").
QString ZakladJmena(const QString &Rok, const QString &Faktura);

// A file of the table t holding the rows Radky (values in the table's column order; a null
// QVariant is NULL).
QByteArray ZapisSoubor(const TabulkaDef &t, const QList<QVariantList> &Radky);

// A row of a file: the line on which it begins and its values.
struct RadekSouboru
{
    int Radek = 0;
    QVariantList Hodnoty;
};

// The rows of the file Jmeno of the table t, each in the table's column order and as it is
// bound: a whole number as int, an amount as its number text, a real as double, a date as
// QDate, a text as it stands, NULL as a null QVariant of the column's type. Line 1 must name
// every column of the table once, in any order and case. Raises KelvorError on the first value
// that does not fit its column, a line of another number of fields, unclosed quotes, a byte that
// is no UTF-8 or a U+FEFF past the start.
QList<RadekSouboru> PrectiSoubor(const TabulkaDef &t, const QByteArray &Obsah, const QString &Jmeno);

// Whether the folder holds either file of the base name Zaklad.
bool ExistujiSoubory(const QString &Slozka, const QString &Zaklad);

// Writes the invoice Inter as the pair of files Zaklad (ZakladJmena) into the folder, in place
// of an earlier pair. Raises KelvorError when the invoice is gone, Zaklad is empty, or a file
// cannot be written.
void ExportujFakturu(Database &d, int Inter, const QString &Slozka, const QString &Zaklad);

// Adds every pair of the folder as a new invoice, header files in name order. Other files are
// ignored; nothing happens when there is none.
void ImportujFaktury(Database &d, const QString &Slozka);

} // namespace PrenosFaktur
