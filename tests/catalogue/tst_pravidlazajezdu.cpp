/*
 * Checks the rules applied when a field of the tour is left, with neither form nor database. Each
 * test fills a PoleZajezdu with texts, calls the rule for the field being left and compares the
 * texts it leaves behind. Fields the rule should not touch are given marker values beforehand, so
 * an unwanted recount shows. The rows of each _data function are the cases, and the function of
 * the same name without _data runs them one by one.
 */
#include <QtTest>
#include "helpers/Clock.h"
#include "catalogue/data/PravidlaZajezdu.h"

// The field rules of the tour editor, on the texts of its fields.
class TestPravidlaZajezdu : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, so the day fixed in datum() does not stay on for the tests that
    // follow.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // A date field left: completed to the current month, read as a typed date, or kept as typed
    // for the save to refuse.
    void datum_data()
    {
        QTest::addColumn<QDate>("dnes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("vysledek");
        // Two months of different length: 30 is completed in April, while 31 is not a day there
        // and stays as typed.
        const QDate brezen(2011, 3, 15), duben(2011, 4, 10);
        QTest::newRow("a day") << brezen << "5" << "05.03.2011";
        QTest::newRow("0") << brezen << "0" << "0";
        QTest::newRow("32") << brezen << "32" << "32";
        QTest::newRow("a letter") << brezen << "x" << "x";
        QTest::newRow("empty") << brezen << "" << "";
        QTest::newRow("31 in April") << duben << "31" << "31";
        QTest::newRow("30 in April") << duben << "30" << "30.04.2011";
        QTest::newRow("31.2.") << brezen << "31.2.2011" << "31.2.2011";
        QTest::newRow("1.7.2011") << brezen << "1.7.2011" << "01.07.2011";
    }
    void datum()
    {
        QFETCH(QDate, dnes);
        QFETCH(QString, text);
        QFETCH(QString, vysledek);
        Clock::setFixed(QDateTime(dnes, QTime(9, 0)));
        // The four date fields share one rule for their text, so each row is run on each of them.
        for (DatumZajezdu d : {DatumZajezdu::Od, DatumZajezdu::Do, DatumZajezdu::UbytOd, DatumZajezdu::UbytDo}) {
            PoleZajezdu p;
            p.Dny = "7";
            p.UbytDny = "7";
            // Indexed by the value of the DatumZajezdu, so the order here has to match that of the
            // enum.
            QString *pole[] = {&p.Od, &p.Do, &p.UbytOd, &p.UbytDo};
            *pole[int(d)] = text;
            OpustenoDatum(p, d);
            QCOMPARE(*pole[int(d)], vysledek);
            // A date not completed leaves the day counts as they were.
            if (vysledek == text)
                QCOMPARE(p.Dny + p.UbytDny, QString("77"));
        }
    }

    // The tour's days follow its dates; the accommodation takes them while it has none.
    void dny_data()
    {
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("doo");
        QTest::addColumn<QString>("ubytOd");
        QTest::addColumn<QString>("dny");
        QTest::addColumn<QString>("ubytOdPak");
        QTest::addColumn<QString>("ubytDny");
        // Both end days count: 1 to 8 July is 7 days apart, so 8 days. The accommodation takes the
        // date in its completed form, not as typed.
        QTest::newRow("8 days, accommodation filled in") << "1.7.2011" << "08.07.2011" << "" << "8" << "01.07.2011"
                                                         << "8";
        QTest::newRow("one day") << "08.07.2011" << "08.07.2011" << "" << "1" << "08.07.2011" << "1";
        // One day back gives -1 + 1 = 0.
        QTest::newRow("return before departure") << "09.07.2011" << "08.07.2011" << "" << "0" << "09.07.2011"
                                                 << "0";
        // With a date of its own the accommodation keeps its day count too: the "x" is still
        // there.
        QTest::newRow("own accommodation date stays") << "01.07.2011" << "08.07.2011" << "20.06.2011" << "8"
                                                      << "20.06.2011" << "x";
        // Without a return date the count is emptied, so an old number does not stay beside dates
        // it no longer fits.
        QTest::newRow("no return date") << "01.07.2011" << "" << "" << "" << "01.07.2011" << "";
    }
    void dny()
    {
        QFETCH(QString, od);
        QFETCH(QString, doo);
        QFETCH(QString, ubytOd);
        QFETCH(QString, dny);
        QFETCH(QString, ubytOdPak);
        QFETCH(QString, ubytDny);
        PoleZajezdu p;
        p.Od = od;
        p.Do = doo;
        p.UbytOd = ubytOd;
        p.UbytDo = doo;
        // "99" is expected by no row, so it shows a count that was not redone; "x" may stay just
        // where the accommodation has its own date.
        p.Dny = "99";
        p.UbytDny = "x";
        OpustenoDatum(p, DatumZajezdu::Od);
        QCOMPARE(p.Dny, dny);
        QCOMPARE(p.UbytOd, ubytOdPak);
        QCOMPARE(p.UbytDny, ubytDny);
    }

    // The same text goes through the price rule and the days rule, which differ on zero, empty and
    // decimal input.
    void cislaACena_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cena");
        QTest::addColumn<QString>("dny");
        // A text that is no amount or whole number stays as typed.
        QTest::newRow("decimal comma") << "1200,50" << "1200,5" << "1200,50";
        QTest::newRow("decimal point") << "1200.50" << "1200,5" << "1200.50";
        // Spaces around and between the digits are dropped by both rules.
        QTest::newRow("grouped") << " 1 200 " << "1200" << "1200";
        QTest::newRow("a tail") << "850 Kč" << "850 Kč" << "850 Kč";
        // A price of zero is shown as an empty field, but zero days stay "0".
        QTest::newRow("zero") << "0" << "" << "0";
        QTest::newRow("letters") << "abc" << "abc" << "abc";
        // An empty count of days becomes "0", while an empty price stays empty.
        QTest::newRow("empty") << "" << "" << "0";
        QTest::newRow("negative") << "-3" << "-3" << "-3";
    }
    void cislaACena()
    {
        QFETCH(QString, text);
        QFETCH(QString, cena);
        QFETCH(QString, dny);
        PoleZajezdu p;
        p.Cena = text;
        p.Dny = text;
        OpustenaCena(p);
        OpustenyDny(p);
        QCOMPARE(p.Cena, cena);
        QCOMPARE(p.Dny, dny);
        // The raw value counts ten-thousandths: 1200.50 * 10000 = 12005000.
        QCOMPARE(CtiCenu("1200,50"), Currency::fromRaw(12005000));
    }

    // The capacities typed and the counters derived from them.
    void mista_data()
    {
        QTest::addColumn<bool>("novy");
        QTest::addColumn<QString>("pole");           // the capacity left: "" total, "A" bus
        QTest::addColumn<QStringList>("vstup");       // total, bus, occupied, reserved, bus occ., bus res., own occ., own res.
        QTest::addColumn<QStringList>("vysledek");    // total, bus, free, bus free, own places, own free
        // The bus capacity is 0 and the tour is new, so the bus gets all 40 and no places are left
        // for own transport.
        QTest::newRow("new tour: the bus takes the total")
            << true << "" << QStringList{"40", "0", "0", "0", "0", "0", "0", "0"}
            << QStringList{"40", "40", "40", "40", "0", "0"};
        QTest::newRow("update: own transport takes it")
            << false << "" << QStringList{"40", "0", "0", "0", "0", "0", "0", "0"}
            << QStringList{"40", "0", "40", "0", "40", "40"};
        // Free places may go below zero: 30 - 25 - 8 = -3, in total and on the bus alike.
        QTest::newRow("more booked than places")
            << false << "" << QStringList{"30", "30", "25", "8", "25", "8", "0", "0"}
            << QStringList{"30", "30", "-3", "-3", "0", "0"};
        // Leaving the bus field does not recount the total's free places, so the "9" set
        // beforehand stays. The bus has 35 - 2 - 1 = 32 free and own transport gets 30 - 35 = -5.
        QTest::newRow("bus above the total")
            << false << "A" << QStringList{"30", "35", "0", "0", "2", "1", "0", "0"}
            << QStringList{"30", "35", "9", "32", "-5", "-5"};
        // Own transport gets the rest, 50 - 20 = 30 places, of which 30 - 1 - 2 = 27 are free; the
        // leading space is dropped.
        QTest::newRow("new tour with a bus capacity keeps it")
            << true << "" << QStringList{" 50", "20", "0", "0", "0", "0", "1", "2"}
            << QStringList{"50", "20", "50", "20", "30", "27"};
        QTest::newRow("no number: nothing recounted")
            << true << "" << QStringList{"50,4", "0", "0", "0", "0", "0", "0", "0"}
            << QStringList{"50,4", "0", "9", "", "", ""};
    }
    void mista()
    {
        QFETCH(bool, novy);
        QFETCH(QString, pole);
        QFETCH(QStringList, vstup);
        QFETCH(QStringList, vysledek);
        PoleZajezdu p;
        p.Novy = novy;
        p.PocetMist = vstup[0];
        p.PocetMistA = vstup[1];
        p.Obsazeno = vstup[2];
        p.Rezervace = vstup[3];
        p.ObsazenoA = vstup[4];
        p.RezervaceA = vstup[5];
        p.ObsazenoV = vstup[6];
        p.RezervaceV = vstup[7];
        // A marker that no calculation here gives: it stays where the total's free places are not
        // recounted.
        p.Volne = "9";
        if (pole.isEmpty())
            OpustenPocetMist(p);
        else
            OpustenPocetMistA(p);
        QCOMPARE((QStringList{p.PocetMist, p.PocetMistA, p.Volne, p.VolneA, p.PocetMistV, p.VolneV}), vysledek);
        QCOMPARE(Zaporne(p.PocetMistV), vysledek[4].startsWith('-'));
    }
};

QTEST_MAIN(TestPravidlaZajezdu)
#include "tst_pravidlazajezdu.moc"
