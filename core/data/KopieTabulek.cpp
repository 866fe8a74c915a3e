#include "KopieTabulek.h"
#include "helpers/Chyby.h"
#include "Database.h"
#include "helpers/Lib.h"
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

// Copies the columns Vyber of the table Zdroj into the columns Sloupce of the table Tabulka
// (quoted for Cil); an empty text in a column whose Datum is set becomes NULL.
static void prenesRadky(Database &Zdroj, const QString &Nazev, const QStringList &vyber, Database &Cil, const QString &t,
                        const QStringList &sloupce, const QList<bool> &datum)
{
    // Exact decimal values: a server hands NUMERIC over as text then.
    QSqlDatabase spojeni = Zdroj.connection();
    const QSql::NumericalPrecisionPolicy presnost = spojeni.numericalPrecisionPolicy();
    spojeni.setNumericalPrecisionPolicy(QSql::HighPrecision);
    try {
        QSqlQuery q = Zdroj.OpenRecordset("SELECT " + vyber.join(", ") + " FROM " + Zdroj.quoteId(Nazev));
        const QString vloz = "INSERT INTO " + t + " (" + sloupce.join(", ") + ") VALUES ";
        QStringList radky;
        qsizetype delka = 0;
        auto zapis = [&] {
            if (radky.isEmpty())
                return;
            Cil.Execute(vloz + radky.join(", "));
            radky.clear();
            delka = 0;
        };
        while (q.next()) {
            QStringList hodnoty;
            for (int i = 0; i < sloupce.size(); ++i) {
                const QVariant v = q.value(i);
                const bool prazdneDatum = datum[i] && v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty();
                hodnoty << CSQL(prazdneDatum ? Null() : v);
            }
            radky << '(' + hodnoty.join(", ") + ')';
            delka += radky.last().size();
            if (radky.size() >= 200 || delka > 1000000)
                zapis();
        }
        zapis();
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

    QStringList sloupce, vyber, deklarace;
    QList<bool> datum;
    for (const Database::Sloupec &s : Zdroj.Sloupce(Nazev)) {
        const SloupecDef *sd = def ? def->sloupec(s.name) : nullptr;
        const QString typ = sd ? Cil.nazevTypu(sd->typ, sd->delka) : typSloupce(Cil, tabulka, s);
        const QString c = Cil.quoteId(sd ? sd->nazev : s.name);
        sloupce << c;
        vyber << Zdroj.quoteId(s.name);
        deklarace << c + ' ' + typ + (s.notNull ? " NOT NULL" : "");
        datum << (sd ? sd->typ == TypPole::Date : typDatumu(s.type));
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

    prenesRadky(Zdroj, Nazev, vyber, Cil, t, sloupce, datum);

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
    QStringList vyber, sloupce;
    QList<bool> datum;
    for (const SloupecDef &s : T.sloupce) {
        vyber << Zdroj.quoteId(s.nazev);
        sloupce << Cil.quoteId(s.nazev);
        datum << (s.typ == TypPole::Date);
    }
    prenesRadky(Zdroj, T.nazev, vyber, Cil, Cil.quoteId(T.nazev), sloupce, datum);
}
