// A second station started while a restore of the data file runs, at its renames and after them:
// it never works on the data file, never replaces or removes it, and ends saying why; the
// restore ends as it would alone. A start that finds what a restore left while another program
// holds the data leaves it alone. A backup that is the data file itself is refused, naming it.
#include "tst_obnova.h"
#include "TestDatabaze.h"
#include <sys/file.h>
#include <unistd.h>

class TestObnovaStaniceNahrazeni : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (TestDatabaze::postgres())
            QSKIP("The files of a restore lie beside a data file.");
    }

    // A second station at each step of a restore from the setting aside of its data on.
    void druhaStaniceBehemObnovy_data()
    {
        radkyKroku("prejmenovani VexData.mdb");
    }
    void druhaStaniceBehemObnovy()
    {
        QFETCH(QString, krok);
        ::druhaStaniceBehemObnovy(krok);
    }

    // What a restore cut off between its renames left is finished only under the data held
    // exclusively: while another program holds them shared, the start leaves the folder as it is
    // and ends saying why; once they are free, it finishes the restore.
    void dokonceniPodZamkem()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        QTemporaryDir runtime, cache;
        {
            Program a({"obnova"}, runtime.path(), cache.path());
            QVERIFY(a.obnovaDoKroku("prejmenovani VexData.obn"));
            a.p.kill();
            QVERIFY(a.p.waitForFinished(60000));
        }
        const QStringList pred = stavSlozky(data.slozka().path());
        {
            QFile zamek(data.slozka().file("VexData.mdb.lck"));
            QVERIFY(zamek.open(QIODevice::ReadOnly) && ::flock(zamek.handle(), LOCK_SH | LOCK_NB) == 0);
            Program b({}, runtime.path(), cache.path());
            QCOMPARE(b.azDo("KONEC"), QStringList{"Datový soubor VexData.mdb právě vytváří nebo nahrazuje jiný program "
                                                  "(jiné spuštění aplikace, obnova dat ze zálohy, oprava nebo převod dat). "
                                                  "Spusťte aplikaci znovu, až skončí.|Aplikace bude ukončena."});
            QVERIFY(b.p.waitForFinished(60000));
            QCOMPARE(stavSlozky(data.slozka().path()), pred);
        }
        Program b({}, runtime.path(), cache.path());
        const QStringList reklo = b.azDo("PRIHLASENO");
        QCOMPARE(reklo.size(), 1);
        QVERIFY2(reklo[0].startsWith("Obnova dat ze zálohy byla přerušena při nahrazování dat a program ji dokončil"),
                 qPrintable(reklo[0]));
        b.p.closeWriteChannel();
        QVERIFY(b.p.waitForFinished(60000));
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), zalohovana);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }

    // A backup that is the data file itself, through a link, is refused, naming the file; the
    // data stay as they were.
    void odkazNaData_data()
    {
        QTest::addColumn<bool>("symbolicky");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("hard link") << false;
    }
    void odkazNaData()
    {
        QFETCH(bool, symbolicky);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        const QString zaloha = data.slozka().file("zaloha/VexData.mdb"), mdb = data.slozka().file("VexData.mdb");
        QVERIFY(QFile::remove(zaloha));
        const QByteArray z = QFile::encodeName(mdb), na = QFile::encodeName(zaloha);
        QCOMPARE(symbolicky ? ::symlink(z.constData(), na.constData()) : ::link(z.constData(), na.constData()), 0);
        QTemporaryDir runtime, cache;
        Program p({"obnova"}, runtime.path(), cache.path());
        QCOMPARE(p.radek(), QString("PRIHLASENO"));
        QCOMPARE(p.radek(), QString("DOTAZ Provést obnovu dat ze zálohy? Aktuální data budou přepsána."));
        p.odpovez(Prompt::Yes);
        QCOMPARE(p.azDo("OBNOVENO"), QStringList{"Obnovu dat nelze provést: soubor " + zaloha
                                                 + " je odkazem na datový soubor programu " + mdb + ", ne zálohou."});
        p.p.closeWriteChannel();
        QVERIFY(p.p.waitForFinished(60000));
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), puvodni);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }
};

QTEST_MAIN(TestObnovaStaniceNahrazeni)
#include "tst_obnova_stanice_nahrazeni.moc"
