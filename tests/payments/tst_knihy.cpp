/*
 * Checks the books of receipts and of expenditure documents, two forms that share the grid columns
 * and the actions of KnihaDokladu. Rows are written to the test database before a book opens,
 * because an open book does not notice later ones by itself. The tests then send the grid's
 * signals for selecting, refreshing, printing and cancelling, and compare the rows, the prompts
 * and the contract's paid sum. The last two go through the menu of frmMain, which keeps one window
 * for each book.
 */
#include <QtTest>
#include <QMenu>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include "core/data/Castky.h"
#include "DataPlateb.h"
#include "TestDatabaze.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Relace.h"
#include "payments/RegistracePlateb.h"
#include "ScriptedPrompt.h"
#include "helpers/SqlText.h"
#include "mainwindow/frmMain.h"
#include "payments/frmPrijDokl.h"
#include "payments/frmVydDokl.h"

// The books of receipts and of expenditure documents.
class TestKnihy : public QObject
{
    Q_OBJECT

    using K = KnihaDokladu;

    // Both books have the same columns, so the numbers from KnihaDokladu are used as they are.
    // Reading starts below the caption row.
    static QStringList sloupec(KnihaDokladu &f, int c)
    {
        QStringList out;
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            out << f.PEdit->TMatrix(r, c);
        return out;
    }
    // Looks a document up by its key, since its row depends on the order and the selection. When
    // it is missing, QFAIL ends just this helper and the calling test goes on.
    static void vyber(KnihaDokladu &f, int Inter)
    {
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            if (f.PEdit->TMatrix(r, 0) == QString::number(Inter)) {
                f.PEdit->setRow(r);
                return;
            }
        QFAIL("no such row");
    }
    // Receipts of three years, a higher number dated earlier, with a bank payment, a payment
    // without document and a reversed document.
    static void doklady()
    {
        // Document numbers start at 1 again in each year, so keys 1, 2 and 5 all have the number
        // 1. Key 3 has a higher number than key 2 but an earlier date, which tells an order by
        // number from an order by date.
        DataPlateb::platba("F_PrijDokl", 1, "2023-05-01", 1, 500, 100, "100", 0, "Novák");
        DataPlateb::platba("F_PrijDokl", 2, "2024-03-01", 1, 500, 100, "200", 0, "Novák");
        DataPlateb::platba("F_PrijDokl", 3, "2024-02-01", 2, 500, 100, "1500.5", 0, "Dvořák");
        // The 1 before the name marks the document as reversed, and the book shows it as S.
        DataPlateb::platba("F_PrijDokl", 4, "2024-04-01", 3, 0, 0, "300", 1, "Nováková");
        DataPlateb::platba("F_PrijDokl", 5, "2025-01-02", 1, 502, 100, "400", 0, "Dvořák");
        // Payments numbered 0 and -1 have no cash document, so the book must leave out this row
        // and the next.
        DataPlateb::platba("F_PrijDokl", 6, "2025-01-03", 0, 502, 100, "500", 0, "Novák");
        DataPlateb::platba("F_PrijDokl", 7, "2025-01-04", -1, 502, 100, "600", 0, "Novák");
    }

private slots:
    // The latest year comes first and the highest number first within it: 1 of 2025, then 3, 2 and
    // 1 of 2024, then 1 of 2023.
    void poradi()
    {
        DataPlateb data;
        doklady();
        // This setting is shared by the whole program and decides whether the Dph column has a
        // width, so it is set before the book is made.
        App::PlatceDPH = false;
        frmPrijDokl f;
        f.show();
        QCOMPARE(f.windowTitle(), QString("Příjmové doklady"));
        QCOMPARE(f.cmdTisk->text(), QString("&Tisk PD"));
        QCOMPARE(f.PEdit->Cols(), 17);
        QCOMPARE(f.PEdit->ColWidth(K::Dph), 0);
        QCOMPARE(f.PEdit->TMatrix(0, K::Nazev), QString("Nazev"));
        QCOMPARE(sloupec(f, K::Inter), (QStringList{"5", "4", "3", "2", "1"}));
        QCOMPARE(sloupec(f, K::Rok), (QStringList{"2025", "2024", "2024", "2024", "2023"}));
        QCOMPARE(sloupec(f, K::Stav), (QStringList{"", "S", "", "", ""}));
        QCOMPARE(sloupec(f, K::Datum).first(), QString("02.01.2025"));
        QCOMPARE(sloupec(f, K::Kc), (QStringList{"400", "300", "1500,5", "200", "100"}));

        ScriptedPrompt p;
        // Payments 6 and 7 satisfy this condition. If its OR were joined to the book's own limit
        // without brackets, they would get in; the 6 rows are the captions and the five documents.
        QString w = "F_PrijDokl.kc>=0 OR F_PrijDokl.doklad<=0";
        emit f.PEdit->Vybrano(w);
        QCOMPARE(f.PEdit->Rows(), 6);
        w = "F_PrijDokl.Rok=2024";
        emit f.PEdit->Vybrano(w);
        QCOMPARE(sloupec(f, K::Inter), (QStringList{"4", "3", "2"}));
        // A refresh keeps the selection and the current document.
        vyber(f, 3);
        db().Execute("update F_PrijDokl set Jmeno='Dvořáková' where Inter=3");
        emit f.PEdit->Refresh();
        QCOMPARE(sloupec(f, K::Inter), (QStringList{"4", "3", "2"}));
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), K::Jmeno), QString("Dvořáková"));
        w = LikeCz("F_PrijDokl.jmeno", "nikdo");
        // Without a match the condition comes back empty and the three documents of 2024 stay
        // listed.
        emit f.PEdit->Vybrano(w);
        QCOMPARE(w, QString());
        QCOMPARE(sloupec(f, K::Inter), (QStringList{"4", "3", "2"}));
        // The match ignores case and fits both Novák and Nováková. The selection of 2024 is
        // replaced and not narrowed, as document 1 of 2023 is back.
        w = LikeCz("F_PrijDokl.jmeno", "nov");
        emit f.PEdit->Vybrano(w);
        QCOMPARE(sloupec(f, K::Inter), (QStringList{"4", "2", "1"}));
        w.clear();
        emit f.PEdit->Vybrano(w);
        QCOMPARE(f.PEdit->Rows(), 6);
        QCOMPARE(p.shown.size(), 0);

        App::PlatceDPH = true;
        frmVydDokl v;
        v.show();
        QCOMPARE(v.windowTitle(), QString("Výdajové doklady"));
        QCOMPARE(v.cmdTisk->text(), QString("&Tisk VD"));
        QCOMPARE(v.PEdit->ColWidth(K::Dph), 800);
        QCOMPARE(v.PEdit->Rows(), 1);
        // Put back to the value the test began with, as the setting outlives the forms.
        App::PlatceDPH = false;
    }

    void tisk()
    {
        DataPlateb data;
        DataPlateb::registrujTisk();
        doklady();
        frmPrijDokl f;
        f.show();
        vyber(f, 3);
        f.cmdTisk_Click();
        // The raw value counts ten-thousandths, so 15005000 is 1500.5, which needs no rounding.
        Currency c = Currency::fromRaw(15005000);
        QCOMPARE(Sestava::volani(),
                 (QStringList{"Report pdza", "pInter=3", "castslovy=" + CastkaSlovy(c, "Kč", true), "pZaokrouhleni=0",
                              "pZaokrouhleno=1500.5", "exec"}));
        // A reversed document prints as any other.
        Sestava::volani().clear();
        vyber(f, 4);
        emit f.PEdit->Record(0);
        QCOMPARE(Sestava::volani().mid(0, 2), (QStringList{"Report pdza", "pInter=4"}));

        frmVydDokl v;
        v.show();
        ScriptedPrompt p;
        // An empty book answers a print with a message under its own title, so an Ok has to be
        // ready.
        p.answer(Prompt::Ok);
        v.cmdTisk_Click();
        QCOMPARE(p.texts(), QStringList{"Žádný záznam"});
        QCOMPARE(p.shown[0].title, QString("Výdajové doklady"));
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);
    }

    // How a document is cancelled depends on its place in the series. Number 1 is followed by
    // number 2, so it stays in the book marked S. Number 2 is the last one and is removed. Each
    // step gives its amount back to the contract: 1000 - 50 = 950 after the first, 1000 after the
    // second.
    void storno()
    {
        DataPlateb data;
        ZaviraniOznameni oznameni;
        DataPlateb::platba("F_VydDokl", 1, "2025-01-02", 1, 500, 100, "100");
        DataPlateb::platba("F_VydDokl", 2, "2025-01-03", 2, 500, 100, "50");
        DataPlateb::platba("F_PrijDokl", 3, "2025-01-01", 1, 500, 100, "1000");
        frmVydDokl f;
        f.show();
        ScriptedPrompt p;
        vyber(f, 1);
        p.answer(Prompt::Yes);
        f.cmdCancel_Click();
        QCOMPARE(p.texts(), QStringList{"Stornovat výdajový doklad č.1 ?"});
        QCOMPARE(sloupec(f, K::Stav), (QStringList{"", "S"}));
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), QString("950"));
        p.clear();
        vyber(f, 2);
        p.answer(Prompt::Yes);
        // Record(1) asks the book to cancel the current document, where Record(0) prints it.
        emit f.PEdit->Record(1);
        QCOMPARE(p.texts(), QStringList{"Doklad je poslední v řadě a může být zrušen. Zrušit výdajový doklad č.2 ?"});
        QCOMPARE(sloupec(f, K::Inter), QStringList{"1"});
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), QString("1000"));

        frmPrijDokl r;
        r.show();
        p.clear();
        // Refusing to remove the last document brings up a second question, whether to reverse it.
        // No to both leaves it as it was.
        p.answer(Prompt::No).answer(Prompt::No);
        r.cmdCancel_Click();
        QCOMPARE(p.texts(), (QStringList{"Doklad je poslední v řadě a může být zrušen. Zrušit příjmový doklad č.1 ?",
                                         "Stornovat příjmový doklad č.1 ?"}));
        QCOMPARE(sloupec(r, K::Stav), QStringList{""});
    }

    // The items of "Pokladní doklady": each shows its one book, and a second use brings that book
    // to the front as it stands, without reading it again.
    void menu()
    {
        DataPlateb data;
        doklady();
        RegistrujPlatby();
        ScriptedPrompt p;
        frmMain okno;
        okno.show();
        // The menu is never opened here, so the signal Qt sends before showing it is emitted by
        // hand, and the state of the items is checked after it.
        emit okno.findChild<QMenu *>("mnuPrijmoveDoklady")->aboutToShow();
        QAction *pd = okno.findChild<QAction *>("mnuProPD");
        QAction *vd = okno.findChild<QAction *>("mnuProVD");
        QVERIFY(pd->isEnabled() && vd->isEnabled());
        // currentSubWindow names the front book even when the main window is not the active one.
        auto aktivni = [&]() -> QWidget * {
            return okno.mdi->currentSubWindow() ? okno.mdi->currentSubWindow()->widget() : nullptr;
        };

        // Maximised as it opens, the book reads its documents once.
        QList<PrikazSql> prikazy;
        // Statements are recorded for the first opening alone. The pointer leads to a local list,
        // so it must be cleared before the list goes out of scope.
        db().Zaznam = &prikazy;
        pd->trigger();
        db().Zaznam = nullptr;
        QCOMPARE(std::count_if(prikazy.cbegin(), prikazy.cend(),
                               [](const PrikazSql &s) { return s.Sql.contains("from F_PrijDokl) F_PrijDokl"); }),
                 1);
        auto *prij = dynamic_cast<frmPrijDokl *>(aktivni());
        QVERIFY(prij);
        QVERIFY(prij->parentWidget()->isMaximized());
        QCOMPARE(prij->parentWidget()->geometry(), okno.mdi->viewport()->rect());
        QCOMPARE(sloupec(*prij, K::Inter), (QStringList{"5", "4", "3", "2", "1"}));
        vd->trigger();
        auto *vyd = dynamic_cast<frmVydDokl *>(aktivni());
        QVERIFY(vyd);
        QCOMPARE(vyd->PEdit->Rows(), 1);

        // Both rows arrive after the books were read. The counts of 6 and 1 below would become 7
        // and 2 if the menu read a book again.
        DataPlateb::platba("F_PrijDokl", 8, "2025-02-01", 2, 502, 100, "700", 0, "Dvořák");
        DataPlateb::platba("F_VydDokl", 9, "2025-02-01", 1, 502, 100, "70", 0, "Dvořák");
        pd->trigger();
        QCOMPARE(aktivni(), prij);
        QCOMPARE(prij->PEdit->Rows(), 6);
        vd->trigger();
        QCOMPARE(aktivni(), vyd);
        QCOMPARE(vyd->PEdit->Rows(), 1);
        QCOMPARE(okno.mdi->subWindowList().size(), 2);
        // A minimised book comes back as well.
        prij->parentWidget()->showMinimized();
        pd->trigger();
        QCOMPARE(aktivni(), prij);
        QVERIFY(!prij->parentWidget()->isMinimized());
        QCOMPARE(prij->PEdit->Rows(), 6);
        QCOMPARE(p.shown.size(), 0);
    }

    // A login denied "propri" has no receipt book; the expenditure book has no right of its own.
    void menuBezPrava()
    {
        DataPlateb data;
        // The row in s_prist takes the right away, and it is written before the main window is
        // made and the menu works out its items.
        db().Execute("insert into s_prist (login, kodfunkce) values ('jan', 'propri')");
        RegistrujPlatby();
        frmMain okno;
        emit okno.findChild<QMenu *>("mnuPrijmoveDoklady")->aboutToShow();
        QVERIFY(!okno.findChild<QAction *>("mnuProPD")->isEnabled());
        QVERIFY(okno.findChild<QAction *>("mnuProVD")->isEnabled());
    }
};

QTEST_MAIN(TestKnihy)
#include "tst_knihy.moc"
