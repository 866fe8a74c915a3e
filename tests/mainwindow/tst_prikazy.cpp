// The commands of the main menu: lock, form, members, way of showing and instance.
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "mainwindow/frmMain.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlQuery>
#include <QtTest>
#include "DruhaStanice.h"

// A receiver of the URLs the help opens.
class Prohlizec : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> otevreno;
public slots:
    // QDesktopServices finds this slot by the name given to setUrlHandler, so its name, its QUrl
    // parameter and its place among the slots have to match the "otevri" in napoveda(). The URLs
    // are kept in the order of opening.
    void otevri(const QUrl &url) { otevreno << url; }
};

// The locks that station PC1 holds, each as "code|text", for example "AS|Aktualizace států".
// Sorting by aplkod makes the list comparable with a fixed one. Locks of another station are left
// out, so a test with PC2 holding a lock can still demand an empty list here.
static QStringList zamky()
{
    QStringList out;
    QSqlQuery q = db().OpenRecordset("select aplkod, aplikace from s_kont where stanice='PC1' and aplkod<>'' order by aplkod");
    while (q.next())
        out << q.value(0).toString() + "|" + q.value(1).toString();
    return out;
}

// Each test gets a fresh database, prompt script and main window from init(). The main window
// opens frmStaty by itself at start, and the counts in the tests below include that form.
class tst_prikazy : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataStanice> data;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<frmMain> okno;

    QAction *polozka(const char *jmeno) { return polozkaMenu(*okno, jmeno); }
    // The records of the forms made under one name, in the order of their making. A record
    // outlives its form, so closed forms still count, and last() is the newest one.
    QList<Stav *> formy(const QString &formular)
    {
        QList<Stav *> out;
        for (const auto &s : vytvorene())
            if (s->formular == formular)
                out << s.get();
        return out;
    }
    // The form inside the active frame, or null when no child window is active.
    QWidget *aktivni() { return okno->mdi->currentSubWindow() ? okno->mdi->currentSubWindow()->widget() : nullptr; }
    // The forms of one name that now stand in the MDI area. Unlike formy() it does not count
    // closed forms, and modal forms and windows beside the frame do not appear in it.
    QList<QWidget *> okna(const QString &formular)
    {
        QList<QWidget *> out;
        for (QMdiSubWindow *sub : okno->mdi->subWindowList())
            if (sub->widget()->objectName() == formular)
                out << sub->widget();
        return out;
    }

