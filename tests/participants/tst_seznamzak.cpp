/*
 * Drives the summary customer list through the main window, once for a tour company's own tours
 * and once for commission sale, against a test database. The catalogue, print and report forms are
 * replaced in the form registry by fakes that write what they are asked into one shared log, and
 * the tests compare that log with expected strings. The log, the fakes' sort choices, the form
 * registry and the rights outlive a single test, so init() sets them up again before it builds the
 * window. Modal windows are answered by a scripted prompt or by a zero timer queued before the
 * click that opens them.
 */
#include <QtTest>
#include "helpers/Chyby.h"
#include "SeznamZak.h"
#include "TestDatabaze.h"
#include "DruhaStanice.h"
#include "ScriptedPrompt.h"
#include "customers/frmZakaznik.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Prava.h"
#include "mainwindow/frmMain.h"
#include "participants/RegistraceUcastniku.h"
#include "participants/data/SeznamZak.h"
#include "participants/frmSeznamZak.h"
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace SeznamZak;

// What the stand-ins of the other subsystems were asked, in order.
static QStringList g_zaznam;

// The catalogue as a stand-in: it records its mode and customer.
class FalesnyKatalog : public QWidget, public FormFunkce, public FormZakaznik
{
public:
    // Starts a new log entry. setZakaznik() extends that entry, so this must be called first; on
    // an empty log last() has nothing to return.
    void setFunkce(int Funkce) override { g_zaznam << "frmKatalog:" + QString::number(Funkce); }
    void setZakaznik(int Zakaznik, const QString &ZakJmeno) override
    {
        // Key 10 and the name "Novák Jan" turn "frmKatalog:4" into "frmKatalog:4 10 Novák Jan".
        g_zaznam.last() += QString(" %1 %2").arg(Zakaznik).arg(ZakJmeno);
    }
};

// Base of the print fakes: a dialog that accepts itself once shown, so a modal run of it ends
// without a user.
class ZaznamDialog : public QDialog
{
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // Queued rather than called directly: the accept has to arrive when the dialog's own event
        // loop is running, because closing it during the show would come before there is a loop to
        // end.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

class FalesnyTisk : public ZaznamDialog, public FormDokument
{
public:
    // Kept until Run(), which writes it into the log; a condition set after Run() would not show
    // up there.
    QString m_where;
    // Leaves no trace in the log, so these tests do not notice whether it is called.
    void setInter(int) override {}
    void setWhere(const QString &Where) override { m_where = Where; }
    void Run(Dokument Druh, int pTyp) override
    {
        g_zaznam << QString("frmTisk:%1 %2 [%3]").arg(int(Druh)).arg(pTyp).arg(m_where);
    }
};

// Builds one log entry per report: setReportName() opens it and the other setters append in the
// order they are called. The expected strings therefore also fix the call order: parameters, then
// selection, then sorting.
class FalesnaSestava : public ZaznamDialog, public FormSestava
{
public:
    void setReportName(const QString &ReportName) override { g_zaznam << "frmPrint:" + ReportName; }
    void Parametr(const QString &Nazev, const QVariant &Hodnota) override
    {
        g_zaznam.last() += " " + Nazev + "=" + Hodnota.toString();
    }
    // Writes the brackets even for an empty condition, so an expected entry without "[]" means
    // that this was not called at all.
    void Vyber(const QString &Where) override { g_zaznam.last() += " [" + Where + "]"; }
    void SetSort(const QList<QPair<QString, QString>> &Volby, int Prvni) override
    {
        g_zaznam.last() += QString(" razeni %1 od %2").arg(Volby.size()).arg(Prvni);
        // Adds to what is already there. A second report offering a sort within one test would
        // double the count.
        for (const auto &v : Volby)
            m_volby << v.first + "|" + v.second;
    }
    bool Storno() const override { return true; }
    // Static because the form registry creates the report, and the test has no pointer to it.
    // init() clears it.
    static inline QStringList m_volby;
};

// The texts of one grid column from top to bottom. Row 0 holds the headings, so a grid with Rows()
// equal to 1 gives an empty list.
static QStringList sloupec(const KelvorEdit *g, int c)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TMatrix(r, c);
    return out;
}

