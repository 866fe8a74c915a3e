#include <QtTest>
#include "gridcontrol/ZdrojRadku.h"
#include "gridcontrol/GridModel.h"
#include "helpers/CteniBunek.h"

// The grid holds its rows as UTF-8: every way of reading a cell gives the text that was put
// in, whatever letters it has, and sorting reads the cells as the texts they are.
class TestGridModel : public QObject
{
    Q_OBJECT
private slots:
    void cteni_data();
    void cteni();
    void viceBunek();
    void zapis();
    void radkySeznamu();
    void razeni_data();
    void razeni();
    void obrazky();
    void skryteRadky();
};

namespace {

// Rows of one column after a caption row.
void naplnSloupec(GridModel &m, const QStringList &bunky)
{
    m.setCols(1);
    m.setFixedRows(1);
    m.appendRow("Sloupec");
    for (const QString &b : bunky)
        m.appendRow(b);
    m.flush();
}

QStringList sloupec(const GridModel &m)
{
    QStringList t;
    for (int r = m.fixedRows(); r < m.rows(); ++r)
        t << m.cell(r, 0);
    return t;
}

} // namespace

void TestGridModel::cteni_data()
{
    QTest::addColumn<QString>("radek");
    QTest::addColumn<QStringList>("bunky");
    QTest::addColumn<QStringList>("zobrazeni");   // what the screen shows, when not the cells
    QTest::newRow("Czech letters") << "Čáp\tžluťoučký kůň\t1\u00A0234,50 Kč"
                                   << QStringList{"Čáp", "žluťoučký kůň", "1\u00A0234,50 Kč", ""} << QStringList();
    QTest::newRow("four-byte letters and empty cells") << "\t😀 €\t\tŘ" << QStringList{"", "😀 €", "", "Ř"}
                                                       << QStringList();
    QTest::newRow("fewer cells") << "Ústí" << QStringList{"Ústí", "", "", ""} << QStringList();
    // A line break of any kind is kept in the cell and shows as one blank, as a tab does.
    QTest::newRow("line breaks and tabs") << RadekMrizky({"LF\nřádek", "CRLF\r\nřádek", "CR\rřádek", "Tab\tuvnitř"})
                                          << QStringList{"LF\nřádek", "CRLF\r\nřádek", "CR\rřádek", "Tab uvnitř"}
                                          << QStringList{"LF řádek", "CRLF řádek", "CR řádek", "Tab uvnitř"};
    QTest::newRow("breaks alone") << RadekMrizky({"\r\n", "\n\n", "\r", "😀\n😀"})
                                  << QStringList{"\r\n", "\n\n", "\r", "😀\n😀"} << QStringList{" ", "  ", " ", "😀 😀"};
}

// A row of more cells than columns has a tab within a cell: it is refused whole, as it would
// shift every cell after the tab, the row's state among them.
void TestGridModel::viceBunek()
{
    GridModel m;
    m.setCols(3);
    QVERIFY(m.appendRow("a\tb\tc"));
    QVERIFY(!m.appendRow("a\tb\tc\td"));
    QVERIFY(!m.appendRowUtf8("Tab\tuvnitř\tb\tX"));
    QCOMPARE(m.rows(), 1);
}

void TestGridModel::cteni()
{
    QFETCH(QString, radek);
    QFETCH(QStringList, bunky);
    QFETCH(QStringList, zobrazeni);
    if (zobrazeni.isEmpty())
        zobrazeni = bunky;
    GridModel m;
    m.setCols(4);
    m.setFixedRows(1);
    m.appendRow("Název\tMěsto\tČástka\tŘ");
    m.appendRow(radek);
    m.appendRowUtf8(radek.toUtf8());
    m.flush();
    std::vector<QByteArrayView> pohledy;
    for (int r = 1; r <= 2; ++r) {
        m.cells(r, pohledy);
        QCOMPARE(int(pohledy.size()), 4);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(m.cell(r, c), bunky[c]);
            QCOMPARE(m.data(m.index(r, c)).toString(), zobrazeni[c]);
            QCOMPARE(QString::fromUtf8(pohledy[size_t(c)]), bunky[c]);
        }
    }
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QString("Částka"));
}

