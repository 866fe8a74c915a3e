// A value typed into a cell and not yet left when the clerk saves or closes the form: by an
// access key, a button or the close box it is committed first, stored or refused with the
// cell's message and then nothing is stored; an access key never types into a cell.
#include <QtTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <functional>
#include <memory>
#include "catalogue/data/Cenik.h"
#include "catalogue/frmCenikDefinice.h"
#include "catalogue/frmStaty.h"
#include "contracts/data/DataRezervaci.h"
#include "contracts/frmRezervace.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "customers/SloupceZakazniku.h"
#include "customers/frmLide.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Currency.h"
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/frmFaktura.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/ProstaMrizka.h"
#include "mainwindow/Relace.h"
#include "mainwindow/frmUzivatele.h"
#include "participants/data/Ubytovani.h"
#include "participants/frmUbytovaniDefinice.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "TestFolder.h"

namespace {

const char *const Zmeny = "Provedené změny nebudou zapsány. Pokračovat?";
const char *const Ulozeno = "Změny byly uloženy.";

// A form with a grid, on the data it edits, shown and active. The good cell takes a value that
// is stored; the refusing cell (where the form has one) refuses its value with a message.
struct Hostitel
{
    // Declared ahead of the window, so it is built first and destroyed last; the form never
    // outlives its data.
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    // The fixed day lies before the dates the hosts insert, such as the reservation of 20 March
    // and the trips of July 2025, whatever day the test runs.
    FixedClock hodiny{QDate(2025, 3, 10)};
    std::unique_ptr<QWidget> okno;
    // The two differ only for the price list, where "1300" is typed and "1300,00" is compared with
    // the stored value.
    QString dobra, ulozenaDobra;      // typed into the good cell; as the database then holds it
    QString spatna, zprava;           // typed into the refusing cell; its message
    bool hlaska = false;              // "Uložit" says "Změny byly uloženy."

    Hostitel()
    {
        // Comes first because the login below, the inserts of the derived constructors and the
        // forms need db() to lead to this database.
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "admin";
        App::TmpSuffix = "admin";
        PrihlasStanici();
    }
    virtual ~Hostitel()
    {
        // The form goes while the station is still logged in and the database still set. The
        // derived part of the host is already gone here, so nothing in this destructor may call
        // the pure virtual methods.
        okno.reset();
        OdhlasStanici();
        Formulare::ZrusVse();
    }
    virtual void naBunku(bool Spatna) = 0;   // makes the good or the refusing cell current
    virtual QWidget *mrizka() const = 0;     // the table that takes the keys
    virtual QWidget *editor() const = 0;     // the box over the cell
    virtual QString bunka() const = 0;       // the good cell's text in the grid
    virtual QString ulozeno() const = 0;     // the good cell's value in the database

