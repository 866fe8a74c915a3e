#pragma once
#include <QString>
#include <memory>

class Database;

// The installation settings of KelvorCK.ini in the program folder:
//
//   [Instalace]
//   Sitova=false          ; true for a network installation
//   [Databaze]
//   Stroj=sqlite          ; sqlite or postgresql
//   Server=localhost
//   Port=5432
//   Databaze=kelvorck
//   Uzivatel=kelvor
//   Heslo=pelux
//
// A missing file or key takes the default shown: a single workstation on the data file
// VexData.mdb of the program folder.
struct Instalace
{
    bool Sitova = false;
    QString Stroj = "sqlite";
    QString Server = "localhost";
    int Port = 5432;
    QString Databaze = "kelvorck";
    QString Uzivatel = "kelvor";
    QString Heslo = "pelux";
    bool HesloVSouboru = false; // the file itself holds the password


    bool jePostgreSQL() const { return Stroj == QLatin1String("postgresql"); }
};

// Reads KelvorCK.ini of the program folder. A file that cannot be read, a line or a key out of
// place, a value that cannot be used (an unknown engine, a port that is no number) or a
// server without its connection keys leaves Chyba with a Czech description naming the file
// and the key.
Instalace NactiInstalaci(QString *Chyba);

// Connects to the database server that the settings name. An empty database (the first start
// of the installation) gets the schema and the rows a first installation starts with, in one
// transaction. Raises KelvorError; the description never holds the password.
std::unique_ptr<Database> PripojServer(const Instalace &Inst);
