// The state a tour's save writes, of a new tour, each tour of a series or a stored tour whose
// state the clerk chose, is read again in the register inside the save: one deleted or renamed
// on another station since the clerk chose it refuses the save with nothing written. A stored
// tour whose state he left saves whatever became of it.
#include <QtTest>
#include <QSqlQuery>
#include "BezChyby.h"
#include "DataKatalogu.h"
#include "TestDatabaze.h"
#include "helpers/KelvorError.h"

class tst_statzajezdu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

    // The save of a new tour or a series of four on Croatia, or of stored tour 500 (Croatia) with
    // the state Stat chosen, or with its places edited when none is.
    enum Co { Novy, Serie, Ulozeny };
    static void uloz(Co Co, const QString &Stat)
    {
        if (Co == Serie) {
            UlozSerii(db(), GenerujZajezdy(serieCerven()), "Z", {"Hotel Adria"});
            return;
        }
        Zajezd z = Co == Novy ? zajezdKUlozeni() : NactiZajezdKatalogu(db(), Zajezd500);
        if (Co == Ulozeny) {
            z.Stat = Stat.isEmpty() ? z.Stat : Stat;
            z.PocetMist = 52;
            z.Zmeneno = {Stat.isEmpty() ? "PocetMist" : "Stat"};
        }
        ZapisZajezd(db(), z, {{"Hotel Adria", Co == Novy}});
    }
    // The states of the tours, stored tour 500 first.
    static QStringList staty()
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select stat from k_katalog order by inter");
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        naplnKatalog(db());
    }
    void cleanup() { m_t.reset(); }

    void stat_data()
    {
        QTest::addColumn<int>("co");
        QTest::addColumn<QString>("stat");      // the state the clerk chose; empty: he left it
        QTest::addColumn<QString>("mezitim");   // what another station does to the states before the save
        QTest::addColumn<QStringList>("staty"); // the states of the tours after the save; empty: refused
        const QString smazan = "delete from k_staty where stat='HR'", prejmenovan = "update k_staty set stat='HX' where stat='HR'";
        QTest::newRow("tour, state there") << int(Novy) << "HR" << QString() << QStringList{"HR", "HR"};
        QTest::newRow("tour, state deleted") << int(Novy) << "HR" << smazan << QStringList();
        QTest::newRow("tour, state renamed") << int(Novy) << "HR" << prejmenovan << QStringList();
        QTest::newRow("series, state there") << int(Serie) << "HR" << QString() << QStringList(5, "HR");
        QTest::newRow("series, state deleted") << int(Serie) << "HR" << smazan << QStringList();
        QTest::newRow("series, state renamed") << int(Serie) << "HR" << prejmenovan << QStringList();
        QTest::newRow("stored tour, state chosen") << int(Ulozeny) << "CZ" << QString() << QStringList{"CZ"};
        QTest::newRow("stored tour, chosen state deleted") << int(Ulozeny) << "CZ" << "delete from k_staty where stat='CZ'"
                                                          << QStringList();
        QTest::newRow("stored tour, its own state deleted") << int(Ulozeny) << QString() << smazan << QStringList{"HR"};
    }
    void stat()
    {
        QFETCH(int, co);
        QFETCH(QString, stat);
        QFETCH(QString, mezitim);
        QFETCH(QStringList, staty);
        if (!mezitim.isEmpty())
            m_t->otevri()->Execute(mezitim);
        const int pocetMist = NactiZajezdKatalogu(db(), Zajezd500).PocetMist;
        if (!staty.isEmpty()) {
            BEZ_CHYBY(uloz(Co(co), stat));
            QCOMPARE(tst_statzajezdu::staty(), staty);
            QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), co == Novy ? 6 : co == Serie ? 24 : 0);
            return;
        }
        try {
            uloz(Co(co), stat);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Stát „%1“ již v číselníku není.").arg(stat));
        }
        QCOMPARE(tst_statzajezdu::staty(), QStringList{"HR"});
        QCOMPARE(NactiZajezdKatalogu(db(), Zajezd500).PocetMist, pocetMist);
        QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), 0);
    }
};

QTEST_MAIN(tst_statzajezdu)
#include "tst_statzajezdu.moc"
