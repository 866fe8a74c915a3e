/*
 * Runs the payments overview and the payment dialog against a test database and checks what the
 * user sees, what the tables hold and what is sent to print. Each test sets up its own DataPlateb
 * before it opens a form, since the forms read the database as they load. Answers to message boxes
 * and inputs are queued in ScriptedPrompt before the step that raises them. Print calls are
 * collected in the lists of Sestava and FalesnyDokument and compared as text. Tests with another
 * station use a second connection to the same database.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include "core/data/Castky.h"
#include "DataPlateb.h"
#include "TestDatabaze.h"
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "helpers/SqlText.h"
#include "payments/frmPlatba.h"
#include "payments/data/Platby.h"
#include "helpers/Chyby.h"
#include "payments/frmPlatby.h"

// The payments overview in both modes, the payment dialog and the prints.
class TestFrmPlatby : public QObject
{
    Q_OBJECT

    static void otevri(frmPlatby &f, int Funkce, int Inter)
    {
        // The mode goes before the load, because NactiPlatby takes its number as a contract key in
        // mode 0 and as a tour key in mode 1. The tests pass 500 as a contract and 100 as a tour.
        f.setFunkce(Funkce);
        f.NactiPlatby(Inter);
        f.show();
    }
    // Gives the texts of one column from top to bottom. Row 0 holds the captions, so reading
    // starts at 1 and a list without payments gives no items. The column number is asked of the
    // form, since the two modes have 9 and 16 columns.
    static QStringList sloupec(frmPlatby &f, frmPlatby::Sloupec s)
    {
        QStringList out;
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            out << f.PEdit->TMatrix(r, f.sloupec(s));
        return out;
    }
    // Finds the payment by its key in column 0, as row numbers change with the mode and the
    // selection. Setting the row also makes the tour list refill its header. QFAIL leaves just
    // this helper: the failure is recorded, but the calling test goes on with the old row.
    static void vyber(frmPlatby &f, int Inter)
    {
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            if (f.PEdit->TMatrix(r, 0) == QString::number(Inter)) {
                f.PEdit->setRow(r);
                return;
            }
        QFAIL("no such row");
    }
    // Gives the payers in list order, so one comparison covers both the texts and their order.
    static QStringList polozky(QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Payments of tour 100: one whose contract is gone, and payments of contracts 500 and 502.
    static void platbyZajezdu()
    {
        // After the table come the key, date, document number, contract, tour, amount, reversal
        // mark and payer. The document number also tells the kind of payment: above zero it is a
        // numbered document, 0 is shown as "Var.symb." and -1 as "Bez dokl.".
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 17, 500, 100, "1234.56", 0, "Ing. Novák Jan");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-11", -1, 500, 100, "300", 0, "Nováková Eva");
        DataPlateb::platba("F_PrijDokl", 3, "2025-01-12", 0, 502, 100, "2000", 0, "Dvořák Petr");
        DataPlateb::platba("F_VydDokl", 4, "2025-01-13", 3, 500, 100, "100", 0, "Ing. Novák Jan");
        // Contract 777 is not in the data, so this payment belongs to tour 100 but has nothing to
        // show in its contract cells.
        DataPlateb::platba("F_PrijDokl", 5, "2025-01-09", 4, 777, 100, "50", 0, "Starý Josef");
        // A payment of tour 101, there to show that the list of tour 100 leaves it out.
        DataPlateb::platba("F_PrijDokl", 6, "2025-01-09", 5, 503, 101, "50", 0, "Jiný zájezd");
        // The paid sum is a column of the contract, so it is set to agree with the payments above:
        // 1234.56 + 300 - 100 = 1434.56, the refund counting as minus.
        db().Execute("update K_Smlouva set Platba=1434.56 where Inter=500");
        db().Execute("update K_Smlouva set Platba=2000 where Inter=502");
    }

private slots:
    // A contract without payments gives just the caption row, while the header and the payers
    // still come from the contract. The first payer is chosen at once, and with nothing paid the
    // balance equals the price, 23651.
    void smlouvaBezPlateb()
    {
        DataPlateb data;
        DataPlateb::registrujTisk();
        frmPlatby f;
        otevri(f, 0, 500);
        QCOMPARE(f.windowTitle(), QString("Platby zákazníků"));
        QCOMPARE(f.PEdit->Rows(), 1);
        QCOMPARE(f.PEdit->Cols(), 9);
        QCOMPARE((QStringList{f.txtStat->text(), f.txtNazevStatu->text(), f.txtKod->text(), f.txtNazev->text()}),
                 (QStringList{"IT", "Itálie", "IT-01", "Řím a Florencie"}));
        QCOMPARE((QStringList{f.txtCena->text(), f.txtZaloha->text(), f.txtZaplaceno->text(), f.txtNedoplatek->text()}),
                 (QStringList{"23651", "6600", "0", "23651"}));
        QCOMPARE(polozky(f.cmbZakaznik), (QStringList{"Ing. Novák Jan  (800101/1234)", "Nováková Eva  (825101/1234)"}));
        QCOMPARE(f.cmbZakaznik->currentIndex(), 0);
        QCOMPARE(f.InterZakaznika, 10);
        QCOMPARE(f.InterZajezdu, 100);
        // isVisible is true only while the window itself is shown, so this check relies on otevri
        // having called show.
        for (QPushButton *b : {f.cmdNewPD, f.cmdNewVD, f.cmdNewFA, f.cmdNewBez, f.cmdStorno})
            QVERIFY(b->isVisible());
        // The print buttons beep when there is nothing to print.
        const int pipnuti = Prompt::beepCount();
        // The handlers are called directly and not through the buttons, so this checks their own
        // test for an empty list, whatever the state of the buttons.
        f.cmdTiskP_Click();
        f.cmpTisk_Click();
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QVERIFY(FalesnyDokument::volani().isEmpty());
        QVERIFY(Sestava::volani().isEmpty());
    }

    // Receipts and refunds of contract 500 share one list. Payment 3 belongs to 502 and payment 5
    // to 777, so neither is in it. A refund keeps its positive amount, 100 here, and is told from
    // a receipt by the type V.
    void smlouva()
    {
        DataPlateb data;
        platbyZajezdu();
        frmPlatby f;
        otevri(f, 0, 500);
        QCOMPARE(sloupec(f, frmPlatby::Inter), (QStringList{"1", "2", "4"}));
        QCOMPARE(sloupec(f, frmPlatby::Typ), (QStringList{"P", "P", "V"}));
        QCOMPARE(sloupec(f, frmPlatby::Doklad), (QStringList{"17", "Bez dokl.", "3"}));
        QCOMPARE(sloupec(f, frmPlatby::Datum), (QStringList{"10.01.2025", "11.01.2025", "13.01.2025"}));
        QCOMPARE(sloupec(f, frmPlatby::Platba), (QStringList{"1234,56", "300", "100"}));
        QCOMPARE(f.txtZaplaceno->text(), QString("1434,56"));
        // The cursor stands on the first shown column, not on the hidden key.
        QCOMPARE(f.PEdit->Col(), f.sloupec(frmPlatby::Typ));
        // No caption is cut by the buttons' row.
        for (QPushButton *b : {f.cmdNewPD, f.cmdNewVD, f.cmdNewFA, f.cmdNewBez, f.cmdStorno, f.cmpTisk, f.cmdTiskP, f.cmdEnd})
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        // Without the print forms the prints stay disabled.
        QVERIFY(!f.cmpTisk->isEnabled());
        QVERIFY(!f.cmdTiskP->isEnabled());
        // Another payer changes neither the list nor the header.
        f.cmbZakaznik->setCurrentIndex(1);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // signal has to be sent by hand.
        emit f.cmbZakaznik->activated(1);
        QCOMPARE(f.InterZakaznika, 11);
        QCOMPARE(f.PEdit->Rows(), 4);
        QCOMPARE(f.txtZaplaceno->text(), QString("1434,56"));
    }

    // The tour list runs over the contracts of tour 100: the payment without contract, then those
    // of number 57, then the one of number 59. These numbers are what the list shows for the keys
    // 500 and 502. New payments cannot be entered from here, so their buttons are hidden and no
    // payers are offered.
    void zajezd()
    {
        DataPlateb data;
        DataPlateb::registrujTisk();
        platbyZajezdu();
        ScriptedPrompt p;
        // A message raised while the list loads would show up in the comparison of texts below,
        // which expects none.
        p.allowUnscripted();
        frmPlatby f;
        otevri(f, 1, 100);
        QCOMPARE(p.texts().join("|"), QString());
        QCOMPARE(f.PEdit->Cols(), 16);
        // The payment whose contract is gone comes first, its contract cells empty.
        QCOMPARE(sloupec(f, frmPlatby::Inter), (QStringList{"5", "1", "2", "4", "3"}));
        QCOMPARE(sloupec(f, frmPlatby::Smlouva), (QStringList{"", "57", "57", "57", "59"}));
        QCOMPARE(sloupec(f, frmPlatby::Doklad), (QStringList{"4", "17", "Bez dokl.", "3", "Var.symb."}));
        QCOMPARE(sloupec(f, frmPlatby::Typ), (QStringList{"P", "P", "P", "V", "P"}));
        QCOMPARE(f.PEdit->Col(), f.sloupec(frmPlatby::Typ));
        QCOMPARE(sloupec(f, frmPlatby::Cena), (QStringList{"", "24751", "24751", "24751", "12000"}));
        QCOMPARE(sloupec(f, frmPlatby::ZeDne), (QStringList{"", "01.02.2025", "01.02.2025", "01.02.2025", "03.02.2025"}));
        for (QPushButton *b : {f.cmdNewPD, f.cmdNewVD, f.cmdNewFA, f.cmdNewBez, f.cmdStorno})
            QVERIFY(!b->isVisible());
        QVERIFY(f.cmdTiskP->isEnabled());
        QVERIFY(f.cmbZakaznik->count() == 0);
        // Payment 5 is the first row and has no contract, so the price stays empty until another
        // row is chosen.
        QCOMPARE(f.txtCena->text(), QString());
        // The header follows the contract of the current row.
        vyber(f, 3);
        // Payment 3 is of contract 502, where 12000 - 2000 leaves 10000 to pay.
        QCOMPARE((QStringList{f.txtCena->text(), f.txtZaloha->text(), f.txtZaplaceno->text(), f.txtNedoplatek->text()}),
                 (QStringList{"12000", "3000", "2000", "10000"}));
        vyber(f, 2);
        QCOMPARE(f.txtZaplaceno->text(), QString("1434,56"));
        // A row without contract does not clear the header: it still shows 1434,56 from contract
        // 500, the row chosen before.
        vyber(f, 5);
        QCOMPARE(f.txtZaplaceno->text(), QString("1434,56"));

        // The whole tour is printed, whatever the current row.
        f.cmdTiskP_Click();
        QCOMPARE(FalesnyDokument::volani(), (QStringList{"Inter 100", "Where ", "Run 14 0", "exec"}));
    }

    // The print forms are registered here, so it is the lack of payments that disables the button.
    // The tour's code is shown all the same, as it does not come from a payment.
    void prazdnyZajezd()
    {
        DataPlateb data;
        DataPlateb::registrujTisk();
        frmPlatby f;
        otevri(f, 1, 100);
        QCOMPARE(f.PEdit->Rows(), 1);
        QVERIFY(!f.cmdTiskP->isEnabled());
        QCOMPARE(f.txtKod->text(), QString("IT-01"));
    }

    // One condition selects matching receipts and refunds alike.
    void vyberPodminkou()
    {
        // The conditions name F_PrijDokl even where they must find payment 4, which lies in
        // F_VydDokl. The overview therefore has to apply the same text to both tables. The name
        // match ignores case: "ing. nov" finds both payments of Ing. Novák Jan.
        DataPlateb data;
        platbyZajezdu();
        frmPlatby f;
        otevri(f, 1, 100);
        ScriptedPrompt p;
        QString w = LikeCz("F_PrijDokl.Jmeno", "ing. nov");
        // The condition is passed in a variable because the receiver can change it, as the search
        // without a match below shows.
        emit f.PEdit->Vybrano(w);
        QCOMPARE(sloupec(f, frmPlatby::Inter), (QStringList{"1", "4"}));
        w = LikeCz("F_PrijDokl.Typ", "V");
        emit f.PEdit->Vybrano(w);
        QCOMPARE(sloupec(f, frmPlatby::Inter), QStringList{"4"});
        // A refresh keeps the selection.
        emit f.PEdit->Refresh();
        QCOMPARE(sloupec(f, frmPlatby::Inter), QStringList{"4"});
        w = LikeCz("F_PrijDokl.Jmeno", "nikdo");
        // Nothing matches, so the condition comes back empty and the former selection, refund 4,
        // stays in the list.
        emit f.PEdit->Vybrano(w);
        QCOMPARE(w, QString());
        QCOMPARE(sloupec(f, frmPlatby::Inter), QStringList{"4"});
        // Both halves matter: payments 1 and 3 reach 1000, but payment 3 is of contract number 59.
        w = "F_PrijDokl.Kc>=1000 and K_Smlouva.Ident=57";
        emit f.PEdit->Vybrano(w);
        QCOMPARE(sloupec(f, frmPlatby::Inter), QStringList{"1"});
        // An empty condition lifts the selection. The caption row and the five payments of the
        // tour make 6 rows.
        w.clear();
        emit f.PEdit->Vybrano(w);
        QCOMPARE(f.PEdit->Rows(), 6);

        frmPlatby s;
        // The list of one contract is read in the other mode, so the selection of refunds is
        // checked there as well.
        otevri(s, 0, 500);
        w = LikeCz("F_PrijDokl.Jmeno", "ing. nov");
        emit s.PEdit->Vybrano(w);
        QCOMPARE(sloupec(s, frmPlatby::Inter), (QStringList{"1", "4"}));
    }

    // Priprav takes the contract, the payer and the kind of payment: P for a receipt, V for a
    // refund, B for a payment without document and F for one through the bank. The kind decides
    // the title, the label of the amount and which controls can be used. When it returns false the
    // dialog has nothing to show.
    void dialog()
    {
        DataPlateb data;
        // With 22416.5 paid of 23651 there is 1234.50 left, so the button for one half must give
        // 617,25.
        db().Execute("update K_Smlouva set Platba=22416.5 where Inter=500");
        frmPlatba f;
        QVERIFY(f.Priprav(500, 11, "P"));
        QCOMPARE(f.windowTitle(), QString("Platba zájezdu"));
        QCOMPARE(f.txtZakaznik->text(), QString("Nováková  Eva  (825101/1234)"));
        QCOMPARE(f.txtZajezd->text(), QString("IT-IT-01  Řím a Florencie"));
        QCOMPARE((QStringList{f.txtKc->text(), f.txtZaplaceno->text(), f.txtZbyva->text(), f.txtNova->text()}),
                 (QStringList{"23 651,00", "22 416,50", "1 234,50", "0.00"}));
        QVERIFY(f.txtVS->isReadOnly());
        // The note's limit counts characters: an emoji fills its last place, and no more is typed.
        const QString emoji = QString::fromUtf16(u"\U0001F600");
        // The emoji is one character but two UTF-16 units, so the full note has 50 characters in
        // 51 units. A limit counted in units would refuse or cut the emoji.
        QTest::keyClicks(f.txtPozn, QString(49, 'p'));
        // The emoji goes in whole, because keyClicks sends a text one UTF-16 unit at a time.
        f.txtPozn->insert(emoji);
        QTest::keyClicks(f.txtPozn, "xy");
        QCOMPARE(f.txtPozn->text(), QString(49, 'p') + emoji);
        f.cmd50_Click();
        QCOMPARE(f.txtNova->text(), QString("617,25"));
        f.cmd100_Click();
        QCOMPARE(f.txtNova->text(), QString("1 234,50"));
        // Uprav accepts a decimal point and a leading space, and writes the amount back with a
        // comma, two decimals and spaced thousands.
        f.txtNova->setText(" 1234.5");
        f.txtNova->Uprav();
        QCOMPARE(f.txtNova->text(), QString("1 234,50"));
        // What is no amount stays as typed, for the save to refuse.
        f.txtNova->setText("1234.5xx");
        f.txtNova->Uprav();
        QCOMPARE(f.txtNova->text(), QString("1234.5xx"));

        frmPlatba v;
        QVERIFY(v.Priprav(500, 10, "V"));
        QCOMPARE(v.windowTitle(), QString("Vrácení platby"));
        QCOMPARE(v.lblNova->text(), QString("Vracená částka"));
        // The two buttons fill in shares of what is left to pay, which does not apply to money
        // being returned.
        QVERIFY(!v.cmd100->isEnabled() && !v.cmd50->isEnabled());
        frmPlatba b;
        QVERIFY(b.Priprav(500, 10, "B"));
        QCOMPARE(b.windowTitle(), QString("Platba / vrácení platby bez dokladu"));
        QCOMPARE(b.txtNova->toolTip(), QString("Záporná nebo kladná částka"));

        // A contract that is gone: said, and the dialog is not shown.
        ScriptedPrompt p;
        // The answer is queued first, because the message appears inside Priprav.
        p.answer(Prompt::Ok);
        frmPlatba x;
        QVERIFY(!x.Priprav(499, 10, "P"));
        QCOMPARE(p.texts(), QStringList{"Smlouva nebyla nalezena."});
    }

    // Each of the three refused saves uses up exactly one Ok. This shows that the amount and the
    // symbol are checked before the question about a new document is asked.
    void odmitnuti()
    {
        DataPlateb data;
        ScriptedPrompt p;
        frmPlatba f;
        QVERIFY(f.Priprav(500, 10, "F"));
        QCOMPARE(f.windowTitle(), QString("Platba zájezdu bankou"));
        QVERIFY(!f.txtVS->isReadOnly());
        f.txtNova->setText("0");
        p.answer(Prompt::Ok);
        f.cmdSave_Click();
        // One haléř more than the 23 651,00 left to pay, the smallest excess there is.
        f.txtNova->setText("23 651,01");
        p.answer(Prompt::Ok);
        f.cmdSave_Click();
        f.txtNova->setText("100");
        // A symbol made of spaces counts as missing.
        f.txtVS->setText("   ");
        p.answer(Prompt::Ok);
        f.cmdSave_Click();
        QCOMPARE(p.texts(), (QStringList{"Částka platby musí být vyšší než nula.",
                                         "Částka platby je vyšší něž částka jenž zbývá zaplatit.",
                                         "Variabilní symbol platby musí být uveden."}));
        QCOMPARE(p.shown[0].title, QString("Platba zájezdu bankou"));
        QCOMPARE(p.shown[0].icon, Prompt::Information);
        // No at the question closes the dialog and writes nothing.
        p.clear();
        f.txtVS->setText("2025001");
        p.answer(Prompt::No);
        f.cmdSave_Click();
        QCOMPARE(p.texts(), QStringList{"Vytvořit nový doklad?"});
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt(), 0);
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), QString("0"));
    }

    // Another station paid after the dialog opened: the save says why it refuses, writes nothing
    // and shows the figures as they are now.
    void zaplacenoJinde()
    {
        // The dialog loads 12000 as left to pay, and then the other station raises the paid sum to
        // 5000. The save must compare with the contract as it is now, where 12000 is more than the
        // remaining 7000, and not with the figures from Priprav.
        DataPlateb data;
        ScriptedPrompt p;
        frmPlatba f;
        QVERIFY(f.Priprav(502, 12, "B"));
        f.cmd100_Click();
        // otevri gives a separate connection, which closes when this statement ends, so it holds
        // nothing while the save runs.
        data.databaze.otevri()->Execute("update K_Smlouva set Platba=5000 where Inter=502");
        // The question comes before the refusal: the amount still fits the figures in the dialog
        // and is stopped only after the Yes.
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        f.cmdSave_Click();
        QCOMPARE(p.texts(), (QStringList{"Vložit novou platbu?", "Částka platby je vyšší něž částka jenž zbývá zaplatit."}));
        QCOMPARE(p.shown[1].icon, Prompt::Information);
        QCOMPARE(p.shown[1].title, QString("Platba / vrácení platby bez dokladu"));
        QCOMPARE(f.result(), int(QDialog::Rejected));
        // The typed amount is kept, while the paid and remaining sums are read anew: 12000 - 5000
        // = 7000.
        QCOMPARE(f.txtNova->text(), QString("12 000,00"));
        QCOMPARE(f.txtZaplaceno->text(), QString("5 000,00"));
        QCOMPARE(f.txtZbyva->text(), QString("7 000,00"));
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=502"), QString("5000"));
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt(), 0);
    }

    // Another station stopped in the middle of a save on the contract holds it: the save is told
    // as one that another station's data kept out (not as a refusal of its amount), within the
    // bound of a wait for data; the dialog stays with the amount typed, nothing is written.
    void drziJinaStanice()
    {
        DataPlateb data;
        ScriptedPrompt p;
        frmPlatba f;
        QVERIFY(f.Priprav(502, 12, "B"));
        f.txtNova->setText("1000");
        // Both waits are cut from 45000 and 10000 to 1500 and 1000 to keep the test short. They
        // belong to the Database class and not to one connection, so they would carry over into
        // later tests. The guard restores them even when a failed comparison returns early.
        Database::NastavCekaniNaPotvrzeni(1500);
        Database::NastavCekaniNaZamek(1000);
        const auto zpet = qScopeGuard([] {
            Database::NastavCekaniNaPotvrzeni(45000);
            Database::NastavCekaniNaZamek(10000);
        });
        std::unique_ptr<Database> druha = data.databaze.otevri();
        // The optional lets the test end the other station's transaction at a chosen moment. Until
        // then the contract stays locked and the save below runs into it. druha is declared first,
        // so the connection outlives the transaction on every way out.
        std::optional<Transakce> zastavena(std::in_place, *druha);
        ZamkniSmlouvu(*druha, 502);
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        f.cmdSave_Click();
        // The other station lets go before the comparisons, which read the tables themselves.
        zastavena.reset();
        QCOMPARE(p.texts(), (QStringList{"Vložit novou platbu?",
                                         "Při ukládání záznamu došlo k chybě: \n" + QString(Chyba::DrziJinaStanice)}));
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(f.txtNova->text(), QString("1000"));
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt(), 0);
    }

    // An amount that is no amount, or negative where the kind cannot pay back, is refused
    // naming the field; nothing is written.
    void spatnaCastka_data()
    {
        // The kinds are picked so that each text meets the rule it is meant for. A refund may not
        // be negative, so -5 stops there. Kind B takes negative amounts, so -100 000 000 000 gets
        // as far as the check of the range.
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("letters") << "P" << "12a" << "Pole „Nová platba“ neobsahuje platnou částku.";
        QTest::newRow("two decimal points") << "B" << "1,2,3" << "Pole „Nová platba“ neobsahuje platnou částku.";
        QTest::newRow("negative refund") << "V" << "-5" << "Pole „Vracená částka“ nesmí být záporné.";
        QTest::newRow("out of range") << "B" << "-100 000 000 000" << "Pole „Nová platba“ obsahuje částku mimo povolený rozsah.";
    }
    void spatnaCastka()
    {
        QFETCH(QString, typ);
        QFETCH(QString, text);
        QFETCH(QString, zprava);
        DataPlateb data;
        // A paid sum other than zero lets the check at the end tell an untouched contract from one
        // that was reset.
        db().Execute("update K_Smlouva set Platba=100 where Inter=500");
        ScriptedPrompt p;
        frmPlatba f;
        QVERIFY(f.Priprav(500, 10, typ));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.txtNova->setFocus();
        f.txtNova->setText(text);
        // Leaving the field gives it the chance to reformat its text. The text is noted after
        // that, so the later comparison shows whether the refusal itself changed it.
        f.txtPozn->setFocus();
        const QString napsano = f.txtNova->text();
        p.answer(Prompt::Ok);
        QTest::keyClick(f.txtNova, Qt::Key_Return);
        QCOMPARE(p.texts(), QStringList{zprava});
        QVERIFY(f.isVisible());
        QCOMPARE(f.txtNova->text(), napsano);
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), QString("100"));
        // Both tables are counted, because a refund would be written to F_VydDokl and the other
        // kinds to F_PrijDokl.
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt()
                     + DataPlateb::hodnota("select count(*) from F_VydDokl").toInt(), 0);
    }

    // A receipt: the date asked until it is one, the row written, the document printed.
    void prijmovyDoklad()
    {
        DataPlateb data;
        DataPlateb::registrujTisk();
        ScriptedPrompt p;
        frmPlatba f;
        QVERIFY(f.Priprav(500, 11, "P"));
        f.txtNova->setText("1 000,5");
        f.txtPozn->setText("záloha");
        // The answers are used in this order: Yes to the question, 31.02.2025, which is no date,
        // and Ok to the error, then a cancelled input and Ok to the same error, then 5.4.2024,
        // which is accepted without leading zeros. Cancelling the input thus does not give up the
        // save; the date is asked for again.
        p.answer(Prompt::Yes).text("31.02.2025").answer(Prompt::Ok).cancelInput().answer(Prompt::Ok).text("5.4.2024");
        f.cmdSave_Click();
        QCOMPARE(p.texts(), (QStringList{"Vytvořit a vytisknout nový příjmový doklad?",
                                         "Datum vystavení příjmového dokladu", "Špatně zadané datum.",
                                         "Datum vystavení příjmového dokladu", "Špatně zadané datum.",
                                         "Datum vystavení příjmového dokladu"}));
        QCOMPARE(p.shown[1].title, QString("Tisk příjmového dokladu"));
        QCOMPARE(p.shown[1].defaultText, QString("10.03.2025"));
        QCOMPARE(p.shown[2].icon, Prompt::Exclamation);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // The first payment saved in this data gets the key 1000, and as the first receipt it gets
        // the number 1.
        QSqlQuery q = db().OpenRecordset("select Datum, Doklad, Kc, Jmeno, Pozn from F_PrijDokl where Inter=1000");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), QDate(2024, 4, 5));
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(Currency::fromVariant(q.value(2)).toSqlText(), QString("1000.5"));
        QCOMPARE(q.value(3).toString(), QString("Nováková Eva"));
        QCOMPARE(q.value(4).toString(), QString("záloha"));
        // The report gets the payment's key and not its figures, but the words and the rounding
        // are worked out beforehand. 1000.5 is already a rounded amount, so the rounding is 0.
        QCOMPARE(Sestava::volani(), (QStringList{"Report pdza", "pInter=1000", "castslovy=jedentisíc Kč, 50hal", "pZaokrouhleni=0",
                                                 "pZaokrouhleno=1000.5", "exec"}));
    }

    // A typed amount is booked to the haléř, as the dialog and the receipt show it, however the
    // save is given: the payment, the contract's paid sum and balance, the receipt's figures.
    void naHalere_data()
    {
        // Enter comes while the focus is still in the amount field, so the rounding must not
        // depend on the field having been left.
        QTest::addColumn<QString>("jak");
        QTest::newRow("Uložit") << "save";
        QTest::newRow("Alt+U") << "alt";
        QTest::newRow("Enter") << "enter";
    }
    void naHalere()
    {
        QFETCH(QString, jak);
        DataPlateb data;
        DataPlateb::registrujTisk();
        ScriptedPrompt p;
        frmPlatba f;
        QVERIFY(f.Priprav(500, 11, "P"));
        f.show();
        // Access keys such as Alt+U work in an active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.txtNova->setFocus();
        // The field opens with 0.00 in it, which the typed amount has to replace.
        f.txtNova->selectAll();
        QTest::keyClicks(f.txtNova, "0,005");
        p.answer(Prompt::Yes).text("10.03.2025");
        if (jak == "save")
            QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        else if (jak == "alt")
            QTest::keyClick(f.txtNova, Qt::Key_U, Qt::AltModifier);
        else
            QTest::keyClick(f.txtNova, Qt::Key_Return);
        QTRY_COMPARE(f.result(), int(QDialog::Accepted));   // an access key clicks a moment later
        // Half a haléř goes up, so 0,005 is booked as .01, and the same .01 is added to the
        // contract's paid sum. The balance starts from the price 24751 and becomes 24751 - .01 =
        // 24750.99.
        QCOMPARE(DataPlateb::castka("select Kc from F_PrijDokl where Inter=1000"), QString(".01"));
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), QString(".01"));
        QCOMPARE(DataPlateb::castka("select DoplatekKc from K_Smlouva where Inter=500"), QString("24750.99"));
        // The receipt rounds the booked .01 to 0, so the rounding is -.01 and the words say zero.
        QCOMPARE(Sestava::volani(), (QStringList{"Report pdza", "pInter=1000", "castslovy=nula Kč", "pZaokrouhleni=-.01",
                                                 "pZaokrouhleno=0", "exec"}));
    }

    // Kind B may be negative: the paid sum goes from 0 to -100, and the row is still written to
    // F_PrijDokl, with -1 as its document number. The single question shows that no date is asked
    // for; the row takes today's.
    void enterUklada()
    {
        DataPlateb data;
        ScriptedPrompt p;
        frmPlatba f;
        QVERIFY(f.Priprav(500, 10, "B"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.txtNova->setFocus();
        f.txtNova->setText("-100");
        p.answer(Prompt::Yes);
        QTest::keyClick(f.txtNova, Qt::Key_Return);
        QCOMPARE(p.texts(), QStringList{"Vložit novou platbu?"});
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), QString("-100"));
        QCOMPARE(DataPlateb::hodnota("select Doklad from F_PrijDokl where Inter=1000").toInt(), -1);
        QCOMPARE(DataPlateb::hodnota("select Datum from F_PrijDokl where Inter=1000").toDate(), dnes());
        // A payment without document prints nothing.
        QVERIFY(Sestava::volani().isEmpty());
    }

    // The new-payment buttons open the dialog for the chosen payer, then show the new state.
    void novaPlatba()
    {
        DataPlateb data;
        DataPlateb::registrujTisk();
        frmPlatby f;
        otevri(f, 0, 500);
        f.cmbZakaznik->setCurrentIndex(1);
        emit f.cmbZakaznik->activated(1);
        ScriptedPrompt p;
        p.answer(Prompt::Yes).text("10.03.2025");
        // The click below does not return until the modal dialog closes, so the work inside the
        // dialog is queued beforehand and runs from the dialog's event loop. A failed QVERIFY here
        // leaves just the lambda.
        QTimer::singleShot(0, [] {
            auto *d = qobject_cast<frmPlatba *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Vrácení platby"));
            d->txtNova->setText("0,5");
            d->cmdSave_Click();
        });
        // The paid sum changes after the overview has loaded it as 0. The result 1000 - 0.5 =
        // 999.5 therefore shows that the save starts from the present sum and that the overview
        // reads the contract again once the dialog has closed.
        db().Execute("update K_Smlouva set Platba=1000 where Inter=500");
        f.cmdNewVD->click();
        QCOMPARE(sloupec(f, frmPlatby::Jmeno), QStringList{"Nováková Eva"});
        QCOMPARE(sloupec(f, frmPlatby::Typ), QStringList{"V"});
        QCOMPARE(f.txtZaplaceno->text(), QString("999,5"));
        QCOMPARE(Sestava::volani().first(), QString("Report vdza"));

        // Without the right to record payments the dialog does not open.
        Prava::Nastav({"mnuAktPD"});
        // The refusal is a modal box as well, so closing it must be queued too, or the click below
        // would not return.
        QTimer::singleShot(0, [] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w && w->objectName() == "AccesBox");
            w->close();
        });
        f.cmdNewPD->click();
        QCOMPARE(f.PEdit->Rows(), 2);
    }

    // A reprint follows the current row: a receipt goes to the report pdza and a refund to vdza.
    // The button and the grid's Record(0) lead to the same print.
    void dotisk()
    {
        DataPlateb data;
        DataPlateb::registrujTisk();
        platbyZajezdu();
        frmPlatby f;
        otevri(f, 1, 100);
        QVERIFY(f.cmpTisk->isEnabled());
        vyber(f, 1);
        f.cmpTisk_Click();
        // fromRaw counts in ten-thousandths, so 12346000 is 1234.6, the amount the words are
        // expected for. The rounding is measured from the payment itself: 1234.56 - .06 = 1234.5.
        Currency c = Currency::fromRaw(12346000);
        QCOMPARE(Sestava::volani(),
                 (QStringList{"Report pdza", "pInter=1", "castslovy=" + CastkaSlovy(c, "Kč", true), "pZaokrouhleni=-.06",
                              "pZaokrouhleno=1234.5", "exec"}));
        Sestava::volani().clear();
        vyber(f, 4);
        emit f.PEdit->Record(0);
        QCOMPARE(Sestava::volani().mid(0, 2), (QStringList{"Report vdza", "pInter=4"}));
        Sestava::volani().clear();
        const int pipnuti = Prompt::beepCount();
        // Payments 3 and 2 have the document numbers 0 and -1, so there is no document to reprint.
        // The button and the grid must each beep once.
        vyber(f, 3);
        f.cmpTisk_Click();
        vyber(f, 2);
        emit f.PEdit->Record(0);
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QVERIFY(Sestava::volani().isEmpty());
    }
};

QTEST_MAIN(TestFrmPlatby)
#include "tst_frmplatby.moc"
