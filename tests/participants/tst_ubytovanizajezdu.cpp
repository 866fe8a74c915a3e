#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include "helpers/Chyby.h"
#include "Ubytovani.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "helpers/Prompt.h"
#include "mainwindow/ProstaMrizka.h"
#include "contracts/data/DataSmlouvy.h"
#include "catalogue/data/Zajezd.h"
#include "participants/frmUbytovani.h"

using namespace LuzkaUbytovani;

static const QString Obsazeno = "Rezervace je provedena z jiného zájezdu.";

static HlavickaZajezdu hlavicka()
{
    return {"IT ", "IT-01", "Řím a Florencie", "01.07.2025", "08.07.2025", "01.07.2025", "07.07.2025", "7"};
}

// Tour 102 of the state holds bed Tridit of "Hotel Roma" with Černý for the same stay.
static void jinyZajezd(int Tridit)
{
    db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Typ) values (102, 'IT', 'IT-02', 'Jiný', 'Z')");
    db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak, Od, \"do\") "
                 "values (102, 'Hotel Roma', 1, 'Pokoj 1', ?, 14, '2025-07-01', '2025-07-07')", {Tridit});
}

// Opens the rooming in the mode given and runs the test body while it is shown; it closes
// afterwards whatever the body did.
static void otevri(frmUbytovani &f, frmUbytovani::Rezim Funkce, const std::function<void()> &Telo)
{
    QTimer::singleShot(0, &f, [&] {
        auto zavri = qScopeGuard([&] { f.reject(); });
        Telo();
    });
    f.Otevri(Funkce, 100, hlavicka());
}

// The point of the grid's viewport over a bed's customer cell.
static QPoint bod(frmUbytovani &f, int Radek)
{
    return f.flg->visualRect(f.flg->model()->index(Radek, Zakaznik)).center();
}

static QListWidgetItem *cestujici(frmUbytovani &f, const QString &Jmeno)
{
    for (int i = 0; i < f.lstCestujici->count(); ++i)
        if (f.lstCestujici->item(i)->toolTip() == Jmeno)
            return f.lstCestujici->item(i);
    return nullptr;
}

static bool volny(frmUbytovani &f, const QString &Jmeno)
{
    return cestujici(f, Jmeno)->flags() & Qt::ItemIsDragEnabled;
}

static QString barva(frmUbytovani &f, int Radek)
{
    return f.flg->item(Radek, Jednotka)->background().color().name();
}

class TestUbytovaniZajezdu : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUbytovani> m_d;

