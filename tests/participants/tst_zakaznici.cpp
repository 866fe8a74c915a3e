#include <QtTest>
#include "Ucastnici.h"
#include "PripravenePrikazy.h"
#include "TestDatabaze.h"
#include "DruhaStanice.h"
#include "ScriptedPrompt.h"
#include "core/data/Nastaveni.h"
#include "helpers/Chyby.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Prava.h"
#include "mainwindow/frmMain.h"
#include "participants/OknoZajezdu.h"
#include "participants/RegistraceUcastniku.h"
#include "participants/frmExportZakazniku.h"
#include "participants/frmZakaznici.h"
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace Ucastnici;

// What the recording forms were asked, in order: "form:what".
static QStringList g_zaznam;

// The contract editor, the document engine and the report front end as stand-ins: they record
// how they were set and close at once.
class ZaznamDialog : public QDialog
{
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // exec() starts its event loop only after the dialog has been shown. An accept() made
        // right here would come before that loop exists and could not end it, so the zero timer
        // puts it off until the loop runs.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Each setter writes its own entry, so a comparison also fixes their order: the mode has to come
// before the contract, as in "rezim 1", "smlouva 501".
class FalesnaPrihlaska : public ZaznamDialog, public FormFunkce, public FormAktualizace, public FormZajezd
{
public:
    void setFunkce(int Funkce) override { g_zaznam << "frmPrihlaska:rezim " + QString::number(Funkce); }
    void Aktualizace(int pInter) override { g_zaznam << "frmPrihlaska:smlouva " + QString::number(pInter); }
    void setZajezd(int Zajezd) override { g_zaznam << "frmPrihlaska:zajezd " + QString::number(Zajezd); }
};

class FalesnyTisk : public ZaznamDialog, public FormDokument
{
public:
    // Kept until Run() writes the single entry. Run() called before setInter() would record 0
    // here.
    int m_inter = 0;
    void setInter(int Inter) override { m_inter = Inter; }
    void setWhere(const QString &) override {}
    void Run(Dokument Druh, int pTyp) override
    {
        // Document, number and type go into one entry: "frmTisk:3 501 0" is document 3 for
        // contract 501 with type 0.
        g_zaznam << QString("frmTisk:%1 %2 %3").arg(int(Druh)).arg(m_inter).arg(pTyp);
    }
};

class FalesnaSestava : public ZaznamDialog, public FormSestava
{
public:
    void setReportName(const QString &ReportName) override { g_zaznam << "frmPrint:" + ReportName; }
    void Parametr(const QString &Nazev, const QVariant &Hodnota) override
    {
        // Adds to the entry that setReportName() began, so the name has to be set first, and the
        // order of the parameters is part of the compared text.
        g_zaznam.last() += " " + Nazev + "=" + Hodnota.toString();
    }
    void Vyber(const QString &) override {}
    void SetSort(const QList<QPair<QString, QString>> &, int) override {}
    bool Storno() const override { return true; }
};

// Seating and rooming: they record the mode, the tour, the header and whether the lock is held.
class FalesneOkno : public QWidget, public OknoZajezdu
{
public:
    // Kod is the prefix of the lock key, which is completed with the tour number: "Atb_" gives
    // "Atb_100".
    explicit FalesneOkno(const QString &Jmeno, const QString &Kod) : m_jmeno(Jmeno), m_kod(Kod) {}
    void Otevri(Rozmisteni::Rezim Funkce, int InterKat, const HlavickaZajezdu &h) override
    {
        // Asked while the window is being opened, because the caller has released the lock by the
        // time the click returns. The key is fixed to tour 100, so "zamek" can be recorded for
        // that tour alone.
        const bool zamek = db().Scalar("select count(*) from S_Kont where AplKod=?", {m_kod + "100"}).toInt() > 0;
        // For tour 100 with the update right this gives "frmAutobus:0 100 IT-IT-01 7 zamek": mode,
        // tour number, country and code joined by a dash, days, lock.
        g_zaznam << QString("%1:%2 %3 %4-%5 %6 %7").arg(m_jmeno).arg(int(Funkce)).arg(InterKat).arg(h.stat, h.kod, h.ubytDny)
                        .arg(zamek ? "zamek" : "bez");
    }
    QString m_jmeno, m_kod;
};

// A seating or rooming window whose opening fails.
class SelhavajiciOkno : public QWidget, public OknoZajezdu
{
public:
    void Otevri(Rozmisteni::Rezim, int, const HlavickaZajezdu &) override
    {
        throw KelvorError(Chyba::Neplatne, "Okno", "Okno nelze otevřít.");
    }
};

static void registruj()
{
    // Runs again before each test, since a test may replace a form or empty the registry, as
    // oknoSelhalo() and tlacitkaOdmitnuti() do.
    RegistrujUcastniky();
    Formulare::Registruj("frmPrihlaska", [] { return new FalesnaPrihlaska; });
    Formulare::Registruj("frmTisk", [] { return new FalesnyTisk; });
    Formulare::Registruj("frmPrint", [] { return new FalesnaSestava; });
    Formulare::Registruj("frmAutobus", [] { return new FalesneOkno("frmAutobus", "Atb_"); });
    Formulare::Registruj("frmUbytovani", [] { return new FalesneOkno("frmUbytovani", "Uby_"); });
}

static std::unique_ptr<frmZakaznici> hub(int Zajezd = 100)
{
    auto f = std::make_unique<frmZakaznici>();
    // The tour has to be set before show(), because showing is what reads it from the database.
    // The same holds for settings and prompts a test wants to affect the first showing.
    f->Aktualizace(Zajezd);
    f->show();
    return f;
}

static QStringList sloupec(const KelvorEdit *g, int c)
{
    QStringList out;
    // Row 0 is the heading, and Rows() counts it: a grid with four lines of data has Rows() equal
    // to 5.
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TMatrix(r, c);
    return out;
}

static bool cervene(const QLineEdit *t)
{
    return t->palette().color(QPalette::Text) == QColor(Qt::red);
}

// Each item of the print menu: reports get their template, tour, heading and transport;
// labels and envelopes their document and size.
static QList<QPair<const char *, QString>> tisky()
{
    // A report is one entry, the template followed by its parameters. PopTi_Autobus therefore
    // expects "frmPrint:seznam pInter=100 pDoprava=1 Nadpis=Seznam účastníků zájezdu". The number
    // 100 is written into the texts, so the window has to stand on that tour.
    const QString s = "frmPrint:seznam pInter=100 pDoprava=";
    const QString n = " Nadpis=Seznam účastníků zájezdu";
    return {{"PopTi_Vsichni", s + "0" + n}, {"PopTi_SkupJednotlive", "frmPrint:seznamsj pInter=100" + n},
            {"PopTi_SkupSouhrnne", "frmPrint:seznamss pInter=100" + n},
            {"PopTi_NastMista", "frmPrint:nastmista pInter=100 Nadpis=Nástupní místa"},
            {"PopTi_Autobus", s + "1" + n}, {"PopTi_VlDoprava", s + "2" + n},
            {"PopTi_Vyuctovani", "frmPrint:vyuctovani pInter=100 Nadpis=Vyúčtování zájezdu"},
            {"PopTi_Pojistovna", "frmPrint:seznamp pInter=100 Nadpis=Seznam pro pojišťovnu"},
            {"PopTi_StitkyAll", "frmTisk:1 100 0"}, {"PopTi_StitkyVed", "frmTisk:5 100 0"},
            {"PopTiA_tobm", "frmTisk:7 100 1"}, {"PopTiA_tobd", "frmTisk:7 100 2"}, {"PopTiA_tobv", "frmTisk:7 100 3"},
            {"PopTiA_tobx", "frmTisk:7 100 4"}, {"PopTiV_tobm", "frmTisk:8 100 1"}, {"PopTiV_tobd", "frmTisk:8 100 2"},
            {"PopTiV_tobv", "frmTisk:8 100 3"}, {"PopTiV_tobx", "frmTisk:8 100 4"}};
}

// Runs each item of the print menu; says the items that printed otherwise.
static QStringList tiskni(frmZakaznici &f)
{
    // Mismatches are gathered and not asserted one by one, so a single run names each item that
    // differs along with what it recorded.
    QStringList chyby;
    for (const auto &[jmeno, ocekavane] : tisky()) {
        g_zaznam.clear();
        f.Popup_Tisk->findChild<QAction *>(jmeno)->trigger();
        // The whole log is compared, not just its last entry, so an item that prints nothing or
        // prints twice is reported too.
        if (g_zaznam != QStringList{ocekavane})
            chyby << QString("%1: %2").arg(jmeno, g_zaznam.join(';'));
    }
    return chyby;
}

class TestZakaznici : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUcastniku> m_d;

private slots:
    void init()
    {
        // The data comes first, as the setting saved below and the windows of the tests work on
        // it.
        m_d = std::make_unique<DataUcastniku>();
        registruj();
        g_zaznam.clear();
        // Tests start with "0"; prosleRezervace() sets "3" when it wants the question about
        // expired reservations.
        UlozNastaveni("Rezervace", "0");
    }
    void cleanup()
    {
        // Windows from hub() are local to a test, so they are gone before the data they read is
        // dropped. Qt Test calls this after a failed test as well.
        m_d.reset();
        // The denied rights are kept outside the fixture. Without this, a right taken away in one
        // test would still be missing in the next.
        Prava::Nastav({});
    }

