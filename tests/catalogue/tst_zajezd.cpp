/*
 * Tests the tour editor and the functions that store a tour and its beds, against a database
 * filled afresh for each test. Most tests open the form on stored tour 500 or as a new tour, type
 * and click as a clerk would, save, and compare the stored rows and the prompts shown; a few call
 * ZapisZajezd or VytvorLuzka directly. Answers to prompts are queued before the action that raises
 * them. A second connection plays another station that changes the same rows between the reading
 * and the save. The window has to be active, because the field rules and the question about a
 * changed state run when the focus leaves a field.
 */
#include <QtTest>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "DataKatalogu.h"
#include "helpers/KelvorError.h"
#include "helpers/Lib.h"
#include "core/data/Database.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "catalogue/data/Zajezd.h"
#include "catalogue/frmZajezd.h"

// First line of the message shown when a save fails while writing; the reason follows after a line
// break. Refusals found by the form's own checks, such as a missing term or an unreadable price,
// come without it.
static const char *const ChybaUlozeni = "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.";

// A message box that takes the release of the mouse button, as a real one does: the user
// lets the button go while it shows.
struct OtazkaBereUvolneni : ScriptedPrompt
{
    // A widget apart from the form, so the release sent to it never reaches the button that was
    // pressed.
    QWidget jinde;
    int message(const Prompt::Request &r) override
    {
        // The release is sent before the scripted answer is given, so by the time the question
        // returns, the button under test has had a press and no release.
        QTest::mouseRelease(&jinde, Qt::LeftButton);
        return ScriptedPrompt::message(r);
    }
};

