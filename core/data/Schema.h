#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include "Database.h"

// The schema of the data file, declared once: the creating statements, the checks of the
// conversion and the tests all read these tables.

struct SloupecDef
{
    QString nazev;
    TypPole typ;
    int delka = 0;        // the length of a text column
    bool notNull = false; // declared NOT NULL (primary key columns refuse NULL anyway)
};

struct IndexDef
{
    QString nazev;
    QStringList sloupce;
};

struct TabulkaDef
{
    QString nazev;
    QList<SloupecDef> sloupce;   // in table order
    QString pkNazev;             // empty: the table has no primary key
    QStringList pk;              // primary key columns in key order
    QList<IndexDef> indexy;      // further indexes, none unique

    // The column of that name (case ignored), or nullptr.
    const SloupecDef *sloupec(const QString &nazev) const;
};

// How the table copy treats a column's values.
enum class TridaTypu { Cislo, Text, Jine };
TridaTypu tridaTypu(TypPole typ);

// Every table of the schema, in the order of SeznamTabulek.
const QList<TabulkaDef> &schema();
// The table of that name (case ignored), or nullptr.
const TabulkaDef *najdiTabulku(const QString &nazev);

// The 40 table names in the order in which the conversion renames, prepares and copies them.
QStringList SeznamTabulek();

// The statements that create the schema on the engine of d, in creation order: each table
// followed by its indexes, W_Prenos right after W_Objednavka.
QStringList PrikazyVytvoreni(const Database &d);
// Creates every table with its primary key and indexes; stops at the first statement that
// fails (for example a table that still exists) and raises the engine's error.
void VytvorTabulky(Database &d);
// Creates each index of the schema that a table of the data lacks (data made before the index
// was declared); raises the engine's error when one cannot be made.
void DoplnIndexy(Database &d);

// The rows a new data file starts with: the one S_Param row, the function catalogue
// S_Funkce, the agency's (empty) company data and the code lists of VychoziCiselniky.
void VlozVychoziData(Database &d);
// The code lists a data file starts with.
QStringList VychoziCiselniky();
// Adds the code list with its starting items when S_CisA has no header for it; an existing
// list keeps its rows. Raises KelvorError for a name that is not in VychoziCiselniky.
void DoplnCiselnik(Database &d, const QString &ciselnik);
