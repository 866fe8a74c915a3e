// The participants' lists printed from the shipped templates: rows of one key in one order on
// both engines, whatever order they were written in.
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

// The filled report's body; a list of a tour's participants unless the parameters say otherwise.
QString sestav(const QString &Nazev, const QVariantMap &Parametry = {{"pInter", 5}})
{
    Sestava s(QDir(QStringLiteral(DODANE_SABLONY)).filePath(Nazev + ".html"));
    for (auto it = Parametry.cbegin(); it != Parametry.cend(); ++it)
        s.Parametr(it.key(), it.value());
    s.Parametr("Nadpis", QString("Seznam"));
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

class TestPoradiTisku : public QObject
{
    Q_OBJECT

private slots:
    // Travellers by surname and name in Czech order: one without a surname first, surnames equal
    // but for case capitals first; the order of the contract's travellers is neither.
    void jmenaCestujicich_data()
    {
        QTest::addColumn<QString>("sablona");
        QTest::addColumn<QVariantMap>("parametry");
        const QVariantMap zajezd = {{"pInter", 5}}, druh = {{"pTyp", "Z"}};
        for (const char *s : {"seznamp", "seznamsj", "seznamss", "nastmista"})
            QTest::newRow(s) << QString(s) << zajezd;
        for (const char *s : {"seznamzak", "seznamzakz", "seznamzakl"})
            QTest::newRow(s) << QString(s) << druh;
    }
    void jmenaCestujicich()
    {
        QFETCH(QString, sablona);
        QFETCH(QVariantMap, parametry);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        Database &d = t.d();
        d.Execute("INSERT INTO K_Katalog (Inter, Ident, Nazev, Typ) VALUES (5, 'ITA-1', 'Řím', 'Z')");
        d.Execute("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno) VALUES (21, NULL, 'Xaver'), (22, 'novák', 'Eva'), "
                  "(23, 'Novák', 'Eva'), (24, 'Adam', 'Petr')");
        d.Execute("INSERT INTO K_Smlouva (Inter, Ident, InterZ, InterZak, VlDoprava, Nastup) VALUES (60, 1, 5, 22, 0, 'Brno')");
        d.Execute("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak, Pojisteni) VALUES (60, 0, 22, 1), "
                  "(60, 1, 24, 1), (60, 2, 23, 1), (60, 3, 21, 1)");
        try {
            const QString html = sestav(sablona, parametry);
            QStringList jmena = {"novák Eva", "Adam Petr", "Novák Eva", "Xaver"};
            for (const QString &j : jmena)
                QVERIFY2(html.contains(j), qPrintable(j + "\n" + html));
            std::sort(jmena.begin(), jmena.end(),
                      [&](const QString &a, const QString &b) { return html.indexOf(a) < html.indexOf(b); });
            QCOMPARE(jmena, (QStringList{"Xaver", "Adam Petr", "Novák Eva", "novák Eva"}));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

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

QTEST_MAIN(TestPoradiTisku)
#include "tst_poradi_tisku.moc"
