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
//   [Archivace]
//   Disketa=A             ; the folder that stands for the diskette
//   [Ciselniky]
//   KodKonzole=qor        ; the code that opens the SQL console of the code lists
//
// A missing file or key takes the default shown: a single workstation on the data file
// VexData.mdb of the program folder; a file that is there holds at least one key. A line ends
// with LF, CR LF or CR. A value is the whole rest of its line after "=", blanks at its ends
// aside; a value in double quotes is what stands between them, blanks included.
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
    QString Disketa = "A";
    QString KodKonzole = "qor";

    bool jePostgreSQL() const { return Stroj == QLatin1String("postgresql"); }
};

// Reads KelvorCK.ini of the program folder. A file that cannot be read or holds no key, a line
// that is no section, comment or key or that holds a NUL, a key that is not one of the
// installation's (compared exactly), a key in a section not its own or given twice, a value
// that cannot be used (an unknown engine, a port that is no number, a quote left open) or a
// server without its connection keys leaves Chyba with a Czech description naming the file,
// the line and the key.
Instalace NactiInstalaci(QString *Chyba);

// The same for the commands of the running program; a file that cannot be used raises
// KelvorError with that description.
Instalace NactiInstalaci();

// Connects to the database server that the settings name. An empty database (the first start
// of the installation) gets the schema and the rows a first installation starts with, in one
// transaction. Raises KelvorError; the description never holds the password.
std::unique_ptr<Database> PripojServer(const Instalace &Inst);
