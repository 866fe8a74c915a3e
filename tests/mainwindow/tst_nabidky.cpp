// The menus that each window declares and owns: its context menus and its grid's record menu.
#include "HlavniOknoTest.h"
#include "../gridcontrol/MenuMrizky.h"
#include "TestDatabaze.h"
#include "ScriptedPrompt.h"
#include "customers/RegistraceZakazniku.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/KelvorError.h"
#include "mainwindow/Nabidka.h"
#include "mainwindow/Prava.h"
#include "mainwindow/frmMain.h"
#include <QAction>
#include <QMenu>
#include <QtTest>

// Turns each menu into text lines with obsahMenu() and compares them with the expected ones. A
// line reads name|caption, with "-" as the caption of a separator, two leading blanks per level of
// nesting and " (x)" after a disabled item. The first two tests read menus out of windows made by
// Formulare::Vytvor; the others build small menus through Nabidky over local flags and lists, then
// fire signals or pick items and see what ran. Rights are set through Prava::Nastav, outside the
// menus, so a test that sets them clears them at its end.
class tst_nabidky : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataStanice> data;

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees data left by another.
    void init() { data = std::make_unique<DataStanice>(); }
    void cleanup() { data.reset(); }

    // Qt Test fills this table before it calls init() for the rows, so nothing here may rely on
    // the station data. The row's name is itself test input: it is the object name under which the
    // menu is looked up.
    void kontextovaMenu_data()
    {
        QTest::addColumn<QString>("formular");
        QTest::addColumn<QStringList>("polozky");
        // Captions are compared exactly, so the runs of blanks inside them count.
        const QStringList obalky = {"Malá     (162 x 115)", "Dlouhá (221 x 110)", "Velká    (228 x 160)", "Vlastní"};
        // Gives the four envelope sizes as expected lines, with the nesting passed in as blanks.
        // For example ob("  ", "PopVF_tob") starts with "  PopVF_tobm|Malá     (162 x 115)" and
        // ends with "  PopVF_tobx|Vlastní".
        auto ob = [&](const QString &odsazeni, const QString &predpona) {
            QStringList out;
            const char *const pripony[4] = {"m", "d", "v", "x"};
            for (int i = 0; i < 4; ++i)
                out << odsazeni + predpona + pripony[i] + "|" + obalky[i];
            return out;
        };
        QTest::newRow("Popup_VF") << "frmPrehFa" << (QStringList{
            "PopVF_akt|Aktualizace faktury", "PopVF_pro|Prohlížení faktury", "PopVF_pla|Platba na fakturu",
            "PopVF_zru|Zrušení faktury", "m3|-", "PopVF_kop|Kopie faktury", "PopVF_tisk|Tisk faktury",
            "PopVF_tdl|Tisk dod.listu", "PopVF_tob|Obálky"}
            + ob("  ", "PopVF_tob") + QStringList{"PopVF_exp|Export faktury", "PopVF_imp|Import faktury"});
        QTest::newRow("Popup_Zajezd") << "frmKatalog" << QStringList{
            "PopZa_Gen|Hromadně generovat zájezdy", "PopZa_New|Navést nový zájezd", "PopZa_Kopie|Kopie",
            "PopZa_Akt|Aktualizace", "PopZa_Pro|Prohlížení", "PopZa_Del|Zrušení"};
        // The envelope sizes occur twice here, at the second level of nesting, hence four blanks.
        // The prefixes PopTiA_tob and PopTiV_tob keep the names of the two sets apart.
        QTest::newRow("Popup_Tisk") << "frmZakaznici" << (QStringList{
            "PopTi_Vsichni|Všichni účastníci", "PopTi_SkupJednotlive|Jednotlivě dle skupin",
            "PopTi_SkupSouhrnne|Souhrnně dle skupin", "PopTi_NastMista|Nástupní místa",
            "PopTi_Autobus|Cestující v autobusu", "PopTi_VlDoprava|Cestující vl.dopravou",
            "PopTi_Vyuctovani|Vyúčtování zájezdu", "PopTi_Pojistovna|Seznam pro pojišťovnu",
            "PopTi_Stitky|Adresy na štítky", "  PopTi_StitkyAll|Všichni účastníci", "  PopTi_StitkyVed|Vedoucí skupin",
            "PopTi_Obalky|Adresy na obálky", "  PopTi_ObalkyAll|Všichni účastníci"}
            + ob("    ", "PopTiA_tob") + QStringList{"  PopTi_ObalkyVed|Vedoucí skupin"} + ob("    ", "PopTiV_tob"));
        QTest::newRow("Popup_TiskSeznamZak") << "frmSeznamZak" << (QStringList{
            "PopTi_SeznamSou|Souhrnný seznam", "PopTi_SeznamZaj|Skupiny dle zájezdů",
            "PopTi_SeznamZak|Skupiny dle zákazníků", "PopTi_SeznamStitky|Adresy na štítky",
            "PopTi_SeznamObalky|Adresy na obálky"}
            + ob("  ", "PopTi_SeznamOb"));
        QTest::newRow("Popup_TiskUbytovani") << "frmUbytovani" << QStringList{
            "PopTi_UbytJednotlive|Jednotlivě dle ubytování", "PopTi_UbytSouhrnne|Souhrnně dle ubytování"};
        QTest::newRow("Popup_TiskSml") << "frmSmlouvy" << QStringList{
            "PopTi_SmlDet|Smlouvy dle CK - detailně", "PopTi_SmlSou|Smlouvy dle CK - souhrnně"};
        QTest::newRow("Popup_TiskLide") << "frmLide" << (QStringList{
            "Popup_TiskLideSez|Seznam zákazníků", "Popup_TiskLideSti|Adresy na štítky", "Popup_TiskLideOb|Adresy na obálky"}
            + ob("  ", "Popup_TiskLideOb"));
        QTest::newRow("Popup_TiskFirmy") << "frmFirmy" << (QStringList{
            "Popup_TiskFirmySez|Seznam firem", "Popup_TiskFirmySti|Adresy na štítky", "Popup_TiskFirmyOb|Adresy na obálky"}
            + ob("  ", "Popup_TiskFirmyOb"));
        // Deleting is expected to be disabled in a window that has just been made.
        QTest::newRow("Popup_Ubytovani") << "frmUbytovaniDefinice" << QStringList{
            "mnuUbytovaniPridat|Přidat záznam", "mnuUbytovaniSmazat|Smazat záznam (x)"};
    }

    // Each context menu is the window's own: names, exact captions, order, nesting and the
    // items allowed; the main window holds none of them.
    void kontextovaMenu()
    {
        QFETCH(QString, formular);
        QFETCH(QStringList, polozky);
        RegistrujSubsystemy();
        ScriptedPrompt p;
        // Declared before the tested window, so it exists while that window is made and is
        // destroyed after it.
        frmMain okno;
        std::unique_ptr<QWidget> w(Formulare::Vytvor(formular));
        QVERIFY(w);
        // The search stops at direct children: a menu owned by some inner widget of the window
        // would not be found and the test would fail.
        auto *m = w->findChild<QMenu *>(QTest::currentDataTag(), Qt::FindDirectChildrenOnly);
        QVERIFY(m);
        QCOMPARE(obsahMenu(m), polozky);
        // This search goes through all levels, so a copy anywhere under the main window fails the
        // test.
        QVERIFY(!okno.findChild<QMenu *>(QTest::currentDataTag()));
    }

    // Labels and envelopes of the address registers wait for the document engine.
    void bezDokumentu()
    {
        // Only the customers are registered here. With RegistrujSubsystemy() the same two items
        // are expected enabled in the Popup_TiskLide row above.
        RegistrujZakazniky();
        ScriptedPrompt p;
        std::unique_ptr<QWidget> w(Formulare::Vytvor("frmLide"));
        QVERIFY(w);
        auto *m = w->findChild<QMenu *>("Popup_TiskLide");
        QVERIFY(m);
        // Three lines are enough: the envelope sizes nested under the last item come after them
        // and are left out.
        QCOMPARE(obsahMenu(m).mid(0, 3), (QStringList{"Popup_TiskLideSez|Seznam zákazníků",
                                                  "Popup_TiskLideSti|Adresy na štítky (x)",
                                                  "Popup_TiskLideOb|Adresy na obálky (x)"}));
    }

    // A context menu: an item's right and its condition are asked each time the menu pops; a
    // failed command is said and the program goes on.
    void vytvor()
    {
        ScriptedPrompt p;
        QWidget okno;
        bool lze = false;
        QStringList spusteno;
        // The fields used are name, caption, action, right and condition. The lambdas hold lze and
        // spusteno by reference, so a later change of lze is seen without building the menu again.
        QMenu *m = Nabidky::Vytvor(&okno, "Popup_Test", {
            {"a", "&Alfa", [&] { spusteno << "a"; }, {}, {}, {}},
            {"b", "&Beta", [&] { spusteno << "b"; }, "mnuNavFak", {}, {}},
            Nabidky::Oddelovac("s"),
            Nabidky::Podmenu("c", "&Gama", {{"d", "Delta", [] { throw KelvorError(1, "test", "Nelze."); }, {}, [&] { return lze; }, {}}}),
        });
        QCOMPARE(m->parent(), &okno);
        // Nothing has popped yet, so Delta's (x) comes from the building itself, which already
        // asked the condition while lze was false.
        QCOMPARE(obsahMenu(m), (QStringList{"a|&Alfa", "b|&Beta", "s|-", "c|&Gama", "  d|Delta (x)"}));
        // The list names the rights that are taken away: Beta, which carries mnuNavFak, becomes
        // disabled, and an empty list enables everything again.
        Prava::Nastav({"mnuNavFak"});
        lze = true;
        emit m->aboutToShow();
        // The menu is never really opened, so its signal is sent by hand. Delta sits in the
        // submenu, which has a signal of its own.
        emit m->findChild<QMenu *>("c")->aboutToShow();
        QCOMPARE(obsahMenu(m), (QStringList{"a|&Alfa", "b|&Beta (x)", "s|-", "c|&Gama", "  d|Delta"}));
        Prava::Nastav({});
        m->findChild<QAction *>("a")->trigger();
        // The answer has to be queued first, because trigger() runs the command and its error
        // message before it returns.
        p.answer(Prompt::Ok);
        m->findChild<QAction *>("d")->trigger();
        QCOMPARE(spusteno, QStringList{"a"});
        QCOMPARE(p.texts(), QStringList{"Nelze."});
    }

    // The grid's record menu from a table: a row per item with its caption and state, each
    // running its own action; a second set-up replaces the first.
    void mrizka()
    {
        ScriptedPrompt p;
        KelvorEdit g;
        QStringList spusteno;
        Nabidky::Mrizka(g, {{{}, "Jedna", [&] { spusteno << "1"; }, {}, {}, {}},
                            Nabidky::Oddelovac(),
                            {{}, "Tři", [&] { spusteno << "3"; }, {}, [] { return false; }, {}}});
        auto *menu = g.findChild<QMenu *>("Popup_Record");
        QVERIFY(menu);
        // All actions share the name Record, so a row is told apart by its position alone.
        QCOMPARE(obsahMenu(menu), (QStringList{"Record|Jedna", "Record|-", "Record|Tři (x)"}));
        // The number is the position in the table, separators included: 2 is "Tři", 0 is "Jedna"
        // and 1 is the separator, which runs nothing. The signal runs the action of "Tři" although
        // its condition disables the row in the menu.
        emit g.Record(2);
        emit g.Record(0);
        emit g.Record(1);
        QCOMPARE(spusteno, (QStringList{"3", "1"}));

        spusteno.clear();
        Nabidky::Mrizka(g, {{{}, "Nová", [&] { spusteno << "nová"; }, {}, {}, {}},
                            {{}, "Chyba", [] { throw KelvorError(1, "test", "Záznam nelze otevřít."); }, {}, {}, {}}});
        p.answer(Prompt::Ok);
        // Had the first set-up stayed connected, this would also add "1" to the list.
        emit g.Record(0);
        emit g.Record(1);
        QCOMPARE(spusteno, QStringList{"nová"});
        QCOMPARE(p.texts(), QStringList{"Záznam nelze otevřít."});
    }

    // The record menu asks each item's right and condition every time it pops, not only when
    // it is set up: a change between two poppings shows in the second.
    void mrizkaPriKazdemOtevreni()
    {
        ScriptedPrompt p;
        QWidget form;
        form.resize(400, 200);
        // The form owns the grid as its parent, so the grid is not deleted here.
        auto *g = new KelvorEdit(&form);
        g->setGeometry(form.rect());
        g->setEdited(2);
        g->setRedraw(false);
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(2);
        g->SetCol(0, "Klíč", 0, "S", "T.inter", "N", 0);
        g->SetCol(1, "Název", 1500, "L", "T.nazev", "C", 30);
        g->AddData("1\tPraha");
        g->setRedraw(true);
        form.show();
        form.activateWindow();
        // The picks below work on a menu popped over a shown grid, so the test waits until the
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        bool lze = false;
        QStringList spusteno;
        Prava::Nastav({});
        Nabidky::Mrizka(*g, {{{}, "Podmínka", [&] { spusteno << "podmínka"; }, {}, [&] { return lze; }, {}},
                             {{}, "Právo", [&] { spusteno << "právo"; }, "mnuNavFak", {}, {}}});
        // At the first popping lze is false and no right is taken away, so only "Právo" can be
        // chosen.
        QVERIFY(!zvolZMenu(g, 1, 1, "Podmínka"));
        QVERIFY(zvolZMenu(g, 1, 1, "Právo"));
        // Both answers are turned round without calling Mrizka again. States kept from the set-up
        // would make the next two checks fail.
        lze = true;
        Prava::Nastav({"mnuNavFak"});
        QVERIFY(zvolZMenu(g, 1, 1, "Podmínka"));
        QVERIFY(!zvolZMenu(g, 1, 1, "Právo"));
        Prava::Nastav({});
        // Four picks leave two entries, so the refused ones ran no action.
        QCOMPARE(spusteno, (QStringList{"právo", "podmínka"}));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code is included after it.
QTEST_MAIN(tst_nabidky)
#include "tst_nabidky.moc"
