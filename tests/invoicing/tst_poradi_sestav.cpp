// The invoicing reports printed from the shipped templates: rows of one key and empty values in
// one order on both engines, whatever order they were written in.
#include <QtTest>
#include <QRegularExpression>
#include "TestDatabaze.h"
#include "helpers/KelvorError.h"
#include "printing/Sestava.h"

namespace {

const QString Sablony = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../sestavy");

// The texts of the first group of each match, in the order of the body.
QStringList vyber(const QString &Html, const QString &Vzor)
{
    QStringList out;
    for (const QRegularExpressionMatch &m : QRegularExpression(Vzor).globalMatch(Html))
        out << m.captured(1);
    return out;
}

} // namespace

class TestPoradiSestav : public QObject
{
    Q_OBJECT

private slots:
    // The overview of invoices by year and number, or by the key chosen: empty values first,
    // names equal but for case capitals first, rows of equal keys by their key. Each invoice is
    // known by its contract number.
    void prehledFaktur_data()
    {
        QTest::addColumn<QString>("klic");
        QTest::addColumn<QStringList>("smlouvy");
        QTest::newRow("year and number") << QString() << QStringList{"S4", "S3", "S5", "S1", "S2"};
        QTest::newRow("name") << "F_VyfA.Nazev" << QStringList{"S4", "S1", "S3", "S2", "S5"};
        QTest::newRow("amount") << "F_VyfA.Kc" << QStringList{"S4", "S3", "S5", "S2", "S1"};
    }
    void prehledFaktur()
    {
        QFETCH(QString, klic);
        QFETCH(QStringList, smlouvy);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        t.d().Execute("INSERT INTO F_VyfA (Inter, Rok, Faktura, Nazev, Kc, Smlouva, TypFa) VALUES "
                      "(5, 2026, 'F0', 'hotel', 100, 'S5', 'S'), (2, 2026, 'F2', 'Hotel', 100, 'S2', 'S'), "
                      "(4, NULL, 'F4', NULL, NULL, 'S4', 'S'), (3, 2026, NULL, 'Hotel', 100, 'S3', 'S'), "
                      "(1, 2026, 'F2', 'Alfa', 200, 'S1', 'S')");
        try {
            Sestava s(QDir(Sablony).filePath("Faktury.html"));
            s.Radit(klic);
            s.Sestav();
            QCOMPARE(vyber(s.Html(), "<td>([^<]*)</td></tr>"), smlouvy);
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

    // The VAT summary of a document: lines without a rate first, then by rate.
    void rekapitulaceDph_data()
    {
        QTest::addColumn<QString>("sablona");
        for (const char *s : {"fa", "fas", "faz", "pd"})
            QTest::newRow(s) << QString(s);
    }
    void rekapitulaceDph()
    {
        QFETCH(QString, sablona);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        t.d().Execute("INSERT INTO F_VyfA (Inter, Rok, Faktura, TypFa, DruhFa, Nazev, DVystav, Kc, KcDan, Zaplaceno) "
                      "VALUES (60, 2026, '2026007', 'S', 'F', 'Alfa', '2026-03-16', 220, 0, 0)");
        t.d().Execute("INSERT INTO F_VyfB (Inter, Radek, Pozn, Mnozstvi, KcMJ, ProcDane, KcDan, Kc) VALUES "
                      "(60, 1, 'a', 1, 100, 21, 0, 100), (60, 2, 'b', 1, 50, NULL, 0, 50), (60, 3, 'c', 1, 70, 12, 0, 70)");
        const QVariantMap parametry =
            sablona == "pd" ? QVariantMap{{"pInter", 60}, {"castslovy", ""}, {"pZaokrouhleni", 0}, {"pZaokrouhleno", 220},
                                          {"pDatTisku", QDate(2026, 3, 16)}, {"DS", 12}, {"DZ", 21}}
                            : QVariantMap{{"pInter", 60}, {"Nadpis", QVariant()}, {"Nazev10", "Alfa"}, {"Jmeno10", ""},
                                          {"Nazev8", QVariant()}, {"Jmeno8", QVariant()}, {"DS", 12}, {"DZ", 21}};
        try {
            Sestava s(QDir(Sablony).filePath(sablona + ".html"));
            for (auto it = parametry.cbegin(); it != parametry.cend(); ++it)
                s.Parametr(it.key(), it.value());
            s.Sestav();
            const QString html = s.Html();
            const qsizetype od = html.indexOf("Rekapitulace DPH");
            QVERIFY(od >= 0);
            const QString tabulka = html.mid(od, html.indexOf("</table>", od) - od);
            QCOMPARE(vyber(tabulka, "<tr><td align=\"right\">[^<]*</td><td align=\"right\">([^<]*)</td>"),
                     (QStringList{"50,00", "70,00", "100,00"}));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }
};

QTEST_MAIN(TestPoradiSestav)
#include "tst_poradi_sestav.moc"