// A cell written anew leaves its neighbours as they were, whatever the lengths in bytes.
void TestGridModel::zapis()
{
    GridModel m;
    m.setCols(5);
    m.setFixedRows(1);
    m.appendRow("Č\tŘ");
    m.appendRow("ěšč\tžýá\tíé");
    m.flush();
    m.setCell(1, 1, "x");
    QCOMPARE(m.cell(1, 0), QString("ěšč"));
    QCOMPARE(m.cell(1, 1), QString("x"));
    QCOMPARE(m.cell(1, 2), QString("íé"));
    m.setCell(1, 0, "Šumperk a Žďár");
    QCOMPARE(m.cell(1, 0), QString("Šumperk a Žďár"));
    QCOMPARE(m.cell(1, 1), QString("x"));
    // Past the row's last cell: the cells between stay empty.
    m.setCell(1, 4, "ů");
    QCOMPARE((QStringList{m.cell(1, 2), m.cell(1, 3), m.cell(1, 4)}), (QStringList{"íé", "", "ů"}));
    // A tab written into a cell is a blank: the cells after it stay.
    m.setCell(1, 0, "\tvložený\ttab");
    QCOMPARE((QStringList{m.cell(1, 0), m.cell(1, 1), m.cell(1, 2)}), (QStringList{" vložený tab", "x", "íé"}));
    m.setCell(0, 1, "Město");
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("Město"));
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QString("Č"));
}

// The rows of a list share the blocks their source wrote them into; a cell written into one
// gives that row a text of its own and leaves the others, its ticks kept. A list cleared for its
// next reading gives its table back.
void TestGridModel::radkySeznamu()
{
    struct Zdroj : ZdrojRadku
    {
        BlokyRadku bloky;
        QList<QByteArray> radky;
        explicit Zdroj(int n)
        {
            for (int i = 0; i < n; ++i)
                radky << bloky.pridej(QStringView(QString("%1\tŘádek %1\tž").arg(i)));
        }
        int pocet() const override { return int(radky.size()); }
        QByteArray radek(int i) override { return radky.value(i); }
    };
    GridModel m;
    m.setCols(3);
    m.setFixedRows(1);
    m.appendRow("Klíč\tNázev\tZnak");
    {
        Zdroj z(100000);
        m.appendRows(z);
        QVERIFY(m.radekUtf8(3).isSharedWith(z.radky[2]));
    }
    m.flush();
    QCOMPARE(m.rows(), 100001);
    m.setObrazek(2, 2, true);
    m.setCell(2, 1, "nový");
    QCOMPARE((QStringList{m.cell(2, 0), m.cell(2, 1), m.cell(2, 2)}), (QStringList{"1", "nový", "ž"}));
    QCOMPARE((QStringList{m.cell(1, 1), m.cell(3, 1), m.cell(100000, 1)}), (QStringList{"Řádek 0", "Řádek 2", "Řádek 99999"}));
    QVERIFY(m.obrazek(2, 2));
    QVERIFY(!m.obrazek(3, 2));

    QVERIFY(m.mistoRadku() >= 100001);
    for (int zbyva : {1, 0}) {
        m.setRows(zbyva);
        QVERIFY2(m.mistoRadku() <= 16, qPrintable(QString::number(m.mistoRadku())));
    }
}

