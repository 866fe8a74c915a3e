#pragma once
#include <QChar>
#include <QString>

// True for the path separators "\" and "/".
bool JeOddelovac(QChar Znak);

// Splits a path at its last separator: Slozka gets the text before it, Jmeno the text
// after it. A path without a separator gives the current folder and the whole path.
void RozdelCestu(const QString &Cesta, QString &Slozka, QString &Jmeno);

// The folder of a path, without the separator at its end.
QString SlozkaSouboru(const QString &Cesta);

// A file that the program ships and an installation may replace by its own (the first data
// file, report templates): the one in the data folder when it is there, else the one beside
// the program.
QString SouborProgramu(const QString &Nazev);
