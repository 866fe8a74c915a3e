#include <QtTest>
#include <QLabel>
#include "Metafily.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"
#include "core/data/Session.h"
#include "participants/frmAutobusImg.h"
#include "printing/KresbaNahledu.h"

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

    // The photo is read off the window's thread: the viewer comes at once with a waiting card
    // and the photo follows. One found too large only by its conversion shows the placeholder
    // that names it, and is refused at once the next time, with the reason.
    void naPozadi()
    {
        TestFolder slozka;
        QDir().mkpath(App::cesta("img"));
        QVERIFY(Metafily::Zapis(App::cesta("img/bus.wmf"), Metafily::Wmf()));
        QVERIFY(Metafily::Zapis(App::cesta("img/barvy.wmf"), Metafily::Tezky(false, true)));
        ScriptedPrompt sp;
        frmAutobusImg v;
        v.show();
        const auto obraz = [&v] { return v.img->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
        QVERIFY(v.Nacti("bus.wmf", 100));
        QCOMPARE(obraz(), KresbaNahledu::Cekani(v.img->size()));
        KresbaNahledu::Dokresli();
        QCOMPARE(Metafily::Barvy(obraz(), obraz().rect()), Metafily::Ocekavane);

        const QString duvod = "Obrázek je příliš velký na zobrazení: jeho kresba je příliš složitá.";
        QVERIFY(v.Nacti("barvy.wmf", 100));
        KresbaNahledu::Dokresli();
        QCOMPARE(obraz(), Zastupce("barvy.wmf", duvod, v.img->size()));
        QVERIFY(sp.shown.isEmpty());
        sp.answer(Prompt::Ok);
        QVERIFY(!v.Nacti("barvy.wmf", 100));
        QCOMPARE(sp.texts(), QStringList{"Při zobrazení náhledu došlo k chybě.\nSoubor barvy.wmf nelze načíst jako "
                                         "obrázek.\n" + duvod});
    }
};

QTEST_MAIN(TestAutobusImg)
#include "tst_autobusimg.moc"