void TestGridModel::razeni_data()
{
    QTest::addColumn<int>("druh");
    QTest::addColumn<QStringList>("bunky");
    QTest::addColumn<QStringList>("vzestupne");
    QTest::addColumn<QStringList>("sestupne");
    // Czech order without regard to case: "ch" after "h", "č" after "c"; equal texts keep their
    // order both ways.
    QTest::newRow("text") << int(GridModel::Razeni::Text)
                          << QStringList{"chata", "Hrad", "čáp", "Dům", "cop", "hrad", "Čáp", ""}
                          << QStringList{"", "cop", "čáp", "Čáp", "Dům", "Hrad", "hrad", "chata"}
                          << QStringList{"chata", "Hrad", "hrad", "Dům", "čáp", "Čáp", "cop", ""};
    QTest::newRow("number") << int(GridModel::Razeni::Cislo)
                            << QStringList{"12,5 Kč", "1\u00A0234,50", "-5", "", "€ 7"}
                            << QStringList{"-5", "", "€ 7", "12,5 Kč", "1\u00A0234,50"}
                            << QStringList{"1\u00A0234,50", "12,5 Kč", "", "€ 7", "-5"};
    QTest::newRow("date") << int(GridModel::Razeni::Datum)
                          << QStringList{"\u00A001.02.2026\u00A0", "31.12.2025", "žádné", "", "1.1.2026"}
                          << QStringList{"žádné", "", "31.12.2025", "1.1.2026", "\u00A001.02.2026\u00A0"}
                          << QStringList{"\u00A001.02.2026\u00A0", "1.1.2026", "31.12.2025", "žádné", ""};
}

void TestGridModel::razeni()
{
    QFETCH(int, druh);
    QFETCH(QStringList, bunky);
    QFETCH(QStringList, vzestupne);
    QFETCH(QStringList, sestupne);
    for (bool vzestupneRazeni : {true, false}) {
        GridModel m;
        naplnSloupec(m, bunky);
        m.sortRows(1, 0, GridModel::Razeni(druh), vzestupneRazeni);
        QCOMPARE(sloupec(m), vzestupneRazeni ? vzestupne : sestupne);
    }
}

// Ticks of the first 32 columns and beyond are each the cell's own, and go with their row.
void TestGridModel::obrazky()
{
    GridModel m;
    m.setCols(40);
    m.setFixedRows(1);
    m.appendRow("Sloupec");
    m.appendRow("A");
    m.appendRow("B");
    m.flush();
    for (int c : {0, 31, 32, 39})
        m.setObrazek(2, c, true);
    m.setObrazek(2, 31, false);
    QList<int> zaskrtnute;
    for (int c = 0; c < 40; ++c) {
        QCOMPARE(m.obrazek(1, c), false);
        if (m.obrazek(2, c))
            zaskrtnute << c;
    }
    QCOMPARE(zaskrtnute, (QList<int>{0, 32, 39}));
    m.sortRows(1, 0, GridModel::Razeni::Text, false);
    QCOMPARE(m.cell(1, 0), QString("B"));
    QVERIFY(m.obrazek(1, 0) && m.obrazek(1, 32) && !m.obrazek(1, 31));
    QCOMPARE(m.data(m.index(1, 39), GridModel::ObrazekRole).toBool(), true);
}

// A hidden row stays hidden, wherever it is sorted, until shown again or cut off.
void TestGridModel::skryteRadky()
{
    GridModel m;
    naplnSloupec(m, {"E", "D", "C", "B", "A"});
    const auto skryte = [&] {
        QStringList t;
        for (int r = 1; r < m.rows(); ++r)
            if (m.hidden(r))
                t << m.cell(r, 0);
        return t;
    };
    m.setHidden(2, true);
    m.setHidden(2, true);
    m.setHidden(5, true);
    QCOMPARE(skryte(), (QStringList{"D", "A"}));
    m.sortRows(1, 0, GridModel::Razeni::Text, true);
    QCOMPARE(skryte(), (QStringList{"A", "D"}));
    m.setHidden(4, false);
    m.setHidden(4, false);
    QCOMPARE(skryte(), QStringList{"A"});
    m.setHidden(4, true);
    m.setRows(4);   // A, B, C stay
    QCOMPARE(skryte(), QStringList{"A"});
    m.setRows(6);
    QCOMPARE(skryte(), QStringList{"A"});
    m.setHidden(1, false);
    QCOMPARE(skryte(), QStringList());
    m.setHidden(3, true);
    QCOMPARE(skryte(), QStringList{"C"});
}

QTEST_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
