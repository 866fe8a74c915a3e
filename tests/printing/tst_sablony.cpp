// Every template shipped in sestavy/: read strictly, declaring exactly the parameters its
// callers set, and printed to a PDF from one small fixture.
#include <QtTest>
#include <QPrinter>
#include <QTemporaryDir>
#include "helpers/KelvorError.h"
#include "Pdf.h"
#include "printing/Sestava.h"
#include "TestDatabaze.h"

namespace {

// What the callers of each template set (grep setReportName and Parametr), and texts its
// document shows from the fixture. A new template gets its row here.
struct Volani
{
    QString sablona;
    QVariantMap parametry;
    QStringList texty;
};
const QList<Volani> Volajici = {
    // payments/TiskDokladu.cpp
    {QStringLiteral("pdza"), {{QStringLiteral("pInter"), 1}, {QStringLiteral("castslovy"), QStringLiteral("stodvacet Kč")}},
     {QStringLiteral("PŘÍJMOVÝ POKLADNÍ DOKLAD"), QStringLiteral("Řehoř Šťastný"), QStringLiteral("120,00"),
      QStringLiteral("stodvacet Kč"), QStringLiteral("Úsvit")}},
    {QStringLiteral("vdza"), {{QStringLiteral("pInter"), 2}, {QStringLiteral("castslovy"), QStringLiteral("padesát Kč")}},
     {QStringLiteral("VÝDAJOVÝ POKLADNÍ DOKLAD"), QStringLiteral("Marie Veselá"), QStringLiteral("50,00"),
      QStringLiteral("padesát Kč")}},
    // catalogue/frmPopisKatalogu.cpp
    {QStringLiteral("popis"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Itálie")}},
     {QStringLiteral("Řím a okolí"), QStringLiteral("1. den: odjezd")}},
    // contracts/frmRezervace.cpp
    {QStringLiteral("rezervace"), {{QStringLiteral("pInter"), 5}, {QStringLiteral("Nadpis"), QStringLiteral("Rezervace míst zájezdu")}},
     {QStringLiteral("Rezervace míst zájezdu"), QStringLiteral("Šťastný Řehoř"), QStringLiteral("Strana 1 z 1")}},
};

// One small fixture for all: the agency, a receipt, an expenditure document, a tour with its
// description and a reservation.
void naplnData(Database &d)
{
    d.Execute(QStringLiteral("UPDATE F_Majitel SET Nazev = 'Cestovní kancelář Úsvit', Ico = '12345678', Ulice = 'Náměstí 1', "
                             "Mesto = 'Brno', Psc = '60200'"));
    d.Execute(QStringLiteral("INSERT INTO F_PrijDokl (Inter, Datum, Doklad, Kc, Jmeno, Ulice, Mesto, PSC, Zajezd) "
                             "VALUES (1, '2026-03-14', 7, 120, 'Řehoř Šťastný', 'Dlouhá 5', 'Žďár', '59101', 'Řím a okolí')"));
    d.Execute(QStringLiteral("INSERT INTO F_VydDokl (Inter, Datum, Doklad, Kc, Jmeno, Ulice, Mesto, PSC, Zajezd) "
                             "VALUES (2, '2026-03-15', 3, 50, 'Marie Veselá', 'Krátká 1', 'Brno', '60200', 'Řím a okolí')"));
    d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Ident, Nazev, Od, \"do\", Dny, Cena, PocetMist, Obsazeno, Rezervace, Volne) "
                             "VALUES (5, 'ITA-1', 'Řím a okolí', '2026-06-01', '2026-06-08', 8, 12500, 40, 0, 2, 38)"));
    d.Execute(QStringLiteral("INSERT INTO K_PopisKatalogu (Inter, Popis) VALUES (5, ?)"), {QStringLiteral("1. den: odjezd")});
    d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, Mesto) VALUES (10, 'Šťastný', 'Řehoř', 'Žďár')"));
    d.Execute(QStringLiteral("INSERT INTO K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava) "
                             "VALUES (5, 1, 10, 2, '2026-03-01', 0)"));
}

} // namespace

class tst_Sablony : public QObject
{
    Q_OBJECT

private slots:
    void kazdaSablona_data()
    {
        QTest::addColumn<QString>("nazev");
        const QDir sestavy(QStringLiteral(DODANE_SABLONY));
        for (const QString &f : sestavy.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile s(sestavy.filePath(f));
            QVERIFY(s.open(QIODevice::ReadOnly));
            // Partials have no block of their own: they are read with the templates using them.
            if (s.readAll().contains("id=\"sestava\""))
                QTest::newRow(qPrintable(f)) << QFileInfo(f).completeBaseName();
        }
    }
    void kazdaSablona()
    {
        QFETCH(QString, nazev);
        auto v = std::find_if(Volajici.begin(), Volajici.end(), [&](const Volani &v) { return v.sablona == nazev; });
        QVERIFY2(v != Volajici.end(), qPrintable(QStringLiteral("no callers listed for %1").arg(nazev)));

        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        // Only the shipped templates of the source tree: none of the data folder's.
        QVERIFY(QDir(t.slozka().file(QStringLiteral("sestavy"))).removeRecursively());
        naplnData(t.d());
        try {
            Sestava s(QDir(QStringLiteral(DODANE_SABLONY)).filePath(nazev + QStringLiteral(".html")));
            QStringList deklarovane = s.Parametry();
            QStringList volane = v->parametry.keys();
            deklarovane.sort();
            volane.sort();
            QCOMPARE(deklarovane, volane);
            for (auto it = v->parametry.cbegin(); it != v->parametry.cend(); ++it)
                s.Parametr(it.key(), it.value());
            s.Sestav();
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("sestava.pdf"));
            QPrinter p(QPrinter::HighResolution);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            QCOMPARE(s.Tiskni(p), s.PocetStran());
            QCOMPARE(Pdf::strany(pdf), s.PocetStran());
            const QString text = Pdf::text(pdf);
            for (const QString &c : v->texty)
                QVERIFY2(text.contains(c), qPrintable(c + QLatin1Char('\n') + text));
            QVERIFY(!text.contains(QStringLiteral("{{")));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }
};

QTEST_MAIN(tst_Sablony)
#include "tst_sablony.moc"