    void registrace()
    {
        std::unique_ptr<QWidget> w(Formulare::Vytvor("frmZakaznici"));
        // Both casts matter: the window has to be a dialog to be run modally, and it has to offer
        // the interface through which a caller sets the tour.
        QVERIFY(qobject_cast<QDialog *>(w.get()));
        QVERIFY(dynamic_cast<FormAktualizace *>(w.get()));
    }

    // Own transport, a contract without travellers, reservations, no bus capacity, overbooked.
    void pocty()
    {
        auto f = hub();
        QVERIFY(f->Nacteno());
        QCOMPARE(f->windowTitle(), "Přehled zákazníků zájezdu");
        QCOMPARE(f->txtNazevStatu->text(), "Itálie");
        QCOMPARE(f->txtUbytDny->text(), "7");
        QCOMPARE(f->txtUbytovani->text(), "Hotel Roma");
        QCOMPARE(f->txtPocetMist->text(), "6");
        QCOMPARE(f->txtVolne->text(), "-1");
        QVERIFY(cervene(f->txtVolne));
        QCOMPARE(f->txtPocetMistA->text(), "");
        QCOMPARE(f->txtObsazenoA->text(), "2");
        QCOMPARE(f->txtRezervaceA->text(), "2");
        // A missing bus capacity is shown empty but counts as 0: 0 - 2 occupied - 2 reserved = -4.
        // A negative number of free seats is red.
        QCOMPARE(f->txtVolneA->text(), "-4");
        QVERIFY(cervene(f->txtVolneA));
        // With the bus big enough, black; a fresh showing reads the tour again.
        f->hide();
        // Changed while the window is hidden, so that the next showing has to pick it up: 10 - 2 -
        // 2 = 6 free seats on the bus. For the country code 'XX' the window shows "Nedefinován".
        db().Execute("update K_Katalog set PocetMistA=10, Volne=2, Stat='XX' where Inter=100");
        f->show();
        QCOMPARE(f->txtVolneA->text(), "6");
        QVERIFY(!cervene(f->txtVolneA));
        QVERIFY(!cervene(f->txtVolne));
        QCOMPARE(f->txtNazevStatu->text(), "Nedefinován");

        // A tour deleted at another station meanwhile is said, and nothing of it is shown.
        f->hide();
        db().Execute("delete from K_Katalog where Inter=100");
        // Created only now, so that texts() holds nothing but the message of this last showing.
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        f->show();
        QCOMPARE(p.texts(), QStringList{"Zájezd již v katalogu není."});
        QCOMPARE(f->txtKod->text(), "");
        // The capacity falls back to 0; the 6 of the previous showing must not stay on the screen.
        QCOMPARE(f->txtPocetMist->text(), "0");
    }

