// The menu tree, the shared context menus with the members they call, the selection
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

// A menu as lines "name|caption", submenus indented, disabled items marked " (x)".
static QStringList obsah(const QMenu *m, const QString &odsazeni = QString())
{
    QStringList out;
    for (QAction *a : m->actions()) {
        QString r = odsazeni + a->objectName() + "|" + (a->isSeparator() ? QString("-") : a->text());
        if (!a->isEnabled())
            r += " (x)";
        out << r;
        if (a->menu())
            out += obsah(a->menu(), odsazeni + "  ");
    }
    return out;
}

class tst_menu : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataStanice> data;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<frmMain> okno;

    QWidget *otevri(const char *polozka)
    {
        okno->findChild<QAction *>(polozka)->trigger();
        return okno->mdi->currentSubWindow()->widget();
    }

private slots:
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
        okno.reset();
        QVERIFY2(prompt->unexpected.isEmpty(), qPrintable(prompt->unexpected.value(0).text));
        prompt.reset();
        data.reset();
    }

    // The menu bar: its menus and items in order, with their captions.
    void menuBar()
    {
        QStringList bar;
        for (QAction *a : okno->menuBar()->actions()) {
            bar << a->objectName() + "|" + a->text();
            bar += obsah(a->menu(), "  ");
        }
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

    void kontextovaMenu_data()
    {
        QTest::addColumn<QStringList>("polozky");
        const QStringList obalky = {"Malá     (162 x 115)", "Dlouhá (221 x 110)", "Velká    (228 x 160)", "Vlastní"};
        auto ob = [&](const QString &odsazeni, const QStringList &jmena) {
            QStringList out;
            for (int i = 0; i < 4; ++i)
                out << odsazeni + jmena[i] + "|" + obalky[i];
            return out;
        };
        QTest::newRow("Popup_Fce") << QStringList{
            "mnuPolozka|Položka (x)", "m6|-", "mnuVyber|Výběr", "mnuZrusVyber|Zrušit výběr", "m7|-",
            "mnuTiskFlg|Tisk přehledu", "mnuExportXLS|Export do MS Excel", "mnuObnovFlg|Obnovení přehledu"};
        QTest::newRow("Popup_VF") << (QStringList{
            "PopVF_akt|Aktualizace faktury", "PopVF_pro|Prohlížení faktury", "PopVF_pla|Platba na fakturu",
            "PopVF_zru|Zrušení faktury", "m3|-", "PopVF_kop|Kopie faktury", "PopVF_tisk|Tisk faktury",
            "PopVF_tdl|Tisk dod.listu", "PopVF_tob|Obálky"}
            + ob("  ", {"PopVF_tobm", "PopVF_tobd", "PopVF_tobv", "PopVF_tobx"})
            + QStringList{"PopVF_exp|Export faktury", "PopVF_imp|Import faktury"});
        QTest::newRow("Popup_Zajezd") << QStringList{
            "PopZa_Gen|Hromadně generovat zájezdy", "PopZa_New|Navést nový zájezd", "PopZa_Kopie|Kopie",
            "PopZa_Akt|Aktualizace", "PopZa_Pro|Prohlížení", "PopZa_Del|Zrušení"};
        QTest::newRow("Popup_Tisk") << (QStringList{
            "PopTi_Vsichni|Všichni účastníci", "PopTi_SkupJednotlive|Jednotlivě dle skupin",
            "PopTi_SkupSouhrnne|Souhrnně dle skupin", "PopTi_NastMista|Nástupní místa",
            "PopTi_Autobus|Cestující v autobusu", "PopTi_VlDoprava|Cestující vl.dopravou",
            "PopTi_Vyuctovani|Vyúčtování zájezdu", "PopTi_Pojistovna|Seznam pro pojišťovnu",
            "PopTi_Stitky|Adresy na štítky", "  PopTi_StitkyAll|Všichni účastníci", "  PopTi_StitkyVed|Vedoucí skupin",
            "PopTi_Obalky|Adresy na obálky", "  PopTi_ObalkyAll|Všichni účastníci"}
            + ob("    ", {"PopTiA_tobm", "PopTiA_tobd", "PopTiA_tobv", "PopTiA_tobx"})
            + QStringList{"  PopTi_ObalkyVed|Vedoucí skupin"}
            + ob("    ", {"PopTiV_tobm", "PopTiV_tobd", "PopTiV_tobv", "PopTiV_tobx"}));
        QTest::newRow("Popup_TiskSeznamZak") << (QStringList{
            "PopTi_SeznamSou|Souhrnný seznam", "PopTi_SeznamZaj|Skupiny dle zájezdů",
            "PopTi_SeznamZak|Skupiny dle zákazníků", "PopTi_SeznamStitky|Adresy na štítky",
            "PopTi_SeznamObalky|Adresy na obálky"}
            + ob("  ", {"PopTi_SeznamObm", "PopTi_SeznamObd", "PopTi_SeznamObv", "PopTi_SeznamObx"}));
        QTest::newRow("Popup_TiskUbytovani") << QStringList{
            "PopTi_UbytJednotlive|Jednotlivě dle ubytování", "PopTi_UbytSouhrnne|Souhrnně dle ubytování"};
        QTest::newRow("Popup_TiskSml") << QStringList{
            "PopTi_SmlDet|Smlouvy dle CK - detailně", "PopTi_SmlSou|Smlouvy dle CK - souhrnně"};
        QTest::newRow("Popup_TiskLide") << (QStringList{
            "Popup_TiskLideSez|Seznam zákazníků", "Popup_TiskLideSti|Adresy na štítky", "Popup_TiskLideOb|Adresy na obálky"}
            + ob("  ", {"Popup_TiskLideObm", "Popup_TiskLideObd", "Popup_TiskLideObv", "Popup_TiskLideObx"}));
        QTest::newRow("Popup_TiskFirmy") << (QStringList{
            "Popup_TiskFirmySez|Seznam firem", "Popup_TiskFirmySti|Adresy na štítky", "Popup_TiskFirmyOb|Adresy na obálky"}
            + ob("  ", {"Popup_TiskFirmyObm", "Popup_TiskFirmyObd", "Popup_TiskFirmyObv", "Popup_TiskFirmyObx"}));
        QTest::newRow("Popup_Ubytovani") << QStringList{
            "mnuUbytovaniPridat|Přidat záznam", "mnuUbytovaniSmazat|Smazat záznam"};
    }

    // The ten context menus: names, exact captions, order and nesting; none in the bar.
    void kontextovaMenu()
    {
        QFETCH(QStringList, polozky);
        QMenu *m = okno->findChild<QMenu *>(QTest::currentDataTag());
        QVERIFY(m);
        QCOMPARE(obsah(m), polozky);
        for (QAction *a : okno->menuBar()->actions())
            QVERIFY(a->menu() != m);
    }

    void volani_data()
    {
        QTest::addColumn<QString>("polozka");
        QTest::addColumn<QString>("cil");
        QTest::addColumn<QString>("volani");
        auto r = [](const char *p, const char *cil, const QString &volani) { QTest::newRow(p) << p << cil << volani; };
        r("mnuZrusVyber", "seznam", "ZrusVyber");
        r("mnuTiskFlg", "seznam", "cmdTiskP_Click");
        r("mnuObnovFlg", "seznam", "cmdRef_Click");
        r("mnuExportXLS", "seznam", "");
        r("PopVF_akt", "prehfa", "cmdAkt_Click");
        r("PopVF_pro", "prehfa", "cmdPro_Click");
        r("PopVF_pla", "prehfa", "cmdZaplat_Click");
        r("PopVF_zru", "prehfa", "cmdDel_Click");
        r("PopVF_kop", "prehfa", "cmdKopie_Click");
        r("PopVF_tisk", "prehfa", "Tisk 1");
        r("PopVF_tdl", "prehfa", "Tisk 2");
        r("PopVF_tobm", "prehfa", "Tisk 3");
        r("PopVF_tobd", "prehfa", "Tisk 4");
        r("PopVF_tobv", "prehfa", "Tisk 5");
        r("PopVF_tobx", "prehfa", "Tisk 6");
        r("PopVF_exp", "prehfa", "cmdExpFa_Click");
        r("PopVF_imp", "prehfa", "cmdImpFa_Click");
        const char *zajezd[] = {"PopZa_Gen", "PopZa_New", "PopZa_Kopie", "PopZa_Akt", "PopZa_Pro", "PopZa_Del"};
        for (int i = 0; i < 6; ++i)
            r(zajezd[i], "aktivni", QString("Akce %1").arg(i + 1));
        const QList<QPair<const char *, int>> tisk = {
            {"PopTi_Vsichni", 7}, {"PopTi_SkupJednotlive", 3}, {"PopTi_SkupSouhrnne", 4}, {"PopTi_NastMista", 17},
            {"PopTi_Autobus", 1}, {"PopTi_VlDoprava", 6}, {"PopTi_Vyuctovani", 2}, {"PopTi_Pojistovna", 18},
            {"PopTi_StitkyAll", 5}, {"PopTi_StitkyVed", 8}, {"PopTiA_tobm", 9}, {"PopTiA_tobd", 10},
            {"PopTiA_tobv", 11}, {"PopTiA_tobx", 12}, {"PopTiV_tobm", 13}, {"PopTiV_tobd", 14}, {"PopTiV_tobv", 15},
            {"PopTiV_tobx", 16}};
        for (const auto &t : tisk)
            r(t.first, "zakaznici", QString("Tisk %1").arg(t.second));
        r("PopTi_SeznamSou", "podleTagu", "Tisk 1");
        r("PopTi_SeznamZaj", "podleTagu", "Tisk 2");
        r("PopTi_SeznamZak", "podleTagu", "Tisk 3");
        r("PopTi_SeznamStitky", "aktivni", "Tisk 4");
        r("PopTi_SeznamObm", "aktivni", "Tisk 5");
        r("PopTi_SeznamObd", "aktivni", "Tisk 6");
        r("PopTi_SeznamObv", "aktivni", "Tisk 7");
        r("PopTi_SeznamObx", "aktivni", "Tisk 8");
        r("PopTi_UbytJednotlive", "ubytovani", "Tisk 1");
        r("PopTi_UbytSouhrnne", "ubytovani", "Tisk 2");
        r("PopTi_SmlDet", "aktivni", "Tisk 1");
        r("PopTi_SmlSou", "aktivni", "Tisk 2");
        for (const char *p : {"Popup_TiskLide", "Popup_TiskFirmy"}) {
            const QString s = p;
            const QList<QPair<QString, int>> polozky = {{"Sez", 1}, {"Sti", 2}, {"Obm", 3}, {"Obd", 4}, {"Obv", 5}, {"Obx", 6}};
            for (const auto &i : polozky)
                QTest::newRow(qPrintable(s + i.first)) << s + i.first << "aktivni" << QString("Tisk %1").arg(i.second);
        }
        r("mnuUbytovaniPridat", "ubytdef", "Pridat");
        r("mnuUbytovaniSmazat", "ubytdef", "Smazat");
    }

    // Each item calls its member, with its argument, on its form and on no other.
    void volani()
    {
        QFETCH(QString, polozka);
        QFETCH(QString, cil);
        QFETCH(QString, volani);

        // Every kind of target exists, so a call that goes astray is seen.
        QWidget *vlastni = otevri("mnuProKatS");
        QWidget *provizni = otevri("mnuProPPS");
        QWidget *ubytdef = otevri("mnuUbytovaniDefiniceA");
        QWidget *zakaznici = Formulare::Jedina("frmZakaznici");
        QWidget *ubytovani = Formulare::Jedina("frmUbytovani");
        QWidget *prehfa = otevri("mnuPreFak");
        auto *seznam = new FalesneOkno("frmSeznam");
        seznam->setParent(okno.get());
        App::AktivniSeznam = seznam;
        auto *aktivni = new FalesneOkno("frmKatalog");
        okno->mdi->addSubWindow(aktivni)->show();
        okno->mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(aktivni->parentWidget()));
        aktivni->setProperty("Tag", "Z");

        QWidget *ocekavany = nullptr;
        if (cil == "seznam") ocekavany = seznam;
        else if (cil == "prehfa") ocekavany = prehfa;
        else if (cil == "aktivni") ocekavany = aktivni;
        else if (cil == "zakaznici") ocekavany = zakaznici;
        else if (cil == "ubytovani") ocekavany = ubytovani;
        else if (cil == "ubytdef") ocekavany = ubytdef;
        else if (cil == "podleTagu") ocekavany = vlastni;

        QAction *a = okno->findChild<QAction *>(polozka);
        QVERIFY(a);
        a->trigger();
        QList<QWidget *> vsechny = {vlastni, provizni, ubytdef, zakaznici, ubytovani, prehfa, seznam, aktivni};
        for (QWidget *w : vsechny)
            QCOMPARE(stav(w)->volani, w == ocekavany && !volani.isEmpty() ? QStringList{volani} : QStringList());
        if (cil != "podleTagu")
            return;

        // The commission window answers when the active window's tag is anything but "Z",
        // even with the own-tour window open.
        stav(vlastni)->volani.clear();
        aktivni->setProperty("Tag", "P");
        a->trigger();
        QCOMPARE(stav(provizni)->volani, QStringList{volani});
        QVERIFY(stav(vlastni)->volani.isEmpty());
        QVERIFY(stav(aktivni)->volani.isEmpty());
    }

    void vyber_data()
    {
        QTest::addColumn<QString>("operator_");
        QTest::addColumn<QString>("hodnota");
        QTest::addColumn<bool>("potvrdit");
        QTest::newRow("Vybrat") << ">=" << "100" << true;
        QTest::newRow("empty value") << "<>" << "" << true;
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
        App::VyberOperator = "=";
        App::VyberHodnota = "stará";
        auto *seznam = new FalesneOkno("frmPrehFa");
        seznam->setParent(okno.get());

        QString titulek, popis, operatorNaZacatku, hodnotaNaZacatku;
        bool titulekPovolen = true;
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
        QCOMPARE(App::VyberOperator, QString("<"));
    }

    void verze_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("text");
        QTest::newRow("3.12.0") << "3.12.0" << "Verze 3.12.0";
        QTest::newRow("2.5.0") << "2.5.0" << "Verze 2.5.0";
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
        okno->move(300, 200);
        const QList<std::function<void(frmLogo *)>> akce = {
            [](frmLogo *b) { QTest::mouseClick(b->cmdOK, Qt::LeftButton); },
            [](frmLogo *b) { QTest::keyClick(b, Qt::Key_Escape); },
            [](frmLogo *b) { QTest::mouseClick(b->lblCopyright, Qt::LeftButton); },
            [](frmLogo *b) { QTest::mouseClick(b->pic, Qt::LeftButton); },
        };
        for (const auto &f : akce) {
            QPoint pozice;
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
            okno->findChild<QAction *>("mnuApl")->trigger();
            QVERIFY(otevrenoPoKlavese);
            QVERIFY(!QApplication::activeModalWidget());
        }
    }
};

QTEST_MAIN(tst_menu)
#include "tst_menu.moc"
