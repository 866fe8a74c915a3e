/*
 * Tests the print engine frmTisk, which lays out a document page by page on a target: its own
 * preview, pic(), or the printer, Printer(). Stranky is the common test document, and it runs the
 * calls in the order the engine needs: ZacniDokument, DalsiStrana between pages, KonecDokumentu.
 * For printing, PripravTisk comes first and takes the printer and page range from the dialog.
 * ScriptedPrompt answers the dialogs and records them, so the tests can check their number, order
 * and texts. Many tests also check that no override cursor is left behind and that the default
 * printer is as it was before.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include "mainwindow/Clenove.h"
#include "mainwindow/Formulare.h"
#include "Pdf.h"
#include "printing/RegistraceTisku.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"
#include "helpers/Tiskarna.h"
#include "printing/frmTisk.h"

namespace {

// A test document of n pages through the engine's page flow; page k says "Zkušební strana k".
void Stranky(frmTisk &f, CilTisku &cil, int n, bool rozsah)
{
    // The flag rozsah is true when the range chosen in the dialog is to apply and false for a
    // preview of all pages.
    CilTisku *c = &f.ZacniDokument(cil, rozsah);
    for (int i = 1; i <= n; ++i) {
        c->setFontName(QStringLiteral("Arial CE"));
        c->setFontSize(14);
        f.TiskniText(*c, QStringLiteral("Zkušební strana %1").arg(i), 20, 0, 20, true);
        Sazba::TiskniCaru(*c, 10, 30, 190, 30);
        // DalsiStrana returns the target to draw on next, so the pointer is renewed at each break.
        // There is no break after the last page: 5 pages need 4 breaks.
        if (i < n)
            c = &f.DalsiStrana();
    }
    f.KonecDokumentu();
}

// The page counter, as "current/total".
QString lbl(QWidget &w) { return w.findChild<QLabel *>(QStringLiteral("lbl"))->text(); }
// The name must be that of an existing button, since the result of findChild is used without a
// check for null.
void klik(QWidget &w, const char *jmeno) { w.findChild<QPushButton *>(QLatin1String(jmeno))->click(); }

} // namespace

class tst_FrmTisk : public QObject
{
    Q_OBJECT

private slots:
    // With one page, each of the four paging buttons has nowhere to go: it beeps once and the
    // counter stays at "1/1", which is also what an empty preview shows.
    void jednaStranaJenPipa()
    {
        frmTisk f;
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        Stranky(f, f.pic(), 1, false);
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        // The beep count runs on across tests, so only the difference is compared.
        const int pred = Prompt::beepCount();
        for (const char *b : {"cmdFirst", "cmdBefore", "cmdNext", "cmdLast"})
            klik(f, b);
        QCOMPARE(Prompt::beepCount(), pred + 4);
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Turning pages keeps both scroll positions, and a step beyond either end only beeps.
    void listovaniDrziPosun()
    {
        frmTisk f;
        Stranky(f, f.pic(), 5, false);
        QCOMPARE(lbl(f), QStringLiteral("1/5"));
        // AktStrana counts from 0, the label from 1.
        QCOMPARE(f.AktStrana, 0);
        // A small window makes the page larger than the view, so that both scroll bars have a
        // range.
        f.resize(500, 400);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        klik(f, "cmdNext");
        klik(f, "cmdNext");
        QCOMPARE(lbl(f), QStringLiteral("3/5"));
        auto *hsb = f.findChild<QScrollBar *>(QStringLiteral("hsb"));
        auto *vsb = f.findChild<QScrollBar *>(QStringLiteral("vsb"));
        // Without a range both values would stay at 0 and the checks below would prove nothing.
        QVERIFY(hsb->maximum() > 0 && vsb->maximum() > 0);
        hsb->setValue(hsb->maximum() / 2);
        vsb->setValue(vsb->maximum() / 3);
        // Read back from the bars, as these are the values they really took.
        const int h = hsb->value();
        const int v = vsb->value();
        klik(f, "cmdFirst");
        QCOMPARE(lbl(f), QStringLiteral("1/5"));
        QCOMPARE(hsb->value(), h);
        QCOMPARE(vsb->value(), v);
        // One beep comes from going back on page 1 and a second from going forward on page 5. The
        // move to the last page and the step back to page 4 are silent.
        const int pred = Prompt::beepCount();
        klik(f, "cmdBefore");
        QCOMPARE(Prompt::beepCount(), pred + 1);
        klik(f, "cmdLast");
        QCOMPARE(lbl(f), QStringLiteral("5/5"));
        klik(f, "cmdNext");
        QCOMPARE(Prompt::beepCount(), pred + 2);
        klik(f, "cmdBefore");
        QCOMPARE(lbl(f), QStringLiteral("4/5"));
    }

    // The dialog proposes the last range chosen on this preview, at least 1 to 99.
    void navrhyRozsahu()
    {
        QTemporaryDir dir;
        frmTisk f;
        ScriptedPrompt sp;
        struct Krok { int od; int doStrany; int navrhOd; int navrhDo; int vysledekOd; int vysledekDo; };
        // Each row builds on the result of the one before, so their order matters. After 3 to 5
        // the dialog proposes 3 to 99, because the upper end is raised to at least 99; after 2 to
        // 150 it proposes 2 to 150, as 150 is already above that. A range of 0 and 0 stands for
        // all pages.
        const Krok kroky[] = {
            {3, 5, 1, 99, 3, 5},
            {2, 150, 3, 99, 2, 150},
            {5, 3, 2, 150, 3, 5},      // typed backwards: turned round
            {0, 0, 3, 99, 3, 5},       // all pages: the range stays for the next proposal
        };
        for (const Krok &k : kroky) {
            // Forgets the dialog of the previous round, so that the count of one holds for this
            // round. The form itself is kept, since it remembers the range.
            sp.clear();
            sp.printer(Pdf::doSouboru(dir.filePath(QStringLiteral("x.pdf")), k.od, k.doStrany));
            QVERIFY(f.PripravTisk());
            QCOMPARE(sp.shown.size(), 1);
            const Prompt::Request &r = sp.shown.first();
            QCOMPARE(r.kind, Prompt::KindPrinter);
            QCOMPARE(r.minPage, 1);
            QCOMPARE(r.maxPage, 32767);
            QCOMPARE(r.fromPage, k.navrhOd);
            QCOMPARE(r.toPage, k.navrhDo);
            QCOMPARE(f.VsechnyStrany, k.od == 0);
            QCOMPARE(f.OdStrany, k.vysledekOd);
            QCOMPARE(f.DoStrany, k.vysledekDo);
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Cancelling the printer dialog ends the print without a further message and leaves the
    // default printer as it was.
    void zrusenyDialogNetiskne()
    {
        TestFolder slozka;
        NastavVychoziTiskarnu(QStringLiteral("Kancelar,driver,port"));
        frmTisk f;
        f.setDokument(Dokument::Smlouva);
        ScriptedPrompt sp;
        // Returning false stands for Cancel in the dialog.
        sp.printer([](QPrinter *) { return false; });
        klik(f, "cmdTisk");
        // The printer dialog is recorded with an empty text, so this single entry means that
        // nothing else was shown.
        QCOMPARE(sp.texts(), QStringList{QString()});
        QVERIFY(sp.unexpected.isEmpty());
        // Only the part before the first comma of the setting comes back as the printer name.
        QCOMPARE(VychoziTiskarna(), QStringLiteral("Kancelar"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        NastavVychoziTiskarnu(QString());
    }

    // Pages outside the range are laid out but never printed, and no blank sheet comes out.
    void tokStranDoPdf_data()
    {
        QTest::addColumn<int>("od");
        QTest::addColumn<int>("doStrany");
        QTest::addColumn<QList<int>>("vytistene");
        // The range 4 to 9 ends beyond the document and yields pages 4 and 5; 0 and 0 yields all
        // five.
        QTest::newRow("2-3") << 2 << 3 << QList<int>{2, 3};
        QTest::newRow("all") << 0 << 0 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("4-9") << 4 << 9 << QList<int>{4, 5};
        QTest::newRow("1-1") << 1 << 1 << QList<int>{1};
    }
    void tokStranDoPdf()
    {
        QFETCH(int, od);
        QFETCH(int, doStrany);
        QFETCH(QList<int>, vytistene);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("test.pdf"));
        frmTisk f;
        // Fills the preview first, so that the end of the test can show that printing left it at
        // "1/5".
        Stranky(f, f.pic(), 5, false);
        ScriptedPrompt sp;
        sp.printer(Pdf::doSouboru(pdf, od, doStrany));
        QVERIFY(f.PripravTisk());
        // The same five pages again, now on the printer and with the chosen range applied.
        Stranky(f, f.Printer(), 5, true);
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(sp.shown.size(), 1);
        QCOMPARE(Pdf::strany(pdf), int(vytistene.size()));
        // PDF pages count from 1 and the list from 0. For the range 2 to 3, the first PDF page
        // must carry the text of page 2.
        for (int i = 0; i < vytistene.size(); ++i)
            QVERIFY(Pdf::text(pdf, i + 1).contains(QStringLiteral("Zkušební strana %1").arg(vytistene.at(i))));
        // The preview is not touched by printing.
        QCOMPARE(lbl(f), QStringLiteral("1/5"));
        QVERIFY(!f.NaTiskarnu);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A printer that cannot start: its own message, no job, the default printer given back.
    void tiskarnaNeniPripravena()
    {
        TestFolder slozka;
        NastavVychoziTiskarnu(QStringLiteral("Kancelar,driver,port"));
        frmTisk f;
        f.setWindowTitle(QStringLiteral("Tisk cestovní smlouvy"));
        ScriptedPrompt sp;
        // The folder does not exist, so the printer cannot open its output file.
        sp.printer(Pdf::doSouboru(QStringLiteral("/neni/takova/slozka/x.pdf")));
        sp.answer(Prompt::Ok);
        // The dialog itself succeeds; the failure shows only when something is drawn.
        QVERIFY(f.PripravTisk());
        // Changes the default after the dialog, so the check below can tell whether the error
        // handling puts "Kancelar" back.
        NastavVychoziTiskarnu(QStringLiteral("Jina"));
        CilTisku *c = &f.ZacniDokument(f.Printer(), false);
        try {
            f.TiskniText(*c, QStringLiteral("text"), 10, 0, 10);
            QFAIL("the printer started");
        } catch (const std::exception &e) {
            // The general text is passed in, but the user must see the message about the printer
            // not being ready.
            f.ChybaDokumentu(e, QStringLiteral("Chyba při tisku."));
        }
        QCOMPARE(sp.texts().last(),
                 QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
        QCOMPARE(sp.shown.last().title, QStringLiteral("Tisk cestovní smlouvy"));
        QCOMPARE(VychoziTiskarna(), QStringLiteral("Kancelar"));
        QVERIFY(!f.NaTiskarnu);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        NastavVychoziTiskarnu(QString());
    }

    // Labels print in portrait only. If landscape is chosen in the dialog a question follows, and
    // its answer decides whether PripravTisk returns true.
    void stitkyNaSirku()
    {
        TestFolder slozka;
        NastavVychoziTiskarnu(QStringLiteral("Kancelar,driver,port"));
        QTemporaryDir dir;
        const auto pdf = Pdf::doSouboru(dir.filePath(QStringLiteral("s.pdf")));
        // Turns the page first and then lets the PDF helper do its part, so the dialog returns a
        // landscape printer.
        const auto naSirku = [&pdf](QPrinter *p) {
            p->setPageOrientation(QPageLayout::Landscape);
            return pdf(p);
        };
        for (int odpoved : {Prompt::No, Prompt::Yes}) {
            frmTisk f;
            f.setDokument(Dokument::StitkyCestujicich);
            ScriptedPrompt sp;
            sp.printer(naSirku);
            sp.answer(odpoved);
            QCOMPARE(f.PripravTisk(), odpoved == Prompt::Yes);
            // The printer dialog is entry 0 and the question entry 1.
            QCOMPARE(sp.shown.size(), 2);
            QCOMPARE(sp.shown.at(1).text, QStringLiteral("Štítky lze tisknout pouze na výšku. Pokračovat?"));
            QCOMPARE(sp.shown.at(1).title, QStringLiteral("Tisk"));
            QCOMPARE(sp.shown.at(1).buttons, Prompt::YesNo);
            QCOMPARE(VychoziTiskarna(), QStringLiteral("Kancelar"));
            QCOMPARE(QApplication::overrideCursor(), nullptr);
        }
        // Any other document takes the orientation of the dialog without a question.
        frmTisk f;
        f.setDokument(Dokument::Smlouva);
        ScriptedPrompt sp;
        sp.printer(naSirku);
        QVERIFY(f.PripravTisk());
        // Just the printer dialog, with no question after it.
        QCOMPARE(sp.shown.size(), 1);
        QCOMPARE(f.Tiskarna().pageLayout().orientation(), QPageLayout::Landscape);
        NastavVychoziTiskarnu(QString());
    }

    // Kinds 0 and 15 have no print defined. Both Run and the print button must then give one
    // message, with no printer dialog before it, and leave the empty preview and its title as they
    // were.
    void nedefinovanyTisk()
    {
        struct Pripad { Dokument druh; std::function<void(frmTisk &)> akce; QString titulek; QString okno; };
        const QList<Pripad> pripady = {
            {Dokument(0), [](frmTisk &f) { f.Run(f.Druh()); }, QStringLiteral("Tisk"), QStringLiteral("Náhled před tiskem")},
            {Dokument(15), [](frmTisk &f) { f.Run(f.Druh()); }, QStringLiteral("Tisk"), QStringLiteral("Náhled před tiskem")},
            {Dokument(15), [](frmTisk &f) { klik(f, "cmdTisk"); }, QStringLiteral("Tisk"), QStringLiteral("Náhled před tiskem")},
            {Dokument(0), [](frmTisk &f) { klik(f, "cmdTisk"); }, QStringLiteral("Tisk"), QStringLiteral("Náhled před tiskem")},
        };
        for (const Pripad &p : pripady) {
            frmTisk f;
            f.setDokument(p.druh);
            ScriptedPrompt sp;
            sp.answer(Prompt::Ok);
            p.akce(f);
            QCOMPARE(sp.texts(), QStringList{QStringLiteral("Tisk nebyl definován!")});
            QCOMPARE(sp.shown.first().title, p.titulek);
            QCOMPARE(sp.shown.first().icon, Prompt::Exclamation);
            QCOMPARE(f.windowTitle(), p.okno);
            QCOMPARE(lbl(f), QStringLiteral("1/1"));
        }
    }

    // A custom envelope of no size shows nothing.
    void vlastniObalkaBezRozmeru()
    {
        // The answers are typed in order, width and then height. An unusable width ends the input
        // at once: one answer is enough, and a second question would find none prepared. Only the
        // pair "221" and " 0" gets as far as the height.
        struct Pripad { QStringList odpovedi; bool zrusit; };
        const QList<Pripad> pripady = {
            {{QString()}, false}, {{QStringLiteral("0")}, false}, {{}, true},
            {{QStringLiteral("abc")}, false}, {{QStringLiteral("221"), QStringLiteral(" 0")}, false},
            {{QStringLiteral("-250")}, false}, {{QStringLiteral("0.4")}, false},
        };
        for (const Pripad &p : pripady) {
            frmTisk f;
            ScriptedPrompt sp;
            for (const QString &o : p.odpovedi)
                sp.text(o);
            if (p.zrusit)
                sp.cancelInput();
            f.Run(Dokument::ObalkyZakazniku, 4);
            QVERIFY(sp.unexpected.isEmpty());
            QCOMPARE(sp.shown.first().text, QStringLiteral("Zadejte šířku obálky"));
            QCOMPARE(sp.shown.first().title, QStringLiteral("Velikost vlastní obálky"));
            QCOMPARE(sp.shown.first().defaultText, QStringLiteral("221"));
            if (sp.shown.size() == 2)
                QCOMPARE(sp.shown.at(1).defaultText, QStringLiteral("110"));
            // The type is kept even though no preview opens.
            QCOMPARE(f.TypObalky, 4);
            QVERIFY(!f.isVisible());
        }
    }

    // Callers reach the engine through Formulare; each print takes a fresh window.
    void registraceACerstveOkno()
    {
        // Starts from an empty registry, so the check below shows that RegistrujTisk is what makes
        // the form available.
        Formulare::ZrusVse();
        QVERIFY(!Formulare::JeRegistrovan(QStringLiteral("frmTisk")));
        RegistrujTisk();
        // The second round must find a new window at "1/1", although the first one ended at "1/3".
        for (int i = 0; i < 2; ++i) {
            // The caller owns the created window; here it is deleted at the end of each round.
            std::unique_ptr<QWidget> w(Formulare::Vytvor(QStringLiteral("frmTisk")));
            auto *f = dynamic_cast<frmTisk *>(w.get());
            // The same object must be reachable as frmTisk, as FormDokument and as a dialog.
            QVERIFY(f && dynamic_cast<FormDokument *>(w.get()));
            QVERIFY(qobject_cast<QDialog *>(w.get()));
            QCOMPARE(lbl(*f), QStringLiteral("1/1"));
            QCOMPARE(f->PosY, 0.0f);
            QCOMPARE(f->AktStrana, 0);
            QCOMPARE(f->OdStrany, 0);
            QCOMPARE(f->windowTitle(), QStringLiteral("Náhled před tiskem"));
            Stranky(*f, f->pic(), 3, false);
            QCOMPARE(lbl(*f), QStringLiteral("1/3"));
        }
        Formulare::ZrusVse();
    }
};

QTEST_MAIN(tst_FrmTisk)
#include "tst_frmtisk.moc"
