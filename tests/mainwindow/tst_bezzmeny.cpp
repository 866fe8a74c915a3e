// Every form that loads a stored row and saves it, opened over rows made from the schema with
// values of every awkward kind and saved by its save key without a change, writes back exactly
// what it read, but for the cells its own rules rewrite; one change writes that field alone.
#include <QtTest>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QProcess>
#include <QStringDecoder>
#include <QTableWidget>
#include <functional>
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "catalogue/RegistraceKatalogu.h"
#include "catalogue/data/Cenik.h"
#include "catalogue/frmCenikDefinice.h"
#include "catalogue/frmPopisKatalogu.h"
#include "catalogue/frmStaty.h"
#include "catalogue/frmZajezd.h"
#include "contracts/RegistraceSmluv.h"
#include "contracts/frmPoznamkaSmlouvy.h"
#include "contracts/frmPrihlaska.h"
#include "contracts/data/DataRezervaci.h"
#include "core/Stanice.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "customers/RegistraceZakazniku.h"
#include "customers/SloupceZakazniku.h"
#include "customers/frmFirmy.h"
#include "customers/frmLide.h"
#include "customers/frmProvCK.h"
#include "customers/frmZakaznik.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/MezPsani.h"
#include "helpers/Clock.h"
#include "invoicing/RegistraceFakturace.h"
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/frmFaktura.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/RegistraceSpravy.h"
#include "mainwindow/Relace.h"
#include "mainwindow/Smlouvy.h"
#include "mainwindow/frmCisel.h"
#include "mainwindow/frmMajitel.h"
#include "mainwindow/frmNastav.h"
#include "mainwindow/frmUzivatele.h"
#include "participants/PlanAutobusu.h"
#include "participants/RegistraceUcastniku.h"
#include "participants/data/Ubytovani.h"
#include "participants/frmAutobus.h"
#include "participants/frmAutobusDef.h"
#include "participants/frmUbytovani.h"
#include "participants/frmUbytovaniDefinice.h"
#include "payments/RegistracePlateb.h"
#include "printing/RegistraceTisku.h"
#include "printing/frmStitky.h"
#include "webimport/RegistraceInternetu.h"