    void seznam()
    {
        auto f = hub();
        QCOMPARE(f->PEdit->Cols(), int(PocetSloupcu));
        // The fourth line is a contract without travellers. It keeps its row, with an empty
        // traveller cell and the leader still filled in.
        QCOMPARE(sloupec(f->PEdit, Cestujici), (QStringList{"Novák Jan", "Nováková Eva", "Dvořák Petr", ""}));
        QCOMPARE(sloupec(f->PEdit, Vedouci), (QStringList{"Novák Jan", "Novák Jan", "Dvořák Petr", "Malá Jana"}));
        // Merging takes two settings: the mode for the whole grid, and a flag for each column.
        // Contract columns such as Doplatek have the flag, traveller columns do not.
        QCOMPARE(f->PEdit->MergeCells(), 2);
        QVERIFY(f->PEdit->MergeCol(Doplatek));
        QVERIFY(!f->PEdit->MergeCol(Cestujici));
        QCOMPARE(f->PEdit->Row(), 1);
        QCOMPARE(f->txtUlice->text(), "Dlouhá 1");
        QCOMPARE(f->txtPsc->text(), "11000");
        // A contract's cells are one cell, also when the list is read again.
        const QTableView *flg = f->PEdit->findChild<QTableView *>("flg");
        QVERIFY(flg);
        for (int i = 0; i < 2; ++i) {
            // Rows 1 and 2 are the two travellers of Novák Jan's contract, so his cell spans both.
            // Dvořák Petr travels alone and his cell spans one row.
            QCOMPARE(flg->rowSpan(1, Vedouci), 2);
            QCOMPARE(flg->rowSpan(3, Vedouci), 1);
            QCOMPARE(flg->rowSpan(1, Cestujici), 1);
            QString w;
            // An empty selection reads the whole list again. The second pass of the loop then
            // finds out whether the spans were built anew.
            emit f->PEdit->Vybrano(w);
        }
    }