    void ukaz(QWidget *w)
    {
        // The host owns the form from here on. The grid and box pointers of the derived hosts
        // point into it and are valid only as long as it lives.
        okno.reset(w);
        w->show();
        w->activateWindow();
        // Without an active window there is no focus widget, and napis() sends most of its keys to
        // that widget. A failure leaves only ukaz(); the constructor that called it goes on, but
        // the test is marked failed.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    QPushButton *tlacitko(const QString &Text) const
    {
        // The text has to match with its "&", as in "&Uložit". Callers use the button without a
        // check, so it has to exist and be visible.
        for (QPushButton *b : okno->findChildren<QPushButton *>())
            if (b->text() == Text && b->isVisible())
                return b;
        return nullptr;
    }
    // Types as the clerk does: the first key on the table opens the editor over the current cell.
    void napis(bool Spatna)
    {
        naBunku(Spatna);
        mrizka()->setFocus();
        const QString text = Spatna ? spatna : dobra;
        // For "Morava" the table gets "M" and the editor, which has taken the focus by then, gets
        // "orava". Keys are sent as Latin-1 characters, which is why the typed values carry no
        // Czech accents.
        QTest::keyClick(mrizka(), text.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
};

// The grid control's hosts.
struct SMrizkou : Hostitel
{
    KelvorEdit *g = nullptr;
    // Row 0 of this control is its header, so the data begin at row 1. A QTableWidget does not
    // count its header, so SProstouMrizkou begins at 0.
    int radek = 1, sloupec = 0, radekSpatne = 1, sloupecSpatne = 0;
    void naBunku(bool Spatna) override
    {
        g->setRow(Spatna ? radekSpatne : radek);
        g->setCol(Spatna ? sloupecSpatne : sloupec);
    }
    // The table and the box are found by object name; renaming either in the control would give
    // null here and break every host of this kind.
    QWidget *mrizka() const override { return g->findChild<QTableView *>("flg"); }
    QWidget *editor() const override { return g->findChild<QLineEdit *>("txtEdit"); }
    QString bunka() const override { return g->TMatrix(radek, sloupec); }
};

// The plain grids' hosts.
struct SProstouMrizkou : Hostitel
{
    QTableWidget *flg = nullptr;
    QLineEdit *txt = nullptr;
    int radek = 0, sloupec = 0, radekSpatne = 0, sloupecSpatne = 0;
    void naBunku(bool Spatna) override
    {
        flg->setCurrentCell(Spatna ? radekSpatne : radek, Spatna ? sloupecSpatne : sloupec);
    }
    QWidget *mrizka() const override { return flg; }
    QWidget *editor() const override { return txt; }
    QString bunka() const override { return TextBunky(flg, radek, sloupec); }
};

// Customers: one row, with both cells in it. The good cell ends in the column pas; the refusing
// one is the birth date, for which "xx" is no date.
struct OknoLide : SMrizkou
{
    OknoLide()
    {
        db().Execute("insert into F_Zakaz (inter, prijmeni, jmeno, druh, rok0, rok1, rok2, rok3, rok4, rok5, rok6, rok7, "
                     "rok8, rok9, vedouci) values (1001, 'Adam', 'Jan', 'V', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
        auto *f = new frmLide;
        f->setFunkce(int(Adresar::Lide::Aktualizace));
        g = f->PEdit;
        sloupec = SeznamZakazniku::Pas;
        sloupecSpatne = SeznamZakazniku::DatNarozeni;
        dobra = ulozenaDobra = "P1234";
        spatna = "xx";
        zprava = "Pole „D.narození“ neobsahuje platné datum (dd.mm.rrrr).";
        ukaz(f);
    }
    QString ulozeno() const override { return db().Scalar("select pas from F_Zakaz where inter=1001").toString(); }
};

// States: no cell refuses a value, so spatna and zprava stay empty and the name is missing from
// Odmitaji. The edited row is the first one, inter 100, whose "Cesko" becomes "Morava".
struct OknoStatu : SMrizkou
{
    OknoStatu()
    {
        db().Execute("insert into K_Staty (inter, stat, popis) values (100, 'CZ', 'Cesko'), (200, 'HR', 'Chorvatsko')");
        auto *f = new frmStaty;
        f->setFunkce(int(frmStaty::Rezim::Aktualizace));
        g = f->PEdit;
        sloupec = Staty::Popis;
        dobra = ulozenaDobra = "Morava";
        ukaz(f);
    }
    QString ulozeno() const override { return db().Scalar("select popis from K_Staty where inter=100").toString(); }
};

// Price list: both cells are prices, the good one of item 701 in row 1 and the refusing one of
// item 702 in row 2. The accepted 1300 can thus stay in the grid while "12x" is refused below it.
struct OknoCeniku : SMrizkou
{
    OknoCeniku()
    {
        db().Execute("insert into K_Staty (inter, stat, popis) values (200, 'HR', 'Chorvatsko')");
        db().Execute("insert into K_Katalog (inter, stat, ident, nazev, od, \"do\", dny, cena, pocetmist) values "
                     "(500, 'HR', 'HR01', 'Makarska', '2025-07-01', '2025-07-08', 8, 12500, 40)");
        db().Execute("insert into K_Cena (interkat, poradi, ident, popis, cena1, zaklad) values "
                     "(500, 1, 701, 'Základní cena', 12500, 1), (500, 2, 702, 'Výlet', 800, 0)");
        auto *f = new frmCenikDefinice;
        f->setFunkce(int(frmCenikDefinice::Rezim::Ceny));
        f->setInter(500);
        g = f->PEdit;
        sloupec = sloupecSpatne = CenikCena;
        radekSpatne = 2;
        dobra = "1300";
        ulozenaDobra = "1300,00";
        spatna = "12x";
        zprava = "Pole „Cena“ neobsahuje platnou částku.";
        ukaz(f);
    }
    QString ulozeno() const override
    {
        // The grid keeps "1300" as typed, but the stored number is turned into display text, so
        // the comparison does not hang on the form in which the database returns it.
        return Currency::fromVariant(db().Scalar("select cena1 from K_Cena where interkat=500 and ident=701")).toDisplay();
    }
};

// Reservations: both cells belong to the one reservation of trip 100. The note is free text, while
// "abc" in the places column is no whole number from 0 to 999.
struct OknoRezervaci : SMrizkou
{
    OknoRezervaci()
    {
        db().Execute("insert into K_Staty (inter, stat, popis) values (1, 'IT', 'Itálie')");
        db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, PocetMist, Obsazeno, Rezervace, "
                     "Volne, VlDoprava, Typ) values (100, 'IT', 'IT-01', 'Řím', '2025-07-01', '2025-07-08', 8, 40, 0, 2, "
                     "38, 0, 'Z')");
        db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno) values (12, 'Dvořák', 'Petr')");
        db().Execute("insert into K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava, PoznR) "
                     "values (100, 0, 12, 2, '2025-03-20', 0, 'volat')");
        auto *f = new frmRezervace;
        f->setFunkce(int(Smlouvy::RezimRezervaci::Uprava));
        // Loads the trip's reservations after the mode is set and before the form is shown, so
        // that row 1 exists when the test makes it current.
        f->Aktualizace(100);
        g = f->PEdit;
        sloupec = Rezervace::Poznamka;
        sloupecSpatne = Rezervace::Mista;
        dobra = ulozenaDobra = "potvrdi";
        spatna = "abc";
        zprava = "Pole „Rez.“ musí obsahovat celé číslo od 0 do 999.";
        ukaz(f);
    }
    QString ulozeno() const override
    {
        return db().Scalar("select PoznR from K_Rezervace where InterZ=100 and InterZak=12").toString();
    }
};

struct OknoUzivatelu : SProstouMrizkou
{
    OknoUzivatelu()
    {
        // The users already in the new database are removed, leaving exactly the two inserted
        // below.
        db().Execute("delete from s_users");
        db().Execute("delete from s_prist");
        db().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values "
                     "('admin', 'Adam Admin', '', 'x'), ('novak', 'Jan Novák', '', 'y')");
        auto *f = new frmUzivatele;
        flg = f->flg;
        txt = f->txtedit;
        // The row is looked up by login, so the test does not depend on how the form sorts its
        // users.
        for (int r = 0; r < flg->rowCount(); ++r)
            if (TextBunky(flg, r, Uzivatele::Login) == "novak")
                radek = r;
        sloupec = Uzivatele::Jmeno;
        dobra = ulozenaDobra = "Jan Novy";
        hlaska = true;
        ukaz(f);
    }
    QString ulozeno() const override { return db().Scalar("select jmeno from s_users where login='novak'").toString(); }
};

// Invoice lines: the invoice is new, so its note is in the database only after a save, and until
// then ulozeno() finds no line.
struct OknoFaktury : SProstouMrizkou
{
    OknoFaktury()
    {
        // The tax and numbering settings are global, so they are set before the form is made and
        // can read them.
        App::PlatceDPH = true;
        App::SazbaSnizena = 5;
        App::SazbaZakladni = 22;
        App::CislovatFa = false;
        auto *f = new frmFaktura;
        f->setRezim(frmFaktura::Rezim::Nova);
        f->Aktualizace(0);
        flg = f->flg;
        txt = f->txtedit;
        sloupec = RadekFaktury::Pozn;
        dobra = ulozenaDobra = "Zajezd";
        hlaska = true;
        ukaz(f);
        // A new invoice starts without a line to edit. The customer's name is filled in and the
        // button adds the line that becomes row 0, the row naBunku() chooses.
        f->txtNazevOdb->setText("Hotel");
        f->cmdAdd->click();
    }
    QString ulozeno() const override { return db().Scalar("select Pozn from F_VyfB").toString(); }
};

struct OknoUbytovani : SProstouMrizkou
{
    OknoUbytovani()
    {
        db().Execute("insert into K_Staty (Inter, Stat, Popis) values (1, 'IT', 'Itálie')");
        db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) values "
                     "(1, 1, 'Hotel Roma', 'P1', 2, 0), (1, 2, 'Hotel Roma', 'P2', 2, 1)");
        auto *f = new frmUbytovaniDefinice;
        f->setRezim(frmUbytovaniDefinice::Rezim::Aktualizace);
        flg = f->flg;
        txt = f->txtedit;
        // Both cells are unit names of the same hotel. "P1" becomes "P3" in row 0, and the same
        // "P3" typed over "P2" in row 1 is then a duplicate.
        sloupec = sloupecSpatne = DefiniceUbytovani::Jednotka;
        radekSpatne = 1;
        // The good value first, then the same name for the second unit of the accommodation.
        dobra = ulozenaDobra = spatna = "P3";
        zprava = "Název jednotky již existuje. Zadejte jiný.";
        ukaz(f);
    }
    QString ulozeno() const override
    {
        // Sorted by Tridit, the first value is that of unit 1, the row with the good cell.
        return db().Scalar("select Jednotka from F_Ubytovani where InterStat=1 order by Tridit").toString();
    }
};

