/*
 * Tests the printing of addresses on envelopes by running the real form against a database built
 * afresh for each test. One test calls the form's position methods directly and compares
 * millimetres; the others let the form open its preview and look at what comes out. A helper
 * queues the clicks before the form runs, since the form holds control until it closes, and the
 * PDF written meanwhile is then searched for texts and the places of words. Scripted prompts stand
 * in for the user's answers, so they must be set up before the step that asks.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include "gridcontrol/NahledStran.h"
#include "Pdf.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "VzorovyZajezd.h"
#include "printing/frmTisk.h"

namespace {

// The widget needs a child label whose object name is "lbl"; the preview shows its page there as
// current/total, such as "1/3".
QString lbl(QWidget &w) { return w.findChild<QLabel *>(QStringLiteral("lbl"))->text(); }

// Runs the envelopes; while the preview is shown, reads its label and page size and prints
// it to the PDF, then closes it.
struct Nahled
{
    QString popisek;
    // In twips, so compare it with what Twipy gives and not with millimetres.
    QSize velikost;
};
// The zero timer fires only once Run has an event loop turning, by which time the preview exists.
// The lambda holds n, sp and pdf by reference, which is sound because Run returns only after
// cmdKonec has closed the form.
Nahled Obalky(frmTisk &f, Dokument Druh, int Typ, const QString &pdf, ScriptedPrompt &sp, const QString &Where = QString())
{
    Nahled n;
    f.setWhere(Where);
    QTimer::singleShot(0, &f, [&] {
        n.popisek = lbl(f);
        n.velikost = f.findChild<VexEdit::NahledStran *>()->Velikost();
        // The printer's answer has to be queued before the click, because click() runs the print
        // handler at once.
        sp.printer(Pdf::doSouboru(pdf));
        f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
        f.findChild<QPushButton *>(QStringLiteral("cmdKonec"))->click();
    });
    f.Run(Druh, Typ);
    return n;
}

// Millimetres to twips, 1440 to the inch of 25.4 mm: 221 x 110 gives 12529 x 6236.
QSize Twipy(int w, int h) { return {qRound(w * 1440 / 25.4), qRound(h * 1440 / 25.4)}; }

} // namespace

class tst_Obalky : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so rows inserted by one test
    // are never seen by another.
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        VzorovyZajezd::Agentura(m_t->d());
    }
    void cleanup() { m_t.reset(); }

    // Where the blocks begin, in the preview and on a landscape A4 printer page (297 x 210).
    void polohy_data()
    {
        QTest::addColumn<int>("druh");
        QTest::addColumn<QString>("sirka");
        QTest::addColumn<QString>("vyska");
        QTest::addColumn<bool>("tiskarna");
        QTest::addColumn<int>("w");
        // In the preview the sender is at (5, 5) and the recipient at (E_w - w, E_h - 50): for the
        // first row 162 - 60 = 102 and 115 - 50 = 65.
        QTest::addColumn<QList<int>>("ocekavano");   // E_w, E_h, sender x, y, recipient x, y
        QTest::newRow("1 short") << 1 << "" << "" << false << 60 << QList<int>{162, 115, 5, 5, 102, 65};
        QTest::newRow("2 preview") << 2 << "" << "" << false << 84 << QList<int>{221, 110, 5, 5, 137, 60};
        QTest::newRow("3") << 3 << "" << "" << false << 60 << QList<int>{228, 160, 5, 5, 168, 110};
        QTest::newRow("4 custom") << 4 << "250" << " 176" << false << 70 << QList<int>{250, 176, 5, 5, 180, 126};
        // On paper the envelope lies at the right edge moved by 7 mm and centred in height: the
        // sender's x is 297 - 221 + 5 + 7 = 88 and y is 105 - 55 + 5 = 55. The next row halves 115
        // to 57, hence 105 - 57 + 5 = 53.
        QTest::newRow("2 printer") << 2 << "" << "" << true << 84 << QList<int>{221, 110, 297 - 209, 105 - 50, 297 - 84 + 7, 105 - 55 + 60};
        QTest::newRow("1 printer") << 1 << "" << "" << true << 60 << QList<int>{162, 115, 147, 53, 244, 113};
        // A negative width counts as 0, so the recipient's x becomes 0 - 60 = -60; the height is
        // still taken as given.
        QTest::newRow("4 negative") << 4 << "-250" << "100" << false << 60 << QList<int>{0, 100, 5, 5, -60, 50};
    }
    void polohy()
    {
        QFETCH(int, druh);
        QFETCH(QString, sirka);
        QFETCH(QString, vyska);
        QFETCH(bool, tiskarna);
        QFETCH(int, w);
        QFETCH(QList<int>, ocekavano);
        frmTisk f;
        f.TypObalky = druh;
        f.SirkaObalky = sirka;
        f.VyskaObalky = vyska;
        f.NaTiskarnu = tiskarna;
        // These settings supply the 297 and 210 that the printer rows reckon with; the preview
        // rows don't depend on them.
        f.Tiskarna().setPageSize(QPageSize(QPageSize::A4));
        f.Tiskarna().setPageOrientation(QPageLayout::Landscape);
        f.Tiskarna().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        const QList<int> spocteno = {f.SirkaDleTypu(), f.VyskaDleTypu(), f.XOdesilatel(), f.YOdesilatel(),
                                     f.XAdresat(w), f.YAdresat()};
        QCOMPARE(spocteno, ocekavano);
    }

    // Three recipients: three preview pages of the envelope's size and three landscape sheets.
    void triAdresati()
    {
        // Inserted out of surname order, so that the pages checked below prove the sorting.
        m_t->d().Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Titul, Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC) VALUES "
                                        "(1, 'Ing.', 'Dvořák', 'Jiří', '7001011234', 'Lipová 12', 'Jihlava', '58601'), "
                                        "(2, NULL, 'Černá', 'Alžběta', '7655011234', NULL, 'Třebíč', '67401'), "
                                        "(3, NULL, 'Šťastný', 'Řehoř', '', 'Husova 1', 'Brno', '60200')"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("obalky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        const Nahled n = Obalky(f, Dokument::ObalkyZakazniku, 2, pdf, sp, QStringLiteral("F_Zakaz.PSC <> ''"));
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(f.windowTitle(), QStringLiteral("Tisk adres na obálku"));
        QCOMPARE(n.popisek, QStringLiteral("1/3"));
        QCOMPARE(n.velikost, Twipy(221, 110));
        QCOMPARE(Pdf::strany(pdf), 3);
        const QString info = Pdf::spust(QStringLiteral("pdfinfo"), {pdf});
        // Landscape A4 in points: 297 mm is 842 and 210 mm is 595.
        QVERIFY2(info.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(info));
        // By surname: Černá, Dvořák, Šťastný.
        QVERIFY(Pdf::text(pdf, 1).contains(QStringLiteral("Vážená paní")));
        QVERIFY(Pdf::text(pdf, 2).contains(QStringLiteral("Ing. Jiří Dvořák")));
        QVERIFY(Pdf::text(pdf, 3).contains(QStringLiteral("Řehoř Šťastný")));
        for (int s = 1; s <= 3; ++s)
            QVERIFY(Pdf::text(pdf, s).contains(QStringLiteral("Kelvor Tour s.r.o.")));
        // The sender at (W - 209, H/2 - 50); an empty street keeps its line.
        const auto slova = Pdf::slova(pdf, 1);
        const auto kelvor = Pdf::najdi(slova, QStringLiteral("Kelvor"));
        QVERIFY(kelvor && qAbs(kelvor->x - 88) < 0.5 && qAbs(kelvor->y - 55) < 1);
        // The height of one line, from the salutation to the name below it. Třebíč must then be
        // two such lines under the name, as the NULL street leaves its line blank.
        const double radek = Pdf::najdi(slova, QStringLiteral("Alžběta"))->y - Pdf::najdi(slova, QStringLiteral("Vážená"))->y;
        QVERIFY(qAbs(Pdf::najdi(slova, QStringLiteral("Třebíč"))->y - Pdf::najdi(slova, QStringLiteral("Alžběta"))->y - 2 * radek) < 0.2);
        // The recipient's y from the printer row of type 2: 105 - 55 + 60 = 110.
        QVERIFY(qAbs(Pdf::najdi(slova, QStringLiteral("Vážená"))->y - 110) < 1);
        // Printing must leave no busy cursor behind.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A company's name stands on the second line, with its contact person or without.
    void firmy()
    {
        m_t->d().Execute(QStringLiteral("INSERT INTO F_Organ (Inter, Nazev, Jmeno, Ulice, Mesto, PSC) VALUES "
                                        "(1, 'Alfa a.s.', 'Ing. Alena Malá', 'Dlouhá 3', 'Praha', '11000'), "
                                        "(2, 'Beta s.r.o.', '  ', 'Krátká 1', 'Kolín', '28002')"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("obalky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        // Type 4 asks for its size: the first answer is the width, the second the height.
        sp.text(QStringLiteral("250")).text(QStringLiteral("176"));
        const Nahled n = Obalky(f, Dokument::ObalkyFirem, 4, pdf, sp);
        QCOMPARE(n.velikost, Twipy(250, 176));
        const auto alfa = Pdf::slova(pdf, 1);
        const auto beta = Pdf::slova(pdf, 2);
        QVERIFY(Pdf::najdi(alfa, QStringLiteral("Alfa"))->y < Pdf::najdi(alfa, QStringLiteral("Alena"))->y);
        // Beta's contact is only spaces and counts as none; its name then stands level with Alfa's
        // contact person, one line below where Alfa's own name is.
        QVERIFY(qAbs(Pdf::najdi(alfa, QStringLiteral("Alena"))->y - Pdf::najdi(beta, QStringLiteral("Beta"))->y) < 0.2);
    }

    void bezDat()
    {
        frmTisk f;
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        Nahled n;
        // With nothing selected the form still opens, showing "1/1", so the timer has to close it
        // or Run would not return.
        QTimer::singleShot(0, &f, [&] {
            n.popisek = lbl(f);
            f.reject();
        });
        f.Run(Dokument::ObalkyZakazniku, 1);
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Nebyla vybrána žádná data.")});
        QCOMPARE(sp.shown.first().title, QStringLiteral("Tisk adres na obálku"));
        QCOMPARE(sp.shown.first().icon, Prompt::Information);
        QCOMPARE(n.popisek, QStringLiteral("1/1"));
    }

    // The travellers of a tour (code 7) and the customer of an invoice (code 6).
    void zajezdAFaktura()
    {
        Database &d = m_t->d();
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, Mesto, PSC) VALUES (1, 'Adam', 'Petr', 'Brno', '60200'), "
                                 "(2, 'Beran', 'Jan', 'Brno', '60200')"));
        d.Execute(QStringLiteral("INSERT INTO K_Smlouva (Inter, InterZ, InterZak) VALUES (200, 100, 1)"));
        // Tour 100 leads through contract 200 to its two travellers; customer 1 is also the one
        // who signed, yet gets a single envelope.
        d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (200, 1, 1), (200, 2, 2)"));
        d.Execute(QStringLiteral("INSERT INTO F_VyfA (Inter, Nazev, Jmeno, Ulice, Mesto, PSC) VALUES "
                                 "(300, 'Gama spol. s r.o.', NULL, 'Nová 5', 'Ostrava', '70200')"));
        QTemporaryDir dir;
        {
            frmTisk f;
            f.setInter(100);
            ScriptedPrompt sp;
            const QString pdf = dir.filePath(QStringLiteral("7.pdf"));
            QCOMPARE(Obalky(f, Dokument::ObalkyCestujicich, 3, pdf, sp).popisek, QStringLiteral("1/2"));
            QVERIFY(Pdf::text(pdf, 2).contains(QStringLiteral("Jan Beran")));
        }
        frmTisk f;
        f.setInter(300);
        ScriptedPrompt sp;
        const QString pdf = dir.filePath(QStringLiteral("6.pdf"));
        QCOMPARE(Obalky(f, Dokument::ObalkaFaktury, 1, pdf, sp).popisek, QStringLiteral("1/1"));
        // A missing contact person leaves no gap, unlike a missing street: the name is followed
        // directly by the street.
        QVERIFY(Pdf::text(pdf).contains(QStringLiteral("Gama spol. s r.o.\nNová 5\nOstrava\n70200")));
    }

private:
    std::unique_ptr<TestDatabaze> m_t;
};

// The moc include must follow, as the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_MAIN(tst_Obalky)
#include "tst_obalky.moc"
