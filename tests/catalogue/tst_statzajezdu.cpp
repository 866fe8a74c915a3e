// The state a new tour's save writes, alone or for each tour of a series, is read again in the
// register inside the save: one deleted or renamed on another station since the clerk chose it
// refuses the save with nothing written.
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

    // A new tour, or a series of four, on Croatia.
    static void uloz(bool Serie)
    {
        if (Serie) {
            UlozSerii(db(), GenerujZajezdy(serieCerven()), "Z", {"Hotel Adria"});
            return;
        }
        Zajezd z = zajezdKUlozeni();
        ZapisZajezd(db(), z, {{"Hotel Adria", true}});
    }
    static QStringList nove()
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select stat from k_katalog where inter<>500 order by inter");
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
        QTest::addColumn<bool>("serie");
        QTest::addColumn<QString>("mezitim");   // what another station does to the state before the save
        QTest::addColumn<bool>("ulozeno");
        for (const bool serie : {false, true}) {
            const QString co = serie ? "series" : "tour";
            QTest::newRow(qPrintable(co + ", state there")) << serie << QString() << true;
            QTest::newRow(qPrintable(co + ", state deleted")) << serie << "delete from k_staty where stat='HR'" << false;
            QTest::newRow(qPrintable(co + ", state renamed")) << serie << "update k_staty set stat='HX' where stat='HR'"
                                                               << false;
        }
    }
    void stat()
    {
        QFETCH(bool, serie);
        QFETCH(QString, mezitim);
        QFETCH(bool, ulozeno);
        if (!mezitim.isEmpty())
            m_t->otevri()->Execute(mezitim);
        if (ulozeno) {
            BEZ_CHYBY(uloz(serie));
            QCOMPARE(nove(), QStringList(serie ? 4 : 1, "HR"));
            QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), serie ? 24 : 6);
            return;
        }
        try {
            uloz(serie);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Stát „HR“ již v číselníku není."));
        }
        QCOMPARE(nove(), QStringList());
        QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), 0);
    }
};

QTEST_MAIN(tst_statzajezdu)
#include "tst_statzajezdu.moc"
