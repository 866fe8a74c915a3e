// The rooming lists printed from the shipped templates: rows of one key in one order on both
// engines, whatever order the beds were written in.
#include <QtTest>
#include <QRegularExpression>
#include "TestDatabaze.h"
#include "helpers/KelvorError.h"
#include "helpers/Lib.h"
#include "printing/Sestava.h"

namespace {

// A tour's beds: accommodations that differ only in case, one without a name, beds of one unit
// and number in several units and taken by several customers, a unit without an order, a bed
// without a unit; neither the order written nor its reverse is the order printed.
void naplnLuzka(Database &d)
{
    d.Execute("INSERT INTO K_Katalog (Inter, Ident, Nazev, UbytOd, UbytDo) VALUES (5, 'ITA-1', 'Řím', '2026-06-01', '2026-06-07')");
    d.Execute("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno) VALUES (11, 'Vesela', 'Marie'), (12, 'Dvorak', 'Petr'), "
              "(13, 'Adamova', 'Eva')");
    const QVariant n = Null();
    const QList<QVariantList> luzka = {
        {"hotel", 1, "P1", 1, 0}, {"Hotel", 1, "Pokoj B", 1, 0}, {"Hotel", 1, "Pokoj A", 1, 12},
        {"Hotel", 1, "Pokoj C", 1, 0}, {"Hotel", 1, "Pokoj A", 1, 13}, {"Hotel", 1, "Pokoj A", 1, 11},
        {"Hotel", n, "Apartma", 5, 0}, {"Hotel", 1, n, 3, 0}, {"Chata", 1, "C1", 1, 0}, {n, 1, "X1", 1, 0}};
    for (const QVariantList &l : luzka)
        d.Execute("INSERT INTO K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) "
                  "VALUES (5, ?, ?, ?, ?, ?)", l);
}

// The filled report's body.
QString sestav(const QString &Nazev)
{
    Sestava s(QDir(QStringLiteral(DODANE_SABLONY)).filePath(Nazev + ".html"));
    s.Parametr("pInter", 5);
    s.Parametr("Nadpis", QString("Ubytování účastníků zájezdu"));
    s.Sestav();
    return s.Html();
}

// The cells of the body's rows, each row's joined by "|", or the texts of a tag.
QStringList vyber(const QString &Html, const QString &Vzor)
{
    QStringList out;
    for (const QRegularExpressionMatch &m : QRegularExpression(Vzor).globalMatch(Html)) {
        QStringList bunky;
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            bunky << m.captured(i);
        out << bunky.join('|');
    }
    return out;
}

} // namespace

class TestTiskUbytovani : public QObject
{
    Q_OBJECT

private slots:
    // Each accommodation on its pages, the one without a name first, those equal but for case
    // capitals first; its beds by unit order and number, then by unit and customer.
    void jednotlive()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        naplnLuzka(t.d());
        try {
            const QString html = sestav("seznamuj");
            QCOMPARE(vyber(html, "<h2>(.*?)</h2>"), (QStringList{"", "Hotel", "hotel", "Chata"}));
            QCOMPARE(vyber(html, "<tr><td>([^<]*)</td><td align=\"right\">([^<]*)</td><td>([^<]*)</td>"),
                     (QStringList{"Apartma|5|volné", "Pokoj A|1|Vesela Marie", "Pokoj A|1|Dvorak Petr",
                                  "Pokoj A|1|Adamova Eva", "Pokoj B|1|volné", "Pokoj C|1|volné", "|3|volné",
                                  "P1|1|volné", "C1|1|volné"}));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

    // The units in one list: the accommodation without a name first, those equal but for case
    // capitals first, then by unit order and name (none first); a unit's travellers by bed and
    // customer.
    void souhrnne()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        naplnLuzka(t.d());
        try {
            QCOMPARE(vyber(sestav("seznamus"), "<tr><td>([^<]*)</td><td>([^<]*)</td><td align=\"right\">[^<]*</td>"
                                               "<td align=\"right\">[^<]*</td><td>(.*?)</td></tr>"),
                     (QStringList{"|X1|", "Hotel|Apartma|", "Hotel||",
                                  "Hotel|Pokoj A|Vesela Marie<br/>Dvorak Petr<br/>Adamova Eva<br/>", "Hotel|Pokoj B|",
                                  "Hotel|Pokoj C|", "hotel|P1|", "Chata|C1|"}));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }
};

QTEST_MAIN(TestTiskUbytovani)
#include "tst_ubytovani_tisk.moc"
