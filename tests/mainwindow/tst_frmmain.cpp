// The main window's opening (rights, session settings, first window, expired reservations)
// and its closing (the station's sign-out).
#include "mainwindow/AccesBox.h"
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include "core/data/Nastaveni.h"
#include "mainwindow/Prava.h"
#include "helpers/Prompt.h"
#include "mainwindow/Relace.h"
#include "mainwindow/Smlouvy.h"
#include "ScriptedPrompt.h"
#include "mainwindow/frmMain.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

// The items each code denies: the rights table, with the complete catalogues and the
// diskette going with their kind.
static const QMap<QString, QStringList> &kody()
{
    // Each key is a code as s_prist stores it, and each value lists the menu items that code
    // denies. Some codes deny two: prokat takes mnuProKat and mnuProKatA, archzal takes mnuZaloha
    // and mnuZalohaFD. A code that is not a key gives an empty list through value(), so it denies
    // nothing.
    static const QMap<QString, QStringList> m = {
        {"aktodb", {"mnuAktOdb"}}, {"proodb", {"mnuProOdb"}}, {"zajpla", {"mnuZajPla"}},
        {"zajzak", {"mnuZajZak"}}, {"aktkat", {"mnuAktKat"}}, {"prokat", {"mnuProKat", "mnuProKatA"}},
        {"proprov", {"mnuProPP", "mnuProPPA"}}, {"aktdefuby", {"mnuUbytovaniDefiniceA"}},
        {"prodefuby", {"mnuUbytovaniDefiniceP"}}, {"aktpri", {"mnuAktPD"}}, {"propri", {"mnuProPD"}},
        {"aktsta", {"mnuAktSta"}}, {"prosta", {"mnuProSta"}}, {"navfak", {"mnuNavFak"}},
        {"platbafak", {"mnuPlatbaFak"}}, {"prehfak", {"mnuPreFak"}}, {"rozfak", {"mnuRozFak"}},
        {"aktzak", {"mnuAktZak"}}, {"prozak", {"mnuProZak"}}, {"cis", {"mnuCis"}}, {"aktmaj", {"mnuMajitel"}},
        {"uzi", {"mnuUzi"}}, {"archzal", {"mnuZaloha", "mnuZalohaFD"}}, {"archobn", {"mnuObnova", "mnuObnovaFD"}},
        {"aktaut", {"mnuAktAut"}}, {"proaut", {"mnuProAut"}}, {"aktubyt", {"mnuAktUbyt"}}, {"proubyt", {"mnuProUbyt"}},
    };
    return m;
}

// Items that no right governs.
static const QStringList volne = {
    "mnuProKatS", "mnuSml", "mnuPreSml", "mnuInternet", "mnuInternetSml", "mnuNajdiZak", "mnuAktCK", "mnuProCK",
    "mnuProPPS", "mnuProAktZak", "mnuProProZak", "mnuProNajdiZak", "mnuProVD", "mnuUdrzba", "mnuWCascade",
    "mnuWHorizontal", "mnuWVertical", "mnuHelp", "mnuApl", "mnuCiselniky", "mnuNastav", "mnuSmlouva",
    "mnuAutobus", "mnuStitky"};

// Rights without an item of their own: flags that other forms ask for.
static const QStringList skryte = {"mnuAktKat", "mnuZajPla", "mnuZajZak", "mnuAktPD", "mnuPlatbaFak",
                                   "mnuAktAut", "mnuProAut", "mnuAktUbyt", "mnuProUbyt"};

// A form that keeps its window open when asked to close.
class Neuzavrene : public FalesneOkno
{
public:
    // Takes the name frmStaty so that, registered under it, this form becomes the main window's
    // first child window.
    Neuzavrene() : FalesneOkno("frmStaty") {}
protected:
    // An ignored close event makes QWidget::close() return false, which is how the frame learns
    // that this child stays.
    void closeEvent(QCloseEvent *e) override { e->ignore(); }
};

// A form whose buttons and label take the letters of menus of the main window; a disabled and a
// hidden button take none.
class SeZkratkami : public FalesneOkno
{
public:
    // Counts the clicks instead of only noting one, so a letter delivered twice would show as 2.
    int pridano = 0;
    // Holds the focus before each key press. As it is not the label's buddy, Alt+Z visibly moves
    // the focus away from it.
    QLineEdit *txtJmeno = new QLineEdit(this);
    QLineEdit *txtZakaznik = new QLineEdit(this);

    SeZkratkami() : FalesneOkno("frmStaty")
    {
        auto *l = new QVBoxLayout(this);
        auto *lbl = new QLabel("&Zákazník", this);
        // A QLabel acts on its letter only through a buddy: Alt+Z then puts the focus in
        // txtZakaznik. Without the buddy the form would not take Z at all.
        lbl->setBuddy(txtZakaznik);
        auto *pridat = new QPushButton("&Přidat", this);
        auto *konec = new QPushButton("&Konec", this);
        auto *faktura = new QPushButton("&Faktura", this);
        // Disabled, so F must still open mnuFak although this button carries the same letter.
        faktura->setEnabled(false);
        auto *rezervace = new QPushButton("&Rezervace", this);
        // The list type is spelled out because pointers to different widget classes cannot be
        // deduced to one element type.
        for (QWidget *w : std::initializer_list<QWidget *>{txtJmeno, lbl, txtZakaznik, pridat, konec, faktura, rezervace})
            l->addWidget(w);
        // An explicit hide survives the showing of the parent, so this button stays hidden when
        // the form appears and R remains the menu's letter.
        rezervace->hide();
        connect(pridat, &QPushButton::clicked, this, [this] { ++pridano; });
        // Alt+K closes the form itself, which lets a test go from a form in front to no form with
        // one key.
        connect(konec, &QPushButton::clicked, this, &QWidget::close);
    }
};

