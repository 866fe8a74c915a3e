// The menu tree, the lists' column menu with the members it calls, the selection
// dialog and the about box.
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include "mainwindow/Relace.h"
#include "ScriptedPrompt.h"
#include "mainwindow/frmLogo.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmVyber.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

// Runs a real main window against fake list windows and scripted prompts, with everything built
// afresh for each test by init and torn down by cleanup. The column menu, the selection dialog and
// the tests pass data through static members of App: the list and the column caption go in, the
// chosen operator and value come out. Popups and dialogs block their caller in a nested event
// loop, so a test queues its clicks and keys with a zero timer first and then makes the blocking
// call; results are checked after that call returns.
class tst_menu : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataStanice> data;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<frmMain> okno;

private slots:
    // The data station and the prompt exist before the window is built, and cleanup takes them
    // down after it. The App members outlive the window, so the value and operator are emptied
    // here; otherwise a choice from one test would still be there in the next.
    void init()
    {
        data = std::make_unique<DataStanice>();
        registrujFalesne();
        prompt = std::make_unique<ScriptedPrompt>();
        okno = std::make_unique<frmMain>();
        okno->show();
        App::VyberHodnota.clear();
        App::VyberOperator.clear();
    }
    void cleanup()
    {
        // The window goes first, so a prompt raised while it is being destroyed still reaches the
        // script and is caught by the check below. value(0) gives a default entry for an empty
        // list, so the message can be built even when nothing unexpected was shown.
        okno.reset();
        QVERIFY2(prompt->unexpected.isEmpty(), qPrintable(prompt->unexpected.value(0).text));
        prompt.reset();
        data.reset();
    }

    // The menu bar: its menus and items in order, with their captions, each menu opened.
    void menuBar()
    {
        otevriNabidky(*okno);
        QStringList bar;
        // Flattens the bar into lines of "objectName|caption", with two more spaces for each level
        // down. "    mnuNastav|Nastavení" with four spaces is therefore an item of the submenu
        // mnuCis, which itself sits in mnuSys.
        for (QAction *a : okno->menuBar()->actions()) {
            bar << a->objectName() + "|" + a->text();
            bar += obsahMenu(a->menu(), "  ");
        }
        // An entry "  |-" is a separator without an object name. The lists are compared whole, so
        // a moved item, a changed caption or a lost & mnemonic fails the test.
        const QStringList ocekavano = {
            "mnuStaty|&Státy", "  mnuAktSta|Aktualizace", "  mnuProSta|Prohlížení",
            "mnuKatalog|&Katalog", "  mnuProKat|Aktuální zájezdy", "  mnuProKatA|Kompletní katalog",
            "  mnuProKatS|Seznam zákazníků", "mnuProdej|&Prodej", "  mnuSml|Nová cestovní smlouva", "  mnuPreSml|Přehled cestovních smluv", "  |-",
            "  mnuInternet|Načíst z internetu", "  mnuInternetSml|Přehled nových smluv",
            "mnuZakaznici|&Zákazníci", "  mnuAktZak|Aktualizace", "  mnuProZak|Prohlížení", "  mnuNajdiZak|Vyhledávání",
            "mnuUbytovani|Ubytování", "  mnuUbytovaniDefiniceA|Aktualizace", "  mnuUbytovaniDefiniceP|Prohlížení",
            "mnuCK|Cestovní kanceláře", "  mnuAktCK|Aktualizace CK", "  mnuProCK|Prohlížení CK",
            "mnuProvizniProdej|Provizní prodej", "  mnuProPP|Aktuální zájezdy", "  mnuProPPA|Kompletní katalog",
            "  mnuProPPS|Seznam zákazníků zájezdů", "  |-", "  mnuProAktZak|Aktualizace prov. zákazníků",
            "  mnuProProZak|Prohlížení prov. zákazníků", "  mnuProNajdiZak|Vyhledávání prov. zákazníků",
            "mnuPrijmoveDoklady|Pokladní doklady", "  mnuProPD|Příjmové doklady", "  mnuProVD|Výdajové doklady",
            "mnuFak|&Fakturace", "  mnuNavFak|Nová faktura", "  mnuPreFak|Přehled faktur", "  mnuRozFak|Rozbory faktur",
            "  |-", "  mnuAktOdb|Aktualizace firem", "  mnuProOdb|Prohlížení firem",
            "mnuSys|S&ystém", "  mnuMajitel|Majitel", "  mnuCis|Parametry", "    mnuCiselniky|Číselníky",
            "    mnuNastav|Nastavení", "    mnuSmlouva|Smlouva", "    mnuAutobus|Autobus", "    mnuStitky|Štítky",
            "  mnuUzi|Uživatelé", "  mnuUdrzba|Údržba dat", "  mnuArch|Archivace", "    mnuZaloha|Záloha na pevný disk",
            "    mnuObnova|Obnova z pevného disku", "    mnuZalohaFD|Záloha na disketu", "    mnuObnovaFD|Obnova z diskety",
            "mnuWindow|Fo&rmuláře", "  mnuWCascade|Kaskáda", "  mnuWHorizontal|Vodorovně", "  mnuWVertical|Svisle",
            "mnuAplikace|O ap&likaci", "  mnuHelp|Nápověda", "  mnuApl|Aplikace",
        };
        QCOMPARE(bar, ocekavano);
    }

    // The main window's own context menu, the lists' column menu: names, exact captions, order
    // and nesting; not in the bar. The windows' own menus live with them, none here.
    void kontextovaMenu()
    {
        QMenu *m = okno->findChild<QMenu *>("Popup_Fce");
        QVERIFY(m);
        // Separators have names in this menu, so they read "m6|-" and "m7|-", unlike the nameless
        // ones in the bar.
        QCOMPARE(obsahMenu(m), (QStringList{
            "mnuPolozka|Položka (x)", "m6|-", "mnuVyber|Výběr", "mnuZrusVyber|Zrušit výběr", "m7|-",
            "mnuTiskFlg|Tisk přehledu", "mnuExportXLS|Export do MS Excel", "mnuObnovFlg|Obnovení přehledu"}));
        for (QAction *a : okno->menuBar()->actions())
            QVERIFY(a->menu() != m);
        // The search also returns the column menu itself, which the first half of the condition
        // lets through.
        for (QMenu *jine : okno->findChildren<QMenu *>())
            QVERIFY2(jine == m || !jine->objectName().startsWith("Popup_"), qPrintable(jine->objectName()));
    }

    void volani_data()
    {
        QTest::addColumn<QString>("polozka");
        QTest::addColumn<QString>("volani");
        QTest::newRow("mnuZrusVyber") << "mnuZrusVyber" << "ZrusVyber";
        QTest::newRow("mnuTiskFlg") << "mnuTiskFlg" << "cmdTiskP_Click";
        QTest::newRow("mnuObnovFlg") << "mnuObnovFlg" << "cmdRef_Click";
        // An empty name means that the list must record no call at all; volani() turns it into an
        // empty list, not into a list holding one empty string.
        QTest::newRow("mnuExportXLS") << "mnuExportXLS" << "";
    }

    // Each item calls its member on the list that popped the menu, and on no other window.
    void volani()
    {
        QFETCH(QString, polozka);
        QFETCH(QString, volani);

        // The main window owns the fake list as its parent, so it is destroyed with the window in
        // cleanup. AktivniSeznam is set by hand because the menu is not popped up here.
        auto *seznam = new FalesneOkno("frmSeznam");
        seznam->setParent(okno.get());
        App::AktivniSeznam = seznam;
        // A second fake is made the active MDI window, so an item that went to the active window
        // instead of AktivniSeznam would show up in its recorded calls.
        auto *aktivni = new FalesneOkno("frmKatalog");
        okno->mdi->addSubWindow(aktivni)->show();
        // addSubWindow wraps the widget in a QMdiSubWindow, which becomes its parent; that wrapper
        // is what the MDI area can activate.
        okno->mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(aktivni->parentWidget()));

        QAction *a = okno->findChild<QAction *>(polozka);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(stav(seznam)->volani, volani.isEmpty() ? QStringList() : QStringList{volani});
        QVERIFY(stav(aktivni)->volani.isEmpty());
    }

    void vyber_data()
    {
        QTest::addColumn<QString>("operator_");
        QTest::addColumn<QString>("hodnota");
        QTest::addColumn<bool>("potvrdit");
        QTest::newRow("Vybrat") << ">=" << "100" << true;
        QTest::newRow("empty value") << "<>" << "" << true;
        // Blanks are a value like any other: the three spaces must come back untrimmed.
        QTest::newRow("spaces only") << "*" << "   " << true;
        QTest::newRow("Konec") << ">" << "100" << false;
    }

    // The column menu: the list records itself and the column, "Výběr" shows the dialog, and
    // after the popping VyberHodnota holds the confirmed value, or stays empty.
    void vyber()
    {
        QFETCH(QString, operator_);
        QFETCH(QString, hodnota);
        QFETCH(bool, potvrdit);
        // Both members start with leftovers. The operator "=" has to be preselected in the dialog,
        // while "stará" has to be gone by then. In the "Konec" row, ">" and "100" are entered but
        // dropped, so the end state is "=" and an empty value.
        App::VyberOperator = "=";
        App::VyberHodnota = "stará";
        auto *seznam = new FalesneOkno("frmPrehFa");
        seznam->setParent(okno.get());

        QString titulek, popis, operatorNaZacatku, hodnotaNaZacatku;
        // Starts as true so that the check for a disabled caption item fails if the queued lambda
        // never ran.
        bool titulekPovolen = true;
        // Runs inside the popup's event loop. The inner timer is queued before the click on
        // "Výběr", because that click leads to the modal dialog and only the dialog's own loop can
        // then run it. Capturing locals by reference works because PopupFce does not return until
        // both are closed.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction *polozka = menu->findChild<QAction *>("mnuPolozka");
            titulek = polozka->text();
            titulekPovolen = polozka->isEnabled();
            QTimer::singleShot(0, [&] {
                auto *dlg = qobject_cast<frmVyber *>(QApplication::activeModalWidget());
                QVERIFY(dlg);
                popis = dlg->lbl->text();
                operatorNaZacatku = dlg->cmb->currentText();
                hodnotaNaZacatku = dlg->txt->text();
                dlg->cmb->setCurrentText(operator_);
                QTest::keyClicks(dlg->txt, hodnota);
                QTest::mouseClick(potvrdit ? dlg->cmd : dlg->cmdEnd, Qt::LeftButton);
            });
            QAction *vyber = menu->findChild<QAction *>("mnuVyber");
            // The click goes to the middle of the item's rectangle, in the menu's own coordinates,
            // so the item is chosen as a user would choose it and the popup closes.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(vyber).center());
        });
        okno->PopupFce(seznam, "Číslo faktury");

        QCOMPARE(App::AktivniSeznam.data(), seznam);
        QCOMPARE(App::VyberPopis, QString("Číslo faktury"));
        QCOMPARE(titulek, QString("Číslo faktury"));
        QVERIFY(!titulekPovolen);
        QCOMPARE(popis, QString("Číslo faktury"));
        QCOMPARE(operatorNaZacatku, QString("="));
        QCOMPARE(hodnotaNaZacatku, QString());
        QCOMPARE(App::VyberHodnota, potvrdit ? hodnota : QString());
        QCOMPARE(App::VyberOperator, potvrdit ? operator_ : QString("="));
        QVERIFY(stav(seznam)->volani.isEmpty());
    }

    // The selection dialog alone: the seven operators to choose from, Enter confirms, Esc
    // leaves everything as it was.
    void frmVyberKlavesy()
    {
        App::VyberPopis = "Datum";
        {
            frmVyber dlg;
            QStringList operatory;
            for (int i = 0; i < dlg.cmb->count(); ++i)
                operatory << dlg.cmb->itemText(i);
            QCOMPARE(operatory, (QStringList{"=", ">", "<", ">=", "<=", "<>", "*"}));
            QVERIFY(!dlg.cmb->isEditable());
            QCOMPARE(dlg.cmd->text(), QString("Vybrat"));
            QCOMPARE(dlg.cmd->toolTip(), QString("Provedení výběru"));
            QCOMPARE(dlg.cmdEnd->text(), QString("Konec"));
            QCOMPARE(dlg.cmdEnd->toolTip(), QString("Konec"));
        }
        // Queues the input, then runs the dialog and returns its result code. Index 3 selects ">="
        // in the order checked above. The lambda copies the text and the key, so it does not
        // depend on the parameters.
        auto ukaz = [](const QString &text, int klavesa) {
            QTimer::singleShot(0, [=] {
                auto *dlg = qobject_cast<frmVyber *>(QApplication::activeModalWidget());
                QVERIFY(dlg);
                QCOMPARE(dlg->lbl->text(), QString("Datum"));
                dlg->cmb->setCurrentIndex(3);
                QTest::keyClicks(dlg->txt, text);
                QTest::keyClick(dlg->txt, Qt::Key(klavesa));
            });
            frmVyber dlg;
            return dlg.exec();
        };
        QCOMPARE(ukaz("1.1.2026", Qt::Key_Return), int(QDialog::Accepted));
        QCOMPARE(App::VyberHodnota, QString("1.1.2026"));
        QCOMPARE(App::VyberOperator, QString(">="));
        // "<" differs from the ">=" that the helper selects, so an operator written despite Esc
        // would be noticed. The value is cleared because the accepted run left "1.1.2026" in it.
        App::VyberOperator = "<";
        App::VyberHodnota.clear();
        QCOMPARE(ukaz("2.2.2026", Qt::Key_Escape), int(QDialog::Rejected));
        QCOMPARE(App::VyberHodnota, QString());
        QCOMPARE(App::VyberOperator, QString("<"));

        // Enter on "Konec" when it has the focus leaves, as its click does.
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<frmVyber *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QTest::keyClicks(dlg->txt, "3.3.2026");
            dlg->cmdEnd->setFocus();
            QTest::keyClick(dlg->cmdEnd, Qt::Key_Return);
        });
        frmVyber dlg;
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(App::VyberHodnota, QString());
        // Still the "<" set before the Esc run, as neither way of leaving wrote the operator.
        QCOMPARE(App::VyberOperator, QString("<"));
    }

    void verze_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("text");
        QTest::newRow("3.12.0") << "3.12.0" << "Verze 3.12.0";
        QTest::newRow("2.5.0") << "2.5.0" << "Verze 2.5.0";
        // The parts are shown as numbers, so 07.01.02 becomes 7.1.2, while a part that is just 0
        // stays, as in 3.12.0.
        QTest::newRow("leading zeros") << "07.01.02" << "Verze 7.1.2";
    }

    void verze()
    {
        QFETCH(QString, verze);
        QFETCH(QString, text);
        QCOMPARE(TextVerze(verze), text);
    }

    // The about box: the build's version and this year; placed by the main window's size;
    // OK, Esc or a click on a text close it, other keys do not.
    void oAplikaci()
    {
        FixedClock clock(QDate(2031, 3, 1));
        {
            frmLogo box;
            QCOMPARE(box.lblVer->text(), TextVerze(App::VerzeProgramu));
            QVERIFY(box.lblCopyright->text().endsWith("2026-2031"));
            QCOMPARE(box.lblProductName->text(), QString("Informační systém pro cestovní kanceláře"));
            QVERIFY(!box.pic->pixmap().isNull());
            QVERIFY(box.windowTitle().isEmpty());
        }
        okno->resize(800, 600);
        // The window is moved away from the origin, yet the expected position uses its size alone:
        // a box of 400 x 200 belongs at 400 - 200 = 200 and 300 - 100 = 200, with nothing added
        // for 300, 200.
        okno->move(300, 200);
        const QList<std::function<void(frmLogo *)>> akce = {
            [](frmLogo *b) { QTest::mouseClick(b->cmdOK, Qt::LeftButton); },
            [](frmLogo *b) { QTest::keyClick(b, Qt::Key_Escape); },
            [](frmLogo *b) { QTest::mouseClick(b->lblCopyright, Qt::LeftButton); },
            [](frmLogo *b) { QTest::mouseClick(b->pic, Qt::LeftButton); },
        };
        for (const auto &f : akce) {
            QPoint pozice;
            // Turns true only if the lambda ran and the box was still visible after the key A. It
            // has to be read before f(b), which closes the box.
            bool otevrenoPoKlavese = false;
            QTimer::singleShot(0, [&] {
                auto *b = qobject_cast<frmLogo *>(QApplication::activeModalWidget());
                QVERIFY(b);
                pozice = b->pos();
                QCOMPARE(pozice, QPoint(400 - b->width() / 2, 300 - b->height() / 2));
                QTest::keyClick(b, Qt::Key_A);
                otevrenoPoKlavese = b->isVisible();
                f(b);
            });
            // Blocks until the queued action has closed the box, so the locals and f captured by
            // reference are still alive when the lambda uses them.
            polozkaMenu(*okno, "mnuApl")->trigger();
            QVERIFY(otevrenoPoKlavese);
            QVERIFY(!QApplication::activeModalWidget());
        }
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after the
// class.
QTEST_MAIN(tst_menu)
#include "tst_menu.moc"
