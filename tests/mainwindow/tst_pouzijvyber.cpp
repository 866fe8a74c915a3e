// The grid selection applied through Registr::PouzijVyber.
#include "helpers/KelvorError.h"
#include "mainwindow/Registr.h"
#include "ScriptedPrompt.h"
#include <QtTest>

class tst_pouzijvyber : public QObject
{
    Q_OBJECT

private slots:
    void vyber_data()
    {
        QTest::addColumn<QString>("cWhere");
        QTest::addColumn<int>("najde");        // 1 rows found, 0 none, -1 the database refuses
        QTest::addColumn<bool>("chybaNacteni"); // refilling the list fails
        QTest::addColumn<QString>("zustava");   // cWhere afterwards
        QTest::addColumn<QStringList>("pouzito"); // what Pouzij got
        QTest::addColumn<QStringList>("hlasky");

        QTest::newRow("rows found") << "a=1" << 1 << false << "a=1" << QStringList{"a=1"} << QStringList{};
        QTest::newRow("nothing found") << "a=2" << 0 << false << "" << QStringList{} << QStringList{};
        QTest::newRow("refused") << "a=" << -1 << false << "" << QStringList{} << QStringList{"Chybná podmínka"};
        // The whole list comes back without a test.
        QTest::newRow("whole list") << "" << -1 << false << "" << QStringList{""} << QStringList{};
        // A failed refill is said; the grid keeps the condition it applied.
        QTest::newRow("refill fails") << "a=1" << 1 << true << "a=1" << QStringList{"a=1"}
                                      << QStringList{"Spojení ztraceno"};
    }

    void vyber()
    {
        QFETCH(QString, cWhere);
        QFETCH(int, najde);
        QFETCH(bool, chybaNacteni);
        QFETCH(QString, zustava);
        QFETCH(QStringList, pouzito);
        QFETCH(QStringList, hlasky);

        const QString dana = cWhere;
        ScriptedPrompt prompt;
        for (int i = 0; i < hlasky.size(); ++i)
            prompt.answer(Prompt::Ok);
        QStringList zkouseno, dostal;
        Registr::PouzijVyber(
            cWhere,
            [&](const QString &w) {
                zkouseno << w;
                if (najde < 0)
                    throw KelvorError(3000, "test", "Chybná podmínka");
                return najde > 0;
            },
            [&](const QString &w) {
                dostal << w;
                if (chybaNacteni)
                    throw KelvorError(3049, "test", "Spojení ztraceno");
            });
        QCOMPARE(cWhere, zustava);
        QCOMPARE(dostal, pouzito);
        QCOMPARE(prompt.texts(), hlasky);
        // Only a condition is tried, and only once.
        QCOMPARE(zkouseno, dana.isEmpty() ? QStringList{} : QStringList{dana});
    }

    // A dialog says the errors its own way: they come to Chyba, not to a message box.
    void vlastniHlaska()
    {
        ScriptedPrompt prompt;
        QStringList chyby;
        const auto chyba = [&](const KelvorError &e) { chyby << e.Description; };
        QString w = "a=";
        Registr::PouzijVyber(
            w, [](const QString &) -> bool { throw KelvorError(3000, "test", "Chybná podmínka"); },
            [](const QString &) {}, chyba);
        QCOMPARE(w, "");
        w = "a=1";
        Registr::PouzijVyber(
            w, [](const QString &) { return true; },
            [](const QString &) { throw KelvorError(3049, "test", "Spojení ztraceno"); }, chyba);
        QCOMPARE(chyby, (QStringList{"Chybná podmínka", "Spojení ztraceno"}));
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(tst_pouzijvyber)
#include "tst_pouzijvyber.moc"
