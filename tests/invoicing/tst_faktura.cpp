#include <QtTest>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include "invoicing/RegistraceFakturace.h"
#include "invoicing/frmFaktura.h"
#include "invoicing/frmUcet.h"
#include "invoicing/data/CastkyFaktury.h"
#include "mainwindow/EditorMrizky.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/Prava.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/ProstaMrizka.h"
#include "mainwindow/Relace.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "helpers/Chyby.h"
#include "TestDatabaze.h"
#include "TestFolder.h"
#include "ProstrediFaktury.h"

using namespace RadekFaktury;
using Rezim = frmFaktura::Rezim;

// An invoice of the given type, kind and discount with lines of texts, quantities and prices.
static void vlozFakturu(int Inter, const QVariant &Typ, const QVariant &Druh, const QVariant &Sleva,
                        const QList<std::tuple<QString, double, double, double>> &Radky = {})
{
    Database &d = db();
    d.Execute("insert into F_VyfA (Inter, Faktura, TypFa, DruhFa, Sleva, Kc, KcDan) values (?, '  2026001', ?, ?, ?, 1, 1)",
              {Inter, Typ, Druh, Sleva});
    int radek = 0;
    for (const auto &[text, pocet, cena, sazba] : Radky)
        d.Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) "
                  "values (?, ?, ?, ?, 'ks', ?, ?, ?, 0, 0)",
                  {Inter, radek += 2, text, pocet, cena, cena, sazba});
}

// Each row of the invoice Inter in a table, as column=value, the columns in the table's order.
static QList<QMap<QString, QString>> ulozeneRadky(const char *Tabulka, int Inter)
{
    QList<QMap<QString, QString>> out;
    QSqlQuery q = db().OpenRecordset(QString("select * from ") + Tabulka + " where Inter=? order by 1, 2", {Inter});
    while (q.next()) {
        QMap<QString, QString> r;
        for (int i = 0; i < q.record().count(); ++i)
            r.insert(q.record().fieldName(i).toLower(), q.value(i).isNull() ? "NULL" : q.value(i).toString());
        out << r;
    }
    return out;
}

static QString bunka(const frmFaktura &f, int r, int c)
{
    return TextBunky(f.flg, r, c);
}

// Plays keys on the grid, or on the cell editor while it is open: <Enter> <Esc>, else characters.
static void hraj(frmFaktura &f, const QString &script)
{
    static const QRegularExpression tok("<[^>]+>|.");
    auto it = tok.globalMatch(script);
    while (it.hasNext()) {
        const QString t = it.next().captured();
        QWidget *cil = f.Editor->Otevreny() ? static_cast<QWidget *>(f.txtedit) : f.flg;
        if (t == "<Enter>")
            QTest::keyClick(cil, Qt::Key_Return);
        else if (t == "<Esc>")
            QTest::keyClick(cil, Qt::Key_Escape);
        else
            QTest::keyClick(cil, t.at(0).toLatin1());
    }
}

// The main window with the invoicing registered, active, as the clerk has it.
struct HlavniOkno
{
    std::unique_ptr<frmMain> okno;
    HlavniOkno()
    {
        Prava::Nastav({});
        RegistrujFakturaci();
        okno = std::make_unique<frmMain>();
        okno->show();
        okno->activateWindow();
        if (!QTest::qWaitForWindowActive(okno.get()))
            qWarning("the main window did not become active");
    }
    ~HlavniOkno()
    {
        okno.reset();
        Formulare::ZrusVse();
    }
    // "Nová faktura" of the main menu: the editor in its child window.
    frmFaktura *novaFaktura()
    {
        emit okno->findChild<QMenu *>("mnuFak")->aboutToShow();
        okno->findChild<QAction *>("mnuNavFak")->trigger();
        QMdiSubWindow *sub = okno->mdi->activeSubWindow();
        return sub ? qobject_cast<frmFaktura *>(sub->widget()) : nullptr;
    }
    void aktivuj(frmFaktura *f) { okno->mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(f->parentWidget())); }
};

class TestFaktura : public QObject
{
    Q_OBJECT
private slots:
    // Another station holds the counters past the bound of a wait for data: the new invoice's
    // key is waited for no longer, the clerk is told so, and the editor closes with nothing
    // written.
    void klicPriDrzenychCitacich()
    {
        Prostredi p;
        const int inter = db().Scalar("select Inter from S_Param").toInt();
        Database::NastavCekaniNaPotvrzeni(1500);
        Database::NastavCekaniNaZamek(1000);
        const auto zpet = qScopeGuard([] {
            Database::NastavCekaniNaPotvrzeni(45000);
            Database::NastavCekaniNaZamek(10000);
        });
        const std::unique_ptr<Database> drzitel = p.databaze.otevri();
        std::optional<Transakce> drzi(std::in_place, *drzitel);
        drzitel->Execute("update S_Param set Inter = Inter");
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        auto f = otevri(Rezim::Nova);
        QVERIFY(!f->Nacteno());
        QCOMPARE(prompt.texts().size(), 1);
        QVERIFY2(prompt.texts().constFirst().contains(Chyba::DrziJinaStanice), qPrintable(prompt.texts().constFirst()));
        drzi.reset();
        QCOMPARE(db().Scalar("select Inter from S_Param").toInt(), inter);
    }