// Each test function, and each data row of one, runs between init() and cleanup(), so no row
// relies on what another stored. In every test with a form the ScriptedPrompt is declared ahead of
// it and so outlives it; it is not handed to the form, it only has to exist when the form asks.
class TestZajezd : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

    // Reads one column of a tour, by default tour 500. The name goes into the SQL as it stands, so
    // a reserved word has to come already quoted, as "\"do\"" does below.
    static QVariant katalog(const QString &sloupec, int inter = Zajezd500)
    {
        return db().Scalar("select " + sloupec + " from k_katalog where inter=" + QString::number(inter));
    }
    // Counts the beds of a tour, of one accommodation when a name is given. The name is compared
    // as stored, blanks included, and goes through CSQL because names such as Penzion O'Neil hold
    // an apostrophe.
    static int luzka(int inter, const QString &ubytovani = QString())
    {
        return db().Scalar("select count(*) from k_ubytovani where interkat=" + QString::number(inter) +
                           (ubytovani.isEmpty() ? QString() : " and ubytovani=" + CSQL(ubytovani)))
            .toInt();
    }
    // Waits until the window is really active: without that, setFocus() in the helpers would not
    // give the fields the focus events their rules depend on.
    static void ukaz(frmZajezd &f)
    {
        f.show();
        QVERIFY(f.isVisible());
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    // The editor of tour 500 opened for an update.
    static void otevriKUprave(frmZajezd &f)
    {
        f.Aktualizace(Zajezd500);
        // The mode picks the window: 0 enters a new tour, 1 updates a stored one, 2 only shows it.
        // Key and mode are both set before the form is shown, since showing it loads the tour.
        f.setFunkce(1);
        ukaz(f);
    }
    static void klikni(QPushButton *b)
    {
        // Has to come before the click, because the click runs the whole save before it returns.
        // Tests that save with Alt+U call it themselves ahead of the key.
        zavriOznameni();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types into a field and leaves it for another, as the user does.
    static void vypln(QLineEdit *t, const QString &text, QWidget *dal)
    {
        napis(t, text);
        // Moving the focus away is what runs the field's rule: reformatting the text, recounting
        // days or free places, filling related fields.
        dal->setFocus();
    }
    // Types over a field's text, the focus left in it.
    static void napis(QLineEdit *t, const QString &text)
    {
        t->setFocus();
        t->selectAll();
        // The loop below sends nothing for an empty text, so the selected old text has to be
        // deleted by a key of its own.
        if (text.isEmpty())
            QTest::keyClick(t, Qt::Key_Delete);
        // Characters are sent as key events carrying their text, which also works for letters such
        // as ř that have no plain ASCII key. Typing makes the line edit report a user's edit,
        // which setText() would not.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, t, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Chooses a state from the list, as the clerk does.
    static void vyber(QComboBox *c, const QString &text)
    {
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
        // signal is emitted by hand. The question about a changed state does not come here but
        // when the focus leaves the box.
        c->setCurrentIndex(c->findText(text));
        emit c->activated(c->currentIndex());
    }
    // Finds an accommodation by the text listed, which is trimmed. It gives null when the name is
    // not listed, and the callers use the result directly, so they have to name one that is there.
    static QListWidgetItem *polozka(frmZajezd &f, const QString &nazev)
    {
        const auto l = f.lstUbytovani->findItems(nazev, Qt::MatchExactly);
        return l.isEmpty() ? nullptr : l.first();
    }
    // The listed accommodations in order, a ticked one marked with "+": "Hotel Adria+" has beds or
    // is to get them, "Hotel Adria" is unticked.
    static QStringList seznam(frmZajezd &f)
    {
        QStringList s;
        for (int i = 0; i < f.lstUbytovani->count(); ++i)
            s << f.lstUbytovani->item(i)->text() + (f.lstUbytovani->item(i)->checkState() == Qt::Checked ? "+" : "");
        return s;
    }

private slots:
    void init()
    {
        // The database object is made before it is set as the one db() returns, and the catalogue
        // is filled through db(), so these three steps have to keep their order.
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        naplnKatalog(db());
        // Fixed so that incomplete dates have one meaning: "2.7." becomes 2 July 2011 and "5"
        // alone becomes 5 March 2011.
        Clock::setFixed(QDateTime(QDate(2011, 3, 15), QTime(9, 0)));
    }
    void cleanup()
    {
        // The fixed time is set by a static call and would outlast the test, so it is replaced by
        // a null time here.
        Clock::setFixed(QDateTime());
        m_t.reset();
    }

    // The stored counters in "Celkem", the travellers and reservations split by transport.
    void nacteni()
    {
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        QCOMPARE(f.windowTitle(), QString("Aktualizace zájezdu"));
        QCOMPARE(f.cmbStat->currentText(), QString("HR"));
        QCOMPARE(f.txtNazevStatu->text(), QString("Chorvatsko"));
        QCOMPARE(f.txtOd->text(), QString("01.07.2011"));
        QCOMPARE(f.txtDny->text(), QString("8"));
        QCOMPARE(f.txtUbytOd->text(), QString());
        // With no accommodation start stored, the accommodation days show 8, the same number as
        // the tour's days.
        QCOMPARE(f.txtUbytDny->text(), QString("8"));
        QCOMPARE(f.txtCena->text(), QString("12500,5"));
        auto skupina = [](QLineEdit *a, QLineEdit *b, QLineEdit *c, QLineEdit *d) {
            return QStringList{a->text(), b->text(), c->text(), d->text()}.join('/');
        };
        // Each group reads capacity/taken/reserved/free, and free is the first less the other two:
        // 50 - 5 - 4 = 41. The bus and own transport groups add up to the total column by column:
        // 40 + 10, 3 + 2, 4 + 0 and 33 + 8.
        QCOMPARE(skupina(f.txtPocetMist, f.txtObsazeno, f.txtRezervace, f.txtVolne), QString("50/5/4/41"));
        QCOMPARE(skupina(f.txtPocetMistA, f.txtObsazenoA, f.txtRezervaceA, f.txtVolneA), QString("40/3/4/33"));
        QCOMPARE(skupina(f.txtPocetMistV, f.txtObsazenoV, f.txtRezervaceV, f.txtVolneV), QString("10/2/0/8"));
        QVERIFY(f.chkPojisteni->isChecked());
        QVERIFY(!f.chkVlDoprava->isChecked());
        QCOMPARE(f.txtStav->text(), QString("A"));
        QCOMPARE(seznam(f), (QStringList{"Hotel Adria", "Penzion O'Neil"}));
        // An update starts on the tour's code, a new tour on its state and a view on Konec.
        QCOMPARE(QApplication::focusWidget(), f.txtKod);
        QVERIFY(!f.Zmeneno());
        // Enter and Down move on, Up back.
        QTest::keyClick(f.txtKod, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txtNazev);
        QTest::keyClick(f.txtNazev, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.txtOd);
        QTest::keyClick(f.txtOd, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.txtNazev);
        // Esc means nothing while editing.
        QTest::keyClick(f.txtNazev, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QVERIFY(p.shown.isEmpty());

        // Accommodation days from the accommodation dates; a tour without reservations.
        db().Execute("update k_katalog set ubytod='2011-07-02', ubytdo='2011-07-06', cena=0 where inter=500");
        // The split of reservations comes from these rows and not from the counter in k_katalog:
        // with the rows gone, both parts read 0 although the tour's own rezervace is untouched.
        db().Execute("delete from k_rezervace");
        frmZajezd g;
        g.Aktualizace(Zajezd500);
        g.setFunkce(1);
        // The second form is loaded without being shown, which is enough for reading its fields.
        QVERIFY(g.Form_Load());
        // Both end days count: 2 July to 6 July is 5 days.
        QCOMPARE(g.txtUbytDny->text(), QString("5"));
        // A price of 0 is shown as an empty box, and an empty box is stored as 0 again.
        QCOMPARE(g.txtCena->text(), QString());
        QCOMPARE(g.txtRezervaceA->text() + g.txtRezervaceV->text(), QString("00"));
    }

    // A key without a row: the editor says so and does not open.
    void chybiZajezd()
    {
        ScriptedPrompt p;
        // exec() blocks until the dialog ends, so the answer has to be queued before it.
        p.answer(Prompt::Ok);
        frmZajezd f;
        f.Aktualizace(4242);
        f.setFunkce(1);
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        QCOMPARE(p.texts(), QStringList{"Zájezd nebyl v katalogu nalezen."});
        QVERIFY(!f.isVisible());
    }

    // A new tour: empty, its state's accommodations unticked; saved twice it is one row.
    void novyZajezd()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmZajezd f;
        // The type has no field in the form; what is set here is what the insert stores in typ.
        f.setTyp("Z");
        f.setFunkce(0);
        ukaz(f);
        QCOMPARE(f.windowTitle(), QString("Navedení zájezdu"));
        QCOMPARE(f.cmbStat->currentIndex(), -1);
        QCOMPARE(f.txtVolneV->text(), QString("0"));
        QCOMPARE(f.lstUbytovani->count(), 0);
        QCOMPARE(QApplication::focusWidget(), f.cmbStat);
        // The price list belongs to a stored tour, so before the first save the button only gives
        // a message.
        QTest::mouseClick(f.cmdCenik, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Zájezd dosud nebyl uložen. Uložte změny a akci opakujte."});
        QCOMPARE(p.shown.last().title, QString("Kelvor CK"));
        // Starts the record of prompts afresh, so the later checks that nothing was shown do not
        // count the price list message.
        p.clear();

        f.cmbStat->setFocus();
        vyber(f.cmbStat, "HR");
        // The accommodations follow the chosen state at once, before the focus leaves the box.
        QCOMPARE(seznam(f), (QStringList{"Hotel Adria", "Penzion O'Neil"}));
        vypln(f.txtNazev, "Brela", f.txtOd);
        vypln(f.txtOd, "1.8.2011", f.txtDo);
        vypln(f.txtDo, "10.8.2011", f.txtDny);
        // 1 August to 10 August with both ends counted is 10 days. The end date also fills the
        // empty accommodation end.
        QCOMPARE(f.txtDny->text(), QString("10"));
        QCOMPARE(f.txtUbytDo->text(), QString("10.08.2011"));
        vypln(f.txtCena, "9900,50", f.txtPocetMist);
        QCOMPARE(f.txtCena->text(), QString("9900,5"));
        // The total capacity fills the empty bus capacity, so own transport is left with 40 - 40 =
        // 0 places and the free places read 40 in all, 40 in the bus.
        vypln(f.txtPocetMist, "40", f.txtPocetMistA);
        QCOMPARE(f.txtPocetMistA->text(), QString("40"));
        QCOMPARE(f.txtVolne->text() + "/" + f.txtVolneA->text() + "/" + f.txtPocetMistV->text(), QString("40/40/0"));
        polozka(f, "Hotel Adria")->setCheckState(Qt::Checked);
        QVERIFY(f.Zmeneno());
        // Another state of a new tour is not asked about.
        f.txtKod->setFocus();
        QVERIFY(p.shown.isEmpty());

        klikni(f.cmdUlozit);
        QVERIFY(p.shown.isEmpty());
        QVERIFY(!f.Zmeneno());
        // The key exists once the tour is saved; before that InterZajezdu() is 0. It is kept here
        // to find the row after the second save.
        const int inter = f.InterZajezdu();
        QVERIFY(inter > 0);
        // Hotel Adria has two units in its templates, each with 2 beds and 1 extra bed, which
        // makes 2 * 3 = 6 rows.
        QCOMPARE(luzka(inter), 6);
        vypln(f.txtNazev, "Brela 2", f.txtOd);
        // A field left through a button's shortcut gets its rule before the save.
        napis(f.txtPocetMist, "45");
        // click() does not move the focus, so the capacity field gets no focus change before the
        // save. The stored 45 free places (45 - 0 - 0) show that its rule ran all the same.
        f.cmdOK->click();
        QVERIFY(!f.isVisible());
        // The second save has to update the row the first one inserted; a second insert would give
        // 2 here.
        QCOMPARE(db().Scalar("select count(*) from k_katalog where nazev like 'Brela%'").toInt(), 1);
        QCOMPARE(katalog("nazev", inter).toString(), QString("Brela 2"));
        QCOMPARE(katalog("pocetmist", inter).toInt(), 45);
        QCOMPARE(katalog("volne", inter).toInt(), 45);
        QCOMPARE(katalog("typ", inter).toString(), QString("Z"));
        QCOMPARE(katalog("nahradnici", inter).toInt(), 0);
        // Currency counts in ten-thousandths: 9900.5 * 10000 = 99005000.
        QCOMPARE(Currency::fromVariant(katalog("cena", inter)), Currency::fromRaw(99005000));
        // Nobody typed an accommodation start; it was filled from the start of the tour.
        QCOMPARE(katalog("ubytod", inter).toDate(), QDate(2011, 8, 1));
        QCOMPARE(luzka(inter), 6);
        QVERIFY(p.shown.isEmpty());
    }

    // The dates must be there; a failing save keeps the fields and gives the new key back.
    void chybyUlozeni()
    {
        ScriptedPrompt p;
        frmZajezd f;
        f.setTyp("Z");
        f.setFunkce(0);
        ukaz(f);
        // The state is chosen first so that the refusal checked next can only be about the missing
        // dates.
        vyber(f.cmbStat, "HR");
        p.answer(Prompt::Ok);
        klikni(f.cmdUlozit);
        QCOMPARE(p.texts(), QStringList{"Termín zájezdu musí být vyplněn. Údaje nebudou uloženy"});
        p.clear();
        vypln(f.txtOd, "1.8.2011", f.txtDo);
        vypln(f.txtDo, "8.8.2011", f.txtNazev);
        // Without a ticked accommodation the save would write no beds and the trigger set up below
        // would never fire.
        polozka(f, "Hotel Adria")->setCheckState(Qt::Checked);
        // The trigger makes the insert of a bed fail inside the save. PostgreSQL needs a function
        // for it, SQLite takes the body in the trigger itself.
        if (TestDatabaze::postgres()) {
            db().Execute("create function odmitni() returns trigger as $$ begin raise exception 'lůžko odmítnuto'; "
                         "end $$ language plpgsql");
            db().Execute("create trigger odmitni before insert on k_ubytovani for each row execute function odmitni()");
        } else {
            db().Execute("create trigger odmitni before insert on k_ubytovani begin "
                         "select raise(abort, 'lůžko odmítnuto'); end");
        }
        p.answer(Prompt::Ok);
        // The trigger's words go to the log; the clerk reads the Czech sentence.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*lůžko odmítnuto",
                                                              QRegularExpression::DotMatchesEverythingOption));
        // The ignored warning is matched across line breaks and has to be announced before this
        // click, which is what logs it.
        klikni(f.cmdOK);
        QVERIFY(f.isVisible());
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].text, QString(ChybaUlozeni) + "\n" + Chyba::DatabazeOdmitla);
        // The key is back to 0, so the retry inserts the tour again and does not update a row that
        // was rolled back.
        QCOMPARE(f.InterZajezdu(), 0);
        QVERIFY(f.Zmeneno());
        QCOMPARE(f.txtOd->text(), QString("01.08.2011"));
        // Only tour 500 is left: the new tour's row went with the beds that could not be written.
        QCOMPARE(db().Scalar("select count(*) from k_katalog").toInt(), 1);
        QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), 0);
        QVERIFY(!db().inTransaction());
        // PostgreSQL wants the table named when a trigger is dropped, SQLite does not.
        db().Execute(TestDatabaze::postgres() ? "drop trigger odmitni on k_ubytovani" : "drop trigger odmitni");
        p.clear();
        klikni(f.cmdOK);
        QTRY_VERIFY(!f.isVisible());
        // Tour 500 and the new tour; the failed attempt left no row behind.
        QCOMPARE(db().Scalar("select count(*) from k_katalog").toInt(), 2);
        QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), 6);
        QVERIFY(p.shown.isEmpty());
    }

    // An update writes what the editor shows, and leaves what the contracts keep.
    void aktualizace()
    {
        ScriptedPrompt p;
        frmZajezd f;
        f.Aktualizace(Zajezd500);
        f.setFunkce(1);
        // Set on purpose for a stored tour: the type belongs to the insert, so the row has to keep
        // its own "P".
        f.setTyp("Z");
        ukaz(f);
        // A contract saved at another station after the editor read the tour.
        {
            auto druha = m_t->otevri();
            druha->Execute("update k_katalog set obsazeno=7, volne=pocetmist-7-rezervace where inter=500");
        }
        // A name pasted with a tab and line breaks is one line, without the break that ends it.
        f.txtNazev->setFocus();
        f.txtNazev->selectAll();
        QApplication::clipboard()->setText("Makarska's\r\nriviéra\tléto\n");
        QTest::keyClick(f.txtNazev, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.txtNazev->text(), QString("Makarska's riviéra léto"));
        vypln(f.txtPocetMist, "52", f.txtPocetMistA);
        // The form counts with the counters it read, 52 - 5 - 4 = 43, as it does not know yet of
        // the contract saved elsewhere.
        QCOMPARE(f.txtVolne->text(), QString("43"));
        vypln(f.txtUbytOd, "", f.txtKod);
        for (const char *u : {"Hotel Adria", "Penzion O'Neil"})
            polozka(f, u)->setCheckState(Qt::Checked);
        klikni(f.cmdUlozit);
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(katalog("nazev").toString(), QString("Makarska's riviéra léto"));
        QCOMPARE(katalog("pocetmist").toInt(), 52);
        // The save counts the free places from the counters stored at that moment, 7 taken and 4
        // reserved, and not from the 43 shown. Writing the form's number would give back the two
        // places the other station sold.
        QCOMPARE(katalog("volne").toInt(), 52 - 7 - 4);
        QCOMPARE(katalog("obsazeno").toInt(), 7);
        QCOMPARE(katalog("rezervace").toInt(), 4);
        QCOMPARE(katalog("nahradnici").toInt(), 2);
        QCOMPARE(katalog("typ").toString(), QString("P"));
        QVERIFY(katalog("ubytod").isNull());
        QCOMPARE(Currency::fromVariant(katalog("cena")), Currency::fromRaw(125005000));
        QCOMPARE(db().Scalar("select count(*) from k_katalog").toInt(), 1);
        // The ticked accommodations got their beds; the apostrophe went in as written.
        QCOMPARE(luzka(Zajezd500, "Hotel Adria"), 6);
        QCOMPARE(luzka(Zajezd500, "Penzion O'Neil"), 3);
    }

    // Every column the editor writes, after the insert and after an update that changes each.
    void celyRadek()
    {
        // Turns the row into "column=value" texts, so a failing comparison names the column. It
        // gives an empty list when the tour is not there.
        const auto radek = [](int Inter) {
            // "do" stays in quotes because it is a reserved word in PostgreSQL.
            QSqlQuery q = db().OpenRecordset(
                "select Stat, Ident, Nazev, Od, \"do\", Dny, Cena, Stav, PocetMist, PocetMistA, Obsazeno, Rezervace, "
                "Volne, Pojisteni, VlDoprava, Dopravce, Ridic, Pruvodce, Pozn, Typ, UbytOd, UbytDo from K_Katalog "
                "where Inter=?", {Inter});
            QStringList out;
            if (!q.next())
                return out;
            for (int i = 0; i < q.record().count(); ++i) {
                // The databases report column names in different letter case, so names are brought
                // to lower case before they are compared.
                const QString sloupec = q.record().fieldName(i).toLower();
                // Dates and the price are converted by type, so the text does not depend on how a
                // driver returns them. A NULL gets a word of its own to differ from an empty text.
                const QVariant v = q.value(i);
                QString t = v.toString().trimmed();
                if (v.isNull())
                    t = "NULL";
                else if (QStringList{"od", "do", "ubytod", "ubytdo"}.contains(sloupec))
                    t = v.toDate().toString("dd.MM.yyyy");
                else if (sloupec == "cena")
                    t = Currency::fromVariant(v).toText();
                out << sloupec + "=" + t;
            }
            return out;
        };
        Zajezd z = zajezdKUlozeni();
        z.Stav = "A";
        z.UbytOd = QDate(2011, 8, 2);
        z.UbytDo = QDate(2011, 8, 9);
        z.Cena = Currency::fromRaw(99005000);
        z.PocetMistA = 35;
        z.Pojisteni = true;
        z.Dopravce = "Autobusy Novák";
        z.Ridic = "Karel Řidič";
        z.Pruvodce = "Jana Průvodcová";
        z.Pozn = "Pas s sebou";
        // Inserts the tour and leaves its new key in z.Inter, which the reads and the update below
        // use.
        ZapisZajezd(db(), z, {});
        QCOMPARE(radek(z.Inter),
                 (QStringList{"stat=HR", "ident=HR02", "nazev=Brela", "od=01.08.2011", "do=10.08.2011", "dny=10",
                              "cena=9900,5", "stav=A", "pocetmist=40", "pocetmista=35", "obsazeno=0", "rezervace=0",
                              "volne=40", "pojisteni=1", "vldoprava=0", "dopravce=Autobusy Novák",
                              "ridic=Karel Řidič", "pruvodce=Jana Průvodcová", "pozn=Pas s sebou", "typ=Z",
                              "ubytod=02.08.2011", "ubytdo=09.08.2011"}));

        // The save looks a chosen state up in the register, so IT has to be there before the tour
        // can be moved to it.
        db().Execute("insert into k_staty (inter, stat, popis) values (300, 'IT', 'Itálie')");
        z.Stat = "IT";
        z.Ident = "IT07";
        z.Nazev = "Řím";
        z.Od = QDate(2011, 9, 1);
        z.Do = QDate(2011, 9, 7);
        z.Dny = 7;
        z.Cena = Currency::fromUnits(12000);
        z.Stav = "Z";
        z.PocetMist = 30;
        z.PocetMistA = 25;
        z.Pojisteni = false;
        z.VlDoprava = true;
        z.Dopravce = "Letecky";
        z.Ridic = "Petr";
        z.Pruvodce = "Eva";
        z.Pozn = "Bez pasu";
        z.UbytOd = QDate(2011, 9, 2);
        z.UbytDo = QDate(2011, 9, 6);
        // Names the inputs the update is to write, so a field changed above has to be listed here
        // too. Volne is not an input: it follows the capacity, 30 - 0 - 0 = 30.
        z.Zmeneno = {"Stat", "Ident", "Nazev", "Od", "Do", "Dny", "Cena", "Stav", "PocetMist", "PocetMistA",
                     "Pojisteni", "VlDoprava", "Dopravce", "Ridic", "Pruvodce", "Pozn", "UbytOd", "UbytDo"};
        ZapisZajezd(db(), z, {});
        QCOMPARE(radek(z.Inter),
                 (QStringList{"stat=IT", "ident=IT07", "nazev=Řím", "od=01.09.2011", "do=07.09.2011", "dny=7",
                              "cena=12000", "stav=Z", "pocetmist=30", "pocetmista=25", "obsazeno=0", "rezervace=0",
                              "volne=30", "pojisteni=0", "vldoprava=1", "dopravce=Letecky", "ridic=Petr",
                              "pruvodce=Eva", "pozn=Bez pasu", "typ=Z", "ubytod=02.09.2011", "ubytdo=06.09.2011"}));
    }

    // Beds follow the ticks: created once from the template, kept while ticked, gone when not.
    void luzkaZajezdu()
    {
        Zajezd z = zajezdKUlozeni();
        // Each entry is the stored name of an accommodation and whether it is ticked; a third
        // value, used further down, says that the clerk agreed to lose booked beds.
        ZapisZajezd(db(), z, {{"Hotel Adria", true}, {"Penzion O'Neil", false}});
        QVERIFY(z.Inter > 0);
        QSqlQuery q = db().OpenRecordset("select triditjednotka, jednotka, interzak from k_ubytovani where interkat=" +
                                         QString::number(z.Inter) + " order by triditjednotka");
        QStringList radky;
        while (q.next())
            radky << q.value(0).toString() + q.value(1).toString() + "/" + q.value(2).toString();
        // Three rows for each of the two units, 2 beds and 1 extra bed, all with interzak 0, which
        // means that nobody has the bed.
        QCOMPARE(radky, (QStringList{"1Pokoj 1/0", "1Pokoj 1/0", "1Pokoj 1/0", "2Pokoj 2/0", "2Pokoj 2/0", "2Pokoj 2/0"}));
        // A template changed since: the tour keeps the beds it has.
        db().Execute("update f_ubytovani set luzka=5 where ubytovani='Hotel Adria'");
        // Gives the three beds of the first unit a customer; the three of the second stay free.
        db().Execute("update k_ubytovani set interzak=11 where interkat=" + QString::number(z.Inter) +
                     " and triditjednotka=1");
        ZapisZajezd(db(), z, {{"Hotel Adria", true}, {"Penzion O'Neil", true}});
        // Still the beds from the first save: building them again from the changed template would
        // give 2 * (5 + 1) = 12 and lose the bookings.
        QCOMPARE(luzka(z.Inter, "Hotel Adria"), 6);
        QCOMPARE(luzka(z.Inter, "Penzion O'Neil"), 3);
        // Beds of another state's accommodation, not in the list, stay.
        db().Execute("insert into k_ubytovani (interkat, ubytovani, interzak) values (" + QString::number(z.Inter) +
                     ", 'Chata', 0)");
        // Its booked bed goes only when the clerk was asked.
        try {
            ZapisZajezd(db(), z, {{"Hotel Adria", false}, {"Penzion O'Neil", true}});
            QFAIL("a booked bed deleted unasked");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description,
                     QString("Někteří zákazníci mezitím dostali rezervaci ubytování „Hotel Adria“ na jiné stanici."));
        }
        // The refusal leaves the free beds in place too, so nothing of the accommodation is half
        // removed.
        QCOMPARE(luzka(z.Inter, "Hotel Adria"), 6);
        ZapisZajezd(db(), z, {{"Hotel Adria", false, true}, {"Penzion O'Neil", true}});
        QCOMPARE(luzka(z.Inter, "Hotel Adria"), 0);
        // Three beds of Penzion O'Neil and the one of Chata.
        QCOMPARE(luzka(z.Inter), 4);
        // A state without templates or an unknown one creates nothing.
        VytvorLuzka(db(), z.Inter, "XX", "Hotel Adria");
        // CZ has templates for Chata only, so Hotel Adria gets nothing under it.
        VytvorLuzka(db(), z.Inter, "CZ", "Hotel Adria");
        QCOMPARE(luzka(z.Inter), 4);
    }

    // Unticking an accommodation with a booked bed asks; No ticks it again.
    void odskrtnuti()
    {
        // Hotel Adria gets one booked and one free bed, Penzion O'Neil a free one, so just the
        // first has a reason to ask.
        db().Execute("insert into k_ubytovani (interkat, ubytovani, triditjednotka, jednotka, interzak) values "
                     "(500, 'Hotel Adria', 1, 'Pokoj 1', 11), (500, 'Hotel Adria', 1, 'Pokoj 1', 0), "
                     "(500, 'Penzion O''Neil', 3, 'Pokoj A', 0)");
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        QCOMPARE(seznam(f), (QStringList{"Hotel Adria+", "Penzion O'Neil+"}));
        polozka(f, "Penzion O'Neil")->setCheckState(Qt::Unchecked);
        QVERIFY(p.shown.isEmpty());
        p.answer(Prompt::No);
        polozka(f, "Hotel Adria")->setCheckState(Qt::Unchecked);
        QCOMPARE(p.texts(), QStringList{"Někteří zákazníci již mají rezervaci ubytování. Opravdu zrušit?"});
        // The answer No put the tick of Hotel Adria back; Penzion O'Neil, unticked without a
        // question, stays unticked.
        QCOMPARE(seznam(f), (QStringList{"Hotel Adria+", "Penzion O'Neil"}));
        p.answer(Prompt::Yes);
        polozka(f, "Hotel Adria")->setCheckState(Qt::Unchecked);
        QCOMPARE(seznam(f), (QStringList{"Hotel Adria", "Penzion O'Neil"}));
        klikni(f.cmdUlozit);
        // Yes covers the booked bed as well: all three rows are gone after the save.
        QCOMPARE(luzka(Zajezd500), 0);
    }

    // Station B's rooming books a bed of an accommodation that A's tour editor unticked without
    // the question (nobody was on its beds then): A's save is refused with the beds and the
    // window kept; unticked again it asks, and Ano deletes them.
    void obsazenoMezitim()
    {
        db().Execute("insert into k_ubytovani (interkat, ubytovani, triditjednotka, jednotka, interzak) values "
                     "(500, 'Penzion O''Neil', 3, 'Pokoj A', 0)");
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        // The bed is free at this moment, so no question comes and the form has no consent to pass
        // on to the save.
        polozka(f, "Penzion O'Neil")->setCheckState(Qt::Unchecked);
        QVERIFY(p.shown.isEmpty());
        // Books the bed after the untick and before the save, which is the moment the save has to
        // notice for itself.
        m_t->otevri()->Execute("update k_ubytovani set interzak=11 where interkat=500");
        p.answer(Prompt::Ok);
        klikni(f.cmdUlozit);
        QCOMPARE(p.texts(), QStringList{QString(ChybaUlozeni) + "\nNěkteří zákazníci mezitím dostali rezervaci "
                                                                 "ubytování „Penzion O'Neil“ na jiné stanici."});
        QVERIFY(f.isVisible());
        // The accommodation stays unticked after the refusal; the form keeps what the clerk did.
        QCOMPARE(seznam(f), (QStringList{"Hotel Adria", "Penzion O'Neil"}));
        QCOMPARE(luzka(Zajezd500, "Penzion O'Neil"), 1);
        p.clear();
        p.answer(Prompt::Yes);
        // The question belongs to the act of unticking, so the item is ticked first and then
        // unticked again.
        polozka(f, "Penzion O'Neil")->setCheckState(Qt::Checked);
        polozka(f, "Penzion O'Neil")->setCheckState(Qt::Unchecked);
        QCOMPARE(p.texts(), QStringList{"Někteří zákazníci již mají rezervaci ubytování. Opravdu zrušit?"});
        klikni(f.cmdUlozit);
        QCOMPARE(luzka(Zajezd500, "Penzion O'Neil"), 0);
    }

    // Another state of a stored tour is asked about; No brings back the old one, even none.
    void zmenaStatu_data()
    {
        QTest::addColumn<QString>("stat");
        QTest::newRow("a state") << "HR";
        // XX is not in the register, so the box has no entry for it and shows no choice at all.
        QTest::newRow("none") << "XX";
    }
    void zmenaStatu()
    {
        QFETCH(QString, stat);
        db().Execute("update k_katalog set stat=" + CSQL(stat) + " where inter=500");
        db().Execute("insert into k_ubytovani (interkat, ubytovani, interzak) values (500, 'Hotel Adria', 0)");
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        // The list, the ticks and the name of the state are kept here to check that No restores
        // all of them and not just the box.
        const QStringList puvodni = seznam(f);
        const QString nazev = f.txtNazevStatu->text();
        f.cmbStat->setFocus();
        vyber(f.cmbStat, "CZ");
        // The list already shows the accommodations of the new state, before the question has been
        // asked.
        QCOMPARE(seznam(f), QStringList{"Chata"});
        p.answer(Prompt::No);
        f.txtKod->setFocus();
        QCOMPARE(p.texts(), QStringList{"Pozor měníte stát zájezdu. Pokračovat?"});
        // For XX findText() gives -1, so the box has to return to no choice.
        QCOMPARE(f.cmbStat->currentIndex(), f.cmbStat->findText(stat));
        QCOMPARE(f.txtNazevStatu->text(), nazev);
        QCOMPARE(seznam(f), puvodni);
        // A refused change also takes the focus back to the state.
        QCOMPARE(QApplication::focusWidget(), f.cmbStat);
        // Yes keeps the new state; leaving again asks nothing.
        vyber(f.cmbStat, "CZ");
        p.answer(Prompt::Yes);
        f.txtKod->setFocus();
        QCOMPARE(QApplication::focusWidget(), f.txtKod);
        // The state confirmed once counts as accepted: passing through the box again adds no
        // question, so the total stays at one No and one Yes.
        f.cmbStat->setFocus();
        f.txtKod->setFocus();
        QCOMPARE(p.shown.size(), 2);
        // Closing unsaved asks; No keeps the form.
        p.answer(Prompt::No);
        QTest::mouseClick(f.cmdKonec, Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(p.shown.last().text, QString("Provedené změny nebudou zapsány. Pokračovat?"));
        p.answer(Prompt::Yes);
        QTest::mouseClick(f.cmdKonec, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        // Nothing was saved, so the tour keeps the state it had in the table, even the unknown
        // one.
        QCOMPARE(katalog("stat").toString(), stat);
    }

    // A text that is no value of its field stays as typed, and the save refuses it naming the
    // field: the stored tour is as it was.
    void spatneUdaje_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("letters in the price") << "txtCena" << "abc" << "Pole „Cena zájezdu“ neobsahuje platnou částku.";
        QTest::newRow("negative price") << "txtCena" << "-5" << "Pole „Cena zájezdu“ nesmí být záporné.";
        QTest::newRow("no such day") << "txtDo" << "31.02.2011" << "Pole „Termín zájezdu do“ neobsahuje platné datum (dd.mm.rrrr).";
        QTest::newRow("accommodation date") << "txtUbytOd" << "x" << "Pole „Ubytování od“ neobsahuje platné datum (dd.mm.rrrr).";
        // The whole-number fields have one message for a negative number, letters and a number
        // over 32767, while a price tells an unreadable text from a negative amount.
        QTest::newRow("negative capacity") << "txtPocetMist" << "-5" << "Pole „Celkem“ musí obsahovat celé číslo od 0 do 32767.";
        QTest::newRow("bus capacity in letters") << "txtPocetMistA" << "osm" << "Pole „Autobus“ musí obsahovat celé číslo od 0 do 32767.";
        QTest::newRow("days beyond the column") << "txtDny" << "40000" << "Pole „Počet dnů“ musí obsahovat celé číslo od 0 do 32767.";
    }
    void spatneUdaje()
    {
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, zprava);
        const QString sloupce = "cena, od, \"do\", ubytod, pocetmist, pocetmista, dny, volne";
        auto radek = [&] {
            QSqlQuery q = db().OpenRecordset("select " + sloupce + " from k_katalog where inter=500");
            QStringList r;
            q.next();
            // 8 is the number of columns named in sloupce; a column added there has to be counted
            // here too.
            for (int i = 0; i < 8; ++i)
                r << q.value(i).toString();
            return r;
        };
        const QStringList pred = radek();
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        // The data rows give the object name of the field, so a renamed widget would not be found.
        auto *t = f.findChild<QLineEdit *>(pole);
        vypln(t, text, f.txtKod);
        // Leaving the field does not correct or clear a text it cannot read; the refusal comes
        // only with the save.
        QCOMPARE(t->text(), text);
        p.answer(Prompt::Ok);
        klikni(f.cmdOK);
        QCOMPARE(p.texts(), QStringList{zprava});
        QVERIFY(f.isVisible());
        // The focus goes to the field at fault, so the clerk can correct it at once.
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(t->text(), text);
        QCOMPARE(radek(), pred);
    }

    // A tour needs both ends of its term: without either nothing is written.
    void termin_data()
    {
        QTest::addColumn<QDate>("od");
        QTest::addColumn<QDate>("konec");
        QTest::addColumn<QString>("zprava");
        const QString chybi = "Termín zájezdu musí být vyplněn. Údaje nebudou uloženy";
        QTest::newRow("no end") << QDate(2011, 8, 1) << QDate() << chybi;
        QTest::newRow("no start") << QDate() << QDate(2011, 8, 10) << chybi;
        QTest::newRow("neither") << QDate() << QDate() << chybi;
        // A tour that begins and ends on the same day is valid, so an equal start and end must not
        // count as a missing term.
        QTest::newRow("one day") << QDate(2011, 8, 1) << QDate(2011, 8, 1) << QString();
    }
    void termin()
    {
        QFETCH(QDate, od);
        QFETCH(QDate, konec);
        QFETCH(QString, zprava);
        Zajezd z = zajezdKUlozeni();
        z.Od = od;
        z.Do = konec;
        // An empty text means the tour passes. The same rule is then tested through ZapisZajezd,
        // which has to refuse by itself when it is called without the form.
        QCOMPARE(KontrolaZajezdu(z), zprava);
        const int pred = db().Scalar("select count(*) from k_katalog").toInt();
        try {
            ZapisZajezd(db(), z, {});
            // Reached when the save went through, so a row that expects a message fails here.
            QVERIFY(zprava.isEmpty());
            QCOMPARE(katalog("\"do\"", z.Inter).toDate(), konec);
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, zprava);
            // The refusal came before any row was inserted.
            QCOMPARE(db().Scalar("select count(*) from k_katalog").toInt(), pred);
        }
    }

    // What a clerk types in the forms' usual ways is read into the stored value (the date
    // completed with the year of the fixed clock, 2011).
    void prectenaPole_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sloupec");
        QTest::addColumn<QVariant>("hodnota");   // QDate, Currency in ten-thousandths (qint64) or int
        // Amounts are expected in ten-thousandths: 1234.56 * 10000 = 12345600. They are wrapped as
        // qint64 because the type chooses the comparison in the test.
        QTest::newRow("grouped amount, decimal comma") << "txtCena" << "1 234,56" << "cena" << QVariant(qint64(12345600));
        QTest::newRow("amount, decimal point") << "txtCena" << "99.5" << "cena" << QVariant(qint64(995000));
        QTest::newRow("no amount") << "txtCena" << "" << "cena" << QVariant(qint64(0));
        QTest::newRow("day and month") << "txtOd" << "2.7." << "od" << QVariant(QDate(2011, 7, 2));
        QTest::newRow("two-digit year") << "txtDo" << "9.7.11" << "\"do\"" << QVariant(QDate(2011, 7, 9));
        // A lone day takes both month and year from the fixed clock, 15 March 2011.
        QTest::newRow("a day alone") << "txtUbytOd" << "5" << "ubytod" << QVariant(QDate(2011, 3, 5));
        QTest::newRow("grouped number") << "txtPocetMist" << "1 234" << "pocetmist" << QVariant(1234);
    }
    void prectenaPole()
    {
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, sloupec);
        QFETCH(QVariant, hodnota);
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        vypln(f.findChild<QLineEdit *>(pole), text, f.txtKod);
        klikni(f.cmdUlozit);
        QCOMPARE(p.texts(), QStringList());
        const QVariant ulozeno = katalog(sloupec);
        // The type of the expected value decides how the column is read: as a date, as Currency or
        // as a whole number. An amount given as a plain int would fall into the last branch.
        if (hodnota.typeId() == QMetaType::QDate)
            QCOMPARE(ulozeno.toDate(), hodnota.toDate());
        else if (hodnota.typeId() == QMetaType::LongLong)
            QCOMPARE(Currency::fromVariant(ulozeno).raw(), hodnota.toLongLong());
        else
            QCOMPARE(ulozeno.toInt(), hodnota.toInt());
    }

    // A stored price of four decimals is shown whole and kept while its box is not typed into,
    // also after the focus passed through; a typed price is taken to the haléř.
    void cenaJakoUlozena()
    {
        // Four decimals is finer than a typed price may be, so any reformatting of the box would
        // show as a changed value.
        db().Execute("update k_katalog set cena=1250.1255 where inter=500");
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        QCOMPARE(f.txtCena->text(), QString("1250,1255"));
        f.txtCena->setFocus();
        f.txtKod->setFocus();
        QCOMPARE(f.txtCena->text(), QString("1250,1255"));
        f.txtCena->setFocus();
        zavriOznameni();
        // Alt+U is handled after the key event, so the spy lets the test wait for the button's
        // click before it reads the table.
        QSignalSpy ulozit(f.cmdUlozit, &QPushButton::clicked);
        QTest::keyClick(f.txtCena, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(ulozit.count(), 1);
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(Currency::fromVariant(katalog("cena")), Currency::fromRaw(12501255));
        // The window is made active again after the save, because the next typing depends on focus
        // events.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        vypln(f.txtCena, "1250,125", f.txtKod);
        // The half goes up: 1250,125 lies midway between 1250,12 and 1250,13 and becomes 1250,13,
        // stored as 12501300 ten-thousandths.
        QCOMPARE(f.txtCena->text(), QString("1250,13"));
        klikni(f.cmdUlozit);
        QCOMPARE(Currency::fromVariant(katalog("cena")), Currency::fromRaw(12501300));
        QVERIFY(p.shown.isEmpty());
    }

    // Values stored as NULL stay NULL through a save, and a state or code stored with blanks
    // keeps them; one typed is written alone.
    void nullTexty()
    {
        db().Execute("update k_katalog set dopravce=null, pruvodce=null, pozn=null, stav=null, dny=null, cena=null, "
                     "pojisteni=null, vldoprava=null, pocetmista=null where inter=500");
        db().Execute("update k_katalog set stat='HR ' where inter=500");
        // Tells NULL from an empty text. The order matters: the nine columns set to NULL come
        // first, then stat, and ridic last, so the checks below can cut the list by position.
        const auto texty = [] {
            QStringList out;
            for (const char *c : {"dopravce", "pruvodce", "pozn", "stav", "dny", "cena", "pojisteni", "vldoprava",
                                  "pocetmista", "stat", "ridic"})
                out << (katalog(c).isNull() ? QString("NULL") : katalog(c).toString());
            return out;
        };
        const QStringList pred = texty();
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        klikni(f.cmdUlozit);
        QCOMPARE(texty(), pred);
        // Makes sure the nine columns really were NULL at the start; otherwise the comparison
        // above would prove little.
        QCOMPARE(pred.mid(0, 9), QStringList(9, "NULL"));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        vypln(f.txtRidic, "Novák", f.txtKod);
        klikni(f.cmdUlozit);
        // The first ten values are unchanged and the last one, ridic, is the typed name.
        QCOMPARE(texty(), pred.mid(0, 10) << "Novák");
        QVERIFY(p.shown.isEmpty());
    }

    // A stored tour beyond what may be typed (no dates, negative counts and price, stale free
    // places) saves back as it is with another field changed; a value typed in place of one of
    // them is checked, and a new total capacity counts the free places again.
    void ulozenoMimoKontroly_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zprava");
        // With no field named, the row is saved with its stored -1, -3 and -0.3333: values the
        // clerk did not touch are not checked.
        QTest::newRow("another field") << "" << "" << "";
        QTest::newRow("days") << "txtDny" << "-2" << "Pole „Počet dnů“ musí obsahovat celé číslo od 0 do 32767.";
        QTest::newRow("capacity") << "txtPocetMist" << "-2" << "Pole „Celkem“ musí obsahovat celé číslo od 0 do 32767.";
        QTest::newRow("bus capacity") << "txtPocetMistA" << "-2"
                                      << "Pole „Autobus“ musí obsahovat celé číslo od 0 do 32767.";
        QTest::newRow("price") << "txtCena" << "-2" << "Pole „Cena zájezdu“ nesmí být záporné.";
        // A valid new capacity replaces the stored -1 and brings the stale free places up to date.
        QTest::newRow("new capacity") << "txtPocetMist" << "20" << "";
    }
    void ulozenoMimoKontroly()
    {
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, zprava);
        // None of these values could be typed, and the 9 free places do not agree with a capacity
        // of -1.
        db().Execute("update k_katalog set od=null, \"do\"=null, ubytod=null, ubytdo=null, dny=-1, pocetmist=-1, "
                     "pocetmista=-3, cena=-0.3333, volne=9 where inter=500");
        const auto radek = [] {
            QSqlQuery q = db().OpenRecordset("select * from k_katalog where inter=500");
            q.next();
            QMap<QString, QString> r;
            for (int i = 0; i < q.record().count(); ++i)
                r.insert(q.record().fieldName(i).toLower(), q.value(i).isNull() ? "NULL" : q.value(i).toString());
            return r;
        };
        QMap<QString, QString> po = radek();
        const QMap<QString, QString> pred = po;
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        QCOMPARE(f.txtOd->text() + "|" + f.txtDny->text() + "|" + f.txtCena->text(), QString("|-1|-0,3333"));
        // The driver is changed in every case, so a save always has something to write. When
        // another field is refused, this change must not be stored either.
        vypln(f.txtRidic, "Dvořák", f.txtKod);
        if (!pole.isEmpty())
            vypln(f.findChild<QLineEdit *>(pole), text, f.txtKod);
        if (!zprava.isEmpty())
            p.answer(Prompt::Ok);
        klikni(f.cmdOK);
        QCOMPARE(p.texts(), zprava.isEmpty() ? QStringList() : QStringList{zprava});
        QCOMPARE(f.isVisible(), !zprava.isEmpty());
        if (zprava.isEmpty()) {
            po["ridic"] = "Dvořák";
            if (!pole.isEmpty()) {
                po["pocetmist"] = "20";
                // The stale 9 is replaced by 20 - 5 - 4 = 11.
                po["volne"] = QString::number(20 - 5 - 4);
            }
        }
        QCOMPARE(radek(), po);
    }

    // One input changed: it and what follows from it are written, every other column keeps what
    // another station stored after the editor read the tour: a state renamed there, yes/no values
    // of another tool (2, -1), the places a contract took (read for the free places).
    void jenZmenene_data()
    {
        QTest::addColumn<QString>("zmena");
        QTest::addColumn<QStringList>("zapsano");   // "column=value" of each column written
        // The free places use the counters the other station stored: 52 - 7 - 3 = 42.
        QTest::newRow("capacity typed") << "txtPocetMist" << QStringList{"pocetmist=52", "volne=42"};
        QTest::newRow("state chosen") << "cmbStat" << QStringList{"stat=CZ"};
        QTest::newRow("yes/no clicked") << "chkVlDoprava" << QStringList{"vldoprava=1"};
        // The days come from the end date the editor had read, 8 July, so 2 July to 8 July gives
        // 7. The accommodation start was empty and follows the typed date; the end dates keep what
        // the other station stored.
        QTest::newRow("date typed") << "txtOd" << QStringList{"od=2011-07-02", "dny=7", "ubytod=2011-07-02"};
        QTest::newRow("note edited") << "txtPoznamka" << QStringList{"pozn=u moře!"};
        QTest::newRow("nothing changed") << "" << QStringList();
    }
    void jenZmenene()
    {
        QFETCH(QString, zmena);
        QFETCH(QStringList, zapsano);
        const auto radek = [] {
            QSqlQuery q = db().OpenRecordset("select * from k_katalog where inter=500");
            q.next();
            QMap<QString, QString> r;
            for (int i = 0; i < q.record().count(); ++i) {
                const QString sloupec = q.record().fieldName(i).toLower();
                const QVariant v = q.value(i);
                r[sloupec] = v.isNull() ? "NULL"
                             : QStringList{"od", "do", "ubytod", "ubytdo"}.contains(sloupec)
                                 ? v.toDate().toString(Qt::ISODate)
                                 : sloupec == "cena" ? Currency::fromVariant(v).toText() : v.toString().trimmed();
            }
            return r;
        };
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        if (zmena == "cmbStat") {
            f.cmbStat->setFocus();
            vyber(f.cmbStat, "CZ");
            // Only queued here: the focus is still in the box, so the question comes when Alt+O
            // starts the save.
            p.answer(Prompt::Yes);
        } else if (zmena == "chkVlDoprava") {
            QTest::mouseClick(f.chkVlDoprava, Qt::LeftButton);
        } else if (zmena == "txtPoznamka") {
            f.txtPoznamka->setFocus();
            // Moves the cursor to the end without selecting, so the "!" is added to the note and
            // does not replace it.
            f.txtPoznamka->end(false);
            QTest::keyClicks(f.txtPoznamka, "!");
        } else if (!zmena.isEmpty()) {
            // The focus stays in the field, so its rule has to run as part of the save itself.
            napis(f.findChild<QLineEdit *>(zmena), zmena == "txtOd" ? "2.7.2011" : "52");
        }
        {
            auto druha = m_t->otevri();
            druha->Execute("update k_staty set stat='HX' where stat='HR'");
            // Changes every input column of the tour to a value the editor has not seen, so a
            // column written without need shows up as a difference.
            druha->Execute("update k_katalog set stat='HX', ident='B2', nazev='Druha', od='2012-01-01', \"do\"='2012-01-09', "
                           "dny=9, cena=777.5, stav='B', pocetmist=60, obsazeno=7, rezervace=3, volne=50, nahradnici=1, "
                           "pojisteni=-1, vldoprava=2, dopravce='D2', ridic='R2', pruvodce='P2', pozn='Druha', typ='Z', "
                           "pocetmista=30, ubytod='2012-01-02', ubytdo='2012-01-08' where inter=500");
        }
        // Read after the other station wrote: its row is the starting point, and just the columns
        // named in zapsano are laid over it.
        QMap<QString, QString> ocekavano = radek();
        for (const QString &z : zapsano)
            ocekavano[z.section('=', 0, 0)] = z.section('=', 1);
        QList<PrikazSql> zaznam;
        // Recording begins right before the save, so the count below does not take in the other
        // station's update or the reads of the test.
        db().Zaznam = &zaznam;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!f.isVisible());
        db().Zaznam = nullptr;
        QCOMPARE(p.texts(), zmena == "cmbStat" ? QStringList{"Pozor měníte stát zájezdu. Pokračovat?"} : QStringList());
        QCOMPARE(radek(), ocekavano);
        const auto upravy = std::count_if(zaznam.cbegin(), zaznam.cend(), [](const PrikazSql &x) {
            return x.Sql.startsWith("update k_katalog", Qt::CaseInsensitive);
        });
        // With nothing changed there must be no update of the tour at all. Otherwise one statement
        // carries the changed columns together with those that follow from them.
        QCOMPARE(upravy, zapsano.isEmpty() ? 0 : 1);
    }

    // The tour's state renamed HR -> HX by another station while the editor is open: a pick
    // refused at the question or of the state shown is no change, and the renamed code stays; a
    // state chosen and confirmed is written while it is in the register, and refused with the
    // tour unchanged and the clerk's input kept when it went meanwhile.
    void zvolenyStat_data()
    {
        QTest::addColumn<QString>("volba");
        QTest::addColumn<int>("odpoved");      // to the question; 0: none asked
        QTest::addColumn<QString>("mezitim");  // what the other station does to CZ before the save
        QTest::addColumn<QString>("stat");     // stored after the save
        QTest::newRow("pick refused") << "CZ" << int(Prompt::No) << "" << "HX";
        // Choosing HR again while HR is shown is no change, so no question comes and the save does
        // not write the old code over HX.
        QTest::newRow("state shown picked again") << "HR" << 0 << "" << "HX";
        QTest::newRow("another state confirmed") << "CZ" << int(Prompt::Yes) << "" << "CZ";
        QTest::newRow("chosen state deleted") << "CZ" << int(Prompt::Yes) << "delete from k_staty where stat='CZ'"
                                              << "HX";
        QTest::newRow("chosen state renamed") << "CZ" << int(Prompt::Yes)
                                              << "update k_staty set stat='CY' where stat='CZ'" << "HX";
    }
    void zvolenyStat()
    {
        QFETCH(QString, volba);
        QFETCH(int, odpoved);
        QFETCH(QString, mezitim);
        QFETCH(QString, stat);
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        auto druha = m_t->otevri();
        // The rename reaches both the tour and the register, so HR, which the editor still shows,
        // no longer exists anywhere.
        druha->Execute("update k_katalog set stat='HX' where stat='HR'");
        druha->Execute("update k_staty set stat='HX' where stat='HR'");
        f.cmbStat->setFocus();
        vyber(f.cmbStat, volba);
        if (odpoved) {
            p.answer(odpoved);
            f.txtKod->setFocus();
            QCOMPARE(p.texts(), QStringList{"Pozor měníte stát zájezdu. Pokračovat?"});
        }
        // Gives the save something to write in each row, and something that must be held back when
        // the state is refused.
        napis(f.txtPocetMist, "52");
        if (!mezitim.isEmpty()) {
            druha->Execute(mezitim);
            p.answer(Prompt::Ok);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        if (mezitim.isEmpty()) {
            QTRY_VERIFY(!f.isVisible());
            QCOMPARE(katalog("stat").toString().trimmed(), stat);
            QCOMPARE(katalog("pocetmist").toInt(), 52);
            return;
        }
        // last() has an entry to read even while the test is waiting: the rows that get here have
        // all been asked about the state already.
        QTRY_COMPARE(p.texts().last(), QString(ChybaUlozeni) + "\nStát „CZ“ již v číselníku není.");
        QCOMPARE(katalog("stat").toString().trimmed(), stat);
        // The refused state stops the whole save: the capacity stays at 50 and the free places at
        // 41 although 52 was typed.
        QCOMPARE(katalog("pocetmist").toInt(), 50);
        QCOMPARE(katalog("volne").toInt(), 41);
        QVERIFY(f.isVisible());
        QCOMPARE(f.cmbStat->currentText(), QString("CZ"));
        QCOMPARE(f.txtPocetMist->text(), QString("52"));
    }

    // Saved and left open, the editor writes at its next save only what was edited after the
    // first: what another station stored between them stays.
    void druheUlozeni()
    {
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        f.cmbStat->setFocus();
        vyber(f.cmbStat, "CZ");
        p.answer(Prompt::Yes);
        // Typing here takes the focus from the state, which raises the question answered just
        // above.
        vypln(f.txtPocetMist, "52", f.txtNazev);
        QTest::mouseClick(f.chkVlDoprava, Qt::LeftButton);
        klikni(f.cmdUlozit);
        // State, capacity and own transport joined into one text: "CZ", "52" and "1".
        QCOMPARE(katalog("stat").toString().trimmed() + katalog("pocetmist").toString() + katalog("vldoprava").toString(),
                 QString("CZ521"));
        {
            auto druha = m_t->otevri();
            druha->Execute("update k_katalog set stat='HR', pocetmist=60, volne=51, vldoprava=0 where inter=500");
        }
        // The name is the single input edited after the first save, so it alone may be written by
        // the second.
        napis(f.txtNazev, "Brela");
        klikni(f.cmdUlozit);
        QVERIFY(f.isVisible());
        QCOMPARE(katalog("nazev").toString(), QString("Brela"));
        // The other station's "HR", "60" and "0" survive. A form that still held its first edits
        // as changes would bring back "CZ521".
        QCOMPARE(katalog("stat").toString().trimmed() + katalog("pocetmist").toString() + katalog("vldoprava").toString(),
                 QString("HR600"));
        QCOMPARE(p.texts(), QStringList{"Pozor měníte stát zájezdu. Pokračovat?"});
    }

    // An accommodation ticked gets its beds from the templates of the tour's state as stored at
    // the save, whatever another station changed since the editor read them.
    void luzkaZUlozenychSablon_data()
    {
        QTest::addColumn<QStringList>("mezitim");
        QTest::addColumn<QStringList>("luzka");   // "order unit count" of the beds of Hotel Adria
        // Each unit has 2 beds and 1 extra bed in its template, hence 3 rows apiece.
        const QStringList obe{"1 Pokoj 1 3", "2 Pokoj 2 3"};
        QTest::newRow("nothing") << QStringList() << obe;
        // The templates are tied to the key of the state, 200, and not to its code, so a renamed
        // state still finds them.
        QTest::newRow("state renamed") << QStringList{"update k_katalog set stat='HX' where stat='HR'",
                                                      "update k_staty set stat='HX' where stat='HR'"}
                                       << obe;
        QTest::newRow("unit renamed") << QStringList{"update f_ubytovani set jednotka='Pokoj 1a' where interstat=200 and tridit=1"}
                                      << QStringList{"1 Pokoj 1a 3", "2 Pokoj 2 3"};
        // The new unit has 4 beds and no extra one, so it gives 4 rows under its own name.
        QTest::newRow("unit deleted and another at its place")
            << QStringList{"delete from f_ubytovani where interstat=200 and tridit=1",
                           "insert into f_ubytovani (interstat, tridit, ubytovani, jednotka, luzka, pristylky) values "
                           "(200, 1, 'Hotel Adria', 'Apartmán', 4, 0)"}
            << QStringList{"1 Apartmán 4", "2 Pokoj 2 3"};
        QTest::newRow("unit inserted above")
            << QStringList{"insert into f_ubytovani (interstat, tridit, ubytovani, jednotka, luzka, pristylky) values "
                           "(200, 0, 'Hotel Adria', 'Přízemí', 1, 0)"}
            << QStringList{"0 Přízemí 1", "1 Pokoj 1 3", "2 Pokoj 2 3"};
        // The first unit is parked at -1, because once the second had taken order 1 the two could
        // not be told apart by their order.
        QTest::newRow("units swapped") << QStringList{"update f_ubytovani set tridit=-1 where interstat=200 and tridit=1",
                                                      "update f_ubytovani set tridit=1 where interstat=200 and tridit=2",
                                                      "update f_ubytovani set tridit=2 where interstat=200 and tridit=-1"}
                                       << QStringList{"1 Pokoj 2 3", "2 Pokoj 1 3"};
        // 3 beds and 1 extra bed make 4; in the next case 2 beds without an extra one make 2.
        QTest::newRow("beds") << QStringList{"update f_ubytovani set luzka=3 where interstat=200 and tridit=1"}
                              << QStringList{"1 Pokoj 1 4", "2 Pokoj 2 3"};
        QTest::newRow("extra beds") << QStringList{"update f_ubytovani set pristylky=0 where interstat=200 and tridit=2"}
                                    << QStringList{"1 Pokoj 1 3", "2 Pokoj 2 2"};
        // No template carries the ticked name any more, so the tour gets no beds, and the save
        // still goes through without a message.
        QTest::newRow("accommodation renamed") << QStringList{"update f_ubytovani set ubytovani='Hotel Adriana' "
                                                              "where ubytovani='Hotel Adria'"}
                                               << QStringList();
    }
    void luzkaZUlozenychSablon()
    {
        QFETCH(QStringList, mezitim);
        QFETCH(QStringList, luzka);
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        // Ticked before the other station's changes, so beds made from what the form had read
        // would differ from the expected ones.
        polozka(f, "Hotel Adria")->setCheckState(Qt::Checked);
        {
            auto druha = m_t->otevri();
            for (const QString &sql : mezitim)
                druha->Execute(sql);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!f.isVisible());
        // Only beds without a customer are counted, which new beds have to be, grouped into the
        // "order unit count" form of the data.
        QSqlQuery q = db().OpenRecordset("select triditjednotka, jednotka, count(*) from k_ubytovani where interkat=500 "
                                         "and ubytovani='Hotel Adria' and interzak=0 group by triditjednotka, jednotka "
                                         "order by triditjednotka");
        QStringList radky;
        while (q.next())
            radky << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(' ');
        QCOMPARE(radky, luzka);
        QVERIFY(p.shown.isEmpty());
    }

    // The focus passing through every field with Tab recomputes nothing: a day count that does
    // not match the dates and an empty accommodation start are saved as stored.
    void pruchodPoli()
    {
        // 99 does not match the term of 8 days, so a recount on a mere pass of the focus would be
        // seen.
        db().Execute("update k_katalog set dny=99 where inter=500");
        const auto radek = [] {
            QSqlQuery q = db().OpenRecordset("select * from k_katalog where inter=500");
            q.next();
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << (q.value(i).isNull() ? "NULL" : q.value(i).toString());
            return r;
        };
        const QStringList pred = radek();
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        while (QApplication::focusWidget() != f.txtPoznamka)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(f.txtDny->text() + "|" + f.txtUbytOd->text(), QString("99|"));
        zavriOznameni();
        QTest::keyClick(f.txtPoznamka, Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!f.Zmeneno());
        QVERIFY(p.shown.isEmpty());
        // The whole row is compared, so a recount of any column during the pass through the fields
        // would fail here.
        QCOMPARE(radek(), pred);
        // A date typed recounts the days and fills the empty accommodation start.
        napis(f.txtOd, "2.7.2011");
        QTest::keyClick(f.txtOd, Qt::Key_Tab);
        // The same field does recount once it is typed into: 2 July to 8 July is 7 days.
        QCOMPARE(f.txtDny->text() + "|" + f.txtUbytOd->text(), QString("7|02.07.2011"));
    }

    // An accommodation stored with blanks about its name is listed trimmed and known by its
    // name as stored: ticked where the tour has its beds, its beds made and removed under it.
    void ubytovaniSMezerami()
    {
        db().Execute("update f_ubytovani set ubytovani=' Hotel Adria ' where ubytovani='Hotel Adria'");
        db().Execute("insert into k_ubytovani (interkat, ubytovani, interzak) values (500, 'Penzion O''Neil', 0)");
        ScriptedPrompt p;
        {
            frmZajezd f;
            otevriKUprave(f);
            QCOMPARE(seznam(f), (QStringList{"Hotel Adria", "Penzion O'Neil+"}));
            polozka(f, "Hotel Adria")->setCheckState(Qt::Checked);
            klikni(f.cmdOK);
            QVERIFY(!f.isVisible());
        }
        // The beds carry the name with its blanks. Under the trimmed name the next opening would
        // not match them to the template and the tick would be lost.
        QCOMPARE(luzka(Zajezd500, " Hotel Adria "), 6);
        frmZajezd f;
        otevriKUprave(f);
        QCOMPARE(seznam(f), (QStringList{"Hotel Adria+", "Penzion O'Neil+"}));
        // Booked after the form was opened, and unticking still asks: the form looks at the stored
        // beds at that moment, not at what it loaded.
        db().Execute("update k_ubytovani set interzak=11 where ubytovani=' Hotel Adria ' and triditjednotka=1");
        p.answer(Prompt::Yes);
        polozka(f, "Hotel Adria")->setCheckState(Qt::Unchecked);
        QCOMPARE(p.texts(), QStringList{"Někteří zákazníci již mají rezervaci ubytování. Opravdu zrušit?"});
        klikni(f.cmdOK);
        // The bed of Penzion O'Neil stays; the six of Hotel Adria are gone.
        QCOMPARE(luzka(Zajezd500), 1);
    }

    // Alt+O and Alt+U save without leaving the field: its rule runs first.
    void klavesyTlacitek()
    {
        ScriptedPrompt p;
        frmZajezd f;
        otevriKUprave(f);
        napis(f.txtCena, "1 234,50");
        zavriOznameni();
        QTest::keyClick(f.txtCena, Qt::Key_U, Qt::AltModifier);
        // The price is read from the field still being edited: 1234.50 * 10000 = 12345000.
        QTRY_COMPARE(Currency::fromVariant(katalog("cena")), Currency::fromRaw(12345000));
        QCOMPARE(f.txtCena->text(), QString("1234,5"));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        napis(f.txtDo, "20.7");
        QTest::keyClick(f.txtDo, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!f.isVisible());
        // "20.7" is completed to 20 July 2011, and 1 July to 20 July is 20 days, recounted before
        // the row is written.
        QCOMPARE(f.txtDny->text(), QString("20"));
        QCOMPARE(katalog("dny").toInt(), 20);
        QCOMPARE(katalog("\"do\"").toDate(), QDate(2011, 7, 20));
        QVERIFY(p.shown.isEmpty());
    }

    // OK clicked away from a changed state: Ano to the question and the click acts, once, also
    // when the question took the release of the mouse button.
    void okPoOtazce_data()
    {
        QTest::addColumn<bool>("uvolneni");
        QTest::newRow("a whole click") << true;
        QTest::newRow("the release taken by the question") << false;
    }
    void okPoOtazce()
    {
        QFETCH(bool, uvolneni);
        // The second kind of prompt swallows the release of the mouse button, so the two rows
        // differ in what OK gets to see.
        const std::unique_ptr<ScriptedPrompt> otazka =
            uvolneni ? std::make_unique<ScriptedPrompt>() : std::make_unique<OtazkaBereUvolneni>();
        ScriptedPrompt &p = *otazka;
        p.answer(Prompt::Yes);
        frmZajezd f;
        otevriKUprave(f);
        int ulozeno = 0;
        connect(&f, &QDialog::accepted, &f, [&] { ++ulozeno; });
        f.cmbStat->setFocus();
        vyber(f.cmbStat, "CZ");
        // Pressing the button takes the focus from the state, so the question opens in the middle
        // of the click. In the other row the test sends no release of its own, as the prompt has
        // used it up.
        if (uvolneni)
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        else
            QTest::mousePress(f.cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!f.isVisible());
        // Lets any event still waiting run, so a second acceptance would be counted before the
        // check for exactly one.
        QCoreApplication::processEvents();
        QCOMPARE(ulozeno, 1);
        QCOMPARE(p.texts(), QStringList{"Pozor měníte stát zájezdu. Pokračovat?"});
        QCOMPARE(katalog("stat").toString().trimmed(), QString("CZ"));
    }

    // A tour without a state is refused at its save, with the focus on the state.
    void bezStatu()
    {
        ScriptedPrompt p;
        frmZajezd f;
        f.setTyp("Z");
        f.setFunkce(0);
        ukaz(f);
        // The term is filled in so that the missing state is the one thing left to refuse.
        vypln(f.txtOd, "1.8.2011", f.txtDo);
        vypln(f.txtDo, "8.8.2011", f.txtNazev);
        p.answer(Prompt::Ok);
        klikni(f.cmdOK);
        QCOMPARE(p.texts(), QStringList{"Pole „Stát“ musí být vyplněno. Údaje nebudou uloženy"});
        QVERIFY(f.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.cmbStat);
        QCOMPARE(db().Scalar("select count(*) from k_katalog").toInt(), 1);
        Zajezd z = zajezdKUlozeni();
        // A state made of blanks counts as none, and the save function refuses it without the
        // form's help.
        z.Stat = " ";
        QVERIFY_THROWS_EXCEPTION(KelvorError, ZapisZajezd(db(), z, {}));
        QCOMPARE(db().Scalar("select count(*) from k_katalog").toInt(), 1);
    }

    // The view: nothing can be edited, only the price list, the discounts and Konec act.
    void prohlizeni()
    {
        // Just one of the two accommodations has a bed, which shows that the view lists those of
        // the tour and not all that the state offers.
        db().Execute("insert into k_ubytovani (interkat, ubytovani, interzak) values (500, 'Penzion O''Neil', 0)");
        ScriptedPrompt p;
        frmZajezd f;
        f.Aktualizace(Zajezd500);
        f.setFunkce(2);
        ukaz(f);
        QCOMPARE(f.windowTitle(), QString("Prohlížení zájezdu"));
        QCOMPARE(seznam(f), QStringList{"Penzion O'Neil+"});
        // Disabling a group box disables everything inside it, so the four boxes are checked and
        // not each field.
        for (QGroupBox *r : {f.fraM, f.fraH, f.fraD, f.fraU})
            QVERIFY(!r->isEnabled());
        QVERIFY(f.cmdUlozit->isHidden());
        QVERIFY(f.cmdOK->isHidden());
        QVERIFY(f.cmdCenik->isEnabled() && f.cmdSlevy->isEnabled() && f.cmdKonec->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f.cmdKonec);
        // Esc closes the view, while in the update window it does nothing.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QVERIFY(p.shown.isEmpty());
    }
};

// The test class is declared in this source file, so the code moc generates for its Q_OBJECT has
// to be included at the end.
QTEST_MAIN(TestZajezd)
#include "tst_zajezd.moc"
