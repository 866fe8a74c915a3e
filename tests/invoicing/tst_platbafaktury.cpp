#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "invoicing/data/PlatbaFaktury.h"
#include "invoicing/frmPrehFa.h"
#include "OknoPrehledu.h"
#include "invoicing/frmZaplaceno.h"
#include "mainwindow/AccesBox.h"
#include "mainwindow/Prava.h"
#include "mainwindow/Relace.h"
#include "core/data/Database.h"
#include "core/data/ZapisovacRadku.h"
#include "helpers/Clock.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

using namespace PrehledFaktur;

namespace {

const QString Prevysuje = "Částka platby je vyšší něž částka jenž zbývá zaplatit.";
const QString NeniCislo = "Zadaná částka není číslo.";
const QString MimoRozsah = "Částka je mimo povolený rozsah.";

// A database on 15 March 2026 with every right.
struct Prostredi
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    FixedClock hodiny{QDate(2026, 3, 15)};
    Prostredi()
    {
        databaze.nastavJakoDb();
        App::PlatceDPH = true;
        Prava::Nastav({});
    }
};

void vloz(Database &d, int Inter, const QString &Cislo, const QVariant &Kc, const QVariant &Zaplaceno)
{
    d.Execute("insert into F_VyfA (Inter, Rok, Faktura, Kc, KcDan, Zaplaceno, Nazev, DVystav, TypFa) "
              "values (?, 2026, ?, ?, 0, ?, 'Abc Tours', '2026-03-01', 'S')",
              {Inter, Cislo, Kc, Zaplaceno});
}

// 1: 234,50 remains; 2: nothing paid; 3: not issued; 4: overpaid by 50; 5: 0,20 remains of reals;
// 6: a total of four decimals (from a transfer file), shown 10 000,01.
void naplnFaktury()
{
    Database &d = db();
    vloz(d, 1, "9", 1234.5, 1000);
    vloz(d, 2, "10", 5000, 0);
    vloz(d, 3, " ", 1000.5, 0);
    vloz(d, 4, "11", 100, 150);
    vloz(d, 5, "12", 0.3, 0.1);
    vloz(d, 6, "13", "10000.005", 0);
}

QString zaplacenoFaktury(int Inter)
{
    return Currency::fromVariant(db().Scalar("select Zaplaceno from F_VyfA where Inter=?", {Inter})).toSqlText();
}

// Runs Dialog on the payment dialog once it is shown modal.
void vDialogu(std::function<void(frmZaplaceno &)> Dialog)
{
    QTimer::singleShot(0, [Dialog] {
        auto *d = qobject_cast<frmZaplaceno *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Keys and the focus as a clerk's: the dialog is the active window.
        if (QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }))
            Dialog(*d);
        if (d->isVisible())
            d->cmdKonec->click();
    });
}

} // namespace

