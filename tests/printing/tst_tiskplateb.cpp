/*
 * Prints the overview of payments for one tour through frmTisk into a PDF and checks its lines,
 * their order, their distances and the page breaks. Before every test init builds a database with
 * the sample tour and fixes the clock; the tests then add contracts with Smlouva and receipts with
 * Platba, whose contract key comes from the former. Vytiskni runs the preview and the printing,
 * and the Pdf helpers read back words and whole lines. Heights are compared as differences between
 * words, mostly within 0.2 mm.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include "helpers/Clock.h"
#include "Pdf.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "VzorovyZajezd.h"
#include "printing/frmTisk.h"

using namespace VzorovyZajezd;

namespace {

// The second number in this text is the page count of the whole document, even when just some
// pages are printed: rozsahStran reads "1/4" and prints two.
QString lbl(QWidget &w) { return w.findChild<QLabel *>(QStringLiteral("lbl"))->text(); }

// The overview in the preview, then printed to a PDF (od 0: all pages).
void Vytiskni(frmTisk &f, const QString &pdf, ScriptedPrompt &sp, int od = 0, int doStrany = 0)
{
    // The tour and the empty filter must be in place before Run reads the data, and the printer
    // answer before the click that asks for it.
    f.setInter(Zajezd);
    f.setWhere(QString());
    f.Run(Dokument::Platby);
    sp.printer(Pdf::doSouboru(pdf, od, doStrany));
    f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
}

} // namespace

// init and cleanup surround each data row as well, so zlomStrany begins its 41 contracts in a new
// database and not on top of the 40 before.
class tst_TiskPlateb : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        // The sample tour is written into the database, so this has to follow its creation. The
        // fixed time gives the printed date a known value, 06.05.2024.
        Vytvor(m_t->d());
        Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
    }
    void cleanup()
    {
        // The time is held by Clock and not by this object, so it would stay fixed after the test
        // if it were not reset here.
        Clock::setFixed(QDateTime());
        m_t.reset();
    }

    void bezSmluv()
    {
        // The sample tour has no contracts of its own. Run must report this with a single message,
        // leave the page label at "1/1" and restore the cursor.
        frmTisk f;
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f.setInter(Zajezd);
        f.Run(Dokument::Platby);
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Nebyly nalezeny potřebné informace pro tisk dokladu")});
        QCOMPARE(sp.shown.first().icon, Prompt::Exclamation);
        QCOMPARE(sp.shown.first().title, QStringLiteral("Přehled plateb zákazníků"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Přehled plateb zákazníků"));
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void jednaStrana()
    {
        Database &d = m_t->d();
        const int s1 = Smlouva(d, 2024015, 0, QStringLiteral("ALFA"));
        // The receipt number selects the text printed: 12 appears as it is, 0 becomes "Var.symb."
        // and -1 "Bez dokl.". The receipt of 5 March is entered before that of 2 March, so
        // printing in order of entry would fail. The last one passes an empty text and therefore
        // shows no variable symbol.
        Platba(d, 1, s1, QStringLiteral("Dvořák Jiří"), 12, 5000, QDate(2024, 3, 5));
        Platba(d, 2, s1, QStringLiteral("Dvořák Jiří"), 0, 2650.5, QDate(2024, 3, 2));
        Platba(d, 3, s1, QStringLiteral("Vratka storna"), -1, -150, QDate(2024, 4, 1), QString());
        const int s2 = Smlouva(d, 2024016);
        // A contract without receipts still has its line, and zero amounts are printed as 0,00
        // instead of being left blank.
        d.Execute(QStringLiteral("UPDATE K_Smlouva SET Cena = 9000, ZalohaKc = 0, Platba = 0, DoplatekKc = 9000 WHERE Inter = ?"),
                  {s2});
        // A refund and a cancelled receipt have no line, nor has a cancelled one that converted
        // data still link to the contract.
        d.Execute(QStringLiteral("INSERT INTO F_VydDokl (Inter, Doklad, InterS, Kc, Jmeno) VALUES (4, 3, ?, 100, 'Výdej')"), {s1});
        // This receipt has no contract. The next one keeps its link to s1, so the link alone would
        // let it through, and Storno has to be tested as well.
        Platba(d, 5, 0, QStringLiteral("Stornovaný"), 13, 999);
        Platba(d, 6, s1, QStringLiteral("Převedený"), 14, 888);
        d.Execute(QStringLiteral("UPDATE F_PrijDokl SET Storno = 1 WHERE Inter = 6"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("platby.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        QCOMPARE(Pdf::strany(pdf), 1);
        const QString text = Pdf::text(pdf);
        for (const char *t : {"Přehled plateb zákazníků", "CZ - KRK-24-07", "Krkonoše – Špindlerův Mlýn", "Smlouva",
                              "Záloha", "Doplatek", "Prov.CK", "Jméno", "P.doklad", "Var.symbol", "Částka",
                              "Strana 1", "Kelvor Tour s.r.o.", "06.05.2024"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), t);
        QVERIFY(!text.contains(QStringLiteral("Výdej")));
        QVERIFY(!text.contains(QStringLiteral("Stornovaný")));
        QVERIFY(!text.contains(QStringLiteral("Převedený")));
        // Each contract's figures on its own line; its first receipt beside them, the next ones
        // 4 mm lower, by date; the next contract 6 mm below its last line.
        const auto slova = Pdf::slova(pdf, 1);
        const auto smlouva = Pdf::najdi(slova, QStringLiteral("2024015"));
        const auto druha = Pdf::najdi(slova, QStringLiteral("2024016"));
        QVERIFY(smlouva && druha);
        // The first receipt by date, 2650,50, shares the line with the contract's figures. The
        // 7500,50 is the contract's own figure and not a sum over receipts: bezCislaABezData
        // expects the same value with other receipts.
        QCOMPARE(Pdf::radek(slova, smlouva->y),
                 QStringLiteral("2024015 18900,00 5000,00 7500,50 11399,50 ALFA Dvořák Jiří Var.symb. 2024015 2650,50"));
        QCOMPARE(Pdf::radek(slova, smlouva->y + 4), QStringLiteral("Dvořák Jiří 12 2024015 5000,00"));
        QCOMPARE(Pdf::radek(slova, smlouva->y + 8), QStringLiteral("Vratka storna Bez dokl. -150,00"));
        // The distance of 14 mm is made up of two further receipts at 4 mm each and the 6 mm step
        // to the next contract.
        QCOMPARE(Pdf::radek(slova, smlouva->y + 14), QStringLiteral("2024016 9000,00 0,00 0,00 9000,00"));
        QVERIFY(qAbs(druha->y - smlouva->y - 14) < 0.2);
        QVERIFY(qAbs(Pdf::najdi(slova, QStringLiteral("Smlouva"))->y + 6 - smlouva->y) < 0.2);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A contract without a number comes first, and a receipt without a date first within its
    // contract, on the server as on SQLite.
    void bezCislaABezData()
    {
        Database &d = m_t->d();
        const int s1 = Smlouva(d, 2024015);
        const int s2 = Smlouva(d, 2024016);
        // The later contract loses its number and the later receipt its date, so both have to move
        // ahead of the rows entered before them.
        d.Execute(QStringLiteral("UPDATE K_Smlouva SET Ident = NULL WHERE Inter = ?"), {s2});
        Platba(d, 1, s1, QStringLiteral("Dvořák Jiří"), 12, 5000, QDate(2024, 3, 5));
        Platba(d, 2, s1, QStringLiteral("Bez data"), 13, 100);
        d.Execute(QStringLiteral("UPDATE F_PrijDokl SET Datum = NULL WHERE Inter = 2"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("platby.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        QStringList radky;
        // Both contracts carry the price 18900,00, which picks out their lines. The name picks out
        // the second receipt, which has a line of its own.
        for (const QString &r : Pdf::radky(Pdf::slova(pdf, 1)))
            if (r.contains(QStringLiteral("18900,00")) || r.contains(QStringLiteral("Dvořák")))
                radky << r;
        QCOMPARE(radky, (QStringList{QStringLiteral("18900,00 5000,00 7500,50 11399,50"),
                                     QStringLiteral("2024015 18900,00 5000,00 7500,50 11399,50 Bez data 13 2024015 100,00"),
                                     QStringLiteral("Dvořák Jiří 12 2024015 5000,00")}));
    }

    // A row that ends below 262 mm closes its page, unless it is the document's last line.
    void zlomStrany_data()
    {
        QTest::addColumn<int>("smluv");
        QTest::addColumn<int>("stran");
        // The heading stands at about y 20 and contract rows follow every 6 mm, so the 40th is at
        // 20 + 6 × 40 = 260 and ends past 262. As the last line it may stay there; with a 41st
        // contract the page is closed after it.
        QTest::newRow("last line past 262") << 40 << 1;
        QTest::newRow("one more") << 41 << 2;
    }
    void zlomStrany()
    {
        QFETCH(int, smluv);
        QFETCH(int, stran);
        for (int i = 1; i <= smluv; ++i)
            Smlouva(m_t->d(), 2024000 + i);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("platby.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        QCOMPARE(lbl(f), QStringLiteral("1/%1").arg(stran));
        QCOMPARE(Pdf::strany(pdf), stran);
        const auto slova = Pdf::slova(pdf, stran);
        const auto posledni = Pdf::najdi(slova, QString::number(2024000 + smluv));
        QVERIFY(posledni);
        // On a single page the last row must really stand near the limit, or the case would prove
        // nothing. On two pages the 41st contract must be the first row under the repeated
        // heading.
        if (stran == 1) {
            QVERIFY2(posledni->y > 258, qPrintable(QString::number(posledni->y)));
        } else {
            const auto nadpis = Pdf::najdi(slova, QStringLiteral("Smlouva"));
            QVERIFY(qAbs(posledni->y - nadpis->y - 6) < 0.2);
        }
        QVERIFY(Pdf::text(pdf, stran).contains(QStringLiteral("Strana %1").arg(stran)));
    }

    // A break among one contract's receipts: the next page goes on with its next receipt at
    // y 24, without the contract's row.
    void zlomUvnitrSmlouvy()
    {
        Database &d = m_t->d();
        const int s = Smlouva(d, 2024099);
        // Each date is a day later than the one before, so the order by date equals the order of
        // the numbers. The first receipt is at about y 26 on the contract's line and the 60th at
        // 26 + 59 × 4 = 262, which makes it the last on the page.
        for (int i = 1; i <= 62; ++i)
            Platba(d, i, s, QStringLiteral("Plátce%1").arg(i), i, 100, QDate(2024, 1, 1).addDays(i));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("platby.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        QCOMPARE(Pdf::strany(pdf), 2);
        const auto prvni = Pdf::slova(pdf, 1);
        const auto druha = Pdf::slova(pdf, 2);
        QVERIFY(Pdf::najdi(prvni, QStringLiteral("Plátce60")));
        QVERIFY(!Pdf::najdi(prvni, QStringLiteral("Plátce61")));
        const auto dalsi = Pdf::najdi(druha, QStringLiteral("Plátce61"));
        const auto nadpis = Pdf::najdi(druha, QStringLiteral("Smlouva"));
        QVERIFY(dalsi && nadpis);
        // A receipt that continues a contract starts 4 mm under the heading, where a contract's
        // row would start at 6 mm.
        QVERIFY2(qAbs(dalsi->y - nadpis->y - 4) < 0.2, qPrintable(QString::number(dalsi->y - nadpis->y)));
        QVERIFY(Pdf::najdi(prvni, QStringLiteral("2024099")));
        // This check also relies on receipts 61 and 62 not having the contract's number as their
        // variable symbol.
        QVERIFY(!Pdf::najdi(druha, QStringLiteral("2024099")));
        QVERIFY(Pdf::text(pdf, 1).contains(QStringLiteral("Strana 1")));
    }

    // Pages outside the range are laid out but not printed; the printed ones keep their numbers.
    void rozsahStran()
    {
        // At 40 contracts a page, 130 make three full pages and a fourth with 10.
        for (int i = 1; i <= 130; ++i)
            Smlouva(m_t->d(), 2024000 + i);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("platby.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp, 2, 3);
        QCOMPARE(lbl(f), QStringLiteral("1/4"));
        QCOMPARE(Pdf::strany(pdf), 2);
        QVERIFY(Pdf::text(pdf, 1).contains(QStringLiteral("Strana 2")));
        QVERIFY(Pdf::text(pdf, 2).contains(QStringLiteral("Strana 3")));
        // Pages 2 and 3 hold contracts 41 to 120, so 2024001 from page 1 and 2024121 from page 4
        // must be missing.
        QVERIFY(Pdf::text(pdf, 1).contains(QStringLiteral("2024041")));
        QVERIFY(!Pdf::text(pdf).contains(QStringLiteral("2024001")));
        QVERIFY(!Pdf::text(pdf).contains(QStringLiteral("2024121")));
        // After printing the form has to be back in preview mode on its first page. AktStrana
        // counts from 0, while the label shows that page as 1.
        QVERIFY(!f.NaTiskarnu);
        QCOMPARE(f.AktStrana, 0);
    }

    // A long payer's name is cut to 25 mm without a mark.
    void dlouheJmeno()
    {
        Database &d = m_t->d();
        const int s = Smlouva(d, 2024015);
        Platba(d, 1, s, QStringLiteral("Cestovní agentura Modrá laguna Rožnov pod Radhoštěm"), 3, 100);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("platby.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        const QString text = Pdf::text(pdf);
        // Only the beginning is compared, since the exact place of the cut depends on the widths
        // of the letters. The last word must be gone, and the ".." that ends a shortened line on
        // the labels must not appear here.
        QVERIFY2(text.contains(QStringLiteral("Cestovní agent")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Radhoštěm")));
        QVERIFY(!text.contains(QStringLiteral("..")));
    }

private:
    // Owns the database of the running test; it is empty between cleanup and the next init.
    std::unique_ptr<TestDatabaze> m_t;
};

QTEST_MAIN(tst_TiskPlateb)
#include "tst_tiskplateb.moc"
