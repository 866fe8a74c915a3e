#pragma once
#include <QList>
#include <QString>

// The seat plan as the seating window shows it, for the spreadsheet.
struct ListAutobusu
{
    QString Autobus, Dopravce, Zajezd, Misto;
    QString Ridic;   // the driver's name, "" without one
    struct Sedadlo
    {
        bool Je = false;   // the position holds a seat
        QString Cislo, Jmeno;
    };
    QList<Sedadlo> Mista;   // by position, 1 to 65
};

// Writes the plan into a new workbook at Soubor: the header, the driver's block and a merged
// block of three rows per position, seats with borders. The error's description, "" when
// written; a failed workbook leaves no file.
QString ZapisListAutobusu(const ListAutobusu &List, const QString &Soubor);
