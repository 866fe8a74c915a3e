// The customers-by-tour reports printed from the shipped templates to PDFs, and the addressees
// of their labels.
#include <QtTest>
#include <QPrinter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "SeznamZak.h"
#include "TestDatabaze.h"
#include "Pdf.h"
#include "helpers/KelvorError.h"
#include "participants/data/SeznamZak.h"
#include "printing/Sestava.h"
#include "printing/data/Adresy.h"

// The template printed to a PDF; its text.
static QString vytiskni(const QString &Nazev, const QString &Typ, const QString &Vyber = QString(),
                        const QString &Razeni = QString())
{
    // DODANE_SABLONY has to be a string literal macro, as QStringLiteral takes nothing else.
    Sestava s(QDir(QStringLiteral(DODANE_SABLONY)).filePath(Nazev + ".html"));
    // The kind and the heading go in as parameters, the grid's selection and order by their own
    // calls, all of them before Sestav. An empty selection or order is passed on like any other.
    s.Parametr("pTyp", Typ);
    s.Parametr("Nadpis", Typ == "Z" ? QString("Souhrnný seznam zákazníků zájezdů")
                                    : QString("Souhrnný seznam zákazníků zájezdů - provizní prodej"));
    s.Vyber(Vyber);
    s.Radit(Razeni);
    s.Sestav();
    // The directory is deleted with dir at the end of the function, so the text is read from the
    // PDF before the return. Tiskni must have ended its painting by then, as p still exists while
    // the file is read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sestava.pdf");
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    s.Tiskni(p);
    return Pdf::text(pdf);
}

class TestTiskSeznamuZak : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSeznamuZak> m_d;

