#include <QtTest>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include "helpers/Chyby.h"
#include "invoicing/RegistraceFakturace.h"
#include "invoicing/frmFaktura.h"
#include "invoicing/frmPrehFa.h"
#include "OknoPrehledu.h"
#include "gridcontrol/GridModel.h"
#include "gridcontrol/GridView.h"
#include "mainwindow/AccesBox.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/Prava.h"
#include "mainwindow/Relace.h"
#include "mainwindow/frmMain.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "helpers/Clock.h"
#include "helpers/Prompt.h"
#include "DruhaStanice.h"
#include "JinaStanice.h"
#include "OdmitnutiZapisu.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

using namespace PrehledFaktur;

namespace {

// A signed-in station on 15 March 2026, a VAT payer, with the invoice editor registered.
struct Prostredi
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    FixedClock hodiny{QDate(2026, 3, 15)};
    Prostredi()
    {
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        App::PlatceDPH = true;
        Prava::Nastav({});
        RegistrujFakturaci();
    }
    ~Prostredi()
    {
        QList<QPointer<frmFaktura>> editory;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *e = qobject_cast<frmFaktura *>(w))
                editory << e;
        }
        qDeleteAll(editory);
        OdhlasStanici();
        Formulare::ZrusVse();
    }
};

void vloz(int Inter, int Rok, const QString &Cislo, double Kc, double Zaplaceno, const QString &Nazev,
          const QDate &Vystaveno, const QDate &Splatno)
{
    db().Execute("insert into F_VyfA (Inter, Rok, Faktura, Kc, KcDan, Zaplaceno, Nazev, DVystav, DDan, DSplat, TypFa) "
                 "values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 'S')",
                 {Inter, Rok, Cislo, Kc, Zaplaceno, Nazev, Vystaveno, Vystaveno, Splatno});
}

// Five invoices of 2026, one of 2025; new keys come after theirs.
void naplnFaktury()
{
    db().Execute("update S_Param set Inter = 100");
    vloz(1, 2026, "9", 1234.5, 1000, "Abc Tours", QDate(2026, 2, 1), QDate(2026, 2, 15));
    vloz(2, 2026, "10", 5000, 0, "Čedok", QDate(2026, 3, 1), QDate(2026, 3, 15));
    vloz(3, 2026, " ", 1000.5, 1000.5, "xabc s.r.o.", QDate(2026, 1, 10), QDate(2026, 1, 24));
    vloz(4, 2026, "11", 80, 0, "Hotel Chrudim", QDate(2026, 1, 5), QDate(2026, 1, 19));
    vloz(5, 2026, "12", 900, 0, "adam", QDate(2026, 2, 20), QDate(2026, 3, 6));
    vloz(6, 2025, "77", 800, 0, "Bohemia", QDate(2025, 6, 1), QDate(2025, 6, 15));
}

// One column of the list from the top.
QStringList sloupec(const frmPrehFa &f, int Sloupec)
{
    QStringList s;
    for (int r = 1; r < f.Rows(); ++r)
        s << f.Bunka(r, Sloupec);
    return s;
}

// The overview becomes the active window again.
void aktivuj(frmPrehFa &f)
{
    QEvent pryc(QEvent::WindowDeactivate), zpet(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &pryc);
    QApplication::sendEvent(&f, &zpet);
}

int radekFaktury(const frmPrehFa &f, int Inter)
{
    return int(sloupec(f, PrehledFaktur::Inter).indexOf(QString::number(Inter))) + 1;
}

QList<frmFaktura *> editory()
{
    QList<frmFaktura *> e;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<frmFaktura *>(w); f && f->isVisible())
            e << f;
    }
    return e;
}

QStringList zamky()
{
    QStringList z;
    QSqlQuery q = db().OpenRecordset("select aplkod, aplikace from S_Kont where aplkod<>'' order by aplkod");
    while (q.next())
        z << q.value(0).toString() + "|" + q.value(1).toString();
    return z;
}

} // namespace

