#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include "invoicing/data/PrenosFaktur.h"
#include "invoicing/frmPrehFa.h"
#include "OknoPrehledu.h"
#include "gridcontrol/GridModel.h"
#include "mainwindow/ZalohaDat.h"
#include "mainwindow/frmMain.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "helpers/Prompt.h"
#include "ProstrediFaktury.h"
#include "OdmitnutiZapisu.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

using namespace PrenosFaktur;

namespace {

// The station of the invoice tests with an empty diskette folder.
struct ProstrediDiskety : Prostredi
{
    QDir disketa{ZalohaDat::Slozka(ZalohaDat::Disketa)};
    ProstrediDiskety() { QDir().mkpath(disketa.path()); }
    QString soubor(const QString &Jmeno) const { return disketa.filePath(Jmeno); }
};

QByteArray obsah(const QString &Cesta)
{
    QFile f(Cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void zapis(const QString &Cesta, const QByteArray &Obsah)
{
    QFile f(Cesta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Obsah);
}

// The hand-written pair of files in tests/invoicing/prenos.
QByteArray vzor(const QString &Jmeno)
{
    return obsah(QString(PRENOS_FAKTUR) + "/" + Jmeno);
}

// The text with one part replaced; the part must be there, so that the case is what it says.
QByteArray nahrad(QByteArray Text, const QByteArray &Co, const QByteArray &Cim)
{
    if (!Text.contains(Co))
        qFatal("no \"%s\" to replace", Co.constData());
    return Text.replace(Co, Cim);
}

QStringList sloupce(const char *Tabulka)
{
    QStringList s;
    for (const SloupecDef &c : najdiTabulku(Tabulka)->sloupce)
        s << c.nazev;
    return s;
}

// Every column of the table's rows of the invoice; lines by Radek.
QList<QVariantList> radky(const char *Tabulka, int Inter)
{
    const QStringList s = sloupce(Tabulka);
    QSqlQuery q = db().OpenRecordset("select " + s.join(',') + " from " + Tabulka + " where inter=? order by 2", {Inter});
    QList<QVariantList> r;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < s.size(); ++i)
            v << q.value(i);
        r << v;
    }
    return r;
}

// Rows with the key left out, and texts marked so that NULL and an empty text differ.
QList<QVariantList> bezKlice(QList<QVariantList> Radky)
{
    for (QVariantList &r : Radky) {
        r.removeFirst();
        for (QVariant &v : r)
            if (v.isNull())
                v = "<NULL>";
    }
    return Radky;
}

int pocet(const char *Tabulka)
{
    return db().Scalar(QString("select count(*) from ") + Tabulka).toInt();
}

// An issued invoice with a value in nearly every column: texts that a file must quote (an
// apostrophe, quotes, a comma, line breaks, Czech letters, the full width), NULL beside an
// empty text, amounts to four decimals, a negative one, dates and a NULL date; two lines stored
// out of order. And an invoice not yet issued without lines.
void vlozFaktury()
{
    db().Execute("update S_Param set Inter = 100");
    db().Execute("insert into F_VyfA (Inter,Rok,Faktura,Kc,KcDan,ICO,DIC,Nazev,Jmeno,Ulice,Mesto,PSC,DVystav,DDan,"
                 "DSplat,Smlouva,KS,PredUcet,Ucet,KodB,Banka,FUhrady,ZpDopravy,Prijemce,MUrceni,Pozn,Sleva,Zaplaceno,"
                 "Zaloha,ZalohaKc,Skupina,TypFa,Registrace,DruhFa,iban,bic) "
                 "values (1,2026,'12/A','12345.6789','-0.5','12345678','CZ12345678',?,NULL,'','Žďár nad Sázavou',"
                 "'59101','2026-02-10',NULL,'2026-02-24','OBJ 7','0308','19','1234567890','0100','ČSOB','převodem',"
                 "?,'Ř','Š','x',255,'100.25','záloha č. 3','0.0001','ZAJ','S',?,'F','CZ65','GIBACZPX')",
                 {"Cestovní kancelář \"Šumava\", O'Neill\nřádek 2", "vlastní, \"rychle\"\r\nCR LF",
                  QString(70, QChar(u'ř'))});
    db().Execute("insert into F_VyfB (Inter,Radek,Ident,Pozn,Mnozstvi,MJ,KcMJ,KcSleva,ProcDane,KcDan,Kc,Provedeni) "
                 "values (1,2,NULL,'Pojištění \"komplet\"',0.1,'den','1.5','1.5',15.5,'0.2325','1.7325',3)");
    db().Execute("insert into F_VyfB (Inter,Radek,Ident,Pozn,Mnozstvi,MJ,KcMJ,KcSleva,ProcDane,KcDan,Kc,Provedeni) "
                 "values (1,1,'','Zájezd\nŠumava',2.5,'ks','-10000','-9000',21,'-1890','-10890',NULL)");
    db().Execute("insert into F_VyfA (Inter,Rok,Faktura,Kc,Nazev,DVystav) values (2,2026,' ','10','Bez řádků','2026-03-01')");
}

} // namespace