namespace {

// ---- rows made from the schema -------------------------------------------------------------

// The kinds of stored row: each column of a row filled by its type alone.
enum Druh {
    Prazdny,   // every column that may be NULL is NULL
    Plny,      // texts at their width, amounts to 4 places, numbers beyond any list, the earliest date
    Krajni,    // texts of blanks, separators and markup, negative numbers, the latest date
    Nulovy,    // empty texts, zeros, the zero date of the old data
    Cizi,      // what another tool leaves: a leading byte-order mark, yes/no 2, dates as other texts and with a
               // time, a real and a text in an integer column (SQLite keeps what its affinity lets through)
    PocetDruhu
};
const char *const NazvyDruhu[] = {"NULL", "full width", "separators and negatives", "empty and zero",
                                  "another tool's"};

const QString Emoji = QString::fromUtf16(u"\U0001F600");
// Every line and space separator a text may hold, with markup around them.
const QString Oddelovace = QString::fromUtf16(u"\t<b>x</b>&amp;\r\n\r\u2028\u2029\u0085\v\f\u00A0y");

// n characters as the database counts them: letters, a combining mark where a cut one short
// of the width would fall, an emoji last.
QString naSirku(int n)
{
    if (n <= 1)
        return Emoji;
    if (n == 2)
        return "e" + Emoji;
    return QString(n - 3, u'a') + QString::fromUtf16(u"e\u0301") + Emoji;
}

// A blank first and last, the separators between, at most n characters.
QString sOddelovaci(int n)
{
    if (n == 1)
        return " ";
    return " " + Oddelovace.left(n - 2) + " ";
}

const QVariant Nic = QVariant(QMetaType::fromType<QString>());

const QChar Bom(0xFEFF);

// Another tool's value of a column; the columns of a row take turns between two forms of it
// (Sudy: the even ones).
QVariant ciziHodnota(const SloupecDef &s, bool Sudy)
{
    const bool sqlite = !TestDatabaze::postgres();
    switch (s.typ) {
    case TypPole::VarChar:
    case TypPole::Char:
    case TypPole::LongChar:
        return QString(Bom + QString("Text")).left(s.typ == TypPole::LongChar ? 5 : s.delka);
    case TypPole::Currency:
        return 12.5;
    case TypPole::Single:
    case TypPole::Float:
        return 2.5;
    case TypPole::Short:
    case TypPole::Byte:
    case TypPole::Integer:
        if (!sqlite)
            return 40;
        return Sudy ? QVariant(40.5) : QVariant(QString("x"));
    case TypPole::Bit:
        return 2;
    case TypPole::Date:
        if (!sqlite)
            return QDateTime(QDate(2026, 1, 5), QTime(13, 0));
        return Sudy ? QString("2026-1-5") : QString("2026-01-05 13:00");
    }
    return Nic;
}

QVariant hodnota(const SloupecDef &s, Druh d, int Poradi)
{
    if (d == Prazdny && !s.notNull)
        return Nic;
    if (d == Prazdny)
        d = Plny;
    if (d == Cizi)
        return ciziHodnota(s, Poradi % 2 == 0);
    switch (s.typ) {
    case TypPole::VarChar:
    case TypPole::Char:
        return d == Plny ? naSirku(s.delka) : d == Krajni ? sOddelovaci(s.delka) : QString("");
    case TypPole::LongChar:
        return d == Plny ? " " + Oddelovace + "\r\n" + naSirku(60) + " "
               : d == Krajni ? Oddelovace + "\n" + Oddelovace + "\r" + Oddelovace
                             : QString("");
    case TypPole::Currency:
        return d == Plny ? 1250.1254 : d == Krajni ? -0.3333 : 0.0;
    case TypPole::Single:
    case TypPole::Float:
        return d == Plny ? 33.333333 : d == Krajni ? -0.125 : 0.0;
    case TypPole::Short:
    case TypPole::Byte:
        return d == Plny ? 99 : d == Krajni ? -1 : 0;
    case TypPole::Integer:
        return d == Plny ? 2147483647 : d == Krajni ? -1 : 0;
    case TypPole::Bit:
        return d == Plny ? 1 : d == Krajni ? -1 : 0;
    case TypPole::Date:
        return d == Plny ? QDate(1900, 1, 1) : d == Krajni ? QDate(9999, 12, 31) : QDate(1899, 12, 30);
    }
    return Nic;
}

// A row of the table of the kind given: the columns that tie it to other rows as given, every
// other column by its type.
QVariantMap radekDruhu(const QString &Tabulka, Druh d, const QVariantMap &Vazby)
{
    QVariantMap vazby;
    for (auto i = Vazby.cbegin(); i != Vazby.cend(); ++i)
        vazby.insert(i.key().toLower(), i.value());
    QVariantMap r;
    int poradi = 0;
    for (const SloupecDef &s : najdiTabulku(Tabulka)->sloupce)
        r.insert(s.nazev, vazby.contains(s.nazev.toLower()) ? vazby.value(s.nazev.toLower()) : hodnota(s, d, poradi++));
    return r;
}

// The place of a value in a statement, its value bound. A leading byte-order mark is made by
// the engine, so that the text is stored whole whatever the program's layer does with it.
QString misto(const QVariant &v, QVariantList &Hodnoty)
{
    if (v.typeId() == QMetaType::QString && v.toString().startsWith(Bom)) {
        Hodnoty << v.toString().mid(1);
        return TestDatabaze::postgres() ? "chr(65279) || ?" : "char(65279) || ?";
    }
    Hodnoty << v;
    return "?";
}

void vloz(const QString &Tabulka, Druh d, const QVariantMap &Vazby)
{
    const QVariantMap r = radekDruhu(Tabulka, d, Vazby);
    QStringList sloupce, mista;
    QVariantList hodnoty;
    for (auto i = r.cbegin(); i != r.cend(); ++i) {
        sloupce << db().quoteId(i.key());
        mista << misto(i.value(), hodnoty);
    }
    db().Execute("insert into " + db().quoteId(Tabulka) + " (" + sloupce.join(", ") + ") values (" + mista.join(", ") +
                     ")",
                 hodnoty);
}

// The one row of a table of settings, rewritten as the kind.
void prepisJediny(const QString &Tabulka, Druh d, const QVariantMap &Vazby)
{
    const QVariantMap r = radekDruhu(Tabulka, d, Vazby);
    QStringList sloupce;
    QVariantList hodnoty;
    for (auto i = r.cbegin(); i != r.cend(); ++i)
        sloupce << db().quoteId(i.key()) + " = " + misto(i.value(), hodnoty);
    db().Execute("update " + db().quoteId(Tabulka) + " set " + sloupce.join(", "), hodnoty);
}

// The keys of the rows of one kind.
struct Klice
{
    int d;
    int zakaznik() const { return 5000 + d; }
    int cestujici(int i) const { return 5100 + 10 * d + i; }   // i = 1, 2
    int stat() const { return 6000 + d; }
    QString kodStatu() const { return QString("Z") + QChar('A' + d); }
    int firma() const { return 7000 + d; }
    int kancelar() const { return 7100 + d; }
    int faktura() const { return 8000 + d; }
    int zajezd() const { return 9000 + d; }          // the tour of the tour editor and its price list
    int zajezdSmluv() const { return 9100 + d; }     // the tour of a contract, its reservation and places
    int autobus() const { return 9200 + d; }
    int smlouva() const { return 9500 + d; }
    // Price items are known by their number alone, across tours.
    int polozka(int Poradi) const { return 90000 + 100 * d + Poradi; }
    int sleva(int Poradi) const { return 95000 + 100 * d + Poradi; }
    QString uzivatel() const { return QString("u%1").arg(d); }
    QString ciselnik() const { return QString("zkouska%1").arg(d); }
};

// The accommodation of the beds of the contracts' tour: its name as a text of the row's kind.
QString hotel(Druh d)
{
    return d == Krajni ? " Hotel\t<b>&</b> " : "Hotel";
}

// The rows of every kind. Columns that tie rows together (keys, references, the layout of the
// bus) are set; so are the marks and counters that the contract's save sets from its travellers,
// as it sets them. Every other column is of the row's kind.
void naplnData()
{
    for (int i = 0; i < PocetDruhu; ++i) {
        const Druh d = Druh(i);
        const Klice k{i};
        vloz("K_Staty", d, {{"Inter", k.stat()}, {"Stat", k.kodStatu()}});
        vloz("F_Zakaz", d, {{"Inter", k.zakaznik()}});
        vloz("F_Organ", d, {{"Inter", k.firma()}});
        vloz("F_ProvCK", d, {{"Inter", k.kancelar()}});
        vloz("S_Users", d, {{"Login", k.uzivatel()}, {"Pristup", "x"}});
        vloz("S_CisA", d, {{"Ciselnik", k.ciselnik()}, {"Typ", "T"}, {"Aktual", 1}});
        for (int t = 1; t <= 2; ++t)
            vloz("S_CisB", d, {{"Ciselnik", k.ciselnik()}, {"Tridit", t}});

        // The tour editor's tour, with its price list, discounts and description.
        vloz("K_Katalog", d, {{"Inter", k.zajezd()}, {"Stat", k.kodStatu()}});
        for (int p : {1, 3}) {
            vloz("K_Cena", d, {{"InterKat", k.zajezd()}, {"Poradi", p}, {"Ident", k.polozka(p)}});
            vloz("K_Sleva", d, {{"InterKat", k.zajezd()}, {"Poradi", p}, {"Ident", k.sleva(p)}});
        }
        vloz("K_PopisKatalogu", d, {{"Inter", k.zajezd()}});

        // The contracts' tour: one contract of two travellers and one reservation, counted; the
        // reservation and the beds numbered with gaps, which their saves close.
        vloz("K_Katalog", d, {{"Inter", k.zajezdSmluv()}, {"Stat", k.kodStatu()}, {"Od", QDate(2026, 7, 1)},
                              {"Do", QDate(2026, 7, 8)}, {"UbytOd", QDate(2026, 7, 1)}, {"UbytDo", QDate(2026, 7, 7)},
                              {"Stav", "A"}, {"Typ", "Z"}, {"PocetMist", 40}, {"PocetMistA", 40}, {"Obsazeno", 2},
                              {"Rezervace", 1}, {"Volne", 37}, {"Nahradnici", 0}, {"VlDoprava", 0}});
        vloz("K_Cena", d, {{"InterKat", k.zajezdSmluv()}, {"Poradi", 0}, {"Ident", k.polozka(0)}, {"Zaklad", 1}});
        vloz("K_Sleva", d, {{"InterKat", k.zajezdSmluv()}, {"Poradi", 0}, {"Ident", k.sleva(0)}, {"Zaklad", 0}});
        // A traveller is marked with the year of the contract's date, the first as the leader; one
        // who bought with and without an agency stays so.
        const int rok = d == Cizi ? 2026 : hodnota(*najdiTabulku("K_Smlouva")->sloupec("Datum"), d, 0).toDate().year();
        for (int c = 1; c <= 2; ++c) {
            QVariantMap z{{"Inter", k.cestujici(c)}, {QString("Rok%1").arg(rok % 10), 1}, {"Druh", "O"}};
            if (c == 1)
                z.insert("Vedouci", 1);
            vloz("F_Zakaz", d, z);
        }
        vloz("K_Smlouva", d, {{"Inter", k.smlouva()}, {"Ident", 100 + i}, {"InterZ", k.zajezdSmluv()},
                              {"InterZak", k.cestujici(1)}, {"VlDoprava", 0}});
        for (int c = 1; c <= 2; ++c) {
            vloz("K_SmlouvaCestujici", d, {{"Inter", k.smlouva()}, {"Poradi", c - 1}, {"InterZak", k.cestujici(c)}});
            // Numbered from 1, as the web import numbers them.
            vloz("K_SmlouvaCeny", d,
                 {{"Inter", k.smlouva()}, {"InterZak", k.cestujici(c)}, {"Poradi", c}, {"Ident", k.polozka(0)}});
        }
        vloz("K_SmlouvaSlevy", d,
             {{"Inter", k.smlouva()}, {"InterZak", k.cestujici(2)}, {"Poradi", 1}, {"Ident", k.sleva(0)}});
        vloz("K_Rezervace", d, {{"InterZ", k.zajezdSmluv()}, {"Poradi", 3}, {"InterZak", k.zakaznik()},
                                {"Rezervace", 1}});

        // The invoice with two lines.
        vloz("F_VyfA", d, {{"Inter", k.faktura()}});
        for (int r = 1; r <= 2; ++r)
            vloz("F_VyfB", d, {{"Inter", k.faktura()}, {"Radek", r}});

        // The state's accommodation templates; the bus layout (seats at 1, 2 and 6) and the
        // first traveller seated on seat 1; three beds of the contracts' tour, two taken.
        for (int t = 1; t <= 2; ++t)
            vloz("F_Ubytovani", d, {{"InterStat", k.stat()}, {"Tridit", t}});
        QVariantMap rozlozeni{{"Inter", k.autobus()}}, mista{{"InterKat", k.zajezdSmluv()}, {"InterAut", k.autobus()}};
        for (int n = 1; n <= 65; ++n) {
            rozlozeni.insert(QString("I%1").arg(n), n == 1 ? 1 : n == 2 ? 2 : n == 6 ? 7 : n == 4 ? -1 : 0);
            mista.insert(QString("I%1").arg(n), n == 1 ? QVariant(k.cestujici(1)) : d == Prazdny ? Nic : QVariant(0));
        }
        vloz("S_Autobus", d, rozlozeni);
        vloz("K_Autobus", d, mista);
        for (int l = 1; l <= 3; ++l)
            vloz("K_Ubytovani", d, {{"InterKat", k.zajezdSmluv()}, {"Ubytovani", hotel(d)}, {"Tridit", 2 * l},
                                    {"InterZak", l < 3 ? k.cestujici(l) : 0}});
    }
}

// The rows of which the data hold one, as the kind.
void jedineRadky(Druh d)
{
    // The contract counter lies beyond the contracts' numbers, as the settings check it.
    prepisJediny("S_Param", d, {{"Inter", 1}, {"Verze", App::VerzeProgramu}, {"Smlouva", 1000}});
    prepisJediny("F_Majitel", d, {});
    db().Execute("delete from S_Stitky");
    vloz("S_Stitky", d, {});
}

// ---- the dump and its comparison -----------------------------------------------------------

// The value of a cell without its type; "NULL" stays.
QString obsah(const QString &Bunka)
{
    const qsizetype i = Bunka.indexOf(':');
    return i < 0 ? Bunka : Bunka.mid(i + 1);
}

// Tables of one row, without a key.
const QStringList JedinyRadek{"s_param", "f_majitel", "s_stitky"};

// Columns whose saves number the rows anew, and the beds' occupants: no part of a row's
// identity. Such rows are read in their order, which their saves keep.
const QMultiMap<QString, QString> Precislovane{
    {"k_rezervace", "poradi"}, {"k_ubytovani", "tridit"},   {"k_ubytovani", "od"},      {"k_ubytovani", "do"},
    {"k_ubytovani", "interzak"}, {"k_smlouvaceny", "poradi"}, {"k_smlouvaslevy", "poradi"}};
const QMap<QString, QString> PoradiRadku{{"k_rezervace", " order by InterZ, Poradi"},
                                         {"k_ubytovani", " order by InterKat, Tridit"},
                                         {"k_smlouvaceny", " order by Inter, InterZak, Poradi"},
                                         {"k_smlouvaslevy", " order by Inter, InterZak, Poradi"}};

using Radek = QMap<QString, QString>;                 // column → cell
using Vypis = QMap<QString, QMap<QString, Radek>>;    // table → key → row

// The fixture of the test running; the dumps read its data file or database.
TestDatabaze *g_data = nullptr;

// The tables a dump holds: the locks and tables of the stations and the grid layouts belong
// to the session.
QList<const TabulkaDef *> vypisovane()
{
    QList<const TabulkaDef *> out;
    for (const TabulkaDef &t : schema()) {
        const QString m = t.nazev.toLower();
        if (!m.startsWith("tmp") && m != "s_kont" && m != "s_grid" && !m.startsWith("stanice"))
            out << &t;
    }
    return out;
}

bool jeText(TypPole Typ)
{
    return Typ == TypPole::VarChar || Typ == TypPole::Char || Typ == TypPole::LongChar;
}

// The statement that reads a table's rows as lines: each cell as its kind and its value, a text
// as the hexadecimal of its UTF-8, so that nothing of it is decoded on the way.
QString dotazVypisu(const TabulkaDef &t, bool Postgres)
{
    QStringList bunky;
    for (const SloupecDef &s : t.sloupce) {
        const QString c = db().quoteId(s.nazev);
        if (!Postgres)
            bunky << QString("coalesce(typeof(%1) || ':' || case typeof(%1) when 'text' then hex(%1) "
                             "when 'blob' then hex(%1) when 'real' then printf('%.17g', %1) else %1 end, 'NULL')")
                         .arg(c);
        else if (jeText(s.typ))
            bunky << QString("coalesce('text:' || encode(convert_to(%1, 'UTF8'), 'hex'), 'NULL')").arg(c);
        else
            bunky << QString("coalesce('%2:' || %1::text, 'NULL')")
                         .arg(c, s.typ == TypPole::Date ? "date"
                                 : s.typ == TypPole::Currency ? "numeric"
                                 : s.typ == TypPole::Single || s.typ == TypPole::Float ? "real" : "integer");
    }
    return "select " + bunky.join(Postgres ? " || chr(31) || " : " || char(31) || ") + " from " + db().quoteId(t.nazev) +
           PoradiRadku.value(t.nazev.toLower());
}

// The output of psql, kept running for the test: a new client costs a process and a
// connection, many times the dump itself. It moves to the fixture's database when the fixture
// changed (each fixture's database has a name of its own).
QByteArray vystupPsql(const QString &Prikazy)
{
    static QProcess *p = nullptr;
    static QString pripojena;
    static const QByteArray Konec = "@@konec vypisu@@\n";
    if (!p || p->state() != QProcess::Running) {
        delete p;
        p = new QProcess(qApp);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("PGPASSWORD", qEnvironmentVariable("KELVOR_PG_PASSWORD"));
        e.insert("PGOPTIONS", "-c extra_float_digits=3");
        p->setProcessEnvironment(e);
        p->start("psql", {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h",
                          qEnvironmentVariable("KELVOR_PG_HOST", "127.0.0.1"), "-p",
                          qEnvironmentVariable("KELVOR_PG_PORT"), "-U",
                          qEnvironmentVariable("KELVOR_PG_USER", "kelvortest"), "-d", g_data->nazev()});
        pripojena = g_data->nazev();
    }
    QString vstup;
    if (pripojena != g_data->nazev()) {
        vstup += "\\c " + g_data->nazev() + "\n";
        pripojena = g_data->nazev();
    }
    p->write((vstup + Prikazy + "\\echo " + Konec).toUtf8());
    QByteArray out;
    while (!out.endsWith(Konec)) {
        if (!p->waitForReadyRead(-1))
            qFatal("psql failed: %s", p->readAllStandardError().constData());
        out += p->readAllStandardOutput();
    }
    out.chop(Konec.size());
    return out;
}

// The lines of the tables' statements, each table's after a line "#table", read by the
// engine's own client: sqlite3 on the data file, psql on the test server.
QByteArray vystupKlienta(const QString &Prikazy)
{
    if (TestDatabaze::postgres())
        return vystupPsql(Prikazy);
    QProcess p;
    p.start("sqlite3", {"-batch", "-noheader", "-list", "-cmd", ".timeout 10000", g_data->nazev()});
    p.write(Prikazy.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("sqlite3 failed: %s", p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

// A cell as the client wrote it: its kind and value, a text decoded with a leading byte-order
// mark kept.
QString bunka(QByteArrayView Text)
{
    if (Text == "NULL" || Text == "null:")
        return "NULL";
    const qsizetype i = Text.indexOf(':');
    const QByteArrayView druh = Text.first(i), hodnota = Text.sliced(i + 1);
    if (druh == "text") {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return "text:" + QString(utf8.decode(QByteArray::fromHex(hodnota.toByteArray())));
    }
    return QString::fromLatin1(druh) + ":" + QString::fromUtf8(hodnota);
}

// Every row of every table, read apart from the program's database layer.
Vypis vypis()
{
    const bool pg = TestDatabaze::postgres();
    const QList<const TabulkaDef *> tabulky = vypisovane();
    QString prikazy;
    for (const TabulkaDef *t : tabulky)
        prikazy += "select '#" + t->nazev.toLower() + "';\n" + dotazVypisu(*t, pg) + ";\n";
    Vypis out;
    const TabulkaDef *t = nullptr;
    QString m;
    QStringList klic;
    QMap<QString, Radek> *radky = nullptr;
    for (const QByteArray &radka : vystupKlienta(prikazy).split('\n')) {
        if (radka.startsWith('#')) {
            m = QString::fromLatin1(radka.mid(1));
            t = najdiTabulku(m);
            klic = t->pk;
            for (QString &s : klic)
                s = s.toLower();
            radky = &out[m];
            continue;
        }
        if (radka.isEmpty() || !t)
            continue;
        const QList<QByteArray> hodnoty = radka.split('\x1f');
        if (hodnoty.size() != t->sloupce.size())
            qFatal("the dump of %s reads %d cells", qPrintable(m), int(hodnoty.size()));
        Radek radek;
        QStringList k, vse;
        for (int c = 0; c < hodnoty.size(); ++c) {
            const QString s = t->sloupce.at(c).nazev.toLower(), b = bunka(hodnoty.at(c));
            radek.insert(s, b);
            if (Precislovane.contains(m, s))
                continue;
            vse << b;
            if (klic.contains(s))
                k << b;
        }
        QString key = JedinyRadek.contains(m) ? QString() : klic.isEmpty() ? vse.join('|') : k.join('|');
        while (radky->contains(key))
            key += "+";
        radky->insert(key, radek);
    }
    return out;
}

bool jeCislo(const QString &Bunka, const QList<double> &Hodnoty)
{
    QString v = obsah(Bunka);
    if (v == "true" || v == "false")
        v = v == "true" ? "1" : "0";
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok && Hodnoty.contains(x);
}

// A cell of the tour of a bed.
QString obdobi(const Vypis &v, const Radek &Luzko, const QString &Sloupec)
{
    for (const Radek &z : v.value("k_katalog"))
        if (obsah(z.value("inter")) == obsah(Luzko.value("interkat")))
            return z.value(Sloupec);
    return QString();
}

// What a save writes by its own rule, whatever was stored: whether a cell may read Po after
// Pred, in the row and the data after the save.
using Plati = std::function<bool(const QString &Pred, const QString &Po, const Radek &RadekPo, const Vypis &VypisPo)>;

struct Povoleno
{
    const char *tabulka;   // a pattern of the tables
    const char *sloupce;   // a pattern of the columns
    const char *pravidlo;
    Plati plati;
};

// An empty cell written as the number given.
Plati prazdnaJako(double Hodnota)
{
    return [Hodnota](const QString &a, const QString &b, const Radek &, const Vypis &) {
        return a == "NULL" && jeCislo(b, {Hodnota});
    };
}

// An empty cell written as ''.
Plati prazdnyText()
{
    return [](const QString &a, const QString &b, const Radek &, const Vypis &) {
        return a == "NULL" && obsah(b).isEmpty();
    };
}

// Whatever was stored, one of the numbers given.
Plati jednoZ(const QList<double> &Hodnoty)
{
    return [Hodnoty](const QString &, const QString &b, const Radek &, const Vypis &) { return jeCislo(b, Hodnoty); };
}

// The data as the form loaded them, while a save is compared.
const Vypis *g_nacteno = nullptr;

// Whatever was stored, the cell of the bed's tour, as stored or as the form loaded it.
Plati jakoZajezd(const QString &Sloupec)
{
    return [Sloupec](const QString &, const QString &b, const Radek &r, const Vypis &v) {
        return b == obdobi(v, r, Sloupec) || (g_nacteno && b == obdobi(*g_nacteno, r, Sloupec));
    };
}

// A tour's count, counted anew from the contracts and reservations, which another station
// leaves: as it was loaded.
Plati jakoNacteno(const QString &Tabulka, const QString &Sloupec)
{
    return [Tabulka, Sloupec](const QString &, const QString &b, const Radek &r, const Vypis &) {
        if (!g_nacteno)
            return false;
        for (const Radek &z : g_nacteno->value(Tabulka))
            if (z.value("inter") == r.value("inter"))
                return b == z.value(Sloupec);
        return false;
    };
}

// The customer travels on a contract whose save takes today for its date: one without a date
// or dated after today.
bool naSmlouveDnes(const Radek &Zakaznik, const Vypis &v)
{
    for (const Radek &c : v.value("k_smlouvacestujici"))
        if (obsah(c.value("interzak")) == obsah(Zakaznik.value("inter")))
            for (const Radek &s : v.value("k_smlouva")) {
                const QDate datum = QDate::fromString(obsah(s.value("datum")).left(10), Qt::ISODate);
                if (obsah(s.value("inter")) == obsah(c.value("inter")) && (!datum.isValid() || datum > Clock::today()))
                    return true;
            }
    return false;
}

const QList<Povoleno> &povoleno()
{
    static const QList<Povoleno> p{
        {"s_param", "rezervacedny", "an empty RezervaceDny is stored as 14", prazdnaJako(14)},
        {"s_param", "rezervacemax", "an empty RezervaceMax is stored as 30", prazdnaJako(30)},
        {"s_param", "smlouva|smlouvavs|faktura|smlouvazalohap|smlouvazalohas|smlouvadoplateks",
         "an empty number box of the settings is stored as 0", prazdnaJako(0)},
        {"s_param", "razitko", "an empty text of the settings is stored as ''", prazdnyText()},
        {"s_param", "smlouvazalohasd|smlouvadoplateksd", "a direction list stores the index of its chosen item",
         jednoZ({0, 1})},
        {"s_param", "logo", "the contract's note stores an empty logo as ''", prazdnyText()},
        {"k_ubytovani", "tridit", "the rooming numbers the beds 1 to n in the grid's order",
         [](const QString &, const QString &b, const Radek &, const Vypis &) { return obsah(b).toInt() >= 1; }},
        {"k_ubytovani", "od", "the rooming gives a bed the tour's accommodation period", jakoZajezd("ubytod")},
        {"k_ubytovani", "do", "the rooming gives a bed the tour's accommodation period", jakoZajezd("ubytdo")},
        {"k_autobus", "i\\d+", "the bus seats store a free seat as 0", jednoZ({0})},
        {"k_katalog", "obsazeno", "a save counts the tour's places anew", jakoNacteno("k_katalog", "obsazeno")},
        {"k_katalog", "rezervace", "a save counts the tour's places anew", jakoNacteno("k_katalog", "rezervace")},
        {"k_katalog", "nahradnici", "a save counts the tour's places anew", jakoNacteno("k_katalog", "nahradnici")},
        {"k_katalog", "volne", "a save counts the tour's free places from the places another station stored",
         [](const QString &, const QString &b, const Radek &r, const Vypis &) {
             return !jakoNacteno("k_katalog", "pocetmist")(QString(), r.value("pocetmist"), r, Vypis()) &&
                    jeCislo(b, {obsah(r.value("pocetmist")).toDouble() - obsah(r.value("obsazeno")).toDouble() -
                                obsah(r.value("rezervace")).toDouble()});
         }},
        {"s_stitky", "cary", "the label sheet stores Cary as 1 or 0", jednoZ({0, 1})},
        {"s_users", "prijmeni", "a changed user's surname is written as his login",
         [](const QString &, const QString &b, const Radek &r, const Vypis &) { return b == r.value("login"); }},
        {"k_smlouva", "pozn2|pozn3", "the contract editor stores Pozn2 and Pozn3 empty",
         [](const QString &, const QString &b, const Radek &, const Vypis &) { return obsah(b).isEmpty(); }},
        {"k_smlouvaceny|k_smlouvaslevy", "poradi",
         "the contract editor numbers its price items and discounts 0 to n - 1 across its travellers",
         [](const QString &, const QString &b, const Radek &, const Vypis &) { return obsah(b).toInt() >= 0; }},
        {"k_rezervace", "poradi", "the reservations are numbered anew",
         [](const QString &, const QString &, const Radek &, const Vypis &) { return true; }},
        {"f_zakaz", "druh", "a contract's save marks its travellers C on a tour, as stored, not the agency's own",
         [](const QString &, const QString &b, const Radek &, const Vypis &v) {
             for (const Radek &z : v.value("k_katalog"))
                 if (obsah(z.value("typ")).trimmed() != "Z")
                     return obsah(b) == "C";
             return false;
         }},
        // The test's clock stands in 2026.
        {"f_zakaz", "rok6", "a contract undated or dated after today marks its travellers with today's year",
         [](const QString &a, const QString &b, const Radek &r, const Vypis &v) {
             return !jeCislo(a, {1}) && jeCislo(b, {1}) && naSmlouveDnes(r, v);
         }},
    };
    return p;
}

// The rule by which a save wrote the cell, or none.
const char *pravidlo(const QString &Tabulka, const QString &Sloupec, const QString &Pred, const QString &Po,
                     const Radek &RadekPo, const Vypis &VypisPo)
{
    for (const Povoleno &p : povoleno())
        if (QRegularExpression(QString("^(%1)$").arg(p.tabulka)).match(Tabulka).hasMatch() &&
            QRegularExpression(QString("^(%1)$").arg(p.sloupce)).match(Sloupec).hasMatch() &&
            p.plati(Pred, Po, RadekPo, VypisPo))
            return p.pravidlo;
    return nullptr;
}

// A cell that differs, with the rule that allows it if one does, or a row gone or added.
struct Rozdil
{
    QString tabulka, klic, sloupec, pred, po;   // no column: the row is gone (no after) or added
    const char *pravidlo = nullptr;
    QString text() const
    {
        if (sloupec.isEmpty())
            return tabulka + " [" + klic + "]: " + (po.isEmpty() ? "row gone" : "row added");
        return tabulka + " " + sloupec + " [" + klic + "]: " + pred + " → " + po;
    }
};

QList<Rozdil> rozdil(const Vypis &a, const Vypis &b)
{
    QList<Rozdil> out;
    for (auto t = a.cbegin(); t != a.cend(); ++t) {
        const QMap<QString, Radek> bt = b.value(t.key());
        for (auto r = t->cbegin(); r != t->cend(); ++r) {
            if (!bt.contains(r.key())) {
                out << Rozdil{t.key(), r.key(), {}, {}, {}, nullptr};
                continue;
            }
            const Radek br = bt.value(r.key());
            for (auto c = r->cbegin(); c != r->cend(); ++c)
                if (c.value() != br.value(c.key()))
                    out << Rozdil{t.key(), r.key(), c.key(), c.value(), br.value(c.key()),
                                  pravidlo(t.key(), c.key(), c.value(), br.value(c.key()), br, b)};
        }
        for (auto r = bt.cbegin(); r != bt.cend(); ++r)
            if (!t->contains(r.key()))
                out << Rozdil{t.key(), r.key(), {}, {}, "added", nullptr};
    }
    return out;
}

// ---- the second station ----------------------------------------------------------------------

// The columns that name a row or tie it to others (keys, references, a tour's state, the price
// items a contract's items name, the bus layout and its seats, who travels by the tour's bus, the
// order of the beds, their units and the accommodation whose beds the rooming writes anew, so
// long as they are the ones it read), the marks a
// contract's save sets on its travellers, the version of the data and a user's password:
// another station leaves them.
bool vazba(const TabulkaDef &t, const SloupecDef &s)
{
    static const QList<std::pair<QRegularExpression, QRegularExpression>> Vazby{
        {QRegularExpression("^k_katalog$"), QRegularExpression("^stat$")},
        {QRegularExpression("^(k_cena|k_sleva|k_smlouvaceny|k_smlouvaslevy)$"), QRegularExpression("^ident$")},
        {QRegularExpression("^(s_autobus|k_autobus)$"), QRegularExpression("^i\\d+$")},
        {QRegularExpression("^(k_katalog|k_smlouva|k_rezervace)$"), QRegularExpression("^vldoprava$")},
        {QRegularExpression("^f_zakaz$"), QRegularExpression("^(rok\\d|vedouci|druh)$")},
        {QRegularExpression("^k_ubytovani$"), QRegularExpression("^(tridit|ubytovani|jednotka|triditjednotka)$")},
        {QRegularExpression("^s_param$"), QRegularExpression("^verze$")},
        {QRegularExpression("^s_users$"), QRegularExpression("^pristup$")},
    };
    const QString m = t.nazev.toLower(), n = s.nazev.toLower();
    if (t.pk.contains(s.nazev, Qt::CaseInsensitive) || n.startsWith("inter"))
        return true;
    for (const auto &v : Vazby)
        if (v.first.match(m).hasMatch() && v.second.match(n).hasMatch())
            return true;
    return false;
}

// Another station writes a new value into every other column of every row, unlike any kind's.
void zapisDruheStanice()
{
    const std::unique_ptr<Database> d = g_data->otevri();
    Transakce tr(*d);
    for (const TabulkaDef *t : vypisovane()) {
        const QString m = t->nazev.toLower();
        if (m == "s_funkce" || m == "s_prist")
            continue;
        QStringList sloupce;
        QVariantList hodnoty;
        for (const SloupecDef &s : t->sloupce) {
            if (vazba(*t, s))
                continue;
            const QString c = d->quoteId(s.nazev);
            switch (s.typ) {
            case TypPole::VarChar:
            case TypPole::Char:
                sloupce << c + " = ?";
                hodnoty << QString("Druha stanice").left(s.delka);
                break;
            case TypPole::LongChar:
                sloupce << c + " = ?";
                hodnoty << QString("Druha stanice\nzapsala");
                break;
            case TypPole::Currency:
                sloupce << c + " = 777.5";
                break;
            case TypPole::Single:
            case TypPole::Float:
                sloupce << c + " = 7.5";
                break;
            case TypPole::Short:
            case TypPole::Byte:
            case TypPole::Integer:
                sloupce << c + " = 77";
                break;
            case TypPole::Bit:
                sloupce << c + " = case when " + c + " = 1 then 0 else 1 end";
                break;
            case TypPole::Date:
                sloupce << c + " = ?";
                hodnoty << QDate(2030, 6, 15);
                break;
            }
        }
        if (!sloupce.isEmpty())
            d->Execute("update " + d->quoteId(t->nazev) + " set " + sloupce.join(", "), hodnoty);
    }
    tr.commit();
}

// Run just before a form's save key is pressed: another station writes then.
std::function<void()> g_predUlozenim;

// ---- working the forms as a clerk ----------------------------------------------------------

// Opens an editor over every editable cell of a register and commits it with Enter, as a
// clerk walking the grid does.
void projdiBunky(KelvorEdit *g)
{
    auto *txt = g->findChild<QLineEdit *>("txtEdit");
    auto *cmb = g->findChild<QComboBox *>("cmbEdit");
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols() - 1; ++c) {
            if (g->ColWidth(c) == 0)
                continue;
            g->setRow(r);
            g->setCol(c);
            int k = 13;
            g->flg_KeyPress(k);
            QWidget *e = txt->isVisible() ? static_cast<QWidget *>(txt) : cmb->isVisible() ? cmb : nullptr;
            if (e)
                QTest::keyClick(e, Qt::Key_Return);
        }
}

// The row of a register's grid whose column holds the text.
int radek(KelvorEdit *g, int Sloupec, const QString &Text)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TMatrix(r, Sloupec) == Text)
            return r;
    return -1;
}

// Types a new text into a register's cell through its editor.
void prepis(KelvorEdit *g, int Radek, int Sloupec, const QString &Text)
{
    QVERIFY(Radek > 0);
    g->setRow(Radek);
    g->setCol(Sloupec);
    int k = 13;
    g->flg_KeyPress(k);
    auto *txt = g->findChild<QLineEdit *>("txtEdit");
    QVERIFY(txt->isVisible());
    txt->selectAll();
    QTest::keyClicks(txt, Text);
    QTest::keyClick(txt, Qt::Key_Return);
}

// Types into an empty box.
void napis(QWidget *Pole, const QString &Text)
{
    Pole->setFocus();
    QTest::keyClicks(Pole, Text);
}

// The form's save command by its access key (Alt and the underlined letter of the button),
// pressed where the focus is, as the clerk presses it.
void uloz(QWidget *w, const char *Tlacitko)
{
    auto *b = w->findChild<QPushButton *>(Tlacitko);
    QVERIFY(b && b->isVisible() && b->isEnabled());
    const qsizetype i = b->text().indexOf('&');
    QVERIFY(i >= 0 && i + 1 < b->text().size());
    if (g_predUlozenim)
        std::exchange(g_predUlozenim, nullptr)();
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    QWidget *fokus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QSignalSpy stisk(b, &QPushButton::clicked);
    QTest::keyClick(fokus, b->text().at(i + 1).toLower().toLatin1(), Qt::AltModifier);
    // The button acts on the key as on a short press.
    QTRY_COMPARE(stisk.count(), 1);
}

template <class Formular>
std::unique_ptr<Formular> otevri(int Funkce = -1)
{
    auto f = std::make_unique<Formular>();
    if constexpr (requires { f->setFunkce(0); })
        if (Funkce >= 0)
            f->setFunkce(Funkce);
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("the form did not become active");
    return f;
}

// What a way found wrong in the form before its save was compared.
QStringList g_nalezy;

// A form saved by OK closes: one that stays open refused the save.
void zavreno(const QWidget &w)
{
    if (!w.isHidden())
        g_nalezy << "the form did not save";
}

// Runs the work on the modal window that the call opens, as soon as it is shown.
void naModalnim(QDialog *w, const std::function<void()> &Prace, const std::function<void()> &Otevri)
{
    QTimer::singleShot(0, w, [w, Prace] {
        QVERIFY(QTest::qWaitForWindowActive(w));
        Prace();
        if (w->isVisible())
            w->reject();
    });
    Otevri();
}

// The participants' header of the contracts' tour, as its hub reads it.
HlavickaZajezdu hlavicka(const Klice &k)
{
    QSqlQuery q = db().OpenRecordset("select Ident, Nazev, UbytOd, UbytDo from K_Katalog where Inter=?",
                                     {k.zajezdSmluv()});
    q.next();
    const auto datum = [&](int i) { return q.value(i).toDate().toString("dd.MM.yyyy"); };
    return {k.kodStatu(), q.value(0).toString(), q.value(1).toString(), "01.07.2026", "08.07.2026", datum(2), datum(3),
            "7"};
}

// A way to open a form over the rows of a kind, its save key, and its one real change.
struct Scenar
{
    std::function<void(const Klice &k, bool Zmenit)> Prace;
    QStringList Zmena;          // the cells the change writes: "table column", the field typed into first
    QString Text;               // what the change types into that field, at its end or in place of its text
    bool JedenRadek = true;     // it opens the row of one kind; else it shows the rows of all kinds at once
    Druh ZmenaNa = Prazdny;     // the kind of row changed
    int Odpoved = 0;            // the clerk's answer to a question its save may ask
    // The rows of the form that its save writes anew, as it loaded them, over what another
    // station wrote meanwhile (the rooming's beds, the invoice's lines): their table, and the
    // column that names the form's row with the key it holds.
    struct Nahrazeni
    {
        QString tabulka, sloupec;
        int (Klice::*klic)() const;
    };
    QList<Nahrazeni> Nahrazuje;
    // The form's sentence when its save refuses rows another station changed meanwhile (the
    // rooming definition, whose rows have no key but their order): it then writes nothing.
    QString OdmitaZmenene;
};

QMap<QString, Scenar> scenare()
{
    QMap<QString, Scenar> f;
    f["customer card"] = {[](const Klice &k, bool Zmenit) {
                              frmZakaznik w;
                              w.setFunkce(int(frmZakaznik::Rezim::Uprava));
                              w.Aktualizace(k.zakaznik());
                              w.show();
                              QVERIFY(QTest::qWaitForWindowActive(&w));
                              if (Zmenit)
                                  napis(w.txtTelefon, "777");
                              uloz(&w, "cmdOK");
                              zavreno(w);
                          },
                          {"f_zakaz telefon"}, "777"};
    f["customers register"] = {[](const Klice &, bool Zmenit) {
                                   auto w = otevri<frmLide>(int(frmLide::Rezim::Aktualizace));
                                   projdiBunky(w->PEdit);
                                   if (Zmenit)
                                       prepis(w->PEdit, 1, SeznamZakazniku::Telefon, "777");
                                   uloz(w.get(), "cmdSave");
                               },
                               {"f_zakaz telefon"}, "777", false};
    f["states register"] = {[](const Klice &k, bool Zmenit) {
                                auto w = otevri<frmStaty>(int(frmStaty::Rezim::Aktualizace));
                                projdiBunky(w->PEdit);
                                if (Zmenit)
                                    prepis(w->PEdit, radek(w->PEdit, Staty::Stat, k.kodStatu()), Staty::Popis, "Novy");
                                uloz(w.get(), "cmdSave");
                            },
                            {"k_staty popis"}, "Novy", false};
    f["companies register"] = {[](const Klice &k, bool Zmenit) {
                                   auto w = otevri<frmFirmy>(int(frmFirmy::Rezim::Aktualizace));
                                   projdiBunky(w->PEdit);
                                   if (Zmenit)
                                       prepis(w->PEdit, radek(w->PEdit, 0, QString::number(k.firma())), 9, "777");
                                   uloz(w.get(), "cmdSave");
                               },
                               {"f_organ fax"}, "777", false};
    f["agencies register"] = {[](const Klice &k, bool Zmenit) {
                                  auto w = otevri<frmProvCK>(int(frmProvCK::Rezim::Aktualizace));
                                  projdiBunky(w->PEdit);
                                  if (Zmenit)
                                      prepis(w->PEdit, radek(w->PEdit, 0, QString::number(k.kancelar())), 10, "777");
                                  uloz(w.get(), "cmdSave");
                              },
                              {"f_provck fax"}, "777", false};
    f["users"] = {[](const Klice &k, bool Zmenit) {
                      auto w = otevri<frmUzivatele>();
                      if (Zmenit) {
                          QTableWidget *g = w->flg;
                          int r = 0;
                          while (r < g->rowCount() && g->item(r, Uzivatele::Login)->text() != k.uzivatel())
                              ++r;
                          QVERIFY(r < g->rowCount());
                          g->setCurrentCell(r, Uzivatele::Jmeno);
                          QTest::keyClick(g, 'J');
                          QTest::keyClicks(w->txtedit, "osef");
                          QTest::keyClick(w->txtedit, Qt::Key_Return);
                      }
                      uloz(w.get(), "cmdSave");
                  },
                  {"s_users jmeno"}, "Josef", false};
    f["tour"] = {[](const Klice &k, bool Zmenit) {
                     frmZajezd w;
                     w.setFunkce(int(frmZajezd::Rezim::Uprava));
                     w.Aktualizace(k.zajezd());
                     w.show();
                     QVERIFY(QTest::qWaitForWindowActive(&w));
                     if (Zmenit)
                         napis(w.txtRidic, "Novak");
                     uloz(&w, "cmdOK");
                     zavreno(w);
                 },
                 {"k_katalog ridic"}, "Novak", true, Nulovy};
    const auto cenik = [](frmCenikDefinice::Rezim Rezim) {
        return [Rezim](const Klice &k, bool Zmenit) {
            frmCenikDefinice w;
            w.setFunkce(int(Rezim));
            w.setInter(k.zajezd());
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            projdiBunky(w.PEdit);
            if (Zmenit)
                prepis(w.PEdit, 1, CenikPopis, "Novy");
            uloz(&w, "cmdOK");
            zavreno(w);
        };
    };
    f["price list"] = {cenik(frmCenikDefinice::Rezim::Ceny), {"k_cena popis"}, "Novy"};
    f["discounts"] = {cenik(frmCenikDefinice::Rezim::Slevy), {"k_sleva popis"}, "Novy"};
    f["tour description"] = {[](const Klice &k, bool Zmenit) {
                                 frmPopisKatalogu w;
                                 naModalnim(
                                     &w,
                                     [&] {
                                         if (Zmenit) {
                                             w.txt->moveCursor(QTextCursor::End);
                                             napis(w.txt, "Novy");
                                         }
                                         uloz(&w, "cmdOK");
                                         zavreno(w);
                                     },
                                     [&] { w.Zobraz(k.zajezd(), true); });
                             },
                             {"k_popiskatalogu popis"}, "Novy", true, Krajni};
    // The change: a quantity typed in a line; that line's amounts and the invoice's totals follow it.
    f["invoice editor"] = {[](const Klice &k, bool Zmenit) {
                               frmFaktura w;
                               w.setRezim(frmFaktura::Rezim::Uprava);
                               w.Aktualizace(k.faktura());
                               w.show();
                               w.activateWindow();
                               QVERIFY(QTest::qWaitForWindowActive(&w));
                               if (Zmenit) {
                                   w.flg->setCurrentCell(0, RadekFaktury::Mnozstvi);
                                   w.flg->setFocus();
                                   QTest::keyClick(w.flg, '2');
                                   QVERIFY(w.txtedit->isVisible());
                                   QTest::keyClick(w.txtedit, Qt::Key_Return);
                               }
                               uloz(&w, "cmdUlozit");
                           },
                           {"f_vyfb mnozstvi", "f_vyfb kcsleva", "f_vyfb kcdan", "f_vyfb kc", "f_vyfa kc", "f_vyfa kcdan"},
                           "2",
                           true,
                           Plny};
    f["rooming definition"] = {[](const Klice &k, bool Zmenit) {
                                   frmUbytovaniDefinice w;
                                   w.setFunkce(int(frmUbytovaniDefinice::Rezim::Aktualizace));
                                   w.show();
                                   QVERIFY(QTest::qWaitForWindowActive(&w));
                                   w.cmbStat->setCurrentIndex(w.cmbStat->findText(k.kodStatu()));
                                   QCOMPARE(w.cmbStat->currentText(), k.kodStatu());
                                   // Each cell opened and committed with Enter, as the clerk walks them.
                                   for (int r = 0; r < w.flg->rowCount(); ++r)
                                       for (int c : {DefiniceUbytovani::Ubytovani, DefiniceUbytovani::Jednotka,
                                                     DefiniceUbytovani::Luzka}) {
                                           w.flg->setCurrentCell(r, c);
                                           w.flg->setFocus();
                                           QTest::keyClick(w.flg, Qt::Key_Space);
                                           QVERIFY(w.txtedit->isVisible());
                                           QTest::keyClick(w.txtedit, Qt::Key_Return);
                                       }
                                   if (Zmenit) {
                                       w.flg->setCurrentCell(0, DefiniceUbytovani::Jednotka);
                                       QTest::keyClick(w.flg, 'B');
                                       QTest::keyClicks(w.txtedit, "2");
                                       QTest::keyClick(w.txtedit, Qt::Key_Return);
                                   }
                                   uloz(&w, "cmdOK");
                                   zavreno(w);
                               },
                               {"f_ubytovani jednotka"}, "B2", true, Prazdny, 0, {},
                               "Definice ubytování byla mezitím změněna na jiné stanici. Údaje nebyly uloženy."};
    f["bus layout"] = {[](const Klice &k, bool Zmenit) {
                           frmAutobusDef w;
                           w.show();
                           QVERIFY(QTest::qWaitForWindowActive(&w));
                           w.com->setCurrentIndex(w.com->findData(k.autobus()));
                           QVERIFY(w.tmr->isActive());
                           w.tmr_Timer();
                           QVERIFY(w.plan->JeMisto(6) && !w.plan->JeMisto(3));
                           if (Zmenit)
                               QTest::mouseClick(w.plan->pic[3], Qt::LeftButton);
                           uloz(&w, "cmdOK");
                           zavreno(w);
                       },
                       {"s_autobus i3"}, {}};
    f["bus seats"] = {[](const Klice &k, bool Zmenit) {
                          frmAutobus w;
                          w.Nastav(frmAutobus::Rezim::Aktualizace, k.zajezdSmluv(), hlavicka(k));
                          w.show();
                          QVERIFY(QTest::qWaitForWindowActive(&w));
                          QTRY_VERIFY(w.Nacteno());
                          QCOMPARE(w.Sedi(1), k.cestujici(1));
                          if (Zmenit) {
                              w.cmd_Click(2);
                              QVERIFY(w.Cestujici(k.cestujici(2)));
                              w.mnu_Click(w.Cestujici(k.cestujici(2)));
                              w.mnuC->hide();
                          }
                          uloz(&w, "cmdOK");
                          zavreno(w);
                      },
                      {"k_autobus i2"}, {}};
    f["rooming"] = {[](const Klice &k, bool Zmenit) {
                        frmUbytovani w;
                        naModalnim(
                            &w,
                            [&] {
                                if (w.flg->rowCount() != 3)
                                    g_nalezy << "the beds are not shown";
                                if (Zmenit)
                                    w.flg_DblClick(1);
                                uloz(&w, "cmdOK");
                                zavreno(w);
                            },
                            [&] { w.Otevri(frmUbytovani::Rezim::Aktualizace, k.zajezdSmluv(), hlavicka(k)); });
                    },
                    {"k_ubytovani interzak"}, "0"};
    f["rooming"].Nahrazuje = {{"k_ubytovani", "interkat", &Klice::zajezdSmluv}};
    f["owner data"] = {[](const Klice &, bool Zmenit) {
                           frmMajitel w;
                           w.show();
                           QVERIFY(QTest::qWaitForWindowActive(&w));
                           if (Zmenit)
                               napis(w.txt[29], "777");
                           uloz(&w, "cmdOK");
                           zavreno(w);
                       },
                       {"f_majitel fax"}, "777"};
    f["settings"] = {[](const Klice &, bool Zmenit) {
                         frmNastav w;
                         w.show();
                         QVERIFY(QTest::qWaitForWindowActive(&w));
                         if (Zmenit)
                             napis(w.txtRazitko, "Novy");
                         uloz(&w, "cmdOK");
                         zavreno(w);
                     },
                     {"s_param razitko"}, "Novy"};
    f["contract note"] = {[](const Klice &, bool Zmenit) {
                              frmPoznamkaSmlouvy w;
                              w.show();
                              QVERIFY(QTest::qWaitForWindowActive(&w));
                              if (Zmenit) {
                                  w.txt->moveCursor(QTextCursor::End);
                                  napis(w.txt, "Novy");
                              }
                              uloz(&w, "cmdOK");
                              zavreno(w);
                          },
                          {"s_param smlouvapoznamka"}, "Novy", true, Krajni};
    f["label sheet"] = {[](const Klice &, bool Zmenit) {
                            frmStitky w;
                            w.show();
                            QVERIFY(QTest::qWaitForWindowActive(&w));
                            if (Zmenit) {
                                w.txtSH->setFocus();
                                w.txtSH->selectAll();
                                QTest::keyClicks(w.txtSH, "7");
                            }
                            uloz(&w, "cmdOK");
                            zavreno(w);
                        },
                        {"s_stitky sh"}, "7"};
    f["code lists"] = {[](const Klice &k, bool Zmenit) {
                           frmCisel w;
                           w.show();
                           QVERIFY(QTest::qWaitForWindowActive(&w));
                           const QString nazev =
                               db().Scalar("select Nazev from S_CisA where Ciselnik=?", {k.ciselnik()}).toString();
                           w.Com->setCurrentIndex(w.Com->findText(nazev));
                           projdiBunky(w.PEdit);
                           if (Zmenit)
                               prepis(w.PEdit, radek(w.PEdit, Polozka::Tridit, "1"), Polozka::Ext2, "777");
                           uloz(&w, "cmdOK");
                           zavreno(w);
                       },
                       {"s_cisb ext2"}, "777"};
    // The travellers' cells are walked as a clerk walks them.
    f["contract"] = {[](const Klice &k, bool Zmenit) {
                         frmPrihlaska w;
                         w.setFunkce(int(Smlouvy::Rezim::Uprava));
                         w.Aktualizace(k.smlouva());
                         w.show();
                         QVERIFY(QTest::qWaitForWindowActive(&w));
                         projdiBunky(w.PEdit);
                         if (Zmenit)
                             napis(w.txtPoznamka, "Novy");
                         uloz(&w, "cmdOK");
                         zavreno(w);
                     },
                     {"k_smlouva pozn1"}, "Novy"};
    f["reservations"] = {[](const Klice &k, bool Zmenit) {
                             // Through the registry: the form's header shares a name with the tour editor's.
                             RegistrujSmlouvy();
                             std::unique_ptr<QWidget> w(Smlouvy::Rezervace(k.zajezdSmluv()));
                             QVERIFY(w);
                             w->show();
                             QVERIFY(QTest::qWaitForWindowActive(w.get()));
                             auto *g = w->findChild<KelvorEdit *>("PEdit");
                             projdiBunky(g);
                             if (Zmenit)
                                 prepis(g, 1, Rezervace::Poznamka, "Novy");
                             uloz(w.get(), "cmdOK");
                             zavreno(*w);
                         },
                         {"k_rezervace poznr"}, "Novy", true, Prazdny, Prompt::Yes};
    return f;
}

// Every form the program registers: the ways it, or an editor it opens, saves a stored row; or
// why it saves none.
struct Registrace
{
    QStringList Scenare;
    const char *NeukladaProto = nullptr;
};

const QMap<QString, Registrace> &registrace()
{
    static const QMap<QString, Registrace> r{
        {"frmAutobus", {{"bus seats"}}},
        {"frmAutobusDef", {{"bus layout"}}},
        {"frmCisel", {{"code lists"}}},
        {"frmFaktura", {{"invoice editor"}}},
        {"frmFirmy", {{"companies register"}}},
        {"frmInternet", {{}, "imports staged web orders as new rows"}},
        {"frmKatalog", {{"tour", "price list", "discounts", "tour description"}}},
        {"frmLide", {{"customers register"}}},
        {"frmMajitel", {{"owner data"}}},
        {"frmNahledy", {{}, "picks a picture file"}},
        {"frmNajdiZakaznika", {{"customer card"}}},
        {"frmNastav", {{"settings"}}},
        {"frmPlatby", {{}, "records new payments and cancels them"}},
        {"frmPoznamkaSmlouvy", {{"contract note"}}},
        {"frmPrehFa", {{"invoice editor"}}},
        {"frmPrihlaska", {{"contract"}}},
        {"frmPrijDokl", {{}, "lists and cancels cash documents"}},
        {"frmPrint", {{}, "prints a report"}},
        {"frmProvCK", {{"agencies register"}}},
        {"frmRezervace", {{"reservations"}}},
        {"frmRezervaceProsle", {{"reservations"}}},
        {"frmRozFak", {{}, "prints analyses"}},
        {"frmSeznamZak", {{"customer card"}}},
        {"frmSmlouvy", {{"contract"}}},
        {"frmStaty", {{"states register"}}},
        {"frmStitky", {{"label sheet"}}},
        {"frmTisk", {{}, "previews and prints a document"}},
        {"frmUbytovani", {{"rooming"}}},
        {"frmUbytovaniDefinice", {{"rooming definition"}}},
        {"frmUzivatele", {{"users"}}},
        {"frmVydDokl", {{}, "lists and cancels cash documents"}},
        {"frmZajezdGen", {{}, "adds a series of new tours"}},
        {"frmZak", {{}, "picks a customer; a new one is entered on the customer card"}},
        {"frmZakaznici", {{"contract", "rooming", "bus seats"}}},
        {"frmZakaznik", {{"customer card"}}},
    };
    return r;
}

// The ways in groups of forms, each group a test entry of its own (KELVOR_TEST_PART), so that
// none comes near its time limit.
const QMap<QString, QStringList> &skupiny()
{
    static const QMap<QString, QStringList> s{
        {"registry", {"customers register", "states register", "companies register", "agencies register", "users"}},
        {"katalog", {"tour", "tour description"}},
        {"cenik", {"price list", "discounts"}},
        {"smlouvy", {"contract", "reservations"}},
        {"zakaznik", {"customer card", "contract note"}},
        {"ucastnici", {"rooming", "rooming definition"}},
        {"autobus", {"bus layout", "bus seats"}},
        {"sprava", {"settings", "owner data", "label sheet"}},
        {"faktura", {"invoice editor", "code lists"}},
    };
    return s;
}

// Whether this run tries the group: the one its entry names, or every group when run by hand.
bool vCasti(const QString &Skupina)
{
    const QString cast = qEnvironmentVariable("KELVOR_TEST_PART");
    return cast.isEmpty() || cast == Skupina;
}

} // namespace