// The order is tied to the case numbers in vytvor(): a name added or moved here needs the same
// change there.
const QStringList Hostitele{"zákazníci", "státy", "ceník", "rezervace", "uživatelé", "řádky faktury", "ubytování"};
// Those with a cell that refuses a value.
const QStringList Odmitaji{"zákazníci", "ceník", "rezervace", "ubytování"};

std::unique_ptr<Hostitel> vytvor(const QString &Jmeno)
{
    // An unknown name gives -1 and so a null host. The tests use the host without a check, so
    // their data rows may hold only names from Hostitele.
    switch (Hostitele.indexOf(Jmeno)) {
    case 0: return std::make_unique<OknoLide>();
    case 1: return std::make_unique<OknoStatu>();
    case 2: return std::make_unique<OknoCeniku>();
    case 3: return std::make_unique<OknoRezervaci>();
    case 4: return std::make_unique<OknoUzivatelu>();
    case 5: return std::make_unique<OknoFaktury>();
    case 6: return std::make_unique<OknoUbytovani>();
    default: return nullptr;
    }
}

// Closes the saved notice as soon as it shows.
class ZavriOznameni : public QObject
{
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The close is put off to the next turn of the event loop, so the box finishes showing
        // first. With the box as context the call is dropped if the box is destroyed before then.
        // Returning false lets the event go on as usual.
        if (e->type() == QEvent::Show && o->objectName() == "SaveBox")
            QTimer::singleShot(0, o, [o] { static_cast<QWidget *>(o)->close(); });
        return false;
    }
};

} // namespace

