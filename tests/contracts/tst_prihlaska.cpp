/*
 * Drives the contract editor frmPrihlaska the way a clerk does and compares what its boxes, grids
 * and questions show with expected values. Each test, and each row of a data test, starts from a
 * fresh DataSmluv database and opens the editor through otevri() with a mode, a contract, a tour
 * and a state. Questions go to a ScriptedPrompt, so an answer has to be queued before the step
 * that asks, and the texts asked are compared afterwards. Traveller rows, ticked items and totals
 * depend on each other: a tick changes the current traveller's price, the sums, the balance and
 * empty due dates. The helpers at the top replay user actions, and FalesnyZakaznik replaces the
 * customer forms in the search test.
 */
#include <QtTest>
#include "Smlouvy.h"
#include "TestDatabaze.h"
#include "helpers/CteniBunek.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include "mainwindow/Clenove.h"
#include "DruhaStanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Lib.h"
#include "contracts/RegistraceSmluv.h"
#include "ScriptedPrompt.h"
#include "mainwindow/frmMain.h"
#include "helpers/Chyby.h"

static const char *const Zmeny = "Provedené změny nebudou zapsány. Pokračovat?";

// The key the next new contract will get. Opening an editor for a new contract uses this value and
// leaves it one higher, so tests read it before opening.
static int citac()
{
    return db().Scalar("select Inter from S_Param").toInt();
}

static QStringList polozkyKombo(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The user leaves a box.
static void opust(QWidget *w)
{
    QFocusEvent e(QEvent::FocusOut);
    QApplication::sendEvent(w, &e);
}

// Triggers the deposit menu entry whose data equals the percentage. With no such entry nothing
// happens, and the caller's comparison of the deposit is what fails.
static void procento(frmPrihlaska &f, int p)
{
    for (QAction *a : f.mnuPrZalohy->actions())
        if (a->data().toInt() == p)
            a->trigger();
}

// The user ticks or unticks an item of an item grid.
static void prepni(KelvorEdit *g, int r)
{
    // Row and column come first because the key acts on the current cell. 32 is the space key, and
    // since it toggles, the same call ticks an empty item and unticks a ticked one.
    g->setRow(r);
    g->setCol(frmPrihlaska::PZaskrtnuto);
    int k = 32;
    g->flg_KeyPress(k);
}

static void vyberKombo(QComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    // A failed check here returns from this helper, not from the test that called it. The test is
    // marked as failed but goes on with the old selection, so later failures in it may be mere
    // consequences.
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
    // QComboBox sends activated for a user's choice and not for setCurrentIndex, so the signal is
    // emitted by hand. Without it the editor's reaction to a choice would not run.
    emit c->activated(i);
}

// A stand-in for the customer pick list and the customer card: it records what it was given
// and picks the customer that the test names.
struct Hledani
{
    QString formular, text;
    // Stays -1 when the form is not told about the contract, which differs from every customer key
    // used here.
    int vedouci = -1;
};
// Global because the editor gets the form from the registered factory and the test holds no
// pointer to it. The list also outlives the form, so it can be compared once the form is closed.
static QList<Hledani> g_hledani;
// Key of the customer the form will report as picked; 0 closes it without a choice.
static int g_vyber = 0;

class FalesnyZakaznik : public QDialog, public FormVyberZakaznika, public FormKartaZakaznika
{
    Q_OBJECT
public:
    // Adds the entry that the other methods fill through last(), so one entry stands for one form
    // created and the list's size tells how many were opened.
    explicit FalesnyZakaznik(const QString &formular) { g_hledani << Hledani{formular, QString(), -1}; }
    // The pick list's and the card's setters write the same prefixes, so a test can compare the
    // searched text without caring which of the two forms was opened.
    void Najdi(const QString &p) override { g_hledani.last().text = "prijmeni " + p; }
    void NajdiRC(const QString &p) override { g_hledani.last().text = "rcislo " + p; }
    void setPrijmeni(const QString &p) override { g_hledani.last().text = "prijmeni " + p; }
    void setRCislo(const QString &p) override { g_hledani.last().text = "rcislo " + p; }
    void Aktualizace(int) override {}
    void Smlouva(int, int pInter) override { g_hledani.last().vedouci = pInter; }
    // The form itself is the context object, so the connection ends when the form is destroyed.
    void PriVyberu(std::function<void(int)> Vybrano) override { connect(this, &FalesnyZakaznik::Selected, this, Vybrano); }
signals:
    void Selected(int Inter);
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // Put off to the event loop so that a dialog opened with exec() is already in its own loop
        // when accept() ends it. The choice is sent before the form closes, as a real pick would
        // be.
        QTimer::singleShot(0, this, [this] {
            if (g_vyber)
                emit Selected(g_vyber);
            accept();
        });
    }
};

class TestPrihlaska : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSmluv> m_d;

