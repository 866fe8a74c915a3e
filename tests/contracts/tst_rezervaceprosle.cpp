#include <QtTest>
#include "Rezervace.h"
#include "TestDatabaze.h"
#include <QPushButton>
#include "mainwindow/AccesBox.h"
#include "mainwindow/Clenove.h"
#include "contracts/data/DataRezervaci.h"
#include "DruhaStanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Prava.h"
#include "contracts/RegistraceSmluv.h"
#include "mainwindow/Relace.h"
#include "ScriptedPrompt.h"
#include "contracts/frmRezervace.h"
#include "contracts/frmRezervaceProsle.h"
#include "contracts/ZamekRezervaci.h"

using namespace Propadla;

// Besides the reservations of tour 100: Nováková's on tour 200 expired on 1 March, and one of
// customer 98, who is gone, on 5 March.
struct DataProslych : DataRezervaci
{
    DataProslych()
    {
        db().Execute("insert into K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava, PoznR) values "
                     "(200, 0, 11, 2, '2025-03-01', 1, 'zavolá'), (100, 6, 98, 1, '2025-03-05', 0, '')");
    }
};

static std::unique_ptr<frmRezervaceProsle> prehled(int Zajezd = 0)
{
    auto f = std::make_unique<frmRezervaceProsle>();
    if (Zajezd) {
        f->setFunkce(1);
        f->Nastav(Zajezd);
    }
    f->show();
    return f;
}

// The customer card as a stand-in: it tells its mode and key.
static QString g_karta;
class FalesnaKarta : public QDialog, public FormFunkce, public FormKartaZakaznika
{
public:
    void setFunkce(int Funkce) override { g_karta = QString::number(Funkce); }
    void Aktualizace(int pInter) override { g_karta += ":" + QString::number(pInter); }
    void Smlouva(int, int) override {}
    void setPrijmeni(const QString &) override {}
    void setRCislo(const QString &) override {}
    void PriVyberu(std::function<void(int)>) override {}
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

class TestRezervaceProsle : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataProslych> m_d;

private slots:
    void init() { m_d = std::make_unique<DataProslych>(); }
    void cleanup()
    {
        m_d.reset();
        Prava::Nastav({});
        g_karta.clear();
    }

    void registrace()
    {
        RegistrujSmlouvy();
        std::unique_ptr<QWidget> w(Formulare::Vytvor("frmRezervaceProsle"));
        QVERIFY(qobject_cast<QDialog *>(w.get()));
        QVERIFY(dynamic_cast<FormFunkce *>(w.get()));
        QVERIFY(dynamic_cast<FormNastav *>(w.get()));
    }

    // Expired before today (10.03.2025), with a tour and a customer, by expiry date; the offer
    // counts the same.
    void seznam()
    {
        auto f = prehled();
        QCOMPARE(f->windowTitle(), "Přehled propadlých rezervací");
        QCOMPARE(f->PEdit->Cols(), int(PocetSloupcu));
        QCOMPARE(sloupec(f->PEdit, Prijmeni), (QStringList{"Nováková", "Malá"}));
        QCOMPARE(sloupec(f->PEdit, Expirace), (QStringList{"01.03.2025", "09.03.2025"}));
        QCOMPARE(f->PEdit->TMatrix(2, InterZ), "100");
        QCOMPARE(f->PEdit->TMatrix(2, InterZak), "13");
        QCOMPARE(f->PEdit->TMatrix(2, PocetMist), "40");
        QCOMPARE(f->PEdit->TMatrix(2, Volne), "27");
        QCOMPARE(f->PEdit->TMatrix(2, Mista), "3");
        QCOMPARE(f->PEdit->TMatrix(1, Poznamka), "zavolá");
        QCOMPARE(f->PEdit->TMatrix(1, Stat), "HR");
        QCOMPARE(f->PEdit->TMatrix(1, Kod), "HR-01");
        QCOMPARE(f->PEdit->TMatrix(1, Nazev), "Jadran");
        QCOMPARE(f->PEdit->TMatrix(1, Od), "01.08.2025");
        QCOMPARE(f->PEdit->TMatrix(1, Do), "10.08.2025");
        QCOMPARE(f->PEdit->Edited(), 2);
        QCOMPARE(f->PEdit->Row(), 1);
        QVERIFY(ProsleRezervace(dnes()));
        QVERIFY(ProsleRezervace(dnes(), 200));
        QVERIFY(!ProsleRezervace(dnes(), 101));

        // One tour (setting 3).
        auto t = prehled(200);
        QCOMPARE(sloupec(t->PEdit, Prijmeni), QStringList{"Nováková"});

        // A gone customer's reservation alone raises no offer.
        db().Execute("delete from K_Rezervace where InterZak in (11, 13)");
        QVERIFY(!ProsleRezervace(dnes()));
        QVERIFY(ProsleRezervace(dnes().addDays(1)));   // Černý's expires today
    }

    void filtr()
    {
        ScriptedPrompt p;
        auto f = prehled();
        QString podminka = "K_Katalog.ident = 'IT-01'";
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(sloupec(f->PEdit, Prijmeni), QStringList{"Malá"});
        podminka = "K_Katalog.ident = 'XX'";
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(podminka, "");
        QCOMPARE(sloupec(f->PEdit, Prijmeni), QStringList{"Malá"});
        podminka.clear();
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(f->PEdit->Rows(), 3);
    }