    // A double-click on a contract column opens it for update, on a traveller column its preview.
    void dvojklik()
    {
        auto f = hub();
        f->PEdit->setRow(3);
        f->PEdit->setCol(Doplatek);
        emit f->PEdit->DblClick();
        f->PEdit->setCol(Cestujici);
        emit f->PEdit->DblClick();
        // The first two entries come from the contract column, the third from the traveller
        // column: a preview must not open the editor as well.
        QCOMPARE(g_zaznam, (QStringList{"frmPrihlaska:rezim 1", "frmPrihlaska:smlouva 501", "frmTisk:3 501 0"}));
        // After the editor the list is read again and the row kept.
        QCOMPARE(f->PEdit->Row(), 3);
    }

    void zaznamy()
    {
        auto f = hub();
        f->PEdit->setRow(2);
        f->PEdit_Record(1);
        // Row 2 is the second traveller of contract 500, and the item still finds the contract. It
        // opens the editor in mode 2, where the double-click uses mode 1.
        QCOMPARE(g_zaznam, (QStringList{"frmPrihlaska:rezim 2", "frmPrihlaska:smlouva 500"}));
        g_zaznam.clear();
        f->PEdit_Record(2);
        QCOMPARE(g_zaznam, QStringList{"frmTisk:3 500 0"});
        // The traveller part of a contract without travellers has no key: a beep, nothing opens.
        g_zaznam.clear();
        f->PEdit->setRow(4);
        f->PEdit->setCol(Cestujici);
        f->PEdit_Record(3);
        QVERIFY(g_zaznam.isEmpty());
    }