private slots:
    // The order matters: the fake forms have to be registered and the prompt in place before the
    // main window exists, because the window makes its first form at start. The events processed
    // at the end let that form come up before a test begins.
    void init()
    {
        data = std::make_unique<DataStanice>();
        registrujFalesne();
        prompt = std::make_unique<ScriptedPrompt>();
        okno = std::make_unique<frmMain>();
        okno->show();
        QCoreApplication::processEvents();
    }
    // The window goes first, while the prompt and the database it may still use on closing are
    // there. Then a message that no test had scripted fails the test with its text; value(0) gives
    // an empty entry when there is none, so the text can be built either way.
    void cleanup()
    {
        okno.reset();
        QVERIFY2(prompt->unexpected.isEmpty(), qPrintable(prompt->unexpected.value(0).text));
        prompt.reset();
        data.reset();
    }

    // An empty zamek means that the command takes no lock. In ukaz, "front" is a child window,
    // "modal" a dialog and "window" a window beside the frame. In instance, "held" is kept by the
    // main window under the command's name, "single" is found through Formulare::Existujici and
    // "new" is made again by each choice. Modal rows leave prikaz() before instance is looked at.
    void prikaz_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("zamek");
        QTest::addColumn<QString>("formular");
        QTest::addColumn<int>("funkce");
        QTest::addColumn<int>("kompletni");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("ukaz");
        QTest::addColumn<QString>("instance");

        // The two rarely used members stand last here to have defaults, but the values are
        // streamed in the order of the columns above. A new column has to be put at the same place
        // in both. The item is also the name of the row.
        auto r = [](const char *item, const char *zamek, const char *form, int funkce, const char *ukaz,
                    const char *instance, int kompletni = -1, const char *tag = "") {
            QTest::newRow(item) << item << zamek << form << funkce << kompletni << tag << ukaz << instance;
        };
        r("mnuAktSta", "AS|Aktualizace států", "frmStaty", 0, "front", "held");
        r("mnuProSta", "", "frmStaty", 1, "front", "held");
        // The two catalogue commands differ just in kompletni: 0 is the current period, 1 the
        // whole catalogue. The pair mnuProPP and mnuProPPA below repeats this with funkce 2.
        r("mnuProKat", "", "frmKatalog", 0, "front", "held", 0);
        r("mnuProKatA", "", "frmKatalog", 0, "front", "held", 1);
        r("mnuProKatS", "", "frmSeznamZak", 0, "front", "held", -1, "Z");
        r("mnuSml", "", "frmPrihlaska", 0, "modal", "single");
        r("mnuPreSml", "", "frmSmlouvy", 1, "front", "held");
        r("mnuInternet", "II|Import smluv z internetu", "frmInternet", -1, "window", "single");
        r("mnuInternetSml", "", "frmSmlouvy", 2, "front", "held");
        r("mnuAktZak", "AZ|Aktualizace zákazníků", "frmLide", 0, "front", "held");
        r("mnuProZak", "", "frmLide", 1, "front", "held");
        r("mnuNajdiZak", "", "frmNajdiZakaznika", 0, "front", "held");
        r("mnuUbytovaniDefiniceA", "AU|Aktualizace definice ubytování", "frmUbytovaniDefinice", 1, "front", "held");
        r("mnuUbytovaniDefiniceP", "", "frmUbytovaniDefinice", 2, "front", "held");
        r("mnuAktCK", "ACK|Aktualizace CK", "frmProvCK", 0, "front", "held");
        r("mnuProCK", "", "frmProvCK", 1, "front", "held");
        r("mnuProPP", "", "frmKatalog", 2, "front", "held", 0);
        r("mnuProPPA", "", "frmKatalog", 2, "front", "held", 1);
        r("mnuProPPS", "", "frmSeznamZak", 1, "front", "held", -1, "P");
        // The expected text stops after 30 characters. The full name, used for the same lock in
        // zamekDruheStanice_data, has 32, so its last two letters are missing here.
        r("mnuProAktZak", "AZp|Aktualizace provizních zákazní", "frmLide", 2, "front", "held");
        r("mnuProProZak", "", "frmLide", 3, "front", "held");
        r("mnuProNajdiZak", "", "frmNajdiZakaznika", 1, "front", "held");
        r("mnuProPD", "", "frmPrijDokl", -1, "front", "single");
        r("mnuProVD", "", "frmVydDokl", -1, "front", "single");
        r("mnuNavFak", "", "frmFaktura", 0, "front", "new");
        r("mnuPreFak", "", "frmPrehFa", -1, "front", "single");
        r("mnuRozFak", "", "frmRozFak", 0, "modal", "single");
        r("mnuAktOdb", "AF|Aktualizace firem", "frmFirmy", 0, "front", "held");
        r("mnuProOdb", "", "frmFirmy", 1, "front", "held");
        r("mnuMajitel", "AM|Aktualizace údajů majitele", "frmMajitel", -1, "modal", "single");
        r("mnuCiselniky", "AC|Aktualizace číselníku", "frmCisel", -1, "modal", "single");
        r("mnuNastav", "NS|Nastavení systému", "frmNastav", -1, "modal", "single");
        r("mnuSmlouva", "PS|Poznámka smlouvy", "frmPoznamkaSmlouvy", -1, "modal", "single");
        r("mnuAutobus", "", "frmAutobusDef", -1, "modal", "single");
        r("mnuStitky", "NT|Nastavení tisku štítků", "frmStitky", -1, "modal", "single");
        r("mnuUzi", "", "frmUzivatele", -1, "front", "single");
    }

    // Each command once and then again: the lock it takes, the form and its members, the
    // way it is shown, and whether the second choice finds the same instance.
    void prikaz()
    {
        QFETCH(QString, item);
        QFETCH(QString, zamek);
        QFETCH(QString, formular);
        QFETCH(int, funkce);
        QFETCH(int, kompletni);
        QFETCH(QString, tag);
        QFETCH(QString, ukaz);
        QFETCH(QString, instance);

        // Another window in front to start with.
        okno->mdi->closeAllSubWindows();
        // Closing a frame leaves its deletion posted, and this carries it out. The frmStaty from
        // the start has to be gone: mnuProSta would otherwise find it as its held window and make
        // no new form, and the count below would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *prvni = new QWidget;
        prvni->setObjectName("jine");
        okno->mdi->addSubWindow(prvni)->show();
        okno->mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(prvni->parentWidget()));
        QCOMPARE(aktivni(), prvni);
        QAction *a = polozka(qPrintable(item));
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        // Records of closed forms stay in the list, so the test counts from here and not from
        // zero. For mnuAktSta the form from the start makes this 1, and the command has to bring
        // it to 2.
        const int predtim = int(formy(formular).size());
        // For a modal form this returns after the form has closed again, so the checks in the
        // modal branch look at the state left behind.
        a->trigger();

        QCOMPARE(formy(formular).size(), predtim + 1);
        Stav *s = formy(formular).last();
        QCOMPARE(s->funkce, funkce);
        QCOMPARE(s->kompletni, kompletni);
        // Of all the commands in the table, mnuSml alone is expected to set zajezd.
        QCOMPARE(s->zajezd, item == "mnuSml" ? 0 : -1);
        QStringList ocekavane;
        if (!zamek.isEmpty())
            ocekavane << zamek;
        if (ukaz == "modal") {
            // Shown modal, closed, and done with.
            QVERIFY(s->modalni);
            QCOMPARE(s->zobrazeno, 1);
            QVERIFY(okna(formular).isEmpty());
            QVERIFY(!Formulare::Existujici(formular));
            // The contract note and the company data give their locks back when they close.
            if (item == "mnuSmlouva" || item == "mnuMajitel")
                ocekavane.clear();
            // The other modal rows with a lock still hold it after the form has closed: after
            // mnuCiselniky the list is "AC|Aktualizace číselníku".
            QCOMPARE(zamky(), ocekavane);
            a->trigger();
            // The first form is gone, so the second choice makes another one.
            QCOMPARE(formy(formular).size(), predtim + 2);
            return;
        }

        QCOMPARE(zamky(), ocekavane);
        if (ukaz == "window") {
            // A window of its own beside the frame; the second choice shows the same one.
            QWidget *okno1 = Formulare::Existujici(formular);
            QVERIFY(okno1 && okno1->isWindow() && okno1->isVisible());
            QCOMPARE(okno1->parentWidget(), okno.get());
            QVERIFY(okna(formular).isEmpty());
            // A window beside the frame leaves the active child window as it was.
            QCOMPARE(aktivni(), prvni);
            a->trigger();
            QCOMPARE(zamky(), ocekavane);
            QCOMPARE(formy(formular).size(), predtim + 1);
            QCOMPARE(Formulare::Existujici(formular), okno1);
            return;
        }
        const QList<QWidget *> w = okna(formular);
        QCOMPARE(w.size(), 1);
        QWidget *dite = w.first();
        // Ties the widget in the frame to the record checked above, so that both are known to be
        // the same form.
        QCOMPARE(stav(dite), s);
        QCOMPARE(dite->property("Tag").toString(), tag);
        QCOMPARE(aktivni(), ukaz == "back" ? prvni : dite);
        if (instance == "held") {
            // Both views of a catalogue share one held place, under the name of the command
            // without the A. That is why the second view cannot open beside the first, which
            // katalog() checks.
            QCOMPARE(okno->Drzeny(item == "mnuProKatA" ? "mnuProKat" : item == "mnuProPPA" ? "mnuProPP" : item), dite);
            QVERIFY(!Formulare::Existujici(formular));
        } else if (instance == "single") {
            QCOMPARE(Formulare::Existujici(formular), dite);
        }

        // Again, with another window in front.
        if (ukaz == "front")
            okno->mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(prvni->parentWidget()));
        // A value that no held register has as its mode, so the second choice shows whether it
        // sets the mode. For mnuProZak it goes from 1 to -1 and back to 1; for frmKatalog it has
        // to stay -1.
        s->funkce = -1;
        a->trigger();
        QCOMPARE(zamky(), ocekavane);
        // The second choice makes a second window and brings it to the front, so the checks for a
        // reused form do not apply.
        if (instance == "new") {
            QCOMPARE(okna(formular).size(), 2);
            QCOMPARE(formy(formular).size(), predtim + 2);
            QCOMPARE(aktivni(), okna(formular).last());
            return;
        }
        QCOMPARE(formy(formular).size(), predtim + 1);
        QCOMPARE(okna(formular).size(), w.size());
        // A held register gets its mode again; the catalogue only comes to the front.
        QCOMPARE(s->funkce, formular == "frmKatalog" ? -1 : funkce);
        QCOMPARE(aktivni(), ukaz == "back" ? prvni : dite);
    }

    // One row for each command that has a lock in prikaz_data. A command that gains a lock needs
    // its row in both tables.
    void zamekDruheStanice_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formular");
        QTest::newRow("mnuAktSta") << "mnuAktSta" << "AS" << "Aktualizace států" << "frmStaty";
        QTest::newRow("mnuAktZak") << "mnuAktZak" << "AZ" << "Aktualizace zákazníků" << "frmLide";
        QTest::newRow("mnuUbytovaniDefiniceA") << "mnuUbytovaniDefiniceA" << "AU" << "Aktualizace definice ubytování" << "frmUbytovaniDefinice";
        QTest::newRow("mnuAktCK") << "mnuAktCK" << "ACK" << "Aktualizace CK" << "frmProvCK";
        QTest::newRow("mnuProAktZak") << "mnuProAktZak" << "AZp" << "Aktualizace provizních zákazníků" << "frmLide";
        QTest::newRow("mnuAktOdb") << "mnuAktOdb" << "AF" << "Aktualizace firem" << "frmFirmy";
        QTest::newRow("mnuMajitel") << "mnuMajitel" << "AM" << "Aktualizace údajů majitele" << "frmMajitel";
        QTest::newRow("mnuCiselniky") << "mnuCiselniky" << "AC" << "Aktualizace číselníku" << "frmCisel";
        QTest::newRow("mnuNastav") << "mnuNastav" << "NS" << "Nastavení systému" << "frmNastav";
        QTest::newRow("mnuSmlouva") << "mnuSmlouva" << "PS" << "Poznámka smlouvy" << "frmPoznamkaSmlouvy";
        QTest::newRow("mnuStitky") << "mnuStitky" << "NT" << "Nastavení tisku štítků" << "frmStitky";
        QTest::newRow("mnuInternet") << "mnuInternet" << "II" << "Import smluv z internetu" << "frmInternet";
    }

    // A second live station holds the lock: the lock message, and nothing opens.
    void zamekDruheStanice()
    {
        QFETCH(QString, item);
        QFETCH(QString, kod);
        QFETCH(QString, text);
        QFETCH(QString, formular);
        // The second station holds the lock until this object goes at the end of the test, so it
        // has to be made before the command and stay in scope.
        DruhaStanice pc2(data->databaze, "PC2", "eva", kod, text);
        QVERIFY(pc2.ok());
        // Counted before the command because frmStaty is already open from the start, so nothing
        // opened does not mean zero.
        const int oken = int(okno->mdi->subWindowList().size());
        const int forem = int(formy(formular).size());
        // The message comes up inside trigger(), so its answer has to be queued first.
        prompt->answer(Prompt::Ok);
        polozka(qPrintable(item))->trigger();
        QCOMPARE(prompt->texts(), QStringList{"S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'"});
        QCOMPARE(formy(formular).size(), forem);
        QCOMPARE(okno->mdi->subWindowList().size(), oken);
        // The refused command leaves no lock of PC1 behind; the lock of PC2 is still there but
        // zamky() does not read it.
        QVERIFY(zamky().isEmpty());
    }

    // One row for each way of showing a form, as each has to give the lock back when the form
    // cannot be made.
    void formularNelzeVytvorit_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("formular");
        QTest::newRow("held child") << "mnuAktSta" << "frmStaty";
        QTest::newRow("modal") << "mnuCiselniky" << "frmCisel";
        QTest::newRow("web import") << "mnuInternet" << "frmInternet";
    }

    // A form that fails while it is made: its error, nothing opens, and the lock taken for
    // it is free again for the other stations.
    void formularNelzeVytvorit()
    {
        QFETCH(QString, item);
        QFETCH(QString, formular);
        // Takes the place of the fake form that init() registered, so it has to come after it. The
        // next init() registers the fakes again.
        Formulare::Registruj(formular, []() -> QWidget * { throw KelvorError(3000, "test", "Data nelze načíst."); });
        const int oken = int(okno->mdi->subWindowList().size());
        prompt->answer(Prompt::Ok);
        polozka(qPrintable(item))->trigger();
        QCOMPARE(prompt->texts(), QStringList{"Data nelze načíst."});
        QCOMPARE(prompt->shown[0].icon, Prompt::Critical);
        QCOMPARE(okno->mdi->subWindowList().size(), oken);
        // All three commands take a lock when they succeed (AS, AC and II in prikaz_data), so an
        // empty list means that it was given back.
        QVERIFY(zamky().isEmpty());
    }

    // The view commands need no lock: they open while another station updates.
    void prohlizeniBezZamku()
    {
        // AZ is the lock of mnuAktZak, which opens the same form frmLide for updating.
        DruhaStanice pc2(data->databaze, "PC2", "eva", "AZ", "Aktualizace zákazníků");
        QVERIFY(pc2.ok());
        polozka("mnuProZak")->trigger();
        QCOMPARE(formy("frmLide").size(), 1);
        QVERIFY(prompt->shown.isEmpty());
    }

    // Update and view of one register are two windows; the held ones are not shared.
    void drzeneInstance()
    {
        polozka("mnuAktSta")->trigger();
        polozka("mnuAktSta")->trigger();
        // The form from the start and the one made by the first mnuAktSta; the second choice added
        // nothing.
        QCOMPARE(okna("frmStaty").size(), 2);
        QWidget *aktualizace = okno->Drzeny("mnuAktSta");
        QCOMPARE(aktivni(), aktualizace);
        polozka("mnuProSta")->trigger();
        // Still two, because the form opened at start is the one held for mnuProSta and the
        // command brings it up again.
        QCOMPARE(okna("frmStaty").size(), 2);
        QCOMPARE(aktivni(), okno->Drzeny("mnuProSta"));
        QVERIFY(aktualizace != okno->Drzeny("mnuProSta"));

        // A closed window is made afresh by its next command.
        aktualizace->parentWidget()->close();
        // The held pointer becomes null when the form is really deleted, so the posted deletion
        // has to run before the check. The pointer aktualizace must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!okno->Drzeny("mnuAktSta"));
        polozka("mnuAktSta")->trigger();
        // The form from the start, the closed update form and its replacement: 1 + 1 + 1.
        QCOMPARE(formy("frmStaty").size(), 3);
        QCOMPARE(stav(okno->Drzeny("mnuAktSta"))->funkce, 0);
    }

    // The column otevreny is the command chosen first, item the one that is then refused. The
    // title names the refused command, the text the view that is already open.
    void katalog_data()
    {
        QTest::addColumn<QString>("otevreny");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("titulek");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("mnuProKat") << "mnuProKatA" << "mnuProKat" << "Otevření aktuálního roku katalogu"
                                   << "Je zobrazen kompletní katalog.\nZavřete katalog a akci opakujte";
        QTest::newRow("mnuProKatA") << "mnuProKat" << "mnuProKatA" << "Otevření kompletního katalogu"
                                    << "Je zobrazen katalog v aktuálním období.\nZavřete katalog a akci opakujte";
        QTest::newRow("mnuProPP") << "mnuProPPA" << "mnuProPP" << "Otevření aktuálního roku katalogu prov.prodeje"
                                  << "Je zobrazen kompletní katalog provizního prodeje.\nZavřete katalog a akci opakujte";
        QTest::newRow("mnuProPPA") << "mnuProPP" << "mnuProPPA" << "Otevření kompletního katalogu prov.prodeje"
                                   << "Je zobrazen katalog provizního prodeje v aktuálním období.\nZavřete katalog a akci opakujte";
    }

    // The catalogue open in the other view: the message, and the catalogue keeps its view;
    // the catalogue of the other kind of tours is another window.
    void katalog()
    {
        QFETCH(QString, otevreny);
        QFETCH(QString, item);
        QFETCH(QString, titulek);
        QFETCH(QString, zprava);
        polozka(qPrintable(otevreny))->trigger();
        // value(0) gives null when no form was made, so the next line fails the test instead of an
        // index running out of range.
        Stav *s = formy("frmKatalog").value(0);
        QVERIFY(s);
        const int kompletni = s->kompletni;
        prompt->answer(Prompt::Ok);
        polozka(qPrintable(item))->trigger();
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].text, zprava);
        QCOMPARE(prompt->shown[0].title, titulek);
        QCOMPARE(prompt->shown[0].icon, Prompt::Information);
        QCOMPARE(formy("frmKatalog").size(), 1);
        QCOMPARE(s->kompletni, kompletni);

        // True for mnuProKat and mnuProKatA, false for the two mnuProPP commands. The test then
        // opens the other kind, whose form has to get funkce 2 or 0.
        const bool vlastni = item.startsWith("mnuProKat");
        polozka(vlastni ? "mnuProPP" : "mnuProKat")->trigger();
        QCOMPARE(formy("frmKatalog").size(), 2);
        QCOMPARE(formy("frmKatalog").last()->funkce, vlastni ? 2 : 0);
        // Still the one message from before: the other kind opened without asking.
        QCOMPARE(prompt->shown.size(), 1);
    }

    // An odpoved of 0 means that no question is expected. A null flag has to count the same as 0.
    void internet_data()
    {
        QTest::addColumn<QVariant>("wprenos");
        QTest::addColumn<int>("odpoved");
        QTest::addColumn<bool>("otevreno");
        QTest::newRow("null") << QVariant() << 0 << true;
        QTest::newRow("false") << QVariant(0) << 0 << true;
        QTest::newRow("true, yes") << QVariant(1) << int(Prompt::Yes) << true;
        QTest::newRow("true, no") << QVariant(1) << int(Prompt::No) << false;
    }

    // A web transfer in progress asks first; the import already open is shown without it.
    void internet()
    {
        QFETCH(QVariant, wprenos);
        QFETCH(int, odpoved);
        QFETCH(bool, otevreno);
        // An invalid variant is written as the SQL word null, so the rows give "wprenos=null",
        // "wprenos=0" and "wprenos=1".
        db().Execute("update s_param set wprenos=" + (wprenos.isValid() ? wprenos.toString() : QString("null")));
        if (odpoved)
            prompt->answer(odpoved);
        polozka("mnuInternet")->trigger();
        if (odpoved) {
            QCOMPARE(prompt->shown.size(), 1);
            QCOMPARE(prompt->shown[0].text, QString("Právě probíhá přenos záznamů na serveru. Chcete přesto spustit tuto funkci?"));
            QCOMPARE(prompt->shown[0].title, QString("Kelvor CK"));
            QCOMPARE(prompt->shown[0].buttons, Prompt::YesNo);
            QCOMPARE(prompt->shown[0].icon, Prompt::Exclamation);
        } else {
            QVERIFY(prompt->shown.isEmpty());
        }
        QCOMPARE(formy("frmInternet").size(), otevreno ? 1 : 0);
        // After No the import is not opened and its lock must not stay taken.
        QCOMPARE(zamky(), otevreno ? QStringList{"II|Import smluv z internetu"} : QStringList());
        if (!otevreno)
            return;
        // Open: shown again, without the question and without the lock.
        db().Execute("update s_param set wprenos=1");
        // With the flag set and the lock row removed, a second run through the whole command would
        // show itself by a question or by a new row. Clearing the prompt next leaves just what the
        // second choice brings.
        db().Execute("delete from s_kont where aplkod='II'");
        prompt->clear();
        polozka("mnuInternet")->trigger();
        QVERIFY(prompt->shown.isEmpty());
        QVERIFY(zamky().isEmpty());
        QCOMPARE(formy("frmInternet").size(), 1);
    }

    // Nothing stops the maintenance flag; its message comes also when the date is empty.
    void udrzba()
    {
        // The first pass starts with a date, the second with null, and the command has to leave
        // null both times. So shown[1] below is the message for the date that was already empty.
        for (int i = 0; i < 2; ++i) {
            db().Execute("update s_param set udrzbadat='2027-01-01'");
            if (i == 1)
                db().Execute("update s_param set udrzbadat=null");
            prompt->answer(Prompt::Ok);
            polozka("mnuUdrzba")->trigger();
            QVERIFY(db().Scalar("select udrzbadat from s_param").isNull());
        }
        QCOMPARE(prompt->shown.size(), 2);
        QCOMPARE(prompt->shown[1].text, QString("Údržba dat bude provedena při dalším startu aplikace.\n"
                                                "Provádí se jen v případě, pokud nejsou přihlášení další uživatelé v síti."));
        QCOMPARE(prompt->shown[1].title, QString("Nastavení údržby dat"));
        QCOMPARE(prompt->shown[1].icon, Prompt::Information);
    }

    // The help page of the program folder at the active form's topic, the contents with no
    // form open; nothing without the page.
    void napoveda()
    {
        Prohlizec prohlizec;
        // Takes over the opening of file URLs, so the test sees what would be opened and no
        // browser starts.
        QDesktopServices::setUrlHandler("file", &prohlizec, "otevri");
        polozka("mnuHelp")->trigger();
        QVERIFY(prohlizec.otevreno.isEmpty());

        // An empty file is enough, as the command opens the page by its URL and the test looks at
        // nothing but that URL.
        QFile f(data->folder.file("KelvorCK.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        polozka("mnuHelp")->trigger();
        QCOMPARE(prohlizec.otevreno.size(), 1);
        QUrl tema = QUrl::fromLocalFile(data->folder.file("KelvorCK.html"));
        // The topic is the name of the active form, here the one opened at start, so the URL ends
        // in KelvorCK.html#frmStaty.
        tema.setFragment("frmStaty");
        QCOMPARE(prohlizec.otevreno[0], tema);

        okno->mdi->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        polozka("mnuHelp")->trigger();
        QCOMPARE(prohlizec.otevreno.size(), 2);
        QCOMPARE(prohlizec.otevreno[1], QUrl::fromLocalFile(data->folder.file("KelvorCK.html")));
        // The receiver is a local object, so the handler is taken off before it goes.
        QDesktopServices::unsetUrlHandler("file");
    }

    // Cascade, and the windows one below another or one beside another.
    void usporadani()
    {
        polozka("mnuProZak")->trigger();
        polozka("mnuProCK")->trigger();
        const QList<QMdiSubWindow *> okna = okno->mdi->subWindowList();
        // The form from the start and the two just opened. The list is in the order of creation,
        // and the checks below expect the windows to be placed in that order.
        QCOMPARE(okna.size(), 3);
        const QRect plocha = okno->mdi->viewport()->rect();

        polozka("mnuWHorizontal")->trigger();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(okna[i]->width(), plocha.width());
            // Multiplied before it is divided, so the rounding does not add up: with a height of
            // 701 the tops are 0, 233 and 467, while 2 * (701 / 3) would give 466. The vertical
            // case counts the same way.
            QCOMPARE(okna[i]->y(), i * plocha.height() / 3);
        }
        polozka("mnuWVertical")->trigger();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(okna[i]->height(), plocha.height());
            QCOMPARE(okna[i]->x(), i * plocha.width() / 3);
        }
        polozka("mnuWCascade")->trigger();
        // Three different left edges show that each window of the cascade is shifted, without
        // fixing the step.
        QSet<int> leve;
        for (QMdiSubWindow *s : okna)
            leve << s->x();
        QCOMPARE(leve.size(), 3);
    }

    // The window menu lists the open forms and brings the chosen one up.
    void seznamOken()
    {
        polozka("mnuProZak")->trigger();
        QMenu *menu = okno->findChild<QMenu *>("mnuWindow");
        // The menu is not really opened here, so the signal on which it fills in the windows is
        // sent by hand.
        emit menu->aboutToShow();
        QStringList texty;
        QAction *staty = nullptr;
        for (QAction *a : menu->actions()) {
            texty << a->text();
            if (a->text() == "&1 frmStaty")
                staty = a;
        }
        // The empty text is the separator. The windows follow in the order of opening, numbered
        // from 1 with the digit as the access key. This check also makes sure that staty was found
        // before it is triggered.
        QCOMPARE(texty, (QStringList{"Kaskáda", "Vodorovně", "Svisle", "", "&1 frmStaty", "&2 frmLide"}));
        // The form opened last is the active one, so its entry carries the check mark.
        QVERIFY(menu->actions().last()->isChecked());
        staty->trigger();
        QCOMPARE(aktivni()->objectName(), QString("frmStaty"));
        emit menu->aboutToShow();
        // Three arrangements, the separator and two windows. Had the second showing added to the
        // list instead of replacing its windows, there would be 8.
        QCOMPARE(menu->actions().size(), 6);
    }

    // The about box opens from the menu and closes on OK.
    void aplikace()
    {
        // Has to be set up before the command, because trigger() does not return while the modal
        // box is open. The timer runs inside the box's own event loop and clicks OK there.
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->objectName(), QString("frmLogo"));
            QTest::mouseClick(box->findChild<QAbstractButton *>("cmdOK"), Qt::LeftButton);
        });
        polozka("mnuApl")->trigger();
        QVERIFY(!QApplication::activeModalWidget());
    }
};

KELVOR_TEST_MAIN(tst_prikazy)

#include "tst_prikazy.moc"
