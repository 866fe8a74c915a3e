/*
 * Holds the data model as declarations in code and turns them into SQL for either engine. The
 * column texts are parsed into one list of table definitions, built on the first call of schema()
 * and kept unchanged after that, so lookups can hand out pointers into it. Creation statements,
 * index statements and default rows are derived from that list, with quoting and type names left
 * to the Database passed in. On a new database the tables come first (VytvorTabulky) and their
 * rows second (VlozVychoziData). DoplnIndexy and DoplnCiselnik work on an existing one and add
 * just what is absent.
 */
#include "Schema.h"
#include <algorithm>
#include <cctype>
#include <QHash>
#include <QSet>
#include "helpers/Chyby.h"
#include "helpers/Lib.h"
#include "Session.h"
#include <QPair>
#include <QVariantMap>

// One column as it is declared: "Name Type[(n)][ NOT NULL]". Read by hand: every start
// reads the whole schema to check the data against it.
static SloupecDef sloupec(QLatin1String decl)
{
    // Type words are matched whole and with their case, so "Varchar" would stop the program. A new
    // TypPole needs its word here and its class in tridaTypu.
    static const std::pair<QLatin1String, TypPole> typy[] = {
        {QLatin1String("Integer"), TypPole::Integer}, {QLatin1String("Short"), TypPole::Short},
        {QLatin1String("Byte"), TypPole::Byte}, {QLatin1String("Currency"), TypPole::Currency},
        {QLatin1String("Single"), TypPole::Single}, {QLatin1String("Float"), TypPole::Float},
        {QLatin1String("VarChar"), TypPole::VarChar}, {QLatin1String("Char"), TypPole::Char},
        {QLatin1String("LongChar"), TypPole::LongChar}, {QLatin1String("Date"), TypPole::Date},
        {QLatin1String("Bit"), TypPole::Bit}};
    const qsizetype mezera = decl.indexOf(u' ');
    QLatin1String typ = decl.mid(mezera + 1);
    const bool notNull = typ.endsWith(QLatin1String(" NOT NULL"));
    // The nine characters include the space before NOT. The suffix has to go before the bracket is
    // read, because the length is cut out by counting from the end: "VarChar(200) NOT NULL" must
    // first become "VarChar(200)".
    if (notNull)
        typ.chop(9);
    // Stays 0 for a type declared without a bracket, such as Integer or LongChar, and is passed on
    // to nazevTypu like that.
    int delka = 0;
    bool ok = mezera > 0;
    if (const qsizetype zavorka = typ.indexOf(u'('); zavorka >= 0) {
        ok = ok && typ.endsWith(u')');
        // Takes what stands between the brackets: for "VarChar(14)" the bracket is at 7 and the
        // size is 11, so 2 characters from position 8 give 14. The truncation after it leaves the
        // bare "VarChar" for the search in typy.
        delka = QByteArrayView(typ.mid(zavorka + 1, typ.size() - zavorka - 2)).toInt(&ok);
        typ.truncate(zavorka);
    }
    const QLatin1String nazev = decl.left(mezera);
    // Names are limited to ASCII letters, digits and the underscore. The cast to unsigned char is
    // needed because isalnum is undefined for negative char values.
    ok = ok && std::all_of(nazev.begin(), nazev.end(), [](char z) { return std::isalnum(static_cast<unsigned char>(z)) || z == '_'; });
    const auto t = std::find_if(std::begin(typy), std::end(typy), [&](const auto &p) { return p.first == typ; });
    // A bad declaration is a mistake in this source and not in the data, so it ends the program
    // instead of raising an error. As qFatal does not return, t can be dereferenced below.
    if (!ok || t == std::end(typy))
        qFatal("bad column declaration: %s", decl.data());
    return {QString(nazev), t->second, delka, notNull};
}

// Parses a table's declarations in the order given, which is also the order of the columns in
// CREATE TABLE and in the rows vlozRadek inserts.
static QList<SloupecDef> sloupce(std::initializer_list<const char *> decls)
{
    QList<SloupecDef> out;
    out.reserve(decls.size());
    for (const char *d : decls)
        out << sloupec(QLatin1String(d));
    return out;
}

// Numbered columns: prefix1 .. prefixN of one type.
static QList<SloupecDef> rada(const QString &prefix, int n, TypPole typ)
{
    // Numbering starts at 1 and includes n: rada("I", 65, ...) gives I1 to I65. The columns carry
    // no length and are not declared NOT NULL, so a type that needs a length does not fit here.
    QList<SloupecDef> out;
    for (int i = 1; i <= n; ++i)
        out.append({prefix + QString::number(i), typ});
    return out;
}

