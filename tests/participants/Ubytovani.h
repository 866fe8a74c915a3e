#pragma once
// Shared by the tests of the accommodation templates and the rooming: the participants' tour
// 100 (IT, stay 01.07.2025 to 07.07.2025) with three beds of "Hotel Roma" in two units.
#include "OdmitnutiZapisu.h"
#include "Ucastnici.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

struct DataUbytovani : DataUcastniku
{
    DataUbytovani()
    {
        Database &d = db();
        d.Execute("delete from K_Ubytovani");
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) values "
                  "(100, 'Hotel Roma', 1, 'Pokoj 1', 1, 0), (100, 'Hotel Roma', 1, 'Pokoj 1', 2, 0), "
                  "(100, 'Hotel Roma', 2, 'Pokoj 2', 3, 0)");
    }
};

// Picks item Text of a list as a clerk does with the mouse: a click on the list opens it, a
// click on the item chooses it.
inline void VyberMysi(QComboBox *Seznam, const QString &Text)
{
    QTest::mouseMove(Seznam);
    QTest::mouseClick(Seznam, Qt::LeftButton);
    QAbstractItemView *v = Seznam->view();
    QVERIFY(v->isVisible());
    const QPoint bod = v->visualRect(v->model()->index(Seznam->findText(Text), 0)).center();
    QTest::mouseMove(v->viewport(), bod);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, bod);
    QVERIFY(!v->isVisible());
}
