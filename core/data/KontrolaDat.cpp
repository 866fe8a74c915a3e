#include "KontrolaDat.h"
#include "Database.h"
#include "Schema.h"
#include "helpers/Chyby.h"
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

QString BezRady(const QString &Popis)
{
    for (const char *rada : {Chyba::SouborDat, Chyba::DatabazeOdmitla, Chyba::PlnyDisk})
        if (Popis.startsWith(rada))
            return Popis.mid(QString(rada).size()).trimmed();
    return Popis;
}

static NalezDat nalez(NalezDat::Druh Druh, const QString &Popis)
{
    NalezDat n;
    n.druh = Druh;
    n.popis = Popis;
    return n;
}

// A file the engine does not take for a database is nobody's data; any other failure to read
// it is damage.
static NalezDat chybaCteni(const KelvorError &e)
{
    if ((e.Number & 0xff) == SQLITE_NOTADB)
        return nalez(NalezDat::Cizi, "Soubor není databáze.");
    return nalez(NalezDat::Poskozena, BezRady(e.Description));
}

NalezDat KontrolaSouboru(const QString &Soubor, std::unique_ptr<Database> &D)
{
    const QFileInfo f(Soubor);
    if (!f.isFile())
        return nalez(NalezDat::Cizi, QString("Soubor %1 nebyl nalezen.").arg(QDir::toNativeSeparators(Soubor)));
    try {
        D = Database::openSqlite(Soubor);
        const QString kontrola = D->Scalar("PRAGMA quick_check").toString();
        if (kontrola != "ok")
            return nalez(NalezDat::Poskozena, "Kontrola souboru našla chyby: " + kontrola);
    } catch (const KelvorError &e) {
        D.reset();
        return chybaCteni(e);
    }
    return {};
}

QString VerzeDatabaze(Database &d)
{
    QString verze;
    try {
        verze = d.Scalar("select verze from s_param").toString().trimmed();
    } catch (const KelvorError &) {
    }
    return verze.isEmpty() ? QStringLiteral("0.0.0") : verze;
}

NalezDat KontrolaParametru(Database &d)
{
    // The engine takes an empty file for an empty database.
    if (d.engine() == Database::SQLite && QFileInfo(d.fileName()).size() == 0)
        return nalez(NalezDat::Cizi, "Soubor je prázdný.");
    try {
        if (!d.ExistujeTabulka("S_Param"))
            return nalez(NalezDat::Cizi, "Chybí tabulka S_Param s parametry programu.");
        // Every counter and setting lives in its one row.
        const int radku = d.Scalar("select count(*) from s_param").toInt();
        if (radku != 1)
            return nalez(NalezDat::Poskozena, QString("Tabulka S_Param má mít jeden řádek, má jich %1.").arg(radku));
    } catch (const KelvorError &e) {
        return chybaCteni(e);
    }
    NalezDat n;
    n.verze = VerzeDatabaze(d);
    return n;
}

// What the program reads from a column of a declared kind, for the finding.
static QString coCte(TypPole Typ)
{
    switch (Typ) {
    case TypPole::Integer: case TypPole::Short: case TypPole::Byte: case TypPole::Bit: return "celá čísla";
    case TypPole::Currency: case TypPole::Single: case TypPole::Float: return "čísla";
    case TypPole::VarChar: case TypPole::Char: case TypPole::LongChar: return "text";
    case TypPole::Date: return "datum";
    }
    return {};
}

// Whether a column of the engine's type Typ holds what the program reads from a column declared
// as Deklarovany. The names are matched as the engines match them (SQLite: "INT" anywhere is a
// whole number, "CHAR", "TEXT", "CLOB" a text), not to the letter: data of another writer, or
// of an older conversion, may spell a type otherwise.
static bool citelnyTyp(TypPole Deklarovany, const QString &Typ, Database::Engine Stroj)
{
    const QString t = Typ.trimmed().toUpper();
    const bool cele = t.contains("INT");
    const bool cislo = cele || t.startsWith("NUMERIC") || t.startsWith("DECIMAL") || t.startsWith("REAL")
                       || t.startsWith("DOUBLE") || t.startsWith("FLOAT");
    const bool text = t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB");
    const bool datum = t.startsWith("TIMESTAMP") || t.startsWith("DATE");
    switch (Deklarovany) {
    case TypPole::Integer: case TypPole::Short: case TypPole::Byte: case TypPole::Bit: return cele;
    case TypPole::Currency: case TypPole::Single: case TypPole::Float: return cislo;
    case TypPole::VarChar: case TypPole::Char: case TypPole::LongChar: return text;
    // A data file keeps dates as text.
    case TypPole::Date: return datum || (Stroj == Database::SQLite && text);
    }
    return false;
}

NalezDat KontrolaTabulek(Database &d)
{
    QStringList chybiTabulky, nalezy;
    try {
        for (const TabulkaDef &t : schema()) {
            const QList<Database::Sloupec> sloupce = d.Sloupce(t.nazev);
            if (sloupce.isEmpty()) {
                chybiTabulky << t.nazev;
                continue;
            }
            QHash<QString, QString> typy;
            for (const Database::Sloupec &s : sloupce)
                typy.insert(s.name.toLower(), s.type);
            QStringList chybi;
            for (const SloupecDef &s : t.sloupce) {
                const auto typ = typy.constFind(s.nazev.toLower());
                if (typ == typy.cend())
                    chybi << s.nazev;
                else if (!citelnyTyp(s.typ, *typ, d.engine()))
                    nalezy << QString("Sloupec %1 tabulky %2 je typu %3, program v něm čte %4.")
                                  .arg(s.nazev, t.nazev, *typ, coCte(s.typ));
            }
            if (!chybi.isEmpty())
                nalezy << QString(chybi.size() == 1 ? "V tabulce %1 chybí sloupec %2." : "V tabulce %1 chybí sloupce %2.")
                              .arg(t.nazev, chybi.join(", "));
        }
    } catch (const KelvorError &e) {
        return chybaCteni(e);
    }
    if (!chybiTabulky.isEmpty())
        nalezy.prepend(QString(chybiTabulky.size() == 1 ? "Chybí tabulka %1." : "Chybí tabulky %1.")
                           .arg(chybiTabulky.join(", ")));
    return nalezy.isEmpty() ? NalezDat() : nalez(NalezDat::Poskozena, nalezy.join('\n'));
}

QString VetaNalezu(const NalezDat &N, CoKontrola Co, const QString &Nazev)
{
    const bool cizi = N.druh == NalezDat::Cizi;
    switch (Co) {
    case CoKontrola::DatovySoubor:
        return cizi ? "Datový soubor VexData.mdb není datový soubor programu Kelvor CK."
                    : "Datový soubor VexData.mdb je poškozený nebo to není datový soubor programu Kelvor CK.";
    case CoKontrola::DatabazeServeru:
        return cizi ? "Databáze na serveru není databáze programu Kelvor CK."
                    : "Databáze na serveru je poškozená nebo to není databáze programu Kelvor CK.";
    case CoKontrola::Zaloha:
        return QString(cizi ? "Záloha %1 není záloha dat programu Kelvor CK."
                            : "Záloha %1 je poškozená nebo to není záloha dat programu Kelvor CK.")
            .arg(QDir::toNativeSeparators(Nazev));
    }
    return {};
}