// The indexes beyond the primary keys, declared apart from the tables (those of a table
// together), so that the start checks the data's indexes without building the whole schema.
namespace {
// An initializer_list does not own its elements. The rows are written directly in the static array
// below, which keeps their column names alive; a row copied out of a temporary would be left
// pointing at names that are gone.
struct IndexTabulky
{
    const char *tabulka, *nazev;
    std::initializer_list<const char *> sloupce;
};
} // namespace
// Tables must be spelled exactly as in sestavTabulky, since sestavSchema compares them with their
// case. Rows of one table stay next to each other, like the two of K_Ubytovani; apart, they would
// cost DoplnIndexy another reading of that table's indexes.
static const IndexTabulky IndexyDat[] = {
    {"F_ProvCK", "F_ProvCK_Zkr", {"Zkratka"}},
    {"K_Katalog", "K_KatalogS", {"Stat", "Ident"}},
    {"K_Smlouva", "K_SmlouvaZ", {"InterZ"}},
    {"K_Ubytovani", "K_Ubytovani_IX", {"InterZak"}},
    {"K_Ubytovani", "K_UbytovaniK", {"InterKat"}},
};

// Converts a row to the form kept in TabulkaDef. The order of the columns is kept, and it matters
// in an index of several columns such as Stat, Ident.
static IndexDef indexDef(const IndexTabulky &ix)
{
    IndexDef out{ix.nazev, {}};
    for (const char *s : ix.sloupce)
        out.sloupce << s;
    return out;
}