    // A new invoice takes its type from the invoice made last, the rest from the code lists.
    void novaVychozi_data()
    {
        QTest::addColumn<QVariant>("posledni");   // the type of the invoice made last; null: none made
        QTest::addColumn<int>("typ");             // the chosen item, -1 none
        QTest::newRow("no invoice") << QVariant() << 1;
        QTest::newRow("last Z") << QVariant("Z") << 0;
        QTest::newRow("last K") << QVariant("K") << -1;
        QTest::newRow("last S") << QVariant("S") << 1;
    }
    void novaVychozi()
    {
        QFETCH(QVariant, posledni);
        QFETCH(int, typ);
        Prostredi p;
        if (posledni.isValid())
            vlozFakturu(1, posledni, "F", 0);
        auto f = otevri(Rezim::Nova);
        QCOMPARE(f->txtTypFa->currentIndex(), typ);
        QCOMPARE(f->txtDruhFa->currentText(), QString("F  -  Faktura"));
        QCOMPARE(f->txtDVystaveni->text(), QString("15.03.2026"));
        QCOMPARE(f->txtDUZP->text(), QString("15.03.2026"));
        QCOMPARE(f->txtDSplatnosti->text(), QString("29.03.2026"));
        QCOMPARE(f->txtZalKc->text(), QString("0,00"));
        QCOMPARE(f->txtKSymbol->text(), QString("0308"));
        QCOMPARE(f->txtFUhrady->currentText(), QString("Převodním příkazem"));
        QCOMPARE(f->windowTitle(), QString("Navádění faktury"));
        QVERIFY(f->Inter() > 0);
        QVERIFY(f->Nacteno());
        QVERIFY(!f->Zmeneno());
        QVERIFY(f->close());   // nothing changed: nothing asked
    }