class TestPlatbaFaktury : public QObject
{
    Q_OBJECT
private slots:
    // A payment typed into the dialog over the overview: booked, or refused saying why with
    // the amount selected for another and nothing written.
    void platba_data()
    {
        QTest::addColumn<int>("inter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("jak");   // Enter, the button Uložit, its access key or Konec
        QTest::addColumn<QString>("zprava");
        QTest::addColumn<QString>("ulozeno");
        QTest::newRow("the remainder exactly") << 1 << "234,50" << "enter" << "" << "1234.5";
        QTest::newRow("the remainder of reals exactly") << 5 << "0,2" << "enter" << "" << ".3";
        QTest::newRow("the remainder of four decimals as shown") << 6 << "10000,01" << "enter" << "" << "10000.005";
        QTest::newRow("a haléř beyond it") << 6 << "10000,02" << "enter" << Prevysuje << "0";
        QTest::newRow("zero") << 2 << "0" << "enter" << "" << "0";
        QTest::newRow("grouped with a decimal comma") << 2 << "1 234,50" << "enter" << "" << "1234.5";
        QTest::newRow("beyond the remainder") << 2 << "5000,01" << "enter" << Prevysuje << "0";
        QTest::newRow("negative within the remainder") << 2 << "-30" << "enter" << "" << "-30";
        QTest::newRow("overpaid: zero") << 4 << "0" << "enter" << Prevysuje << "150";
        QTest::newRow("overpaid: a smaller negative") << 4 << "-49,99" << "enter" << Prevysuje << "150";
        QTest::newRow("overpaid: the overpayment back") << 4 << "-50" << "save" << "" << "100";
        QTest::newRow("not issued") << 3 << "1000.5" << "save" << "" << "1000.5";
        QTest::newRow("an exponent") << 2 << "1e5" << "enter" << NeniCislo << "0";
        QTest::newRow("a difference") << 2 << "5-1000" << "save" << NeniCislo << "0";
        QTest::newRow("letters") << 2 << "abc" << "enter" << NeniCislo << "0";
        QTest::newRow("Konec") << 2 << "100" << "konec" << "" << "0";
        // Booked to the haléř, as the dialog shows it, whichever way it is saved.
        QTest::newRow("half a haléř, Enter") << 2 << "0,005" << "enter" << "" << ".01";
        QTest::newRow("half a haléř, Uložit") << 2 << "1,235" << "save" << "" << "1.24";
        QTest::newRow("half a haléř, Alt+U") << 2 << "-0,005" << "alt" << "" << "-.01";
        QTest::newRow("less than half a haléř") << 2 << "0,0049" << "alt" << "" << "0";
        QTest::newRow("too large") << 2 << "100000000000" << "enter" << MimoRozsah << "0";
        QTest::newRow("far too large") << 2 << "99999999999999999999" << "alt" << MimoRozsah << "0";
    }
    void platba()
    {
        QFETCH(int, inter);
        QFETCH(QString, text);
        QFETCH(QString, jak);
        QFETCH(QString, zprava);
        QFETCH(QString, ulozeno);
        Prostredi p;
        naplnFaktury();
        auto f = otevriPrehled();
        vyberFakturu(*f, inter);
        const QString cislo = f->Bunka(f->Radek(), Faktura).trimmed();
        ScriptedPrompt prompt;
        if (!zprava.isEmpty())
            prompt.answer(Prompt::Ok);
        bool otevreno = false, zustalo = false;
        QString oznaceno;
        vDialogu([&](frmZaplaceno &d) {
            otevreno = true;
            QCOMPARE(d.txtFa->text(), cislo);
            // The opening amount is selected: typing replaces it.
            QTest::keyClicks(d.txtNova, text);
            if (jak == "enter")
                QTest::keyClick(d.txtNova, Qt::Key_Return);
            else if (jak == "alt") {
                // The access key clicks the button a moment later.
                QTest::keyClick(d.txtNova, Qt::Key_U, Qt::AltModifier);
                QVERIFY(QTest::qWaitFor([&] { return !d.isVisible() || !prompt.shown.isEmpty(); }));
            } else
                QTest::mouseClick(jak == "save" ? d.cmdSave : d.cmdKonec, Qt::LeftButton);
            zustalo = d.isVisible();
            oznaceno = d.txtNova->selectedText();
        });
        db().Execute("update F_VyfA set Nazev='jinak' where Inter=?", {inter});
        f->cmdZaplat_Click();
        QVERIFY(otevreno);
        QCOMPARE(prompt.texts(), zprava.isEmpty() ? QStringList() : QStringList{zprava});
        if (!zprava.isEmpty()) {
            QCOMPARE(prompt.shown[0].title, QString("Platba faktury"));
            QCOMPARE(prompt.shown[0].icon, zprava == Prevysuje ? Prompt::Information : Prompt::Exclamation);
            QVERIFY(zustalo);
            QCOMPARE(oznaceno, text);
        }
        QCOMPARE(zaplacenoFaktury(inter), ulozeno);
        // A payment reads the list again (the name changed meanwhile), on the same invoice;
        // Konec and a refusal leave it as it was.
        const bool zapsano = zprava.isEmpty() && jak != "konec";
        QCOMPARE(f->Bunka(f->Radek(), PrehledFaktur::Inter).toInt(), inter);
        QCOMPARE(f->Bunka(f->Radek(), Nazev), QString(zapsano ? "jinak" : "Abc Tours"));
        if (zapsano)
            QCOMPARE(f->Bunka(f->Radek(), Zaplaceno), Currency::fromVariant(ulozeno).toDisplay());
    }

    // The dialog as it opens, its amount box read when the focus leaves it, and Enter on every
    // control saves.
    void dialog()
    {
        Prostredi p;
        naplnFaktury();
        db().Execute("update F_VyfA set Kc=1234567.5, Zaplaceno=1000.25 where Inter=2");
        auto f = otevriPrehled();
        vyberFakturu(*f, 2);
        vDialogu([](frmZaplaceno &d) {
            QCOMPARE(d.windowTitle(), QString("Platba faktury"));
            const QList<QLabel *> popisy{d.Label1, d.Label2, d.Label3, d.Label4, d.Label5};
            QStringList texty;
            for (QLabel *l : popisy)
                texty << l->text();
            QCOMPARE(texty, (QStringList{"Faktura", "Celková částka", "Zaplaceno", "Zbývá zaplatit", "Nová platba"}));
            QCOMPARE((QStringList{d.txtFa->text(), d.txtKc->text(), d.txtZaplaceno->text(), d.txtZbyva->text()}),
                     (QStringList{"10", "1 234 567,50", "1 000,25", "1 233 567,25"}));
            QCOMPARE(d.txtNova->text(), QString("0,00"));
            QCOMPARE(d.txtNova->selectedText(), QString("0,00"));
            QCOMPARE(QApplication::focusWidget(), d.txtNova);
            for (QLineEdit *t : {d.txtFa, d.txtKc, d.txtZaplaceno, d.txtZbyva})
                QVERIFY2(t->isReadOnly(), qPrintable(t->objectName()));
            QVERIFY(!d.txtNova->isReadOnly());
            QCOMPARE(d.txtKc->palette().color(QPalette::Base), d.palette().color(QPalette::Button));
            QCOMPARE(d.txtFa->palette().color(QPalette::Text), QColor(Qt::red));
            QCOMPARE(d.palette().color(QPalette::Window), QColor(0, 192, 192));
            QCOMPARE(d.cmdSave->text(), QString("&Uložit"));
            QCOMPARE(d.cmdSave->toolTip(), QString("Uložení platby k faktuře"));
            QCOMPARE(d.cmdKonec->text(), QString("&Konec"));
            QCOMPARE(d.cmdKonec->toolTip(), QString("Konec bez zápisu"));
            QWidget *w = d.txtFa;
            QStringList poradi;
            for (int i = 0; i < 7; ++i, w = w->nextInFocusChain())
                poradi << w->objectName();
            QCOMPARE(poradi, (QStringList{"txtFa", "txtKc", "txtZaplaceno", "txtZbyva", "txtNova", "cmdSave",
                                          "cmdKonec"}));

            // Leaving the box writes the amount read; what is no amount stays as typed.
            d.txtNova->setText("1234,5");
            QTest::keyClick(d.txtNova, Qt::Key_Tab);
            QCOMPARE(d.txtNova->text(), QString("1 234,50"));
            d.txtNova->setFocus();
            d.txtNova->setText("12x");
            QTest::keyClick(d.txtNova, Qt::Key_Tab);
            QCOMPARE(d.txtNova->text(), QString("12x"));
        });
        f->cmdZaplat_Click();
        QCOMPARE(zaplacenoFaktury(2), QString("1000.25"));

        // Enter with the focus on any control, the buttons included, books the payment.
        const QStringList ovladace{"txtFa", "txtKc", "txtZaplaceno", "txtZbyva", "txtNova", "cmdSave", "cmdKonec"};
        for (const QString &jmeno : ovladace) {
            vDialogu([jmeno](frmZaplaceno &d) {
                QTest::keyClicks(d.txtNova, "10");
                QWidget *w = d.findChild<QWidget *>(jmeno);
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Return);
                QVERIFY2(!d.isVisible(), qPrintable(jmeno));
            });
            f->cmdZaplat_Click();
        }
        QCOMPARE(zaplacenoFaktury(2), QString("1070.25"));
    }

