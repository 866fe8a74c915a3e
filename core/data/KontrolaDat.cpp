#include "KontrolaDat.h"
#include "Database.h"
#include "Schema.h"
#include "helpers/Chyby.h"
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <sqlite3.h>

QString BezRady(const QString &Popis)
{
    for (const char *rada : {Chyba::SouborDat, Chyba::DatabazeOdmitla, Chyba::PlnyDisk})
        if (Popis.startsWith(QString::fromUtf8(rada))) {
            // The engine's own words go to the log: what happened stays, the advice goes.
            const QString zbytek = Popis.mid(QString::fromUtf8(rada).size()).trimmed();
            return zbytek.isEmpty() ? QString::fromUtf8(rada).section(". ", 0, 0) + "." : zbytek;
        }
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
    const bool cele = t.contains(u"INT");
    const bool cislo = cele || t.startsWith(u"NUMERIC") || t.startsWith(u"DECIMAL") || t.startsWith(u"REAL")
                       || t.startsWith(u"DOUBLE") || t.startsWith(u"FLOAT");
    const bool text = t.contains(u"CHAR") || t.contains(u"TEXT") || t.contains(u"CLOB");
    const bool datum = t.startsWith(u"TIMESTAMP") || t.startsWith(u"DATE");
    switch (Deklarovany) {
    case TypPole::Integer: case TypPole::Short: case TypPole::Byte: case TypPole::Bit: return cele;
    case TypPole::Currency: case TypPole::Single: case TypPole::Float: return cislo;
    case TypPole::VarChar: case TypPole::Char: case TypPole::LongChar: return text;
    // A data file keeps dates as text.
    case TypPole::Date: return datum || (Stroj == Database::SQLite && text);
    }
    return false;
}

// A column of a data file declared without a type, or as BLOB, which keeps every value as written.
static bool bezAfinity(const QString &Typ, Database::Engine Stroj)
{
    const QString t = Typ.trimmed().toUpper();
    return Stroj == Database::SQLite && (t.isEmpty() || t == "BLOB");
}

// The column of that name among the data's, sought from Dalsi on: they come mostly in the
// schema's order.
static const Database::Sloupec *sloupecDat(const QList<Database::Sloupec> &Sloupce, const QString &Nazev, qsizetype &Dalsi)
{
    for (qsizetype i = 0; i < Sloupce.size(); ++i) {
        const qsizetype j = (Dalsi + i) % Sloupce.size();
        if (Sloupce[j].name.compare(Nazev, Qt::CaseInsensitive) == 0) {
            Dalsi = j + 1;
            return &Sloupce[j];
        }
    }
    return nullptr;
}

NalezDat KontrolaTabulek(Database &d, bool Zaloha)
{
    QStringList chybiTabulky, nalezy;
    try {
        // The columns of every table read at once: a view is no table, though the engines
        // describe its columns as well.
        QList<std::pair<QString, QStringList>> hledane;
        for (const TabulkaDef &t : schema()) {
            QStringList sloupce;
            for (const SloupecDef &s : t.sloupce)
                sloupce << s.nazev;
            hledane.append({t.nazev, sloupce});
        }
        const QHash<QString, QList<Database::Sloupec>> data = d.SloupceTabulek(hledane);
        QHash<std::pair<int, QString>, bool> citelne;
        for (const TabulkaDef &t : schema()) {
            const auto sloupce = data.constFind(t.nazev.toLower());
            if (sloupce == data.cend()) {
                chybiTabulky << t.nazev;
                continue;
            }
            QStringList chybi;
            qsizetype dalsi = 0;
            for (const SloupecDef &s : t.sloupce) {
                const Database::Sloupec *c = sloupecDat(*sloupce, s.nazev, dalsi);
                if (!c) {
                    chybi << s.nazev;
                    continue;
                }
                // A schema has few distinct types: each is judged once.
                const std::pair<int, QString> klic(int(s.typ), c->type);
                auto citelny = citelne.constFind(klic);
                if (citelny == citelne.cend())
                    citelny = citelne.insert(klic, citelnyTyp(s.typ, c->type, d.engine()));
                // A backup's column without a type keeps its values as written: they are
                // checked by KontrolaRadku, and the restored data have the schema's types.
                if (!*citelny && !(Zaloha && bezAfinity(c->type, d.engine())))
                    nalezy << QString("Sloupec %1 tabulky %2 je typu %3, program v něm čte %4.")
                                  .arg(s.nazev, t.nazev, c->type, coCte(s.typ));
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

// The values of the column s of the table t that the program's column cannot take, each as
// {the condition true for such a row, in SQLite's SQL; the finding}.
static QList<QPair<QString, QString>> vadneHodnoty(const Database &d, const TabulkaDef &t, const SloupecDef &s)
{
    const QString c = d.quoteId(s.nazev);
    const QString kde = QString("Sloupec %1 tabulky %2 ").arg(s.nazev, t.nazev);
    QList<QPair<QString, QString>> out;
    QString jinyTyp;
    switch (s.typ) {
    case TypPole::Integer: case TypPole::Short: case TypPole::Byte: case TypPole::Bit:
        jinyTyp = "typeof(" + c + ") NOT IN ('integer', 'null')";
        break;
    case TypPole::Currency: case TypPole::Single: case TypPole::Float:
        jinyTyp = "typeof(" + c + ") NOT IN ('integer', 'real', 'null')";
        break;
    case TypPole::VarChar: case TypPole::Char: case TypPole::LongChar:
        jinyTyp = "typeof(" + c + ")='blob'";
        break;
    case TypPole::Date:
        jinyTyp = "typeof(" + c + ") NOT IN ('text', 'null') OR (" + c + "<>'' AND julianday(" + c + ") IS NULL)";
        break;
    }
    out.append({jinyTyp, kde + "obsahuje hodnotu jiného typu, program v něm čte " + coCte(s.typ) + "."});
    if (s.delka > 0)
        out.append({"length(" + c + ")>" + QString::number(s.delka),
                    kde + QString("obsahuje text delší než %1 znaků.").arg(s.delka)});
    if (s.notNull || t.pk.contains(s.nazev, Qt::CaseInsensitive))
        out.append({c + " IS NULL", kde + "obsahuje prázdnou hodnotu (NULL), kterou v něm program nepřijme."});
    return out;
}

NalezDat KontrolaRadku(Database &d)
{
    QStringList nalezy;
    try {
        for (const TabulkaDef &t : schema()) {
            const QString tabulka = d.quoteId(t.nazev);
            // One reading of the table for all its columns.
            QStringList podminky, texty;
            for (const SloupecDef &s : t.sloupce)
                for (const auto &[podminka, text] : vadneHodnoty(d, t, s)) {
                    podminky << "max(" + podminka + ")";
                    texty << text;
                }
            QSqlQuery q = d.OpenRecordset("SELECT " + podminky.join(", ") + " FROM " + tabulka);
            if (q.next())
                for (int i = 0; i < texty.size(); ++i)
                    if (q.value(i).toInt() != 0)
                        nalezy << texty[i];
            q.finish();
            if (t.pk.isEmpty())
                continue;
            QStringList klic;
            for (const QString &c : t.pk)
                klic << d.quoteId(c);
            if (!d.Scalar("SELECT 1 FROM " + tabulka + " GROUP BY " + klic.join(", ") + " HAVING count(*)>1 LIMIT 1").isNull())
                nalezy << QString("Tabulka %1 obsahuje více řádků se stejným klíčem (%2).").arg(t.nazev, t.pk.join(", "));
        }
    } catch (const KelvorError &e) {
        return chybaCteni(e);
    }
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
