#pragma once
#include <QDateTime>
#include <QString>

// File operations of the conversion and the repair. Each raises KelvorError with a Czech
// description when it fails.

// Copies Zdroj to Cil, replacing Cil; the new file can be read by its owner only. The copy is
// on the disk when the call returns.
void KopirujSoukrome(const QString &Zdroj, const QString &Cil);

// Writes the content of Zdroj over Cil (created when missing); Cil keeps its permissions.
void PrepisSoubor(const QString &Zdroj, const QString &Cil);

// Puts Novy in the place of Cil in one step: Cil is either the old or the new file, never a mix.
void NahradSoubor(const QString &Novy, const QString &Cil);

// The name of the automatic backup taken at Cas: "VexData.mdb." + yymmddhhmmss.
QString NazevAutZalohy(const QDateTime &Cas);