    void karta_data()
    {
        QTest::addColumn<int>("polozka");
        QTest::addColumn<QString>("pripad");
        // Expected number of lock rows for customer 11 while the card is open.
        QTest::addColumn<int>("zamceno");
        QTest::newRow("aktualizace") << 4 << "" << 1;
        QTest::newRow("prohlizeni") << 3 << "" << 0;
        QTest::newRow("bez prava") << 4 << "pravo" << 0;
        QTest::newRow("AZ jinde") << 4 << "AZ" << 0;
    }
    // Item 4 opens the traveller's card under its record lock; item 3, no right to update
    // customers, or another station in the customers' update opens it view-only, without a lock.
    void karta()
    {
        QFETCH(int, polozka);
        QFETCH(QString, pripad);
        QFETCH(int, zamceno);
        ScriptedPrompt p;
        p.allowUnscripted();
        // Held for the length of the test, since the other station has to be at work still when
        // the card is opened below. It stays null in the other cases.
        std::unique_ptr<DruhaStanice> druha;
        if (pripad == "AZ") {
            druha = std::make_unique<DruhaStanice>(m_d->databaze, "PC2", "eva", "AZ", "Aktualizace zákazníků");
            QVERIFY(druha->ok());
        }
        if (pripad == "pravo")
            Prava::Nastav({"mnuAktZak"});
        auto f = hub();
        f->PEdit->setRow(2);
        f->PEdit->setCol(Cestujici);
        QString karta;
        // A value that no case expects: if no dialog comes up, karta stays empty and zamky stays
        // -1, and both comparisons fail.
        int zamky = -1;
        // Started before PEdit_Record(), which does not return until the card is closed. The lock
        // is counted before close(), because closing the card releases it.
        QTimer::singleShot(50, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                karta = w->objectName();
                zamky = db().Scalar("select count(*) from S_Kont where AplKod='11'").toInt();
                w->close();
            }
        });
        f->PEdit_Record(polozka);
        QCOMPARE(karta, "frmZakaznik");
        QCOMPARE(zamky, zamceno);
        if (pripad == "AZ")
            QVERIFY(p.texts().value(0).contains("pracuje v aktualizaci zákazníků"));
        // The card has closed by now, so its lock has to be gone in each case, including the one
        // where it was held.
        QCOMPARE(db().Scalar("select count(*) from S_Kont where AplKod='11'").toInt(), 0);
    }

    // A surname of two words: the card that a register holds at another station is the same
    // card here, so it is refused and does not open.
    void kartaDvouslovnehoPrijmeni()
    {
        db().Execute("update F_Zakaz set Prijmeni='Van Damme' where Inter=11");
        // The lock is keyed by the customer's number, 11, as this window keys it; the title
        // carries the full surname of two words.
        DruhaStanice druha(m_d->databaze, "PC2", "eva", "11", "Akt.zákazníka - Van Damme");
        QVERIFY(druha.ok());
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        auto f = hub();
        f->PEdit->setRow(2);
        f->PEdit->setCol(Cestujici);
        bool karta = false;
        // A refused card starts no event loop, so the timer may still be pending when the test
        // ends; with f as its context it is dropped together with the window. If the card did
        // open, its loop would run the timer, which notes the fact and closes it, so the test
        // fails and does not hang.
        QTimer::singleShot(50, f.get(), [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                karta = true;
                w->close();
            }
        });
        f->PEdit_Record(4);
        QCOMPARE(p.texts(), QStringList{"S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'"});
        QVERIFY(!karta);
        // Limited to PC1, since the other station's own row for the same key is still there.
        QCOMPARE(db().Scalar("select count(*) from S_Kont where AplKod='11' and Stanice='PC1'").toInt(), 0);
        QVERIFY(druha.skonci());
    }

    // A selection stays within the tour, one that finds nothing changes nothing, cancelling
    // lists everything again.
    void vyber()
    {
        ScriptedPrompt p;
        p.allowUnscripted();
        auto f = hub();
        f->PEdit->setRow(3);
        // In SQL "and" binds tighter than "or". The whole selection has to be bracketed before the
        // tour's condition is joined to it, or some of its parts would bring in customers of other
        // tours.
        QString w = "C.Skupina = 'A' or B.Prijmeni = 'Černý' or S.Ident = 58";
        emit f->PEdit->Vybrano(w);
        QCOMPARE(w, "C.Skupina = 'A' or B.Prijmeni = 'Černý' or S.Ident = 58");
        QCOMPARE(sloupec(f->PEdit, Cestujici), (QStringList{"Novák Jan", "Nováková Eva", "Dvořák Petr"}));
        QCOMPARE(f->PEdit->Row(), 3);   // the same group leader
        w = "B.Prijmeni = 'Černý'";
        emit f->PEdit->Vybrano(w);
        // The signal passes the text by reference. An emptied text tells the sender that nothing
        // was found, while the grid keeps the three lines of the previous selection: 3 + heading =
        // 4.
        QVERIFY(w.isEmpty());
        QCOMPARE(f->PEdit->Rows(), 4);
        w = "";
        emit f->PEdit->Vybrano(w);
        // All four lines are back, plus the heading.
        QCOMPARE(f->PEdit->Rows(), 5);
    }

    // The list opened twice with a selection between prepares each text it sends once.
    void kazdyTextPripravenJednou()
    {
        ScriptedPrompt p;
        p.allowUnscripted();
        // Has to exist before hub(), so that the texts of the first opening are counted too.
        PripravenePrikazy pripravene(db());
        auto f = hub();
        // The second pass sends the same selection again; its texts must be reused and not
        // prepared anew.
        for (int i = 0; i < 2; ++i) {
            QString w = "C.Skupina = 'A' or S.Ident = 58";
            emit f->PEdit->Vybrano(w);
            QCOMPARE(f->PEdit->Rows(), 4);
        }
        f->hide();
        f->show();
        // The new showing lists the whole tour: the selection is not carried over.
        QCOMPARE(f->PEdit->Rows(), 5);
        qInfo("the list sent %lld texts", qlonglong(pripravene.textu()));
        const QStringList vicekrat = pripravene.vicekrat();
        QVERIFY2(vicekrat.isEmpty(), qPrintable(vicekrat.join("\n")));
    }

    // A sort by a traveller column unmerges with the message, by a contract column merges again,
    // the same column twice does nothing.
    void razeni()
    {
        ScriptedPrompt p;
        // One answer for the whole test: only the first sort may ask. The count at the end
        // confirms that neither the repeated sort nor the sort by contract did.
        p.answer(Prompt::Ok);
        auto f = hub();
        f->PEdit->SortFlg(Cena);
        QCOMPARE(f->PEdit->MergeCells(), 0);
        QCOMPARE(p.texts(), QStringList{"Pozor! Zvolené třídění záznamů ruší seskupení po smlouvách"});
        f->PEdit->SortFlg(Cena);
        QCOMPARE(f->PEdit->MergeCells(), 0);
        f->PEdit->SortFlg(Smlouva);
        QCOMPARE(f->PEdit->MergeCells(), 2);
        QCOMPARE(p.shown.size(), 1);
    }

    void tlacitka_data()
    {
        // Tour, button, rights taken away, expected message, and expected entry of the opened
        // window. An empty message or entry means that none may appear. "AccesBox" is a marker,
        // not a text: that refusal is a modal dialog and does not go through ScriptedPrompt.
        QTest::addColumn<int>("zajezd");
        QTest::addColumn<QString>("tlacitko");
        QTest::addColumn<QStringList>("zakazane");
        QTest::addColumn<QString>("zprava");
        QTest::addColumn<QString>("zaznam");
        const QString nikdo = "Není naveden žádný zákazník.";
        QTest::newRow("autobus") << 100 << "cmdAutobus" << QStringList{} << "" << "frmAutobus:0 100 IT-IT-01 7 zamek";
        // Without the update right the window opens in mode 1 and takes no lock. Only when the
        // viewing right is missing as well, as in the next row, is access refused.
        QTest::newRow("autobus prohlizeni") << 100 << "cmdAutobus" << QStringList{"mnuAktAut"} << ""
                                            << "frmAutobus:1 100 IT-IT-01 7 bez";
        QTest::newRow("autobus bez prava") << 100 << "cmdAutobus" << QStringList{"mnuAktAut", "mnuProAut"}
                                           << "AccesBox" << "";
        QTest::newRow("autobus nikdo") << 102 << "cmdAutobus" << QStringList{} << nikdo << "";
        QTest::newRow("ubytovani") << 100 << "cmdUbytovani" << QStringList{} << "" << "frmUbytovani:0 100 IT-IT-01 7 zamek";
        QTest::newRow("ubytovani prohlizeni") << 100 << "cmdUbytovani" << QStringList{"mnuAktUbyt"} << ""
                                              << "frmUbytovani:1 100 IT-IT-01 7 bez";
        QTest::newRow("ubytovani bez prava") << 100 << "cmdUbytovani" << QStringList{"mnuAktUbyt", "mnuProUbyt"}
                                             << "AccesBox" << "";
        QTest::newRow("ubytovani bez terminu") << 101 << "cmdUbytovani" << QStringList{}
                                               << "Zájezd nemá definováno období ubytování.\n"
                                                  "V aktualizaci zájezdu naveďte termín ubytování a akci opakujte."
                                               << "";
    }
    // The refusals, the rights, the lock held while the window is open and released after it.
    void tlacitka()
    {
        QFETCH(int, zajezd);
        QFETCH(QString, tlacitko);
        QFETCH(QStringList, zakazane);
        QFETCH(QString, zprava);
        QFETCH(QString, zaznam);
        Prava::Nastav(QSet<QString>(zakazane.begin(), zakazane.end()));
        // Tour 102 has no contracts, which the "autobus nikdo" case needs. It is inserted before
        // the window is opened on it.
        db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev) values (102, 'IT', 'IT-02', 'Bez smluv')");
        ScriptedPrompt p;
        p.allowUnscripted();
        if (zprava == "AccesBox")
            QTimer::singleShot(50, [] {
                // The click blocks inside the access dialog, so the dialog has to be closed from a
                // timer that was started before it.
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
        auto f = hub(zajezd);
        f->findChild<QPushButton *>(tlacitko)->click();
        QCOMPARE(g_zaznam, zaznam.isEmpty() ? QStringList{} : QStringList{zaznam});
        if (zprava != "AccesBox")
            QCOMPARE(p.texts(), zprava.isEmpty() ? QStringList{} : QStringList{zprava});
        // Checked after each outcome, refusals included. The underscore in LIKE stands for one
        // character of any kind, so the pattern covers keys such as Atb_100.
        QCOMPARE(db().Scalar("select count(*) from S_Kont where AplKod like 'Atb_%' or AplKod like 'Uby_%'").toInt(), 0);
    }

    // A window that fails as it opens leaves the tour's lock free.
    void oknoSelhalo()
    {
        // A later registration under the same name takes the place of the one made in init().
        Formulare::Registruj("frmAutobus", [] { return new SelhavajiciOkno; });
        auto f = hub();
        // The slot is called directly and not through click(), because Qt does not support
        // exceptions that pass through signal delivery.
        QVERIFY_THROWS_EXCEPTION(KelvorError, f->cmdAutobus_Click());
        QCOMPARE(db().Scalar("select count(*) from S_Kont where AplKod like 'Atb_%'").toInt(), 0);
    }

    // With the lock held by another station, and without beds, nothing opens.
    void tlacitkaOdmitnuti()
    {
        ScriptedPrompt p;
        p.allowUnscripted();
        // Uses the key that the button would take for tour 100, "Atb_" + 100, so the two stations
        // compete for one lock.
        DruhaStanice druha(m_d->databaze, "PC2", "eva", "Atb_100", "Autobus - IT-IT-01");
        QVERIFY(druha.ok());
        auto f = hub();
        f->cmdAutobus_Click();
        QVERIFY(g_zaznam.isEmpty());
        QCOMPARE(p.shown.size(), 1);
        DruhaStanice treti(m_d->databaze, "PC3", "jan", "Uby_100", "Ubytování - IT-IT-01");
        QVERIFY(treti.ok());
        f->cmdUbytovani_Click();
        QVERIFY(g_zaznam.isEmpty());
        QCOMPARE(p.shown.size(), 2);
        // The third station still holds its lock, yet the message is now about the missing beds:
        // that check comes ahead of the lock.
        db().Execute("delete from K_Ubytovani");
        f->cmdUbytovani_Click();
        QCOMPARE(p.texts().last(), "Ubytování zájezdu není definováno.");
        QVERIFY(g_zaznam.isEmpty());
        // An unregistered seating keeps its button off.
        Formulare::ZrusVse();
        // A new window is needed, made after the registry was emptied. init() fills the registry
        // again before the next test.
        auto g = hub();
        QVERIFY(!g->cmdAutobus->isEnabled());
    }

    // With "Rezervace" at "3" the expired reservations are offered before the window shows.
    void prosleRezervace()
    {
        db().Execute("update K_Rezervace set DatRezervace='2025-03-01' where InterZ=100 and Poradi=0");
        ScriptedPrompt p;
        // One answer is enough, and declining leaves only the question itself to check. It is in
        // place before hub(), because the question comes during the showing.
        p.answer(Prompt::No);
        UlozNastaveni("Rezervace", "3");
        auto f = hub();
        QCOMPARE(p.texts(), QStringList{"Byly nalezeny propadlé rezervace. Zobrazit?"});
        f->hide();
        UlozNastaveni("Rezervace", "2");
        f->show();
        // Still the one question from before: at "2" the same expired reservation is not
        // mentioned.
        QCOMPARE(p.shown.size(), 1);
    }

    void tisk()
    {
        auto f = hub();
        const QStringList chyby = tiskni(*f);
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join('\n')));
    }

    // The window's own print menu, while it is shown modal: each item prints the list it
    // stands for.
    void tiskovaNabidka()
    {
        ScriptedPrompt p;
        p.allowUnscripted();
        frmMain okno;
        okno.show();
        auto *f = qobject_cast<frmZakaznici *>(Formulare::Jedina("frmZakaznici"));
        QVERIFY(f);
        f->Aktualizace(100);
        bool modalni = false;
        QStringList chyby;
        QTimer::singleShot(50, [&] {
            modalni = QApplication::activeModalWidget() == f;
            chyby = tiskni(*f);
            // Ends exec() below, which would otherwise wait for a user.
            f->reject();
        });
        f->exec();
        QVERIFY(modalni);
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join('\n')));
        // The menu belongs to this window even when a main window exists beside it.
        QCOMPARE(f->Popup_Tisk->parent(), f);
        delete f;
    }

    void export_()
    {
        db().Execute("update F_Zakaz set Prijmeni='Nová\r\nková' where Inter=11");
        auto f = hub();
        QString kopie;
        QTimer::singleShot(50, [&kopie] {
            if (auto *e = qobject_cast<frmExportZakazniku *>(QApplication::activeModalWidget())) {
                QCOMPARE(e->windowTitle(), "Seznam zákazníků");
                QVERIFY(e->txt->toPlainText().contains("SEZNAM ÚČASTNÍKŮ ZÁJEZDU IT-IT-01    Řím a Florencie"));
                // Goes through the keyboard and the clipboard on purpose: toPlainText() gives bare
                // line feeds, so the CR LF ends can be seen only in what is copied.
                QTest::keyClick(e->txt, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(e->txt, Qt::Key_C, Qt::ControlModifier);
                kopie = QApplication::clipboard()->text();
                QTest::keyClick(e->txt, Qt::Key_Escape);
            }
        });
        f->cmdExp_Click();
        // What the clerk copies has the list's CR LF line ends, a traveller's line break a blank.
        QCOMPARE(kopie.count("\r\n"), 10);
        // Equal counts mean that no bare line feed is left. Had the break inside the surname
        // survived, there would be 11.
        QCOMPARE(kopie.count('\n'), 10);
        QVERIFY(kopie.contains("\r\nNová ková "));
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == f.get());
    }
};

KELVOR_TEST_MAIN(TestZakaznici)
#include "tst_zakaznici.moc"
