#pragma once
#include <QString>
#include "Schema.h"

class Database;

// Carrying a table's rows from its previous version (the table renamed to <name>_old) into
// the table as the program declares it. SQLite and PostgreSQL take '' in every text column,
// so the new tables need no preparation before the copy.

// The class of a column as the engine reports its type (Database::Sloupec::type): VARCHAR
// and CHAR are text, whole and decimal numbers are numbers, the rest (TEXT, dates) other.
TridaTypu TridaTypuStroje(const QString &Typ);

// Copies the rows of <Nazev>_old into Nazev of the database d by column name, converting
// text to numbers (the leading number) and numbers to text (a whole number, 0 as ''),
// fills NULLs of text and numeric columns with '' and 0 and drops the old table. Rows with
// NULL in a column that the new table requires (NOT NULL or part of the primary key) are
// left out; returns how many. A table
// without an old copy is new in this version: it stays empty and 0 is returned. Any failure
// (a duplicate key, a value the engine refuses) raises KelvorError.
int KopirujData(Database &d, const QString &Nazev);

// Creates the table Nazev of the database Zdroj in the database Cil and copies its rows; the
// two may be of different engines. A table of the schema keeps the schema's spelling and its
// columns get the schema's types on the engine of Cil; other columns keep the type they
// have (a date column on a server gets the server's date type). The primary key and the indexes come along.
// Values cross as SQL literals; an empty text in a date column becomes NULL. Raises
// KelvorError (also for a name or a type that cannot stand in a statement).
void KopirujTabulku(Database &Zdroj, Database &Cil, const QString &Nazev);

// Copies the rows of the table T of Zdroj into the table T of Cil, made from the schema: the
// schema's columns alone, by name, each value as the column of Cil takes it; an empty text in a
// date column becomes NULL. Raises KelvorError.
void KopirujRadky(Database &Zdroj, Database &Cil, const TabulkaDef &T);
