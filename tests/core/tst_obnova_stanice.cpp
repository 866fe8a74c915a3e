// A second station started while a restore of the data file runs, at each of its steps: it
// never works on the data file, never replaces or removes it, and ends saying why; the restore
// ends as it would alone. A start that finds what a restore left while another program holds
// the data leaves it alone. A backup that is the data file itself is refused, naming it.
#include "tst_obnova.h"
#include <sys/file.h>
#include <unistd.h>

class TestObnovaStanice : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (TestDatabaze::postgres())
            QSKIP("The files of a restore lie beside a data file.");
    }

    // Station B is started with station A's restore held before step Krok. B is held before each
    // step of its own work on the data file (it must take none), and A let go meanwhile to where
    // that work would do most harm: between A's renames before B prepares the data file, after
    // them before B makes one.
    void druhaStaniceBehemObnovy_data()
    {
        QTest::addColumn<QString>("krok");
        for (const QString &krok : KrokyObnovy)
            QTest::newRow(qPrintable(krok)) << krok;
    }
    void druhaStaniceBehemObnovy()
    {
        QFETCH(QString, krok);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        QTemporaryDir runtime, cache, runtime2, cache2;
        Program a({"obnova"}, runtime.path(), cache.path());
        QVERIFY(a.obnovaDoKroku(krok));
        QString kde = krok;
        // A goes on to step Do, when it has not passed it yet.
        const auto aDo = [&](const QString &Do) {
            if (KrokyObnovy.indexOf(kde) < KrokyObnovy.indexOf(Do)) {
                a.dal();
                QVERIFY(a.dalDoKroku(Do));
                kde = Do;
            }
        };
        const QStringList pred = stavSlozky(data.slozka().path());
        QStringList reklo, kroky;
        {
            Program b({"kroky"}, runtime2.path(), cache2.path());
            for (QString r = b.radek(); r != "KONEC" && r != "PRIHLASENO"; r = b.radek()) {
                QVERIFY2(r.startsWith("DOTAZ ") || r.startsWith("KROK "), qPrintable(r));
                if (r.startsWith("DOTAZ ")) {
                    reklo << r.mid(6);
                    b.odpovez(Prompt::Ok);
                    continue;
                }
                kroky << r.mid(5);
                if (r == "KROK priprava datoveho souboru")
                    aDo("prejmenovani VexData.obn");
                else if (r == "KROK vytvoreni VexData.mdb")
                    aDo("fsync slozky po nahrazeni");
                b.dal();
            }
            b.p.closeWriteChannel();
            QVERIFY(b.p.waitForFinished(60000));
        }
        if (kroky.isEmpty())
            QCOMPARE(stavSlozky(data.slozka().path()), pred);
        // A's restore ends as it would alone.
        a.dal();
        const QStringList obnova = a.azDo("OBNOVENO");
        QCOMPARE(obnova.size(), 1);
        QVERIFY2(obnova[0].startsWith("Obnova dat z disku proběhla úspěšně.|Data před obnovou jsou uložena v souboru "),
                 qPrintable(obnova[0]));
        a.p.closeWriteChannel();
        QVERIFY(a.p.waitForFinished(60000));
        {
            auto d = data.otevri();
            const QString r = rozdil(obsah(*d), zalohovana);
            QVERIFY2(r.isEmpty(), qPrintable(r + "\nB's steps: " + kroky.join(", ")));
        }
        // B took no step of its own on the data and said why it ends.
        QCOMPARE(kroky, QStringList());
        QCOMPARE(reklo, QStringList{krok == "prejmenovani VexData.obn"
                                        ? "Datový soubor VexData.mdb právě nahrazuje jiný program, který obnovuje data ze "
                                          "zálohy. Spusťte aplikaci znovu, až obnova skončí.|Aplikace bude ukončena."
                                        : "S daty právě pracuje jiný program, který je potřebuje jen pro sebe (oprava, "
                                          "převod nebo obnova dat). Spusťte program znovu, až tato práce skončí.|"
                                          "Aplikace bude ukončena."});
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
            QCOMPARE(b.azDo("KONEC"), QStringList{"Datový soubor VexData.mdb právě nahrazuje jiný program, který "
                                                  "obnovuje data ze zálohy. Spusťte aplikaci znovu, až obnova skončí."
                                                  "|Aplikace bude ukončena."});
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
                                                 + " je datovým souborem programu " + mdb + " (odkazem na něj), ne zálohou."});
        p.p.closeWriteChannel();
        QVERIFY(p.p.waitForFinished(60000));
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), puvodni);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }
};

QTEST_MAIN(TestObnovaStanice)
#include "tst_obnova_stanice.moc"
