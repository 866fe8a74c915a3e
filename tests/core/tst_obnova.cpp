// A restore of the data killed at each of its steps before the data are set aside (on a server,
// inside its transaction): the next start opens the old data, whole, and says so. The program
// in a process of its own (start_proces), held before a step and killed there.
#include "tst_obnova.h"
#include "TestDatabaze.h"
#include "core/data/DokonceniObnovy.h"

class TestObnova : public QObject
{
    Q_OBJECT

private slots:
    void zabitaObnova_data()
    {
        QTest::addColumn<QString>("krok");     // the step before which the restore is killed
        QTest::addColumn<QString>("hlaseni");  // what the next start says; empty: nothing
        if (TestDatabaze::postgres()) {
            // The server holds the data before the restore: the start says so, and names their copy.
            QTest::newRow("before the commit")
                << "potvrzeni"
                << "Obnova dat ze zálohy byla přerušena dříve, než nahradila data: pracujete s daty, jaká byla před "
                   "obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu. Kopie těchto dat z doby před "
                   "přerušenou obnovou je uložena v souboru ";
            return;
        }
        // Nothing is beside the data yet: nothing to tell.
        for (const char *krok : {"blok VexData.mdb", "vytvoreni VexData.obn"})
            QTest::newRow(krok) << krok << "";
        for (int i = KrokyObnovy.indexOf("radky VexData.obn"); i < KrokyObnovy.indexOf("prejmenovani VexData.obn"); ++i)
            QTest::newRow(qPrintable(KrokyObnovy[i])) << KrokyObnovy[i] << TextNezmenena;
    }
    void zabitaObnova()
    {
        QFETCH(QString, krok);
        QFETCH(QString, hlaseni);
        ::zabitaObnova(krok, false, hlaseni);
    }

    // A restore killed once its copy VexData.obn was written, while another station has the data
    // open (holds them shared): the next start tells it as a lone start does and removes the
    // copy; the data stay as they were.
    void zbytekSJinouStanici()
    {
        if (TestDatabaze::postgres())
            QSKIP("The files of a restore lie beside a data file.");
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        QTemporaryDir runtime, cache, runtime2, cache2;
        {
            Program p({"obnova"}, runtime.path(), cache.path());
            QVERIFY(p.obnovaDoKroku("kopie VexData.zal.novy"));
            p.p.kill();
            QVERIFY(p.p.waitForFinished(60000));
        }
        QVERIFY(QFileInfo::exists(data.slozka().file("VexData.obn")));
        const ZamekDatovehoSouboru stanice(data.slozka().file("VexData.mdb"), ZamekDatovehoSouboru::Sdileny);
        QVERIFY(stanice.drzen());
        QStringList reklo;
        {
            Program p({}, runtime2.path(), cache2.path());
            reklo = p.azDo("PRIHLASENO");
            p.p.closeWriteChannel();
            QVERIFY(p.p.waitForFinished(60000));
            QCOMPARE(p.p.exitCode(), 0);
        }
        QCOMPARE(reklo, QStringList{TextNezmenena});
        for (const char *zbytek : {"VexData.obn", "VexData.obn-journal", "VexData.obnova", "VexData.zal.novy"})
            QVERIFY2(!QFileInfo::exists(data.slozka().file(zbytek)), zbytek);
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), puvodni);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }
};

QTEST_MAIN(TestObnova)
#include "tst_obnova.moc"
