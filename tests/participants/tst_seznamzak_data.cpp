#include <QtTest>
#include "SeznamZak.h"
#include "TestDatabaze.h"
#include "helpers/Currency.h"
#include "participants/data/SeznamZak.h"
#include <QSqlQuery>

using namespace SeznamZak;

// The rows of a list, each as "surname:tour code".
static QStringList seznam(bool Provizni, const QString &Podminka = QString())
{
    QSqlQuery q = OtevriSeznamZak(db(), Provizni, Podminka);
    QStringList out;
    while (q.next()) {
        const QStringList r = RadekSeznamuZak(q).split('\t');
        out << r[Prijmeni] + ":" + r[Kod];
    }
    return out;
}

class TestDataSeznamuZak : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSeznamuZak> m_d;

private slots:
    void init() { m_d = std::make_unique<DataSeznamuZak>(); }
    void cleanup() { m_d.reset(); }

    // A row per traveller entry of the kind, by surname and tour code; a customer without a
    // contract, a contract whose tour or customer is gone, are not listed.
    void radky()
    {
        QCOMPARE(seznam(false), (QStringList{"Novák:AT-01", "Novák:IT-01", "Novák:XX-01", "Svobodová:IT-01"}));
        QCOMPARE(seznam(true), (QStringList{"Černý:FR-P1", "Novák:FR-P1"}));
        db().Execute("delete from K_Katalog where Inter=102");
        db().Execute("delete from F_Zakaz where Inter=11");
        QCOMPARE(seznam(false), (QStringList{"Novák:IT-01", "Novák:XX-01"}));
    }

    // Travellers of one name on one tour come by their contract and place in it on both
    // engines, neither in the order of the customers' keys nor in the order written. SQLite
    // reads the travellers in that order anyway: the server's rows show the fault.
    void stejnaJmena()
    {
        db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo) values (21, 'Dvořák', 'Adam', 'a'), "
                     "(22, 'Dvořák', 'Adam', 'b'), (23, 'Dvořák', 'Adam', 'c')");
        db().Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, VlDoprava) values "
                     "(512, 80, 100, 21, 0, 0), (510, 81, 100, 22, 0, 0), (511, 82, 100, 23, 0, 0)");
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva) values "
                     "(512, 0, 21, 0, 0), (510, 1, 22, 0, 0), (511, 0, 23, 0, 0)");
        QSqlQuery q = OtevriSeznamZak(db(), false, "f_zakaz.prijmeni = 'Dvořák'");
        QStringList rc;
        while (q.next())
            rc << RadekSeznamuZak(q).split('\t')[RCislo];
        QCOMPARE(rc, (QStringList{"b", "c", "a"}));
    }

    // Every column of a row, the empty dates, the travel years and own transport.
    void sloupce()
    {
        QSqlQuery q = OtevriSeznamZak(db(), false, "k_katalog.ident = 'XX-01'");
        QVERIFY(q.next());
        QStringList r = RadekSeznamuZak(q).split('\t');
        QCOMPARE(r.size(), int(PocetSloupcu));
        QStringList cekane = {"10", "101", "Novák", "Jan", "800101/1234", "P1", Currency::fromUnits(9000).toText(), "N",
                              "58", "", "XX", "XX-01", "Bez ubytování", "01.08.2024", "05.08.2024", "", "",
                              "Dlouhá 1", "Praha", "11000", "603111222", "", "", "", "", "A", "A", "", "", "", ""};
        QCOMPARE(r, cekane);
        q = OtevriSeznamZak(db(), false, "f_zakaz.prijmeni = 'Svobodová'");
        QVERIFY(q.next());
        r = RadekSeznamuZak(q).split('\t');
        QCOMPARE(r[VlDoprava], "A");
        QCOMPARE(r[UbytOd], "01.07.2025");
        QCOMPARE(r[UbytDo], "07.07.2025");
        QCOMPARE(r.mid(Rok0), QStringList(10));
    }

    // A tab within a surname is a blank in its cell: the cells after it stay in their columns.
    void tabulatorVPrijmeni()
    {
        db().Execute("update F_Zakaz set Prijmeni = ? where Inter = 10", {"Tab\tuvnitř"});
        QSqlQuery q = OtevriSeznamZak(db(), false, "k_katalog.ident = 'XX-01'");
        QVERIFY(q.next());
        const QStringList r = RadekSeznamuZak(q).split('\t');
        QCOMPARE(r.size(), int(PocetSloupcu));
        QCOMPARE(r[Prijmeni], "Tab uvnitř");
        QCOMPARE(r[Jmeno], "Jan");
        QCOMPARE(r[Kod], "XX-01");
        QCOMPARE(r[Mesto], "Praha");
    }

    // The grid's condition narrows within the kind, an OR of it too; none found is said by
    // NajdeSeznamZak.
    void podminka_data()
    {
        QTest::addColumn<bool>("provizni");
        QTest::addColumn<QString>("podminka");
        QTest::addColumn<QStringList>("radky");
        QTest::newRow("mesto") << false << "F_Zakaz.mesto = 'Brno'" << QStringList{"Svobodová:IT-01"};
        QTest::newRow("nebo") << false << "(F_Zakaz.prijmeni = 'Černý') OR K_Katalog.ident = 'IT-01'"
                              << QStringList{"Novák:IT-01", "Svobodová:IT-01"};
        QTest::newRow("nebo provizni") << true << "F_Zakaz.prijmeni = 'Svobodová' OR K_Smlouva.ident = 70"
                                       << QStringList{"Novák:FR-P1"};
        QTest::newRow("nic") << false << "F_Zakaz.prijmeni = 'Černý'" << QStringList{};
        QTest::newRow("mezery") << true << "  " << QStringList{"Černý:FR-P1", "Novák:FR-P1"};
    }
    void podminka()
    {
        QFETCH(bool, provizni);
        QFETCH(QString, podminka);
        QFETCH(QStringList, radky);
        QCOMPARE(seznam(provizni, podminka), radky);
        QCOMPARE(NajdeSeznamZak(db(), provizni, podminka), !radky.isEmpty());
    }

    void podminkaAdres()
    {
        QCOMPARE(PodminkaSeznamuZak(false), "k_katalog.typ='Z'");
        QCOMPARE(PodminkaSeznamuZak(true, "a = 1 OR b = 2"), "k_katalog.typ='P' AND (a = 1 OR b = 2)");
    }
};

QTEST_MAIN(TestDataSeznamuZak)
#include "tst_seznamzak_data.moc"