static int radkuStanice()
{
    // The closing tests read this count as the station's presence: 1 while a child refuses to
    // close, 2 after two functions are locked, 0 after the sign-out.
    return db().Scalar("select count(*) from s_kont where stanice='PC1'").toInt();
}

// The main window (made once the form of access keys is its first window) shown and active with
// that form in front, the focus in its first box.
static SeZkratkami *sZkratkami(frmMain &okno)
{
    okno.show();
    okno.activateWindow();
    // Key focus exists only in an active window. The wait also runs the event loop, in which the
    // first child window is opened.
    if (!QTest::qWaitForWindowActive(&okno))
        return nullptr;
    // Null unless the caller registered SeZkratkami as frmStaty before making the main window, and
    // null too when viewing the states is denied. Callers must check the result before using it.
    auto *f = dynamic_cast<SeZkratkami *>(okno.Drzeny("mnuProSta"));
    if (!f)
        return nullptr;
    // The form is the only child window at this point, so the first in the list is the right one.
    okno.mdi->setActiveSubWindow(okno.mdi->subWindowList().first());
    f->txtJmeno->setFocus();
    // Focus may arrive only after further events, so it is waited for. A timeout gives null, and
    // the caller's QVERIFY stops the test there.
    return QTest::qWaitFor([f] { return QApplication::focusWidget() == f->txtJmeno; }) ? f : nullptr;
}

// Alt with a letter, pressed where the keyboard's keys go now.
static void alt(Qt::Key k)
{
    // Some widget must have the focus when this is called. That is why the tests set the focus
    // again after a menu has closed or the form has gone.
    QTest::keyClick(QApplication::focusWidget(), k, Qt::AltModifier);
}

// The name of the menu that popped, closed again; empty for none.
static QString nabidka()
{
    // The name is read before the popup is closed. Closing it matters as well: a menu left open
    // would receive the next key in place of the form or the menu bar.
    QWidget *p = QApplication::activePopupWidget();
    const QString jmeno = p ? p->objectName() : QString();
    if (p)
        p->close();
    return jmeno;
}

// Every test starts from fresh station data and a fresh prompt script. The main window is a local
// of each test function, so it is destroyed before cleanup() releases either of them.
class tst_frmmain : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataStanice> data;
    // Answers are queued with answer() before the code that asks runs, and the questions asked are
    // read back from shown. Entries in unexpected make the test fail in cleanup().
    std::unique_ptr<ScriptedPrompt> prompt;