    // Under automatic numbering the number is the program's: locked, no change mark, and
    // the editor starts at the type.
    void cislovani()
    {
        Prostredi p;
        App::CislovatFa = true;
        auto f = otevri(Rezim::Nova);
        QVERIFY(f->cmdVystavit->isVisible());
        QVERIFY(f->txtFa->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), f->txtTypFa);
        f->txtFa->setText("1");
        QVERIFY(!f->Zmeneno());
        App::CislovatFa = false;
    }

    // From the main menu the editor is a child window of the frame, loaded at once: goods chosen
    // right away lay the lines out for goods, and a line at 4 500 is saved with its quantity.
    void zHlavnihoMenu()
    {
        Prostredi p;
        HlavniOkno h;
        ScriptedPrompt prompt;
        frmFaktura *f = h.novaFaktura();
        QVERIFY(f);
        QVERIFY(f->Nacteno());
        f->txtTypFa->setFocus();
        QTest::keyClick(f->txtTypFa, Qt::Key_Z);
        QCOMPARE(f->txtTypFa->currentIndex(), 0);
        QVERIFY(!f->flg->isColumnHidden(Mnozstvi));
        f->cmdAdd->click();
        hraj(*f, "Stan<Enter>2<Enter>ks<Enter>4500<Enter>");
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});
        QSqlQuery q = db().OpenRecordset("select Mnozstvi, KcMJ, Kc from F_VyfB");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 2.0);
        QCOMPARE(Currency::fromVariant(q.value(1)), Currency::fromUnits(4500));
        QCOMPARE(Currency::fromVariant(q.value(2)), Currency::fromUnits(9000));
        QCOMPARE(db().Scalar("select TypFa from F_VyfA").toString(), QString("Z"));
    }

    // Under automatic numbering the focus goes to the type when the editor opens and when it is
    // chosen again among the child windows; a picker closing over it leaves it where it was.
    void fokusPriAktivaci()
    {
        Prostredi p;
        App::CislovatFa = true;
        HlavniOkno h;
        frmFaktura *f = h.novaFaktura();
        QCOMPARE(QApplication::focusWidget(), f->txtTypFa);

        // The picker takes the activation from the frame and gives it back, as a desktop does.
        frmUcet &v = frmUcet::Instance();
        QTimer::singleShot(0, &v, [&v] {
            QApplication::setActiveWindow(&v);
            v.reject();
        });
        f->cmdUcet->click();
        QApplication::setActiveWindow(h.okno.get());
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f->txtKSmlouva);

        frmFaktura *g = h.novaFaktura();
        QVERIFY(g && g != f);
        QCOMPARE(QApplication::focusWidget(), g->txtTypFa);
        h.aktivuj(f);
        QCOMPARE(QApplication::focusWidget(), f->txtTypFa);
        App::CislovatFa = false;
    }

    void prazdneCiselniky()
    {
        Prostredi p;
        db().Execute("delete from S_CisB where Ciselnik in ('ks', 'formauhrady')");
        auto f = otevri(Rezim::Nova);
        QCOMPARE(f->txtKSymbol->text(), QString());
        QCOMPARE(f->txtFUhrady->currentText(), QString());
        QCOMPARE(f->txtFUhrady->count(), 0);
    }

    // A stored invoice: Null discount "0", lines in line order, the last number kept, a services
    // invoice recomputed with its first line current; a type "K" opens with none.
    void nacteni()
    {
        Prostredi p;
        vlozFakturu(5, "S", QVariant(), QVariant(), {{"Zájezd", 2, 1000, 5}, {"Pojištění", 1, 100, 22}});
        db().Execute("insert into F_VyfA (Inter, TypFa) values (6, 'K')");
        auto f = otevri(Rezim::Uprava, 5);
        QCOMPARE(f->windowTitle(), QString("Aktualizace faktury"));
        QCOMPARE(f->txtFa->text(), QString("2026001"));
        QCOMPARE(f->txtSleva->text(), QString("0"));
        QCOMPARE(f->txtDruhFa->currentIndex(), 0);
        QCOMPARE(f->flg->rowCount(), 2);
        QCOMPARE(f->PosledniRadek(), 4);
        QCOMPARE(bunka(*f, 0, Mnozstvi), QString("1,00"));
        QCOMPARE(bunka(*f, 0, Kc), QString("1000,00"));
        QCOMPARE(f->flg->currentRow(), 0);
        QCOMPARE(f->lblC->text(), QString("1050,00"));
        QCOMPARE(f->lblKc->text(), QString("1172,00"));
        QVERIFY(!f->Zmeneno());
        auto k = otevri(Rezim::Prohlizeni, 6);
        QCOMPARE(k->txtTypFa->currentIndex(), -1);
    }

    // The invoice lines keep their cells apart: a tab, a line break and a return stay within
    // their cell, and the cells after them in their columns; what is pasted is one line.
    void tabulatorVRadcich()
    {
        Prostredi p;
        vlozFakturu(5, "S", QVariant(), QVariant(), {{"Tab\tuvnitř", 2, 1000, 5}, {"řádek\nzalomený\r\t", 1, 100, 22}});
        db().Execute("update F_VyfA set FUhrady=? where Inter=5", {QString("Hotově\u2028předem\t")});
        auto f = otevri(Rezim::Uprava, 5);
        QCOMPARE(f->flg->rowCount(), 2);
        QCOMPARE(bunka(*f, 0, Pozn), QString("Tab\tuvnitř"));
        QCOMPARE(bunka(*f, 1, Pozn), QString("řádek\nzalomený\r\t"));
        // Each on one line on screen, as the lists show it.
        const auto ukazano = [&](int r, int c) {
            const QModelIndex i = f->flg->model()->index(r, c);
            return static_cast<QStyledItemDelegate *>(f->flg->itemDelegateForIndex(i))->displayText(i.data(), QLocale());
        };
        QCOMPARE(ukazano(0, Pozn), QString("Tab uvnitř"));
        QCOMPARE(ukazano(1, Pozn), QString("řádek zalomený  "));
        QCOMPARE(f->txtFUhrady->currentText(), QString("Hotově předem "));
        QCOMPARE(bunka(*f, 0, MJ), QString("ks"));
        QCOMPARE(bunka(*f, 1, MJ), QString("ks"));
        QCOMPARE(bunka(*f, 0, Kc), QString("1000,00"));
        QCOMPARE(bunka(*f, 1, Kc), QString("100,00"));

        // A tab or line break pasted into a line's text or into the note is one blank; one that ends the
        // paste is dropped.
        f->flg->setCurrentCell(0, Pozn);
        hraj(*f, "<Enter>");
        QVERIFY(f->Editor->Otevreny());
        f->txtedit->selectAll();
        QApplication::clipboard()->setText("Tab\tnový\r\nřádek\r");
        QTest::keyClick(f->txtedit, Qt::Key_V, Qt::ControlModifier);
        hraj(*f, "<Enter>");
        QCOMPARE(bunka(*f, 0, Pozn), QString("Tab nový řádek"));
        f->txtPozn->setFocus();
        f->txtPozn->selectAll();
        QApplication::clipboard()->setText("Poznámka\tk\nfaktuře");
        QTest::keyClick(f->txtPozn, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->txtPozn->text(), QString("Poznámka k faktuře"));
        // The form of payment the clerk left as it showed is saved as stored.
        ScriptedPrompt prompt;
        prompt.allowUnscripted();
        f->cmdUlozit->click();
        QCOMPARE(db().Scalar("select Pozn from F_VyfA where Inter=5").toString(), QString("Poznámka k faktuře"));
        QCOMPARE(db().Scalar("select FUhrady from F_VyfA where Inter=5").toString(), QString("Hotově\u2028předem\t"));
    }

    void smazanaFaktura()
    {
        Prostredi p;
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        auto f = otevri(Rezim::Uprava, 77);
        QTRY_VERIFY(!f->isVisible());
        QCOMPARE(prompt.texts(), QStringList{"Faktura již v databázi není."});
    }

    // The layout by type, kind and payer: which columns show and whether the rates are zeroed.
    void rozlozeni_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("druh");
        QTest::addColumn<bool>("platce");
        QTest::addColumn<QList<bool>>("viditelne");   // columns 2 to 6
        QTest::addColumn<QString>("sazba");
        QTest::newRow("goods, invoice, payer") << "Z" << "F" << true << QList<bool>{true, true, true, true, true} << "22";
        QTest::newRow("services, invoice, payer") << "S" << "F" << true << QList<bool>{true, false, false, true, true} << "22";
        QTest::newRow("goods, advance") << "Z" << "Z" << true << QList<bool>{true, true, true, true, false} << "0";
        QTest::newRow("services, non-payer") << "S" << "F" << false << QList<bool>{true, false, false, true, false} << "0";
        QTest::newRow("proforma keeps the rate") << "S" << "P" << true << QList<bool>{true, false, false, true, true} << "22";
    }
    void rozlozeni()
    {
        QFETCH(QString, typ);
        QFETCH(QString, druh);
        QFETCH(bool, platce);
        QFETCH(QList<bool>, viditelne);
        QFETCH(QString, sazba);
        Prostredi p;
        App::PlatceDPH = platce;
        vlozFakturu(5, typ, druh, 0, {{"Řádek", 1, 100, 22}});
        auto f = otevri(Rezim::Uprava, 5);
        for (int c = Pozn; c <= ProcDane; ++c)
            QVERIFY2(f->flg->isColumnHidden(c) != viditelne[c - Pozn], qPrintable(QString::number(c)));
        for (int c = Ident; c < PocetSloupcu; ++c)
            if (c < Pozn || c > ProcDane)
                QVERIFY(f->flg->isColumnHidden(c));
        QCOMPARE(bunka(*f, 0, ProcDane), sazba);
        QCOMPARE(f->txtDUZP->isHidden(), druh == "P");
    }

    // The date of taxable supply is hidden for an agency that pays no VAT, in every mode.
    void neplatceBezDUZP()
    {
        Prostredi p;
        db().Execute("update F_Majitel set Dic = 'Neplátci DPH'");
        vlozFakturu(5, "S", "F", 0);
        for (auto [rezim, klic] : {std::pair{Rezim::Nova, 0}, {Rezim::Uprava, 5}, {Rezim::Prohlizeni, 5}}) {
            auto f = otevri(rezim, klic);
            QVERIFY(f->txtDUZP->isHidden());
            QVERIFY(f->lblDUZP->isHidden());
        }
    }

    // Kind Z zeroes the rates; back to F shows the column but keeps the zeros.
    void druhZaPotomF()
    {
        Prostredi p;
        vlozFakturu(5, "Z", "F", 0, {{"Zboží", 2, 50, 22}});
        auto f = otevri(Rezim::Uprava, 5);
        f->txtDruhFa->setCurrentIndex(1);
        emit f->txtDruhFa->activated(1);
        QCOMPARE(bunka(*f, 0, ProcDane), QString("0"));
        QVERIFY(f->flg->isColumnHidden(ProcDane));
        f->txtDruhFa->setCurrentIndex(0);
        emit f->txtDruhFa->activated(0);
        QVERIFY(!f->flg->isColumnHidden(ProcDane));
        QCOMPARE(bunka(*f, 0, ProcDane), QString("0"));
        QVERIFY(f->Zmeneno());
    }

    // Services to goods with a text over 70 asks; No keeps the type and the text. Goods to
    // services with lines asks too; Yes applies the layout.
    void zmenaTypu()
    {
        Prostredi p;
        const QString dlouhy(80, 'a');
        vlozFakturu(5, "S", "F", 0, {{dlouhy, 1, 10, 5}});
        auto f = otevri(Rezim::Uprava, 5);
        ScriptedPrompt prompt;
        prompt.answer(Prompt::No);
        f->txtTypFa->setCurrentIndex(0);
        emit f->txtTypFa->activated(0);
        QCOMPARE(prompt.texts(), QStringList{"Některé údaje v řádcích faktury budou smazány. Pokračovat?"});
        QCOMPARE(f->txtTypFa->currentIndex(), 1);
        QCOMPARE(bunka(*f, 0, Pozn), dlouhy);
        QVERIFY(!f->Zmeneno());
        prompt.answer(Prompt::Yes);
        f->txtTypFa->setCurrentIndex(0);
        emit f->txtTypFa->activated(0);
        QCOMPARE(bunka(*f, 0, Pozn), dlouhy.left(70));
        QVERIFY(!f->flg->isColumnHidden(Mnozstvi));
        prompt.answer(Prompt::Yes);
        f->txtTypFa->setCurrentIndex(1);
        emit f->txtTypFa->activated(1);
        QCOMPARE(bunka(*f, 0, Mnozstvi), QString("1,00"));
        QCOMPARE(prompt.shown.size(), 3);
    }

    // The line rule through the cells: a discount, a typed rate, the labels and the total.
    void castkyVBunkach()
    {
        Prostredi p;
        vlozFakturu(5, "Z", "F", 10, {{"Zboží", 0, 0, 0}});
        auto f = otevri(Rezim::Uprava, 5);
        f->flg->setCurrentCell(0, Mnozstvi);
        hraj(*f, "3<Enter>");
        QCOMPARE(f->flg->currentColumn(), int(MJ));
        f->flg->setCurrentCell(0, KcMJ);
        hraj(*f, "100<Enter>21<Enter>");
        QCOMPARE(bunka(*f, 0, KcSleva), QString("90,00"));
        QCOMPARE(bunka(*f, 0, Kc), QString("270,00"));
        QCOMPARE(bunka(*f, 0, ProcDane), QString("22"));
        QCOMPARE(bunka(*f, 0, KcDan), QString("59,40"));
        f->flg->setCurrentCell(0, Pozn);
        QCOMPARE(f->lblC->text(), QString("329,40"));
        QCOMPARE(f->lblKc->text(), QString("329,40"));
        QVERIFY(f->Zmeneno());
    }

    // An imported invoice saved by its access key without a change keeps every stored value,
    // though its boxes and cells show two places: prices and amounts of four decimals, a line's
    // amount that its price as shown would not give, the totals, the advance. A quantity typed
    // recomputes that line and the totals alone; its unit price, not typed, stays whole.
    void ulozeneCastky()
    {
        Prostredi p;
        db().Execute("insert into F_VyfA (Inter, Faktura, TypFa, DruhFa, Sleva, Kc, KcDan, ZalohaKc, Nazev, Zaplaceno, Rok) "
                     "values (7, '', 'Z', 'F', 0, 123.4567, 22.0275, 10.1234, 'Web', 0, 2026)");
        db().Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) values "
                     "(7, 1, 'Zájezd', 1, 'ks', 100.125, 100.125, 22, 22.0275, 100.125), "
                     "(7, 2, 'Taxa', 3, 'ks', 0.3333, 0.3333, 0, 0, 1)");
        const auto radky = [](const char *Tabulka) { return ulozeneRadky(Tabulka, 7); };
        const auto hlavicka = radky("F_VyfA");
        const auto polozky = radky("F_VyfB");
        auto f = otevri(Rezim::Uprava, 7);
        QCOMPARE(bunka(*f, 0, KcMJ), QString("100,13"));
        QCOMPARE(bunka(*f, 1, Kc), QString("1,00"));
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        f->txtPozn->setFocus();
        QTest::keyClick(f->txtPozn, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});
        QCOMPARE(radky("F_VyfA"), hlavicka);
        QCOMPARE(radky("F_VyfB"), polozky);

        f->flg->setCurrentCell(1, Mnozstvi);
        hraj(*f, "6<Enter>");
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        auto zmenene = radky("F_VyfB");
        QCOMPARE(zmenene[0], polozky[0]);
        QCOMPARE(Currency::fromVariant(zmenene[1]["kc"]), Currency::fromRaw(19800));   // 6 x 0,33 as shown
        QCOMPARE(Currency::fromVariant(zmenene[1]["kcdan"]), Currency());
        QCOMPARE(zmenene[1]["mnozstvi"].toDouble(), 6.0);
        auto pred = polozky[1];
        for (const char *c : {"kc", "kcdan", "mnozstvi"}) {
            zmenene[1].remove(c);
            pred.remove(c);
        }
        QCOMPARE(zmenene[1], pred);
        auto hlavickaPo = radky("F_VyfA")[0], hlavickaPred = hlavicka[0];
        QVERIFY(hlavickaPo["kc"] != hlavickaPred["kc"]);
        for (const char *c : {"kc", "kcdan"}) {
            hlavickaPo.remove(c);
            hlavickaPred.remove(c);
        }
        QCOMPARE(hlavickaPo, hlavickaPred);
    }

    // Another station writes every column of the header and of both lines while the invoice is
    // open here; then one cell or box is edited and saved. What follows from that edit is written
    // (a line's amounts from its inputs as stored, the invoice's discount as stored included; the
    // totals as the sums of the lines written), every other column keeps the other station's
    // value. A price typed back as it shows is taken rounded; a rate alone recomputes the VAT.
    void hlavickaZRadku_data()
    {
        QTest::addColumn<int>("sloupec");   // a cell of the first line, or -1 for a header box
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("psani");
        QTest::addColumn<QStringList>("nasleduji");   // "h:" the header's columns, "1:" "2:" the lines'
        // The price after the discount follows the price and the discount alone.
        const QStringList castky{"1:kc", "1:kcdan", "h:kc", "h:kcdan"};
        QTest::newRow("price typed back as shown") << int(KcMJ) << "" << "100,13<Enter>"
                                                   << castky + QStringList{"1:kcmj", "1:kcsleva"};
        QTest::newRow("rate alone") << int(ProcDane) << "" << "3<Enter>" << castky + QStringList{"1:procdane"};
        QTest::newRow("quantity") << int(Mnozstvi) << "" << "4<Enter>" << castky + QStringList{"1:mnozstvi"};
        QTest::newRow("text") << int(Pozn) << "" << "Jina<Enter>" << QStringList{"1:pozn", "h:kc", "h:kcdan"};
        QTest::newRow("unit") << int(MJ) << "" << "kg<Enter>" << QStringList{"1:mj", "h:kc", "h:kcdan"};
        QTest::newRow("discount") << -1 << "txtSleva" << "5"
                                  << castky + QStringList{"1:kcsleva", "2:kcsleva", "2:kc", "2:kcdan", "h:sleva"};
        QTest::newRow("date issued") << -1 << "txtDVystaveni" << "05.03.2026" << QStringList{"h:dvystav"};
        QTest::newRow("customer") << -1 << "txtNazevOdb" << "Novy odberatel" << QStringList{"h:nazev"};
    }
    void hlavickaZRadku()
    {
        QFETCH(int, sloupec);
        QFETCH(QString, box);
        QFETCH(QString, psani);
        QFETCH(QStringList, nasleduji);
        Prostredi p;
        db().Execute("insert into F_VyfA (Inter, Faktura, TypFa, DruhFa, Sleva, Kc, KcDan, Nazev, Zaplaceno, Rok) "
                     "values (7, '', 'Z', 'F', 0, 999, 1, 'Web', 0, 2026)");
        db().Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) values "
                     "(7, 1, 'Zájezd', 3, 'ks', 100.125, 100.125, 22, 66.0825, 300.375), "
                     "(7, 2, 'Taxa', 3, 'ks', 0.3333, 0.3333, 0, 0, 1)");
        auto f = otevri(Rezim::Uprava, 7);
        QCOMPARE(bunka(*f, 0, KcMJ), QString("100,13"));
        auto druha = p.databaze.otevri();
        druha->Execute("update F_VyfA set Rok=2027, Faktura='99', Kc=5, KcDan=0, ICO='11', DIC='CZ11', "
                       "Nazev='Druhá stanice', Jmeno='J2', Ulice='U2', Mesto='M2', PSC='60200', DVystav='2026-03-02', "
                       "DDan='2026-03-03', DSplat='2026-03-04', Smlouva='S2', KS='0308', PredUcet='1', Ucet='2', "
                       "KodB='0100', Banka='B2', FUhrady='F2', ZpDopravy='Z2', Prijemce='P2', MUrceni='M2', "
                       "Pozn='Druhá', Sleva=10, Zaplaceno=3, Zaloha='Z', ZalohaKc=4, Skupina='S', Registrace='R2', "
                       "iban='I2', bic='B2' where Inter=7");
        druha->Execute("update F_VyfB set Pozn='Druhá 1', Mnozstvi=2, MJ='m', KcMJ=200.125, KcSleva=1, ProcDane=22, "
                       "KcDan=1, Kc=1, Provedeni=1 where Inter=7 and Radek=1");
        druha->Execute("update F_VyfB set Pozn='Druhá stanice', Mnozstvi=5, MJ='l', KcMJ=0.5, KcSleva=0.5, ProcDane=5, "
                       "KcDan=0.1, Kc=1.5, Provedeni=1 where Inter=7 and Radek=2");
        const auto stanice = [] {
            QMap<QString, QMap<QString, QString>> r{{"h", ulozeneRadky("F_VyfA", 7).value(0)}};
            const auto radky = ulozeneRadky("F_VyfB", 7);
            for (qsizetype i = 0; i < radky.size(); ++i)
                r.insert(QString::number(i + 1), radky[i]);
            return r;
        };
        auto ocekavano = stanice();
        if (sloupec >= 0) {
            f->flg->setCurrentCell(0, sloupec);
            hraj(*f, psani);
        } else {
            auto *t = f->findChild<QLineEdit *>(box);
            QVERIFY(t);
            t->setFocus();
            t->selectAll();
            QTest::keyClicks(t, psani);
            f->txtPozn->setFocus();
        }
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});

        auto ulozeno = stanice();
        QCOMPARE(ulozeno.keys(), ocekavano.keys());
        for (const QString &n : nasleduji) {
            QVERIFY2(ocekavano[n.section(':', 0, 0)].contains(n.section(':', 1)), qPrintable(n));
            ocekavano[n.section(':', 0, 0)].remove(n.section(':', 1));
        }
        auto zbytek = ulozeno;
        for (auto r = zbytek.begin(); r != zbytek.end(); ++r)
            for (const QString &c : r->keys())
                if (!ocekavano[r.key()].contains(c))
                    r->remove(c);
        QCOMPARE(zbytek, ocekavano);

        const auto &h = ulozeno["h"];
        const auto castka = [](const QString &t) { return Currency::fromVariant(t); };
        // A line whose amounts follow has them from its inputs and the discount as stored now.
        for (const QString &r : {QString("1"), QString("2")})
            if (nasleduji.contains(r + ":kc")) {
                const auto &l = ulozeno[r];
                const CastkyRadku c = SpoctiRadek(castka(l["kcmj"]), Currency::fromDouble(l["mnozstvi"].toDouble()),
                                                  h["sleva"].toInt(), l["procdane"].toDouble());
                if (nasleduji.contains(r + ":kcsleva"))
                    QCOMPARE(castka(l["kcsleva"]), c.KcSleva);
                QCOMPARE(castka(l["kc"]), c.Kc);
                QCOMPARE(castka(l["kcdan"]), c.KcDan);
            }
        if (nasleduji.contains("h:kc")) {
            Currency kc, dan;
            for (const QString &r : {QString("1"), QString("2")}) {
                kc += castka(ulozeno[r]["kc"]) + castka(ulozeno[r]["kcdan"]);
                dan += castka(ulozeno[r]["kcdan"]);
            }
            QCOMPARE(castka(h["kc"]), kc);
            QCOMPARE(castka(h["kcdan"]), dan);
        }
        if (sloupec == KcMJ)
            QCOMPARE(castka(ulozeno["1"]["kcmj"]), Currency::fromRaw(1001300));
        if (sloupec == ProcDane)
            QCOMPARE(ulozeno["1"]["procdane"].toDouble(), 5.0);
    }

    // Another station writes the lines' cells while the invoice is open here; the kind is then
    // picked and the invoice saved. The kind already shown writes no cell of a line; kind Z
    // writes the rates it zeroes (and the amounts that follow them), and every other cell keeps
    // the other station's value.
    void druhJinaStanice_data()
    {
        QTest::addColumn<int>("druh");
        QTest::addColumn<QStringList>("nasleduji");   // the lines' columns written
        QTest::newRow("kind shown") << 0 << QStringList();
        QTest::newRow("kind Z") << 1 << QStringList{"procdane", "kcdan", "kc", "kcsleva"};
    }
    void druhJinaStanice()
    {
        QFETCH(int, druh);
        QFETCH(QStringList, nasleduji);
        Prostredi p;
        App::PlatceDPH = true;
        db().Execute("insert into F_VyfA (Inter, Faktura, TypFa, DruhFa, Sleva, Kc, KcDan, Zaplaceno, Rok) "
                     "values (7, '', 'Z', 'F', 0, 400.5, 88.11, 0, 2026)");
        db().Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) values "
                     "(7, 1, 'Zájezd', 3, 'ks', 100, 100, 21, 63, 300), (7, 2, 'Taxa', 1, 'ks', 50, 50, 21, 10.5, 50)");
        auto f = otevri(Rezim::Uprava, 7);
        p.databaze.otevri()->Execute("update F_VyfB set Pozn='Druhá', Mnozstvi=2, MJ='m', KcMJ=200, Provedeni=1 "
                                     "where Inter=7");
        const auto druha = ulozeneRadky("F_VyfB", 7);
        f->txtDruhFa->setCurrentIndex(druh);
        emit f->txtDruhFa->activated(druh);
        QVERIFY(f->Zmeneno());
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});
        auto ulozeno = ulozeneRadky("F_VyfB", 7), ocekavano = druha;
        QCOMPARE(ulozeno.size(), 2);
        for (qsizetype i = 0; i < ulozeno.size(); ++i) {
            if (!nasleduji.isEmpty())
                QCOMPARE(ulozeno[i]["procdane"].toDouble(), 0.0);
            for (const QString &c : nasleduji) {
                ulozeno[i].remove(c);
                ocekavano[i].remove(c);
            }
        }
        QCOMPARE(ulozeno, ocekavano);
    }

    // What the layout does to the lines as the editor opens (a services line's quantity 1 with
    // its amounts recomputed, a goods text cut to 70, the rates of a non-payer zeroed) is what
    // the lines show for their stored values: saved without a change they stay as stored.
    void rozlozeniNeniZmena_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("platce");
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("zobrazeno");
        QTest::newRow("services quantity") << "S" << true << int(Mnozstvi) << "1,00";
        QTest::newRow("services, empty quantity") << "S" << true << int(Kc) << "100,13";
        QTest::newRow("goods text") << "Z" << true << int(Pozn) << QString(70, u'x');
        QTest::newRow("non-payer's rate") << "Z" << false << int(KcDan) << "0";
    }
    void rozlozeniNeniZmena()
    {
        QFETCH(QString, typ);
        QFETCH(bool, platce);
        QFETCH(int, sloupec);
        QFETCH(QString, zobrazeno);
        Prostredi p;
        App::PlatceDPH = platce;
        db().Execute("insert into F_VyfA (Inter, Faktura, TypFa, DruhFa, Sleva, Kc, KcDan, Zaplaceno, Rok) "
                     "values (7, '', ?, 'F', 0, 400.5, 88.11, 0, 2026)", {typ});
        db().Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) values "
                     "(7, 1, ?, 3, 'ks', 100.125, 100.125, 22, 66.0825, 300.375), "
                     "(7, 2, 'Taxa', null, 'ks', 100.125, 100.125, 22, 22.0275, 100.125)",
                     {QString(90, u'x')});
        const auto hlavicka = ulozeneRadky("F_VyfA", 7);
        const auto polozky = ulozeneRadky("F_VyfB", 7);
        auto f = otevri(Rezim::Uprava, 7);
        QCOMPARE(bunka(*f, sloupec == Kc ? 1 : 0, sloupec), zobrazeno);
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        f->txtPozn->setFocus();
        QTest::keyClick(f->txtPozn, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});
        QCOMPARE(ulozeneRadky("F_VyfB", 7), polozky);
        QCOMPARE(ulozeneRadky("F_VyfA", 7), hlavicka);

        // Saved a second time, still as stored.
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(ulozeneRadky("F_VyfB", 7), polozky);
    }

    // A price typed on a services line, which shows quantity 1: the line is stored as its amount
    // was computed, quantity 1 and all, and the other line stays as stored.
    void sluzbyNovaCena()
    {
        Prostredi p;
        App::PlatceDPH = true;
        db().Execute("insert into F_VyfA (Inter, Faktura, TypFa, DruhFa, Sleva, Kc, KcDan, Zaplaceno, Rok) "
                     "values (7, '', 'S', 'F', 0, 400.5, 88.11, 0, 2026)");
        db().Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) values "
                     "(7, 1, 'Zájezd', 3, 'ks', 100.125, 100.125, 22, 66.0825, 300.375), "
                     "(7, 2, 'Taxa', 3, 'ks', 100.125, 100.125, 22, 66.0825, 300.375)");
        const auto polozky = ulozeneRadky("F_VyfB", 7);
        auto f = otevri(Rezim::Uprava, 7);
        f->flg->setCurrentCell(0, KcMJ);
        hraj(*f, "200<Enter>");
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(prompt.texts(), QStringList{"Změny byly uloženy."});
        QSqlQuery q = db().OpenRecordset("select Mnozstvi, KcMJ, Kc from F_VyfB where Inter=7 and Radek=1");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 1.0);
        QCOMPARE(q.value(1).toDouble(), 200.0);
        QCOMPARE(q.value(2).toDouble(), 200.0);
        QCOMPARE(ulozeneRadky("F_VyfB", 7).value(1), polozky.value(1));
    }

    // An amount beyond what an amount holds: the cell and the advance keep their values and say
    // why; the totals stay.
    void castkaMimoRozsah()
    {
        Prostredi p;
        vlozFakturu(5, "Z", "F", 0, {{"Zboží", 2, 10000000, 0}});
        db().Execute("update F_VyfA set ZalohaKc=150 where Inter=5");
        auto f = otevri(Rezim::Uprava, 5);
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        f->flg->setCurrentCell(0, Mnozstvi);
        hraj(*f, "999999999999<Enter>");
        QCOMPARE(prompt.texts(), QStringList{"Částka je mimo povolený rozsah."});
        QCOMPARE(prompt.shown[0].title, f->windowTitle());
        QCOMPARE(bunka(*f, 0, Mnozstvi), QString("2,00"));
        QCOMPARE(bunka(*f, 0, Kc), QString("20000000,00"));
        QCOMPARE(f->lblKc->text(), QString("20000000,00"));

        f->txtZalKc->setFocus();
        f->txtZalKc->selectAll();
        QTest::keyClicks(f->txtZalKc, "123456789012345");
        QTest::keyClick(f->txtZalKc, Qt::Key_Tab);
        QCOMPARE(prompt.texts().value(1), QString("Částka „123456789012345“ je příliš velká."));
        QCOMPARE(f->txtZalKc->text(), QString("150,00"));
        // What fits is taken.
        f->txtZalKc->setFocus();
        f->txtZalKc->selectAll();
        QTest::keyClicks(f->txtZalKc, "99999999999999");
        QTest::keyClick(f->txtZalKc, Qt::Key_Tab);
        QCOMPARE(f->txtZalKc->text(), QString("99999999999999,00"));
        QCOMPARE(prompt.shown.size(), 2);
    }

    // Keys in the grid: a letter replaces, Enter keeps, Esc drops; the services path goes
    // text, price, rate, then the text of the next line.
    void klavesy()
    {
        Prostredi p;
        vlozFakturu(5, "S", "F", 0, {{"Zájezd", 1, 100, 5}, {"Pojištění", 1, 10, 5}});
        auto f = otevri(Rezim::Uprava, 5);
        f->flg->setCurrentCell(0, Pozn);
        hraj(*f, "<Enter><Enter>");
        QCOMPARE(bunka(*f, 0, Pozn), QString("Zájezd"));
        QCOMPARE(f->flg->currentColumn(), int(KcMJ));
        hraj(*f, "200<Enter>");
        QCOMPARE(f->flg->currentColumn(), int(ProcDane));
        hraj(*f, "<Enter><Enter>");
        QCOMPARE(QPoint(f->flg->currentRow(), f->flg->currentColumn()), QPoint(1, Pozn));
        hraj(*f, "X<Esc>");
        QCOMPARE(bunka(*f, 1, Pozn), QString("Pojištění"));
        hraj(*f, "Y<Enter>");
        QCOMPARE(bunka(*f, 1, Pozn), QString("Y"));
        QCOMPARE(bunka(*f, 0, Kc), QString("200,00"));
    }

    // The rate column of an agency that pays no VAT says why it opens nothing.
    void neplatceSazba()
    {
        Prostredi p;
        App::PlatceDPH = false;
        vlozFakturu(5, "S", "F", 0, {{"Zájezd", 1, 100, 0}});
        auto f = otevri(Rezim::Uprava, 5);
        f->flg->setColumnHidden(ProcDane, false);
        f->flg->setCurrentCell(0, ProcDane);
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        hraj(*f, "5");
        QVERIFY(!f->Editor->Otevreny());
        QCOMPARE(prompt.texts(), QStringList{"DPH nelze zapsat pokud je nastaveno 'Neplátce DPH'"});
    }

    // A new line: defaults by type and kind, the next number, its text current.
    void pridani()
    {
        Prostredi p;
        auto f = otevri(Rezim::Nova);
        f->cmdAdd->click();
        QCOMPARE(f->flg->rowCount(), 1);
        QCOMPARE(bunka(*f, 0, Mnozstvi), QString("1,00"));
        QCOMPARE(bunka(*f, 0, ProcDane), QString("5"));
        QCOMPARE(bunka(*f, 0, RadekFaktury::Inter), QString::number(f->Inter()));
        QCOMPARE(bunka(*f, 0, Radek), QString("1"));
        QCOMPARE(f->flg->currentColumn(), int(Pozn));
        QVERIFY(f->Zmeneno());
    }

    // Deleting the first and only line leaves no live line and zero totals; the heading
    // and a deleted line only beep.
    void zruseni()
    {
        Prostredi p;
        vlozFakturu(5, "S", "F", 0, {{"Zájezd", 1, 100, 5}});
        auto f = otevri(Rezim::Uprava, 5);
        QCOMPARE(f->lblKc->text(), QString("105,00"));
        ScriptedPrompt prompt;
        prompt.answer(Prompt::No);
        f->cmdDel->click();
        QVERIFY(!f->flg->isRowHidden(0));
        prompt.answer(Prompt::Yes);
        f->cmdDel->click();
        QCOMPARE(prompt.texts(), (QStringList{"Zrušit řádek ?", "Zrušit řádek ?"}));
        QVERIFY(f->flg->isRowHidden(0));
        QCOMPARE(f->lblKc->text(), QString("0,00"));
        const int pipnuti = Prompt::beepCount();
        f->cmdDel->click();
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        hraj(*f, "x");
        QVERIFY(!f->Editor->Otevreny());
        prompt.answer(Prompt::Yes);   // closing asks about the deletion
    }

    // The header rules when a field is left: date, discount, advance.
    void hlavicka()
    {
        Prostredi p;
        vlozFakturu(5, "S", "F", 0, {{"Zájezd", 1, 100, 0}});
        auto f = otevri(Rezim::Uprava, 5);
        ScriptedPrompt prompt;
        auto opust = [&](QLineEdit *t, const QString &text) {
            t->setFocus();
            t->setText(text);
            f->txtPozn->setFocus();
            return t->text();
        };
        QCOMPARE(opust(f->txtDVystaveni, "7"), QString("07.03.2026"));
        QCOMPARE(opust(f->txtDSplatnosti, "45"), QString());
        QCOMPARE(opust(f->txtZalKc, "-150"), QString("150,00"));
        QCOMPARE(opust(f->txtSleva, "5,5"), QString("5"));
        QCOMPARE(bunka(*f, 0, KcSleva), QString("95,00"));
        prompt.answer(Prompt::Ok);
        QCOMPARE(opust(f->txtSleva, "101"), QString("5"));
        QCOMPARE(prompt.texts(), QStringList{"Sleva musí být celé číslo od 0 do 100."});
        QCOMPARE(f->SlevaOdb(), 5);
        prompt.answer(Prompt::Yes);
    }

    // The buyer is looked up only for a number typed since; view mode never looks.
    void odberatel()
    {
        Prostredi p;
        db().Execute("insert into F_Organ (Inter, ICO, Nazev, Sleva) values (1, '12345678', 'Alfa s.r.o.', 7)");
        auto f = otevri(Rezim::Nova);
        ScriptedPrompt prompt;
        f->txtIcoOdb->setFocus();
        f->txtIcoOdb->setText("12345678");
        f->txtPozn->setFocus();
        QCOMPARE(f->txtNazevOdb->text(), QString("Alfa s.r.o."));
        QCOMPARE(f->txtSleva->text(), QString("7"));
        f->txtNazevOdb->setText("Ručně");
        f->txtIcoOdb->setFocus();
        f->txtPozn->setFocus();
        QCOMPARE(f->txtNazevOdb->text(), QString("Ručně"));
        prompt.answer(Prompt::No);
        f->txtIcoOdb->setFocus();
        f->txtIcoOdb->setText("999");
        f->txtPozn->setFocus();
        QCOMPARE(prompt.texts(), QStringList{"IČO nebylo nalezeno v seznamu firem. Budete chtít přidat novou firmu?"});
        prompt.answer(Prompt::Yes);
    }

    // View mode: the editing buttons hidden, the fields locked, the grid opens nothing.
    void prohlizeni()
    {
        Prostredi p;
        vlozFakturu(5, "S", "F", 0, {{"Zájezd", 1, 100, 5}});
        auto f = otevri(Rezim::Prohlizeni, 5);
        QCOMPARE(f->windowTitle(), QString("Prohlížení faktury"));
        for (QWidget *w : std::initializer_list<QWidget *>{f->cmdAdd, f->cmdDel, f->cmdUlozit, f->cmdOK, f->cmdIco, f->cmdUcet})
            QVERIFY(w->isHidden());
        QVERIFY(f->txtNazevOdb->isReadOnly());
        QVERIFY(!f->txtTypFa->isEnabled());
        f->flg->setCurrentCell(0, Pozn);
        hraj(*f, "x");
        QVERIFY(!f->Editor->Otevreny());
        QTest::mouseDClick(f->flg->viewport(), Qt::LeftButton, {}, f->flg->visualRect(f->flg->currentIndex()).center());
        QVERIFY(!f->Editor->Otevreny());
        QVERIFY(f->close());
    }

    // Closing: a change asks, No keeps the editor; the lock given is released, and an editor
    // given none releases nothing.
    void zavreniAZamek()
    {
        Prostredi p;
        vlozFakturu(5, "S", "F", 0);
        const QString zamky = "select count(*) from S_Kont where AplKod = '5'";
        QVERIFY(ZamkniFunkci("5", "Akt.faktury - 2026001"));
        {
            auto v = otevri(Rezim::Prohlizeni, 5);
            QVERIFY(v->close());
            auto n = otevri(Rezim::Nova);
            QVERIFY(n->close());
        }
        QCOMPARE(db().Scalar(zamky).toInt(), 1);
        auto f = otevri(Rezim::Uprava, 5);
        f->setZamek("5", "Akt.faktury - 2026001");
        f->txtPozn->setText("změna");
        ScriptedPrompt prompt;
        prompt.answer(Prompt::No);
        QVERIFY(!f->close());
        QCOMPARE(f->txtPozn->text(), QString("změna"));
        QCOMPARE(db().Scalar(zamky).toInt(), 1);
        prompt.answer(Prompt::Yes);
        QVERIFY(f->close());
        QCOMPARE(prompt.texts().first(), QString("Provedené změny nebudou zapsány. Pokračovat?"));
        QCOMPARE(db().Scalar(zamky).toInt(), 0);
    }
};

QTEST_MAIN(TestFaktura)
#include "tst_faktura.moc"