class TestSeznamZak : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSeznamuZak> m_d;
    // Declared after the database so that it is also destroyed before it, the same order that
    // cleanup() keeps.
    std::unique_ptr<frmMain> m_okno;

    // The held instance of the menu item, opened through the main window as a clerk opens it.
    frmSeznamZak *otevri(const char *Polozka)
    {
        // Qt sends this signal when a menu is about to open. Triggering the action alone would
        // skip whatever the window prepares at that moment.
        for (const char *m : {"mnuKatalog", "mnuProvizniProdej"})
            emit m_okno->findChild<QMenu *>(m)->aboutToShow();
        m_okno->findChild<QAction *>(Polozka)->trigger();
        // Null when the window holds no such form or one of another class.
        return qobject_cast<frmSeznamZak *>(m_okno->Drzeny(Polozka));
    }
    // The list sits inside an MDI subwindow, which is its parent widget, and the area activates
    // subwindows, not their contents.
    void aktivuj(QWidget *w) { m_okno->mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget())); }

private slots:
    void init()
    {
        m_d = std::make_unique<DataSeznamuZak>();
        RegistrujUcastniky();
        Formulare::Registruj("frmKatalog", [] { return new FalesnyKatalog; });
        Formulare::Registruj("frmTisk", [] { return new FalesnyTisk; });
        Formulare::Registruj("frmPrint", [] { return new FalesnaSestava; });
        // Rights are kept outside the window, and karta() takes one away; without the reset the
        // next test would inherit that.
        Prava::Nastav({});
        g_zaznam.clear();
        FalesnaSestava::m_volby.clear();
        m_okno = std::make_unique<frmMain>();
        m_okno->show();
    }
    void cleanup()
    {
        // The window goes first, while the database that its lists read still exists.
        m_okno.reset();
        m_d.reset();
        Prava::Nastav({});
    }

    // Both menu items open their kind: the caption, the tag, a row per traveller entry (Novák's
    // three own contracts give three rows), the 31 columns with the years of a fixed today.
    void otevreni()
    {
        frmSeznamZak *z = otevri("mnuProKatS");
        frmSeznamZak *p = otevri("mnuProPPS");
        QVERIFY(z && p && z != p);
        QCOMPARE(z->windowTitle(), "Souhrnný seznam zákazníků zájezdů");
        QCOMPARE(p->windowTitle(), "Souhrnný seznam zákazníků zájezdů - provizní prodej");
        QCOMPARE(z->property("Tag").toString(), "Z");
        QCOMPARE(p->property("Tag").toString(), "P");
        QCOMPARE(sloupec(z->PEdit, Prijmeni), (QStringList{"Novák", "Novák", "Novák", "Svobodová"}));
        QCOMPARE(sloupec(z->PEdit, Kod), (QStringList{"AT-01", "IT-01", "XX-01", "IT-01"}));
        QCOMPARE(sloupec(p->PEdit, Prijmeni), (QStringList{"Černý", "Novák"}));
        QCOMPARE(z->PEdit->Cols(), 31);
        // The ten year columns stand by the last digit of the year: 2020 is at position 0 and 2026
        // at 6, so 2017, 2018 and 2019 follow at 7, 8 and 9.
        QStringList roky;
        for (int c = Rok0; c < PocetSloupcu; ++c)
            roky << z->PEdit->TMatrix(0, c);
        QCOMPARE(roky, (QStringList{"2020", "2021", "2022", "2023", "2024", "2025", "2026", "2017", "2018", "2019"}));
        QCOMPARE(z->PEdit->Row(), 1);
        QVERIFY(!z->cmdOK->isVisible() && !z->cmdSave->isVisible());
    }

    // A sort by "Město" survives a refresh, with the current customer and column.
    void razeniPoObnoveni()
    {
        frmSeznamZak *z = otevri("mnuProKatS");
        z->PEdit->SortFlg(SeznamZak::Mesto);
        QCOMPARE(sloupec(z->PEdit, SeznamZak::Mesto), (QStringList{"Brno", "Praha", "Praha", "Praha"}));
        z->PEdit->setRow(2);
        z->PEdit->setCol(Telefon);
        // Customer 11 is the Brno row, first in the sort. As "Ústí" it must move to the end, which
        // shows that the refresh sorts the new data again and does not just keep the old order.
        db().Execute("update F_Zakaz set Mesto='Ústí' where Inter=11");
        z->cmdRef->click();
        QCOMPARE(sloupec(z->PEdit, SeznamZak::Mesto), (QStringList{"Praha", "Praha", "Praha", "Ústí"}));
        // The row is checked by customer key, not by number: the move shifts Novák's rows from 2
        // to 4 up to 1 to 3.
        QCOMPARE(z->PEdit->TMatrix(z->PEdit->Row(), InterZak), "10");
        QCOMPARE(z->PEdit->Col(), int(Telefon));
    }

    // A filter with no match, or one the database refuses (said), changes nothing; one with a
    // match narrows within the kind (an OR too) and survives refreshes and a second menu use;
    // cancelling lists all.
    void vyber()
    {
        frmSeznamZak *z = otevri("mnuProKatS");
        // The signal passes the text by reference, and the list answers through it: a refused
        // filter comes back empty, an accepted one stays filled.
        QString w = "F_Zakaz.prijmeni = 'Černý'";
        emit z->PEdit->Vybrano(w);
        QVERIFY(w.isEmpty());
        // Four entries and the heading row, that is the full list.
        QCOMPARE(z->PEdit->Rows(), 5);
        {
            ScriptedPrompt prompt;
            prompt.answer(Prompt::Ok);
            w = "F_Zakaz.neni = 1";
            emit z->PEdit->Vybrano(w);
            QVERIFY(w.isEmpty());
            QCOMPARE(prompt.shown.size(), 1);
            QCOMPARE(prompt.shown.at(0).text, QString(Chyba::DatabazeOdmitla));
        }
        QCOMPARE(z->PEdit->Rows(), 5);

        // Černý has entries in the commission list but none here, so the first half adds nothing,
        // and what remains are the two IT-01 entries of this kind.
        w = "(F_Zakaz.prijmeni = 'Černý') OR K_Katalog.ident = 'IT-01'";
        emit z->PEdit->Vybrano(w);
        QVERIFY(!w.isEmpty());
        QCOMPARE(sloupec(z->PEdit, Prijmeni), (QStringList{"Novák", "Svobodová"}));
        z->cmdRef->click();
        QCOMPARE(z->PEdit->Rows(), 3);
        // The second use of the menu item must return the same held instance, with its filter
        // still on: two rows and the heading.
        QCOMPARE(otevri("mnuProKatS"), z);
        QCOMPARE(z->PEdit->Rows(), 3);

        // An empty text is also what cancels the filter, so all four entries return.
        w.clear();
        emit z->PEdit->Vybrano(w);
        QCOMPARE(z->PEdit->Rows(), 5);
    }

    // Activation is the window becoming the frame's active child: the first reads nothing
    // again, a later one reads the list again; the return from a modal card does not.
    void aktivace()
    {
        ScriptedPrompt prompt;
        frmSeznamZak *z = otevri("mnuProKatS");
        frmSeznamZak *p = otevri("mnuProPPS");
        QVERIFY(z->Nacteno() && p->Nacteno());
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva) values (503, 1, 13, 0, 0)");
        // Opening the second list took the activation from this one, so this is a later activation
        // and must pick up the inserted entry: five entries and the heading.
        aktivuj(z);
        QCOMPARE(z->PEdit->Rows(), 6);

        // Makes the list on screen out of date on purpose. Reading it again would give 5 rows, so
        // the 6 checked below prove that the card's return did not reload it.
        db().Execute("delete from K_SmlouvaCestujici where InterZak=13");
        z->PEdit->setRow(1);
        // The card takes the activation from the frame and gives it back, as a desktop does.
        QTimer::singleShot(0, [] {
            if (auto *k = qobject_cast<frmZakaznik *>(QApplication::activeModalWidget())) {
                QApplication::setActiveWindow(k);
                k->reject();
            }
        });
        z->cmdZakaznik->click();
        QApplication::setActiveWindow(m_okno.get());
        // Lets the queued activation events reach the frame and its MDI area before the row count
        // is checked.
        QCoreApplication::processEvents();
        QCOMPARE(z->PEdit->Rows(), 6);
        QCOMPARE(m_okno->mdi->activeSubWindow(), z->parentWidget());
    }

    // The customer card: update under the record lock unless a live station (this one too)
    // works in the customer register, or the login may not update customers.
    void karta_data()
    {
        QTest::addColumn<QString>("drzitel");
        QTest::addColumn<bool>("pravo");
        QTest::addColumn<int>("rezim");
        QTest::addColumn<QString>("zprava");
        const QString z = "Uživatel %1 na stanici '%2' pracuje v aktualizaci zákazníků.\n Povoleno pouze prohlížení zákazníka.";
        // Mode 1 is update and 2 is viewing. The expected lock count follows from the mode.
        QTest::newRow("nikdo") << "" << true << 1 << "";
        QTest::newRow("tato stanice") << "PC1" << true << 2 << z.arg("jan", "PC1");
        QTest::newRow("druha stanice") << "PC2" << true << 2 << z.arg("eva", "PC2");
        // PC9 has a row in S_Kont like the others but no running second station behind it, so its
        // row must not block the update.
        QTest::newRow("mrtva stanice") << "PC9" << true << 1 << "";
        // A missing right leads to viewing without any message, unlike an occupied register.
        QTest::newRow("bez prava") << "" << false << 2 << "";
    }
    void karta()
    {
        QFETCH(QString, drzitel);
        QFETCH(bool, pravo);
        QFETCH(int, rezim);
        QFETCH(QString, zprava);
        // Held to the end of the test, because PC2 has to count as live while the card is being
        // opened.
        std::unique_ptr<DruhaStanice> druha;
        if (drzitel == "PC2")
            druha = std::make_unique<DruhaStanice>(m_d->databaze, "PC2", "eva");
        if (!drzitel.isEmpty())
            db().Execute("insert into S_Kont (Stanice, Login, AplKod, Aplikace) values (?, ?, 'AZ', 'Aktualizace zákazníků')",
                         {drzitel, drzitel == "PC1" ? "jan" : "eva"});
        // The set names what the login may not do; the empty set used elsewhere leaves updating
        // allowed.
        if (!pravo)
            Prava::Nastav({"mnuAktZak"});
        frmSeznamZak *z = otevri("mnuProKatS");
        ScriptedPrompt prompt;
        if (!zprava.isEmpty())
            prompt.answer(Prompt::Ok);
        // Row 4 is Svobodová, whose name the lock's text must contain.
        z->PEdit->setRow(4);
        // Neither -1 is a valid result, so a card that never opens fails the comparison instead of
        // passing unnoticed.
        int videny = -1, zamku = -1;
        QTimer::singleShot(0, [&] {
            if (auto *k = qobject_cast<frmZakaznik *>(QApplication::activeModalWidget())) {
                videny = k->Funkce();
                // Counted while the card is open, since the lock is gone once it closes; the count
                // after the click checks that release.
                zamku = db().Scalar("select count(*) from S_Kont where AplKod='11' and Aplikace='Akt.zákazníka - Svobodová'").toInt();
                k->reject();
            }
        });
        z->cmdZakaznik->click();
        QCOMPARE(videny, rezim);
        QCOMPARE(zamku, rezim == 1 ? 1 : 0);
        QCOMPARE(db().Scalar("select count(*) from S_Kont where AplKod='11'").toInt(), 0);
        QCOMPARE(prompt.texts(), zprava.isEmpty() ? QStringList() : QStringList{zprava});
    }

    // The tours buttons follow the button, not the instance.
    void zajezdy_data()
    {
        QTest::addColumn<QString>("polozka");
        QTest::addColumn<QString>("tlacitko");
        QTest::addColumn<int>("radek");
        QTest::addColumn<QStringList>("zaznam");
        // An empty log in a row of this table means that the customer has no such tour: the
        // catalogue must stay closed and the message appear. "cmdZajezdy" gives 4 and
        // "cmdZajezdyPP" gives 5, whichever list it is pressed in.
        QTest::newRow("vlastni: zajezdy") << "mnuProKatS" << "cmdZajezdy" << 1 << QStringList{"frmKatalog:4 10 Novák Jan"};
        QTest::newRow("vlastni: provizni") << "mnuProKatS" << "cmdZajezdyPP" << 1 << QStringList{"frmKatalog:5 10 Novák Jan"};
        QTest::newRow("vlastni: provizni zadne") << "mnuProKatS" << "cmdZajezdyPP" << 4 << QStringList{};
        QTest::newRow("provizni: zajezdy") << "mnuProPPS" << "cmdZajezdy" << 2 << QStringList{"frmKatalog:4 10 Novák Jan"};
        QTest::newRow("provizni: zajezdy zadne") << "mnuProPPS" << "cmdZajezdy" << 1 << QStringList{};
    }
    void zajezdy()
    {
        QFETCH(QString, polozka);
        QFETCH(QString, tlacitko);
        QFETCH(int, radek);
        QFETCH(QStringList, zaznam);
        frmSeznamZak *f = otevri(qPrintable(polozka));
        ScriptedPrompt prompt;
        if (zaznam.isEmpty())
            prompt.answer(Prompt::Ok);
        f->PEdit->setRow(radek);
        f->findChild<QPushButton *>(tlacitko)->click();
        QCOMPARE(g_zaznam, zaznam);
        QCOMPARE(prompt.texts(), zaznam.isEmpty() ? QStringList{"Zákazník není naveden v žádném zájezdu"} : QStringList());
    }

    // An empty list: every row action beeps and says "Žádný záznam".
    void prazdnySeznam()
    {
        db().Execute("delete from K_SmlouvaCestujici");
        frmSeznamZak *z = otevri("mnuProKatS");
        // The heading row alone; no data row can be current.
        QCOMPARE(z->PEdit->Rows(), 1);
        ScriptedPrompt prompt;
        for (int i = 0; i < 3; ++i)
            prompt.answer(Prompt::Ok);
        z->cmdZakaznik->click();
        z->cmdZajezdy->click();
        z->cmdZajezdyPP->click();
        QCOMPARE(prompt.texts(), QStringList(3, "Žádný záznam"));
        QCOMPARE(prompt.shown.at(0).title, z->windowTitle());
    }

    // The eight prints of each kind, with and without a selection.
    void tisk_data()
    {
        QTest::addColumn<QString>("polozka");
        QTest::addColumn<QString>("vyber");
        QTest::addColumn<QStringList>("zaznam");
        const QString n = "Nadpis=Souhrnný seznam zákazníků zájezdů";
        const QString np = n + " - provizní prodej";
        // Holds an OR on purpose. Joined without brackets, "typ='Z' AND Praha OR Brno" would take
        // Brno customers of either kind, because AND binds tighter.
        const QString v = "F_Zakaz.mesto = 'Praha' OR F_Zakaz.mesto = 'Brno'";
        // The entries stand in the order in which tisk() triggers the actions. Of the three
        // reports, the first alone is given sort choices.
        QTest::newRow("Z") << "mnuProKatS" << "" << QStringList{
            "frmPrint:seznamzak pTyp=Z " + n + " razeni 18 od 0", "frmPrint:seznamzakz pTyp=Z " + n,
            "frmPrint:seznamzakl pTyp=Z " + n, "frmTisk:9 0 [k_katalog.typ='Z']", "frmTisk:10 1 [k_katalog.typ='Z']",
            "frmTisk:10 2 [k_katalog.typ='Z']", "frmTisk:10 3 [k_katalog.typ='Z']", "frmTisk:10 4 [k_katalog.typ='Z']"};
        QTest::newRow("P") << "mnuProPPS" << "" << QStringList{
            "frmPrint:seznamzak pTyp=P " + np + " razeni 18 od 0", "frmPrint:seznamzakz pTyp=P " + np,
            "frmPrint:seznamzakl pTyp=P " + np, "frmTisk:9 0 [k_katalog.typ='P']", "frmTisk:10 1 [k_katalog.typ='P']",
            "frmTisk:10 2 [k_katalog.typ='P']", "frmTisk:10 3 [k_katalog.typ='P']", "frmTisk:10 4 [k_katalog.typ='P']"};
        const QString az = " [k_katalog.typ='Z' AND (" + v + ")]";
        QTest::newRow("Z s vyberem") << "mnuProKatS" << v << QStringList{
            "frmPrint:seznamzak pTyp=Z " + n + " [" + v + "] razeni 18 od 0", "frmPrint:seznamzakz pTyp=Z " + n + " [" + v + "]",
            "frmPrint:seznamzakl pTyp=Z " + n + " [" + v + "]", "frmTisk:9 0" + az, "frmTisk:10 1" + az,
            "frmTisk:10 2" + az, "frmTisk:10 3" + az, "frmTisk:10 4" + az};
        const QString a = " [k_katalog.typ='P' AND (" + v + ")]";
        QTest::newRow("P s vyberem") << "mnuProPPS" << v << QStringList{
            "frmPrint:seznamzak pTyp=P " + np + " [" + v + "] razeni 18 od 0", "frmPrint:seznamzakz pTyp=P " + np + " [" + v + "]",
            "frmPrint:seznamzakl pTyp=P " + np + " [" + v + "]", "frmTisk:9 0" + a, "frmTisk:10 1" + a,
            "frmTisk:10 2" + a, "frmTisk:10 3" + a, "frmTisk:10 4" + a};
    }
    void tisk()
    {
        QFETCH(QString, polozka);
        QFETCH(QString, vyber);
        QFETCH(QStringList, zaznam);
        frmSeznamZak *f = otevri(qPrintable(polozka));
        // Sets the condition directly on the grid, so the prints are tested without filtering the
        // list first.
        f->PEdit->setWhere(vyber);
        // Renames a heading to show that the sort choices take their labels from the grid, while
        // the database column behind the label stays F_Zakaz.mesto.
        f->PEdit->setTMatrix(0, SeznamZak::Mesto, "Obec");
        for (const char *j : {"PopTi_SeznamSou", "PopTi_SeznamZaj", "PopTi_SeznamZak", "PopTi_SeznamStitky",
                              "PopTi_SeznamObm", "PopTi_SeznamObd", "PopTi_SeznamObv", "PopTi_SeznamObx"})
            f->Popup_TiskSeznamZak->findChild<QAction *>(j)->trigger();
        QCOMPARE(g_zaznam, zaznam);
        // Eighteen in total after all eight prints, so the choices were offered exactly once.
        QCOMPARE(FalesnaSestava::m_volby.size(), 18);
        QCOMPARE(FalesnaSestava::m_volby.first(), "Příjmení|F_Zakaz.prijmeni");
        QVERIFY(FalesnaSestava::m_volby.contains("Obec|F_Zakaz.mesto"));
        QVERIFY(!FalesnaSestava::m_volby.contains("Stát|K_Katalog.stat"));
        QCOMPARE(FalesnaSestava::m_volby.last(), "Telefon|F_Zakaz.telefon");
    }
};

KELVOR_TEST_MAIN(TestSeznamZak)
#include "tst_seznamzak.moc"