private slots:
    // Runs before every test function and every data row, so rows written by one test never reach
    // the next.
    void init()
    {
        m_d = std::make_unique<DataSeznamuZak>();
        // Only the shipped templates of the source tree.
        QVERIFY(QDir(m_d->databaze.slozka().file("sestavy")).removeRecursively());
    }
    void cleanup() { m_d.reset(); }

    // Each report shows only the rows of its kind and of the grid's selection (an OR of it too).
    void sestavy_data()
    {
        // All of texty must be in the printed text and none of chybi.
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("vyber");
        QTest::addColumn<QStringList>("texty");
        QTest::addColumn<QStringList>("chybi");
        // The OR has no parentheses of its own. Joined bare as "kind P AND Brno OR XX-01" it would
        // let the XX-01 row of kind Z into the P report, which expects 0 rows.
        const QString nebo = "F_Zakaz.mesto = 'Brno' OR K_Katalog.ident = 'XX-01'";
        // The Z heading is the beginning of the P heading, so finding it proves little; the
        // absence of "provizní" tells the two apart.
        QTest::newRow("seznamzak Z") << "seznamzak" << "Z" << "" << QStringList{
            "Souhrnný seznam zákazníků zájezdů", "Novák Jan", "Svobodová Eva", "AT-01", "XX-01", "Bez ubytování",
            "01.07.2025 - 08.07.2025", "12000,00", "Počet záznamů: 4"} << QStringList{"Černý", "FR-P1", "provizní"};
        QTest::newRow("seznamzak P") << "seznamzak" << "P" << "" << QStringList{
            "Souhrnný seznam zákazníků zájezdů - provizní prodej", "Černý Karel", "Novák Jan", "FR-P1",
            "Počet záznamů: 2"} << QStringList{"Svobodová", "IT-01"};
        QTest::newRow("seznamzak Z vyber") << "seznamzak" << "Z" << nebo << QStringList{
            "Svobodová Eva", "XX-01", "Počet záznamů: 2"} << QStringList{"AT-01", "FR-P1", "Černý"};
        // No row fits here, and the report must still print with a count of 0 instead of failing.
        QTest::newRow("seznamzak P vyber") << "seznamzak" << "P" << nebo << QStringList{"Počet záznamů: 0"}
                                           << QStringList{"Novák", "Černý", "Svobodová"};
        QTest::newRow("seznamzakz Z") << "seznamzakz" << "Z" << "" << QStringList{
            "IT-01 Řím a Florencie, 01.07.2025 - 08.07.2025", "Počet zákazníků zájezdu: 2", "AT-01 Vídeň",
            "Počet zákazníků zájezdu: 1"} << QStringList{"FR-P1", "Černý"};
        // The selection leaves only Svobodová on IT-01, so the tour's count of 2 from the row
        // above must be gone.
        QTest::newRow("seznamzakz Z vyber") << "seznamzakz" << "Z" << nebo << QStringList{
            "IT-01 Řím", "XX-01 Bez ubytování", "Svobodová Eva"} << QStringList{"AT-01", "Počet zákazníků zájezdu: 2"};
        QTest::newRow("seznamzakl Z") << "seznamzakl" << "Z" << "" << QStringList{
            "Novák Jan, 800101/1234", "Dlouhá 1, 11000 Praha", "Počet zájezdů zákazníka: 3", "Svobodová Eva",
            "Počet zájezdů zákazníka: 1"} << QStringList{"FR-P1", "Černý"};
        // Novák has three tours of kind Z but one of kind P, so his count is 1 here.
        QTest::newRow("seznamzakl P vyber") << "seznamzakl" << "P" << "F_Zakaz.prijmeni = 'Novák'" << QStringList{
            "Novák Jan", "FR-P1", "Počet zájezdů zákazníka: 1"} << QStringList{"Černý", "IT-01"};
    }
    void sestavy()
    {
        QFETCH(QString, nazev);
        QFETCH(QString, typ);
        QFETCH(QString, vyber);
        QFETCH(QStringList, texty);
        QFETCH(QStringList, chybi);
        // A report error is turned into a test failure with its own message.
        try {
            const QString text = vytiskni(nazev, typ, vyber);
            for (const QString &t : texty)
                QVERIFY2(text.contains(t), qPrintable(t + "\n" + text));
            for (const QString &t : chybi)
                QVERIFY2(!text.contains(t), qPrintable(t + "\n" + text));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

    // The summary report sorts by every field that the list offers, on both engines.
    void razeni()
    {
        // Each name is handed to the report as it stands here, in mixed case.
        const QStringList pole = {"F_Zakaz.prijmeni", "F_Zakaz.jmeno", "F_Zakaz.rcislo", "F_Zakaz.pas",
                                  "K_SmlouvaCestujici.Cena", "K_smlouva.VlDoprava", "K_Smlouva.ident",
                                  "K_SmlouvaCestujici.skupina", "K_Katalog.ident", "K_Katalog.nazev", "K_Katalog.od",
                                  "K_Katalog.do", "K_Katalog.ubytod", "K_Katalog.ubytdo", "F_Zakaz.ulice",
                                  "F_Zakaz.mesto", "F_Zakaz.psc", "F_Zakaz.telefon"};
        try {
            for (const QString &p : pole)
                QVERIFY2(vytiskni("seznamzak", "Z", QString(), p).contains("Počet záznamů: 4"), qPrintable(p));
            // Svobodová lives in Brno and Novák in Praha, so sorting by town reverses their order
            // by surname and shows that the order takes effect.
            const QString text = vytiskni("seznamzak", "Z", QString(), "F_Zakaz.mesto");
            QVERIFY(text.indexOf("Svobodová") < text.indexOf("Novák"));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

    // The labels of the list: one for a customer who travelled five times.
    void jedenStitek()
    {
        // Customer 10 already has three entries of kind Z; contracts 504 and 505 on tours 101 and
        // 102 make five.
        db().Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, VlDoprava) values "
                     "(504, 61, 101, 10, 0, 0), (505, 62, 102, 10, 0, 0)");
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva) values "
                     "(504, 0, 10, 0, 0), (505, 0, 10, 0, 0)");
        // The condition is the list's own without a selection. It matches six entries, five of
        // Novák and one of Svobodová, and must give two addressees.
        QSqlQuery q = VyberAdresatu(db(), Adresati::PodleRC, 0, PodminkaSeznamuZak(false));
        QStringList adresati;
        while (q.next())
            adresati << q.value("Prijmeni").toString();
        QCOMPARE(adresati, (QStringList{"Novák", "Svobodová"}));
    }
};

// Makes the application object that QPrinter needs before the tests run.
QTEST_MAIN(TestTiskSeznamuZak)
#include "tst_seznamzak_tisk.moc"
