// A second station started while a restore of the data file runs, at each of its steps before
// the data are set aside: it never works on the data file, never replaces or removes it, and
// ends saying why; the restore ends as it would alone.
#include "tst_obnova.h"
#include "TestDatabaze.h"

class TestObnovaStanice : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (TestDatabaze::postgres())
            QSKIP("The files of a restore lie beside a data file.");
    }

    // A second station at each step of a restore before its data are set aside.
    void druhaStaniceBehemObnovy_data()
    {
        radkyKroku(KrokyObnovy.first(), "prejmenovani VexData.mdb");
    }
    void druhaStaniceBehemObnovy()
    {
        QFETCH(QString, krok);
        ::druhaStaniceBehemObnovy(krok);
    }
};

QTEST_MAIN(TestObnovaStanice)
#include "tst_obnova_stanice.moc"
