#include <QtTest>
#include <QLineEdit>
#include "Smlouvy.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

// The tour's name in the contract editor, as long as the catalogue lets it be.
class TestPrihlaskaNazev : public QObject
{
    Q_OBJECT

private slots:
    // A name wider than its box shows its start, with the caret before its first letter,
    // in view and in edit alike.
    void dlouhyNazevOdZacatku()
    {
        DataSmluv data;
        const QString nazev = QStringLiteral("ŘÍM A FLORENCIE S VÝLETY DO ASSISI, SIENY A SAN GIMIGNANA, POLOPENZE");
        db().Execute("update K_Katalog set Nazev = ? where Inter = 100", {nazev.left(65)});
        for (const int funkce : {1, 2}) {
            ScriptedPrompt p;
            auto f = otevri(funkce, 500);
            QTest::qWait(0);
            QCOMPARE(f->txtNazev->text(), nazev.left(65));
            QVERIFY(f->txtNazev->fontMetrics().horizontalAdvance(nazev.left(65)) > f->txtNazev->width());
            const int kurzor = f->txtNazev->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            QVERIFY2(kurzor < 10, qPrintable(QString::number(kurzor)));
        }
    }
};

QTEST_MAIN(TestPrihlaskaNazev)
#include "tst_prihlaska_nazev.moc"
