#include "KopieTabulek.h"
#include <QScopeGuard>
#include "helpers/Chyby.h"
#include "Database.h"
#include "helpers/Lib.h"
#include "KontrolaDat.h"
#include <QMap>
#include <QRegularExpression>
#include <QSqlRecord>

TridaTypu TridaTypuStroje(const QString &Typ)
{
    const QString t = Typ.trimmed().toUpper();
    for (const char *p : {"VARCHAR", "CHAR", "NVARCHAR", "NCHAR"})
        if (t.startsWith(QLatin1String(p)))
            return TridaTypu::Text;
    for (const char *p : {"INT", "SMALLINT", "BIGINT", "TINYINT", "NUMERIC", "DECIMAL", "REAL", "DOUBLE", "FLOAT"})
        if (t.startsWith(QLatin1String(p)))
            return TridaTypu::Cislo;
    return TridaTypu::Jine;
}

static bool celeCislo(TypPole typ)
{
    return typ == TypPole::Integer || typ == TypPole::Short || typ == TypPole::Byte;
}

// The number that a text begins with (blanks before it skipped), 0 when it begins with none.
static QString cisloZTextu(const Database &d, const QString &sloupec, TypPole typ)
{
    QString x;
    if (d.engine() == Database::SQLite)
        x = "CAST(" + sloupec + " AS REAL)";
    else
        x = "CAST(COALESCE(NULLIF(substring(" + sloupec
            + " from '^\\s*([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?)'), ''), '0') AS NUMERIC)";
    return celeCislo(typ) ? "CAST(ROUND(" + x + ") AS INTEGER)" : x;
}

// A number as text: rounded to a whole number, and nothing for 0.
static QString textZCisla(const Database &d, const QString &sloupec)
{
    const QString r = d.engine() == Database::SQLite ? "CAST(ROUND(" + sloupec + ") AS INTEGER)"
                                                     : "ROUND(CAST(" + sloupec + " AS NUMERIC))";
    return "CASE WHEN " + r + " = 0 THEN '' ELSE CAST(" + r + " AS VARCHAR(30)) END";
}

int KopirujData(Database &d, const QString &Nazev)
{
    const QString jmeno = Nazev.trimmed();
    const QString stara = jmeno + "_old";
    if (!d.ExistujeTabulka(stara))
        return 0;
    const TabulkaDef *tabulka = najdiTabulku(jmeno);
    if (!tabulka)
        throw KelvorError(3265, "KopirujData", QString("Tabulka %1 není součástí schématu.").arg(jmeno));

    QMap<QString, QString> stare; // column name in lower case -> the engine's type
    for (const Database::Sloupec &s : d.Sloupce(stara))
        stare.insert(s.name.toLower(), s.type);

    QStringList sloupce, hodnoty, prazdne;
    for (const SloupecDef &s : tabulka->sloupce) {
        const auto puvodni = stare.constFind(s.nazev.toLower());
        if (puvodni == stare.cend())
            continue;
        const QString c = d.quoteId(s.nazev);
        sloupce << c;
        const TridaTypu nova = tridaTypu(s.typ), byla = TridaTypuStroje(*puvodni);
        if (nova == TridaTypu::Cislo && byla == TridaTypu::Text)
            hodnoty << cisloZTextu(d, c, s.typ);
        else if (nova == TridaTypu::Text && byla == TridaTypu::Cislo)
            hodnoty << textZCisla(d, c);
        else
            hodnoty << c;
        // A key column refuses NULL as well as one declared NOT NULL.
        if (s.notNull || tabulka->pk.contains(s.nazev, Qt::CaseInsensitive))
            prazdne << c + " IS NULL";
    }
    if (sloupce.isEmpty())
        throw KelvorError(Chyba::Neplatne, "KopirujData", QString("Tabulka %1 nemá žádný sloupec tabulky %2.").arg(stara, jmeno));

    // Companies of versions without a key: each gets the next value of the old key counter.
    const bool bezKlice = jmeno.compare("F_Organ", Qt::CaseInsensitive) == 0 && !stare.contains("inter");
    if (bezKlice) {
        sloupce.prepend(d.quoteId("Inter"));
        hodnoty.prepend("COALESCE((SELECT inter FROM s_param_old LIMIT 1), 1) + ROW_NUMBER() OVER () - 1");
    }

    // Rows without a value that the table now requires are left out and counted.
    int vynechano = 0;
    QString filtr;
    if (!prazdne.isEmpty()) {
        const QString podminka = prazdne.join(" OR ");
        vynechano = d.Scalar("SELECT count(*) FROM " + d.quoteId(stara) + " WHERE " + podminka).toInt();
        filtr = " WHERE NOT (" + podminka + ")";
    }
    d.Execute("INSERT INTO " + d.quoteId(jmeno) + " (" + sloupce.join(", ") + ") SELECT " + hodnoty.join(", ")
              + " FROM " + d.quoteId(stara) + filtr);
    if (bezKlice)
        d.Execute("UPDATE s_param_old SET inter=COALESCE(inter, 1)+" + QString::number(d.RecordsAffected()));

    for (const SloupecDef &s : tabulka->sloupce) {
        const TridaTypu t = tridaTypu(s.typ);
        if (t == TridaTypu::Jine)
            continue;
        const QString c = d.quoteId(s.nazev);
        d.Execute("UPDATE " + d.quoteId(jmeno) + " SET " + c + (t == TridaTypu::Text ? "=''" : "=0") + " WHERE " + c + " IS NULL");
    }
    d.Execute("DROP TABLE " + d.quoteId(stara));
    return vynechano;
}