class TestPrehledFakturOkno : public QObject
{
    Q_OBJECT
private slots:
    // This year newest first, all years with the box; sorting by amounts, numbers as text and dates.
    void prehled()
    {
        Prostredi p;
        naplnFaktury();
        auto f = otevriPrehled();
        QCOMPARE(f->windowTitle(), QString("Přehled vydaných faktur"));
        QVERIFY(f->Nacteno());
        QCOMPARE(sloupec(*f, Faktura), QStringList({"10", "12", "9", " ", "11"}));
        QCOMPARE(f->FormuleVyberu(), QString("rok=2026"));
        QCOMPARE(f->Bunka(radekFaktury(*f, 1), Zbyva), QString("234,50"));
        QCOMPARE(f->Model->cell(0, Zbyva), QString("Zbývá uhradit"));
        QVERIFY(f->cmdPro->toolTip() == "Prohlížení faktury" && f->cmdZaplat->isEnabled());

        f->chkAllFa->click();
        QCOMPARE(sloupec(*f, Faktura).last(), QString("77"));
        QCOMPARE(f->FormuleVyberu(), QString());
        f->chkAllFa->click();
        QCOMPARE(f->Rows(), 6);

        f->Seradit(Zbyva);
        QCOMPARE(sloupec(*f, Zbyva), QStringList({"0,00", "80,00", "234,50", "900,00", "5000,00"}));
        QVERIFY(f->TridenoVzestupne());
        f->Seradit(Zbyva);
        QCOMPARE(sloupec(*f, Zbyva).first(), QString("5000,00"));
        QVERIFY(!f->TridenoVzestupne());
        f->Seradit(Faktura);
        QCOMPARE(sloupec(*f, Faktura), QStringList({" ", "10", "11", "12", "9"}));
        // Clicks on the header: ascending, then descending; the first row becomes current.
        QHeaderView *hlavicka = f->flg->horizontalHeader();
        const QPoint vystaveni(hlavicka->sectionViewportPosition(DVystav) + 5, hlavicka->height() / 2);
        f->setRadek(4);
        QTest::mouseClick(hlavicka->viewport(), Qt::LeftButton, {}, vystaveni);
        QCOMPARE(sloupec(*f, DVystav).first(), QString("05.01.2026"));
        QCOMPARE(f->Radek(), 1);
        QCOMPARE(f->flg->currentIndex().column(), int(DVystav));
        QTest::mouseClick(hlavicka->viewport(), Qt::LeftButton, {}, vystaveni);
        QCOMPARE(sloupec(*f, DVystav).first(), QString("01.03.2026"));
        f->Seradit(Nazev);
        QCOMPARE(sloupec(*f, Nazev), QStringList({"Abc Tours", "adam", "Čedok", "Hotel Chrudim", "xabc s.r.o."}));
        QCOMPARE(f->TridenySloupec(), int(Nazev));
    }