private slots:
    void init() { m_d = std::make_unique<DataUbytovani>(); }
    void cleanup() { m_d.reset(); }

    // The travellers by contract, alternating colours with a gap between contracts; the beds
    // with each unit's name once; the header from the participants.
    void otevreni()
    {
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QCOMPARE(f.windowTitle(), QString("Ubytování zákazníků zájezdu - aktualizace"));
            QCOMPARE(f.txtOd->text(), QString("01.07.2025"));
            QCOMPARE(f.txtDny->text(), QString("7"));
            QCOMPARE(f.lstCestujici->count(), 4);
            QCOMPARE(f.lstCestujici->item(0)->text(), QString(" Novák Jan (nar.80, Praha)"));
            QCOMPARE(f.lstCestujici->item(0)->background().color(), QColor(Qt::white));
            QCOMPARE(f.lstCestujici->item(1)->background().color(), QColor(Qt::white));
            QCOMPARE(f.lstCestujici->item(2)->flags(), Qt::NoItemFlags);
            QCOMPARE(f.lstCestujici->item(3)->toolTip(), QString("Dvořák Petr"));
            QCOMPARE(f.lstCestujici->item(3)->background().color(), QColor(0xFF, 0xFF, 0xF0));
            QCOMPARE(f.cmbUbytovani->currentText(), QString("Hotel Roma"));
            QCOMPARE(f.flg->rowCount(), 3);
            QCOMPARE(f.flg->rowSpan(0, Jednotka), 2);
            QCOMPARE(barva(f, 0), QString("#ffffff"));
            QCOMPARE(QPoint(f.flg->currentRow(), f.flg->currentColumn()), QPoint(0, int(Zakaznik)));
            QVERIFY(f.cmdUlozit->isVisible());
        });
    }

    // A drop lands on the free bed under the point; occupied beds, another tour's bed and the
    // space below the beds beep. A double click empties a bed of this tour. Unit colours follow,
    // and printing is refused until the beds are saved.
    void luzka()
    {
        ScriptedPrompt p;
        jinyZajezd(3);
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QCOMPARE(TextBunky(f.flg, 2, Zakaznik), QString("Rezervace zájezdu IT-IT-02"));
            QCOMPARE(f.flg->item(2, Zakaznik)->foreground().color(), QColor(Qt::red));
            QCOMPARE(barva(f, 2), QColor(0xF0, 0x7A, 0x77).name());
            const int pipnuti = Prompt::beepCount();
            QVERIFY(!f.flg_DragDrop(cestujici(f, "Novák Jan"), bod(f, 2)));
            QVERIFY(!f.flg_DragDrop(cestujici(f, "Novák Jan"), bod(f, 2) + QPoint(0, 200)));
            QCOMPARE(Prompt::beepCount(), pipnuti + 2);
            QVERIFY(!f.Zmeneno());

            QVERIFY(f.flg_DragDrop(cestujici(f, "Novák Jan"), bod(f, 0)));
            QCOMPARE(TextBunky(f.flg, 0, Zakaznik), QString("Novák Jan"));
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("10"));
            QVERIFY(!volny(f, "Novák Jan"));
            QCOMPARE(barva(f, 0), QColor(0xE7, 0xF3, 0xFF).name());
            QVERIFY(!f.flg_DragDrop(cestujici(f, "Nováková Eva"), bod(f, 0)));
            QVERIFY(f.flg_DragDrop(cestujici(f, "Nováková Eva"), bod(f, 1)));
            QCOMPARE(barva(f, 0), QColor(0xF0, 0x7A, 0x77).name());

            p.answer(Prompt::Ok).answer(Prompt::Ok);
            f.flg_DblClick(2);
            f.Popup_TiskUbytovani->findChild<QAction *>("PopTi_UbytJednotlive")->trigger();
            QCOMPARE(p.texts(), (QStringList{Obsazeno, "Údaje ubytování byly změněny. Uložte změny a tisk opakujte."}));
            const int pred = Prompt::beepCount();
            f.flg_DblClick(0);
            QCOMPARE(Prompt::beepCount(), pred);
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("0"));
            QVERIFY(volny(f, "Novák Jan"));
            QCOMPARE(barva(f, 0), QColor(0xE7, 0xF3, 0xFF).name());
            f.flg_DblClick(0);
            QCOMPARE(Prompt::beepCount(), pred + 1);

            QTimer::singleShot(0, [] {
                if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                    w->close();
            });
            QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
            QVERIFY(!f.Zmeneno());
            f.Popup_TiskUbytovani->findChild<QAction *>("PopTi_UbytJednotlive")->trigger();
            QCOMPARE(p.shown.size(), 2);
        });
        QSqlQuery q = db().OpenRecordset("select Tridit, InterZak, Od from K_Ubytovani where InterKat=100 order by Tridit");
        QStringList ulozene;
        while (q.next())
            ulozene << q.value(0).toString() + ":" + q.value(1).toString() + (q.value(2).isNull() ? ":-" : ":od");
        QCOMPARE(ulozene, (QStringList{"1:0:od", "2:11:od", "3:0:-"}));
    }

    // An own traveller on a bed another tour took is named at the opening and offered again.
    void vytlaceny()
    {
        ScriptedPrompt p;
        db().Execute("update K_Ubytovani set InterZak=11 where Tridit=3");
        db().Execute("update K_Ubytovani set InterZak=10 where Tridit=1");
        jinyZajezd(3);
        p.answer(Prompt::Ok);
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QVERIFY(volny(f, "Nováková Eva"));
            QVERIFY(!volny(f, "Novák Jan"));
        });
        QCOMPARE(p.texts(), QStringList{"Lůžka těchto cestujících obsadil jiný zájezd:\nNováková Eva"});
    }

    // Another accommodation picked by mouse while beds are placed asks first: No keeps the
    // accommodation and the placement; the one shown picked again asks nothing; Yes loads the
    // other one, discards the placement and offers the traveller again.
    void zahozeni()
    {
        ScriptedPrompt p;
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) "
                     "values (100, 'Kemp', 1, 'Chatka', 1, 0)");
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QVERIFY(f.flg_DragDrop(cestujici(f, "Dvořák Petr"), bod(f, 0)));
            p.answer(Prompt::No);
            VyberMysi(f.cmbUbytovani, "Kemp");
            QCOMPARE(p.texts(), QStringList{"Provedené změny v tomto ubytování nejsou uloženy. Pokračovat?"});
            QCOMPARE(p.shown.first().title, f.windowTitle());
            QCOMPARE(f.cmbUbytovani->currentText(), QString("Hotel Roma"));
            QCOMPARE(f.flg->rowCount(), 3);
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("12"));
            QVERIFY(f.Zmeneno());
            QCoreApplication::processEvents();
            QCOMPARE(f.focusWidget(), f.flg);

            VyberMysi(f.cmbUbytovani, "Hotel Roma");
            QCOMPARE(p.shown.size(), 1);
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("12"));

            p.answer(Prompt::Yes);
            VyberMysi(f.cmbUbytovani, "Kemp");
            QCOMPARE(p.shown.size(), 2);
            QCOMPARE(f.flg->rowCount(), 1);
            QVERIFY(!f.Zmeneno());
            QVERIFY(volny(f, "Dvořák Petr"));
        });
        QCOMPARE(db().Scalar("select count(*) from K_Ubytovani where InterZak>0").toInt(), 0);
    }

    // An accommodation stored with blanks about its name is shown trimmed and known by its name
    // as stored: its beds are shown, guarded against another pick and saved under it.
    void nazevSMezerami()
    {
        ScriptedPrompt p;
        db().Execute("update K_Ubytovani set Ubytovani=' Hotel Roma ' where InterKat=100");
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) "
                     "values (100, 'Kemp', 1, 'Chatka', 1, 0)");
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QCOMPARE(f.cmbUbytovani->currentText(), QString("Hotel Roma"));
            QCOMPARE(f.flg->rowCount(), 3);
            QVERIFY(f.flg_DragDrop(cestujici(f, "Dvořák Petr"), bod(f, 0)));
            p.answer(Prompt::No);
            VyberMysi(f.cmbUbytovani, "Kemp");
            QCOMPARE(p.shown.size(), 1);
            QCOMPARE(f.cmbUbytovani->currentText(), QString("Hotel Roma"));
            VyberMysi(f.cmbUbytovani, "Hotel Roma");
            QCOMPARE(p.shown.size(), 1);
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("12"));
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            QVERIFY(!f.isVisible());
        });
        QCOMPARE(db().Scalar("select count(*) from K_Ubytovani where Ubytovani=' Hotel Roma '").toInt(), 3);
        QCOMPARE(db().Scalar("select InterZak from K_Ubytovani where Ubytovani=' Hotel Roma ' and Tridit=1").toInt(), 12);
    }

    // A bed whose unit has no order or name (NULL) keeps them NULL through a save, on either engine.
    void bezPoradiJednotky()
    {
        db().Execute("update K_Ubytovani set TriditJednotka=null, Jednotka=null where InterKat=100 and Tridit=3");
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QCOMPARE(f.flg->rowCount(), 3);
            QTimer::singleShot(0, [] {
                if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                    w->close();
            });
            QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
            QVERIFY(!f.Zmeneno());
        });
        QSqlQuery q = db().OpenRecordset("select Jednotka, TriditJednotka from K_Ubytovani where InterKat=100");
        QStringList ulozene;
        while (q.next())
            ulozene << (q.value(0).isNull() ? "NULL" : q.value(0).toString()) + ":"
                           + (q.value(1).isNull() ? "NULL" : q.value(1).toString());
        ulozene.sort();
        QCOMPARE(ulozene, (QStringList{"NULL:NULL", "Pokoj 1:1", "Pokoj 1:1"}));
    }

    // Station B places the Nováks and Dvořák while station A cancels the Nováks' contract: B's
    // OK stores Dvořák alone, names the Nováks and stays open on the beds as stored, without
    // them in the list.
    void zrusenaSmlouva()
    {
        ScriptedPrompt p;
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QVERIFY(f.flg_DragDrop(cestujici(f, "Novák Jan"), bod(f, 0)));
            QVERIFY(f.flg_DragDrop(cestujici(f, "Nováková Eva"), bod(f, 1)));
            QVERIFY(f.flg_DragDrop(cestujici(f, "Dvořák Petr"), bod(f, 2)));
            QVERIFY(ZrusSmlouvu(*m_d->databaze.otevri(), 500));
            p.answer(Prompt::Ok);
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            QCOMPARE(p.texts(), QStringList{"Tito cestující již nejsou účastníky zájezdu, jejich lůžka nebyla "
                                            "uložena:\nNovák Jan\nNováková Eva"});
            QVERIFY(f.isVisible());
            QVERIFY(!f.Zmeneno());
            QCOMPARE(f.cmbUbytovani->currentText(), QString("Hotel Roma"));
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("0"));
            QCOMPARE(TextBunky(f.flg, 1, InterZak), QString("0"));
            QCOMPARE(TextBunky(f.flg, 2, Zakaznik), QString("Dvořák Petr"));
            QVERIFY(!cestujici(f, "Novák Jan"));
            QVERIFY(!volny(f, "Dvořák Petr"));
        });
        QCOMPARE(db().Scalar("select count(*) from K_Ubytovani where InterZak in (10, 11)").toInt(), 0);
        QCOMPARE(db().Scalar("select InterZak from K_Ubytovani where Tridit=3").toInt(), 12);
    }

    // A failed save says why and keeps the window open with its changes; nothing is written.
    void chybaUlozeni()
    {
        ScriptedPrompt p;
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            QVERIFY(f.flg_DragDrop(cestujici(f, "Dvořák Petr"), bod(f, 1)));
            OdmitnutiZapisu odmitnuti(db(), "K_Ubytovani", "insert", {}, "řádek odmítnut");
            p.answer(Prompt::Ok);
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            QVERIFY(f.isVisible());
            QVERIFY(f.Zmeneno());
            QCOMPARE(TextBunky(f.flg, 1, InterZak), QString("12"));
        });
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].text, QString("Při ukládání záznamů došlo k chybě.\n") + Chyba::DatabazeOdmitla);
        QCOMPARE(db().Scalar("select count(*) from K_Ubytovani where InterKat=100").toInt(), 3);
    }

    // Station B's tour editor takes "Hotel Roma" off the tour (Ano to its question) while A's
    // rooming shows its beds: A empties a bed and saves; the save is refused, B's deletion stays,
    // and A's window stays open with the emptied bed.
    void odebranoVEditoru()
    {
        db().Execute("update K_Ubytovani set InterZak=10 where Tridit=1");
        ScriptedPrompt p;
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Aktualizace, [&] {
            {
                auto b = m_d->databaze.otevri();
                Zajezd z = NactiZajezdKatalogu(*b, 100);
                ZapisZajezd(*b, z, {{"Hotel Roma", false, true}});
            }
            QTest::mouseDClick(f.flg->viewport(), Qt::LeftButton, {}, bod(f, 0));
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("0"));
            p.answer(Prompt::Ok);
            QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
            QCOMPARE(p.texts(), QStringList{"Při ukládání záznamů došlo k chybě.\nUbytování „Hotel Roma“ bylo "
                                            "mezitím změněno na jiné stanici."});
            QVERIFY(f.isVisible());
            QVERIFY(f.Zmeneno());
            QCOMPARE(f.flg->rowCount(), 3);
            QVERIFY(volny(f, "Novák Jan"));
        });
        QCOMPARE(db().Scalar("select count(*) from K_Ubytovani where InterKat=100").toInt(), 0);
    }

    // A view: its caption, no saving, no drops, and the beds stay.
    void prohlizeni()
    {
        db().Execute("update K_Ubytovani set InterZak=10 where Tridit=1");
        frmUbytovani f;
        otevri(f, frmUbytovani::Rezim::Prohlizeni, [&] {
            QCOMPARE(f.windowTitle(), QString("Ubytování zákazníků zájezdu - prohlížení"));
            QVERIFY(!f.cmdUlozit->isVisible());
            QVERIFY(!f.cmdOK->isVisible());
            QVERIFY(!f.lstCestujici->dragEnabled());
            QVERIFY(!f.flg_DragDrop(cestujici(f, "Dvořák Petr"), bod(f, 1)));
            f.flg_DblClick(0);
            QCOMPARE(TextBunky(f.flg, 0, InterZak), QString("10"));
            QVERIFY(!f.Zmeneno());
        });
    }
};

QTEST_MAIN(TestUbytovaniZajezdu)
#include "tst_ubytovanizajezdu.moc"