static bool typDatumu(const QString &typ)
{
    const QString t = typ.trimmed().toUpper();
    return t.startsWith("TIMESTAMP") || t.startsWith("DATE");
}

// A column type as the source database declares it, for a column that the schema does not know.
static QString typSloupce(const Database &cil, const QString &tabulka, const Database::Sloupec &s)
{
    const QString typ = s.type.trimmed().toUpper();
    // A data file keeps the name of the type, so that the date comes back as a date.
    if (typDatumu(typ) && cil.engine() == Database::PostgreSQL)
        return cil.nazevTypu(TypPole::Date);
    if (typ.isEmpty())
        return cil.nazevTypu(TypPole::LongChar);
    static const QRegularExpression platny("^[A-Z][A-Z ]*(\\(\\d+(,\\d+)?\\))?$");
    if (!platny.match(typ).hasMatch())
        throw KelvorError(Chyba::Neplatne, "KopirujTabulku", QString("Sloupec %1 tabulky %2 má neznámý typ %3.").arg(s.name, tabulka, s.type));
    return typ;
}

// What the copy of a column must know of it.
struct SloupecKopie
{
    QString vyber;       // the column as the SELECT of Zdroj reads it
    QString nazev;       // its name, quoted for Cil
    bool datum = false;  // a date column: an empty text becomes NULL
    bool single = false; // a Single, which the server hands over as its shortest decimal text
};

// A date and time read from the server, as a data file stores it: "yyyy-mm-dd", with the time
// when it has one.
static QString textDatumu(const QDateTime &Cas)
{
    return Cas.time() == QTime(0, 0) ? Cas.date().toString("yyyy-MM-dd") : Cas.toString("yyyy-MM-dd hh:mm:ss");
}