class TestPrenosFaktur : public QObject
{
    Q_OBJECT
private slots:
    void zakladJmena_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("cislo");
        QTest::addColumn<QString>("zaklad");
        QTest::newRow("number") << "2005" << "12" << "200512";
        QTest::newRow("slash") << "2005" << "12/A" << "200512_A";
        QTest::newRow("blank") << "2005" << "12 B" << "200512_B";
        QTest::newRow("backslash") << "2005" << "1\\2" << "20051_2";
        QTest::newRow("diacritic") << "2005" << "č5" << "2005_5";
        QTest::newRow("brackets, caret, dot") << "2005" << "[1]^.x" << "2005_1___x";
        QTest::newRow("not issued") << " 2005 " << " " << "2005";
    }
    void zakladJmena()
    {
        QFETCH(QString, rok);
        QFETCH(QString, cislo);
        QFETCH(QString, zaklad);
        QCOMPARE(ZakladJmena(rok, cislo), zaklad);
    }

    // Both invoices out and in again: every column comes back under a new key; the lines in
    // the order of Radek; the header file names the columns as the hand-written pair does.
    void tamAZpet()
    {
        ProstrediDiskety p;
        vlozFaktury();
        ExportujFakturu(db(), 1, p.disketa.path(), "202612_A");
        ExportujFakturu(db(), 2, p.disketa.path(), "2026");
        const QByteArray efh = obsah(p.soubor("202612_A.efh"));
        QCOMPARE(efh.left(efh.indexOf("\r\n")), vzor("200512.efh").left(vzor("200512.efh").indexOf("\r\n")));
        QCOMPARE(obsah(p.soubor("2026.exf")), (sloupce("F_VyfB").join(',') + "\r\n").toUtf8());
        const QByteArray exf = obsah(p.soubor("202612_A.exf"));
        QVERIFY(exf.indexOf("\r\n1,1,") < exf.indexOf("\r\n1,2,"));

        ImportujFaktury(db(), p.disketa.path());
        // In name order: "2026" before "202612_A".
        QCOMPARE(db().Scalar("select Faktura from F_VyfA where inter=100").toString(), QString(" "));
        QCOMPARE(bezKlice(radky("F_VyfA", 101)), bezKlice(radky("F_VyfA", 1)));
        QCOMPARE(bezKlice(radky("F_VyfB", 101)), bezKlice(radky("F_VyfB", 1)));
        QCOMPARE(radky("F_VyfB", 101).first().first().toInt(), 101);
        QCOMPARE(bezKlice(radky("F_VyfA", 100)), bezKlice(radky("F_VyfA", 2)));
        QCOMPARE(radky("F_VyfB", 100).size(), 0);
        QCOMPARE(db().Scalar("select Kc from F_VyfA where inter=101").toDouble(), 12345.6789);

        // The diskette stays as it was: a second import adds both again.
        ImportujFaktury(db(), p.disketa.path());
        QCOMPARE(pocet("F_VyfA"), 6);
        QCOMPARE(pocet("F_VyfB"), 6);
    }

    // Whatever a text holds comes back as it went: tabs, line breaks of either kind, quotes, the
    // separator, controls a paste may bring, characters outside the BMP; in every text column,
    // each starting the turn of characters elsewhere, as many as the column takes.
    void tamAZpetKazdyText()
    {
        ProstrediDiskety p;
        db().Execute("update S_Param set Inter = 100");
        const std::u32string znaky = U"\t\r\n\",😀\r\x7f\x85\x1bx";
        for (const char *tabulka : {"F_VyfA", "F_VyfB"}) {
            QStringList jmena{"Inter"};
            QVariantList hodnoty{1};
            if (QString(tabulka) == "F_VyfB") {
                jmena << "Radek";
                hodnoty << 1;
            }
            for (const SloupecDef &s : najdiTabulku(tabulka)->sloupce) {
                if (s.typ != TypPole::VarChar && s.typ != TypPole::Char)
                    continue;
                std::u32string t;
                for (int i = 0; i < std::min<int>(s.delka, znaky.size()); ++i)
                    t += znaky[(jmena.size() + i) % znaky.size()];
                jmena << s.nazev;
                hodnoty << QString::fromStdU32String(t);
            }
            db().Execute(QString("insert into %1 (%2) values (%3)").arg(tabulka, jmena.join(','),
                                                                        QStringList(jmena.size(), "?").join(',')),
                         hodnoty);
        }
        ExportujFakturu(db(), 1, p.disketa.path(), "2026");
        try {
            ImportujFaktury(db(), p.disketa.path());
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
        QCOMPARE(bezKlice(radky("F_VyfA", 100)), bezKlice(radky("F_VyfA", 1)));
        QCOMPARE(bezKlice(radky("F_VyfB", 100)), bezKlice(radky("F_VyfB", 1)));
        QCOMPARE(db().Scalar("select Pozn from F_VyfB where inter=100").toString().toUcs4().size(), 11);
    }

    // A pair of the same invoice in capitals is the pair already there: it is found, and the
    // export replaces it rather than writing a second pair beside it.
    void paryVelkymiPismeny()
    {
        ProstrediDiskety p;
        vlozFaktury();
        zapis(p.soubor("2026.EFH"), "stara");
        zapis(p.soubor("2026.Exf"), "stara");
        QVERIFY(ExistujiSoubory(p.disketa.path(), "2026"));
        QVERIFY(!ExistujiSoubory(p.disketa.path(), "202612_A"));
        ExportujFakturu(db(), 2, p.disketa.path(), "2026");
        QCOMPARE(p.disketa.entryList(QDir::Files), QStringList({"2026.efh", "2026.exf"}));
        QCOMPARE(obsah(p.soubor("2026.exf")), (sloupce("F_VyfB").join(',') + "\r\n").toUtf8());
    }

    // A pair written by hand: a byte order mark, bare LF, columns in another order and case.
    void rucniSoubory()
    {
        ProstrediDiskety p;
        db().Execute("update S_Param set Inter = 100");
        zapis(p.soubor("200512.efh"), vzor("200512.efh"));
        zapis(p.soubor("200512.exf"), vzor("200512.exf"));
        zapis(p.soubor("poznamky.txt"), "not an invoice");
        zapis(p.soubor("2005-13.efh"), "not an invoice either");
        ImportujFaktury(db(), p.disketa.path());

        QSqlQuery a = db().OpenRecordset("select Inter, Rok, Faktura, Kc, Nazev, Jmeno, Prijemce, ZpDopravy, Pozn, "
                                         "DSplat, Sleva, Zaplaceno from F_VyfA");
        QVERIFY(a.next());
        QCOMPARE(a.value(0).toInt(), 100);
        QCOMPARE(a.value(1).toInt(), 2005);
        QCOMPARE(a.value(2).toString(), QString("12"));
        QCOMPARE(a.value(3).toDouble(), 12100.5);
        QCOMPARE(a.value(4).toString(), QString("Cestovní kancelář „Šumava“, s.r.o."));
        QCOMPARE(a.value(5).toString(), QString("Jiří O'Neill"));
        QVERIFY(a.value(6).isNull());
        QVERIFY(!a.value(7).isNull() && a.value(7).toString().isEmpty());
        QCOMPARE(a.value(8).toString(), QString("Platba \"předem\""));
        QCOMPARE(a.value(9).toDate(), QDate(2005, 2, 24));
        QCOMPARE(a.value(10).toInt(), 5);
        QCOMPARE(a.value(11).toDouble(), 5000.0);
        QVERIFY(!a.next());

        QSqlQuery b = db().OpenRecordset("select Inter, Radek, Pozn, Mnozstvi, Provedeni from F_VyfB order by Radek");
        QVERIFY(b.next());
        QCOMPARE(b.value(0).toInt(), 100);
        QCOMPARE(b.value(2).toString(), QString("Zájezd Šumava\n2 osoby"));
        QVERIFY(b.value(4).isNull());
        QVERIFY(b.next());
        QCOMPARE(b.value(1).toInt(), 2);
        QCOMPARE(b.value(3).toDouble(), 0.5);
        QCOMPARE(b.value(4).toInt(), 0);
    }

    // Each fault of the files refuses the whole import, names file, line and column, and
    // writes nothing, the counter of keys included.
    void odmitnuteImporty_data()
    {
        QTest::addColumn<QByteArray>("efh");
        QTest::addColumn<QByteArray>("exf");
        QTest::addColumn<QString>("zprava");
        const QByteArray efh = vzor("200512.efh"), exf = vzor("200512.exf");
        QTest::newRow("no lines file") << efh << QByteArray() << "200512.exf: soubor chybí.";
        QTest::newRow("no date") << nahrad(efh, ",2005-02-10,2005-02-10,", ",2005-02-31,2005-02-10,") << exf
                                 << "200512.efh, řádek 2, DVystav: „2005-02-31“ není datum.";
        QTest::newRow("text too long") << nahrad(efh, "\"38101\"", "\"381012\"") << exf
                                       << "200512.efh, řádek 2, PSC: text je delší než 5 znaků.";
        QTest::newRow("byte too large") << nahrad(efh, ",5,5000,", ",256,5000,") << exf
                                        << "200512.efh, řádek 2, Sleva: „256“ není celé číslo od 0 do 255.";
        QTest::newRow("amount of five decimals") << nahrad(efh, ",5,5000,", ",5,5000.00001,") << exf
                                                 << "200512.efh, řádek 2, Zaplaceno: „5000.00001“ není částka.";
        QTest::newRow("an amount SQLite would not keep") << nahrad(efh, ",5,5000,", ",5,100000000000,") << exf
            << "200512.efh, řádek 2, Zaplaceno: částka „100000000000“ je mimo povolený rozsah.";
        QTest::newRow("unknown column") << nahrad(efh, ",bic\r\n", ",swift\r\n") << exf
                                        << "200512.efh, řádek 1: neznámý sloupec „swift“.";
        QTest::newRow("column twice") << nahrad(efh, ",bic\r\n", ",KC\r\n") << exf
                                      << "200512.efh, řádek 1: sloupec „KC“ je uveden dvakrát.";
        QTest::newRow("column missing") << efh << nahrad(exf, ",Provedeni\n", "\n")
                                        << "200512.exf, řádek 1: chybí sloupec „Provedeni“.";
        QTest::newRow("a field too many") << nahrad(efh, "\"KOMBCZPP\"\r\n", "\"KOMBCZPP\",1\r\n") << exf
                                          << "200512.efh, řádek 2: počet polí 37 místo 36.";
        QTest::newRow("a comma at the end") << nahrad(efh, "\"KOMBCZPP\"\r\n", "\"KOMBCZPP\",") << exf
                                            << "200512.efh, řádek 2: počet polí 37 místo 36.";
        QTest::newRow("quotes not closed") << nahrad(efh, "\"KOMBCZPP\"\r\n", "\"KOMBCZPP\r\n") << exf
                                           << "200512.efh, řádek 2: uvozovky nejsou uzavřeny.";
        QTest::newRow("two invoices") << efh + efh.mid(efh.indexOf("\r\n") + 2) << exf
                                      << "200512.efh, řádek 3: soubor obsahuje víc než jednu fakturu.";
        QTest::newRow("no invoice") << efh.left(efh.indexOf("\r\n") + 2) << exf
                                    << "200512.efh: soubor neobsahuje fakturu.";
        // The first line spans two lines of the file.
        QTest::newRow("line twice") << efh << nahrad(exf, "\n2,4711,", "\n1,4711,")
                                    << "200512.exf, řádek 4, Radek: řádek faktury 1 je v souboru dvakrát.";
        // A byte that is no UTF-8 is found by its line and its column in characters.
        QTest::newRow("not UTF-8") << nahrad(efh, "Šumava", "\x8a" "umava") << exf
                                   << "200512.efh, řádek 2, sloupec 75: soubor není v kódování UTF-8 (bajt 0x8A).";
        QTest::newRow("not UTF-8 in a text of two lines") << efh << nahrad(exf, "2 osoby", "2 \xff" "osoby")
            << "200512.exf, řádek 3, sloupec 3: soubor není v kódování UTF-8 (bajt 0xFF).";
        QTest::newRow("a character cut short") << efh << nahrad(exf, "\"ks\"", "\"k\xc3\"")
            << "200512.exf, řádek 3, sloupec 14: soubor není v kódování UTF-8 (bajt 0xC3).";
        QTest::newRow("an overlong slash") << efh << nahrad(exf, "\"den\"", "\"\xc0\xaf\"")
            << "200512.exf, řádek 4, sloupec 26: soubor není v kódování UTF-8 (bajt 0xC0).";
        // A surrogate's code is no character: neither the first nor the last one is read as U+FFFD.
        QTest::newRow("the first surrogate") << efh << nahrad(exf, "\"den\"", "\"\xed\xa0\x80\"")
            << "200512.exf, řádek 4, sloupec 26: soubor není v kódování UTF-8 (bajt 0xED).";
        QTest::newRow("the last surrogate") << efh << nahrad(exf, "\"ks\"", "\"k\xed\xbf\xbf\"")
            << "200512.exf, řádek 3, sloupec 14: soubor není v kódování UTF-8 (bajt 0xED).";
        QTest::newRow("cut short at the end") << efh << exf + "\xe2\x82"
            << "200512.exf, řádek 5, sloupec 1: soubor není v kódování UTF-8 (bajt 0xE2).";
        QTest::newRow("after the mark of UTF-8") << efh << nahrad(exf, "radek,", "\xfe" "adek,")
            << "200512.exf, řádek 1, sloupec 1: soubor není v kódování UTF-8 (bajt 0xFE).";
        // A quoted text holds whatever the export writes, but a NUL; outside quotes no control
        // character is taken.
        QTest::newRow("a NUL in a text") << nahrad(efh, "Šumava", QByteArray("Šu\0mava", 8)) << exf
                                         << "200512.efh, řádek 2, Nazev: text obsahuje řídicí znak (kód 0).";
        QTest::newRow("an escape outside quotes") << nahrad(efh, ",,,\"Platba", ",\x1b,,\"Platba") << exf
                                                  << "200512.efh, řádek 2, Prijemce: text obsahuje řídicí znak (kód 27).";
        QTest::newRow("a tab outside quotes") << efh << nahrad(exf, "\n2,4711,,", "\n2,4711,\t,")
                                              << "200512.exf, řádek 4, Ident: text obsahuje řídicí znak (kód 9).";
        QTest::newRow("a DEL outside quotes") << nahrad(efh, ",,,\"Platba", ",,\x7f,\"Platba") << exf
                                              << "200512.efh, řádek 2, MUrceni: text obsahuje řídicí znak (kód 127).";
        QTest::newRow("a C1 control outside quotes") << nahrad(efh, ",,,\"Platba", ",\xc2\x85,,\"Platba") << exf
                                                     << "200512.efh, řádek 2, Prijemce: text obsahuje řídicí znak (kód 133).";
        // U+FEFF past the mark at the start is named where it stands, in a field of any kind.
        QTest::newRow("U+FEFF before a line's first field") << nahrad(efh, "\r\n4711,", "\r\n\xef\xbb\xbf" "4711,") << exf
            << "200512.efh, řádek 2, sloupec 1: text obsahuje znak U+FEFF.";
        QTest::newRow("U+FEFF in a text") << nahrad(efh, "Náměstí 5", "Náměstí\xef\xbb\xbf 5") << exf
            << "200512.efh, řádek 2, sloupec 115: text obsahuje znak U+FEFF.";
        QTest::newRow("U+FEFF after a character outside the BMP")
            << nahrad(efh, "Náměstí 5", "Náměstí \xf0\x9d\x84\x9e\xef\xbb\xbf" "5") << exf
            << "200512.efh, řádek 2, sloupec 117: text obsahuje znak U+FEFF.";
        QTest::newRow("U+FEFF in a text's second line") << efh << nahrad(exf, "2 osoby", "2 os\xef\xbb\xbf" "oby")
            << "200512.exf, řádek 3, sloupec 5: text obsahuje znak U+FEFF.";
        QTest::newRow("U+FEFF after the mark of UTF-8") << efh << nahrad(exf, "radek,", "\xef\xbb\xbf" "radek,")
            << "200512.exf, řádek 1, sloupec 1: text obsahuje znak U+FEFF.";
        QTest::newRow("an empty line before the end") << nahrad(efh, ",bic\r\n", ",bic\r\n\r\n") << exf
                                                      << "200512.efh, řádek 2: počet polí 1 místo 36.";
    }

    // Files as other programs leave them: empty lines at the end, names in capitals.
    void prijateSoubory_data()
    {
        QTest::addColumn<QString>("hlavicka");
        QTest::addColumn<QByteArray>("efh");
        QTest::addColumn<QString>("polozky");
        QTest::addColumn<QByteArray>("exf");
        const QByteArray efh = vzor("200512.efh"), exf = vzor("200512.exf");
        QTest::newRow("an empty line at the end") << "200512.efh" << efh + "\r\n" << "200512.exf" << exf + "\n";
        QTest::newRow("empty lines at the end") << "200512.efh" << efh + "\r\n\r\n" << "200512.exf" << exf + "\n\n";
        QTest::newRow("capitals") << "200512.EFH" << efh << "200512.EXF" << exf;
        QTest::newRow("a header in capitals") << "200512.EFH" << efh << "200512.exf" << exf;
    }
    void prijateSoubory()
    {
        QFETCH(QString, hlavicka);
        QFETCH(QByteArray, efh);
        QFETCH(QString, polozky);
        QFETCH(QByteArray, exf);
        ProstrediDiskety p;
        zapis(p.soubor(hlavicka), efh);
        zapis(p.soubor(polozky), exf);
        try {
            ImportujFaktury(db(), p.disketa.path());
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
        QCOMPARE(db().Scalar("select Faktura from F_VyfA").toString(), QString("12"));
        QCOMPARE(pocet("F_VyfA"), 1);
        QCOMPARE(pocet("F_VyfB"), 2);
    }
    void odmitnuteImporty()
    {
        QFETCH(QByteArray, efh);
        QFETCH(QByteArray, exf);
        QFETCH(QString, zprava);
        ProstrediDiskety p;
        // A sound pair before the broken one is not imported either.
        zapis(p.soubor("200511.efh"), vzor("200512.efh"));
        zapis(p.soubor("200511.exf"), vzor("200512.exf"));
        zapis(p.soubor("200512.efh"), efh);
        if (!exf.isNull())
            zapis(p.soubor("200512.exf"), exf);
        const int klic = db().Scalar("select Inter from S_Param").toInt();
        try {
            ImportujFaktury(db(), p.disketa.path());
            QFAIL("the import was not refused");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, zprava);
        }
        QCOMPARE(pocet("F_VyfA"), 0);
        QCOMPARE(pocet("F_VyfB"), 0);
        QCOMPARE(db().Scalar("select Inter from S_Param").toInt(), klic);
    }

    // The database refusing the second invoice of the folder leaves the first unwritten too:
    // the folder goes in whole or not at all, on SQLite the counter of keys included (on the
    // server the keys are drawn apart and stay a gap).
    void odmitnutaDruhaFaktura()
    {
        ProstrediDiskety p;
        db().Execute("update S_Param set Inter = 100");
        for (const QString zaklad : {"200511", "200512"}) {
            zapis(p.soubor(zaklad + ".efh"), vzor("200512.efh"));
            zapis(p.soubor(zaklad + ".exf"), vzor("200512.exf"));
        }
        {
            OdmitnutiZapisu odmitnuti(db(), "F_VyfA", "insert", "new.Inter = 101");
            QVERIFY_THROWS_EXCEPTION(KelvorError, ImportujFaktury(db(), p.disketa.path()));
        }
        QCOMPARE(pocet("F_VyfA"), 0);
        QCOMPARE(pocet("F_VyfB"), 0);
        QCOMPARE(db().Scalar("select Inter from S_Param").toInt(), TestDatabaze::postgres() ? 102 : 100);
        // Once the database takes them, both go in.
        ImportujFaktury(db(), p.disketa.path());
        QCOMPARE(pocet("F_VyfA"), 2);
    }

    // From the overview: the question, no diskette, the pair written, the replace question
    // (No keeps the old pair), and a lines file that cannot be put in place leaves no header.
    void exportZPrehledu()
    {
        ProstrediDiskety p;
        vlozFaktury();
        frmMain hlavni;
        QVERIFY(p.disketa.removeRecursively());
        auto f = otevriPrehled();
        QVERIFY(f->cmdExpFa->isEnabled() && f->cmdImpFa->isEnabled());
        QHash<QString, bool> stavy;
        QTimer::singleShot(0, [&] {
            for (QAction *a : f->Popup_VF->actions())
                stavy[a->objectName()] = a->isEnabled();
            f->Popup_VF->close();
        });
        f->cmdTisk_Click();
        QVERIFY(stavy.value("PopVF_exp") && stavy.value("PopVF_imp"));

        vyberFakturu(*f, 1);
        const QString titulek = "Export faktury na disketu";
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdExpFa->click();
            QCOMPARE(prompt.texts(), QStringList({"Exportovat fakturu č.12/A  z roku  2026 na disketu?",
                                                  "Disketa není vložena"}));
            QCOMPARE(prompt.shown[0].title, f->windowTitle());
            QCOMPARE(prompt.shown[1].title, titulek);
            QCOMPARE(prompt.shown[1].icon, Prompt::Exclamation);
        }
        QVERIFY(QDir().mkpath(p.disketa.path()));
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdExpFa->click();
            QCOMPARE(prompt.texts().last(), QString("Faktura byla úspěšně exportována."));
            QCOMPARE(prompt.shown.last().icon, Prompt::Information);
            QCOMPARE(prompt.shown.last().title, titulek);
        }
        const QByteArray efh = obsah(p.soubor("202612_A.efh"));
        QVERIFY(efh.contains("Žďár nad Sázavou") && QFile::exists(p.soubor("202612_A.exf")));

        db().Execute("update F_VyfA set Mesto='Brno' where inter=1");
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes).answer(Prompt::No);
            f->cmdExpFa->click();
            QCOMPARE(prompt.texts().last(), QString("Soubory faktury 202612_A na disketě již jsou. Přepsat je?"));
            QCOMPARE(prompt.shown.last().title, titulek);
        }
        QCOMPARE(obsah(p.soubor("202612_A.efh")), efh);
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes).answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdExpFa->click();
        }
        QVERIFY(obsah(p.soubor("202612_A.efh")).contains("\"Brno\""));

        // The invoice not yet issued is named by its year; in place of its lines file stands a folder.
        vyberFakturu(*f, 2);
        QVERIFY(p.disketa.mkdir("2026.exf"));
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes).answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdExpFa->click();
            QCOMPARE(prompt.texts()[1], QString("Soubory faktury 2026 na disketě již jsou. Přepsat je?"));
            QVERIFY2(prompt.texts().last().startsWith("Chyba při exportu faktury.\n"), qPrintable(prompt.texts().last()));
            QCOMPARE(prompt.shown.last().icon, Prompt::Critical);
            QCOMPARE(prompt.shown.last().title, titulek);
        }
        QVERIFY(!QFile::exists(p.soubor("2026.efh")));
        QCOMPARE(p.disketa.entryList(QDir::Files), QStringList({"202612_A.efh", "202612_A.exf"}));
    }

    // From the overview: no diskette, a refused pair imports nothing and keeps the list, then
    // the import adds the invoice and the list shows it without a word.
    void importZPrehledu()
    {
        ProstrediDiskety p;
        vlozFaktury();
        QVERIFY(p.disketa.removeRecursively());
        auto f = otevriPrehled();
        f->chkAllFa->click();
        QCOMPARE(f->Rows(), 3);
        const QString titulek = "Import faktur";
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdImpFa->click();
            QCOMPARE(prompt.texts(), QStringList({"Importovat faktury z diskety?", "Disketa není vložena"}));
            QVERIFY(prompt.shown[0].title == titulek && prompt.shown[1].title == titulek);
            QCOMPARE(prompt.shown[1].icon, Prompt::Exclamation);
        }
        QVERIFY(QDir().mkpath(p.disketa.path()));
        zapis(p.soubor("200512.efh"), vzor("200512.efh"));
        zapis(p.soubor("200512.exf"), vzor("200512.exf"));
        zapis(p.soubor("200513.efh"), vzor("200512.efh"));
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdImpFa->click();
            QCOMPARE(prompt.texts().last(), QString("Chyba při importu.\n200513.exf: soubor chybí."));
            QCOMPARE(prompt.shown.last().icon, Prompt::Critical);
            QCOMPARE(prompt.shown.last().title, titulek);
        }
        QCOMPARE(pocet("F_VyfA"), 2);
        QVERIFY(QFile::remove(p.soubor("200513.efh")));
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Yes);
            f->cmdImpFa->click();
        }
        QCOMPARE(f->Rows(), 4);
        QStringList nazvy;
        for (int r = 1; r < f->Rows(); ++r)
            nazvy << f->Bunka(r, PrehledFaktur::Nazev);
        QVERIFY(nazvy.contains("Cestovní kancelář „Šumava“, s.r.o."));
    }
};

QTEST_MAIN(TestPrenosFaktur)
#include "tst_prenosfaktur.moc"