    // Action 1 under the catalogue's lock of the tour: Malá's reservation extended leaves the
    // list; the lock goes back afterwards.
    void aktualizace()
    {
        ScriptedPrompt p;
        auto f = prehled();
        f->PEdit->setRow(2);
        QString titulek, zamek;
        naModalnim("frmRezervace", [&](QWidget *w) {
            auto *r = qobject_cast<frmRezervace *>(w);
            titulek = r->windowTitle();
            zamek = db().Scalar("select AplKod || ' ' || Aplikace from S_Kont where Stanice='PC1'").toString();
            KelvorEdit *g = r->PEdit;
            for (int i = 1; i < g->Rows(); ++i) {
                if (g->TMatrix(i, Rezervace::InterZak) == "13") {
                    g->setRow(i);
                    g->setCol(Rezervace::Expirace);
                    int k = 13;
                    g->flg_KeyPress(k);
                    g->findChild<QLineEdit *>("txtEdit")->setText("31.03.2025");
                    int kc = 13, shift = 0;
                    g->txtEdit_KeyDown(kc, shift);
                }
            }
            r->cmdOK->click();
        });
        p.answer(Prompt::Yes);   // the editor lists the gone customer's expired reservation too
        f->cmdRezervace->click();
        QCOMPARE(p.texts(), QStringList{"Některé rezervace jsou již propadlé. Pokračovat?"});
        QCOMPARE(titulek, "Aktualizace rezervací zájezdu");
        QCOMPARE(zamek, "100 Zákazníci a rezervace zájezdu");
        QCOMPARE(db().Scalar("select AplKod from S_Kont where Stanice='PC1'").toString(), "");
        QCOMPARE(sloupec(f->PEdit, Prijmeni), QStringList{"Nováková"});
        QCOMPARE(db().Scalar("select DatRezervace from K_Rezervace where InterZak=13").toDate(), QDate(2025, 3, 31));
    }

    // Opened from the participants window, which holds the tour's lock: the editor works under
    // that lock and leaves it held when it closes, so another station still cannot take it.
    void aktualizaceZUcastniku()
    {
        ScriptedPrompt p;
        ZamekFunkce zamek;
        QVERIFY(ZamkniRezervaceZajezdu(zamek, 100));
        auto f = prehled(100);
        f->PEdit->setRow(1);
        bool okno = false;
        zavriModalni("frmRezervace", &okno);
        p.answer(Prompt::Yes);   // the editor lists the gone customer's expired reservation too
        f->cmdRezervace->click();
        QVERIFY(okno);
        QCOMPARE(db().Scalar("select AplKod from S_Kont where Stanice='PC1'").toString(), "100");
        DruhaStanice pc2(m_d->databaze, "PC2", "eva", "100", "Zákazníci a rezervace zájezdu");
        QVERIFY(!pc2.ok());
    }

    // Another station has the tour's reservations open from its catalogue, taken before the
    // tour's code changed: the update here is refused with its user and station named.
    void aktualizaceNaDruheStanici()
    {
        DruhaStanice pc2(m_d->databaze, "PC2", "eva", "100", "Zákazníci a rezervace zájezdu");
        QVERIFY(pc2.ok());
        db().Execute("update K_Katalog set Ident='IT-11' where Inter=100");
        ScriptedPrompt p;
        auto f = prehled();
        f->PEdit->setRow(2);
        p.answer(Prompt::Ok);
        bool okno = false;
        zavriModalni("frmRezervace", &okno);
        f->cmdRezervace->click();
        QCOMPARE(p.texts(), QStringList{"S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'"});
        QCOMPARE(db().Scalar("select AplKod from S_Kont where Stanice='PC1'").toString(), "");
        // The view takes no lock.
        f->PEdit_Record(0);
        QTRY_VERIFY(okno);
        QVERIFY(pc2.skonci());
    }

    // Without the right to an own tour's customers: the notice, nothing opens.
    void pravo()
    {
        ScriptedPrompt p;
        Prava::Nastav({"mnuZajZak"});
        auto f = prehled();
        f->PEdit->setRow(2);
        bool okno = false;
        zavriModalni("AccesBox", &okno);
        f->PEdit_Record(1);
        QVERIFY(okno);
        QCOMPARE(db().Scalar("select AplKod from S_Kont where Stanice='PC1'").toString(), "");
        // The partner agencies' tours need no such right.
        db().Execute("update K_Katalog set Typ='P' where Inter=100");
        zavriModalni("frmRezervace", &okno);
        f->PEdit_Record(1);
        QVERIFY(okno);
    }

    // Action 0 views the tour's reservations, action 2 the customer's card; the double click is
    // action 0; on an empty list the actions only beep.
    void akce()
    {
        ScriptedPrompt p;
        Formulare::Registruj("frmZakaznik", [] { return new FalesnaKarta; });
        auto f = prehled();
        f->PEdit->setRow(1);
        QString titulek;
        zavriModalni("frmRezervace", nullptr, [&](QWidget *w) { titulek = w->windowTitle(); });
        emit f->PEdit->DblClick();
        QCOMPARE(titulek, "Prohlížení rezervací zájezdu");
        f->PEdit->setCol(Ulice);
        f->cmdZakaznik->click();
        QCOMPARE(g_karta, "2:11");

        db().Execute("delete from K_Rezervace");
        auto prazdny = prehled();
        const int pipnuti = Prompt::beepCount();
        prazdny->cmdRezervace->click();
        prazdny->cmdZakaznik->click();
        prazdny->PEdit_Record(0);
        QCOMPARE(Prompt::beepCount(), pipnuti + 3);
        QCOMPARE(g_karta, "2:11");
    }
};

KELVOR_TEST_MAIN(TestRezervaceProsle)
#include "tst_rezervaceprosle.moc"
