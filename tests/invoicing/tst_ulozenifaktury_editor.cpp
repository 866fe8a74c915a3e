#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>
#include "invoicing/frmFaktura.h"
#include "invoicing/frmIco.h"
#include "invoicing/frmUcet.h"
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/data/UlozeniFaktury.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/ProstaMrizka.h"
#include "core/data/Database.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "ProstrediFaktury.h"

using namespace RadekFaktury;
using Rezim = frmFaktura::Rezim;

namespace {

// A new line with its text and price, added as the clerk adds it.
void pridej(frmFaktura &f, const QString &Text, const QString &Cena)
{
    f.cmdAdd->click();
    const int r = f.flg->rowCount() - 1;
    NastavBunku(f.flg, r, Pozn, Text);
    NastavBunku(f.flg, r, KcMJ, Cena);
}

QVariant hlavicka(const QString &sloupec, int Inter)
{
    return db().Scalar("select " + sloupec + " from F_VyfA where Inter = ?", {Inter});
}

int pocet(const QString &sql)
{
    return db().Scalar(sql).toInt();
}

// Works in a picker while it is shown modal: Prace runs once it is up.
void vPickeru(VyberZeSeznamu &v, std::function<void()> Prace)
{
    QTimer::singleShot(0, &v, [&v, Prace] {
        QVERIFY(v.isVisible());
        Prace();
        if (v.isVisible())
            v.reject();
    });
}

void klavesa(VyberZeSeznamu &v, Qt::Key k)
{
    QTest::keyClick(v.flg, k);
}

void firma(int Inter, const QString &Ico, const QString &Nazev, const QVariant &Sleva)
{
    db().Execute("insert into F_Organ (Inter, ICO, Nazev, Jmeno, DIC, Ulice, Mesto, PSC, Sleva) "
                 "values (?, ?, ?, 'Eva', 'CZ' || ?, 'Hlavní 5', 'Brno', '60200', ?)",
                 {Inter, Ico, Nazev, Ico, Sleva});
}

} // namespace