private slots:
    void init()
    {
        data = std::make_unique<DataStanice>();
        registrujFalesne();
        prompt = std::make_unique<ScriptedPrompt>();
        // Both rates start at zero so that values left by the previous data row cannot pass for
        // values read by the new window.
        App::SazbaSnizena = 0;
        App::SazbaZakladni = 0;
    }
    void cleanup()
    {
        // Checked after each test and each data row, so a surplus question fails even a test that
        // never looks at the prompt. value(0) copes with an empty list when the message is built.
        QVERIFY2(prompt->unexpected.isEmpty(), qPrintable(prompt->unexpected.value(0).text));
        prompt.reset();
        data.reset();
    }

    void prava_data()
    {
        // Everything after the first bar is the code, blanks included, so "jan|  PROSTA " stores
        // the code with its two leading blanks and one trailing blank.
        QTest::addColumn<QStringList>("radky"); // login|kodfunkce
        QTest::addColumn<QStringList>("zakazane");
        QTest::newRow("no rows") << QStringList() << QStringList();
        // A stored code must match whatever its case and surrounding blanks: "  PROSTA " denies
        // the same item as prosta.
        QTest::newRow("capitals and blanks") << QStringList{"jan|  PROSTA "} << QStringList{"prosta"};
        QTest::newRow("the same code twice") << QStringList{"jan|aktzak", "jan|aktzak"} << QStringList{"aktzak"};
        // Neither a code outside the table nor an empty code may deny anything or disturb the
        // reading of the rights.
        QTest::newRow("unknown code") << QStringList{"jan|neznamy", "jan|"} << QStringList();
        // The login jana begins with jan but is another user, so matching by prefix would fail
        // this row.
        QTest::newRow("another login") << QStringList{"eva|aktzak", "jana|prozak"} << QStringList();
        // Logins are compared without regard to case and outer blanks: both "JAN" and " Jan "
        // count as the signed-in jan.
        QTest::newRow("login in other case") << QStringList{"JAN|aktzak", " Jan |prozak"} << QStringList{"aktzak", "prozak"};
        QTest::newRow("parameters") << QStringList{"jan|cis"} << QStringList{"cis"};
        QTest::newRow("backup") << QStringList{"jan|archzal"} << QStringList{"archzal"};
        QTest::newRow("restore") << QStringList{"jan|archobn"} << QStringList{"archobn"};
        QTest::newRow("catalogues") << QStringList{"jan|prokat", "jan|proprov"} << QStringList{"prokat", "proprov"};
        QTest::newRow("hidden flags")
            << QStringList{"jan|zajpla", "jan|zajzak", "jan|aktkat", "jan|aktpri", "jan|platbafak", "jan|aktaut",
                           "jan|proaut", "jan|aktubyt", "jan|proubyt"}
            << QStringList{"zajpla", "zajzak", "aktkat", "aktpri", "platbafak", "aktaut", "proaut", "aktubyt", "proubyt"};
        // Built from the keys of the table, so a code added to kody() is tested here without a new
        // row.
        QStringList vse;
        for (const QString &k : kody().keys())
            vse << "jan|" + k;
        QTest::newRow("every code") << vse << kody().keys();
    }

    // S_Prist rows -> the items disabled, the rest enabled, and the rights other forms ask for.
    void prava()
    {
        QFETCH(QStringList, radky);
        QFETCH(QStringList, zakazane);
        for (const QString &r : radky)
            db().Execute("insert into s_prist (login, kodfunkce) values (?, ?)", {r.section('|', 0, 0), r.section('|', 1)});
        // The rows must be stored before the window is made, because the rights are read while it
        // is constructed: pristup() relies on them without ever showing the window.
        frmMain okno;
        okno.show();
        // The first window is opened from the event loop, so the count at the end of the test
        // would be 0 without this.
        QCoreApplication::processEvents();
        otevriNabidky(okno);

        // Turns denied codes into denied items. For prokat and proprov it gives four items:
        // mnuProKat, mnuProKatA, mnuProPP and mnuProPPA.
        QSet<QString> vypnute;
        for (const QString &k : zakazane)
            for (const QString &p : kody().value(k))
                vypnute << p;
        // The ungoverned items are checked along with the governed ones, so a denial that spreads
        // to an item outside its code fails too.
        QStringList polozky = volne;
        for (const QStringList &p : kody())
            polozky += p;
        for (const QString &p : polozky) {
            QVERIFY2(Prava::Povoleno(p) == !vypnute.contains(p), qPrintable(p));
            QAction *a = okno.findChild<QAction *>(p);
            // These rights have no action in the menu, so Prava::Povoleno is the only place where
            // a denial shows. An action appearing under such a name is a failure.
            if (skryte.contains(p))
                QVERIFY2(!a, qPrintable(p));
            else
                QVERIFY2(a && a->isEnabled() == !vypnute.contains(p), qPrintable(p));
        }
        // The first window comes unless viewing the states is denied.
        QCOMPARE(okno.mdi->subWindowList().size(), vypnute.contains("mnuProSta") ? 0 : 1);
    }

    // A form asking for a denied right gets the notice instead.
    void pristup()
    {
        db().Execute("insert into s_prist (login, kodfunkce) values ('jan', 'zajpla')");
        frmMain okno;
        // zajpla is denied but zajzak is not, so this call returns true and opens no notice.
        QVERIFY(Prava::Pristup("mnuZajZak"));
        QString text;
        // The timer has to be set before the denied call, which blocks in the notice's modal loop.
        // It fires inside that loop, reads the label while the box still exists and then rejects
        // it, letting the call return false.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<AccesBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->lbl->text();
            box->reject();
        });
        QVERIFY(!Prava::Pristup("mnuZajPla"));
        QCOMPARE(text, QString("Na tuto funkci nemáte přístup"));
    }

    // Rights that cannot be read grant nothing.
    void pravaNelzeNacist()
    {
        db().Execute("drop table s_prist");
        // Queued before the window is made, because the failure is reported from within its
        // constructor.
        prompt->answer(Prompt::Ok);
        frmMain okno;
        QCOMPARE(prompt->shown.size(), 1);
        QVERIFY(prompt->shown[0].text.startsWith("Přístupová práva uživatele nelze načíst."));
        otevriNabidky(okno);
        // On a failed read each governed item counts as denied. For the hidden rights only
        // Povoleno is asked, as they have no action to look up.
        for (const QStringList &p : kody())
            for (const QString &i : p)
                QVERIFY2(!Prava::Povoleno(i) && (skryte.contains(i) || !okno.findChild<QAction *>(i)->isEnabled()), qPrintable(i));
        // The refusal stops at governed items: mnuSml depends on no right and stays usable.
        QVERIFY(okno.findChild<QAction *>("mnuSml")->isEnabled());
    }

    // An item whose form is not built stays disabled, whatever the rights.
    void neregistrovane()
    {
        // Drops the forms that init() registered and leaves only frmLide, so an item is enabled
        // here only if it opens that form or needs none.
        Formulare::ZrusVse();
        Formulare::Registruj("frmLide", [] { return new FalesneOkno("frmLide"); });
        frmMain okno;
        okno.show();
        QCoreApplication::processEvents();
        otevriNabidky(okno);
        // Both this item and the next one lead to frmLide, so one registration enables the two.
        QVERIFY(okno.findChild<QAction *>("mnuAktZak")->isEnabled());
        QVERIFY(okno.findChild<QAction *>("mnuProAktZak")->isEnabled());
        for (const char *p : {"mnuAktSta", "mnuProSta", "mnuProKat", "mnuProKatA", "mnuInternet", "mnuNavFak",
                              "mnuMajitel", "mnuAutobus", "mnuUzi", "mnuZaloha", "mnuObnovaFD"})
            QVERIFY2(!okno.findChild<QAction *>(p)->isEnabled(), p);
        // These items do not wait for a registered form.
        for (const char *p : {"mnuUdrzba", "mnuHelp", "mnuApl", "mnuWCascade"})
            QVERIFY2(okno.findChild<QAction *>(p)->isEnabled(), p);
        // frmStaty is not registered, so the automatic first window is left out without an error.
        QVERIFY(okno.mdi->subWindowList().isEmpty());
    }

    // The first window: states for viewing, as a child window, once the main window is shown.
    void prvniOkno()
    {
        frmMain okno;
        // Construction alone opens no child; it comes only when events are processed after show().
        QVERIFY(okno.mdi->subWindowList().isEmpty());
        okno.show();
        QCoreApplication::processEvents();
        QCOMPARE(okno.mdi->subWindowList().size(), 1);
        QWidget *w = okno.mdi->subWindowList().first()->widget();
        // The automatic window is the one held under mnuProSta, so a later choice of that item has
        // the same form to find.
        QCOMPARE(w, okno.Drzeny("mnuProSta"));
        QCOMPARE(stav(w)->formular, QString("frmStaty"));
        QCOMPARE(stav(w)->funkce, 1);
        QCOMPARE(okno.windowTitle(), QString("Kelvor CK"));
    }

    // The first window comes once the main window stands and before the question about expired
    // reservations.
    void prvniOknoPredOtazkou()
    {
        // With today fixed at 10 May 2026, the reservation dated 9 May below is one day past and
        // so counts as expired.
        FixedClock clock(QDate(2026, 5, 10));
        UlozNastaveni("Rezervace", "1");
        db().Execute("insert into k_katalog (inter, stat, ident) values (1, 'IT', 'IT-01')");
        db().Execute("insert into f_zakaz (inter, prijmeni) values (2, 'Novák')");
        db().Execute("insert into k_rezervace (interz, poradi, interzak, rezervace, datrezervace) values (1, 1, 2, 2, '2026-05-09')");
        // The factory below is registered before the main window exists, so it reaches the window
        // through this pointer, which must be set before events run.
        frmMain *hlavni = nullptr;
        bool hlavniVidet = false;
        // Starts at -1 so that a factory that never ran cannot be mistaken for one that ran before
        // any question, which gives 0.
        qsizetype otazekPredtim = -1;
        // Replaces the usual frmStaty with a factory that records, at the moment the form is made,
        // whether the main window is visible and how many questions have been asked.
        Formulare::Registruj("frmStaty", [&] {
            hlavniVidet = hlavni->isVisible();
            otazekPredtim = prompt->shown.size();
            return new FalesneOkno("frmStaty");
        });
        prompt->answer(Prompt::No);
        frmMain okno;
        hlavni = &okno;
        okno.show();
        QVERIFY(okno.mdi->subWindowList().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(okno.mdi->subWindowList().size(), 1);
        QVERIFY(hlavniVidet);
        // No question had been shown when the form was made and one has been shown by now, which
        // proves the order.
        QCOMPARE(otazekPredtim, 0);
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].text, QString("Byly nalezeny propadlé rezervace. Zobrazit?"));
    }

    // A command chosen before the first window came opens it first, and it comes once.
    void prikazPredPrvnimOknem()
    {
        frmMain okno;
        // Triggered before show(), when the first window has not come yet.
        polozkaMenu(okno, "mnuAktZak")->trigger();
        okno.show();
        QCoreApplication::processEvents();
        QStringList formy;
        for (const auto &s : vytvorene())
            formy << s->formular;
        // The list keeps the order of creation. Exactly two entries show that frmStaty was opened
        // ahead of the chosen form and was not opened again after show().
        QCOMPARE(formy, (QStringList{"frmStaty", "frmLide"}));
        QCOMPARE(okno.mdi->subWindowList().size(), 2);
    }

    void klavesyNabidek_data()
    {
        QTest::addColumn<QStringList>("kody");
        QTest::addColumn<int>("klavesa");
        QTest::addColumn<QString>("nabidka");
        // The expected items are written as object name, bar and text. A closing (x) marks a
        // disabled item, two leading blanks an item of a submenu, and "|-" a separator, which has
        // no name.
        QTest::addColumn<QStringList>("polozky");
        QTest::newRow("Státy, viewing denied") << QStringList{"prosta", "cis"} << int(Qt::Key_S) << "mnuStaty"
                                               << QStringList{"mnuAktSta|Aktualizace", "mnuProSta|Prohlížení (x)"};
        QTest::newRow("Státy") << QStringList() << int(Qt::Key_S) << "mnuStaty"
                               << QStringList{"mnuAktSta|Aktualizace", "mnuProSta|Prohlížení"};
        QTest::newRow("Katalog") << QStringList{"prokat"} << int(Qt::Key_K) << "mnuKatalog"
                                 << QStringList{"mnuProKat|Aktuální zájezdy (x)", "mnuProKatA|Kompletní katalog (x)",
                                                "mnuProKatS|Seznam zákazníků"};
        QTest::newRow("Prodej") << QStringList{"prosta"} << int(Qt::Key_P) << "mnuProdej"
                                << QStringList{"mnuSml|Nová cestovní smlouva", "mnuPreSml|Přehled cestovních smluv", "|-",
                                               "mnuInternet|Načíst z internetu", "mnuInternetSml|Přehled nových smluv"};
        QTest::newRow("Zákazníci") << QStringList{"prozak"} << int(Qt::Key_Z) << "mnuZakaznici"
                                   << QStringList{"mnuAktZak|Aktualizace", "mnuProZak|Prohlížení (x)", "mnuNajdiZak|Vyhledávání"};
        QTest::newRow("Fakturace") << QStringList{"navfak", "proodb", "cis"} << int(Qt::Key_F) << "mnuFak"
                                   << QStringList{"mnuNavFak|Nová faktura (x)", "mnuPreFak|Přehled faktur", "mnuRozFak|Rozbory faktur",
                                                  "|-", "mnuAktOdb|Aktualizace firem", "mnuProOdb|Prohlížení firem (x)"};
        // Denying cis disables Parametry alone: the items of its submenu are still expected
        // enabled. Denying archzal marks both backups but neither restore.
        const QStringList system = {"mnuMajitel|Majitel", "mnuCis|Parametry (x)", "  mnuCiselniky|Číselníky",
                                    "  mnuNastav|Nastavení", "  mnuSmlouva|Smlouva", "  mnuAutobus|Autobus",
                                    "  mnuStitky|Štítky", "mnuUzi|Uživatelé", "mnuUdrzba|Údržba dat", "mnuArch|Archivace",
                                    "  mnuZaloha|Záloha na pevný disk (x)", "  mnuObnova|Obnova z pevného disku",
                                    "  mnuZalohaFD|Záloha na disketu (x)", "  mnuObnovaFD|Obnova z diskety"};
        QTest::newRow("Systém, parameters denied") << QStringList{"prosta", "cis", "archzal"} << int(Qt::Key_Y) << "mnuSys" << system;
        // The list of open windows follows the separator, and its entry has no object name. It is
        // there because no right is denied here and the first window has come.
        QTest::newRow("Formuláře") << QStringList() << int(Qt::Key_R) << "mnuWindow"
                                   << QStringList{"mnuWCascade|Kaskáda", "mnuWHorizontal|Vodorovně", "mnuWVertical|Svisle",
                                                  "|-", "|&1 frmStaty"};
        QTest::newRow("O aplikaci") << QStringList{"prosta", "cis"} << int(Qt::Key_L) << "mnuAplikace"
                                    << QStringList{"mnuHelp|Nápověda", "mnuApl|Aplikace"};
    }

    // A menu of the bar opened by its access key as the first key after the start shows its
    // items, each enabled as the login's rights say.
    void klavesyNabidek()
    {
        // Within this test the name hides the kody() table: it is the list of codes denied in the
        // current row.
        QFETCH(QStringList, kody);
        QFETCH(int, klavesa);
        QFETCH(QString, nabidka);
        QFETCH(QStringList, polozky);
        for (const QString &k : kody)
            db().Execute("insert into s_prist (login, kodfunkce) values ('jan', ?)", {k});
        frmMain okno;
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        // Waiting for the active window has already run the events, so the first window is in
        // place unless prosta is denied. The key must open the menu in both situations.
        QCOMPARE(okno.mdi->subWindowList().size(), kody.contains("prosta") ? 0 : 1);
        alt(Qt::Key(klavesa));
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(m);
        QCOMPARE(m->objectName(), nabidka);
        QCOMPARE(obsahMenu(m), polozky);
        m->close();
    }

    void relace_data()
    {
        QTest::addColumn<QString>("prikazy");
        QTest::addColumn<bool>("cislovatFa");
        QTest::addColumn<bool>("platceDph");
        QTest::addColumn<float>("snizena");
        QTest::addColumn<float>("zakladni");
        QTest::newRow("starting data") << "" << true << true << 12.0f << 21.0f;
        // The two empty flags fall to opposite sides: an empty cislovatfa means false, while an
        // empty dph means true.
        QTest::newRow("null flags") << "update s_param set cislovatfa=null; update f_majitel set dph=null"
                                    << false << true << 12.0f << 21.0f;
        QTest::newRow("flags off") << "update s_param set cislovatfa=0; update f_majitel set dph=0"
                                   << false << false << 12.0f << 21.0f;
        // A missing company row counts like an empty dph, so the VAT flag is true.
        QTest::newRow("no company row") << "delete from f_majitel" << true << true << 12.0f << 21.0f;
        // Rate rows with an empty value give 5 and 22, whereas missing rows, in the next case,
        // give 0 and 0.
        QTest::newRow("null rates") << "update s_cisb set hodnota=null where ciselnik='Dan'" << true << true << 5.0f << 22.0f;
        QTest::newRow("no rate rows") << "delete from s_cisb where ciselnik='Dan'" << true << true << 0.0f << 0.0f;
        // The rate is stored as text and may use a comma: '12,5' must be read as 12.5. Only the
        // row with ext1 2, the reduced rate, changes; the basic one stays 21.
        QTest::newRow("decimal comma") << "update s_cisb set hodnota='12,5' where ciselnik='Dan' and ext1='2'"
                                       << true << true << 12.5f << 21.0f;
    }

    // The session settings, with empty values and missing rows.
    void relace()
    {
        QFETCH(QString, prikazy);
        QFETCH(bool, cislovatFa);
        QFETCH(bool, platceDph);
        QFETCH(float, snizena);
        QFETCH(float, zakladni);
        // One column can hold several statements parted by semicolons, so no statement may contain
        // a semicolon within a value.
        for (const QString &p : prikazy.split(';', Qt::SkipEmptyParts))
            db().Execute(p.trimmed());
        // Both flags are set to the opposite of what is expected, so the comparisons pass only if
        // making the window really wrote them.
        App::CislovatFa = !cislovatFa;
        App::PlatceDPH = !platceDph;
        frmMain okno;
        QCOMPARE(App::CislovatFa, cislovatFa);
        QCOMPARE(App::PlatceDPH, platceDph);
        QCOMPARE(App::SazbaSnizena, snizena);
        QCOMPARE(App::SazbaZakladni, zakladni);
    }

    void rezervace_data()
    {
        QTest::addColumn<QString>("nastaveni");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("odpoved"); // 0: no question
        QTest::newRow("1, yesterday, yes") << "1" << "2026-05-09" << int(Prompt::Yes);
        QTest::newRow("1, yesterday, no") << "1" << "2026-05-09" << int(Prompt::No);
        QTest::newRow("1, today") << "1" << "2026-05-10" << 0;
        // A date stored with a time of midnight is still today and not expired, so the extra text
        // after the day must not change the outcome.
        QTest::newRow("1, today with a time") << "1" << "2026-05-10 00:00:00" << 0;
        // An empty date means that no reservation is inserted at all.
        QTest::newRow("1, none") << "1" << "" << 0;
        QTest::newRow("0") << "0" << "2026-05-09" << 0;
        // Only the value 1 asks at the start; 0, 2, 3 and a missing setting stay silent even with
        // an expired reservation.
        QTest::newRow("2") << "2" << "2026-05-09" << 0;
        QTest::newRow("3") << "3" << "2026-05-09" << 0;
        QTest::newRow("not set") << "" << "2026-05-09" << 0;
    }

    // The question about expired reservations by the setting "Rezervace"; on yes their
    // window shows modal, after the first window.
    void rezervace()
    {
        QFETCH(QString, nastaveni);
        QFETCH(QString, datum);
        QFETCH(int, odpoved);
        FixedClock clock(QDate(2026, 5, 10));
        if (!nastaveni.isEmpty())
            UlozNastaveni("Rezervace", nastaveni);
        if (!datum.isEmpty()) {
            // The offer counts reservations of a tour and a customer that exist.
            db().Execute("insert into k_katalog (inter, stat, ident) values (1, 'IT', 'IT-01')");
            db().Execute("insert into f_zakaz (inter, prijmeni) values (2, 'Novák')");
            db().Execute("insert into k_rezervace (interz, poradi, interzak, rezervace, datrezervace) values (1, 1, 2, 2, ?)", {datum});
        }
        // Nothing is queued when no question is expected, and prompt->shown must then stay empty.
        if (odpoved)
            prompt->answer(odpoved);
        frmMain okno;
        okno.show();
        // show() alone must not ask; the question belongs to the event processing that follows.
        QCOMPARE(prompt->shown.size(), 0);
        QCoreApplication::processEvents();
        if (!odpoved) {
            QVERIFY(prompt->shown.isEmpty());
            QVERIFY(vytvorene().size() == 1); // the first window only
            return;
        }
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].text, QString("Byly nalezeny propadlé rezervace. Zobrazit?"));
        QCOMPARE(prompt->shown[0].title, QString("Kelvor CK"));
        QCOMPARE(prompt->shown[0].buttons, Prompt::YesNo);
        QCOMPARE(prompt->shown[0].icon, Prompt::Exclamation);
        // Answering yes creates a second form after frmStaty, while no leaves the first window
        // alone.
        QCOMPARE(vytvorene().size(), odpoved == Prompt::Yes ? 2 : 1);
        QCOMPARE(vytvorene().first()->formular, QString("frmStaty"));
        if (odpoved != Prompt::Yes)
            return;
        // The record of a created form can be read after the form itself has gone, which the last
        // check of this test relies on.
        Stav *s = vytvorene().last().get();
        QCOMPARE(s->formular, QString("frmRezervaceProsle"));
        QVERIFY(s->modalni);
        QCOMPARE(s->funkce, int(Smlouvy::Prosle::Vsechny));
        // The modal window has ended by now and must leave no dialog behind among the main
        // window's children.
        QVERIFY(!okno.findChild<QDialog *>("frmRezervaceProsle"));
    }

    // The status bar: the first panel for other forms, then date and time.
    void stavovyRadek()
    {
        // A single-digit hour, minute and month show the format: 9:05 and 10.5.2026, with a
        // leading zero for the minutes only.
        FixedClock clock(QDateTime(QDate(2026, 5, 10), QTime(9, 5)));
        frmMain okno;
        okno.NastavStav("nov");
        QCOMPARE(okno.findChild<QLabel *>("sta1")->text(), QString("nov"));
        QCOMPARE(okno.findChild<QLabel *>("sta3")->text(), QString("CAPS"));
        QCOMPARE(okno.findChild<QLabel *>("sta6")->text(), QString("10.5.2026"));
        QCOMPARE(okno.findChild<QLabel *>("sta7")->text(), QString("9:05"));
    }

    // The bars come once the window is shown: it grows by them within the work area of its
    // screen, and a window sized otherwise before (a small screen) keeps its size.
    void listyPoZobrazeni_data()
    {
        QTest::addColumn<QSize>("predem");
        // A default QSize is not valid, which tells the test to leave the window's size alone.
        QTest::newRow("own size") << QSize();
        QTest::newRow("sized before") << QSize(700, 450);
    }
    void listyPoZobrazeni()
    {
        QFETCH(QSize, predem);
        frmMain okno;
        if (predem.isValid())
            okno.resize(predem);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // The bars may appear a little after the window is exposed, so their coming is waited for.
        QTRY_VERIFY(okno.menuBar()->isVisible());
        QVERIFY(okno.findChild<QLabel *>("sta7")->isVisible());
        if (predem.isValid()) {
            QCOMPARE(okno.size(), predem);
        } else {
            // The window must be taller than the child area and the menu bar together, which
            // leaves room for the status bar below.
            QVERIFY(okno.height() > okno.mdi->height() + okno.menuBar()->height());
            QVERIFY(okno.screen()->availableGeometry().contains(okno.geometry()));
        }
    }

    void odhlaseni_data()
    {
        QTest::addColumn<bool>("radkyPryc");
        QTest::newRow("rows present") << false;
        QTest::newRow("rows already gone") << true;
    }

    // Closing signs the station out: its rows, its lock and its station table go, also
    // when the rows were gone already, and its name is free again.
    void odhlaseni()
    {
        QFETCH(bool, radkyPryc);
        auto okno = std::make_unique<frmMain>();
        okno->show();
        // Two functions are locked first, so closing has more to clear away than the sign-in
        // itself.
        QVERIFY(ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        QCOMPARE(radkuStanice(), 2);
        if (radkyPryc)
            db().Execute("delete from s_kont");
        // The station counts as alive even in the row where s_kont was just emptied, so its life
        // does not hang on those rows. This gives the check after closing its meaning.
        QVERIFY(!MrtvaStanice("PC1"));
        QVERIFY(okno->close());
        QCOMPARE(radkuStanice(), 0);
        QVERIFY(!db().ExistujeTabulka("tmp_PC1"));
        // The opposite answer to the one before closing: the sign-out has released the station's
        // name.
        QVERIFY(MrtvaStanice("PC1"));
    }

    // Alt with a letter reaches the button or label of the form in front, not also the menu of
    // that letter; a letter that the form takes with no enabled or no shown widget stays the
    // menu's, and so does every letter once no form is in front.
    void zkratkyDitete()
    {
        // Must precede the main window's events, since the first window is made from whatever
        // factory is registered then.
        Formulare::Registruj("frmStaty", [] { return new SeZkratkami; });
        frmMain okno;
        SeZkratkami *f = sZkratkami(okno);
        QVERIFY(f);
        alt(Qt::Key_P);
        // A button reached by its letter is pressed for a moment before it clicks, so the count is
        // waited for.
        QTRY_COMPARE(f->pridano, 1);
        QCOMPARE(nabidka(), QString());
        alt(Qt::Key_Z);
        QCOMPARE(QApplication::focusWidget(), f->txtZakaznik);
        QCOMPARE(nabidka(), QString());
        alt(Qt::Key_F);
        QCOMPARE(nabidka(), QString("mnuFak"));
        // The menu just closed may have moved the focus, so it is put back in the form before the
        // next letter.
        f->txtJmeno->setFocus();
        alt(Qt::Key_R);
        QCOMPARE(nabidka(), QString("mnuWindow"));
        f->txtJmeno->setFocus();
        alt(Qt::Key_S);
        QCOMPARE(nabidka(), QString("mnuStaty"));
        // While the form in front owns P, the menu's title carries no ampersand, which keeps the
        // same letter from being claimed twice.
        QCOMPARE(okno.findChild<QAction *>("mnuProdej")->text(), QString("Prodej"));

        f->txtJmeno->setFocus();
        alt(Qt::Key_K);
        // Konec closes the form, after which no child window is left to claim letters.
        QTRY_VERIFY(okno.mdi->subWindowList().isEmpty());
        // The ampersand is back, so the title was changed only for as long as the form was in
        // front.
        QCOMPARE(okno.findChild<QAction *>("mnuProdej")->text(), QString("&Prodej"));
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        // The focused box went away with the form, and alt() needs a widget that has the focus.
        okno.mdi->setFocus();
        // The same letter that closed the form a moment ago now opens the menu.
        alt(Qt::Key_K);
        QCOMPARE(nabidka(), QString("mnuKatalog"));
    }

    void zkratkyPoZavreni_data()
    {
        QTest::addColumn<QString>("co");
        QTest::newRow("main menu closed with Esc") << "menu";
        QTest::newRow("main menu clicked, closed with Esc") << "mys";
        QTest::newRow("Alt pressed alone") << "alt";
        QTest::newRow("message box") << "zprava";
        QTest::newRow("context menu") << "kontext";
        QTest::newRow("dialog") << "dialog";
    }

    // Whatever popped and was closed with Esc before, Alt with a letter of the form in front
    // reaches the form, and Alt with a letter of no button of the form opens its menu.
    void zkratkyPoZavreni()
    {
        QFETCH(QString, co);
        Formulare::Registruj("frmStaty", [] { return new SeZkratkami; });
        frmMain okno;
        SeZkratkami *f = sZkratkami(okno);
        QVERIFY(f);
        // Esc where the keys go once the window that popped has them.
        auto esc = [] {
            // A popup receives the keys before other windows, so it is tried first. Without one
            // there must be a modal window, and Esc waits until that window is active, then goes
            // to its focused widget or, if there is none, to the window itself.
            QWidget *w = QApplication::activePopupWidget();
            if (!w) {
                QWidget *m = QApplication::activeModalWidget();
                QVERIFY(m && QTest::qWaitFor([m] { return m->isActiveWindow(); }));
                w = QApplication::focusWidget() ? QApplication::focusWidget() : m;
            }
            QTest::keyClick(w, Qt::Key_Escape);
        };
        if (co == "menu") {
            alt(Qt::Key_S);
            QCOMPARE(QApplication::activePopupWidget()->objectName(), QString("mnuStaty"));
            QCoreApplication::processEvents();
            esc();
        } else if (co == "mys") {
            QMenuBar *lista = okno.menuBar();
            // Clicks the centre of the title's own rectangle, because the menu bar is one widget
            // and the position decides which menu opens.
            QTest::mouseClick(lista, Qt::LeftButton, {},
                              lista->actionGeometry(okno.findChild<QMenu *>("mnuStaty")->menuAction()).center());
            QCOMPARE(QApplication::activePopupWidget()->objectName(), QString("mnuStaty"));
            QCoreApplication::processEvents();
            esc();
        } else if (co == "alt") {
            // Alt pressed and released without a letter can put the menu bar into keyboard mode,
            // which must not swallow the letters that follow.
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
        } else if (co == "zprava") {
            // Set before the blocking call, as in the two branches below: the timer fires inside
            // the box's own loop and Esc lets the call return.
            QTimer::singleShot(0, &okno, esc);
            QMessageBox::question(&okno, "KelvorCK", "Pokračovat?");
        } else if (co == "kontext") {
            QMenu m(f);
            m.addAction("Položka");
            QTimer::singleShot(0, &okno, esc);
            m.exec(f->mapToGlobal(QPoint(10, 10)));
        } else {
            QDialog d(&okno);
            QTimer::singleShot(0, &okno, esc);
            d.exec();
        }
        QVERIFY(!QApplication::activePopupWidget());
        // The main window active again, as the window system gives it back.
        QCoreApplication::processEvents();
        // Offscreen or on a desktop, the main window may not be active at once after a popup or
        // dialog, and letters work only in an active window.
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));

        alt(Qt::Key_P);
        // Checked before the click is waited for, so that a menu opened by the same key is noticed
        // and closed first.
        QCOMPARE(nabidka(), QString());
        QTRY_COMPARE(f->pridano, 1);
        alt(Qt::Key_Z);
        QCOMPARE(nabidka(), QString());
        QCOMPARE(QApplication::focusWidget(), f->txtZakaznik);
        // S belongs to no widget of the form, so the menu must still answer after the form has
        // used its own letters.
        alt(Qt::Key_S);
        QCOMPARE(nabidka(), QString("mnuStaty"));
    }

    // A form that stays open keeps the frame open and the station signed in.
    void zavreniOdmitnuto()
    {
        Formulare::Registruj("frmStaty", [] { return new Neuzavrene; });
        frmMain okno;
        okno.show();
        QCoreApplication::processEvents();
        // The child ignores its close event, so the frame's own close is refused and returns
        // false.
        QVERIFY(!okno.close());
        QVERIFY(okno.isVisible());
        // The row and the station table are both still there, so the sign-out runs only once
        // closing has been accepted.
        QCOMPARE(radkuStanice(), 1);
        QVERIFY(db().ExistujeTabulka("tmp_PC1"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(tst_frmmain)
#include "tst_frmmain.moc"