static QList<TabulkaDef> sestavTabulky()
{
    // Shared by F_PrijDokl and F_VydDokl: a column changed here changes in both. The same goes for
    // polozka (K_Cena and K_Sleva) and smlouvaPolozka (K_SmlouvaCeny and K_SmlouvaSlevy).
    const QList<SloupecDef> doklad = sloupce({
        "Inter Integer NOT NULL", "Datum Date", "Doklad Short", "InterS Integer", "Kc Currency", "KcDan Currency",
        "ICO VarChar(14)", "DIC VarChar(15)", "Nazev VarChar(60)", "Jmeno VarChar(60)", "Ulice VarChar(40)",
        "Mesto VarChar(40)", "PSC Char(5)", "Zajezd VarChar(80)", "Termin VarChar(50)", "InterZ Integer",
        "Pozn VarChar(50)", "Storno Bit", "VS VarChar(10)"});
    const QList<SloupecDef> polozka = sloupce({
        "InterKat Integer", "Poradi Short", "Ident Integer", "Popis VarChar(50)", "Cena1 Currency", "Zaklad Bit"});
    const QList<SloupecDef> smlouvaPolozka = sloupce({"Inter Integer", "InterZak Integer", "Poradi Short", "Ident Integer"});
    QList<SloupecDef> rocniky = rada("Rok", 9, TypPole::Bit);
    // Rok0 is added after Rok9, so the ten flags stand in F_Zakaz in the order 1 to 9, then 0.
    rocniky.append({"Rok0", TypPole::Bit});

    // After the columns come the name of the primary key, its columns and the indexes. The indexes
    // are left empty here and filled in by sestavSchema. Empty key columns mean a table without a
    // primary key. A key column need not be declared NOT NULL, as in F_Ubytovani: the key itself
    // refuses NULL in the tables that prikazyTabulky creates.
    return {
        {"F_Majitel", sloupce({
            "Ico VarChar(14)", "Dic VarChar(15)", "Nazev VarChar(40)", "Ulice VarChar(40)", "Mesto VarChar(40)",
            "Psc Char(5)",
            "PredUcet1 Char(6)", "Ucet1 VarChar(10)", "KodB1 Char(4)", "Banka1 VarChar(40)",
            "PredUcet2 Char(6)", "Ucet2 VarChar(10)", "KodB2 Char(4)", "Banka2 VarChar(40)",
            "PredUcet3 Char(6)", "Ucet3 VarChar(10)", "KodB3 Char(4)", "Banka3 VarChar(40)",
            "Dph Bit", "TiskPoznamka VarChar(200)", "Telefon VarChar(100)", "Www VarChar(40)", "Email VarChar(40)",
            "Mena Char(3)", "Registrace VarChar(70)", "Kurz Single",
            "Iban1 VarChar(40)", "Bic1 VarChar(40)", "Iban2 VarChar(40)", "Bic2 VarChar(40)",
            "Iban3 VarChar(40)", "Bic3 VarChar(40)", "Fax VarChar(100)"}), {}, {}, {}},
        {"F_Organ", sloupce({
            "Inter Integer NOT NULL", "ICO VarChar(14)", "DIC VarChar(15)", "Nazev VarChar(60)", "Jmeno VarChar(60)",
            "Ulice VarChar(40)", "Mesto VarChar(40)", "PSC Char(5)", "Telefon VarChar(20)", "Fax VarChar(20)",
            "EMail VarChar(40)", "Sleva Byte", "PredUcet Char(6)", "Ucet VarChar(10)", "KodB Char(4)"}),
            "F_Organ_PK", {"Inter"}, {}},
        {"F_PrijDokl", doklad, "F_PrijDokl_PK", {"Inter"}, {}},
        {"F_VydDokl", doklad, "F_VydDokl_PK", {"Inter"}, {}},
        {"F_ProvCK", sloupce({
            "Inter Integer NOT NULL", "ICO VarChar(14)", "DIC VarChar(15)", "Zkratka VarChar(10)", "Nazev VarChar(60)",
            "Jmeno VarChar(60)", "Ulice VarChar(40)", "Mesto VarChar(40)", "PSC Char(5)", "Telefon VarChar(20)",
            "Fax VarChar(20)", "EMail VarChar(40)", "WWW VarChar(40)"}),
            "F_ProvCK_PK", {"Inter"}, {}},
        {"F_Ubytovani", sloupce({
            "InterStat Integer", "Tridit Short", "Ubytovani VarChar(30)", "Jednotka VarChar(30)", "Luzka Byte",
            "Pristylky Byte"}), "F_Ubytovani_PK", {"InterStat", "Tridit"}, {}},
        {"F_VyfA", sloupce({
            "Inter Integer NOT NULL", "Rok Short", "Faktura VarChar(10)", "Kc Currency", "KcDan Currency",
            "ICO VarChar(14)", "DIC VarChar(15)", "Nazev VarChar(60)", "Jmeno VarChar(60)", "Ulice VarChar(40)",
            "Mesto VarChar(40)", "PSC Char(5)", "DVystav Date", "DDan Date", "DSplat Date", "Smlouva VarChar(12)",
            "KS VarChar(6)", "PredUcet VarChar(6)", "Ucet VarChar(15)", "KodB Char(4)", "Banka VarChar(40)",
            "FUhrady VarChar(25)", "ZpDopravy VarChar(40)", "Prijemce VarChar(40)", "MUrceni VarChar(40)",
            "Pozn VarChar(50)", "Sleva Byte", "Zaplaceno Currency", "Zaloha VarChar(50)", "ZalohaKc Currency",
            "Skupina VarChar(5)", "TypFa Char(1)", "Registrace VarChar(70)", "DruhFa Char(1)", "iban VarChar(40)",
            "bic VarChar(40)"}), "F_VyfA_PK", {"Inter"}, {}},
        {"F_VyfB", sloupce({
            "Inter Integer NOT NULL", "Radek Short NOT NULL", "Ident VarChar(20)", "Pozn VarChar(90)",
            "Mnozstvi Float", "MJ Char(3)", "KcMJ Currency", "KcSleva Currency", "ProcDane Single",
            "KcDan Currency", "Kc Currency", "Provedeni Byte"}), "F_VyfB_P", {"Inter", "Radek"}, {}},
        {"F_Zakaz", sloupce({
            "Inter Integer NOT NULL", "Pas VarChar(10)", "Jmeno VarChar(25)", "Prijmeni VarChar(25)",
            "Titul VarChar(20)", "DatNarozeni Date", "RCislo VarChar(12)", "Ulice VarChar(35)", "Mesto VarChar(35)",
            "PSC Char(5)", "Telefon VarChar(30)", "Telefon2 VarChar(30)", "Firma VarChar(35)"})
            + rocniky + sloupce({"Pozn VarChar(50)", "Vedouci Bit", "MistoNarozeni VarChar(35)",
            "Email VarChar(35)", "Druh Char(1)"}), "F_Zakaz_PK", {"Inter"}, {}},
        {"K_Autobus", sloupce({"InterKat Integer NOT NULL", "InterAut Integer"})
            + rada("I", 65, TypPole::Integer) + sloupce({"PictureName VarChar(70)"}), "K_Autobus_PK", {"InterKat"}, {}},
        {"K_Cena", polozka, "K_Cena_PK", {"InterKat", "Poradi"}, {}},
        {"K_Sleva", polozka, "K_Sleva_PK", {"InterKat", "Poradi"}, {}},
        {"K_Images", sloupce({
            "Inter Integer", "Poradi Byte", "PoradiX Byte", "PictureName VarChar(70)", "Popis VarChar(50)"}),
            {}, {}, {}},
        {"K_Katalog", sloupce({
            "Inter Integer NOT NULL", "Stat Char(3)", "Ident VarChar(20)", "Nazev VarChar(65)", "Od Date", "Do Date",
            "Dny Short", "Cena Currency", "Stav Char(1)", "PocetMist Short", "Obsazeno Short", "Rezervace Short",
            "Volne Short", "Nahradnici Short", "Dopravce VarChar(30)", "Pruvodce VarChar(30)", "Pozn VarChar(50)",
            "Typ Char(1)", "Pojisteni Bit", "PocetMistA Short", "VlDoprava Bit", "UbytOd Date", "UbytDo Date",
            "Ridic VarChar(30)"}), "K_Katalog_PK", {"Inter"}, {}},
        {"K_PopisKatalogu", sloupce({"Inter Integer NOT NULL", "Popis LongChar"}), "K_PopisKatalogu_PK", {"Inter"}, {}},
        {"K_Rezervace", sloupce({
            "InterZ Integer", "Poradi Short", "InterZak Integer", "Rezervace Short", "DatRezervace Date",
            "VlDoprava Bit", "PoznR VarChar(50)"}), "K_Rezervace_PK", {"InterZ", "Poradi"}, {}},
        {"K_Smlouva", sloupce({
            "Inter Integer", "Ident Integer", "InterZ Integer", "InterZak Integer", "Nastup VarChar(50)", "Datum Date",
            "Cena Currency", "ZalohaKc Currency", "ZalohaDo Date", "ZalohaZ Date", "Platba Currency",
            "DoplatekKc Currency", "DoplatekDo Date", "DoplatekZ Date", "Pozn1 LongChar", "Pozn2 LongChar",
            "Pozn3 LongChar", "VlDoprava Bit", "CK Char(10)", "ProvizeCK Currency", "Internet Bit", "VS VarChar(15)"}),
            "K_Smlouva_PK", {"Inter"}, {}},
        {"K_SmlouvaCeny", smlouvaPolozka, "K_SmlouvaCeny_PK", {"Inter", "InterZak", "Poradi"}, {}},
        {"K_SmlouvaSlevy", smlouvaPolozka, "K_SmlouvaSlevy_PK", {"Inter", "InterZak", "Poradi"}, {}},
        // Constraint and index names share one name space with the tables on both engines,
        // so the key cannot bear its table's name.
        {"K_SmlouvaCestujici", sloupce({
            "Inter Integer", "Poradi Short", "InterZak Integer", "Cena Currency", "Sleva Currency",
            "Skupina VarChar(10)", "NastMisto VarChar(50)", "Pojisteni Bit"}),
            "K_SmlouvaCestujici_PK", {"Inter", "Poradi"}, {}},
        {"K_Staty", sloupce({"Inter Integer", "Stat Char(3) NOT NULL", "Popis VarChar(50)"}), "K_Staty_PK", {"Stat"}, {}},
        {"K_Ubytovani", sloupce({
            "InterKat Integer NOT NULL", "Ubytovani VarChar(30)", "TriditJednotka Short", "Jednotka VarChar(30)",
            "Tridit Short", "InterZak Integer", "Od Date", "Do Date"}),
            {}, {}, {}},
        {"S_Autobus", sloupce({"Inter Integer NOT NULL", "Typ VarChar(50)"}) + rada("I", 65, TypPole::Short),
            "S_Autobus_PK", {"Inter"}, {}},
        {"S_CisA", sloupce({"Ciselnik VarChar(25) NOT NULL", "Nazev VarChar(50)", "Typ Char(1)", "Aktual Bit"}),
            "S_CisA_PK", {"Ciselnik"}, {}},
        {"S_CisB", sloupce({
            "Ciselnik VarChar(25) NOT NULL", "Tridit Short NOT NULL", "Hodnota VarChar(50)", "Ext1 VarChar(20)",
            "Ext2 VarChar(20)", "Popis VarChar(50)"}), "S_CisB_PK", {"Ciselnik", "Tridit"}, {}},
        {"S_Funkce", sloupce({"KodFunkce VarChar(20)", "Popis VarChar(50)"}), {}, {}, {}},
        // ColName holds qualified field names such as "S_CisB.Hodnota".
        {"S_Grid", sloupce({
            "Tridit Byte", "Nazev VarChar(20)", "Zarovnani Char(1)", "ColWidth Integer", "ColName VarChar(64)",
            "GridName VarChar(30)", "Login VarChar(20)"}), {}, {}, {}},
        {"S_Kont", sloupce({
            "Stanice VarChar(30)", "Login VarChar(20)", "DPrihlas Date", "AplKod VarChar(10)",
            "Aplikace VarChar(30)"}), {}, {}, {}},
        {"S_Param", sloupce({
            "Inter Integer", "Faktura Integer", "PrijDokl Integer", "PodporaKopii Bit", "CislovatFa Bit",
            "Smlouva Integer", "Verze VarChar(10)", "SmlouvaZalohaP Single", "SmlouvaZalohaS Short",
            "SmlouvaZalohaSD Byte", "SmlouvaDoplatekS Short", "SmlouvaDoplatekSD Byte", "RezervaceDny Byte",
            "RezervaceMax Byte", "SmlouvaPoznamka LongChar", "OkrCele Bit", "OkrDole Bit", "Logo VarChar(100)",
            "UdrzbaDat Date", "WPrenos Bit", "VydDokl Integer", "SmlouvaVS Integer", "Razitko VarChar(100)"}),
            {}, {}, {}},
        {"S_Prist", sloupce({"Login VarChar(20)", "KodFunkce VarChar(20)"}), {}, {}, {}},
        {"S_Stitky", sloupce({
            "SH Short", "SL Short", "SpaceT Short", "SpaceL Short", "SpaceH Short", "SpaceV Short", "Width Short",
            "Height Short", "Cary Bit"}), {}, {}, {}},
        // Pristup is wide enough for a password hash.
        {"S_Users", sloupce({
            "Login VarChar(20) NOT NULL", "Jmeno VarChar(30)", "Prijmeni VarChar(30)", "Pristup VarChar(200) NOT NULL",
            "Zmena Char(1)"}), "S_Users_p", {"Login"}, {}},
        {"W_Objednavka", sloupce({
            "Id Integer NOT NULL", "Vzkaz LongChar", "Datum_Podani Date", "Datum_Stornovani Date",
            "Datum_Zpracovani Date", "Datum_Vyrizeni Date", "Id_Objednavatel Integer", "Id_Termin Integer",
            "Id_Nastupni_Misto Integer", "Znacka Char(1)", "Id_Zajezd VarChar(30)", "Nastupni_misto VarChar(50)"}),
            "W_Objednavka_PK", {"Id"}, {}},
        {"W_Osoba", sloupce({
            "Id Integer NOT NULL", "Id_Owner Integer", "Jmeno VarChar(25)", "Prijmeni VarChar(25)",
            "Rodne_Cislo VarChar(12)", "Datum_Narozeni Date", "Telefon_Domu VarChar(30)",
            "Telefon_Zamestnani VarChar(35)", "Telefon_Mobilni VarChar(30)", "Email VarChar(35)", "Mesto VarChar(35)",
            "Ulice VarChar(35)", "Cislo_Domu VarChar(35)", "PSC Char(5)", "Cislo_Pasu VarChar(30)",
            "Cislo_Obcanskeho_Prukazu VarChar(30)", "Misto_Narozeni VarChar(35)"}), "W_Osoba_PK", {"Id"}, {}},
        {"W_Misto", sloupce({"Id Integer NOT NULL", "Nazev VarChar(50)", "Url VarChar(100)"}), "W_Misto_PK", {"Id"}, {}},
        {"W_Termin", sloupce({
            "Id Integer NOT NULL", "Kod VarChar(15)", "Cena Currency", "Pocet_Mist Short", "Jiz_Obsazeno Bit",
            "Termin_Od Date", "Termin_Do Date", "Id_Typ_Dopravy Integer", "Id_Oznaceni_terminu Integer",
            "Id_Owner Integer"}), "W_Termin_PK", {"Id"}, {}},
        {"W_Priplatek", sloupce({"Id Integer NOT NULL", "Nazev VarChar(50)", "Cena Currency"}),
            "W_Priplatek_PK", {"Id"}, {}},
        {"W_ObjPriplatek", sloupce({
            "Id Integer NOT NULL", "Pocet Short", "Id_Objednavka Integer", "Id_Priplatek Integer"}),
            "W_ObjPriplatek_PK", {"Id"}, {}},
        {"W_Zajezd", sloupce({
            "Id Integer NOT NULL", "Nazev VarChar(80)", "Uvodni_Text LongChar", "Detailni_Text LongChar",
            "Obrazek VarChar(50)", "Cena Currency", "Id_Typ_Ubytovani Integer", "Id_Typ_Zajezdu Integer",
            "Id_Oblast Integer"}), "W_Zajezd_PK", {"Id"}, {}},
        {"W_Prenos", sloupce({"Id Integer NOT NULL", "Typ Byte"}), {}, {}, {}},
    };
}

