#pragma once
#include "Database.h"
#include <QString>
#include <memory>

// Whether data are data that this program can work with. One check, in pieces that the start,
// a restore and a backup put together the same way (the start's and the restore's, with the
// version in the middle, is Start::ZkontrolujData):
// - KontrolaSouboru: a data file is a database and whole (PRAGMA quick_check);
// - KontrolaParametru: the data file is not empty; S_Param with exactly one row, and the data
//   version it holds;
// - KontrolaTabulek: every table and every column of the schema (Schema.h), each of a type
//   that the program reads as it declares it, and no virtual table in a table's place; in a
//   backup (Zaloha) a data file's column declared without a type (or BLOB) passes, as its
//   values are what KontrolaRadku checks;
// - KontrolaRadku, for a data file whose rows go into tables made from the schema on the engine
//   Cil (a backup, the copy of a restore): every value of the schema's columns is one that the
//   column holds there as it stands. On SQLite that is what the start takes: a number in a
//   number column within its type's range (a fraction in a whole-number column too), an amount
//   within Currency, a date in any text, a text in a text column, with a NUL or longer than its
//   column too; only a text of no valid UTF-8 is refused, as it would not come back as it was.
//   On the server besides a whole number in a whole-number column, no Single that its real
//   rounds to 0, a date only in the program's stored forms, no text with a NUL and a text within
//   its width in characters (the findings of kind Server). No NULL where the column refuses one,
//   no two rows share a key as both engines compare it (a text key by every character), and the
//   key counter can hand out a key above every key it serves (Citace.h). Each finding names
//   table and column; the key of the first such row in a table with a key, and its value where
//   the value can be shown. Reads every row.
// A piece reads only; an error of the engine while it reads is a finding, not an exception.
struct NalezDat
{
    enum Druh {
        VPoradku,
        Cizi,      // not the program's data at all: not a database, empty, no S_Param
        Poskozena, // the program's data with something missing or damaged
        Verze,     // of a version that this program cannot work with
        Server     // whole data with values that only the server refuses (KontrolaRadku)
    };
    Druh druh = VPoradku;
    QString popis;  // what was found, in sentences naming tables and columns, a finding a line
    QString zaznam; // the same for the log, without the values of rows; empty when popis shows none
    QString verze;  // the data version (KontrolaParametru), "0.0.0" when unreadable or empty
    bool prevod = false; // of an older version: converted before the tables are checked

    bool ok() const { return druh == VPoradku; }
    const QString &proZaznam() const { return zaznam.isEmpty() ? popis : zaznam; }
};

// Opens the data file Soubor into D for the checks that follow; refuses a file that is
// missing (opening would create it), not a database, or not whole.
NalezDat KontrolaSouboru(const QString &Soubor, std::unique_ptr<Database> &D);
NalezDat KontrolaParametru(Database &d);
NalezDat KontrolaTabulek(Database &d, bool Zaloha = false);
NalezDat KontrolaRadku(Database &d, Database::Engine Cil);

// A value of a row as a finding names it: a text in quotes, shortened when long; NULL.
QString HodnotaNalezu(const QVariant &Hodnota);

// The description of a failure without the advice for the data in use (a repair, a retry) that
// its sentence gives: for data that a check or a conversion found unusable. Never empty.
QString BezRady(const QString &Popis);

// The data version that S_Param.Verze of d holds, "0.0.0" when it cannot be read or is empty.
QString VerzeDatabaze(Database &d);

// The sentence that names refused data by what they are: the data file, the server's database,
// or the backup Nazev ("Záloha … není záloha dat programu Kelvor CK."). Not for Verze, whose
// finding is its own sentence.
enum class CoKontrola { DatovySoubor, DatabazeServeru, Zaloha };
QString VetaNalezu(const NalezDat &N, CoKontrola Co, const QString &Nazev = {});
