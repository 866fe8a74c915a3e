#include "KontrolaDat.h"
#include "Citace.h"
#include "Database.h"
#include "Schema.h"
#include "helpers/Chyby.h"
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>
#include <cmath>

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
    // A file being checked is not the data in use: what the engine cannot read of it is damage.
    if (e.Description == QString::fromUtf8(Chyba::SouborDat))
        return nalez(NalezDat::Poskozena, "Soubor je poškozený, jeho data nelze přečíst.");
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
        if (kontrola != "ok") {
            // The engine's own words name pages and indexes, no values.
            qWarning().noquote() << "Kontrola souboru" << QDir::toNativeSeparators(Soubor) << "našla chyby:" << kontrola;
            return nalez(NalezDat::Poskozena, "Kontrola souboru našla poškozené stránky databáze.");
        }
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
        // A virtual table is a module's, which the program does not run: its name says no more.
        QStringList virtualni;
        if (d.engine() == Database::SQLite) {
            QSqlQuery q = d.OpenRecordset("SELECT lower(name) FROM sqlite_master WHERE type='table' AND rootpage=0");
            while (q.next())
                virtualni << q.value(0).toString();
        }
        QHash<std::pair<int, QString>, bool> citelne;
        for (const TabulkaDef &t : schema()) {
            if (virtualni.contains(t.nazev.toLower())) {
                nalezy << QString("Tabulka %1 je virtuální tabulka, ne tabulka s daty.").arg(t.nazev);
                continue;
            }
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

// "1 znak", "3 znaky", "25 znaků".
static QString znaku(int Pocet)
{
    return QString::number(Pocet) + (Pocet == 1 ? " znak" : Pocet >= 2 && Pocet <= 4 ? " znaky" : " znaků");
}

// A number column's values beyond [-Mez, Mez], as the condition on c that finds them.
static QString mimo(const QString &c, const char *Mez)
{
    return QString("typeof(%1) IN ('integer', 'real') AND (%1 > %2 OR %1 < -%2)").arg(c, Mez);
}

// A value that a column of the program cannot take.
struct VadnaHodnota
{
    QString podminka;   // true for such a row, in SQLite's SQL
    QString text;       // what the value is, for the finding
    bool hodnota = true; // the finding shows the value itself
    bool server = false; // a value that SQLite keeps and only the server refuses
};

// The most digits of a second's parts in a date that the server takes: more than any form of
// the program writes (milliseconds), as many as the server keeps before it rounds to the second.
static constexpr int CastiSekundy = 6;

// Whether the date text c (SQL) is one that the server keeps as it stands: one of the program's
// stored forms, "yyyy-mm-dd", perhaps with a time after a blank or a T (hh:mm, hh:mm:ss, or
// hh:mm:ss with up to CastiSekundy digits of parts of a second, which the server rounds to the
// second) and nothing after it; a real day of a year from 1 to 9999, an hour below 24, and no
// parts of a second that would round it past 9999-12-31 23:59:59. SQLite carries a day past its
// month's end over into the next only with a modifier.
static QString datumProServer(const QString &c)
{
    const QString den = "substr(" + c + ", 1, 10)", cas = "substr(" + c + ", 12)", d2 = "[0-9][0-9]";
    const QString hm = d2 + ":" + d2, hms = hm + ":" + d2;
    return "date(" + den + ", '+0 days') IS " + den + " AND substr(" + c + ", 1, 4)<>'0000' AND (length(" + c
           + ")=10 OR (substr(" + c + ", 11, 1) IN (' ', 'T') AND (" + cas + " GLOB '" + hm + "' OR " + cas + " GLOB '"
           + hms + "' OR (" + cas + " GLOB '" + hms + ".[0-9]*' AND length(" + cas + ")<=" + QString::number(9 + CastiSekundy)
           + " AND substr(" + cas + ", 10) NOT GLOB '*[^0-9]*')) AND substr(" + c + ", 12, 2)<'24' AND datetime(" + c
           + ") IS NOT NULL AND NOT (" + den + "='9999-12-31' AND substr(" + cas + ", 1, 9)='23:59:59.' AND substr(" + cas
           + ", 10, 1)>='5')))";
}

// The values of the column s that the program's column cannot take on the engine Cil, which will
// hold them. SQLite keeps whatever is written, and takes back what the start takes: a number as
// its type holds it (a fraction in a whole-number column too), a date in any text, a text with a
// NUL, a text longer than its column; only a text of no valid UTF-8 would not come back as it
// was. The server refuses besides what it would not keep as it is: a fraction in a whole-number
// column (it rounds it), a Single that its real rounds to 0, a date in a text other than the
// program's stored forms, a text with a NUL (its client library cuts it there) and a text longer
// than its column, in characters.
static QList<VadnaHodnota> vadneHodnoty(const Database &d, const TabulkaDef &t, const SloupecDef &s, Database::Engine Cil)
{
    const bool server = Cil == Database::PostgreSQL;
    const QString c = d.quoteId(s.nazev);
    const QString text = "typeof(" + c + ")='text' AND ";
    QList<VadnaHodnota> out;
    QString jinyTyp;
    switch (s.typ) {
    case TypPole::Integer: case TypPole::Short: case TypPole::Byte: case TypPole::Bit:
    case TypPole::Currency: case TypPole::Single: case TypPole::Float:
        jinyTyp = "typeof(" + c + ") NOT IN ('integer', 'real', 'null')";
        break;
    case TypPole::VarChar: case TypPole::Char: case TypPole::LongChar:
        jinyTyp = "typeof(" + c + ")='blob'";
        break;
    case TypPole::Date:
        jinyTyp = "typeof(" + c + ") NOT IN ('text', 'null')";
        break;
    }
    out.append({jinyTyp, "obsahuje hodnotu jiného typu, program v něm čte " + coCte(s.typ), false});
    switch (s.typ) {
    case TypPole::Integer:
        out.append({mimo(c, "2147483647") + " AND " + c + " <> -2147483648",
                    "obsahuje číslo mimo rozsah od -2 147 483 648 do 2 147 483 647"});
        break;
    case TypPole::Short: case TypPole::Byte: case TypPole::Bit:
        out.append({mimo(c, "32767") + " AND " + c + " <> -32768", "obsahuje číslo mimo rozsah od -32 768 do 32 767"});
        break;
    case TypPole::Currency:
        // What an amount holds (Currency), within the server's NUMERIC(19,4).
        out.append({mimo(c, "922337203685477"), "obsahuje částku mimo rozsah od -922 337 203 685 477 do 922 337 203 685 477"});
        break;
    case TypPole::Single:
        out.append({mimo(c, "3.4028234663852886e38"), "obsahuje číslo mimo rozsah, který v něm program přijme"});
        // The server reads the number's text into its real, which takes what rounds to its
        // smallest non-zero value (2^-149) and refuses what rounds to 0: up to half of it, 2^-150.
        if (server)
            out.append({"typeof(" + c + ")='real' AND " + c + "<>0 AND abs(" + c + ")<"
                            + QString::number(std::ldexp(1.0, -150), 'g', 17),
                        "obsahuje číslo tak blízké nule, že ho databáze na serveru nepřijme", true, true});
        break;
    case TypPole::Float:
        out.append({mimo(c, "1.7976931348623157e308"), "obsahuje číslo mimo rozsah, který v něm program přijme"});
        break;
    case TypPole::VarChar: case TypPole::Char: case TypPole::LongChar:
        if (server)
            out.append({text + "vadaTextu(" + c + ")=1", "obsahuje text se znakem NUL, který databáze na serveru neuloží",
                        false, true});
        out.append({text + "vadaTextu(" + c + ")=2", "obsahuje text, který není v platném kódování UTF-8", false});
        break;
    case TypPole::Date:
        if (server)
            out.append({text + "trim(" + c + ")<>'' AND NOT (" + datumProServer(c) + ")",
                        "obsahuje hodnotu, kterou databáze na serveru jako datum neuloží beze změny", true, true});
        break;
    }
    // A fraction in a whole-number column: the server would round it.
    const bool cele = s.typ == TypPole::Integer || s.typ == TypPole::Short || s.typ == TypPole::Byte || s.typ == TypPole::Bit;
    if (server && cele)
        out.append({"typeof(" + c + ")='real' AND " + c + " <> CAST(" + c + " AS INTEGER)",
                    "obsahuje desetinné číslo, které by databáze na serveru zaokrouhlila na celé", true, true});
    // A text column's value as it goes in: a number as its text.
    if (s.delka > 0 && server)
        out.append({"length(CAST(" + c + " AS TEXT))>" + QString::number(s.delka), "obsahuje text delší než " + znaku(s.delka),
                    true, true});
    if (s.notNull || t.pk.contains(s.nazev, Qt::CaseInsensitive))
        out.append({c + " IS NULL", "obsahuje prázdnou hodnotu (NULL), kterou v něm program nepřijme", false});
    return out;
}

QString HodnotaNalezu(const QVariant &v)
{
    if (v.isNull())
        return "NULL";
    if (v.typeId() != QMetaType::QString)
        return v.toString();
    const QString t = v.toString();
    return "„" + (t.size() > 60 ? t.left(60) + "…" : t) + "“";
}

// The key of the row of t that q stands on, from its first column on, as a finding names it:
// "Inter = 1000", "(InterKat, Poradi) = (5, 2)".
static QString textKlice(const TabulkaDef &t, const QSqlQuery &q)
{
    QStringList hodnoty;
    for (int i = 0; i < t.pk.size(); ++i)
        hodnoty << HodnotaNalezu(q.value(i));
    if (t.pk.size() == 1)
        return t.pk.first() + " = " + hodnoty.first();
    return "(" + t.pk.join(", ") + ") = (" + hodnoty.join(", ") + ")";
}

// vadaTextu(X): 1 when the text X holds a NUL, 2 when it is no valid UTF-8, else 0. Read as the
// engine hands a text out in UTF-8, so that a data file of UTF-16 is judged by its characters;
// SQLite keeps a text of UTF-8 as it was written, and Qt replaces what is no UTF-8 as it reads it.
static void sqlVadaTextu(sqlite3_context *Kontext, int, sqlite3_value **Hodnoty)
{
    const char *znaky = reinterpret_cast<const char *>(sqlite3_value_text(Hodnoty[0]));
    const QByteArrayView text(znaky, sqlite3_value_bytes(Hodnoty[0]));
    sqlite3_result_int(Kontext, text.contains('\0') ? 1 : text.isValidUtf8() ? 0 : 2);
}

static void pridejVaduTextu(Database &d)
{
    const QVariant h = d.connection().driver()->handle();
    sqlite3 *spojeni = qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
    if (!spojeni || sqlite3_create_function(spojeni, "vadaTextu", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            sqlVadaTextu, nullptr, nullptr) != SQLITE_OK)
        throw KelvorError(Chyba::Neplatne, "KontrolaRadku", "Kontrolu textů v datovém souboru nelze připravit.");
}

// A key column as the engines compare it once restored: a text column holds a number as its
// text, and compares every character, trailing blanks too (CHAR is VARCHAR on both engines).
static QString sloupecKlice(const Database &d, const TabulkaDef &t, const QString &Sloupec)
{
    const SloupecDef *s = t.sloupec(Sloupec);
    const QString c = d.quoteId(Sloupec);
    return s && tridaTypu(s->typ) == TridaTypu::Text ? "CAST(" + c + " AS TEXT)" : c;
}

// The counter Inter must be able to hand out a key above every key it serves.
static QStringList kontrolaCitace(Database &d)
{
    QStringList nalezy;
    const QVariant citac = d.Scalar("SELECT inter FROM s_param");
    if (!citac.isNull() && citac.toLongLong() >= NejvyssiCitac)
        nalezy << QString("Sloupec Inter tabulky S_Param obsahuje počítadlo klíčů %1, které další klíč nepřidělí "
                          "(nejvyšší možný klíč je %2).").arg(citac.toLongLong()).arg(NejvyssiCitac - 1);
    for (const auto &[tabulka, klic] : KliceCitace(d))
        if (klic >= NejvyssiCitac - 1)
            nalezy << QString("Tabulka %1 obsahuje klíč %2, nad kterým počítadlo klíčů (sloupec Inter tabulky S_Param) "
                              "další klíč nepřidělí.").arg(tabulka).arg(klic);
    return nalezy;
}

NalezDat KontrolaRadku(Database &d, Database::Engine Cil)
{
    QStringList nalezy, zaznam;
    bool jenServer = true; // every finding one that only the server refuses
    try {
        pridejVaduTextu(d);
        for (const TabulkaDef &t : schema()) {
            const QString tabulka = d.quoteId(t.nazev);
            QStringList klic, poradi;
            for (const QString &c : t.pk) {
                klic << d.quoteId(c);
                poradi << sloupecKlice(d, t, c);
            }
            // One reading of the table for all its columns; the first row of a finding is
            // looked for apart.
            QStringList podminky;
            QList<std::pair<const SloupecDef *, VadnaHodnota>> texty;
            for (const SloupecDef &s : t.sloupce)
                for (const VadnaHodnota &v : vadneHodnoty(d, t, s, Cil)) {
                    podminky << "max(" + v.podminka + ")";
                    texty.append({&s, v});
                }
            QList<qsizetype> nalezene;
            QSqlQuery q = d.OpenRecordset("SELECT " + podminky.join(", ") + " FROM " + tabulka);
            if (q.next())
                for (int i = 0; i < texty.size(); ++i)
                    if (q.value(i).toInt() != 0)
                        nalezene << i;
            q.finish();
            for (const qsizetype i : nalezene) {
                const auto &[s, v] = texty[i];
                QString veta = QString("Sloupec %1 tabulky %2 %3").arg(s->nazev, t.nazev, v.text);
                QSqlQuery r = d.OpenRecordset("SELECT " + QStringList(klic + QStringList{d.quoteId(s->nazev)}).join(", ")
                                              + " FROM " + tabulka + " WHERE " + v.podminka
                                              + (klic.isEmpty() ? QString() : " ORDER BY " + klic.join(", ")) + " LIMIT 1");
                QString hodnota;
                if (r.next()) {
                    if (!klic.isEmpty())
                        veta += ", poprvé v řádku s klíčem " + textKlice(t, r);
                    if (v.hodnota)
                        hodnota = ", hodnota " + HodnotaNalezu(r.value(int(klic.size())));
                }
                nalezy << veta + hodnota + ".";
                zaznam << veta + ".";
                jenServer = jenServer && v.server;
            }
            if (t.pk.isEmpty())
                continue;
            QSqlQuery r = d.OpenRecordset("SELECT " + klic.join(", ") + " FROM " + tabulka + " GROUP BY " + poradi.join(", ")
                                          + " HAVING count(*)>1 ORDER BY " + poradi.join(", ") + " LIMIT 1");
            if (r.next()) {
                nalezy << QString("Tabulka %1 obsahuje více řádků s klíčem %2.").arg(t.nazev, textKlice(t, r));
                zaznam << nalezy.last();
                jenServer = false;
            }
        }
        // Keys beyond their column are named above already.
        if (nalezy.isEmpty()) {
            nalezy << kontrolaCitace(d);
            zaznam = nalezy;
            jenServer = false;
        }
    } catch (const KelvorError &e) {
        return chybaCteni(e);
    }
    if (nalezy.isEmpty())
        return {};
    NalezDat n = nalez(jenServer ? NalezDat::Server : NalezDat::Poskozena, nalezy.join('\n'));
    n.zaznam = zaznam.join('\n');
    return n;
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
        if (N.druh == NalezDat::Server)
            return QString("Zálohu %1 nelze obnovit na databázový server: obsahuje hodnoty, které databáze na serveru "
                           "nepřijme. Obnovte ji na samostatné pracovní stanici, nebo v datech, ze kterých vznikla, opravte "
                           "uvedené hodnoty a vytvořte zálohu znovu.").arg(QDir::toNativeSeparators(Nazev));
        return QString(cizi ? "Záloha %1 není záloha dat programu Kelvor CK."
                            : "Záloha %1 je poškozená nebo to není záloha dat programu Kelvor CK.")
            .arg(QDir::toNativeSeparators(Nazev));
    }
    return {};
}