// Which of Radky the server refused going into T (columns Sloupce, quoted t) and in which column,
// as a sentence; empty when no row alone is refused. Each row is tried in a part of its own, then
// the refused row with one of its columns at a time beside its key, the others at a value of
// their type that every column takes; nothing tried stays.
static QString odmitnuto(Database &Cil, const TabulkaDef &T, const QString &t, const QStringList &Sloupce,
                         const QList<QVariantList> &Radky)
{
    const auto vezme = [&](const QVariantList &Radek) {
        CastTransakce zkouska(Cil);
        try {
            Cil.VlozRadky(t, Sloupce, {Radek});
        } catch (const KelvorError &) {
            return false;
        }
        return true;
    };
    for (const QVariantList &radek : Radky) {
        if (vezme(radek))
            continue;
        QStringList klic;
        for (const QString &k : T.pk)
            klic << HodnotaNalezu(radek.value(T.sloupec(k) - T.sloupce.constData()));
        const QString radku = T.pk.isEmpty() ? QString()
            : T.pk.size() == 1 ? " v řádku s klíčem " + T.pk.first() + " = " + klic.first()
                               : " v řádku s klíčem (" + T.pk.join(", ") + ") = (" + klic.join(", ") + ")";
        QVariantList zaklad;
        for (qsizetype i = 0; i < T.sloupce.size(); ++i) {
            const SloupecDef &s = T.sloupce[i];
            const TridaTypu trida = tridaTypu(s.typ);
            zaklad << (T.pk.contains(s.nazev, Qt::CaseInsensitive) ? radek[i]
                       : trida == TridaTypu::Text ? QVariant(QString(""))
                       : trida == TridaTypu::Cislo || s.typ == TypPole::Bit ? QVariant(0)
                                                    : Null());
        }
        // When those values clash with another row (a unique index), no column can be told.
        const bool zakladVezme = vezme(zaklad);
        for (qsizetype i = 0; zakladVezme && i < T.sloupce.size(); ++i) {
            if (T.pk.contains(T.sloupce[i].nazev, Qt::CaseInsensitive))
                continue;
            QVariantList zkouska = zaklad;
            zkouska[i] = radek[i];
            if (!vezme(zkouska))
                return QString("Databáze nepřijala hodnotu %1 sloupce %2 tabulky %3%4.")
                    .arg(HodnotaNalezu(radek[i]), T.sloupce[i].nazev, T.nazev, radku);
        }
        return QString("Databáze nepřijala řádek tabulky %1%2.").arg(T.nazev, radku);
    }
    return {};
}