static QList<TabulkaDef> sestavSchema()
{
    QList<TabulkaDef> out = sestavTabulky();
    // Joins the two declarations. An index whose table name matches none adds nothing to the
    // schema, and K_Ubytovani collects both of its rows in the order of IndexyDat.
    for (const IndexTabulky &ix : IndexyDat)
        for (TabulkaDef &t : out)
            if (t.nazev == ix.tabulka)
                t.indexy << indexDef(ix);
    return out;
}

// The list is built once, on the first call, and lives until the program ends. It must never be
// changed or replaced: najdiTabulku and TabulkaDef::sloupec keep pointers to its tables and
// columns.
const QList<TabulkaDef> &schema()
{
    static const QList<TabulkaDef> s = sestavSchema();
    return s;
}

// Saves and checks ask for the schema's tables and columns by name again and again: they are
// indexed once, by the name in lower case (every name is ASCII).
const SloupecDef *TabulkaDef::sloupec(const QString &jmeno) const
{
    // The outer key is the address of the table object, not its name, which is why it works just
    // for the objects inside schema(). The inner values point to the columns in that same list.
    static const QHash<const TabulkaDef *, QHash<QString, const SloupecDef *>> index = [] {
        QHash<const TabulkaDef *, QHash<QString, const SloupecDef *>> out;
        for (const TabulkaDef &t : schema())
            for (const SloupecDef &s : t.sloupce)
                out[&t].insert(s.nazev.toLower(), &s);
        return out;
    }();
    // A table of the schema is answered from the index alone. A column it does not have gives
    // nullptr here, as value() returns an empty pointer for an absent key, and the search below is
    // not tried.
    if (const auto t = index.constFind(this); t != index.constEnd())
        return t->value(jmeno.toLower());
    // A table described elsewhere (read from a database).
    for (const SloupecDef &s : sloupce)
        if (s.nazev.compare(jmeno, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Finds a table by name regardless of case, through an index built on the first call. The pointer
// stays valid for the whole run; an unknown name gives nullptr, which the caller has to expect
// unless the name is fixed in the code.
const TabulkaDef *najdiTabulku(const QString &nazev)
{
    static const QHash<QString, const TabulkaDef *> index = [] {
        QHash<QString, const TabulkaDef *> out;
        for (const TabulkaDef &t : schema())
            out.insert(t.nazev.toLower(), &t);
        return out;
    }();
    return index.value(nazev.toLower());
}

// Bit falls in Jine together with dates and long texts, not among the numbers, so code that wants
// 0 for flags has to test for Bit as well, as vlozRadek does.
TridaTypu tridaTypu(TypPole typ)
{
    // The cases are written out without a default, so that a compiler with switch warnings on can
    // point to a TypPole added later and not classified here.
    switch (typ) {
    case TypPole::Integer: case TypPole::Short: case TypPole::Byte:
    case TypPole::Currency: case TypPole::Single: case TypPole::Float:
        return TridaTypu::Cislo;
    case TypPole::VarChar: case TypPole::Char:
        return TridaTypu::Text;
    case TypPole::LongChar: case TypPole::Date: case TypPole::Bit:
        break;
    }
    return TridaTypu::Jine;
}

// Names come in the order of the schema, with W_Prenos at the end. That differs from the order of
// creation, where PrikazyVytvoreni moves it forward.
QStringList SeznamTabulek()
{
    QStringList out;
    for (const TabulkaDef &t : schema())
        out << t.nazev;
    return out;
}

static QString quoteList(const Database &d, const QStringList &names)
{
    QStringList q;
    for (const QString &n : names)
        q << d.quoteId(n);
    return q.join(", ");
}

// Used both for new tables and by DoplnIndexy, so an index added later gets the same statement as
// one made together with its table.
static QString prikazIndexu(const Database &d, const QString &Tabulka, const IndexDef &ix)
{
    return "CREATE INDEX " + d.quoteId(ix.nazev) + " ON " + d.quoteId(Tabulka) + " (" + quoteList(d, ix.sloupce) + ")";
}

// Appends the CREATE TABLE and then its indexes, which need the table to exist. The statements are
// therefore to be run in the order of out.
static void prikazyTabulky(const Database &d, const TabulkaDef &t, QStringList &out)
{
    QStringList cols;
    // "Stat Char(3) NOT NULL" becomes the quoted name, the engine's own type for a Char of 3, and
    // NOT NULL. The length is passed for every type, 0 where none was declared.
    for (const SloupecDef &s : t.sloupce)
        cols << d.quoteId(s.nazev) + ' ' + d.nazevTypu(s.typ, s.delka) + (s.notNull ? " NOT NULL" : "");
    QString sql = "CREATE TABLE " + d.quoteId(t.nazev) + " (" + cols.join(", ");
    // Tables without a key, such as K_Images, get no constraint and on SQLite keep their rowid,
    // because WITHOUT ROWID is an error there without a primary key.
    if (!t.pk.isEmpty())
        sql += ", CONSTRAINT " + d.quoteId(t.pkNazev) + " PRIMARY KEY (" + quoteList(d, t.pk) + ")";
    sql += ')';
    // Without a rowid a one-column INTEGER key is no alias of the rowid, which would fill a
    // missing key by itself, and key columns refuse NULL as on PostgreSQL.
    if (!t.pk.isEmpty() && d.engine() == Database::SQLite)
        sql += " WITHOUT ROWID";
    out << sql;
    for (const IndexDef &ix : t.indexy)
        out << prikazIndexu(d, t.nazev, ix);
}

QStringList PrikazyVytvoreni(const Database &d)
{
    // The staging acknowledgements follow the orders they acknowledge.
    QStringList out;
    for (const TabulkaDef &t : schema()) {
        // Left out at its own place and added right after W_Objednavka below. The two conditions
        // belong together: without this one the table would be created twice, without the other
        // not at all.
        if (t.nazev == "W_Prenos")
            continue;
        prikazyTabulky(d, t, out);
        if (t.nazev == "W_Objednavka")
            prikazyTabulky(d, *najdiTabulku("W_Prenos"), out);
    }
    return out;
}

// The statements have no IF NOT EXISTS, so the tables must not be there yet. No transaction is
// opened here; a caller that wants all tables or none has to open one.
void VytvorTabulky(Database &d)
{
    for (const QString &sql : PrikazyVytvoreni(d))
        d.Execute(sql);
}

// Compares names only: an index that bears the declared name over other columns counts as present
// and is left as it is. Running it again on a complete database creates nothing.
void DoplnIndexy(Database &d)
{
    QString tabulka;
    QSet<QString> ma;
    for (const IndexTabulky &ix : IndexyDat) {
        // The declared indexes go by table: each table's indexes are read once.
        if (tabulka != ix.tabulka) {
            // The empty starting name makes the first row read its table's indexes. The set is not
            // updated after a CREATE INDEX, which is enough as long as the names declared for one
            // table differ.
            tabulka = ix.tabulka;
            ma.clear();
            for (const Database::Index &i : d.Indexy(tabulka))
                ma << i.name.toLower();
        }
        // Both sides are put in lower case, because the PostgreSQL side quotes names in lower case
        // (uvozeny) and so gives them back changed.
        if (!ma.contains(QString(ix.nazev).toLower()))
            d.Execute(prikazIndexu(d, tabulka, indexDef(ix)));
    }
}

// ---- rows of a new data file -------------------------------------------------------------

struct Polozka
{
    // Filled by position in ciselniky(): {"12", "2", "", "Snížená sazba"} sets hodnota, ext1, ext2
    // and popis. A field put in between would shift the values in every list.
    QString hodnota, ext1, ext2, popis;
};

struct Ciselnik
{
    // The title, stored in S_CisA.Nazev. The key that the items refer to is the first member of
    // the pair in ciselniky().
    QString nazev;
    // The position in the list becomes Tridit, so inserting an item in the middle renumbers those
    // after it in databases created from then on.
    QList<Polozka> polozky; // Tridit 1, 2, ...
};

// The town of the starting town list; its bus station is the one boarding place.
static const QString VychoziMesto = QStringLiteral("Praha");
static const QString VychoziPsc = QStringLiteral("11000");

// Built on the first call because it uses VychoziMesto and VychoziPsc, which are set during the
// program's static initialisation. It must not be called from the initialisation of a static in
// another source file, whose order against this one is not fixed.
static const QList<QPair<QString, Ciselnik>> &ciselniky()
{
    static const QList<QPair<QString, Ciselnik>> c = {
        {"mesta", {"Města", {{"", "", "", ""}, {VychoziMesto, VychoziPsc, "", ""}}}},
        {"druhpoj", {"Druh pojištění", {{"", "", "", "Neuvedeno"}, {"Kompletní", "", "", "Kompletní"}}}},
        {"textycen", {"Předdefinované texty příplatků a slev", {{"Základní cena", "", "", ""}}}},
        {"nastmista", {"Nástupní místa", {{VychoziMesto + " - aut.nádraží", "", "", ""}}}},
        {"Dan", {"Sazby DPH", {{"12", "2", "", "Snížená sazba"}, {"21", "3", "", "Základní sazba"}}}},
        {"formauhrady", {"Formy úhrady", {{"Převodním příkazem", "", "", ""}, {"Hotově", "1", "", ""}}}},
        {"ks", {"Konstantní symboly", {{"0308", "", "", "Služby"}}}},
        {"měna", {"Měny", {{"CZK", "", "", "Česká koruna"}, {"EUR", "", "", "Euro"}, {"USD", "", "", "Americký dolar"}}}},
    };
    return c;
}

// The keys serve both as the full set for a new database and as the check in DoplnCiselnik. They
// are compared exactly, including the capital in "Dan" and the accent in "měna".
QStringList VychoziCiselniky()
{
    QStringList out;
    for (const auto &c : ciselniky())
        out << c.first;
    return out;
}

// Rows of Sloupcu bound values each, with the same Konstanty after them, in one statement:
// a statement costs a round trip to a server.
static void vlozRadky(Database &d, const QString &Prikaz, int Sloupcu, const QVariantList &Hodnoty,
                      const QString &Konstanty = QString())
{
    QStringList sloupce(Sloupcu, "?");
    if (!Konstanty.isEmpty())
        sloupce << Konstanty;
    // With two columns and the constants "'C', 1" a row reads (?, ?, 'C', 1). Konstanty goes into
    // the statement as it stands, so it has to be finished SQL.
    const QString radek = '(' + sloupce.join(", ") + ')';
    // The number of rows comes from the values: the eight code lists give 16 values, and 16 / 2
    // makes eight rows. The values must fill whole rows and there must be at least one, otherwise
    // the statement ends after VALUES.
    d.Execute(Prikaz + QStringList(Hodnoty.size() / Sloupcu, radek).join(", "), Hodnoty);
}

// The code lists named, with their items, in two statements.
static void vlozCiselniky(Database &d, const QStringList &Nazvy)
{
    QVariantList seznamy, polozky;
    for (const auto &c : ciselniky()) {
        // A name that is not among the starting lists is skipped without notice. DoplnCiselnik
        // therefore checks its name first, which also ensures that there are rows to insert.
        if (!Nazvy.contains(c.first))
            continue;
        seznamy << c.first << c.second.nazev;
        // Counts from 1 again in each list, which keeps the key of S_CisB (Ciselnik, Tridit)
        // unique. "Dan" gives row 1 for "12" and row 2 for "21".
        int tridit = 0;
        for (const Polozka &p : c.second.polozky)
            polozky << c.first << ++tridit << p.hodnota << p.ext1 << p.ext2 << p.popis;
    }
    vlozRadky(d, "INSERT INTO S_CisA (Ciselnik, Nazev, Typ, Aktual) VALUES ", 2, seznamy, "'C', 1");
    vlozRadky(d, "INSERT INTO S_CisB (Ciselnik, Tridit, Hodnota, Ext1, Ext2, Popis) VALUES ", 6, polozky);
}

void DoplnCiselnik(Database &d, const QString &ciselnik)
{
    if (!VychoziCiselniky().contains(ciselnik))
        throw KelvorError(Chyba::Neplatne, "Schema", QString("Neznámý číselník: %1").arg(ciselnik));
    // The row in S_CisA decides. A list that has one is left alone even if its items were changed
    // or deleted, so the user's own edits are not overwritten.
    if (d.Scalar("SELECT count(*) FROM S_CisA WHERE Ciselnik=?", {ciselnik}).toInt() == 0)
        vlozCiselniky(d, {ciselnik});
}

// The function codes that rights can be denied for, with their descriptions.
static const QList<QPair<QString, QString>> funkce = {
    {"aktodb", "Fakturace - aktualizace firem"},
    {"proodb", "Fakturace - prohlížení firem"},
    {"navfak", "Fakturace - nová faktura"},
    {"platbafak", "Fakturace - platba faktury"},
    {"prehfak", "Fakturace - přehled faktur"},
    {"rozfak", "Fakturace - rozbory faktur"},
    {"prokat", "Katalog - aktuální zájezdy"},
    {"aktkat", "Katalog - aktualizace zájezdů"},
    {"zajpla", "Katalog - platby zájezdu"},
    {"zajzak", "Katalog - rezervace a účastníci zájezdu"},
    {"proprov", "Provizní prodej - aktuální zájezdy"},
    {"aktdefuby", "Ubytování - aktualizace"},
    {"prodefuby", "Ubytování - prohlížení"},
    {"aktpri", "Pokladní doklady - aktualizace"},
    {"propri", "Pokladní doklady - příjmové doklady"},
    {"aktsta", "Státy - aktualizace"},
    {"prosta", "Státy - prohlížení"},
    {"aktzak", "Zákazníci - aktualizace"},
    {"prozak", "Zákazníci - prohlížení"},
    {"cis", "Systém - parametry"},
    {"aktmaj", "Systém - majitel"},
    {"uzi", "Systém - aktualizace uživatelů"},
    {"archzal", "Archivace - záloha na pevný disk"},
    {"archobn", "Archivace - obnova z pevného disku"},
    {"aktaut", "Zájezd - aktualizace obsazení autobusu"},
    {"proaut", "Zájezd - prohlížení obsazení autobusu"},
    {"aktubyt", "Zájezd - aktualizace ubytování"},
    {"proubyt", "Zájezd - prohlížení ubytování"},
};

// A row of every column of the table: the given values, '' for other texts, 0 for other
// numbers and flags, NULL for dates.
static void vlozRadek(Database &d, const QString &tabulka, const QVariantMap &hodnoty)
{
    // The result is used without a test, so tabulka has to name a table of the schema, as the two
    // calls below do.
    const TabulkaDef *t = najdiTabulku(tabulka);
    QStringList cols, marks;
    QVariantList params;
    for (const SloupecDef &s : t->sloupce) {
        cols << d.quoteId(s.nazev);
        marks << "?";
        // Keys must match the declared column names with their case. A key that matches no column
        // is ignored and its value is not stored, so a renamed column has to be renamed in the
        // calls too.
        if (hodnoty.contains(s.nazev))
            params << hodnoty.value(s.nazev);
        else if (s.typ == TypPole::Date)
            params << Null();
        else if (tridaTypu(s.typ) == TridaTypu::Cislo || s.typ == TypPole::Bit)
            params << 0;
        else
            params << QString("");
    }
    // Names, marks and values were added in the same pass over the columns, so the n-th value
    // belongs to the n-th column.
    d.Execute("INSERT INTO " + d.quoteId(tabulka) + " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")", params);
}

// Meant to run once, on tables that were just created. S_Param, F_Majitel and S_Funkce have no key
// that would refuse a second set of rows; S_CisA has one, so a repeated run fails there before the
// commit.
void VlozVychoziData(Database &d)
{
    Transakce t(d);
    // Every counter hands out 1 first. The maintenance date stays empty, which the start-up
    // reads as due.
    vlozRadek(d, "S_Param", {
        {"Inter", 1}, {"Faktura", 1}, {"PrijDokl", 1}, {"VydDokl", 1}, {"Smlouva", 1}, {"SmlouvaVS", 1},
        {"CislovatFa", 1}, {"Verze", App::VerzeProgramu},
        {"SmlouvaZalohaP", 50}, {"SmlouvaZalohaS", 7}, {"SmlouvaZalohaSD", 0},
        {"SmlouvaDoplatekS", 30}, {"SmlouvaDoplatekSD", 1}, {"RezervaceDny", 14}, {"RezervaceMax", 30},
        {"OkrCele", 1}, {"OkrDole", 0}});
    vlozRadek(d, "F_Majitel", {{"Dph", 1}, {"Mena", "CZK"}, {"Kurz", 1}});
    QVariantList hodnoty;
    for (const auto &f : funkce)
        hodnoty << f.first << f.second;
    vlozRadky(d, "INSERT INTO S_Funkce (KodFunkce, Popis) VALUES ", 2, hodnoty);
    // All the starting lists at once: eight rows in S_CisA and 14 in S_CisB.
    vlozCiselniky(d, VychoziCiselniky());
    // The commit comes last, so the parameters, the owner, the function codes and the code lists
    // are committed together.
    t.commit();
}