    // From the main menu the overview is a child window of the frame, active as it opens: that
    // first activation puts the focus in the list.
    void zHlavnihoMenu()
    {
        Prostredi p;
        naplnFaktury();
        frmMain hlavni;
        hlavni.show();
        hlavni.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&hlavni));
        emit hlavni.findChild<QMenu *>("mnuFak")->aboutToShow();
        hlavni.findChild<QAction *>("mnuPreFak")->trigger();
        QMdiSubWindow *sub = hlavni.mdi->activeSubWindow();
        auto *f = sub ? qobject_cast<frmPrehFa *>(sub->widget()) : nullptr;
        QVERIFY(f);
        QVERIFY(f->Nacteno());
        QCOMPARE(QApplication::focusWidget(), f->flg);
        QCOMPARE(f->Rows(), 6);
    }

    // An empty year shows an invoice saved meanwhile elsewhere when the overview is activated.
    void aktivaceCtePrazdny()
    {
        Prostredi p;
        auto f = otevriPrehled();
        QCOMPARE(f->Rows(), 1);
        auto jina = p.databaze.otevri();
        jina->Execute("insert into F_VyfA (Inter, Rok, Faktura, Kc, Nazev) values (50, 2026, '1', 10, 'Nová')");
        aktivuj(*f);
        QCOMPARE(sloupec(*f, Nazev), QStringList{"Nová"});
    }

    // A refresh keeps the invoice current after a sort, and the scope it had.
    void obnoveniDrziFakturu()
    {
        Prostredi p;
        naplnFaktury();
        auto f = otevriPrehled();
        f->Seradit(Nazev);
        f->setRadek(radekFaktury(*f, 4));
        db().Execute("update F_VyfA set Zaplaceno = 80 where Inter = 4");
        f->cmdRef->click();
        QCOMPARE(sloupec(*f, Faktura).first(), QString("10"));   // the list's own order again
        QCOMPARE(f->Bunka(f->Radek(), PrehledFaktur::Inter), QString("4"));
        QCOMPARE(f->Bunka(f->Radek(), Zbyva), QString("0,00"));
    }

    // The search looks for the typed beginning in the sorted column, exactly, and beeps.
    void hledani()
    {
        Prostredi p;
        naplnFaktury();
        auto f = otevriPrehled();
        f->Seradit(DSplat);
        f->setRadek(5);
        QTest::keyClicks(f->flg, "15.0");
        QCOMPARE(f->HledanyText(), QString("15.0"));
        const int pipnuti = Prompt::beepCount();
        QTest::keyClick(f->flg, Qt::Key_Return);
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        QCOMPARE(f->Bunka(f->Radek(), DSplat), QString("15.02.2026"));
        QCOMPARE(f->HledanyText(), QString());

        f->Seradit(Nazev);
        f->setRadek(5);
        QTest::keyClicks(f->flg, "xy");
        QTest::keyClick(f->flg, Qt::Key_Backspace);
        QTest::keyClick(f->flg, Qt::Key_Return);   // "x" finds "xabc"
        QCOMPARE(f->Bunka(f->Radek(), Nazev), QString("xabc s.r.o."));
        QTest::keyClicks(f->flg, "hotel");
        QTest::keyClick(f->flg, Qt::Key_Return);   // case kept: nothing found, the row stays
        QCOMPARE(f->Bunka(f->Radek(), Nazev), QString("xabc s.r.o."));
        QCOMPARE(Prompt::beepCount(), pipnuti + 3);

        QTest::keyClick(f->flg, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
    }

    // Not a VAT payer: the tax and its date are filled but out of sight.
    void neplatce()
    {
        Prostredi p;
        naplnFaktury();
        App::PlatceDPH = false;
        auto f = otevriPrehled();
        QCOMPARE(f->flg->columnWidth(KcDan), 0);
        QCOMPARE(f->flg->columnWidth(DDan), 0);
        QVERIFY(f->flg->columnWidth(Kc) > 0);
        QCOMPARE(f->Bunka(1, KcDan), QString("1,00"));
        QVERIFY(!f->Bunka(1, DDan).isEmpty());
        QCOMPARE(f->flg->columnWidth(PrehledFaktur::Inter), 0);
    }

    // A typed value that looks like markup reads as typed in the selection's caption.
    void filtrJakoText()
    {
        Prostredi p;
        const QString t = "<b>x</b> & y";
        vloz(1, 2026, "9", 100, 0, t, QDate(2026, 2, 1), QDate(2026, 2, 15));
        vloz(2, 2026, "10", 100, 0, "Čedok", QDate(2026, 3, 1), QDate(2026, 3, 15));
        ScriptedPrompt prompt;
        auto f = otevriPrehled();
        App::VyberPopis = f->Model->cell(0, Nazev);
        App::VyberOperator = "=";
        App::VyberHodnota = t;
        f->Vyber(Nazev);
        QCOMPARE(sloupec(*f, PrehledFaktur::Inter), QStringList{"1"});
        QCOMPARE(f->lblVyber->text(), "Výběr pro:  Název firmy = " + t);
        QCOMPARE(f->lblVyber->textFormat(), Qt::PlainText);
        QVERIFY(prompt.shown.isEmpty());
    }

    // The column filter through the overview: label, condition, no match, errors, replace, cancel.
    void filtr()
    {
        Prostredi p;
        naplnFaktury();
        ScriptedPrompt prompt;
        auto f = otevriPrehled();
        auto vyber = [&](int Sloupec, const QString &Op, const QString &Hodnota) {
            App::VyberPopis = f->Model->cell(0, Sloupec);
            App::VyberOperator = Op;
            App::VyberHodnota = Hodnota;
            f->Vyber(Sloupec);
        };
        vyber(Nazev, "*", "abc");
        QCOMPARE(sloupec(*f, PrehledFaktur::Inter), QStringList({"1", "3"}));
        QCOMPARE(f->lblVyber->text(), QString("Výběr pro:  Název firmy * abc"));
        QVERIFY(f->FormuleVyberu().startsWith("rok=2026 and ("));

        // A year outside the list's year: no match, and everything stays.
        const QString formule = f->FormuleVyberu();
        prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        vyber(Rok, "=", "2025");
        vyber(Kc, ">", "x");
        QCOMPARE(prompt.texts(), QStringList({"Zadané podmínce neodpovídá žádný záznam.",
                                              "Zadaná hodnota „x“ není číslo."}));
        QCOMPARE(prompt.shown.first().title, QString("Výběr záznamů"));
        QCOMPARE(sloupec(*f, PrehledFaktur::Inter), QStringList({"1", "3"}));
        QCOMPARE(f->lblVyber->text(), QString("Výběr pro:  Název firmy * abc"));
        QCOMPARE(f->FormuleVyberu(), formule);

        // A second filter replaces the first; a refresh keeps it.
        vyber(Zbyva, ">", "0");
        QCOMPARE(sloupec(*f, Nazev), QStringList({"Abc Tours", "adam", "Čedok", "Hotel Chrudim"}));
        f->cmdRef_Click();
        QCOMPARE(f->Rows() - 1, 4);
        prompt.answer(Prompt::Ok);
        vyber(Nazev, "*", " ");
        QCOMPARE(App::VyberOperator, QString("="));
        QCOMPARE(f->Rows() - 1, 4);   // nothing matched: the balance filter stays
        vyber(Kc, "*", "80");
        QCOMPARE(f->lblVyber->text(), QString("Výběr pro:  Částka = 80"));
        QCOMPARE(sloupec(*f, PrehledFaktur::Inter), QStringList{"4"});

        f->ZrusVyber();
        QCOMPARE(f->Rows(), 6);
        QCOMPARE(f->lblVyber->text(), QString());
        QCOMPARE(f->FormuleVyberu(), QString("rok=2026"));
        QCOMPARE(sloupec(*f, Faktura).first(), QString("10"));
    }

    // An empty overview answers every command with "Žádný záznam".
    void prazdny()
    {
        Prostredi p;
        ScriptedPrompt prompt;
        auto f = otevriPrehled();
        for (int i = 0; i < 4; ++i)
            prompt.answer(Prompt::Ok);
        f->cmdAkt_Click();
        f->cmdPro_Click();
        f->cmdDel_Click();
        f->cmdKopie_Click();
        QCOMPARE(prompt.texts(), QStringList(4, "Žádný záznam"));
        QCOMPARE(prompt.shown.first().icon, Prompt::Exclamation);
        QVERIFY(editory().isEmpty());
    }

    // Update under the record lock: at this station the editor already open comes to the front
    // (no second one), refused while another station holds it; a delete under another station's
    // lock is refused too.
    void zamek()
    {
        Prostredi p;
        naplnFaktury();
        ScriptedPrompt prompt;
        auto f = otevriPrehled();
        f->setRadek(radekFaktury(*f, 1));
        f->cmdAkt_Click();
        f->cmdAkt_Click();
        QCOMPARE(editory().size(), 1);
        QCOMPARE(zamky(), QStringList{"1|Akt.faktury -"});
        QCOMPARE(editory().first()->Funkce(), frmFaktura::Rezim::Uprava);
        for (frmFaktura *e : editory())
            delete e;

        DruhaStanice pc2(p.databaze, "PC2", "eva", "3", "Akt.faktury -");
        QVERIFY(pc2.ok());
        f->setRadek(radekFaktury(*f, 3));
        prompt.answer(Prompt::Ok).answer(Prompt::Yes).answer(Prompt::Ok);
        f->cmdAkt_Click();
        f->cmdDel_Click();
        QCOMPARE(prompt.texts(), QStringList({"S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'",
                                              "Opravdu zrušit fakturu?",
                                              "S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'"}));
        QVERIFY(editory().isEmpty());
        QCOMPARE(db().Scalar("select count(*) from F_VyfA where Inter = 3").toInt(), 1);

        // A view, here by a double click, takes no lock.
        const QRect bunka = f->flg->visualRect(f->Model->index(f->Radek(), Nazev));
        QTest::mouseDClick(f->flg->viewport(), Qt::LeftButton, {}, bunka.center());
        QCOMPARE(editory().size(), 1);
        QCOMPARE(editory().first()->Funkce(), frmFaktura::Rezim::Prohlizeni);
    }

    // A new invoice is locked from its first save as the overview locks an update: another
    // station's update and delete are refused. The lock does not follow the number: the update
    // of the issued invoice is refused there too; closing gives the lock back.
    void zamekNoveFaktury()
    {
        Prostredi p;
        App::CislovatFa = true;
        db().Execute("update S_Param set Faktura = 12");
        ScriptedPrompt prompt;
        auto e = std::make_unique<frmFaktura>();
        e->setRezim(frmFaktura::Rezim::Nova);
        e->show();
        e->txtNazevOdb->setText("Alfa");
        prompt.answer(Prompt::Ok);
        e->cmdUlozit->click();
        const QString kod = QString::number(e->Inter());
        QCOMPARE(zamky(), QStringList{kod + "|Akt.faktury -"});

        // The station PC2 (alive is PC1, this program) works in the overview.
        auto f = otevriPrehled();
        vyberFakturu(*f, e->Inter());
        const QString obsazeno = "S touto funkcí již pracuje uživatel 'jan' na stanici 'PC1'";
        auto naPC2 = [&](void (frmPrehFa::*Prikaz)()) {
            App::Stanice = "PC2";
            (f.get()->*Prikaz)();
            App::Stanice = "PC1";
        };
        prompt.clear();
        prompt.answer(Prompt::Ok).answer(Prompt::Yes).answer(Prompt::Ok);
        naPC2(&frmPrehFa::cmdAkt_Click);
        naPC2(&frmPrehFa::cmdDel_Click);
        QCOMPARE(prompt.texts(), QStringList({obsazeno, "Opravdu zrušit fakturu?", obsazeno}));
        QCOMPARE(editory().size(), 1);
        QCOMPARE(db().Scalar("select count(*) from F_VyfA where Inter = ?", {e->Inter()}).toInt(), 1);

        // At this station the invoice's own editor stays the one: no second editor opens, and
        // the invoice is not deleted under it; its lock stays.
        prompt.clear();
        prompt.answer(Prompt::Yes).answer(Prompt::Ok);
        f->cmdAkt_Click();
        f->cmdDel_Click();
        QCOMPARE(prompt.texts(), QStringList({"Opravdu zrušit fakturu?", obsazeno}));
        QCOMPARE(editory().size(), 1);
        QCOMPARE(db().Scalar("select count(*) from F_VyfA where Inter = ?", {e->Inter()}).toInt(), 1);
        QCOMPARE(zamky(), QStringList{kod + "|Akt.faktury -"});

        prompt.answer(Prompt::Yes);
        e->cmdVystavit->click();
        QCOMPARE(e->txtFa->text(), QString("12"));
        QCOMPARE(zamky(), QStringList{kod + "|Akt.faktury -"});
        f->cmdRef_Click();
        vyberFakturu(*f, e->Inter());
        QCOMPARE(f->Bunka(f->Radek(), Faktura), QString("12"));
        prompt.answer(Prompt::Ok);
        naPC2(&frmPrehFa::cmdAkt_Click);
        QCOMPARE(prompt.texts().last(), obsazeno);
        QCOMPARE(editory().size(), 1);

        QVERIFY(e->close());
        QVERIFY(zamky().isEmpty());
        App::CislovatFa = false;
    }

    // An invoice that one station keeps open (new, numbered meanwhile, a copy opened for update;
    // under either numbering) is refused to another station whose overview was read before its
    // number changed. Once the first editor closes, the other opens what it saved from the same
    // overview, and its own save keeps it.
    void zamekDvouStanic_data()
    {
        QTest::addColumn<bool>("automaticky");
        QTest::addColumn<bool>("kopie");
        QTest::addColumn<QString>("cisloPredem");    // typed at PC1's first save, before PC2 reads
        QTest::addColumn<QString>("cisloMezitim");   // issued or typed after PC2 read its overview
        QTest::newRow("automatické, nová") << true << false << QString() << QString();
        QTest::newRow("automatické, vystavená mezitím") << true << false << QString() << QString("13");
        QTest::newRow("automatické, kopie vystavená mezitím") << true << true << QString() << QString("13");
        QTest::newRow("ruční, nová s číslem") << false << false << QString("77") << QString();
        QTest::newRow("ruční, číslo změněné mezitím") << false << false << QString("77") << QString("78");
        QTest::newRow("ruční, kopie s číslem mezitím") << false << true << QString() << QString("78");
    }

    void zamekDvouStanic()
    {
        QFETCH(bool, automaticky);
        QFETCH(bool, kopie);
        QFETCH(QString, cisloPredem);
        QFETCH(QString, cisloMezitim);
        Prostredi p;
        naplnFaktury();
        App::CislovatFa = automaticky;
        const auto zpet = qScopeGuard([] { App::CislovatFa = false; });
        db().Execute("update S_Param set Faktura = 13");
        ScriptedPrompt prompt;
        JinaStanice pc2(p.databaze);

        // PC1 keeps the invoice open in its editor.
        std::unique_ptr<frmPrehFa> prehled1;
        std::unique_ptr<frmFaktura> nova;
        frmFaktura *e = nullptr;
        if (kopie) {
            prehled1 = otevriPrehled();
            vyberFakturu(*prehled1, 1);
            prompt.answer(Prompt::Yes).answer(Prompt::Yes);
            prehled1->cmdKopie_Click();
            QCOMPARE(editory().size(), 1);
            e = editory().first();
        } else {
            nova = std::make_unique<frmFaktura>();
            e = nova.get();
            e->setRezim(frmFaktura::Rezim::Nova);
            e->show();
            e->txtNazevOdb->setText("Alfa");
            e->txtFa->setText(cisloPredem);
            prompt.answer(Prompt::Ok);
            e->cmdUlozit->click();
        }
        const int klic = e->Inter();
        QCOMPARE(db().Scalar("select count(*) from F_VyfA where Inter = ?", {klic}).toInt(), 1);

        // PC2 reads its overview now and never again.
        std::unique_ptr<frmPrehFa> prehled2 = pc2([] { return otevriPrehled(); });
        vyberFakturu(*prehled2, klic);
        const QString videno = prehled2->Bunka(prehled2->Radek(), Faktura);
        QCOMPARE(videno.trimmed(), cisloPredem);

        const QString cislo = cisloMezitim.isEmpty() ? cisloPredem : cisloMezitim;
        if (!cisloMezitim.isEmpty()) {
            if (automaticky) {
                prompt.answer(Prompt::Yes);
                e->cmdVystavit->click();
            } else {
                e->txtFa->setText(cislo);
                emit e->txtFa->textEdited(cislo);   // as typed
                prompt.answer(Prompt::Ok);
                e->cmdUlozit->click();
            }
            QCOMPARE(db().Scalar("select trim(Faktura) from F_VyfA where Inter = ?", {klic}).toString(), cislo);
        }

        // PC2's update and delete are refused: no second editor, nothing deleted.
        const QString obsazeno = "S touto funkcí již pracuje uživatel 'jan' na stanici 'PC1'";
        QStringList ocekavane{obsazeno};
        prompt.clear();
        prompt.answer(Prompt::Ok);
        if (videno.trimmed().isEmpty()) {
            prompt.answer(Prompt::Yes).answer(Prompt::Ok);
            ocekavane << "Opravdu zrušit fakturu?" << obsazeno;
        } else {
            prompt.answer(Prompt::Ok);
            ocekavane << "Vystavenou fakturu nelze zrušit.";
        }
        pc2([&] {
            prehled2->cmdAkt_Click();
            prehled2->cmdDel_Click();
        });
        QCOMPARE(prompt.texts(), ocekavane);
        QCOMPARE(editory(), QList<frmFaktura *>{e});
        QCOMPARE(prehled2->Bunka(prehled2->Radek(), Faktura), videno);

        // PC1 saves its note and closes; its lock goes with the editor.
        e->txtPozn->setText("Poznámka PC1");
        emit e->txtPozn->textEdited("Poznámka PC1");   // as typed
        prompt.clear();
        prompt.answer(Prompt::Ok);
        e->cmdUlozit->click();
        QCOMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});
        QVERIFY(e->close());
        QVERIFY(zamky().isEmpty());

        // PC2, from the overview as it read it, opens what PC1 saved and adds its own.
        frmFaktura *e2 = pc2([&] {
            prehled2->cmdAkt_Click();
            return editory().value(0);
        });
        QVERIFY(e2 && e2 != e);
        QCOMPARE(e2->txtPozn->text(), QString("Poznámka PC1"));
        QCOMPARE(e2->txtFa->text(), cislo);
        e2->txtPrijemce->setText("Příjemce PC2");
        emit e2->txtPrijemce->textEdited("Příjemce PC2");   // as typed
        prompt.answer(Prompt::Ok);
        QVERIFY(pc2([&] {
            e2->cmdUlozit->click();
            return e2->close();
        }));
        QSqlQuery q = db().OpenRecordset("select Faktura, Pozn, Prijemce from F_VyfA where Inter = ?", {klic});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString().trimmed(), cislo);
        QCOMPARE(q.value(1).toString(), QString("Poznámka PC1"));
        QCOMPARE(q.value(2).toString(), QString("Příjemce PC2"));
        q.finish();
        QVERIFY(zamky().isEmpty());
    }

    // Copy last year's invoice, then delete the copy at once; an issued one is not deleted.
    void kopieAZruseni()
    {
        Prostredi p;
        naplnFaktury();
        ScriptedPrompt prompt;
        auto f = otevriPrehled();
        f->chkAllFa->click();
        f->setRadek(radekFaktury(*f, 6));
        prompt.answer(Prompt::Ok);
        f->cmdDel_Click();
        QCOMPARE(prompt.texts(), QStringList{"Vystavenou fakturu nelze zrušit."});
        prompt.clear();

        prompt.answer(Prompt::Yes).answer(Prompt::No);
        f->cmdKopie_Click();
        QCOMPARE(prompt.texts(), QStringList({"Kopírovat fakturu č.77  z roku  2025  ?",
                                              "Faktura byla zkopírována. Chcete ji nyní aktualizovat?"}));
        QCOMPARE(f->Rows(), 8);
        const int kopie = db().Scalar("select max(Inter) from F_VyfA").toInt();
        const int r = radekFaktury(*f, kopie);
        QCOMPARE(f->Bunka(r, Rok), QString("2026"));
        QCOMPARE(f->Bunka(r, DVystav), QString("15.03.2026"));
        QCOMPARE(f->Bunka(r, DSplat), QString("29.03.2026"));
        QVERIFY(editory().isEmpty());

        prompt.clear();
        f->setRadek(r);
        prompt.answer(Prompt::Yes).answer(Prompt::Ok);
        f->cmdDel_Click();
        QCOMPARE(prompt.texts(), QStringList({"Opravdu zrušit fakturu?", "Faktura byla zrušena."}));
        QCOMPARE(f->Rows(), 7);
        QVERIFY(zamky().isEmpty());

        // A copy opened for update and an update whose editor the database refuses to read, and a
        // delete that it refuses: each is said, and the copy is left unlocked for another station.
        {
            const auto ciselniky = [](const char *Z, const char *Na) {
                db().Execute(QString("alter table %1 rename to %2").arg(Z, Na));
            };
            ciselniky("S_CisB", "S_CisB_pryc");
            const auto vratit = qScopeGuard([&] { ciselniky("S_CisB_pryc", "S_CisB"); });
            prompt.clear();
            f->setRadek(radekFaktury(*f, 1));
            prompt.answer(Prompt::Yes).answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdKopie_Click();
            QTRY_VERIFY(editory().isEmpty());
            f->setRadek(radekFaktury(*f, db().Scalar("select max(Inter) from F_VyfA").toInt()));
            prompt.answer(Prompt::Ok);
            f->cmdAkt_Click();
            QTRY_VERIFY(editory().isEmpty());
            QCOMPARE(prompt.texts().size(), 4);
            QCOMPARE(prompt.shown[2].icon, Prompt::Critical);
            QCOMPARE(prompt.shown[3].icon, Prompt::Critical);
        }
        {
            OdmitnutiZapisu odmitnuti(db(), "F_VyfA", "delete");
            prompt.clear();
            prompt.answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdDel_Click();
            QCOMPARE(prompt.texts().first(), QString("Opravdu zrušit fakturu?"));
            QCOMPARE(prompt.shown.size(), 2);
            QVERIFY2(prompt.texts()[1].contains(Chyba::DatabazeOdmitla), qPrintable(prompt.texts()[1]));
        }
        QCOMPARE(f->Rows(), 8);
        {
            App::Stanice = "PC2";
            const auto zpet = qScopeGuard([] { App::Stanice = "PC1"; });
            prompt.clear();
            prompt.answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdDel_Click();
            QCOMPARE(prompt.texts(), QStringList({"Opravdu zrušit fakturu?", "Faktura byla zrušena."}));
        }
        QCOMPARE(f->Rows(), 7);
        QVERIFY(zamky().isEmpty());

        // The copy of an invoice deleted meanwhile says why and writes nothing.
        prompt.clear();
        f->setRadek(radekFaktury(*f, 3));
        db().Execute("delete from F_VyfA where Inter = 3");
        prompt.answer(Prompt::Yes).answer(Prompt::Ok);
        f->cmdKopie_Click();
        QCOMPARE(prompt.texts().last(), QString("Při kopírování faktury došlo k chybě.\nFaktura již v přehledu není."));
        QCOMPARE(prompt.shown.last().icon, Prompt::Critical);
        QCOMPARE(db().Scalar("select count(*) from F_VyfA").toInt(), 5);
    }

    // Without the right "navfak": the buttons, the menu items and the commands themselves.
    void prava()
    {
        Prostredi p;
        naplnFaktury();
        db().Execute("insert into S_Prist (Login, KodFunkce) values ('jan', 'navfak')");
        frmMain hlavni;
        App::PlatceDPH = true;
        auto f = otevriPrehled();
        for (QPushButton *b : {f->cmdAkt, f->cmdDel, f->cmdKopie})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(f->cmdPro->isEnabled() && f->cmdTisk->isEnabled() && f->cmdRef->isEnabled());

        // The invoice menu follows the buttons.
        f->Popup_VF->findChild<QAction *>("PopVF_akt")->setEnabled(true);
        QHash<QString, bool> stavy;
        QTimer::singleShot(0, [&] {
            for (QAction *a : f->Popup_VF->actions())
                stavy[a->objectName()] = a->isEnabled();
            f->Popup_VF->close();
        });
        f->cmdTisk_Click();
        QCOMPARE(stavy.value("PopVF_akt", true), false);
        QCOMPARE(stavy.value("PopVF_zru", true), false);
        QCOMPARE(stavy.value("PopVF_kop", true), false);
        // Payments have a right of their own.
        QCOMPARE(stavy.value("PopVF_pla", false), true);
        QCOMPARE(stavy.value("PopVF_pro", false), true);

        // A right click on a row makes it current, in a column right of the fixed ones, then the menu.
        bool menu = false;
        QTimer::singleShot(0, [&] {
            menu = f->Popup_VF->isVisible();
            f->Popup_VF->close();
        });
        const QRect bunka = f->flg->visualRect(f->Model->index(3, Rok));
        QTest::mouseClick(f->flg->viewport(), Qt::RightButton, {}, bunka.center());
        QVERIFY(menu);
        QCOMPARE(f->Radek(), 3);
        QCOMPARE(f->flg->currentIndex().column(), int(Kc));

        // The commands, called from anywhere, say the right is missing.
        int odepreno = 0;
        for (auto prikaz : {&frmPrehFa::cmdAkt_Click, &frmPrehFa::cmdDel_Click, &frmPrehFa::cmdKopie_Click}) {
            QTimer::singleShot(0, [&] {
                if (auto *box = qobject_cast<AccesBox *>(QApplication::activeModalWidget())) {
                    ++odepreno;
                    box->close();
                }
            });
            (f.get()->*prikaz)();
        }
        QCOMPARE(odepreno, 3);
        QVERIFY(editory().isEmpty());
        QCOMPARE(db().Scalar("select count(*) from F_VyfA").toInt(), 6);
    }
};

KELVOR_TEST_MAIN(TestPrehledFakturOkno)
#include "tst_prehledfaktur_okno.moc"