private slots:
    // Qt Test runs this before each test function and each data row, so an update of S_Param or a
    // deleted tour in one case does not reach the next one.
    void init() { m_d = std::make_unique<DataSmluv>(); }
    void cleanup() { m_d.reset(); }

    void registrace()
    {
        RegistrujSmlouvy();
        QVERIFY(Formulare::JeRegistrovan("frmPrihlaska"));
        std::unique_ptr<QWidget> w(Formulare::Vytvor("frmPrihlaska"));
        // The factory hands out a plain QWidget, so the editor's interfaces are reached by casts
        // at run time. A base class dropped from the editor would still compile here and show up
        // as a null pointer.
        QVERIFY(dynamic_cast<FormFunkce *>(w.get()));
        QVERIFY(dynamic_cast<FormZajezd *>(w.get()));
        QVERIFY(dynamic_cast<FormAktualizace *>(w.get()));
        QVERIFY(dynamic_cast<FormStat *>(w.get()));
        QVERIFY(qobject_cast<QDialog *>(w.get()));
    }

    // The main window's "Nová cestovní smlouva" opens a new contract without a tour.
    void menu()
    {
        RegistrujSmlouvy();
        ScriptedPrompt p;
        frmMain okno;
        okno.show();
        // The menu is not popped up in this test, so its signal is sent by hand, and the action's
        // enabled state is read after the handlers have run.
        emit okno.findChild<QMenu *>("mnuProdej")->aboutToShow();
        QAction *a = okno.findChild<QAction *>("mnuSml");
        QVERIFY(a && a->isEnabled());
        QString titulek;
        int zajezd = -1;
        // Queued before the trigger because the editor is modal and trigger() does not return
        // until it closes. If no editor appears, the title stays empty and the tour stays -1, and
        // both comparisons below fail.
        QTimer::singleShot(0, this, [&] {
            if (auto *f = qobject_cast<frmPrihlaska *>(QApplication::activeModalWidget())) {
                titulek = f->windowTitle();
                zajezd = f->Zajezd();
                f->reject();
            }
        });
        a->trigger();
        QCOMPARE(titulek, "Navedení nové cestovní smlouvy");
        QCOMPARE(zajezd, 0);
    }

    void otevreni_data()
    {
        // 0 opens a new contract, 1 edits a stored one and 2 views it. The funkcePo column holds
        // the mode the editor ends up in, which differs from this one when the clerk declines to
        // repair a contract.
        QTest::addColumn<int>("funkce");
        QTest::addColumn<int>("smlouva");
        QTest::addColumn<int>("zajezd");
        QTest::addColumn<QString>("stat");
        QTest::addColumn<int>("odpoved");       // to the deleted tour's question, 0 none
        QTest::addColumn<QString>("titulek");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("vybranyStat");
        QTest::addColumn<bool>("statZap");
        QTest::addColumn<bool>("kodZap");
        QTest::addColumn<QStringList>("kody");
        QTest::addColumn<QString>("kod");
        // 0 lets the grid be edited and 2 locks it. A contract without a tour has no price items,
        // so 2 is expected there even while the contract itself can be edited.
        QTest::addColumn<int>("cenyRezim");     // Edited of PEditCeny
        QTest::addColumn<int>("cestujici");
        QTest::addColumn<bool>("cislovat");     // cmdVS shown
        QTest::addColumn<int>("funkcePo");
        QTest::addColumn<QStringList>("zpravy");
        const QString nova = "Navedení nové cestovní smlouvy", akt = "Aktualizace cestovní smlouvy";
        const QString smazan = "Zájezd byl smazán z katalogu - údaje smlouvy nebudou úplné.";
        const QStringList vsechny = {"IT-00", "IT-01", "IT-02", "IT-03"};
        QTest::newRow("menu") << 0 << 0 << 0 << "" << 0 << nova << "10.03.2025" << "" << true << false
                              << QStringList() << "" << 2 << 0 << true << 0 << QStringList();
        // Opened from a state, the list holds IT-01 and IT-02, while the catalogue row below,
        // opened from a tour, expects all four tours of the state.
        QTest::newRow("states register") << 0 << 0 << 0 << "IT" << 0 << nova << "10.03.2025" << "IT" << true << true
                                         << QStringList{"IT-01", "IT-02"} << "" << 2 << 0 << true << 0 << QStringList();
        // Opened with a tour number the contract's date starts empty; without one it starts as
        // today, 10.03.2025. The row with tour 4711, which is not in the catalogue, shows that the
        // number given decides this and not the tour being found.
        QTest::newRow("catalogue") << 0 << 0 << 100 << "" << 0 << nova << "" << "IT" << true << true << vsechny
                                   << "IT-01" << 0 << 0 << true << 0 << QStringList();
        QTest::newRow("missing tour") << 0 << 0 << 4711 << "" << 0 << nova << "" << "" << true << false
                                      << QStringList() << "" << 2 << 0 << true << 0 << QStringList();
        QTest::newRow("update") << 1 << 500 << 0 << "" << 0 << akt << "01.02.2025" << "IT" << true << true << vsechny
                                << "IT-01" << 0 << 2 << true << 1 << QStringList();
        QTest::newRow("view") << 2 << 500 << 0 << "" << 0 << "Prohlížení cestovní smlouvy" << "01.02.2025" << "IT"
                              << false << false << vsechny << "IT-01" << 2 << 2 << false << 2 << QStringList();
        QTest::newRow("deleted tour, repair") << 1 << 501 << 0 << "" << int(Prompt::Yes) << akt << "02.02.2025" << ""
                                              << true << false << QStringList() << "" << 2 << 1 << true << 1
                                              << QStringList{smazan + "\nOpravit smlouvu?"};
        // Declining the repair leaves the editor in mode 2 with its boxes locked, but under the
        // title of an update. A contract held by another station, tested in zamek, gets the
        // viewing title instead.
        QTest::newRow("deleted tour, view") << 1 << 501 << 0 << "" << int(Prompt::No) << akt << "02.02.2025" << ""
                                            << false << false << QStringList() << "" << 2 << 1 << false << 2
                                            << QStringList{smazan + "\nOpravit smlouvu?"};
        // In view mode there is nothing to repair, so the same notice comes without the question
        // and is confirmed with Ok.
        QTest::newRow("deleted tour in view") << 2 << 501 << 0 << "" << int(Prompt::Ok) << "Prohlížení cestovní smlouvy"
                                              << "02.02.2025" << "" << false << false << QStringList() << "" << 2 << 1
                                              << false << 2 << QStringList{smazan};
    }
    void otevreni()
    {
        QFETCH(int, funkce);
        QFETCH(int, smlouva);
        QFETCH(int, zajezd);
        QFETCH(QString, stat);
        QFETCH(int, odpoved);
        ScriptedPrompt p;
        if (odpoved)
            p.answer(odpoved);
        // Read before opening, because the opening itself takes the key: a new contract must carry
        // this value and leave the counter at pred + 1. Modes 1 and 2 must leave the counter
        // alone.
        const int pred = citac();
        auto f = otevri(funkce, smlouva, zajezd, stat);
        QFETCH(QStringList, zpravy);
        QCOMPARE(p.texts(), zpravy);
        QVERIFY(p.unexpected.isEmpty());
        QFETCH(QString, titulek);
        QCOMPARE(f->windowTitle(), titulek);
        QFETCH(QString, datum);
        QCOMPARE(f->txtDatum->text(), datum);
        QFETCH(QString, vybranyStat);
        QCOMPARE(f->cmbStat->currentText(), vybranyStat);
        QFETCH(bool, statZap);
        QCOMPARE(f->cmbStat->isEnabled(), statZap);
        QFETCH(bool, kodZap);
        QCOMPARE(f->cmbKod->isEnabled(), kodZap);
        QFETCH(QStringList, kody);
        QCOMPARE(polozkyKombo(f->cmbKod), kody);
        QFETCH(QString, kod);
        QCOMPARE(f->cmbKod->currentText(), kod);
        QFETCH(int, cenyRezim);
        QCOMPARE(f->PEditCeny->Edited(), cenyRezim);
        QFETCH(int, cestujici);
        // Row 0 of the grid is its header, so Rows() is one more than the number of travellers.
        QCOMPARE(f->PEdit->Rows() - 1, cestujici);
        QFETCH(bool, cislovat);
        // isVisibleTo asks whether the button would show inside the editor, so the answer does not
        // depend on the state of the window itself.
        QCOMPARE(f->cmdVS->isVisibleTo(f.get()), cislovat);
        QFETCH(int, funkcePo);
        QCOMPARE(f->Funkce(), funkcePo);
        QCOMPARE(citac(), pred + (funkce == 0 ? 1 : 0));
        if (funkce == 0)
            QCOMPARE(f->InterSmlouvy(), pred);
        // View mode offers no save and no customer card; nothing in it asks on closing.
        const bool prohlizeni = f->Funkce() == 2;
        QCOMPARE(f->cmdZakaznik->isVisibleTo(f.get()), !prohlizeni);
        QCOMPARE(f->fraZaloha->isEnabled(), !prohlizeni);
        QCOMPARE(f->txtPoznamka->isReadOnly(), prohlizeni);
        QCOMPARE(f->PEdit->Edited(), prohlizeni ? 2 : 0);
        QVERIFY(f->Nacteno());
        // Filling the boxes while loading must not count as a change, or closing an untouched
        // editor would ask about unsaved changes.
        QVERIFY(!f->Zmeneno());
    }

    // A stored contract: its fields, travellers, totals, agency and the first traveller's ticks.
    void nacteni_smlouvy()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QCOMPARE(f->txtSmlouva->text(), "57");
        QCOMPARE(f->txtPoznamka->toPlainText(), "Okno");
        QCOMPARE(f->txtZaloha->text(), "6600,00");
        QCOMPARE(f->txtSplatnost->text(), "15.02.2025");
        QCOMPARE(f->txtZaplaceno->text(), "");
        QCOMPARE(f->txtPlatba->text(), "5000,00");
        QCOMPARE(f->txtProvize->text(), "1100,00");
        QCOMPARE(f->txtProvizePlatba->text(), "1100,00");
        QCOMPARE(f->cmbCK->currentText(), "ALFA");
        QCOMPARE(f->lblCK->text(), "Alfa tour, Praha");
        QCOMPARE(f->txtNazevStatu->text(), "Itálie");
        QCOMPARE(f->txtNazev->text(), "Řím a Florencie");
        QCOMPARE(f->txtOd->text(), "01.07.2025");
        QCOMPARE(f->txtDny->text(), "8");
        QCOMPARE(f->txtVolne->text(), "37");
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CPrijmeni), (QStringList{"Novák", "Nováková"}));
        // Nováková's price is the stored 13250,6, not the 13251 that her items would give (12000 +
        // 1251). A loaded price is recalculated when her items or her customer change, as polozky
        // and cestujici show.
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CCena), (QStringList{"12000", "13250,6"}));
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CPojisteni), (QStringList{"A", "N"}));
        // X marks a row as loaded and unchanged. Elsewhere in these tests N marks an added row and
        // U a loaded row that was changed.
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CStav), (QStringList{"X", "X"}));
        // 12000 + 13250,6 = 25250,6, shown in whole crowns as 25251. The discounts are 200 + 700 =
        // 900, which leaves 24351.
        QCOMPARE(f->txtCena->text(), "25251");
        QCOMPARE(f->txtSleva->text(), "900");
        QCOMPARE(f->txtCenaC->text(), "24351");
        // What remains is 24351 less the 5000 paid and the 1100 of commission, 18251. The balance
        // below is 24351 less the deposit of 6600, 17751, and does not look at the payments.
        QCOMPARE(f->txtZbyva->text(), "18251,00");
        QCOMPARE(f->txtDoplatek->text(), "17751,00");
        // The first traveller is current after loading, so the ticks compared below are his.
        QCOMPARE(f->PEdit->Row(), 1);
        // The single room is stored as 1250,6 and the item grid shows it rounded to 1251, the
        // figure that recalculated prices use.
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PCena), (QStringList{"12000", "1251"}));
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "N"}));
        QCOMPARE(sloupec(f->PEditSlevy, frmPrihlaska::PZaskrtnuto), (QStringList{"N", "A"}));
        QVERIFY(p.shown.isEmpty());
        QVERIFY(!f->Zmeneno());
    }

    // Another station holds the counters past the bound of a wait for data (a contract's save
    // stopped after its number): the new contract's key is waited for no longer, the clerk is
    // told so, and the editor closes with nothing written.
    void klicPriDrzenychCitacich()
    {
        // Both bounds are shortened so that the wait for the held row ends within a second or so.
        // They are static settings of Database, so the guard below puts them back even when a
        // failed check leaves the test early.
        Database::NastavCekaniNaPotvrzeni(1500);
        Database::NastavCekaniNaZamek(1000);
        const auto zpet = qScopeGuard([] {
            Database::NastavCekaniNaPotvrzeni(45000);
            Database::NastavCekaniNaZamek(10000);
        });
        const std::unique_ptr<Database> drzitel = m_d->databaze.otevri();
        // Held in an optional so that the transaction can be ended in the middle of the test.
        // Ending it without a commit rolls it back.
        std::optional<Transakce> drzi(std::in_place, *drzitel);
        // Writes the value back unchanged: the counter keeps its value, but the row is locked
        // against other writers until the transaction ends.
        drzitel->Execute("update S_Param set Inter = Inter");
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        auto f = otevri(0, 0, 100);
        QVERIFY(!f->Nacteno());
        QCOMPARE(p.texts().size(), 1);
        QVERIFY2(p.texts().constFirst().contains(Chyba::DrziJinaStanice), qPrintable(p.texts().constFirst()));
        // The holder lets go before the counter is read. It must still be 1000, which shows that
        // the opening that failed used up no key.
        drzi.reset();
        QCOMPARE(db().Scalar("select Inter from S_Param").toInt(), 1000);
    }

    // A second station holds the contract: it opens for viewing; this station's lock goes
    // when the editor closes.
    void zamek()
    {
        ScriptedPrompt p;
        {
            // The lock is a row in S_Kont made of the contract's key and the name of the task. The
            // second station has to use exactly the same pair for the editor to meet it.
            DruhaStanice druha(m_d->databaze, "PC2", "eva", "500", "Aktualizace smlouvy");
            QVERIFY(druha.ok());
            p.answer(Prompt::Ok);
            auto f = otevri(1, 500);
            // Mode 1 was asked for and 2 was given, because the lock belongs to someone else.
            QCOMPARE(f->Funkce(), 2);
            QCOMPARE(f->windowTitle(), "Prohlížení cestovní smlouvy");
            QCOMPARE(p.texts(), QStringList{"S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'"});
            QVERIFY(!f->cmdZakaznik->isVisibleTo(f.get()));
            // Ends the other station's hold, so the next opening of the same contract gets mode 1
            // and a lock of its own.
            QVERIFY(druha.skonci());
        }
        auto f = otevri(1, 500);
        QCOMPARE(f->Funkce(), 1);
        const QString zamky = "select count(*) from S_Kont where AplKod='500' and Aplikace='Aktualizace smlouvy'";
        QCOMPARE(db().Scalar(zamky).toInt(), 1);
        f->reject();
        QCOMPARE(db().Scalar(zamky).toInt(), 0);
    }

    // The agencies' codes and the boarding places come in their order, one without a value
    // first, on both engines.
    void seznamyBezHodnoty()
    {
        // In ascending order PostgreSQL puts nulls last and SQLite puts them first, so a plain
        // sort would give the two engines different lists. The agency without a code must come
        // first on both and read as an empty text.
        db().Execute("insert into F_ProvCK (Inter, Zkratka, Nazev) values (49, null, 'Bez kódu')");
        db().Execute("insert into S_CisB (Ciselnik, Tridit, Hodnota) values ('nastmista', 9, null)");
        ScriptedPrompt p;
        auto f = otevri(0, 0, 100);
        QStringList kody;
        for (int i = 0; i < f->cmbCK->count(); ++i)
            kody << f->cmbCK->itemText(i);
        QCOMPARE(kody, (QStringList{"", "ALFA", "BETA"}));
        QCOMPARE(f->PEdit->CiselnikValues(frmPrihlaska::CNastMisto).value(0), QString());
    }

    void zavreni()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->txtPoznamka->setPlainText("Jiná");
        QVERIFY(f->Zmeneno());
        // One answer for each way out: Esc, the window's close and the Konec button. The first two
        // answers keep the editor open, the third closes it, and the three questions are compared
        // together at the end.
        p.answer(Prompt::No);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        QVERIFY(f->isVisible());
        p.answer(Prompt::No);
        f->close();
        QVERIFY(f->isVisible());
        p.answer(Prompt::Yes);
        f->cmdKonec->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(p.texts(), QStringList(3, Zmeny));
        QCOMPARE(p.shown.first().title, "Aktualizace cestovní smlouvy");

        // Picking an agency is a change; a view never asks.
        p.clear();
        auto g = otevri(0, 0, 100);
        vyberKombo(g->cmbCK, "BETA");
        QCOMPARE(g->lblCK->text(), "Beta cesty, Brno");
        QCOMPARE(g->cmbCK->toolTip(), "Beta cesty, Brno");
        // A name that looks like markup reads as stored.
        db().Execute("update F_ProvCK set Nazev='<b>Beta</b> & syn' where Zkratka='BETA'");
        // The agency was renamed after the editor opened. Choosing BETA again must show the new
        // name, so the name has to be read at the moment of choice and not kept from the opening.
        vyberKombo(g->cmbCK, "ALFA");
        vyberKombo(g->cmbCK, "BETA");
        QCOMPARE(g->lblCK->text(), "<b>Beta</b> & syn, Brno");
        // A QLabel left to itself would detect the tags and draw bold text. A tooltip guesses the
        // same way, which is why its text is expected to pass through TipTextu.
        QCOMPARE(g->lblCK->textFormat(), Qt::PlainText);
        QCOMPARE(g->cmbCK->toolTip(), TipTextu("<b>Beta</b> & syn, Brno"));
        p.answer(Prompt::Yes);
        g->reject();
        QCOMPARE(p.texts(), QStringList{Zmeny});
        p.clear();
        auto h = otevri(2, 500);
        // setPlainText gets past the read-only state, so the text really differs here, and a view
        // must still close without a question.
        h->txtPoznamka->setPlainText("Jiná");
        h->reject();
        QVERIFY(p.shown.isEmpty());
        QVERIFY(!h->isVisible());

        // A variable symbol typed by hand is a change as well.
        db().Execute("update S_Param set SmlouvaVS=0");
        // The symbol box takes typing when no number series is set, so SmlouvaVS has to be 0
        // before the editor opens or the keys below would have no effect.
        auto v = otevri(1, 500);
        QTest::keyClicks(v->txtVS, "77");
        QVERIFY(v->Zmeneno());
        p.answer(Prompt::No);
        v->cmdKonec->click();
        QCOMPARE(p.texts(), QStringList{Zmeny});
        QVERIFY(v->isVisible());
    }

    // The state and the tour of a new contract; tours from today on, the base items ticked.
    void volba_zajezdu()
    {
        ScriptedPrompt p;
        auto f = otevri(0);
        vyberKombo(f->cmbStat, "IT");
        QCOMPARE(f->txtNazevStatu->text(), "Itálie");
        QVERIFY(f->cmbKod->isEnabled());
        // IT-00 and IT-03 also belong to the state but are left out of the choice for a new
        // contract.
        QCOMPARE(polozkyKombo(f->cmbKod), (QStringList{"IT-01", "IT-02"}));
        vyberKombo(f->cmbKod, "IT-01");
        QCOMPARE(f->Zajezd(), 100);
        QCOMPARE(f->txtNazev->text(), "Řím a Florencie");
        QCOMPARE(f->txtDo->text(), "08.07.2025");
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PPopis), (QStringList{"Základní cena", "Jednolůžkový pokoj"}));
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "N"}));
        QCOMPARE(f->PEditCeny->Edited(), 0);
        QVERIFY(p.shown.isEmpty());   // the first choices ask nothing
        // A tour without discounts, with its own transport.
        p.answer(Prompt::Yes);
        // The state question comes now because a tour is already chosen. Afterwards the contract
        // has no tour, so the choice of HR-01 asks nothing and the count of texts stays at one.
        vyberKombo(f->cmbStat, "HR");
        QCOMPARE(f->Zajezd(), 0);
        QCOMPARE(polozkyKombo(f->cmbKod), QStringList{"HR-01"});
        QCOMPARE(f->PEditCeny->Rows(), 1);
        vyberKombo(f->cmbKod, "HR-01");
        // One row means the header alone: this tour has no discounts, and the empty grid is
        // locked.
        QCOMPARE(f->PEditSlevy->Rows(), 1);
        QCOMPARE(f->PEditSlevy->Edited(), 2);
        QVERIFY(f->chkVlDoprava->isChecked());
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(p.shown.first().title, "Změna státu smlouvy");
        QCOMPARE(p.shown.first().defaultButton, 2);
        QCOMPARE(p.shown.first().text,
                 "Pokud změníte stát budou všechny ceny uvedené na smlouvě vymazány.\n\nPokračovat?");
        // The tour popup shows code and name; closed it shows the code.
        QCOMPARE(f->cmbKod->currentText(), "HR-01");
        QCOMPARE(f->cmbKod->itemData(0, Qt::UserRole + 1).toString(), "Jadran");
        QVERIFY(f->cmbKod->view()->minimumWidth() >= 350);
    }

    // A tour deleted at another station after the list was read.
    void smazany_zajezd()
    {
        ScriptedPrompt p;
        auto f = otevri(0, 0, 0, "IT");
        db().Execute("delete from K_Katalog where Inter=101");
        p.answer(Prompt::Ok);
        // The open list still offers IT-02, so the choice itself has to look the tour up again.
        // The refreshed list is left with nothing selected, so the remaining IT-01 is not taken by
        // accident.
        vyberKombo(f->cmbKod, "IT-02");
        QCOMPARE(p.texts(), QStringList{"Zvolený zájezd již v katalogu není. Seznam zájezdů bude obnoven."});
        QCOMPARE(polozkyKombo(f->cmbKod), QStringList{"IT-01"});
        QCOMPARE(f->Zajezd(), 0);
        QCOMPARE(f->cmbKod->currentIndex(), -1);
    }

    // Three travellers and another tour: No keeps everything, Yes gives each the base items.
    void zmena_zajezdu()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        // Called directly with a customer's key, as the pick list would report its choice. The
        // customer goes to the current row, here the one just added.
        f->frmNajdiZak_Selected(13);
        QCOMPARE(f->PEdit->Rows(), 4);
        // Ticks the single room for the added traveller, whose price becomes 12000 + 1251 = 13251.
        prepni(f->PEditCeny, 2);
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CCena), (QStringList{"12000", "13250,6", "13251"}));
        p.answer(Prompt::No);
        vyberKombo(f->cmbKod, "IT-02");
        // The combo box already showed IT-02 when the question came, so a No has to put the old
        // code back as well as keep the tour.
        QCOMPARE(f->cmbKod->currentText(), "IT-01");
        QCOMPARE(f->Zajezd(), 100);
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CCena), (QStringList{"12000", "13250,6", "13251"}));
        // 12000 + 13250,6 + 13251 = 38501,6 less discounts of 200 + 700 + 200 = 1100 gives
        // 37401,6, shown as 37402.
        QCOMPARE(f->txtCenaC->text(), "37402");
        // Yes: every traveller's prices go and come back as the new tour's base items.
        db().Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values "
                     "(101, 0, 3001, 'Benátky', 4000, 1), (101, 1, 3002, 'Gondola', 600, 0)");
        p.answer(Prompt::Yes);
        vyberKombo(f->cmbKod, "IT-02");
        QCOMPARE(p.shown.last().text,
                 "Pokud změníte zájezd budou všechny ceny uvedené na smlouvě vymazány.\n\nPokračovat?");
        QCOMPARE(f->Zajezd(), 101);
        // Item 3001 is marked as a base item and 3002 is not, so each traveller pays 4000 and the
        // three together 12000. The single rooms and discounts of the old tour must not survive.
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CCena), (QStringList{"4000", "4000", "4000"}));
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CSleva), (QStringList{"0", "0", "0"}));
        QCOMPARE(f->txtCenaC->text(), "12000");
        for (int r = 1; r < 4; ++r) {
            QCOMPARE(f->Polozky(r, DruhPolozky::Cena), QList<int>{3001});
            QCOMPARE(f->Polozky(r, DruhPolozky::Sleva), QList<int>{});
        }
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "N"}));
        QCOMPARE(f->PEditSlevy->Rows(), 1);
    }

    // A state changed under a contract with travellers: the contract is left without a tour,
    // and the next tour gives everyone its base items without a question.
    void zmena_statu()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        p.answer(Prompt::Yes);
        vyberKombo(f->cmbStat, "HR");
        QCOMPARE(f->Zajezd(), 0);
        QCOMPARE(f->txtNazev->text(), "");
        QCOMPARE(f->txtOd->text(), "");
        QCOMPARE(f->PEditCeny->Rows(), 1);
        // The travellers stay on the contract; what goes is their prices, which belonged to the
        // old tour.
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CCena), (QStringList{"0", "0"}));
        QCOMPARE(f->txtCenaC->text(), "0");
        p.answer(Prompt::Ok);
        f->PEdit->Add();
        // The header and two travellers: without a tour the added row is refused with a message,
        // which is what the queued Ok answers.
        QCOMPARE(f->PEdit->Rows(), 3);
        vyberKombo(f->cmbKod, "HR-01");
        // The state question and the refused row make two texts. The choice of HR-01 adds none,
        // since there are no prices left to lose.
        QCOMPARE(p.texts().size(), 2);
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CCena), (QStringList{"9800", "9800"}));
        QCOMPARE(f->txtCenaC->text(), "19600");
    }

    void cestujici()
    {
        ScriptedPrompt p;
        // Without a tour no traveller can be added.
        auto n = otevri(0);
        p.answer(Prompt::Ok);
        n->PEdit->Add();
        QCOMPARE(n->PEdit->Rows(), 1);
        QCOMPARE(p.texts(), QStringList{"Vyberte stát a zájezd smlouvy. Termíny zájezdu musí být vyplněny."});
        QCOMPARE(p.shown.first().icon, Prompt::Exclamation);
        p.clear();

        auto f = otevri(1, 500);
        f->PEdit->Add();
        QCOMPARE(f->PEdit->Rows(), 4);
        const int r = 3;
        QCOMPARE(f->PEdit->Row(), r);
        // The stored order counts from 0 while grid rows count from 1, so the third traveller in
        // row 3 has order 2.
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CPoradi), "2");
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CStav), "N");
        // A new row shows the base items; its price comes with its customer.
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "N"}));
        QCOMPARE(sloupec(f->PEditSlevy, frmPrihlaska::PZaskrtnuto), (QStringList{"N", "A"}));
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CCena), "0");

        // The refusals: a live row, another contract of the tour.
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        // Customer 10 stands in row 1 of this grid and customer 12 on another contract of the same
        // tour. Both are refused before anything is written to the row, so its customer stays 0.
        f->frmNajdiZak_Selected(10);
        f->frmNajdiZak_Selected(12);
        QCOMPARE(p.texts(), (QStringList{"Zákazník je již naveden", "Zákazník je již naveden v zájezdu na jiné smlouvě"}));
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CInterZak), "0");
        p.clear();
        f->frmNajdiZak_Selected(13);
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CPrijmeni), "Malá");
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CMesto), "Plzeň");
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CCena), "12000");
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CSleva), "200");
        // 24351 from the loaded travellers plus 12000 less 200 for the new one.
        QCOMPARE(f->txtCenaC->text(), "36151");
        QVERIFY(f->Zmeneno());

        // A replaced customer keeps the row's ticks; a loaded row becomes changed.
        f->PEdit->setRow(2);
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "A"}));
        f->frmNajdiZak_Selected(14);
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CPrijmeni), "Černý");
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CStav), "U");
        QCOMPARE(f->Polozky(2, DruhPolozky::Cena), (QList<int>{1001, 1002}));
        // The new customer inherits both ticked items, and the price is worked out again from
        // them: 12000 + 1251, no longer the stored 13250,6.
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CCena), "13251");

        // The leader's row asks first; No keeps it.
        f->PEdit->setRow(1);
        // One answer is enough: No to the leader's question ends the deletion before the grid asks
        // its own.
        p.answer(Prompt::No);
        f->PEdit->Delete();
        QCOMPARE(p.texts(), QStringList{"Rušíte vedoucího skupiny. Pokračovat?"});
        QVERIFY(!f->PEdit->DeletedRow(1));
        // Another row: only the grid's question. Its customer may come back, ticks anew.
        p.clear();
        f->PEdit->setRow(2);
        p.answer(Prompt::Yes);
        f->PEdit->Delete();
        QCOMPARE(p.texts(), QStringList{"Opravdu zrušit řádek?"});
        // A deleted row stays in the grid with a mark, so the numbers of the rows after it do not
        // move and row 3 is still Malá's.
        QVERIFY(f->PEdit->DeletedRow(2));
        QCOMPARE(f->Polozky(2, DruhPolozky::Cena), QList<int>{});
        // Rows 1 and 3 at 12000 less 200 each make 23600; the deleted row no longer counts.
        QCOMPARE(f->txtCenaC->text(), "23600");
        f->PEdit->setRow(3);
        // The database still has customer 11 on this contract, so the check for duplicates must
        // follow the grid's live rows here and not what is stored.
        f->frmNajdiZak_Selected(11);   // stored on this contract, deleted in the grid: accepted
        QCOMPARE(f->PEdit->TMatrix(3, frmPrihlaska::CPrijmeni), "Nováková");
        f->PEdit->Add();
        f->frmNajdiZak_Selected(14);   // its row was deleted: accepted
        QCOMPARE(f->PEdit->TMatrix(4, frmPrihlaska::CPrijmeni), "Černý");
        // Černý had both items in his deleted row. In the new row he starts from the base item
        // alone.
        QCOMPARE(f->Polozky(4, DruhPolozky::Cena), QList<int>{1001});
    }

    // Each added traveller starts from the tour's base items, whoever stood before him, and
    // his price is made of the items saved for him.
    void novyCestujici()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->setRow(2);   // Nováková: the single room and both discounts
        f->PEdit->Add();
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "N"}));
        QCOMPARE(sloupec(f->PEditSlevy, frmPrihlaska::PZaskrtnuto), (QStringList{"N", "A"}));
        f->frmNajdiZak_Selected(13);
        prepni(f->PEditCeny, 2);   // Malá takes the single room too
        // Malá's row, with the single room ticked, is current when the next traveller is added.
        // Her ticks must not pass to him, which the grid, the prices and the stored items below
        // all confirm.
        f->PEdit->Add();
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "N"}));
        f->frmNajdiZak_Selected(14);
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CCena), (QStringList{"12000", "13250,6", "13251", "12000"}));
        QCOMPARE(sloupec(f->PEdit, frmPrihlaska::CSleva), (QStringList{"200", "700", "200", "200"}));
        f->cmdOK->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(radky(db(), "select InterZak, Ident from K_SmlouvaCeny where Inter=500 and InterZak in (13, 14) "
                             "order by Poradi"),
                 (QStringList{"13 1001", "13 1002", "14 1001"}));
        QCOMPARE(radky(db(), "select InterZak, Ident from K_SmlouvaSlevy where Inter=500 and InterZak in (13, 14) "
                             "order by Poradi"),
                 (QStringList{"13 1102", "14 1102"}));
        // The amounts are cast to whole numbers so that they read the same whatever numeric type
        // the engine uses for them. The stored prices must match the stored items: 13251 for two
        // items, 12000 for one.
        QCOMPARE(radky(db(), "select InterZak, cast(Cena as integer), cast(Sleva as integer) from K_SmlouvaCestujici "
                             "where Inter=500 and InterZak in (13, 14) order by Poradi"),
                 (QStringList{"13 13251 200", "14 12000 200"}));
    }

    // A typed surname or birth number: the pick list when someone's begins with it, taken
    // literally, else a new card; the person chosen there fills the row.
    void hledani_data()
    {
        // frmZak is the pick list, expected when a stored customer begins with the text, and
        // frmZakaznik is the card for a new customer.
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formular");
        const int p = frmPrihlaska::CPrijmeni;
        // Typed in lower case and still expected to find Malá.
        QTest::newRow("surname") << p << "mal" << "frmZak";
        QTest::newRow("apostrophe") << p << "O'Br" << "frmZak";
        QTest::newRow("percent") << p << "Sto%" << "frmZak";
        // If the percent sign worked as a wildcard, S% would match the stored Sto% and open the
        // pick list. Taken literally it matches nobody, so the card opens.
        QTest::newRow("percent as typed") << p << "S%" << "frmZakaznik";
        QTest::newRow("underscore") << p << "A_B" << "frmZak";
        // As a wildcard the underscore would stand for the letter o and match Novák.
        QTest::newRow("underscore as typed") << p << "N_v" << "frmZakaznik";
        QTest::newRow("nobody") << p << "Zelený" << "frmZakaznik";
        QTest::newRow("birth number") << int(frmPrihlaska::CRCislo) << "8001" << "frmZak";
        QTest::newRow("unknown birth number") << int(frmPrihlaska::CRCislo) << "9912" << "frmZakaznik";
    }
    void hledani()
    {
        QFETCH(int, sloupec);
        QFETCH(QString, text);
        QFETCH(QString, formular);
        db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo) values (15, 'O''Brien', 'Sean', ''), "
                     "(16, 'Sto%', 'Jan', ''), (17, 'A_B', 'Eva', '')");
        for (const char *f : {"frmZak", "frmZakaznik"})
            Formulare::Registruj(f, [f] { return new FalesnyZakaznik(f); });
        // The list is global and outlives a data row, so it is emptied before the count is
        // compared.
        g_hledani.clear();
        g_vyber = 13;
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        f->PEdit->setCol(sloupec);
        // Stands for the end of typing in the cell. When it returns, the form has been shown, has
        // picked customer 13 and has closed, so the results can be compared at once.
        emit f->PEdit->UpdateFlg(text);
        QCOMPARE(g_hledani.size(), 1);
        QCOMPARE(g_hledani[0].formular, formular);
        QCOMPARE(g_hledani[0].text, (sloupec == frmPrihlaska::CPrijmeni ? "prijmeni " : "rcislo ") + text);
        // 10 is the customer in the first row, the leader of the contract, passed on to the form
        // that was opened.
        QCOMPARE(g_hledani[0].vedouci, 10);
        QCOMPARE(f->PEdit->TMatrix(3, frmPrihlaska::CPrijmeni), "Malá");
        QCOMPARE(f->PEdit->TMatrix(3, frmPrihlaska::CCena), "12000");
        // The text the row already shows starts nothing.
        f->PEdit->setCol(frmPrihlaska::CPrijmeni);
        emit f->PEdit->UpdateFlg("Malá");
        QCOMPARE(g_hledani.size(), 1);
        QVERIFY(p.shown.isEmpty());
    }

    // Without the customer forms a search opens nothing.
    void hledani_bez_formularu()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        f->PEdit->setCol(frmPrihlaska::CPrijmeni);
        // Novák begins with this text, so it is a search that has someone to find. The row must
        // simply stay without a customer, with no message.
        emit f->PEdit->UpdateFlg("Nov");
        QCOMPARE(f->PEdit->TMatrix(3, frmPrihlaska::CInterZak), "0");
        QVERIFY(p.shown.isEmpty());
    }

    // The customer's card from a traveller's row: under the customer's lock, and the row shows
    // the person as stored afterwards; a row without customer only beeps.
    void karta_zakaznika()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        // The counter runs on through the whole program, so the test compares the difference and
        // not the number itself.
        const int pipnuti = Prompt::beepCount();
        f->cmdZakaznik->click();
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        f->PEdit->setRow(2);
        int zamky = -1;
        QString titulek;
        // Queued before the click because the card is modal and the click does not return until it
        // closes. The lock has to be read in here, while the card is open.
        QTimer::singleShot(0, this, [&] {
            QWidget *karta = QApplication::activeModalWidget();
            QVERIFY(karta && karta != f.get());
            titulek = karta->windowTitle();
            zamky = db().Scalar("select count(*) from S_Kont where AplKod='11' and Aplikace='Akt.zákazníka - Nováková'")
                        .toInt();
            // Saved meanwhile, as the card or another station would.
            db().Execute("update F_Zakaz set Jmeno='Eva Marie', Mesto='Beroun' where Inter=11");
            karta->close();
        });
        f->cmdZakaznik->click();
        QCOMPARE(titulek, "Aktualizace zákazníka");
        QCOMPARE(zamky, 1);
        QCOMPARE(db().Scalar("select count(*) from S_Kont where AplKod='11'").toInt(), 0);
        // The card saved nothing itself; the new name was written straight to the database. Seeing
        // it in the row shows that the editor reads the customer again after the card closes.
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CJmeno), "Eva Marie");
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CMesto), "Beroun");
        // Fresh customer data is not a change of the contract, so the row stays marked as loaded.
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CStav), "X");
        QVERIFY(p.unexpected.isEmpty());
    }

    // The leader's colour follows the first live row.
    void vedouci()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        // Two answers, because deleting the leader asks the editor's question first and then the
        // grid's own.
        p.answer(Prompt::Yes).answer(Prompt::Yes);
        f->PEdit->setRow(1);
        f->PEdit->Delete();
        // The deleted row 1 is still in the grid, so the first live row is 2, and the selection
        // moves there too.
        QCOMPARE(f->PEdit->FirstRow(), 2);
        QCOMPARE(f->PEdit->Row(), 2);
        QCOMPARE(p.texts(), (QStringList{"Rušíte vedoucího skupiny. Pokračovat?", "Opravdu zrušit řádek?"}));
    }

    void polozky()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        // Moving between travellers shows each one's own ticks.
        f->PEdit->setRow(2);
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "A"}));
        QCOMPARE(sloupec(f->PEditSlevy, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "A"}));
        // Unticking and ticking follow in the row and the totals at once.
        prepni(f->PEditCeny, 2);
        // Without the single room only the 12000 of the base item is left.
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CCena), "12000");
        QCOMPARE(f->txtCena->text(), "24000");
        QCOMPARE(f->Polozky(2, DruhPolozky::Cena), QList<int>{1001});
        // Row 1 of the discounts is worth 500 here: Nováková's total falls from 700 to 200, and
        // with Novák's 200 the contract's discount is 400.
        prepni(f->PEditSlevy, 1);
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CSleva), "200");
        QCOMPARE(f->txtSleva->text(), "400");
        QCOMPARE(f->txtCenaC->text(), "23600");
        prepni(f->PEditCeny, 2);
        // Ticking the room again gives 13251 and not the 13250,6 the contract was loaded with,
        // because the price now comes from the rounded item.
        QCOMPARE(f->PEdit->TMatrix(2, frmPrihlaska::CCena), "13251");
        QCOMPARE(f->Polozky(2, DruhPolozky::Cena), (QList<int>{1001, 1002}));
        f->PEdit->setRow(1);
        QCOMPARE(sloupec(f->PEditCeny, frmPrihlaska::PZaskrtnuto), (QStringList{"A", "N"}));
        QVERIFY(f->Zmeneno());
    }

    // The item grids take the travellers grid's mode when they get the focus, and none
    // while it has no live traveller.
    void polozky_fokus()
    {
        ScriptedPrompt p;
        auto f = otevri(0, 0, 100);
        f->activateWindow();
        // Qt gives focus events to an active window only, so without this wait setFocus would not
        // switch the grids' mode.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        // Still editable right after opening, although there is no traveller: the mode is brought
        // up to date when the grid gets the focus, not before.
        QCOMPARE(f->PEditCeny->Edited(), 0);
        f->PEditCeny->setFocus();
        QCOMPARE(f->PEditCeny->Edited(), 2);
        f->PEdit->Add();
        // The focus has to leave the price grid first, because setting it on a widget that already
        // has it sends no event.
        f->PEdit->setFocus();
        f->PEditCeny->setFocus();
        QCOMPARE(f->PEditCeny->Edited(), 0);
    }

    void castky_data()
    {
        QTest::addColumn<int>("procento");
        QTest::addColumn<QString>("cena");
        QTest::addColumn<QString>("zaloha");
        QTest::addColumn<QString>("doplatek");
        QTest::newRow("30 %") << 30 << "22000" << "6600,00" << "15400,00";
        QTest::newRow("100 %") << 100 << "22000" << "22000,00" << "0,00";
        // 5 % of 1999 is 99,95, and 1999 less that is 1899,05: the deposit and the balance keep
        // their haléře and are not rounded to crowns.
        QTest::newRow("5 % of 1999") << 5 << "1999" << "99,95" << "1899,05";
    }
    void castky()
    {
        // The fetched variable hides the helper of the same name, so the call below needs the
        // leading ::.
        QFETCH(int, procento);
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QFETCH(QString, cena);
        // The final price is written straight into its box, so the percentage is taken from this
        // figure and not from the travellers' sums.
        f->txtCenaC->setText(cena);
        ::procento(*f, procento);
        QFETCH(QString, zaloha);
        QCOMPARE(f->txtZaloha->text(), zaloha);
        QFETCH(QString, doplatek);
        QCOMPARE(f->txtDoplatek->text(), doplatek);
    }

    // Prices 12000, 10500 and 9000 (deleted), discounts 0, 500, 0; paid and commission.
    void souctyCen()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        f->PEdit->setTMatrix(1, frmPrihlaska::CSleva, "0");
        f->PEdit->setTMatrix(2, frmPrihlaska::CCena, "10500");
        f->PEdit->setTMatrix(2, frmPrihlaska::CSleva, "500");
        f->PEdit->setTMatrix(3, frmPrihlaska::CCena, "9000");
        p.answer(Prompt::Yes);
        f->PEdit->setRow(3);
        f->PEdit->Delete();
        // 12000 + 10500, without the deleted 9000. Less the discount of 500 it is 22000, and less
        // 5000 paid and 1100 commission 15900 remain. The deposit of 6600 leaves a balance of
        // 15400.
        QCOMPARE(f->txtCena->text(), "22500");
        QCOMPARE(f->txtSleva->text(), "500");
        QCOMPARE(f->txtCenaC->text(), "22000");
        QCOMPARE(f->txtZbyva->text(), "15900,00");
        // A new final price keeps the deposit and moves the balance.
        QCOMPARE(f->txtDoplatek->text(), "15400,00");
        // Leaving the boxes normalises them.
        f->txtZaloha->setText("1500,5");
        opust(f->txtZaloha);
        QCOMPARE(f->txtZaloha->text(), "1500,50");
        // 22000 less 1500,50.
        QCOMPARE(f->txtDoplatek->text(), "20499,50");
        f->txtZaloha->setText("abc");
        opust(f->txtZaloha);
        // Text that is not a number stays as typed, so the clerk can correct it.
        QCOMPARE(f->txtZaloha->text(), "abc");
        f->txtZaloha->setText("0");
        opust(f->txtZaloha);
        f->txtProvize->setText("800");
        opust(f->txtProvize);
        QCOMPARE(f->txtProvize->text(), "800,00");
        QCOMPARE(f->txtProvizePlatba->text(), "800,00");
        // The commission box drives the summary: 22000 less 5000 paid and the new commission of
        // 800.
        QCOMPARE(f->txtZbyva->text(), "16200,00");
    }

    void splatnosti_data()
    {
        QTest::addColumn<QVariantList>("nastaveni");   // S, SD, DoplatekS, DoplatekSD
        QTest::addColumn<int>("zajezd");
        QTest::addColumn<QString>("zaloha");
        QTest::addColumn<QString>("doplatek");
        // With the SD value 0 the days run forward from today, 10.03.2025 plus 14. With 1 they run
        // back from the tour's start, 01.07.2025 less 30.
        QTest::newRow("14/0/30/1") << QVariantList{14, 0, 30, 1} << 100 << "24.03.2025" << "01.06.2025";
        // With nothing set, the deposit is due 14 days from today and the balance 14 days before
        // the start.
        QTest::newRow("all null") << QVariantList{Null(), Null(), Null(), Null()} << 100 << "24.03.2025" << "17.06.2025";
        QTest::newRow("both from the start") << QVariantList{20, 1, 5, 1} << 100 << "11.06.2025" << "26.06.2025";
    }
    void splatnosti()
    {
        QFETCH(QVariantList, nastaveni);
        QFETCH(int, zajezd);
        QFETCH(QString, zaloha);
        QFETCH(QString, doplatek);
        db().Execute("update S_Param set SmlouvaZalohaS=?, SmlouvaZalohaSD=?, SmlouvaDoplatekS=?, SmlouvaDoplatekSD=?",
                     nastaveni);
        ScriptedPrompt p;
        auto f = otevri(0, 0, zajezd);
        f->PEdit->Add();
        f->frmNajdiZak_Selected(13);
        QCOMPARE(f->txtSplatnost->text(), zaloha);
        QCOMPARE(f->txtSplatnostD->text(), doplatek);
        // A due date that stands is kept; an emptied one is proposed again.
        f->txtSplatnost->setText("01.04.2025");
        f->txtSplatnostD->clear();
        // Changing an item recalculates the contract, and that proposes the dates again. Only the
        // box emptied above may be filled by it.
        prepni(f->PEditCeny, 2);
        QCOMPARE(f->txtSplatnost->text(), "01.04.2025");
        QCOMPARE(f->txtSplatnostD->text(), doplatek);
    }

    // Counted back from a start that no tour gives yet: the box stays empty.
    void splatnost_bez_zajezdu()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        // Emptied first, because a date already in the box would be kept and the missing start
        // would go unnoticed.
        f->txtSplatnostD->clear();
        p.answer(Prompt::Yes);
        vyberKombo(f->cmbStat, "HR");
        QCOMPARE(f->txtOd->text(), "");
        QCOMPARE(f->txtSplatnostD->text(), "");
    }

    void data_data()
    {
        QTest::addColumn<QDate>("dnes");
        QTest::addColumn<QString>("napsano");
        QTest::addColumn<QString>("vysledek");
        const QDate cervenec(2025, 7, 20), duben(2025, 4, 10);
        // A bare day number is completed with the month and year of the clock: 5 typed on
        // 20.07.2025 becomes 05.07.2025.
        QTest::newRow("5") << cervenec << "5" << "05.07.2025";
        QTest::newRow("0") << cervenec << "0" << "0";
        QTest::newRow("32") << cervenec << "32" << "32";
        QTest::newRow("-5") << cervenec << "-5" << "-5";
        QTest::newRow("ab") << cervenec << "ab" << "ab";
        // Whether a day exists depends on the current month. April has 30 days, so 31 is left as
        // typed, like 0, 32 and -5.
        QTest::newRow("31 in April") << duben << "31" << "31";
        QTest::newRow("5.7.2025") << duben << "5.7.2025" << "05.07.2025";
        QTest::newRow("empty") << duben << "" << "";
    }
    void data()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QFETCH(QDate, dnes);
        // Set after the editor has opened: the month and year are taken when a box is left, not
        // when the contract is loaded.
        Clock::setFixed(QDateTime(dnes, QTime(9, 0)));
        for (QLineEdit *t : {f->txtSplatnost, f->txtZaplaceno, f->txtSplatnostD, f->txtZaplacenoD}) {
            QFETCH(QString, napsano);
            t->setText(napsano);
            opust(t);
            QFETCH(QString, vysledek);
            QCOMPARE(t->text(), vysledek);
        }
    }

    // Which boxes take typing: the payments summary never, the symbol while numbered.
    void zamceni()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        for (QLineEdit *t : {f->txtPlatba, f->txtZbyva, f->txtProvizePlatba, f->txtVS})
            QVERIFY(t->isReadOnly());
        for (QLineEdit *t : {f->txtZaloha, f->txtDoplatek, f->txtSplatnost, f->txtProvize})
            QVERIFY(!t->isReadOnly());
        // The editor reads the setting when it opens, so a new one is opened after each change of
        // SmlouvaVS.
        db().Execute("update S_Param set SmlouvaVS=0");
        auto g = otevri(1, 500);
        QVERIFY(!g->txtVS->isReadOnly());
        QVERIFY(!g->cmdVS->isVisibleTo(g.get()));
        // A contract with a symbol shows it, read-only, while a series is set.
        db().Execute("update S_Param set SmlouvaVS=7");
        g.reset();
        f.reset();
        auto h = otevri(1, 502);
        // The button is hidden for another reason than above: a series is set, but this contract
        // already has its symbol and must not be numbered again.
        QVERIFY(!h->cmdVS->isVisibleTo(h.get()));
        QCOMPARE(h->txtVS->text(), "2025001");
        QVERIFY(h->txtVS->isReadOnly());
    }

    // Enter moves on in boxes and lists, not in the note.
    void klavesy()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->activateWindow();
        // hasFocus is true only in an active window, so the checks below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->txtZaloha->setFocus();
        QTest::keyClick(f->txtZaloha, Qt::Key_Return);
        QVERIFY(!f->txtZaloha->hasFocus());
        f->txtPoznamka->setFocus();
        QTest::keyClick(f->txtPoznamka, Qt::Key_Return);
        QVERIFY(f->txtPoznamka->hasFocus());
        // In the note the key is kept by the box and adds one line break.
        QCOMPARE(f->txtPoznamka->toPlainText().count('\n'), 1);
    }

    // A contract that cannot be read: a message, and the editor closes.
    void chyba_nacteni()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        auto f = otevri(1, 4242);
        QCOMPARE(p.texts(), QStringList{"Smlouvu nelze otevřít.\nSmlouva již v databázi není."});
        // Waits with the event loop running, as the editor may close a moment after otevri
        // returns.
        QTRY_VERIFY(!f->isVisible());
        QVERIFY(p.unexpected.isEmpty());
        // The lock of a contract that could not be read must not be left behind.
        QCOMPARE(db().Scalar("select count(*) from S_Kont where AplKod='4242'").toInt(), 0);
    }
};

KELVOR_TEST_MAIN(TestPrihlaska)
#include "tst_prihlaska.moc"
