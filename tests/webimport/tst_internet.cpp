// The review form of the web orders through its widgets: opening and closing from the main
// menu with the flag and the lock, the order display, the matching dialog and the rejection.
#include <QtTest>
#include <QMenu>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTableWidget>
#include <QThread>
#include <atomic>
#include "helpers/Chyby.h"
#include "webimport/RegistraceInternetu.h"
#include "webimport/frmInternet.h"
#include "webimport/frmInternetZakaz.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/frmMain.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "DruhaStanice.h"
#include "ScriptedPrompt.h"
#include "OdmitnutiZapisu.h"
#include "TestDatabaze.h"
#include "WebObjednavky.h"

using namespace Internet;

// A signed-in station PC1 of "jan" with the staged web orders, the review form registered.
struct Stanice
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    explicit Stanice(bool Objednavky = true)
    {
        if (Objednavky)
            WebObjednavky::vloz(databaze);
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        App::TmpSuffix = "_jan";
        PrihlasStanici();
        RegistrujInternet();
    }
    ~Stanice()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
    }
};

static QVariant prenos() { return db().Scalar("select wprenos from s_param"); }
static QString zamekII() { return db().Scalar("select stanice from s_kont where aplkod='II'").toString(); }
static frmInternet *formular() { return qobject_cast<frmInternet *>(Formulare::Existujici("frmInternet")); }

// Runs Akce on the modal dialog that Spust opens, once it is up.
static void nadDialogem(const std::function<void(frmInternetZakaz *)> &Akce, const std::function<void()> &Spust)
{
    bool hotovo = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<frmInternetZakaz *>(QApplication::activeModalWidget());
        QVERIFY(d);
        hotovo = true;
        Akce(d);
    });
    Spust();
    QVERIFY(hotovo);
}

static QStringList sloupec(const KelvorEdit *g, int Sloupec)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TMatrix(r, Sloupec);
    return out;
}

// Scripted answers that first run the action of a prompt's text when it is shown.
struct PromptSAkci : ScriptedPrompt
{
    QHash<QString, std::function<void()>> Akce;
    int message(const Prompt::Request &r) override
    {
        if (const auto a = Akce.value(r.text))
            a();
        return ScriptedPrompt::message(r);
    }
};

class tst_internet : public QObject
{
    Q_OBJECT

    std::unique_ptr<Stanice> st;
    std::unique_ptr<ScriptedPrompt> prompt;

    // The review form opened from the main menu of okno.
    frmInternet *otevri(frmMain &Okno)
    {
        emit Okno.findChild<QMenu *>("mnuProdej")->aboutToShow();
        Okno.findChild<QAction *>("mnuInternet")->trigger();
        return formular();
    }
    // The form on its own, loaded as the menu loads it.
    frmInternet *nacti()
    {
        auto *f = qobject_cast<frmInternet *>(Formulare::Jedina("frmInternet"));
        if (f)
            f->show();
        return f;
    }
    void zaskrtni(frmInternet *f, int Radek)
    {
        f->PEditObj->setRow(Radek);
        f->PEditObj->setCol(Objednavka::Znacka);
        int k = 32;
        f->PEditObj->flg_KeyPress(k);
        QCOMPARE(f->PEditObj->TMatrix(Radek, Objednavka::Znacka), QString("A"));
    }
    QStringList potvrzeni()
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select id, typ from W_Prenos");
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString();
        return out;
    }