class TestBezZmeny : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;
    std::unique_ptr<FixedClock> m_hodiny;

private slots:
    void init()
    {
        // The typing limit needs no data.
        if (QTest::currentTestFunction() == QByteArray("mezPsani"))
            return;
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        g_data = m_t.get();
        m_hodiny = std::make_unique<FixedClock>(QDate(2026, 3, 15));
        App::Stanice = "PC1";
        App::Login = "jan";
        App::CislovatFa = false;
        App::PlatceDPH = true;
        App::SazbaSnizena = 12;
        App::SazbaZakladni = 21;
        PrihlasStanici();
        // One transaction: the rows are written at one commit.
        Transakce t(db());
        naplnData();
        t.commit();
    }
    void cleanup()
    {
        if (!m_t)
            return;
        OdhlasStanici();
        Formulare::ZrusVse();
        m_hodiny.reset();
        g_data = nullptr;
        m_t.reset();
    }

    // Every registered form is named, with the ways it saves or why it saves nothing, so that a
    // new form cannot be left out; every way named is tried below.
    void kazdyFormular()
    {
        RegistrujKatalog();
        RegistrujSmlouvy();
        RegistrujZakazniky();
        RegistrujFakturaci();
        RegistrujSpravu();
        RegistrujUcastniky();
        RegistrujPlatby();
        RegistrujTisk();
        RegistrujInternet();
        const QMap<QString, Scenar> s = scenare();
        QStringList chybi;
        for (const QString &n : Formulare::Registrovane()) {
            const Registrace r = registrace().value(n);
            if (r.Scenare.isEmpty() && !r.NeukladaProto)
                chybi << n + ": registered, not named here";
            for (const QString &c : r.Scenare)
                if (!s.contains(c))
                    chybi << n + ": no way " + c;
        }
        for (const QString &n : registrace().keys())
            if (!Formulare::JeRegistrovan(n))
                chybi << n + ": named here, not registered";
        QStringList pouzite;
        for (const Registrace &r : registrace())
            pouzite << r.Scenare;
        QStringList veSkupine;
        for (const QStringList &g : skupiny())
            veSkupine << g;
        for (const QString &c : s.keys()) {
            if (!pouzite.contains(c))
                chybi << c + ": reached from no registered form";
            if (veSkupine.count(c) != 1)
                chybi << c + ": not in one group of ways";
        }
        QVERIFY2(chybi.isEmpty(), qPrintable(chybi.join('\n')));
    }

    // A typing limit stops only what is typed or pasted: a stored text stays whole and may be
    // shortened, and an emoji is one character.
    void mezPsani_data()
    {
        QTest::addColumn<QString>("ulozeno");
        QTest::addColumn<QStringList>("psani");   // each typed or pasted at the end; "<" is Backspace
        QTest::addColumn<QString>("vysledek");
        const QString e = Emoji;
        QTest::newRow("longer stored text stays whole") << "abcdefgh" << QStringList() << "abcdefgh";
        QTest::newRow("nothing typed past it") << "abcdefgh" << QStringList{"x", "y"} << "abcdefgh";
        QTest::newRow("shortened, not lengthened again") << "abcdefgh" << QStringList{"<", "xy"} << "abcdefg";
        QTest::newRow("emoji fills the last place") << "abcd" << QStringList{e, "y"} << "abcd" + e;
        QTest::newRow("emoji stored at the limit") << "abcd" + e << QStringList{"y", e} << "abcd" + e;
        QTest::newRow("a paste is cut at the limit") << "ab" << QStringList{"cdefg"} << "abcde";
    }
    void mezPsani()
    {
        QFETCH(QString, ulozeno);
        QFETCH(QStringList, psani);
        QFETCH(QString, vysledek);
        QLineEdit t;
        MezPsani(&t, 5);
        t.setText(ulozeno);
        QCOMPARE(t.text(), ulozeno);
        for (const QString &krok : psani) {
            t.end(false);
            if (krok == "<")
                t.backspace();
            else
                t.insert(krok);
        }
        QCOMPARE(t.text(), vysledek);
    }

    // The rows hold what another tool leaves, as the engine's own client reads them back: a
    // leading byte-order mark, yes/no 2 and -1, and on SQLite dates as other texts and with a
    // time, a real and a text in integer columns; on the server a date with a time.
    void ciziHodnoty()
    {
        const Vypis v = vypis();
        const auto bunky = [&](const QString &Tabulka, int Klic) {
            const Radek r = v.value(Tabulka).value(QString("integer:%1").arg(Klic));
            return QStringList(r.begin(), r.end());
        };
        const QStringList cizi = bunky("k_katalog", Klice{Cizi}.zajezd());
        const QStringList krajni = bunky("k_katalog", Klice{Krajni}.zajezd());
        QVERIFY2(cizi.contains(QString("text:") + Bom + "Text"), qPrintable(cizi.join(' ')));
        QVERIFY(cizi.contains("integer:2"));
        QVERIFY(krajni.contains("integer:-1"));
        if (TestDatabaze::postgres()) {
            QVERIFY2(cizi.contains("date:2026-01-05 13:00:00"), qPrintable(cizi.join(' ')));
        } else {
            for (const char *c : {"text:2026-1-5", "text:2026-01-05 13:00", "real:40.5", "text:x"})
                QVERIFY2(cizi.contains(c), c);
        }
        QVERIFY(bunky("f_zakaz", Klice{Cizi}.zakaznik()).contains(QString("text:") + Bom + "Text"));
    }

    // An amount stored beyond the range is refused when the tour editor loads it, with the one
    // message on both engines, never wrapped round; nothing is written.
    void castkaMimoRozsah()
    {
        if (!vCasti("katalog"))
            QSKIP("a way of another group");
        const Klice k{Plny};
        // 10^15 on SQLite; the server's column holds fifteen whole digits at most.
        db().Execute(QString("update K_Katalog set Cena = %1 where Inter = ?")
                         .arg(TestDatabaze::postgres() ? "999999999999999" : "1000000000000000"),
                     {k.zajezd()});
        const Vypis pred = vypis();
        ScriptedPrompt p;
        p.allowUnscripted();
        {
            frmZajezd w;
            w.setFunkce(int(frmZajezd::Rezim::Uprava));
            w.Aktualizace(k.zajezd());
            // The form reads as it is shown, and a form that could not read closes right after.
            w.show();
            QVERIFY(!w.Nacteno());
            QCoreApplication::processEvents();
            QVERIFY(w.isHidden());
        }
        QCOMPARE(p.texts(), QStringList{"Částka je mimo povolený rozsah."});
        QVERIFY(rozdil(pred, vypis()).isEmpty());
    }

    // Each way saved without a change over the rows of each kind, and once with one change;
    // each alone and with another station writing every column between the form's loading and
    // its save.
    void ulozeni_data()
    {
        QTest::addColumn<QString>("scenar");
        QTest::addColumn<int>("druh");
        QTest::addColumn<bool>("zmenit");
        QTest::addColumn<bool>("druha");
        const QMap<QString, Scenar> s = scenare();
        for (auto g = skupiny().cbegin(); g != skupiny().cend(); ++g) {
            if (!vCasti(g.key()))
                continue;
            for (const QString &n : *g) {
                const Scenar &c = s[n];
                for (bool druha : {false, true}) {
                    const QString kdo = druha ? ", other station" : "";
                    for (int d = 0; d < PocetDruhu; ++d)
                        if (c.JedenRadek || d == Prazdny)
                            QTest::newRow(qPrintable(n + ", " + NazvyDruhu[d] + ", unchanged" + kdo))
                                << n << d << false << druha;
                    QTest::newRow(qPrintable(n + ", one change" + kdo)) << n << int(c.ZmenaNa) << true << druha;
                }
            }
        }
    }
    void ulozeni()
    {
        QFETCH(QString, scenar);
        QFETCH(int, druh);
        QFETCH(bool, zmenit);
        QFETCH(bool, druha);
        const Scenar s = scenare().value(scenar);
        jedineRadky(Druh(druh));
        const Vypis pred = vypis();
        // What the other station left: what the save must keep.
        Vypis zaDruhou;
        if (druha)
            g_predUlozenim = [&] {
                zapisDruheStanice();
                zaDruhou = vypis();
            };
        QStringList chyby, prompty;
        {
            ScriptedPrompt p;
            p.allowUnscripted();
            if (s.Odpoved)
                p.answer(s.Odpoved);
            g_nalezy.clear();
            s.Prace(Klice{druh}, zmenit);
            g_predUlozenim = nullptr;
            if (QTest::currentTestFailed())
                return;
            prompty = p.texts();
            chyby = g_nalezy;
        }
        if (druha && zaDruhou.isEmpty())
            QFAIL("the way pressed no save key");
        if (druha && !s.OdmitaZmenene.isEmpty()) {
            QVERIFY2(prompty.join('\n').contains(s.OdmitaZmenene), qPrintable(prompty.join(" | ")));
            chyby.removeAll("the form did not save");
            zmenit = false;
        }
        Vypis ocekavano = druha ? zaDruhou : pred;
        for (const Scenar::Nahrazeni &n : s.Nahrazuje) {
            const QString klic = "integer:" + QString::number((Klice{druh}.*n.klic)());
            QMap<QString, Radek> &radky = ocekavano[n.tabulka];
            radky.removeIf([&](QMap<QString, Radek>::iterator r) { return r.value().value(n.sloupec) == klic; });
            for (auto r = pred[n.tabulka].cbegin(); r != pred[n.tabulka].cend(); ++r)
                if (r->value(n.sloupec) == klic)
                    radky.insert(r.key(), *r);
        }
        g_nacteno = &pred;
        // The change: the field typed into holds the text typed, at the end of the text the form
        // loaded or in its place; the other cells it names may follow it.
        bool zmeneno = !zmenit;
        QString zapsano;
        QStringList povolene;
        for (const Rozdil &r : rozdil(ocekavano, vypis())) {
            if (r.pravidlo) {
                povolene << r.text() + " (" + r.pravidlo + ")";
                continue;
            }
            // The field typed into changes in one row; the cells that follow it may change in others.
            const QString bunka = r.tabulka + " " + r.sloupec;
            if (zmenit && bunka == s.Zmena.first() && !zmeneno) {
                const QString nactena = pred.value(r.tabulka).value(r.klic).value(r.sloupec);
                const QString puvodni = nactena == "NULL" ? QString() : obsah(nactena);
                zmeneno = s.Text.isEmpty() || obsah(r.po) == s.Text || obsah(r.po) == puvodni + s.Text;
                zapsano = r.text();
                if (zmeneno)
                    continue;
            }
            if (!zmenit || !s.Zmena.contains(bunka) || bunka == s.Zmena.first())
                chyby << r.text();
        }
        if (!zmeneno)
            chyby << s.Zmena.first() + " does not hold what was typed: " + (zapsano.isEmpty() ? "unchanged" : zapsano);
        g_nacteno = nullptr;
        const QString zprava = chyby.join('\n') + "\nallowed: " + povolene.join('\n') + "\nprompts: " + prompty.join(" | ");
        QVERIFY2(chyby.isEmpty(), qPrintable(zprava));
    }
};

QTEST_MAIN(TestBezZmeny)
#include "tst_bezzmeny.moc"
