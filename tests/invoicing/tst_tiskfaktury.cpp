/*
 * Checks how an invoice's facts become print requests, and how its printing and cash receipt run
 * through the prompts. The request functions get facts made by fakta() and their results are
 * compared as "name=value" lists, so the order of the parameters counts too. TiskniFakturu() is
 * run whole, with ZaznamSestavy in place of the report window, noting the calls in a list shared
 * by the tests, and with a ScriptedPrompt filled beforehand for the questions. init() gives each
 * test a new database, a fixed clock and an empty record, and cleanup() releases the database
 * again.
 */
#include <QtTest>
#include "core/data/Castky.h"
#include "core/data/Database.h"
#include "helpers/Clock.h"
#include "invoicing/TiskFaktury.h"
#include "mainwindow/Formulare.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "ZaznamSestavy.h"

namespace {

// The parameters as "name=value", Null written "<null>".
QStringList texty(const PozadavekTisku &p)
{
    return ZaznamSestavy::texty(p.Parametry);
}

// The defaults give a short name, 100,00 Kč and a cash payment, the case that offers a receipt. A
// raw Currency counts ten-thousandths, so 1000000 is 100,00 and 12345600 is 1 234,56.
FaktaFaktury fakta(const QString &Typ, const QVariant &Druh, bool Platce, int DelkaNazvu = 20,
                   Currency Kc = Currency::fromRaw(1000000), const QString &FUhrady = "Hotově")
{
    // The values fill the struct by position, so they must keep the order of its members. The name
    // is one letter repeated, so DelkaNazvu is its length in characters; Ř takes two bytes in
    // UTF-8, so a limit counted in bytes would show up.
    return {7, Typ, Druh, QString(DelkaNazvu, QChar(u'Ř')), QStringLiteral("O'Neill"), Platce, 12, 21, Kc, FUhrady};
}

} // namespace

// What an invoice prints with, its cash receipt offer and the words of the receipt.
class TestTiskFaktury : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

