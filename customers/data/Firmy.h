#pragma once
#include <QString>

class Database;

// The companies register F_Organ: its register form edits it row by row; other forms add a
// company here.

// A company as a form that adds it knows it.
struct Firma
{
    QString Ico, Dic, Nazev, Jmeno, Ulice, Mesto, Psc;
    int Sleva = 0;   // per cent
};

// Adds the company under a new key from NoveInter, in one transaction, and returns the key.
// Raises KelvorError with nothing written (the counter as it was) when the database refuses.
int PridejFirmu(Database &d, const Firma &f);