// Copies the columns of the table Nazev of Zdroj into the table t (quoted for Cil). Every value is
// bound as it was read, so that a number, a date and a text arrive exactly. Of a table of the
// schema (T) that the server refuses, the row and column are named in the error.
static void prenesRadky(Database &Zdroj, const QString &Nazev, const QList<SloupecKopie> &Sloupce, Database &Cil,
                        const QString &t, const TabulkaDef *T = nullptr)
{
    QStringList vyber, sloupce;
    for (const SloupecKopie &s : Sloupce) {
        vyber << s.vyber;
        sloupce << s.nazev;
    }
    const bool zeServeru = Zdroj.engine() == Database::PostgreSQL;
    const bool doSouboru = Cil.engine() == Database::SQLite;
    // Exact decimal values: a server hands NUMERIC over as text then.
    QSqlDatabase spojeni = Zdroj.connection();
    const QSql::NumericalPrecisionPolicy presnost = spojeni.numericalPrecisionPolicy();
    spojeni.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A data file keeps a stored text with a NUL as it is; the server would cut it, and the check
    // of the rows has refused it.
    Cil.NulPovolen(doSouboru);
    const auto nul = qScopeGuard([&Cil] { Cil.NulPovolen(false); });
    try {
        QSqlQuery q = Zdroj.OpenRecordset("SELECT " + vyber.join(", ") + " FROM " + Zdroj.quoteId(Nazev));
        QList<QVariantList> radky;
        const auto vloz = [&] {
            if (radky.isEmpty())
                return;
            if (!T || doSouboru) {
                Cil.VlozRadky(t, sloupce, radky);
                radky.clear();
                return;
            }
            // On the server each block is a part, which a refusal undoes alone, so that its rows can be tried.
            try {
                CastTransakce cast(Cil);
                Cil.VlozRadky(t, sloupce, radky);
                cast.commit();
            } catch (const KelvorError &e) {
                if (e.Description != QString::fromUtf8(Chyba::DatabazeOdmitla))
                    throw;
                const QString proc = odmitnuto(Cil, *T, t, sloupce, radky);
                throw KelvorError(e.Number, e.Source, proc.isEmpty() ? e.Description : e.Description + "\n" + proc);
            }
            radky.clear();
        };
        while (q.next()) {
            QVariantList hodnoty;
            hodnoty.reserve(Sloupce.size());
            for (int i = 0; i < Sloupce.size(); ++i) {
                QVariant v = q.value(i);
                if (v.isNull())
                    v = Null();
                else if (Sloupce[i].datum && v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
                    v = Null();
                else if (Sloupce[i].datum && doSouboru && v.typeId() == QMetaType::QDateTime)
                    v = textDatumu(v.toDateTime());
                else if (Sloupce[i].single && zeServeru)
                    // The shortest text of a real reads back as the real itself only through a float.
                    v = double(float(v.toDouble()));
                hodnoty << v;
            }
            radky << hodnoty;
            if (radky.size() >= 500)
                vloz();
        }
        vloz();
    } catch (...) {
        spojeni.setNumericalPrecisionPolicy(presnost);
        throw;
    }
    spojeni.setNumericalPrecisionPolicy(presnost);
}

void KopirujTabulku(Database &Zdroj, Database &Cil, const QString &Nazev)
{
    const TabulkaDef *def = najdiTabulku(Nazev);
    const QString tabulka = def ? def->nazev : Nazev;
    const QString t = Cil.quoteId(tabulka);

    QList<SloupecKopie> sloupce;
    QStringList deklarace;
    for (const Database::Sloupec &s : Zdroj.Sloupce(Nazev)) {
        const SloupecDef *sd = def ? def->sloupec(s.name) : nullptr;
        const QString typ = sd ? Cil.nazevTypu(sd->typ, sd->delka) : typSloupce(Cil, tabulka, s);
        const QString c = Cil.quoteId(sd ? sd->nazev : s.name);
        sloupce.append({Zdroj.quoteId(s.name), c, sd ? sd->typ == TypPole::Date : typDatumu(s.type),
                        sd && sd->typ == TypPole::Single});
        deklarace << c + ' ' + typ + (s.notNull ? " NOT NULL" : "");
    }
    if (sloupce.isEmpty())
        throw KelvorError(Chyba::Neplatne, "KopirujTabulku", QString("Tabulka %1 nemá žádný sloupec.").arg(Nazev));

    QString sql = "CREATE TABLE " + t + " (" + deklarace.join(", ");
    const Database::Index pk = Zdroj.PrimarniKlic(Nazev);
    if (!pk.columns.isEmpty()) {
        QStringList klic;
        for (const QString &c : pk.columns)
            klic << Cil.quoteId(def && def->sloupec(c) ? def->sloupec(c)->nazev : c);
        sql += (pk.name.isEmpty() ? QString(", ") : ", CONSTRAINT " + Cil.quoteId(pk.name) + ' ')
               + "PRIMARY KEY (" + klic.join(", ") + ')';
    }
    sql += ')';
    // As the schema creates its keyed tables there.
    if (!pk.columns.isEmpty() && Cil.engine() == Database::SQLite)
        sql += " WITHOUT ROWID";
    Cil.Execute(sql);

    prenesRadky(Zdroj, Nazev, sloupce, Cil, t);

    for (const Database::Index &ix : Zdroj.Indexy(Nazev)) {
        // SQLite names the indexes of its own constraints itself.
        if (ix.name.startsWith("sqlite_autoindex", Qt::CaseInsensitive))
            continue;
        QStringList cols;
        for (const QString &c : ix.columns)
            cols << Cil.quoteId(def && def->sloupec(c) ? def->sloupec(c)->nazev : c);
        Cil.Execute(QString(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + Cil.quoteId(ix.name) + " ON " + t + " ("
                    + cols.join(", ") + ')');
    }
}

void KopirujRadky(Database &Zdroj, Database &Cil, const TabulkaDef &T)
{
    QList<SloupecKopie> sloupce;
    for (const SloupecDef &s : T.sloupce) {
        const QString c = Zdroj.quoteId(s.nazev);
        // A text column of a data file may keep a number (one declared without a type): it goes
        // in as the text that the check measured.
        const bool text = tridaTypu(s.typ) == TridaTypu::Text || s.typ == TypPole::LongChar;
        sloupce.append({text && Zdroj.engine() == Database::SQLite ? "CAST(" + c + " AS TEXT)" : c, Cil.quoteId(s.nazev),
                        s.typ == TypPole::Date, s.typ == TypPole::Single});
    }
    prenesRadky(Zdroj, T.nazev, sloupce, Cil, Cil.quoteId(T.nazev), &T);
}