class TestEditaceBunek : public QObject
{
    Q_OBJECT

private slots:
    // Set on the application, so the box is caught whichever form opens it.
    void initTestCase() { qApp->installEventFilter(new ZavriOznameni); }

    void prikaz_data()
    {
        QTest::addColumn<QString>("hostitel");
        QTest::addColumn<QString>("akce");
        QTest::addColumn<bool>("odmitnuta");
        for (const QString &h : Hostitele) {
            const bool odmita = Odmitaji.contains(h);
            // Seven hosts with four actions give 28 rows, and the four refusing hosts add 16, 44
            // in all.
            for (const char *a : {"Alt+U", "Alt+O", "Uložit", "zavření"}) {
                QTest::addRow("%s, %s", qPrintable(h), a) << h << QString(a) << false;
                if (odmita)
                    QTest::addRow("%s, %s, refused", qPrintable(h), a) << h << QString(a) << true;
            }
        }
    }
    // The command commits the open edit first: a good value is stored (or, when the form
    // closes, asked about as a change); a refused one stops the command with its message, and
    // a change made before it is not stored either.
    void prikaz()
    {
        QFETCH(QString, hostitel);
        QFETCH(QString, akce);
        QFETCH(bool, odmitnuta);
        // Declared before the host, so the answers are in place while the form is built and still
        // there while it is destroyed.
        ScriptedPrompt p;
        const std::unique_ptr<Hostitel> h = vytvor(hostitel);
        const QString pred = h->ulozeno();
        QStringList ocekavane;
        if (odmitnuta) {
            // Return commits the good value to the grid, where it waits as an unsaved change. A
            // command that saved in spite of the refused cell would show up as this value in the
            // database.
            h->napis(false);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(h->bunka(), h->dobra);
            h->napis(true);
            p.answer(Prompt::Ok);
            ocekavane << h->zprava;
        } else {
            h->napis(false);
            // Closing commits the edit first, and only that makes the form changed and brings the
            // question. The No keeps the form open.
            if (akce == "zavření") {
                p.answer(Prompt::No);
                ocekavane << Zmeny;
            } else if (akce != "Alt+O" && h->hlaska) {
                p.answer(Prompt::Ok);
                ocekavane << Ulozeno;
            }
        }
        // Makes sure that the edit is really open and has the focus. Had it been committed
        // already, the checks below would pass without testing the commit by the command.
        QVERIFY(h->editor()->isVisible());
        QCOMPARE(QApplication::focusWidget(), h->editor());

        if (akce == "Alt+U")
            QTest::keyClick(h->editor(), Qt::Key_U, Qt::AltModifier);
        else if (akce == "Alt+O")
            QTest::keyClick(h->editor(), Qt::Key_O, Qt::AltModifier);
        else if (akce == "Uložit")
            QTest::mouseClick(h->tlacitko("&Uložit"), Qt::LeftButton);
        else
            QVERIFY(!h->okno->close());

        // In both cases the form stays and the database keeps its old value, while the grid shows
        // the good value: committed before the refused one, or by the attempt to close.
        if (odmitnuta || akce == "zavření") {
            QCOMPARE(p.texts(), ocekavane);
            QVERIFY(h->okno->isVisible());
            // No click of the access key is on its way.
            QVERIFY(!h->tlacitko("&Uložit")->isDown());
            // An access key presses the button and clicks it a moment later. A button still down
            // would mean that a save follows after the checks.
            QVERIFY(!h->tlacitko("&OK")->isDown());
            QCOMPARE(h->ulozeno(), pred);
            QCOMPARE(h->bunka(), h->dobra);
            return;
        }
        // That delay is also why the stored value is waited for here: after Alt+U or Alt+O the
        // save runs only once the event loop has turned.
        QTRY_COMPARE(h->ulozeno(), h->ulozenaDobra);
        QTRY_COMPARE(h->okno->isVisible(), akce != "Alt+O");
        // Compared last, when the save is over and its notice, if the form has one, has been
        // recorded.
        QCOMPARE(p.texts(), ocekavane);
    }