private slots:
    void init()
    {
        prompt = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        delete Formulare::Existujici("frmInternet");
        st.reset();
        QVERIFY2(prompt->unexpected.isEmpty(), qPrintable(prompt->unexpected.value(0).text));
        prompt.reset();
    }

    void zivotniCyklus_data()
    {
        QTest::addColumn<QVariant>("wprenos");
        QTest::addColumn<int>("odpoved");
        QTest::addColumn<bool>("drzi");
        QTest::addColumn<bool>("otevreno");
        QTest::newRow("null") << QVariant() << 0 << false << true;
        QTest::newRow("0") << QVariant(0) << 0 << false << true;
        QTest::newRow("1, yes") << QVariant(1) << int(Prompt::Yes) << false << true;
        QTest::newRow("1, no") << QVariant(1) << int(Prompt::No) << false << false;
        QTest::newRow("0, lock of PC2") << QVariant(0) << 0 << true << false;
        QTest::newRow("1, yes, lock of PC2") << QVariant(1) << int(Prompt::Yes) << true << false;
    }
    // The question, the lock, the window beside the main window; closing clears the flag
    // (also one the transfer program set meanwhile) and gives the lock back.
    void zivotniCyklus()
    {
        QFETCH(QVariant, wprenos);
        QFETCH(int, odpoved);
        QFETCH(bool, drzi);
        QFETCH(bool, otevreno);
        st = std::make_unique<Stanice>();
        db().Execute("update s_param set wprenos = ?", {wprenos});
        std::unique_ptr<DruhaStanice> pc2;
        if (drzi) {
            pc2 = std::make_unique<DruhaStanice>(st->databaze, "PC2", "eva", "II", "Import smluv z internetu");
            QVERIFY(pc2->ok());
        }
        frmMain okno;
        okno.show();
        if (odpoved)
            prompt->answer(odpoved);
        if (drzi)
            prompt->answer(Prompt::Ok);
        frmInternet *f = otevri(okno);
        QCOMPARE(bool(f), otevreno);
        if (!otevreno) {
            QCOMPARE(prenos().toInt(), wprenos.toInt());
            QCOMPARE(zamekII(), drzi ? QString("PC2") : QString());
            return;
        }
        QVERIFY(f->isVisible());
        QVERIFY(f->isWindow());
        QCOMPARE(f->parentWidget(), &okno);
        QVERIFY(okno.mdi->subWindowList().isEmpty());
        QCOMPARE(prenos().toInt(), 1);
        QCOMPARE(zamekII(), QString("PC1"));
        QCOMPARE(f->windowTitle(), QString("Inport dat z internetu"));
        QVERIFY(f->cmdUlozit->isEnabled());
        QVERIFY(!(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // Again: the same window, no question, no lock.
        prompt->clear();
        QCOMPARE(otevri(okno), f);
        QVERIFY(prompt->shown.isEmpty());

        QPointer<frmInternet> p = f;
        QTest::mouseClick(f->cmdKonec, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
        QCOMPARE(prenos().toInt(), 0);
        QCOMPARE(zamekII(), QString());
    }

    // The persons' column layout is stored as the form goes, once: a refused save is said once.
    void sloupceJednou()
    {
        st = std::make_unique<Stanice>();
        frmInternet *f = nacti();
        QVERIFY(f);
        const QString mrizka = f->PEditZak->GridName();
        const auto sloupcu = [&mrizka] { return db().Scalar("select count(*) from s_grid where gridname = ?", {mrizka}).toInt(); };
        QCOMPARE(sloupcu(), 0);
        QTest::mouseClick(f->cmdKonec, Qt::LeftButton);
        QVERIFY(sloupcu() > 0);
        QVERIFY(prompt->shown.isEmpty());

        db().Execute("delete from s_grid");
        f = nacti();
        QVERIFY(f);
        OdmitnutiZapisu vlozeni(db(), "s_grid", "insert");
        OdmitnutiZapisu zmena(db(), "s_grid", "update");
        prompt->allowUnscripted();
        QTest::mouseClick(f->cmdKonec, Qt::LeftButton);
        QCOMPARE(prompt->shown.size(), 1);
        QVERIFY2(prompt->shown[0].text.contains(Chyba::DatabazeOdmitla), qPrintable(prompt->shown[0].text));
        prompt->unexpected.clear();
    }

    // A staging table gone, or the transfer flag refused before anything was read: said, and
    // nothing stays taken.
    void nelzeNacist_data()
    {
        QTest::addColumn<bool>("prenosOdmitnut");
        QTest::newRow("staging table gone") << false;
        QTest::newRow("transfer flag refused") << true;
    }
    void nelzeNacist()
    {
        QFETCH(bool, prenosOdmitnut);
        st = std::make_unique<Stanice>();
        std::optional<OdmitnutiZapisu> odmitnuti;
        if (prenosOdmitnut)
            odmitnuti.emplace(db(), "s_param", "update");
        else
            st->databaze.otevri()->Execute("drop table W_Zajezd");
        frmMain okno;
        okno.show();
        prompt->answer(Prompt::Ok);
        QVERIFY(!otevri(okno));
        QVERIFY(prompt->texts().value(0).startsWith("Objednávky z internetu nelze načíst.\n"));
        QCOMPARE(prompt->shown[0].icon, Prompt::Critical);
        QCOMPARE(prenos().toInt(), 0);
        QCOMPARE(zamekII(), QString());
        QVERIFY(okno.findChild<QAction *>("mnuInternet")->isEnabled());
    }

    // The main window closing closes the form first, before its station signs out.
    void hlavniOknoZavreno()
    {
        st = std::make_unique<Stanice>();
        auto okno = std::make_unique<frmMain>();
        okno->show();
        QPointer<frmInternet> f = otevri(*okno);
        QVERIFY(f);
        QVERIFY(okno->close());
        QCOMPARE(prenos().toInt(), 0);
        PrihlasStanici();
    }

    // The orders, the current one's persons, surcharge and tour.
    void zobrazeni()
    {
        st = std::make_unique<Stanice>();
        {
            auto w = st->databaze.otevri();
            WebObjednavky::vlozObjednavku(*w, 9003, 1, "ITA");
            WebObjednavky::vlozObjednavku(*w, 9004, QVariant(), "ITAX1234");
        }
        frmInternet *f = nacti();
        QVERIFY(f);
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Id), QStringList({"9001", "9002", "9003", "9004"}));
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Znacka), QStringList({"N", "N", "N", "N"}));
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Zajezd), QStringList({"ITA-1234", "ESP-77", "ITA-", "ITA-1234"}));
        QCOMPARE(f->PEditObj->Row(), 1);
        // Order 9001: three persons in Czech order, the first of two surcharges, the tour.
        QCOMPARE(sloupec(f->PEditZak, Osoba::Prijmeni), QStringList({"Černá", "Černý", "Novák"}));
        QCOMPARE(f->txtPriplatekPopis->text(), QString("Jednolůžkový pokoj"));
        QCOMPARE(f->txtPriplatekCena->text(), QString("2 500,50"));
        QCOMPARE(f->txtPriplatekPocet->text(), QString("2"));
        QCOMPARE(f->txtKod->text(), QString("ITA-1234"));
        QCOMPARE(f->txtPocetMist->text(), QString("45"));
        QCOMPARE(f->txtOd->text(), QString("01.06.2026"));
        QCOMPARE(f->txtDo->text(), QString("08.06.2026"));
        QCOMPARE(f->txtNazev->toPlainText(), QString("Řím a Florencie"));
        QCOMPARE(f->txtCena->text(), QString());
        // 9002: another orderer's persons only, no surcharge, a tour the catalogue lacks.
        f->PEditObj->setRow(2);
        QCOMPARE(sloupec(f->PEditZak, Osoba::Id), QStringList({"5", "4"}));
        QCOMPARE(f->txtPriplatekPopis->text(), QString());
        QCOMPARE(f->txtPriplatekPocet->text(), QString());
        QCOMPARE(f->txtKod->text(), QString());
        QCOMPARE(f->txtNazev->toPlainText(), QString());
        // 9003: three characters find no tour; 9004: no orderer, no persons.
        f->PEditObj->setRow(3);
        QCOMPARE(f->txtKod->text(), QString());
        QCOMPARE(f->PEditZak->Rows(), 4);
        f->PEditObj->setRow(4);
        QCOMPARE(f->PEditZak->Rows(), 1);
        QCOMPARE(f->txtKod->text(), QString("ITA-1234"));

        // Delete keeps the order in the list.
        f->PEditObj->Delete();
        QCOMPARE(f->PEditObj->Rows(), 5);
        QVERIFY(!f->PEditObj->DeletedRow(4));
    }

    // The persons of an order are listed in the Czech order of the data function however the
    // form comes to show them, an orderer without an owner of his own included.
    void poradiOsob()
    {
        st = std::make_unique<Stanice>();
        {
            auto w = st->databaze.otevri();
            WebObjednavky::vlozOsobu(*w, 31, QVariant(), "Seán", "O'Neill");
            WebObjednavky::vlozOsobu(*w, 32, 31, "Jan", "Čermák");
            WebObjednavky::vlozOsobu(*w, 33, 31, "Siobhán", "O'Neillová");
            WebObjednavky::vlozObjednavku(*w, 9003, 31, "ITAX1234");
        }
        frmInternet *f = nacti();
        QVERIFY(f);
        const QStringList cesky{"Čermák", "O'Neill", "O'Neillová"};
        QStringList data;
        for (const QStringList &r : NactiOsoby(db(), App::TmpSuffix, 31))
            data << r[Osoba::Prijmeni];
        QCOMPARE(data, cesky);
        for (int radek : {3, 1, 3}) {
            f->PEditObj->setRow(radek);
            QCOMPARE(sloupec(f->PEditZak, Osoba::Prijmeni),
                     radek == 3 ? cesky : QStringList({"Černá", "Černý", "Novák"}));
        }
    }

    // A web person's tab shows as a blank and moves no cell; a line break and a return stay in
    // their cell; one without a surname comes first on both engines.
    void tabulatorVTextu()
    {
        st = std::make_unique<Stanice>();
        {
            auto w = st->databaze.otevri();
            WebObjednavky::vlozOsobu(*w, 41, QVariant(), "Jan\tko", "Tab\tuvnitř", "\t", QDate(1990, 2, 3));
            WebObjednavky::vlozOsobu(*w, 42, 41, "Eva\r\n", QVariant(), "a\rb", QDate(1991, 4, 5));
            WebObjednavky::vlozObjednavku(*w, 9003, 41, "ITAX1234");
        }
        frmInternet *f = nacti();
        QVERIFY(f);
        f->PEditObj->setRow(3);
        QCOMPARE(sloupec(f->PEditZak, Osoba::Id), QStringList({"42", "41"}));
        QCOMPARE(sloupec(f->PEditZak, Osoba::Jmeno), QStringList({"Eva\r\n", "Jan ko"}));
        QCOMPARE(sloupec(f->PEditZak, Osoba::Prijmeni), QStringList({"", "Tab uvnitř"}));
        QCOMPARE(sloupec(f->PEditZak, Osoba::RodneCislo), QStringList({"a\rb", " "}));
        QCOMPARE(sloupec(f->PEditZak, Osoba::DatumNarozeni), QStringList({"05.04.1991", "03.02.1990"}));
    }

    void zadneAJednaObjednavka()
    {
        st = std::make_unique<Stanice>(false);
        frmInternet *f = nacti();
        QCOMPARE(f->PEditObj->Rows(), 1);
        QCOMPARE(f->PEditZak->Rows(), 1);
        QCOMPARE(f->txtPocetMist->text(), QString("0"));
        QCOMPARE(f->txtPriplatekCena->text(), QString("0.00"));
        delete f;

        WebObjednavky::vloz(st->databaze);
        st->databaze.otevri()->Execute("delete from W_Objednavka where id = 9002");
        f = nacti();
        QCOMPARE(f->PEditObj->Rows(), 2);
        QCOMPARE(f->PEditZak->Rows(), 4);
        QCOMPARE(f->txtKod->text(), QString("ITA-1234"));
    }

    // A double click matches the person and marks them; the mark comes back with the order.
    void parovaniOsoby()
    {
        st = std::make_unique<Stanice>();
        frmInternet *f = nacti();
        f->PEditZak->setRow(2);   // Tomáš Černý
        nadDialogem([](frmInternetZakaz *d) { d->cmdOK->click(); }, [f] { f->PEditZak_DblClick(); });
        QCOMPARE(sloupec(f->PEditZak, Osoba::Znacka), QStringList({"N", "A", "N"}));
        QCOMPARE(f->Prirazeni.Najdi(1)->Zakaznik, QString("101"));
        // Konec decides nothing.
        f->PEditZak->setRow(1);
        nadDialogem([](frmInternetZakaz *d) { d->cmdKonec->click(); }, [f] { f->PEditZak_DblClick(); });
        QCOMPARE(sloupec(f->PEditZak, Osoba::Znacka), QStringList({"N", "A", "N"}));
        f->PEditObj->setRow(2);
        f->PEditObj->setRow(1);
        QCOMPARE(sloupec(f->PEditZak, Osoba::Znacka), QStringList({"N", "A", "N"}));
    }

    void parovani_data()
    {
        QTest::addColumn<int>("osoba");
        QTest::addColumn<QStringList>("kandidati");
        QTest::addColumn<QString>("vybrany");
        QTest::addColumn<QList<int>>("zaskrtnuto");
        QTest::newRow("found twice, listed once and picked")
            << 1 << QStringList{"101"} << "101"
            << QList<int>{Zakaz::Jmeno, Zakaz::Prijmeni, Zakaz::RodneCislo, Zakaz::DatNarozeni, Zakaz::Email,
                          Zakaz::Mesto, Zakaz::Ulice, Zakaz::PSC};
        QTest::newRow("no numbers, date only not picked")
            << 2 << QStringList{"103"} << "0" << QList<int>{Zakaz::Jmeno, Zakaz::Prijmeni, Zakaz::DatNarozeni};
    }
    // The rows: the web person, the bands, the ticks of what the web filled, the new customer
    // and the candidates, the pick with its outline.
    void parovani()
    {
        QFETCH(int, osoba);
        QFETCH(QStringList, kandidati);
        QFETCH(QString, vybrany);
        QFETCH(QList<int>, zaskrtnuto);
        st = std::make_unique<Stanice>();
        VytvorSnimky(db(), App::TmpSuffix);
        Prirazeni p;
        frmInternetZakaz d;
        nadDialogem([&](frmInternetZakaz *) {
            QCOMPARE(d.flg->columnCount(), 17);
            QCOMPARE(d.flg->item(0, Zakaz::Id)->text(), QString::number(osoba));
            QVERIFY(d.Oznaceno(0, Zakaz::Oznac));
            QCOMPARE(d.flg->rowSpan(1, 0), 2);
            QCOMPARE(d.fra1->geometry().top(), d.flg->rowViewportPosition(1));
            QCOMPARE(d.fra2->geometry().top(), d.flg->rowViewportPosition(4));
            QCOMPARE(d.fra2->height(), 2 * d.flg->rowHeight(4));
            QVERIFY(!(d.flg->item(5, 3)->flags() & Qt::ItemIsSelectable));
            QList<int> ticks;
            for (int c = Zakaz::Jmeno; c < Zakaz::PocetSloupcu; ++c)
                if (d.Oznaceno(frmInternetZakaz::RadekPrepisu, c))
                    ticks << c;
            QCOMPARE(ticks, zaskrtnuto);
            QCOMPARE(d.flg->item(6, Zakaz::Jmeno)->text(), QString("Založit nového zákazníka"));
            QStringList nalezeni;
            for (int r = frmInternetZakaz::PrvniKandidat; r < d.flg->rowCount(); ++r)
                nalezeni << d.flg->item(r, Zakaz::Id)->text();
            QCOMPARE(nalezeni, kandidati);
            QCOMPARE(d.flg->item(d.Vybrany(), Zakaz::Id)->text(), vybrany);
            const QRect radek = d.flg->visualItemRect(d.flg->item(d.Vybrany(), Zakaz::Oznac));
            const int stred = d.flg->viewport()->mapTo(&d, radek.center()).y();
            QVERIFY(qAbs(d.sha->geometry().bottom() - stred) <= 2);
            // Enter and Esc do nothing; the arrows step over the bands.
            QTest::keyClick(d.flg, Qt::Key_Escape);
            QTest::keyClick(d.flg, Qt::Key_Return);
            QVERIFY(d.isVisible());
            d.flg->setCurrentCell(0, Zakaz::Jmeno);
            QTest::keyClick(d.flg, Qt::Key_Down);
            QCOMPARE(d.flg->currentRow(), int(frmInternetZakaz::RadekPrepisu));
            QTest::keyClick(d.flg, Qt::Key_Down);
            QCOMPARE(d.flg->currentRow(), int(frmInternetZakaz::RadekNoveho));
            QTest::keyClick(d.flg, Qt::Key_Up);
            QCOMPARE(d.flg->currentRow(), int(frmInternetZakaz::RadekPrepisu));
            d.cmdKonec->click();
        }, [&] { d.Run(frmInternet::Tabulka(Snimek::Osoby), osoba, p); });
        QVERIFY(p.Polozky().isEmpty());
    }

    // The snapshots are keyed as the staged tables, and by the columns the import looks an
    // order's persons and surcharges up by; made again, they are keyed again.
    void snimkyMajiKlic()
    {
        st = std::make_unique<Stanice>();
        for (int i = 0; i < 2; ++i)
            VytvorSnimky(db(), App::TmpSuffix);
        const auto indexy = [](Snimek s) {
            QStringList out;
            for (const Database::Index &i : db().Indexy(frmInternet::Tabulka(s)))
                out << (i.unique ? "unique " : "") + i.columns.join(",").toLower();
            out.sort();
            return out;
        };
        QCOMPARE(indexy(Snimek::Objednavky), QStringList{"unique id"});
        QCOMPARE(indexy(Snimek::Osoby), (QStringList{"id_owner", "unique id"}));
        QCOMPARE(indexy(Snimek::ObjPriplatky), (QStringList{"id_objednavka", "unique id"}));
        QCOMPARE(indexy(Snimek::Priplatky), QStringList{"unique id"});
    }

    // OK stores the pick and the ticks and moves the person to the end; reopening shows them
    // again; Konec keeps what was stored.
    void rozhodnuti()
    {
        st = std::make_unique<Stanice>();
        VytvorSnimky(db(), App::TmpSuffix);
        Prirazeni p;
        const QString osoby = frmInternet::Tabulka(Snimek::Osoby);
        auto run = [&](int Osoba, const std::function<void(frmInternetZakaz &)> &Akce) {
            frmInternetZakaz d;
            nadDialogem([&](frmInternetZakaz *) { Akce(d); }, [&] { d.Run(osoby, Osoba, p); });
        };
        run(1, [](frmInternetZakaz &d) {
            d.flg_DblClick(frmInternetZakaz::RadekNoveho, Zakaz::Oznac);          // a new customer
            d.flg_DblClick(frmInternetZakaz::RadekPrepisu, Zakaz::Email);         // not the e-mail
            d.flg_DblClick(frmInternetZakaz::RadekPrepisu, Zakaz::MistoNarozeni); // the empty place of birth
            d.flg_DblClick(frmInternetZakaz::RadekNoveho, Zakaz::Jmeno);          // outside the mark: nothing
            d.cmdOK->click();
        });
        run(2, [](frmInternetZakaz &d) { d.cmdOK->click(); });
        QCOMPARE(p.Polozky().size(), 2);
        QCOMPARE(p.Polozky()[0].Zakaznik, NovyZakaznik);
        QVERIFY(!p.Polozky()[0].Prepsat[Zakaz::Email]);
        QVERIFY(p.Polozky()[0].Prepsat[Zakaz::MistoNarozeni]);
        QVERIFY(p.Polozky()[0].Prepsat[Zakaz::Jmeno]);

        run(1, [](frmInternetZakaz &d) {
            QCOMPARE(d.Vybrany(), int(frmInternetZakaz::RadekNoveho));
            QVERIFY(!d.Oznaceno(frmInternetZakaz::RadekPrepisu, Zakaz::Email));
            QVERIFY(d.Oznaceno(frmInternetZakaz::RadekPrepisu, Zakaz::MistoNarozeni));
            d.flg_DblClick(frmInternetZakaz::PrvniKandidat, Zakaz::Oznac);
            d.flg_DblClick(frmInternetZakaz::PrvniKandidat, Zakaz::Oznac);   // stays picked
            d.cmdOK->click();
        });
        QCOMPARE(p.Polozky()[1].Osoba, 1);
        QCOMPARE(p.Polozky()[1].Zakaznik, QString("101"));
        QVERIFY(p.Polozky()[1].Prepsat[Zakaz::MistoNarozeni]);
        // Each decision is still found by its person, the one that moved up too.
        QCOMPARE(p.Najdi(1), &p.Polozky()[1]);
        QCOMPARE(p.Najdi(2), &p.Polozky()[0]);
        QCOMPARE(p.Najdi(3), nullptr);

        run(1, [](frmInternetZakaz &d) {
            QCOMPARE(d.flg->item(d.Vybrany(), Zakaz::Id)->text(), QString("101"));
            d.flg_DblClick(frmInternetZakaz::RadekNoveho, Zakaz::Oznac);
            d.flg_DblClick(frmInternetZakaz::RadekPrepisu, Zakaz::Jmeno);
            d.close();
        });
        QCOMPARE(p.Polozky()[1].Zakaznik, QString("101"));
        QVERIFY(p.Polozky()[1].Prepsat[Zakaz::Jmeno]);
    }

    // A person gone from the snapshot: said, and no decision.
    void osobaChybi()
    {
        st = std::make_unique<Stanice>();
        VytvorSnimky(db(), App::TmpSuffix);
        Prirazeni p;
        prompt->answer(Prompt::Ok);
        frmInternetZakaz d;
        d.Run(frmInternet::Tabulka(Snimek::Osoby), 77, p);
        QCOMPARE(prompt->texts(), QStringList{"Osoba 77 již není mezi objednávkami."});
        QVERIFY(p.Polozky().isEmpty());
    }

    void zruseni_data()
    {
        QTest::addColumn<QList<int>>("oznacene");   // rows
        QTest::addColumn<int>("odpoved");
        QTest::addColumn<QStringList>("potvrzeno");
        QTest::addColumn<QStringList>("zbyva");
        QTest::newRow("two marked") << QList<int>{1, 3} << int(Prompt::Yes) << QStringList{"9001:0", "9003:0"}
                                    << QStringList{"9002"};
        QTest::newRow("none marked") << QList<int>{} << int(Prompt::Yes) << QStringList{}
                                     << QStringList{"9001", "9002", "9003"};
        QTest::newRow("no") << QList<int>{2} << int(Prompt::No) << QStringList{} << QStringList{"9001", "9002", "9003"};
    }
    // Marked orders leave the snapshot and the staging, acknowledged in grid order; the list
    // is filled again, unmarked, the first order current.
    void zruseni()
    {
        QFETCH(QList<int>, oznacene);
        QFETCH(int, odpoved);
        QFETCH(QStringList, potvrzeno);
        QFETCH(QStringList, zbyva);
        st = std::make_unique<Stanice>();
        WebObjednavky::vlozObjednavku(*st->databaze.otevri(), 9003, 5, "ITA");
        frmInternet *f = nacti();
        for (int r : oznacene)
            zaskrtni(f, r);
        prompt->answer(odpoved);
        f->cmdZrusit->click();
        QCOMPARE(prompt->shown[0].text, QString("Zrušit označené záznamy?"));
        QCOMPARE(prompt->shown[0].icon, Prompt::Question);
        QCOMPARE(prompt->shown[0].title, QString("Inport dat z internetu"));
        QCOMPARE(potvrzeni(), potvrzeno);
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Id), zbyva);
        QCOMPARE(db().Scalar("select count(*) from W_Objednavka").toInt(), zbyva.size());
        if (odpoved == Prompt::No) {
            QCOMPARE(f->PEditObj->TMatrix(2, Objednavka::Znacka), QString("A"));
            return;
        }
        QVERIFY(!sloupec(f->PEditObj, Objednavka::Znacka).contains("A"));
        QCOMPARE(f->PEditObj->Row(), 1);
        QCOMPARE(sloupec(f->PEditZak, Osoba::Id).size(), zbyva.first() == "9002" ? 2 : 3);
    }

    void posledniObjednavka_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("imported") << true;
        QTest::newRow("rejected") << false;
    }
    // The only order imported or rejected: nothing of its tour or surcharge stays described.
    void posledniObjednavka()
    {
        QFETCH(bool, import);
        st = std::make_unique<Stanice>();
        st->databaze.otevri()->Execute("delete from W_Objednavka where id = 9002");
        frmInternet *f = nacti();
        QCOMPARE(f->txtNazev->toPlainText(), QString("Řím a Florencie"));
        QCOMPARE(f->txtPriplatekPopis->text(), QString("Jednolůžkový pokoj"));
        for (int o : {1, 2, 3})
            f->Prirazeni.Uloz({o, NovyZakaznik, {}});
        zaskrtni(f, 1);
        prompt->answer(Prompt::Yes);
        (import ? f->cmdUlozit : f->cmdZrusit)->click();
        QCOMPARE(potvrzeni(), QStringList{import ? "9001:1" : "9001:0"});
        QCOMPARE(f->PEditObj->Rows(), 1);
        QCOMPARE(f->PEditZak->Rows(), 1);
        // The persons' count says what the grid holds.
        QCOMPARE(f->PEditZak->findChild<QLabel *>("lblRecord")->text(), QString("0 záznamů"));
        for (const QLineEdit *box : f->fraPopis->findChildren<QLineEdit *>())
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + ": " + box->text()));
        for (const QPlainTextEdit *box : f->fraPopis->findChildren<QPlainTextEdit *>())
            QVERIFY2(box->toPlainText().isEmpty(), qPrintable(box->objectName()));
    }

    // An order the transfer program removed meanwhile is acknowledged; a failure on the
    // second order keeps it staged, the first stays rejected.
    void zruseniChyby()
    {
        st = std::make_unique<Stanice>();
        frmInternet *f = nacti();
        st->databaze.otevri()->Execute("delete from W_Objednavka where id = 9001");
        zaskrtni(f, 1);
        prompt->answer(Prompt::Yes);
        f->cmdZrusit->click();
        QCOMPARE(potvrzeni(), QStringList{"9001:0"});

        WebObjednavky::vlozObjednavku(*st->databaze.otevri(), 9003, 5, "ITA");
        VytvorSnimky(db(), App::TmpSuffix);
        f->NaplnObjednavky();
        // The acknowledgement of 9003 fails.
        OdmitnutiZapisu odmitnuti(db(), "w_prenos", "insert", "new.id = 9003");
        zaskrtni(f, 1);
        zaskrtni(f, 2);
        prompt->clear();
        prompt->answer(Prompt::Yes);
        prompt->answer(Prompt::Ok);
        f->cmdZrusit->click();
        QVERIFY(prompt->texts().value(1).startsWith(
            "Při rušení objednávky 9003 došlo k chybě. Objednávka nebyla zrušena.\n"));
        QCOMPARE(potvrzeni(), QStringList({"9001:0", "9002:0"}));
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Id), QStringList{"9003"});
        QCOMPARE(db().Scalar("select count(*) from W_Objednavka where id = 9003").toInt(), 1);
    }

    // The import staging with its decisions taken, every order marked.
    frmInternet *oznaceneImportu()
    {
        st = std::make_unique<Stanice>(false);
        WebObjednavky::vlozImport(st->databaze);
        frmInternet *f = nacti();
        f->Prirazeni = WebObjednavky::rozhodnutiImportu();
        for (int r = 1; r < f->PEditObj->Rows(); ++r)
            zaskrtni(f, r);
        return f;
    }

    // All seven marked, Yes: the refused ones are said once, in the checking pass; the three
    // good ones leave the list, the decisions go, and a refused order can be rejected.
    void ulozeni()
    {
        frmInternet *f = oznaceneImportu();
        QVERIFY(f->cmdUlozit->isEnabled());
        for (int i = 0; i < 4; ++i)
            prompt->answer(Prompt::Ok);
        prompt->answer(Prompt::Yes);
        f->cmdUlozit->click();
        const QStringList texty = prompt->texts();
        QCOMPARE(texty.size(), 5);
        QVERIFY(texty[0].contains("nejsou navedeni žádní zákazníci"));
        QVERIFY(texty[1].contains("Veselý Lukáš chybné údaje: číslo pasu"));
        QVERIFY(texty[2].startsWith("Zájezd AUT - 0805 nebyl nalezen"));
        QVERIFY(texty[3].startsWith("Uvedení zákazníci jsou již v zájezdu ITA - 0712 navedeni."));
        QCOMPARE(prompt->shown[3].icon, Prompt::Exclamation);
        QCOMPARE(texty[4], QString("Uložit záznamy i přes uvedená varování?"));
        QCOMPARE(prompt->shown[4].title, QString("Inport dat z internetu"));
        QCOMPARE(potvrzeni(), QStringList({"9001:1", "9002:1", "9003:1"}));
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Id), QStringList({"9004", "9005", "9006", "9007"}));
        QVERIFY(!sloupec(f->PEditObj, Objednavka::Znacka).contains("A"));
        QVERIFY(f->Prirazeni.Polozky().isEmpty());
        QCOMPARE(db().Scalar("select Obsazeno from K_Katalog where Inter = 500").toInt(), 7);
        QCOMPARE(db().Scalar("select Smlouva from S_Param").toInt(), 253);

        prompt->clear();
        zaskrtni(f, 4);
        prompt->answer(Prompt::Yes);
        f->cmdZrusit->click();
        QCOMPARE(potvrzeni(), QStringList({"9001:1", "9002:1", "9003:1", "9007:0"}));
    }

    // Two marked orders of one tour choose one customer: both pass the window's check, the
    // second is refused under the tour's lock once the first is written, and stays staged.
    void ulozeniTehozZakaznika()
    {
        frmInternet *f = oznaceneImportu();
        f->Prirazeni.Uloz(Rozhodnuti{11, "301", {}});
        for (int r = 3; r < f->PEditObj->Rows(); ++r)
            f->PEditObj->setTMatrix(r, Objednavka::Znacka, Zaskrtnuti::Ne);
        prompt->answer(Prompt::Yes);
        prompt->answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(prompt->texts(), QStringList({"Uložit označené záznamy?",
                                               "Uvedení zákazníci jsou již v zájezdu ITA - 0712 navedeni. Zájezd nebude "
                                               "importován.\r\n\r\nČerný Tomáš"}));
        QCOMPARE(potvrzeni(), QStringList{"9001:1"});
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Id).value(0), QString("9002"));
        QCOMPARE(db().Scalar("select count(*) from W_Objednavka where id = 9002").toInt(), 1);
        QCOMPARE(db().Scalar("select count(*) from K_SmlouvaCestujici where InterZak = 301").toInt(), 1);
        QCOMPARE(db().Scalar("select Obsazeno from K_Katalog where Inter = 500").toInt(), 5);
        QCOMPARE(db().Scalar("select Smlouva from S_Param").toInt(), 251);
    }

    // The two persons of an order matched to one customer: the check says so among its warnings,
    // the order is not imported and keeps its decisions; matched again, it is imported.
    void ulozeniZakaznikaDvemaOsobam()
    {
        frmInternet *f = oznaceneImportu();
        f->Prirazeni.Uloz(Rozhodnuti{22, "301", {}});
        for (int r = 1; r < f->PEditObj->Rows(); ++r)
            if (r != 2)
                f->PEditObj->setTMatrix(r, Objednavka::Znacka, Zaskrtnuti::Ne);
        prompt->answer(Prompt::Ok);
        prompt->answer(Prompt::Yes);
        f->cmdUlozit->click();
        QCOMPARE(prompt->texts(), QStringList({"V objednávce zájezdu ITA - 0712 je zákazník Černý Tomáš přiřazen více "
                                               "osobám. Zájezd nebude importován.",
                                               "Uložit záznamy i přes uvedená varování?"}));
        QCOMPARE(prompt->shown[0].icon, Prompt::Exclamation);
        QCOMPARE(potvrzeni(), QStringList{});
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Id).value(1), QString("9002"));
        QCOMPARE(f->Prirazeni.Najdi(22)->Zakaznik, QString("301"));
        QCOMPARE(db().Scalar("select count(*) from K_SmlouvaCestujici where InterZak = 301").toInt(), 0);
        QCOMPARE(db().Scalar("select Obsazeno from K_Katalog where Inter = 500").toInt(), 2);
        QCOMPARE(db().Scalar("select Smlouva from S_Param").toInt(), 250);

        prompt->clear();
        f->Prirazeni.Uloz(Rozhodnuti{22, "302", {}});
        zaskrtni(f, 2);
        prompt->answer(Prompt::Yes);
        f->cmdUlozit->click();
        QCOMPARE(prompt->texts(), QStringList{"Uložit označené záznamy?"});
        QCOMPARE(potvrzeni(), QStringList{"9002:1"});
        QCOMPARE(db().Scalar("select Obsazeno from K_Katalog where Inter = 500").toInt(), 4);
    }

    // No order marked: the plain question, and Yes writes nothing. A failure rolls its order
    // back, is said and stops the pass: the order before it stays imported, the one after is
    // not run.
    void ulozeniChyby()
    {
        frmInternet *f = oznaceneImportu();
        for (int r = 1; r < f->PEditObj->Rows(); ++r)
            f->PEditObj->setTMatrix(r, Objednavka::Znacka, Zaskrtnuti::Ne);
        prompt->answer(Prompt::Yes);
        f->cmdUlozit->click();
        QCOMPARE(prompt->texts(), QStringList{"Uložit označené záznamy?"});
        QCOMPARE(potvrzeni(), QStringList{});

        for (int r : {1, 2, 3})
            zaskrtni(f, r);
        prompt->clear();
        prompt->answer(Prompt::Yes);
        prompt->answer(Prompt::Ok);
        OdmitnutiZapisu odmitnuti(db(), "k_smlouvacestujici", "insert", "new.interzak = 301");
        f->cmdUlozit->click();
        const QStringList texty = prompt->texts();
        QCOMPARE(texty.value(0), QString("Uložit označené záznamy?"));
        QVERIFY2(texty.value(1).startsWith("Při ukládání objednávky 9002 došlo k chybě. Objednávka nebyla importována.\n"),
                 qPrintable(texty.value(1)));
        QCOMPARE(potvrzeni(), QStringList{"9001:1"});
        QCOMPARE(sloupec(f->PEditObj, Objednavka::Id), QStringList({"9002", "9003", "9004", "9005", "9006", "9007"}));
        QCOMPARE(db().Scalar("select Smlouva from S_Param").toInt(), 251);
    }

    // An order that passed the checks and is refused only when written says why; the others
    // are imported. The orders before it are committed before it is said: another station
    // sees them while the message is up.
    void odmitnutaAzPriZapisu()
    {
        prompt.reset();   // one scripted provider at a time
        auto *p = new PromptSAkci;
        prompt.reset(p);
        frmInternet *f = oznaceneImportu();
        for (int r = 4; r < f->PEditObj->Rows(); ++r)
            f->PEditObj->setTMatrix(r, Objednavka::Znacka, Zaskrtnuti::Ne);
        const QString odmitnuti = "V objednávce zájezdu ITA - 0712 má osoba Černá Zdeňka chybné údaje: vybraný zákazník "
                                  "již není v evidenci. Zájezd nebude importován.";
        p->Akce["Uložit označené záznamy?"] = [this] {
            st->databaze.otevri()->Execute("delete from F_Zakaz where Inter = 302");
        };
        QStringList videnoJinde;
        p->Akce[odmitnuti] = [&] {
            const auto jina = st->databaze.otevri();
            QSqlQuery q = jina->OpenRecordset("select id from W_Prenos");
            while (q.next())
                videnoJinde << q.value(0).toString();
        };
        p->answer(Prompt::Yes);
        p->answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(p->texts().value(1), odmitnuti);
        QCOMPARE(videnoJinde, QStringList{"9001"});
        QCOMPARE(potvrzeni(), QStringList({"9001:1", "9003:1"}));
    }

    // A thousand orders imported in one click while another station saves in a loop: the
    // import lets it in between its groups, and none of its saves fails. On SQLite, where a
    // group holds the whole data file, a group ends with the order during which the station
    // came to wait: the import commits far more often than once a quarter of a second.
    void jinaStaniceUkladaBehemImportu()
    {
        st = std::make_unique<Stanice>(false);
        const int Objednavek = 1000;
        {
            const auto w = st->databaze.otevri();
            Transakce tr(*w);
            w->Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, PocetMist, Volne, Typ) "
                       "values (500, 'ITA', '0712', 'Řím', ?, 2000, 2000, 'Z')", {QDate(2027, 7, 1)});
            w->Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) "
                       "values (500, 1, 601, 'Základní cena', 12900, 1)");
            for (int o = 1; o <= Objednavek; ++o) {
                w->Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni) values (?, ?, 'Jana', ?)",
                           {o, o, QString("Dvořáková %1").arg(o)});
                w->Execute("insert into W_Objednavka (Id, Id_Objednavatel, Id_Zajezd, Nastupni_misto) "
                           "values (?, ?, 'ITA/0712', 'Brno')", {10000 + o, o});
            }
            tr.commit();
        }
        frmInternet *f = nacti();
        QCOMPARE(f->PEditObj->Rows() - 1, Objednavek);
        for (int r = 1; r < f->PEditObj->Rows(); ++r)
            f->PEditObj->setTMatrix(r, Objednavka::Znacka, Zaskrtnuti::Ano);
        for (int o = 1; o <= Objednavek; ++o)
            f->Prirazeni.Uloz({o, NovyZakaznik, {}});

        std::atomic<bool> konec = false;
        QSemaphore zacala;
        int ulozeni = 0;
        QString chyba;
        QThread *druha = QThread::create([&] {
            try {
                const auto d = st->databaze.otevri();
                do {
                    NoveInter(*d);
                    if (++ulozeni == 1)
                        zacala.release();
                } while (!konec);
            } catch (const KelvorError &e) {
                chyba = e.Description;
            }
            if (ulozeni == 0)
                zacala.release();
        });
        druha->start();
        zacala.acquire();
        prompt->answer(Prompt::Yes);
        QList<PrikazSql> zaznam;
        db().Zaznam = &zaznam;
        QElapsedTimer doba;
        doba.start();
        f->cmdUlozit->click();
        const qint64 trvalo = doba.elapsed();
        db().Zaznam = nullptr;
        konec = true;
        druha->wait();
        delete druha;
        QCOMPARE(chyba, QString());
        QVERIFY(ulozeni > 0);
        QCOMPARE(prompt->texts(), QStringList{"Uložit označené záznamy?"});
        QCOMPARE(db().Scalar("select count(*) from K_Smlouva where InterZ = 500").toInt(), Objednavek);
        QCOMPARE(f->PEditObj->Rows(), 1);
        if (db().engine() == Database::SQLite) {
            const auto commitu = std::count_if(zaznam.cbegin(), zaznam.cend(), [](const PrikazSql &p) { return p.Sql == "COMMIT"; });
            // Twice the groups that the quarter of a second alone would make.
            QVERIFY2(commitu > 2 * (trvalo / 250 + 1), qPrintable(QString("%1 in %2 ms").arg(commitu).arg(trvalo)));
        }
    }
};

KELVOR_TEST_MAIN(tst_internet)
#include "tst_internet.moc"
