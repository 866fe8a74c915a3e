#include <QtTest>
#include "Metafily.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"
#include "core/Session.h"
#include "participants/frmAutobusImg.h"

// The bus photo window with a photo it does not show.
class TestAutobusImg : public QObject
{
    Q_OBJECT

private slots:
    // A picture beyond what the loader draws names the loader's reason, as the strip does;
    // a damaged one says it is damaged.
    void duvod_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("duvod");
        QTest::newRow("too many records") << Metafily::Velky(true, 150000)
                                          << "Obrázek je příliš velký na zobrazení: má 150 000 záznamů, "
                                             "zobrazí se nejvýše 20 000.";
        QTest::newRow("damaged") << Metafily::Poskozeny(Metafily::Wmf())
                                 << "Soubor je poškozený nebo neznámého druhu.";
    }
    void duvod()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QString, duvod);
        TestFolder slozka;
        QDir().mkpath(App::cesta("img"));
        QVERIFY(Metafily::Zapis(App::cesta("img/bus.emf"), obsah));
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        frmAutobusImg v;
        QVERIFY(!v.Nacti("bus.emf", 100));
        QCOMPARE(sp.shown.size(), 1);
        QCOMPARE(QString(sp.shown[0].text).replace(QChar(0xA0), QLatin1Char(' ')),
                 "Při zobrazení náhledu došlo k chybě.\nSoubor bus.emf nelze načíst jako obrázek.\n" + duvod);
    }
};

QTEST_MAIN(TestAutobusImg)
#include "tst_autobusimg.moc"