private slots:
    // The recorder takes the place of the report window under its registered name, so it has to be
    // there before the first test prints.
    void initTestCase() { Formulare::Registruj("frmPrint", [] { return new ZaznamSestavy; }); }
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        // Must come before the insert below, which goes through db().
        m_t->nastavJakoDb();
        // The date box offers the current date, so tiskSDokladem() can expect 10.03.2025.
        Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        // The record outlives a test; the counts of "exec" in bezDokladu() start from zero only
        // because it is emptied here.
        ZaznamSestavy::volani().clear();
        // Adds the two cases hotovost() needs besides the installed forms: Ext1 Null and an Ext1
        // other than 1. Neither may count as cash.
        db().Execute("insert into S_CisB (Ciselnik, Tridit, Hodnota, Ext1) values "
                     "('formauhrady', 10, 'Dobírka', null), ('formauhrady', 11, 'Šekem', '2')");
    }
    void cleanup()
    {
        Clock::setFixed({});
        // Released here and not by the next init(), where make_unique would build the new database
        // before the old one is gone.
        m_t.reset();
    }

    // Type x kind x payer x name length: the template, the title, the name pair and the rates;
    // the receipt and the delivery note of the same invoice.
    void pozadavek_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QVariant>("druh");
        QTest::addColumn<bool>("platce");
        QTest::addColumn<int>("delka");
        QTest::addColumn<QString>("sablona");
        QTest::addColumn<QString>("nadpis");
        QTest::addColumn<bool>("dan");
        QTest::addColumn<QString>("doklad");
        QTest::addColumn<QString>("dodaci");
        // An invalid QVariant stands for a Null kind, which the rows keep apart from an empty
        // text: "" still prints with VAT as "faz", Null without it as "fabdz".
        const QVariant null;
        // VAT is printed when the agency is a payer and the kind is neither Null nor "Z"; the
        // template then begins with "fa", otherwise with "fabd". Type S adds "s", Z adds "z" and K
        // nothing. The lengths 45 and 46 lie on the two sides of the limit for the Nazev10 pair.
        QTest::newRow("S, F, payer") << "S" << QVariant("F") << true << 45 << "fas" << "FAKTURA - DAŇOVÝ DOKLAD" << true << "pd" << "dls";
        QTest::newRow("S, advance, payer") << "S" << QVariant("Z") << true << 45 << "fabds" << "ZÁLOHOVÁ FAKTURA" << false << "pdbd" << "dls";
        QTest::newRow("S, F, non-payer") << "S" << QVariant("F") << false << 46 << "fabds" << "FAKTURA" << false << "pdbd" << "dls";
        QTest::newRow("Z, empty kind, payer") << "Z" << QVariant("") << true << 46 << "faz" << "<null>" << true << "pd" << "dls";
        QTest::newRow("Z, Null kind, payer") << "Z" << null << true << 20 << "fabdz" << "<null>" << false << "pdbd" << "dls";
        QTest::newRow("K, proforma, payer") << "K" << QVariant("P") << true << 45 << "fa" << "PROFORMA FAKTURA" << true << "pd" << "dl";
        QTest::newRow("K, storno, non-payer") << "K" << QVariant("S") << false << 20 << "fabd" << "FAKTURA - STORNO" << false << "pdbd" << "dl";
        QTest::newRow("Z, credit note, payer") << "Z" << QVariant("D") << true << 20 << "faz" << "DOBROPIS" << true << "pd" << "dls";
        // With a type other than K, Z or S there is no invoice and no delivery note, written here
        // as an empty template. The receipt is still built, because its template depends on VAT
        // alone.
        QTest::newRow("no type") << "" << QVariant("F") << true << 20 << "" << "" << true << "pd" << "";
        QTest::newRow("type X") << "X" << QVariant("F") << true << 20 << "" << "" << true << "pd" << "";
    }
    void pozadavek()
    {
        QFETCH(QString, typ);
        QFETCH(QVariant, druh);
        QFETCH(bool, platce);
        QFETCH(int, delka);
        QFETCH(QString, sablona);
        QFETCH(QString, nadpis);
        QFETCH(bool, dan);
        QFETCH(QString, doklad);
        QFETCH(QString, dodaci);
        const FaktaFaktury f = fakta(typ, druh, platce, delka);
        const QString nazev(delka, QChar(u'Ř'));
        // Both pairs are sent each time and the unused one is Null: a name of 45 characters goes
        // to Nazev10, one of 46 to Nazev8.
        const QStringList jmena = delka > 45 ? QStringList{"Nazev10=<null>", "Jmeno10=<null>", "Nazev8=" + nazev, "Jmeno8=O'Neill"}
                                             : QStringList{"Nazev10=" + nazev, "Jmeno10=O'Neill", "Nazev8=<null>", "Jmeno8=<null>"};
        const QStringList sazby = dan ? QStringList{"DS=12", "DZ=21"} : QStringList{};

        const std::optional<PozadavekTisku> fa = PozadavekFaktury(f);
        QCOMPARE(fa.has_value(), !sablona.isEmpty());
        if (fa) {
            QCOMPARE(fa->Sablona, sablona);
            QCOMPARE(texty(*fa), (QStringList{"pInter=7", "Nadpis=" + nadpis} + jmena + sazby));
        }
        // The caller's amount parameters go between pInter and the date, which is written in ISO
        // form. The rates come last and are left out without VAT.
        const PozadavekTisku pd = PozadavekDokladu(f, {{"castslovy", "sto Kč"}}, QDate(2025, 3, 12));
        QCOMPARE(pd.Sablona, doklad);
        QCOMPARE(texty(pd), (QStringList{"pInter=7", "castslovy=sto Kč", "pDatTisku=2025-03-12"} + sazby));

        // The delivery note carries the name pair but no rates, even for a VAT payer.
        const std::optional<PozadavekTisku> dl = PozadavekDodacihoListu(f);
        QCOMPARE(dl.has_value(), !dodaci.isEmpty());
        if (dl) {
            QCOMPARE(dl->Sablona, dodaci);
            QCOMPARE(texty(*dl), (QStringList{"pInter=7", "Nadpis=DODACÍ LIST"} + jmena));
        }
    }

    // Both members of the pair go even when one line is empty.
    void dlouhyNazevBezJmena()
    {
        FaktaFaktury f = fakta("S", "F", true, 46);
        f.Jmeno.clear();
        // contains() compares whole items, so only an empty text matches "Jmeno8="; a Null,
        // written "Jmeno8=<null>", would fail.
        QVERIFY(texty(*PozadavekFaktury(f)).contains("Jmeno8="));
    }

    void hotovost_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("hotove");
        QTest::newRow("Ext1 1") << "Hotově" << true;
        QTest::newRow("Ext1 empty") << "Převodním příkazem" << false;
        QTest::newRow("Ext1 Null") << "Dobírka" << false;
        QTest::newRow("Ext1 2") << "Šekem" << false;
        // Begins with a listed form but is not one: the whole name has to match.
        QTest::newRow("not listed") << "Hotově kartou" << false;
        // The quotes belong to the name. Read as SQL, the condition would hold for every row, so
        // false shows that the text is compared as a value.
        QTest::newRow("apostrophe") << "Hotově' or '1'='1" << false;
    }
    void hotovost()
    {
        QFETCH(QString, forma);
        QFETCH(bool, hotove);
        QCOMPARE(JeHotovost(db(), forma), hotove);
    }

    // The amount in words is of the total rounded to tenths, then as the settings say; the
    // receipt prints that rounded amount and the rounding that leads to it.
    void slova_data()
    {
        QTest::addColumn<QString>("kc");
        QTest::addColumn<QString>("desetiny");
        QTest::addColumn<QString>("zaokrouhleno");   // to half crowns
        // Rounding goes in two steps: 1234,56 becomes 1234,6 in tenths and then 1234,5 in half
        // crowns.
        QTest::newRow("1234,56") << "1234.56" << "1234.6" << "1234.5";
        QTest::newRow("100,05") << "100.05" << "100.1" << "100";
        // A half is rounded away from zero, so the negative amount mirrors the positive one.
        QTest::newRow("negative") << "-100.05" << "-100.1" << "-100";
        QTest::newRow("0,01") << "0.01" << "0" << "0";
    }
    void slova()
    {
        QFETCH(QString, kc);
        QFETCH(QString, desetiny);
        QFETCH(QString, zaokrouhleno);
        // Both settings at 0 give the half crowns that the third column expects; the settings of a
        // new installation round to whole crowns.
        db().Execute("update S_Param set OkrCele = 0, OkrDole = 0");
        Currency c, d;
        QVERIFY(Currency::parse(kc, &c));
        QVERIFY(Currency::parse(desetiny, &d));
        QCOMPARE(NaDesetiny(c), d);
        const CastkaDokladu castka = CastkaNaDokladu(c);
        QCOMPARE(castka.Zaokrouhleno.toSqlText(), zaokrouhleno);
        // The printed rounding is a signed difference: 1234,56 with -0,06 gives 1234,5.
        QCOMPARE(c + castka.Zaokrouhleni, castka.Zaokrouhleno);
        // The words come out the same from the tenths, 1234,6, and from the amount already
        // rounded, 1234,5, so rounding it a second time must not move it.
        QCOMPARE(castka.Slovy, CastkaSlovy(d, "Kč", true));
        QCOMPARE(castka.Slovy, SlovaCastky(castka.Zaokrouhleno, "Kč"));
        QCOMPARE(ZaznamSestavy::texty(ParametryCastkyDokladu(c)),
                 (QStringList{"castslovy=" + castka.Slovy, "pZaokrouhleni=" + castka.Zaokrouhleni.toSqlText(),
                              "pZaokrouhleno=" + zaokrouhleno}));
    }

    // A cash invoice: the invoice, the offer, a wrong date asked again, the receipt.
    void tiskSDokladem()
    {
        ScriptedPrompt p;
        // The answers are queued before the call because TiskniFakturu() asks for them while it
        // runs. 31 February is no date, so it brings up the message, closed by Ok, and then the
        // date box again.
        p.answer(Prompt::Yes).text("31.02.2025").answer(Prompt::Ok).text("12.3.2025");
        TiskniFakturu(fakta("S", "F", true, 20, Currency::fromRaw(12345600)), "Faktura");
        QCOMPARE(p.texts(), (QStringList{"Tisk příjmového dokladu?", "Datum vystavení příjmového dokladu",
                                         "Špatně zadané datum.", "Datum vystavení příjmového dokladu"}));
        QCOMPARE(p.shown[0].title, QString("Faktura"));
        QCOMPARE(p.shown[1].title, QString("Tisk příjmového dokladu"));
        QCOMPARE(p.shown[1].defaultText, QString("10.03.2025"));
        const QStringList v = ZaznamSestavy::volani();
        QCOMPARE(v.first(), QString("Report fas"));
        // indexOf() gives -1 for a receipt that was not printed; a value above 0 means that it
        // came after the invoice.
        const qsizetype i = v.indexOf("Report pd");
        QVERIFY(i > 0);
        // Taken to the end of the record, so nothing may follow the receipt's "exec".
        QCOMPARE(v.mid(i), (QStringList{"Report pd", "pInter=7", } + ZaznamSestavy::texty(ParametryCastkyDokladu(Currency::fromRaw(12345600)))
                                + QStringList{"pDatTisku=2025-03-12", "DS=12", "DZ=21", "exec"}));
    }

    // No receipt: not a cash payment, "Ne", Cancel in the date box; a type none of K, Z, S
    // prints nothing and offers nothing.
    void bezDokladu()
    {
        {
            // Each case has its own block, so one script is gone before the next is made. The
            // count of "exec" runs on through the blocks: 1, 2, 3, and still 3 after the refused
            // type. No answer is queued here, because "Dobírka" is not cash and nothing should be
            // asked.
            ScriptedPrompt p;
            TiskniFakturu(fakta("Z", "F", false, 20, Currency::fromRaw(1000000), "Dobírka"), "Faktura");
            QCOMPARE(ZaznamSestavy::volani().count("exec"), 1);
        }
        {
            ScriptedPrompt p;
            p.answer(Prompt::No);
            TiskniFakturu(fakta("Z", "F", false), "Faktura");
            QCOMPARE(ZaznamSestavy::volani().count("exec"), 2);
        }
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).cancelInput();
            TiskniFakturu(fakta("Z", "F", false), "Faktura");
            QCOMPARE(ZaznamSestavy::volani().count("exec"), 3);
        }
        {
            ScriptedPrompt p;
            // The one answer is for the refusal. The payment is the default cash, so a receipt
            // offer would show up as a second text.
            p.answer(Prompt::Ok);
            TiskniFakturu(fakta("X", "F", true), "Přehled faktur");
            QCOMPARE(p.texts(), QStringList{"Faktura nemá typ K, Z ani S. Nelze ji vytisknout."});
            QCOMPARE(p.shown[0].title, QString("Přehled faktur"));
            QCOMPARE(ZaznamSestavy::volani().count("exec"), 3);
        }
    }

    // The facts of a stored invoice: a Null kind stays Null, a missing invoice gives nothing.
    void ulozenaFaktura()
    {
        db().Execute("insert into F_VyfA (Inter, TypFa, DruhFa, Nazev, Jmeno) values (7, 'S', null, 'Řehoř', 'O''Neill'), "
                     "(8, 'Z', 'F', 'Eva', '')");
        db().Execute("update F_VyfA set Kc = 1234.56, FUhrady = 'Hotově' where Inter = 7");
        // Whether the agency pays VAT and its two rates come from the caller; the other facts are
        // read from the invoice's row.
        const std::optional<FaktaFaktury> f = NactiFaktaFaktury(db(), 7, true, 12, 21);
        QVERIFY(f);
        QCOMPARE(f->TypFa, QString("S"));
        QVERIFY(f->DruhFa.isNull());
        QCOMPARE(f->Jmeno, QString("O'Neill"));
        QCOMPARE(f->Kc, Currency::fromRaw(12345600));
        QCOMPARE(f->FUhrady, QString("Hotově"));
        // A Null kind turned into an empty text on the way would choose "fas" here, as an empty
        // kind still prints with VAT.
        QCOMPARE(PozadavekFaktury(*f)->Sablona, QString("fabds"));
        QCOMPARE(NactiFaktaFaktury(db(), 8, true, 12, 21)->DruhFa.toString(), QString("F"));
        QVERIFY(!NactiFaktaFaktury(db(), 9, true, 12, 21));
    }
};

QTEST_MAIN(TestTiskFaktury)
#include "tst_tiskfaktury.moc"