    // Amounts beyond what a clerk may type (a sum of lines) come to the dialog whole, as stored.
    void velkeCastky()
    {
        Prostredi p;
        naplnFaktury();
        db().Execute("update F_VyfA set Kc=?, Zaplaceno=? where Inter=2", {"150000000000", "100000000000.5"});
        auto f = otevriPrehled();
        vyberFakturu(*f, 2);
        QStringList castky;
        vDialogu([&](frmZaplaceno &d) {
            castky = QStringList{d.txtKc->text(), d.txtZaplaceno->text(), d.txtZbyva->text()};
            QTest::keyClicks(d.txtNova, "49 999 999 999,50");
            QTest::keyClick(d.txtNova, Qt::Key_Return);
        });
        f->cmdZaplat_Click();
        QCOMPARE(castky, (QStringList{"150 000 000 000,00", "100 000 000 000,50", "49 999 999 999,50"}));
        QCOMPARE(zaplacenoFaktury(2), QString("150000000000"));
    }

    // Another station books a payment while the dialog is open: the save is refused with the
    // figures as they are now, and what still remains can be paid; the overview shows the
    // figures the dialog read, after Konec too. An invoice deleted meanwhile is said to be gone.
    void jinaStanice_data()
    {
        QTest::addColumn<bool>("doplatit");
        QTest::newRow("the rest paid") << true;
        QTest::newRow("Konec") << false;
    }
    void jinaStanice()
    {
        QFETCH(bool, doplatit);
        Prostredi p;
        naplnFaktury();
        auto jina = p.databaze.otevri();
        auto f = otevriPrehled();
        vyberFakturu(*f, 2);
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        vDialogu([&](frmZaplaceno &d) {
            QVERIFY(ZaplatFakturu(*jina, 2, Currency::fromUnits(4000)));
            QTest::keyClicks(d.txtNova, "1500");
            QTest::keyClick(d.txtNova, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE((QStringList{d.txtZaplaceno->text(), d.txtZbyva->text()}),
                     (QStringList{"4 000,00", "1 000,00"}));
            QCOMPARE(d.txtNova->selectedText(), QString("1500"));
            if (doplatit) {
                QTest::keyClicks(d.txtNova, "1000");
                QTest::keyClick(d.txtNova, Qt::Key_Return);
            } else {
                d.cmdKonec->click();
            }
        });
        f->cmdZaplat_Click();
        QCOMPARE(prompt.texts(), QStringList{Prevysuje});
        QCOMPARE(zaplacenoFaktury(2), QString(doplatit ? "5000" : "4000"));
        QCOMPARE(f->Bunka(f->Radek(), PrehledFaktur::Inter).toInt(), 2);
        QCOMPARE((QStringList{f->Bunka(f->Radek(), Zaplaceno), f->Bunka(f->Radek(), Zbyva)}),
                 (doplatit ? QStringList{"5000,00", "0,00"} : QStringList{"4000,00", "1000,00"}));

        prompt.clear();
        prompt.answer(Prompt::Ok);
        vyberFakturu(*f, 3);
        vDialogu([&](frmZaplaceno &d) {
            jina->Execute("delete from F_VyfA where Inter=3");
            QTest::keyClicks(d.txtNova, "10");
            QTest::keyClick(d.txtNova, Qt::Key_Return);
            QVERIFY(d.isVisible());
        });
        f->cmdZaplat_Click();
        QCOMPARE(prompt.texts(), QStringList{"Faktura již v přehledu není."});
        QCOMPARE(db().Scalar("select count(*) from F_VyfA").toInt(), 5);
    }

    // Payments in parts settle an invoice exactly on both engines: the paid sum is stored as an
    // amount holds it, and the overview's filter on the remainder compares the remainder as its
    // cell shows it: it is found by "=" and by neither "<" nor ">".
    void platbyPoCastech_data()
    {
        QTest::addColumn<QString>("kc");
        QTest::addColumn<QStringList>("platby");
        QTest::addColumn<QString>("zaplaceno");
        QTest::addColumn<QString>("zbyva");   // as the filter is typed
        QTest::newRow("1000,30 by 1000,10 and 0,20") << "1000.3" << QStringList{"1000.1", "0.2"} << "1000.3" << "0";
        QTest::newRow("1000,07 by 500 and 500,07") << "1000.07" << QStringList{"500", "500.07"} << "1000.07" << "0";
        QTest::newRow("0,20 left of 1000,30") << "1000.3" << QStringList{"1000.1"} << "1000.1" << "0,2";
        // Under a haléř, as a total of four places from a transfer file leaves it: the cell shows
        // 0,00, and the filter selects by that.
        QTest::newRow("0,004 left, nothing paid") << "0.004" << QStringList{} << "0" << "0";
    }
    void platbyPoCastech()
    {
        QFETCH(QString, kc);
        QFETCH(QStringList, platby);
        QFETCH(QString, zaplaceno);
        QFETCH(QString, zbyva);
        Prostredi p;
        vloz(db(), 7, "1", kc.toDouble(), 0);
        for (const QString &platba : platby) {
            Currency c;
            QVERIFY(Currency::parse(platba, &c));
            QVERIFY(ZaplatFakturu(db(), 7, c));
        }
        QCOMPARE(db().Scalar("select count(*) from F_VyfA where Zaplaceno=?", {zaplaceno}).toInt(), 1);
        for (const QString op : {"=", "<", ">"}) {
            const Podminka podminka = PodminkaSloupce(Zbyva, op, zbyva, db().connection().driverName(), QDate(2026, 3, 15));
            QCOMPARE(podminka.Chyba, QString());
            QCOMPARE(NactiPrehled(db(), {true, 2026, podminka.Where})->pocet(), op == QLatin1String("=") ? 1 : 0);
        }
    }

    // The update adds only while the stored remainder allows it; an empty total or paid sum
    // counts as 0.
    void zaplatFakturu_data()
    {
        QTest::addColumn<QVariant>("kc");
        QTest::addColumn<QVariant>("zaplaceno");
        QTest::addColumn<QString>("castka");
        QTest::addColumn<bool>("zapsano");
        QTest::addColumn<QString>("ulozeno");
        const QVariant nic;
        QTest::newRow("the remainder") << QVariant(100.1) << QVariant(0.1) << "100" << true << "100.1";
        QTest::newRow("a hundredth beyond") << QVariant(100.1) << QVariant(0.1) << "100.01" << false << ".1";
        QTest::newRow("no paid sum yet") << QVariant(80) << nic << "80" << true << "80";
        QTest::newRow("no total") << nic << QVariant(0) << "0.01" << false << "0";
        QTest::newRow("four places") << QVariant(1) << QVariant(0) << "0.9999" << true << ".9999";
        QTest::newRow("a remainder of four places as shown") << QVariant("10000.005") << QVariant(0) << "10000.01" << true
                                                              << "10000.005";
        QTest::newRow("shown rounded down") << QVariant("10000.004") << QVariant(0) << "10000" << true << "10000.004";
        QTest::newRow("less than shown") << QVariant("10000.005") << QVariant(0) << "10000" << true << "10000";
        QTest::newRow("a haléř beyond shown") << QVariant("10000.005") << QVariant(0) << "10000.02" << false << "0";
        QTest::newRow("overpaid under a haléř") << QVariant(100) << QVariant("100.004") << "0" << true << "100";
    }
    void zaplatFakturu()
    {
        QFETCH(QVariant, kc);
        QFETCH(QVariant, zaplaceno);
        QFETCH(QString, castka);
        QFETCH(bool, zapsano);
        QFETCH(QString, ulozeno);
        Prostredi p;
        vloz(db(), 7, "1", kc, zaplaceno);
        Currency c;
        QVERIFY(Currency::parse(castka, &c));
        QCOMPARE(ZaplatFakturu(db(), 7, c), zapsano);
        QCOMPARE(zaplacenoFaktury(7), ulozeno);
        QCOMPARE(NactiPlatbuFaktury(db(), 7)->Zaplaceno.toSqlText(), ulozeno);
        QVERIFY(!ZaplatFakturu(db(), 8, Currency()));
        QVERIFY(!NactiPlatbuFaktury(db(), 8));
    }

    // Without the right to book payments the button is off and the command says so; an empty
    // overview has no invoice to pay.
    void bezFaktury()
    {
        Prostredi p;
        naplnFaktury();
        Prava::Nastav({"mnuPlatbaFak"});
        auto f = otevriPrehled();
        QVERIFY(!f->cmdZaplat->isEnabled());
        QVERIFY(f->cmdAkt->isEnabled());
        bool odepreno = false;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<AccesBox *>(QApplication::activeModalWidget())) {
                odepreno = true;
                box->close();
            }
        });
        f->cmdZaplat_Click();
        QVERIFY(odepreno);
        f.reset();

        Prava::Nastav({});
        db().Execute("delete from F_VyfA");
        f = otevriPrehled();
        QVERIFY(f->cmdZaplat->isEnabled());
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        f->cmdZaplat->click();
        QCOMPARE(prompt.texts(), QStringList{"Žádný záznam"});
        QCOMPARE(prompt.shown[0].icon, Prompt::Exclamation);
        QCOMPARE(prompt.shown[0].title, QString("Přehled vydaných faktur"));
    }
};

QTEST_MAIN(TestPlatbaFaktury)
#include "tst_platbafaktury.moc"