    // One host of each kind, since the grid control and the plain grids handle their keys in
    // separate code.
    void zkratkaNepise_data()
    {
        QTest::addColumn<QString>("hostitel");
        QTest::newRow("grid control") << "státy";
        QTest::newRow("plain grid") << "ubytování";
    }
    // An access key of no button neither opens an edit on the table nor types into an open one.
    void zkratkaNepise()
    {
        QFETCH(QString, hostitel);
        ScriptedPrompt p;
        const std::unique_ptr<Hostitel> h = vytvor(hostitel);
        h->naBunku(false);
        h->mrizka()->setFocus();
        const QString pred = h->bunka();
        QTest::keyClick(h->mrizka(), Qt::Key_Q, Qt::AltModifier);
        QVERIFY(!h->editor()->isVisible());
        QCOMPARE(QApplication::focusWidget(), h->mrizka());
        QCOMPARE(h->bunka(), pred);
        // The plain letter proves that this cell can be edited, so the closed editor above was due
        // to Alt. After the next Alt+Q the text must still be "a", not "aq".
        QTest::keyClick(h->mrizka(), Qt::Key_A);
        QVERIFY(h->editor()->isVisible());
        QTest::keyClick(h->editor(), Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(static_cast<QLineEdit *>(h->editor())->text(), QString("a"));
    }
};

QTEST_MAIN(TestEditaceBunek)
#include "tst_editacebunek.moc"
