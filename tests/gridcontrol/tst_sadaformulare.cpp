// The pieces a form is built of: a command button in its row, the usual grid set-up.
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/Sloupce.h"
#include "gridcontrol/Tlacitko.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QtTest>

namespace {

const SloupecMrizky Sloupce[] = {
    {"Kod", 0, Zarovnani::Skryty, "T.Kod", TypSloupce::Text, 0, SloupecMrizky::Pevny},
    {"Název", 2000, Zarovnani::Vlevo, "T.Nazev", TypSloupce::Text, 30},
    {"Cena", 1000, Zarovnani::Vpravo, "T.Cena", TypSloupce::Cislo, 10},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};

} // namespace

class tst_sadaformulare : public QObject
{
    Q_OBJECT

private slots:
    // Buttons made into a row stand in it in their order, on the row's widget, named and
    // with their tips, and none takes Enter.
    void tlacitkaVRade()
    {
        QWidget ram;
        auto *rada = new QHBoxLayout(&ram);
        auto *stojici = new QPushButton("Před", &ram);
        rada->addWidget(stojici);
        QPushButton *a = Tlacitko(rada, "cmdA", "&A", "První");
        QPushButton *b = Tlacitko(rada, "cmdB", "&B");
        QCOMPARE(rada->count(), 3);
        QCOMPARE(rada->itemAt(1)->widget(), a);
        QCOMPARE(rada->itemAt(2)->widget(), b);
        for (QPushButton *t : {a, b}) {
            QCOMPARE(t->parentWidget(), &ram);
            QVERIFY(!t->autoDefault());
        }
        QCOMPARE(ram.findChild<QPushButton *>("cmdA"), a);
        QCOMPARE(a->text(), "&A");
        QCOMPARE(a->toolTip(), "První");
        QVERIFY(b->toolTip().isEmpty());
    }

    // The set-up replaces whatever the grid held: rows, frozen columns, row height.
    void upravaMrizky()
    {
        QWidget form;
        auto *g = new KelvorEdit(&form);
        g->setFreezeRows(1);
        g->setCols(6);
        g->setFreezeCols(4);
        g->setRowHeight(600);
        g->setRows(3);
        QCOMPARE(g->Rows(), 3);

        DefinujSloupce(*g, Sloupce, {.PevneSloupce = 2, .VyskaRadku = 250});
        QCOMPARE(g->Rows(), 1);
        QCOMPARE(g->FreezeRows(), 1);
        QCOMPARE(g->FreezeCols(), 2);
        QCOMPARE(g->Cols(), int(std::size(Sloupce)));
        QCOMPARE(g->ColWidth(1), 2000);
        QVERIFY(g->Redraw());
        // The row height is the one asked for, unless the font needs more.
        KelvorEdit vzor(&form);
        vzor.setRows(2);
        vzor.setRowHeight(250);
        g->setRows(2);
        QCOMPARE(g->RowHeight(1), vzor.RowHeight(1));

        // The defaults: nothing frozen on the left, 300 twips.
        DefinujSloupce(*g, Sloupce, {});
        QCOMPARE(g->FreezeCols(), 0);
        vzor.setRowHeight(300);
        g->setRows(2);
        QCOMPARE(g->RowHeight(1), vzor.RowHeight(1));
        QVERIFY(vzor.RowHeight(1) != 0);
    }
};

QTEST_MAIN(tst_sadaformulare)
#include "tst_sadaformulare.moc"
