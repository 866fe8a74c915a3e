// A restore of the data killed at each of its steps before the data are set aside (on a server,
// inside its transaction): the next start opens the old data, whole, and says so. The program
// in a process of its own (start_proces), held before a step and killed there.
#include "tst_obnova.h"
#include "TestDatabaze.h"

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
};

QTEST_MAIN(TestObnova)
#include "tst_obnova.moc"
