// The self-closing notices.
#include "mainwindow/AccesBox.h"
#include "mainwindow/SaveBox.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs f on the notice as soon as it stands modal.
static void naOznameni(std::function<void(Oznameni *)> f)
{
    QTimer::singleShot(0, [f] {
        auto *o = qobject_cast<Oznameni *>(QApplication::activeModalWidget());
        QVERIFY(o);
        f(o);
    });
}

class tst_oznameni : public QObject
{
    Q_OBJECT

    static void zobraz(const QString &druh) { druh == "SaveBox" ? SaveBox::Zobraz() : AccesBox::Zobraz(); }

private slots:
    void zavreni_data()
    {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QString>("text");
        QTest::newRow("SaveBox") << "SaveBox" << "Změny byly uloženy";
        QTest::newRow("AccesBox") << "AccesBox" << "Na tuto funkci nemáte přístup";
    }

    // The timer closes the notice a second after it came; it fires once.
    void zavreni()
    {
        QFETCH(QString, druh);
        QFETCH(QString, text);
        bool videno = false;
        QPointer<QTimer> tmr;
        naOznameni([&](Oznameni *o) {
            videno = true;
            QCOMPARE(o->objectName(), druh);
            QCOMPARE(o->lbl->text(), text);
            QCOMPARE(o->cmd->text(), QString("OK"));
            tmr = o->tmr;
            QVERIFY(tmr->isActive());
            QCOMPARE(tmr->interval(), 1000);
            // Its second is over now.
            tmr->setInterval(0);
        });
        zobraz(druh);
        QVERIFY(videno);
    }

    void tlacitko_data() { zavreni_data(); }

    // OK closes the notice at once, before its second is over.
    void tlacitko()
    {
        QFETCH(QString, druh);
        bool casovacBezel = false;
        bool zavrenoHned = false;
        naOznameni([&](Oznameni *o) {
            casovacBezel = o->tmr->isActive();
            QTest::mouseClick(o->cmd, Qt::LeftButton);
            zavrenoHned = !o->isVisible();
        });
        zobraz(druh);
        QVERIFY(casovacBezel);
        QVERIFY(zavrenoHned);
    }

    // A text that fits keeps the design; a wider one widens the notice, moves the text to
    // the left and centres the button; the height stays.
    void zprava()
    {
        SaveBox design;
        const QSize velikost = design.size();
        const QPoint text = design.lbl->pos();
        const QPoint tlacitko = design.cmd->pos();
        QCOMPARE(velikost, QSize(235, 98));
        QCOMPARE(text, QPoint(61, 24));
        QCOMPARE(tlacitko, QPoint(79, 52));

        SaveBox kratka;
        kratka.Message("Hotovo");
        QCOMPARE(kratka.size(), velikost);
        QCOMPARE(kratka.lbl->pos(), text);
        QCOMPARE(kratka.cmd->pos(), tlacitko);
        QCOMPARE(kratka.lbl->text(), QString("Hotovo"));

        SaveBox dlouha;
        dlouha.Message("Změny byly uloženy. Nové nastavení parametrů se projeví po restartu aplikace.");
        const int sirka = dlouha.lbl->width();
        QVERIFY(sirka + 133 > 235);
        QCOMPARE(dlouha.width(), sirka + 133);
        QCOMPARE(dlouha.height(), 98);
        QCOMPARE(dlouha.lbl->pos(), QPoint(67, 24));
        QCOMPARE(dlouha.cmd->x(), dlouha.width() / 2 - dlouha.cmd->width() / 2);
        QCOMPARE(dlouha.cmd->y(), 52);
    }

    // Every showing starts from the design text unless it is given another.
    void dveUlozeni()
    {
        QStringList texty;
        auto zavri = [&](Oznameni *o) {
            texty << o->lbl->text();
            o->cmd->click();
        };
        naOznameni(zavri);
        SaveBox::Zobraz("Nové ubytování bylo vygenerováno");
        naOznameni(zavri);
        SaveBox::Zobraz();
        QCOMPARE(texty, (QStringList{"Nové ubytování bylo vygenerováno", "Změny byly uloženy"}));
    }
};

QTEST_MAIN(tst_oznameni)
#include "tst_oznameni.moc"