class TestUlozeniFakturyEditor : public QObject
{
    Q_OBJECT
private slots:
    // "&Uložit" on a new invoice: the discount typed and not left is applied, the header and
    // lines are written, the editor then updates it; a second save replaces the lines.
    void ulozeni()
    {
        Prostredi p;
        ScriptedPrompt prompt;
        auto f = otevri(Rezim::Nova);
        pridej(*f, "Zájezd", "1000,00");
        pridej(*f, "Pojištění", "100,00");
        f->txtNazevOdb->setText("Hotel 'U Lípy'");
        f->txtDUZP->clear();
        f->txtSleva->setText("10");
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});
        QCOMPARE(prompt.shown[0].icon, Prompt::Information);
        const int inter = f->Inter();
        QVERIFY(f->Ulozeno());
        QVERIFY(!f->Zmeneno());
        QCOMPARE(f->Funkce(), Rezim::Uprava);
        QCOMPARE(hlavicka("Nazev", inter).toString(), "Hotel 'U Lípy'");
        QCOMPARE(hlavicka("Sleva", inter).toInt(), 10);
        QVERIFY(hlavicka("DDan", inter).isNull());
        QCOMPARE(Currency::fromVariant(hlavicka("Kc", inter)), Currency::fromRaw(10395000));   // 990 and 5 % VAT
        QCOMPARE(Currency::fromVariant(db().Scalar("select KcSleva from F_VyfB where Radek = 1")), Currency::fromUnits(900));

        f->flg->setRowHidden(0, true);
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(pocet("select count(*) from F_VyfA"), 1);
        QCOMPARE(db().Scalar("select Pozn from F_VyfB").toString(), "Pojištění");
        QVERIFY(f->close());   // saved: nothing asked
    }

    // A failure at the third line: the message, nothing written, the editor still new with its
    // input; once the cause is gone a retry saves.
    void selhani()
    {
        Prostredi p;
        ScriptedPrompt prompt;
        auto f = otevri(Rezim::Nova);
        pridej(*f, "A", "1,00");
        pridej(*f, "B", "2,00");
        pridej(*f, "C", "3,00");
        NastavBunku(f->flg, 2, Radek, "1");
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown[0].text.startsWith("Při ukládání údajů došlo k chybě.\n"));
        QVERIFY(!f->Ulozeno());
        QVERIFY(f->Zmeneno());
        QCOMPARE(f->Funkce(), Rezim::Nova);
        QCOMPARE(pocet("select count(*) from F_VyfA") + pocet("select count(*) from F_VyfB"), 0);
        QCOMPARE(TextBunky(f->flg, 2, Pozn), "C");

        NastavBunku(f->flg, 2, Radek, "3");
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QVERIFY(f->Ulozeno());
        QCOMPARE(pocet("select count(*) from F_VyfB"), 3);
    }

    // "&OK" stays after a refusal (a goods code without its variant, a due date that is no
    // date) with the input kept, and closes after a save; a deleted line never blocks it.
    void ok()
    {
        Prostredi p;
        ScriptedPrompt prompt;
        auto f = otevri(Rezim::Nova);
        pridej(*f, "Stan", "10,00");
        pridej(*f, "Karimatka", "5,00");
        NastavBunku(f->flg, 0, Ident, "ST1");
        prompt.answer(Prompt::Ok);
        f->cmdOK->click();
        QCOMPARE(prompt.texts(), QStringList{"Pozor! Pokud je naveden kód zboží je nutné zadat provední"});
        QCOMPARE(prompt.shown[0].icon, Prompt::Exclamation);
        QVERIFY(f->isVisible());

        f->flg->setRowHidden(0, true);
        f->txtDSplatnosti->setText("31.02.2026");
        prompt.answer(Prompt::Ok);
        f->cmdOK->click();
        QCOMPARE(prompt.shown.size(), 2);
        QVERIFY(prompt.shown[1].text.contains("Datum splatnosti"));
        QVERIFY(f->isVisible());
        QCOMPARE(f->txtDSplatnosti->text(), "31.02.2026");
        QCOMPARE(pocet("select count(*) from F_VyfA"), 0);

        f->txtDSplatnosti->setText("28.02.2026");
        f->cmdOK->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(db().Scalar("select Pozn from F_VyfB").toString(), "Karimatka");
    }

    // Issuing under automatic numbering: refused before the first save and with unsaved
    // changes; then the counter's number, shown without a change mark; then refused again.
    // A save never loses a number, also one stored since the editor read the invoice.
    void vystaveni()
    {
        Prostredi p;
        App::CislovatFa = true;
        db().Execute("update S_Param set Faktura = 12");
        ScriptedPrompt prompt;
        auto f = otevri(Rezim::Nova);
        prompt.answer(Prompt::Ok);
        f->cmdVystavit->click();
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        f->txtPozn->setText("změna");
        prompt.answer(Prompt::Ok);
        f->cmdVystavit->click();
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        prompt.answer(Prompt::Yes);
        f->cmdVystavit->click();
        prompt.answer(Prompt::Ok);
        f->cmdVystavit->click();
        QCOMPARE(prompt.texts(), (QStringList{"Před vystavením faktury musí být uloženy údaje.", "Změny byly uloženy.",
                                              "Před vystavením faktury musí být uloženy údaje.", "Změny byly uloženy.",
                                              "Vystavit fakturu?", "Faktura již byla vystavena."}));
        QCOMPARE(f->txtFa->text(), "12");
        QCOMPARE(hlavicka("Faktura", f->Inter()).toString(), "12");
        QCOMPARE(pocet("select Faktura from S_Param"), 13);
        QVERIFY(!f->Zmeneno());
        QVERIFY(f->close());

        // A number stored meanwhile through another connection: a save keeps it, the editor
        // shows it and issues no other.
        auto g = otevri(Rezim::Nova);
        prompt.clear();
        prompt.answer(Prompt::Ok);
        g->cmdUlozit->click();
        {
            auto jina = p.databaze.otevri();
            QCOMPARE(VystavFakturu(*jina, g->Inter()), 13);
        }
        g->txtPozn->setText("změna");
        emit g->txtPozn->textEdited("změna");   // as typed
        prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        g->cmdUlozit->click();
        QCOMPARE(hlavicka("Faktura", g->Inter()).toString(), "13");
        QCOMPARE(hlavicka("Pozn", g->Inter()).toString(), "změna");
        QCOMPARE(g->txtFa->text(), "13");
        QVERIFY(!g->Zmeneno());
        g->cmdVystavit->click();
        QCOMPARE(prompt.texts().last(), "Faktura již byla vystavena.");
        QCOMPARE(pocet("select Faktura from S_Param"), 14);
        App::CislovatFa = false;
    }

    // The company picker: an empty register hands nothing back; a company with discount 10
    // fills the buyer and recomputes every line, the account stays; Esc after a choice changes
    // nothing; a company added after the first showing is listed; Page Down opens it too.
    void vyberFirmy()
    {
        Prostredi p;
        auto f = otevri(Rezim::Nova);
        pridej(*f, "Zájezd", "1000,00");
        pridej(*f, "Pojištění", "100,00");
        const QString ucet = f->txtU->text() + f->txtIban->text();
        frmIco &v = frmIco::Instance();

        vPickeru(v, [&] { QCOMPARE(v.flg->rowCount(), 0); klavesa(v, Qt::Key_Return); });
        f->cmdIco->click();
        QVERIFY(!v.Selected());
        QVERIFY(f->txtNazevOdb->text().isEmpty());
        QCOMPARE(f->focusWidget(), f->txtKSmlouva);

        firma(1, "111", "Alfa", QVariant());
        firma(2, "222", "Beta", 10);
        vPickeru(v, [&] {
            QCOMPARE(v.pos(), f->txtIcoOdb->mapToGlobal(QPoint(tw(150), f->txtIcoOdb->height())));
            klavesa(v, Qt::Key_Down);
            klavesa(v, Qt::Key_Return);
        });
        f->cmdIco->click();
        QVERIFY(v.Selected());
        QCOMPARE(f->txtIcoOdb->text(), "222");
        QCOMPARE(f->txtNazevOdb->text(), "Beta");
        QCOMPARE(f->txtJmenoOdb->text(), "Eva");
        QCOMPARE(f->txtDicOdb->text(), "CZ222");
        QCOMPARE(f->txtPscOdb->text(), "60200");
        QCOMPARE(f->txtSleva->text(), "10");
        QCOMPARE(TextBunky(f->flg, 0, Kc), "900,00");
        QCOMPARE(TextBunky(f->flg, 1, Kc), "90,00");
        QCOMPARE(f->txtU->text() + f->txtIban->text(), ucet);

        // Esc on the row chosen last: nothing changes.
        vPickeru(v, [&] { QCOMPARE(v.flg->currentRow(), 1); klavesa(v, Qt::Key_Up); klavesa(v, Qt::Key_Escape); });
        f->cmdIco->click();
        QVERIFY(!v.Selected());
        QCOMPARE(f->txtNazevOdb->text(), "Beta");

        // A company added meanwhile, chosen by a double click; its Null discount is 0.
        firma(3, "333", "Gama", QVariant());
        vPickeru(v, [&] {
            QCOMPARE(v.flg->rowCount(), 3);
            const QRect r = v.flg->visualItemRect(v.flg->item(2, 0));
            QTest::mouseClick(v.flg->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(v.flg->viewport(), Qt::LeftButton, {}, r.center());
        });
        f->txtIcoOdb->setFocus();
        QTest::keyClick(f->txtIcoOdb, Qt::Key_PageDown);
        QCOMPARE(f->txtNazevOdb->text(), "Gama");
        QCOMPARE(f->txtSleva->text(), "0");
        QCOMPARE(TextBunky(f->flg, 0, Kc), "1000,00");
    }

    // The account picker: placed by its button, never left of the main window, its columns as
    // wide as a ten-digit account; IBAN and BIC handed back, the buyer untouched, the invoice
    // changed; Esc changes nothing.
    void vyberUctu()
    {
        Prostredi p;
        db().Execute("update F_Majitel set PredUcet2 = '19', Ucet2 = '2000145399', KodB2 = '0800', Banka2 = 'Spořitelna', "
                     "Iban2 = 'CZ6508000000192000145399', Bic2 = 'GIBACZPX'");
        auto f = otevri(Rezim::Nova);
        f->txtNazevOdb->setText("Beta");
        frmUcet &v = frmUcet::Instance();
        // A desktop font wider than the one the columns were first measured for.
        QFont pismo = v.flg->font();
        pismo.setPointSize(14);
        v.flg->setFont(pismo);
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();

        vPickeru(v, [&] {
            QCOMPARE(v.flg->rowCount(), 3);
            QCOMPARE(v.frameGeometry().right() + 1, f->cmdUcet->mapToGlobal(QPoint(0, 0)).x() + tw(445));
            QCOMPARE(v.pos().y(), f->cmdUcet->mapToGlobal(QPoint(0, f->cmdUcet->height())).y());
            for (int c = 0; c < 4; ++c) {
                const int sirka = v.flg->fontMetrics().horizontalAdvance(TextBunky(v.flg, 1, c));
                QVERIFY2(v.flg->columnWidth(c) > sirka, qPrintable(TextBunky(v.flg, 1, c)));
            }
            QCOMPARE(v.flg->horizontalScrollBar()->maximum(), 0);
            klavesa(v, Qt::Key_Down);
            klavesa(v, Qt::Key_Return);
        });
        f->cmdUcet->click();
        QCOMPARE(f->txtPU->text() + "/" + f->txtU->text() + "/" + f->txtKU->text() + "/" + f->txtUstav->text(),
                 "19/2000145399/0800/Spořitelna");
        QCOMPARE(f->txtIban->text(), "CZ6508000000192000145399");
        QCOMPARE(f->txtBic->text(), "GIBACZPX");
        QCOMPARE(f->txtNazevOdb->text(), "Beta");
        QVERIFY(f->Zmeneno());
        QCOMPARE(f->focusWidget(), f->txtKSmlouva);

        vPickeru(v, [&] { klavesa(v, Qt::Key_Up); klavesa(v, Qt::Key_Escape); });
        f->cmdUcet->click();
        QCOMPARE(f->txtU->text(), "2000145399");

        // A place left of the main window: 100 twips inside its left edge.
        vPickeru(v, [&] { QCOMPARE(v.pos().x(), f->frameGeometry().left() + tw(100)); });
        v.ZobrazUcty(f.get(), true, f->frameGeometry().left() + 10, 0, true);
        QVERIFY(!v.Selected());
    }

    // The quick-add: offered for an unknown number, it stores the buyer with its second name
    // line and hides; another invoice then finds it. A refused insert says so and keeps the button.
    void pridaniFirmy()
    {
        Prostredi p;
        ScriptedPrompt prompt;
        auto f = otevri(Rezim::Nova);
        f->txtIcoOdb->setFocus();
        QTest::keyClicks(f->txtIcoOdb, "4444");
        prompt.answer(Prompt::Yes);
        f->txtNazevOdb->setFocus();
        QVERIFY(f->cmdAddICO->isVisible());
        f->txtNazevOdb->setText("Delta");
        f->txtJmenoOdb->setText("oddělení zájezdů");
        f->txtSleva->setText("5");

        // The next key is taken: the message, nothing written.
        const int inter = pocet("select Inter from S_Param");
        db().Execute("insert into F_Organ (Inter, Nazev) values (?, 'obsazeno')", {inter});
        prompt.answer(Prompt::Ok);
        f->cmdAddICO->click();
        QVERIFY(prompt.shown.last().text.startsWith("Firmu se nepodařilo uložit.\n"));
        QVERIFY(f->cmdAddICO->isVisible());
        QCOMPARE(pocet("select count(*) from F_Organ where ICO = '4444'"), 0);

        db().Execute("delete from F_Organ");
        f->cmdAddICO->click();
        QVERIFY(!f->cmdAddICO->isVisible());
        QCOMPARE(db().Scalar("select Jmeno from F_Organ where ICO = '4444'").toString(), "oddělení zájezdů");
        QCOMPARE(pocet("select Sleva from F_Organ where ICO = '4444'"), 5);

        auto g = otevri(Rezim::Nova);
        g->txtIcoOdb->setFocus();
        QTest::keyClicks(g->txtIcoOdb, "4444");
        g->txtPozn->setFocus();
        QCOMPARE(g->txtNazevOdb->text(), "Delta");
        QCOMPARE(prompt.shown.size(), 2);
    }
};

QTEST_MAIN(TestUlozeniFakturyEditor)
#include "tst_ulozenifaktury_editor.moc"
