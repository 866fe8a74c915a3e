#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include "helpers/Currency.h"

// Rounds to Digits places (negative: tens, hundreds, ...). Mode 0 half away from zero,
// 1 away from zero, 2 toward zero; any other mode gives 0.
double Zaokrouhli(double Value, int Digits, int Mode);

// The amount in Czech words with the currency word Mena ("Kč"). With Zaokrouhlit the amount
// is first rounded as the system settings (okrcele, okrdole of s_param) say, and the rounded
// amount is stored back into Castka.
QString CastkaSlovy(Currency &Castka, const QString &Mena, bool Zaokrouhlit);

// An amount rounded to one decimal place, half away from zero.
Currency NaDesetiny(Currency Castka);
// An amount rounded to haléře, half away from zero: the amount as "#0.00" shows it.
Currency NaHalere(Currency Castka);
// What a printed cash document states of its amount: the amount rounded to tenths, then as
// CastkaSlovy rounds it by the settings; the rounding that takes the amount there; and the
// rounded amount in words with "Kč". The document prints the amount, the rounding and the
// rounded amount, so that the words state a figure printed above them.
struct CastkaDokladu
{
    Currency Zaokrouhleni;
    Currency Zaokrouhleno;
    QString Slovy;
};
CastkaDokladu CastkaNaDokladu(Currency Castka);
// The parameters of a cash document's template that state its amount Castka: castslovy,
// pZaokrouhleni and pZaokrouhleno.
QList<QPair<QString, QVariant>> ParametryCastkyDokladu(Currency Castka);

// The rounding of CastkaSlovy: OkrCele to whole crowns (OkrDole: down, else to the nearest,
// a half to the even neighbour), else to half crowns (OkrDole: down, else to the nearest).
Currency ZaokrouhliCastku(Currency Castka, bool OkrCele, bool OkrDole);

// The words of CastkaSlovy without any rounding: "jedentisícdvěstětřicetčtyři Kč, 50hal".
QString SlovaCastky(Currency Castka, const QString &Mena);

// Reads the number at the start of Text ("," or "." as the decimal point, blanks skipped),
// rewrites Text to that number with a decimal comma and returns it as "#0.00".
QString FormatCastky(QString &Text);

// The number at the start of Text, "," or "." as the decimal point (0 when there is none).
Currency TextNaCastku(const QString &Text);

// The amount as "#0.00" with a decimal comma.
QString CastkaNaText(Currency Castka);

// The amount in haléře with its thousands apart, "### ### ##0.00": "1 234 567,89", "-50,00"
// (half a haléř away from zero).
QString CastkaSMezerami(Currency Castka);
