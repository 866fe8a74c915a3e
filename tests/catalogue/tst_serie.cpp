/*
 * Tests the making of a series of tours, from the parameters through the generated rows to the
 * stored tours and their beds. The first tests call the functions directly: KontrolaSerie checks
 * the parameters, GenerujZajezdy turns them into rows of texts and UlozSerii writes the rows. The
 * later ones drive the two forms, where frmZajezdGen collects the parameters and opens
 * frmZajezdGenPreh, which saves. Each test starts on a new database filled by naplnKatalog and on
 * a fixed day. Modal forms get their steps through naModalnim before exec() or the click that
 * opens them.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include "helpers/Clock.h"
#include "helpers/Currency.h"
#include "core/data/Database.h"
#include "DataKatalogu.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "catalogue/data/SerieZajezdu.h"
#include "SouboryObrazku.h"
#include "TestDatabaze.h"
#include "catalogue/frmZajezdGen.h"
#include "catalogue/frmZajezdGenPreh.h"

// Shortens each row to "dd.mm-dd.mm", since the first five characters of a date text are its day
// and month; a whole series can then be compared as one short list.
static QStringList terminy(const QList<QStringList> &radky)
{
    QStringList t;
    for (const QStringList &r : radky)
        t << r[Serie::Od].left(5) + "-" + r[Serie::Do].left(5);
    return t;
}

class TestSerie : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

    // Runs the steps in the form shown as the catalogue shows it, then closes it.
    static void veFormulari(frmZajezdGen &f, const std::function<void()> &kroky)
    {
        // Has to come before exec(), which does not return until the form is closed.
        naModalnim("frmZajezdGen", [&](QWidget *w) {
            // Moving the focus and QApplication::focusWidget() depend on an active window, so the
            // steps wait for it.
            if (QTest::qWaitForWindowActive(w))
                kroky();
            // A failed check inside kroky returns from kroky alone, so this line is still reached
            // and exec() ends.
            f.reject();
        });
        f.exec();
    }

    // Leaves out key 500, the tour that is there before a test adds its own; right after init()
    // the count is 0.
    static int novychZajezdu() { return db().Scalar("select count(*) from k_katalog where inter<>500").toInt(); }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        // Must come before naplnKatalog, which fills whatever db() gives.
        m_t->nastavJakoDb();
        naplnKatalog(db());
        // The form's offered year depends on this day: in November 2025 formulare() expects 2026.
        Clock::setFixed(QDateTime(QDate(2025, 11, 15), QTime(9, 0)));
    }
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        m_t.reset();
    }

    // A tour is listed while the period ends after the start of the one that would follow.
    void terminyZajezdu_data()
    {
        QTest::addColumn<QString>("Do");
        QTest::addColumn<QString>("Dny");
        QTest::addColumn<QString>("Offset");
        QTest::addColumn<QStringList>("ocekavane");
        // The next tour starts days - 1 + offset later, here 8 - 1 + 0 = 7. The tour of 22.06 is
        // listed because its follower would start on 29.06, before the end on 30.06.
        QTest::newRow("8 dnů") << "30.06.2026" << "8" << "0"
                               << QStringList{"01.06-08.06", "08.06-15.06", "15.06-22.06", "22.06-29.06"};
        // The follower of the tour of 22.06 would start on the closing day itself, which is not
        // before it, so that tour drops out.
        QTest::newRow("konec 29.06") << "29.06.2026" << "8" << "0"
                                     << QStringList{"01.06-08.06", "08.06-15.06", "15.06-22.06"};
        // The step is 8 - 1 + 7 = 14 days. The tour of 15.06 stays, as 29.06 is still before the
        // end; one on 29.06 would be followed on 13.07 and is left out.
        QTest::newRow("offset 7") << "30.06.2026" << "8" << "7" << QStringList{"01.06-08.06", "15.06-22.06"};
        // The step is 1 - 1 + 1 = 1 day; a tour on 04.06 would be followed on 05.06, the end, so
        // the list stops at 03.06.
        QTest::newRow("jednodenní") << "05.06.2026" << "1" << "1"
                                    << QStringList{"01.06-01.06", "02.06-02.06", "03.06-03.06"};
        QTest::newRow("začátek je konec") << "01.06.2026" << "8" << "0" << QStringList{};
        // The step is 1 - 1 + 0 = 0, with which the dates would never move on; the answer is an
        // empty list.
        QTest::newRow("krok pod 1") << "30.06.2026" << "1" << "0" << QStringList{};
    }
    void terminyZajezdu()
    {
        QFETCH(QString, Do);
        QFETCH(QString, Dny);
        QFETCH(QString, Offset);
        QFETCH(QStringList, ocekavane);
        ParametrySerie p = serieCerven();
        p.Do = Do;
        p.Dny = Dny;
        p.Offset = Offset;
        QCOMPARE(terminy(GenerujZajezdy(p)), ocekavane);
    }

    // Codes from the start code with the year; the accommodation shifted; the other values.
    void radky()
    {
        ParametrySerie p = serieCerven();
        p.Od = "01.01.2026";
        p.Do = "31.12.2027";
        p.UbytovaniPlus = "1";
        p.UbytovaniMinus = "-1";
        p.Dny = "8";
        // Makes the step 8 - 1 - 4 = 3 days, so tours overlap and two years give well over a
        // hundred rows.
        p.Offset = "-4";
        const QList<QStringList> r = GenerujZajezdy(p);
        // Also guards the reading of r[99] below.
        QVERIFY(r.size() > 100);
        QCOMPARE(r[0][Serie::Kod], QString("01/26"));
        QCOMPARE(r[1][Serie::Kod], QString("02/26"));
        // The number is padded to two digits but not cut to them, so the hundredth code is simply
        // longer.
        QCOMPARE(r[99][Serie::Kod], QString("100/26"));
        // Both shifts are added with their sign: the start 01.01 + 1 is 02.01, the end 08.01 - 1
        // is 07.01.
        QCOMPARE(r[0][Serie::UbytOd] + "-" + r[0][Serie::UbytDo], QString("02.01.2026-07.01.2026"));
        QCOMPARE(r[1][Serie::Od], QString("04.01.2026"));
        // One whole row in the order of the Serie columns; a column added or moved there has to be
        // followed here.
        QCOMPARE(r[0], (QStringList{"0", "HR", "01/26", "Makarska", "01.01.2026", "08.01.2026", "8", "02.01.2026",
                                    "07.01.2026", "9900,50", "A", "40", "40", "A", "N", "Bus s.r.o.", "", "", "X"}));
    }

    // The checks in their order, with their texts.
    void kontroly_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("hodnota");
        QTest::addColumn<QString>("zprava");
        const QString zaklad = "Základní údaje musí být vyplněny.\n(Stát, Kód, Rok, Datum od, Datum do, Počet dnů)";
        const QString krok = "Počet dnů zájezdu a počet dnů mezi zájezdy není zadán správně.";
        QTest::newRow("bez státu") << "Stat" << "" << zaklad;
        QTest::newRow("bez kódu") << "Kod" << "" << zaklad;
        QTest::newRow("bez konce") << "Do" << "" << zaklad;
        QTest::newRow("dny 0") << "Dny" << "0" << "Počet dnů zájezdu musí být vyšší než 0.";
        // Letters get the same refusal as zero days, not a message of their own.
        QTest::newRow("dny písmena") << "Dny" << "abc" << "Počet dnů zájezdu musí být vyšší než 0.";
        // With 3 days the step is 3 - 1 - 3 = -1. An offset of -2 gives 0 and is refused too,
        // while -1 gives 1, the smallest step accepted.
        QTest::newRow("3 a -3") << "Offset" << "-3" << krok;
        QTest::newRow("3 a -2: krok 0") << "Offset" << "-2" << krok;
        QTest::newRow("3 a -1") << "Offset" << "-1" << "";
        QTest::newRow("začátek po konci") << "Od" << "01.07.2026" << "Datum začátku zájezdu je vyšší než datum ukončení.";
        // Equal dates pass, as the check refuses just a start later than the end.
        QTest::newRow("začátek je konec") << "Od" << "30.06.2026" << "";
    }
    void kontroly()
    {
        QFETCH(QString, pole);
        QFETCH(QString, hodnota);
        QFETCH(QString, zprava);
        ParametrySerie p = serieCerven();
        // The step cases in the data are worked out for 3 days; the row's own value is set
        // afterwards and may replace this one.
        p.Dny = "3";
        // Picks the member to overwrite by the name in the row. Offset is the fallback, so a row
        // for a further field needs a branch here, or it would change the offset instead.
        QString ParametrySerie::*cil = pole == "Stat" ? &ParametrySerie::Stat
                                     : pole == "Kod"  ? &ParametrySerie::Kod
                                     : pole == "Do"   ? &ParametrySerie::Do
                                     : pole == "Dny"  ? &ParametrySerie::Dny
                                     : pole == "Od"   ? &ParametrySerie::Od
                                                      : &ParametrySerie::Offset;
        p.*cil = hodnota;
        QCOMPARE(KontrolaSerie(p), zprava);
    }

    // Every tour not deleted, all places free, with the beds of the ticked accommodation.
    void ulozeni()
    {
        QList<QStringList> r = GenerujZajezdy(serieCerven());
        // The deleted row stays in the list and keeps its code, which is why the codes stored are
        // 01, 03 and 04.
        r[1][Serie::StavRadku] = StavRadku::Smazany;
        // An empty bus capacity is stored as 0, seen in the eighth value of tour 03/26.
        r[2][Serie::PocetMistA] = "";
        UlozSerii(db(), r, "Z", {"Hotel Adria"});
        QSqlQuery q = db().OpenRecordset("select inter, ident, typ, pocetmist, volne, obsazeno, rezervace, pocetmista, "
                                         "cena, pojisteni, vldoprava from k_katalog where inter<>500 order by ident");
        QStringList zajezdy;
        QVariantList klice;
        while (q.next()) {
            QStringList z;
            // Column 0 is the key and goes to klice; column 8 is the price, formatted through
            // Currency so that the comparison does not hang on how the database returns an amount.
            for (int i = 1; i < 11; ++i)
                z << (i == 8 ? Currency::fromVariant(q.value(i)).toDisplay() : q.value(i).toString().trimmed());
            zajezdy << z.join('/');
            klice << q.value(0);
        }
        for (const QVariant &k : klice)
            QCOMPARE(db().Scalar("select count(*) from k_ubytovani where interzak=0 and ubytovani='Hotel Adria' and "
                                 "interkat=?", {k})
                         .toInt(),
                     6);
        QCOMPARE(zajezdy, (QStringList{"01/26/Z/40/40/0/0/40/9900,50/1/0", "03/26/Z/40/40/0/0/0/9900,50/1/0",
                                       "04/26/Z/40/40/0/0/40/9900,50/1/0"}));
        // Three tours with 6 beds each make 18, so there are no beds for the deleted tour or under
        // another key.
        QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), 18);
    }

    // A wrong date is refused before anything is written; a failing insert saves nothing.
    void chyby()
    {
        QList<QStringList> r = GenerujZajezdy(serieCerven());
        // Index 2 is row 3 in the message, which counts from one. The two rows before it are good,
        // and still nothing of them may be stored.
        r[2][Serie::Do] = "31.02.2026";
        try {
            UlozSerii(db(), r, "Z", {"Hotel Adria"});
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Řádek 3: datum není zadáno správně. Zájezdy nebyly uloženy."));
        }
        QCOMPARE(novychZajezdu(), 0);

        // The third tour's key is taken already.
        db().Execute("insert into k_katalog (inter, stat, ident) values (1002, 'CZ', 'X')");
        r = GenerujZajezdy(serieCerven());
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozSerii(db(), r, "Z", {"Hotel Adria"}));
        // The one tour counted is the row inserted by hand above; the tours written before the
        // clash are taken back, and the next line checks the same for their beds.
        QCOMPARE(novychZajezdu(), 1);
        QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), 0);
    }

    // The review: a deleted row is not saved, and closing after the deletion asks first.
    void prehled()
    {
        ScriptedPrompt p;
        frmZajezdGenPreh f(serieCerven(), "Z", {});
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Four tours of June and the heading row.
        QCOMPARE(f.PEdit->Rows(), 5);
        // Answers the question asked by Delete(), so it must be queued before the call.
        p.answer(Prompt::Yes);
        f.PEdit->setRow(2);
        f.PEdit->Delete();
        // Forgets the question about the deletion, so that the list compared below holds just the
        // one about closing.
        p.clear();
        p.answer(Prompt::No);
        f.cmdEnd->click();
        QCOMPARE(p.texts(), QStringList{"Provedené změny nebudou zapsány. Pokračovat?"});
        QVERIFY(f.isVisible());
        p.answer(Prompt::Yes);
        zavriOznameni();
        f.cmdSave->click();
        QCOMPARE(p.texts().last(), QString("Generovat zájezdy do katalogu?"));
        QVERIFY(!f.isVisible());
        // Three tours other than 02/26, and the next line finds three in total: together they show
        // that the deleted one was not stored.
        QCOMPARE(db().Scalar("select count(*) from k_katalog where inter<>500 and ident<>'02/26'").toInt(), 3);
        QCOMPARE(novychZajezdu(), 3);
    }

    // Through the forms: the fields' rules, the checks, the review and its save.
    // A count, date or price that is no value stays in its field and the generation refuses
    // it naming the field: no review opens and no tour is stored.
    void spatneUdaje_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("no such day") << "txtDo" << "31.02.2026" << "Pole „do“ neobsahuje platné datum (dd.mm.rrrr).";
        QTest::newRow("letters in days") << "txtDny" << "osm" << "Pole „Dnů zájezdu“ musí obsahovat celé číslo od 0 do 32767.";
        QTest::newRow("negative places") << "txtPocetMist" << "-5" << "Pole „Celkový počet míst“ musí obsahovat celé číslo od 0 do 32767.";
        QTest::newRow("letters in the price") << "txtCena" << "9900 Kč" << "Pole „Cena“ neobsahuje platnou částku.";
    }
    void spatneUdaje()
    {
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, zprava);
        const int pred = novychZajezdu();
        ScriptedPrompt p;
        frmZajezdGen f;
        f.setTyp("Z");
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The state is filled in like the other fields, so the one value at fault is the one from
        // the row and the message must be about it.
        f.cmbStat->setCurrentIndex(f.cmbStat->findText("HR"));
        const QList<QPair<QLineEdit *, QString>> udaje{{f.txtKod, "7"}, {f.txtOd, "1.6.2026"}, {f.txtDo, "30.6.2026"},
                                                       {f.txtDny, "8"}, {f.txtPocetMist, "40"}, {f.txtCena, "9900"}};
        for (const auto &[t, hodnota] : udaje) {
            // setText() alone does not count as leaving the field. Taking the focus and giving it
            // to cmdKonec does, so the field's rule runs as it would for the clerk.
            t->setFocus();
            t->setText(t->objectName() == pole ? text : hodnota);
            f.cmdKonec->setFocus();
        }
        auto *t = f.findChild<QLineEdit *>(pole);
        // The rule for leaving the field has run by now and kept the wrong text, so the clerk can
        // see and correct it.
        QCOMPARE(t->text(), text);
        p.answer(Prompt::Ok);
        f.cmdOK->click();
        QCOMPARE(p.texts(), QStringList{zprava});
        QCOMPARE(t->text(), text);
        QVERIFY(f.isVisible());
        QCOMPARE(novychZajezdu(), pred);
    }

    // The form's keys. In a text box Enter and Down move on and leave the box read-only, Up
    // moves back; the state list moves on by Num Lock too; the check boxes, the list and the
    // buttons move on after any key, which they still get.
    void klavesy_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<int>("klavesa");
        QTest::addColumn<QString>("dalsi");
        QTest::newRow("Enter in a box") << "txtKod" << int(Qt::Key_Return) << "txtRok";
        QTest::newRow("Enter of the keypad") << "txtNazev" << int(Qt::Key_Enter) << "txtOd";
        QTest::newRow("Down in a box") << "txtDny" << int(Qt::Key_Down) << "txtUbytovaniPlus";
        QTest::newRow("Up in a box") << "txtRok" << int(Qt::Key_Up) << "txtKod";
        QTest::newRow("Num Lock in the state list") << "cmbStat" << int(Qt::Key_NumLock) << "txtKod";
        QTest::newRow("Enter in the state list") << "cmbStat" << int(Qt::Key_Return) << "txtKod";
        QTest::newRow("Space on a check box") << "chkPojisteni" << int(Qt::Key_Space) << "chkVlDoprava";
        QTest::newRow("a letter on a check box") << "chkVlDoprava" << int(Qt::Key_X) << "txtDopravce";
        QTest::newRow("Space in the list") << "lstUbytovani" << int(Qt::Key_Space) << "cmdOK";
        QTest::newRow("a letter on a button") << "cmdOK" << int(Qt::Key_A) << "cmdKonec";
    }
    void klavesy()
    {
        QFETCH(QString, pole);
        QFETCH(int, klavesa);
        QFETCH(QString, dalsi);
        ScriptedPrompt p;
        frmZajezdGen f;
        veFormulari(f, [&] {
            f.cmbStat->setCurrentIndex(f.cmbStat->findText("HR"));
            // Space ticks the current item, so the list needs one before the key is sent.
            f.lstUbytovani->setCurrentRow(0);
            auto *w = f.findChild<QWidget *>(pole);
            w->setFocus();
            QTest::keyClick(w, Qt::Key(klavesa));
            // Lets a focus move that was put off until after the key take place before it is
            // checked.
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget()->objectName(), dalsi);
            const bool mezernik = klavesa == Qt::Key_Space;
            // Leaving by Up keeps the box open for typing, unlike Enter and Down. A check box
            // starts unticked, so it is ticked after Space and not after a letter.
            if (auto *t = qobject_cast<QLineEdit *>(w))
                QCOMPARE(t->isReadOnly(), klavesa != Qt::Key_Up);
            else if (auto *c = qobject_cast<QCheckBox *>(w))
                QCOMPARE(c->isChecked(), mezernik);
            QCOMPARE(f.lstUbytovani->item(0)->checkState(), pole == "lstUbytovani" ? Qt::Checked : Qt::Unchecked);
            // A key that moves on from the state list must not change the state chosen.
            QCOMPARE(f.cmbStat->currentText(), QString("HR"));
        });
    }

    // A box left read-only takes what is typed in it when the clerk comes back.
    void psaniPoNavratu()
    {
        ScriptedPrompt p;
        frmZajezdGen f;
        veFormulari(f, [&] {
            f.txtKod->setFocus();
            QTest::keyClicks(f.txtKod, "7");
            QTest::keyClick(f.txtKod, Qt::Key_Return);
            QVERIFY(f.txtKod->isReadOnly());
            // Sent to txtRok, where Enter has moved the focus; Up leads back to txtKod.
            QTest::keyClick(f.txtRok, Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), f.txtKod);
            // Coming back does not unlock the box by itself; the first character typed does.
            QVERIFY(f.txtKod->isReadOnly());
            QTest::keyClicks(f.txtKod, "12");
            QVERIFY(!f.txtKod->isReadOnly());
            // The new text replaces the old one: "12", not "712".
            QCOMPARE(f.txtKod->text(), QString("12"));
            // The sample codes follow the typing already, before the box is left; the year is the
            // one offered by the form.
            QCOMPARE(f.lblKod->text().left(5), QString("12/26"));
        });
    }

    void formulare()
    {
        ScriptedPrompt p;
        frmZajezdGen f;
        f.setTyp("P");
        // Stays -1 if the review never opens, which the comparison after exec() would show.
        int pocetVPrehledu = -1;
        naModalnim("frmZajezdGen", [&](QWidget *w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(f.txtRok->text(), QString("2026"));
            QCOMPARE(f.cmbStat->count(), 2);
            f.cmbStat->setCurrentIndex(f.cmbStat->findText("HR"));
            QCOMPARE(f.txtNazevStatu->text(), QString("Chorvatsko"));
            QCOMPARE(f.lstUbytovani->count(), 2);
            f.lstUbytovani->item(0)->setCheckState(Qt::Checked);
            // Fills a field the way a clerk does: moving the focus away afterwards sets off the
            // rule for leaving it, on which the checks below depend.
            auto vypln = [&f](QLineEdit *t, const QString &text) {
                t->setFocus();
                t->setText(text);
                f.cmdKonec->setFocus();
            };
            vypln(f.txtKod, "7");
            vypln(f.txtRok, "25");
            // A year of two digits is completed to four, while the codes in the label keep two.
            QCOMPARE(f.txtRok->text(), QString("2025"));
            QCOMPARE(f.lblKod->text(), QString("07/25,   08/25,   09/25, ..."));
            vypln(f.txtNazev, "Makarska");
            vypln(f.txtOd, "1.6.2025");
            vypln(f.txtDo, "30.6.2025");
            QCOMPARE(f.txtOd->text(), QString("01.06.2025"));
            vypln(f.txtDny, "8");
            vypln(f.txtUbytovaniPlus, "1");
            vypln(f.txtUbytovaniMinus, "-1");
            // Derived from the other three fields: 8 days less one at the start and one at the end
            // leaves 6.
            QCOMPARE(f.txtDnyUbytovani->text(), QString("6"));
            vypln(f.txtPocetMist, "40");
            // The bus capacity was empty and takes over the total.
            QCOMPARE(f.txtPocetMistA->text(), QString("40"));
            // Valid as a number, so the field keeps it, but it makes the step 8 - 1 - 7 = 0, which
            // cmdOK refuses below.
            vypln(f.txtOffset, "-7");
            QCOMPARE(f.txtOffset->text(), QString("-7"));
            p.answer(Prompt::Ok);
            f.cmdOK->click();
            QCOMPARE(p.texts(), QStringList{"Počet dnů zájezdu a počet dnů mezi zájezdy není zadán správně."});
            QCOMPARE(p.shown[0].title, QString("Generátor zájezdů"));
            vypln(f.txtOffset, "");
            QCOMPARE(f.txtOffset->text(), QString("0"));
            // Prepared before the second click on cmdOK, because that click opens the review and
            // returns after it is closed.
            naModalnim("frmZajezdGenPreh", [&](QWidget *w) {
                auto *r = static_cast<frmZajezdGenPreh *>(w);
                // The heading row is not a tour.
                pocetVPrehledu = r->PEdit->Rows() - 1;
                QCOMPARE(r->PEdit->TMatrix(1, Serie::Kod), QString("07/25"));
                QCOMPARE(r->PEdit->TMatrix(1, Serie::UbytOd), QString("02.06.2025"));
                p.answer(Prompt::Yes);
                zavriOznameni();
                r->cmdSave->click();
            });
            f.cmdOK->click();
            // Runs after the review has closed; closing the generator as well lets exec() return.
            f.cmdKonec->click();
        });
        f.exec();
        QCOMPARE(pocetVPrehledu, 4);
        QCOMPARE(db().Scalar("select count(*) from k_katalog where typ='P' and inter<>500").toInt(), 4);
        // Four tours with 6 beds each in the one accommodation ticked: 24.
        QCOMPARE(db().Scalar("select count(*) from k_ubytovani").toInt(), 24);
    }
};

QTEST_MAIN(TestSerie)
#include "tst_serie.moc"
