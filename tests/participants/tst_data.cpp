#include <QtTest>
#include "Ucastnici.h"
#include "TestDatabaze.h"
#include "core/data/ZapisovacRadku.h"
#include "helpers/Currency.h"
#include "participants/data/Ucastnici.h"
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace Ucastnici;

// The cells of the query's current record as the list shows them.
static QStringList radek(const QSqlQuery &q)
{
    ZapisovacRadku r(q);
    return QString::fromUtf8(r.zapis(BunkyUcastniku())).split('\t');
}

// The rows of the participants list, each as "contract:traveller".
static QStringList seznam(const QString &Podminka = QString())
{
    QSqlQuery q = OtevriUcastniky(db(), 100, Podminka);
    QStringList out;
    while (q.next()) {
        const QStringList r = radek(q);
        out << r[Smlouva] + ":" + r[Cestujici];
    }
    return out;
}

class TestDataUcastniku : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUcastniku> m_d;

private slots:
    void init() { m_d = std::make_unique<DataUcastniku>(); }
    void cleanup() { m_d.reset(); }

    // Contracts in their order, travellers in theirs; a contract without travellers keeps a row.
    void radky()
    {
        QCOMPARE(seznam(), (QStringList{"57:Novák Jan", "57:Nováková Eva", "58:Dvořák Petr", "59:"}));
        QSqlQuery q = OtevriUcastniky(db(), 100);
        QVERIFY(q.next());
        const QStringList r = radek(q);
        QCOMPARE(r.size(), int(PocetSloupcu));
        QCOMPARE(r[Inter], "500");
        QCOMPARE(r[InterZak], "10");
        QCOMPARE(r[VS], "2025057");
        QCOMPARE(r[Vedouci], "Novák Jan");
        QCOMPARE(r[Cena], Currency::fromRaw(247515000).toText());
        QCOMPARE(r[Zaloha], Currency::fromUnits(6600).toText());
        QCOMPARE(r[RCislo], "800101/1234");
        QCOMPARE(r[Skupina], "A");
        QCOMPARE(r[InterCes], "10");
        QCOMPARE(r[Poradi], "0");
        QCOMPARE(r[Psc], "11000");
        QCOMPARE(r[Pas], "P1");
        QCOMPARE(r[Telefon], "603111222");
        // A leader whose customer row is gone shows no name, and the contract stays.
        db().Execute("delete from F_Zakaz where Inter=13");
        QVERIFY(q.last());
        QCOMPARE(seznam().last(), "59:");
    }

    // A condition narrows the list within the tour, an OR of it too; none found is an empty list.
    void podminka_data()
    {
        QTest::addColumn<QString>("podminka");
        QTest::addColumn<QStringList>("radky");
        QTest::newRow("skupina") << "C.Skupina = 'A'" << QStringList{"57:Novák Jan", "57:Nováková Eva"};
        QTest::newRow("nebo") << "C.Skupina = 'A' or B.Prijmeni = 'Černý' or S.Ident = 58"
                              << QStringList{"57:Novák Jan", "57:Nováková Eva", "58:Dvořák Petr"};
        QTest::newRow("vedouci") << "coalesce(A.prijmeni, '') || ' ' || coalesce(A.jmeno, '') = 'Malá Jana'"
                                 << QStringList{"59:"};
        QTest::newRow("nic") << "B.Prijmeni = 'Černý'" << QStringList{};
    }
    void podminka()
    {
        QFETCH(QString, podminka);
        QFETCH(QStringList, radky);
        QCOMPARE(seznam(podminka), radky);
    }

    // The fixed-width list: by surname and first name, customers gone left out, values cut to
    // their column, no birth date blank.
    void seznamUcastniku()
    {
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva) values "
                     "(502, 0, 15, 0, 0), (502, 1, 99, 0, 0)");
        const HlavickaZajezdu h{"IT", "IT-01", "Řím a Florencie", "01.07.2025", "08.07.2025", "", "", ""};
        const QString text = TextSeznamuUcastniku(NazevCestovniKancelare(db()), h, NactiCestujiciSeznamu(db(), 100));
        const QString hlava = "Kelvor Tour s.r.o.\r\n\r\n"
                              "SEZNAM ÚČASTNÍKŮ ZÁJEZDU IT-IT-01    Řím a Florencie\r\n"
                              "Termín od 01.07.2025 do 08.07.2025\r\n\r\n"
                              "Příjmení                      Jméno               Dat.narození  Rodné číslo  \r\n"
                              + QString(75, '-') + "\r\n";
        QCOMPARE(text, hlava
                 + "Dlouhý                        Maxmilián Bartoloměj                              \r\n"
                   "Dvořák                        Petr                05.05.1975    750505/5555     \r\n"
                   "Novák                         Jan                 01.01.1980    800101/1234     \r\n"
                   "Nováková                      Eva                 01.01.1982    825101/1234     \r\n");
        for (const QString &l : text.split("\r\n").mid(7, 4))
            QCOMPARE(l.size(), 80);

        // No travellers: the heading alone; no agency row: an empty first line.
        db().Execute("delete from F_Majitel");
        QCOMPARE(TextSeznamuUcastniku(NazevCestovniKancelare(db()), h, NactiCestujiciSeznamu(db(), 999)),
                 hlava.mid(hlava.indexOf("\r\n")));
    }

    // Every traveller is one line of 80 code points (a character outside the Basic Multilingual
    // Plane is one): a line break of any kind or a tab within a value is a blank, and a value is
    // cut to its column between characters as the clerk sees them, a letter with its combining
    // marks, never within one.
    void seznamJedenRadek_data()
    {
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("vPrijmeni");
        QTest::addColumn<QString>("vJmenu");
        QTest::newRow("LF") << "Nová\nková" << "Eva" << "Nová ková" << "Eva";
        QTest::newRow("CR LF") << "Nová\r\nková" << "Eva\r\n" << "Nová ková" << "Eva";
        QTest::newRow("lone CR") << "Nová\rková" << "\rEva" << "Nová ková" << "Eva";
        QTest::newRow("tab") << "Nováková" << "Eva\tMarie" << "Nováková" << "Eva Marie";
        QTest::newRow("line and paragraph separator") << u"Nová\u2028ková"_s << u"Eva\u2029\u0085Marie\v"_s
                                                     << "Nová ková" << "Eva  Marie";
        QTest::newRow("combining mark kept") << u"Nove\u030C"_s << "Eva" << u"Nove\u030C"_s << "Eva";
        QTest::newRow("combining mark at the cut") << "Novák" << QString(18, 'q') + u"re\u030C"_s << "Novák"
                                                   << QString(18, 'q') + "r";
        QTest::newRow("outside the BMP") << "𝔑𝔬𝔳𝔞𝔨" << "😀" << "𝔑𝔬𝔳𝔞𝔨" << "😀";
        QTest::newRow("cut between characters") << "Novák" << QString(19, 'a') + "😀b" << "Novák"
                                                << QString(19, 'a') + "😀";
        QTest::newRow("cut after BMP-outside characters") << QString("😀").repeated(31) << QString("😀").repeated(25)
                                                          << QString("😀").repeated(30) << QString("😀").repeated(20);
    }
    void seznamJedenRadek()
    {
        QFETCH(QString, prijmeni);
        QFETCH(QString, jmeno);
        QFETCH(QString, vPrijmeni);
        QFETCH(QString, vJmenu);
        const HlavickaZajezdu h{"IT", "IT-01", "Řím a\r\nFlorencie", "01.07.2025", "08.07.2025", "", "", ""};
        const QString text = TextSeznamuUcastniku("Kelvor\nTour", h, {{prijmeni, jmeno, QDate(1982, 1, 1), "825101/1234"}});
        const QStringList radky = text.split("\r\n");
        QCOMPARE(radky.size(), 9);   // seven of the heading, the traveller, empty after the last CR LF
        QCOMPARE(radky[0], "Kelvor Tour");
        QCOMPARE(radky[2], "SEZNAM ÚČASTNÍKŮ ZÁJEZDU IT-IT-01    Řím a Florencie");
        const QList<uint> znaky = radky[7].toUcs4();
        QCOMPARE(znaky.size(), 80);
        for (const uint z : znaky)
            QVERIFY(z != '\n' && z != '\r' && z != '\t' && !QChar::isSurrogate(z));
        const auto sloupec = [&](int od, int sirka) { return QString::fromUcs4(znaky.mid(od, sirka).constData(), sirka).trimmed(); };
        QCOMPARE(sloupec(0, 30), vPrijmeni);
        QCOMPARE(sloupec(30, 20), vJmenu);
        QCOMPARE(sloupec(50, 14), "01.01.1982");
        QCOMPARE(sloupec(64, 16), "825101/1234");
    }

    // Texts that differ only in case come in one order on both engines, capitals first, and
    // the travellers' order stays without regard to case otherwise.
    void poradiVelikostiPismen()
    {
        db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno) values (20, 'áčďéě', 'Jan'), (21, 'ÁČĎÉĚ', 'Jan'), "
                     "(22, 'ábc', 'Jan'), (23, 'ÁČĎÉĚ', 'adam')");
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva) values "
                     "(502, 0, 20, 0, 0), (502, 1, 22, 0, 0), (502, 2, 21, 0, 0), (502, 3, 23, 0, 0)");
        QStringList jmena;
        for (const CestujiciSeznamu &c : NactiCestujiciSeznamu(db(), 100))
            jmena << c.prijmeni + " " + c.jmeno;
        QCOMPARE(jmena.mid(0, 4), (QStringList{"ábc Jan", "ÁČĎÉĚ adam", "ÁČĎÉĚ Jan", "áčďéě Jan"}));
    }
};

QTEST_MAIN(TestDataUcastniku)
#include "tst_data.moc"
