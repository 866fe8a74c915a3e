#include <QtTest>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include "catalogue/data/Cenik.h"
#include "helpers/Clock.h"
#include "helpers/Kody.h"
#include "BezChyby.h"
#include "DataKatalogu.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/KelvorError.h"
#include "helpers/Lib.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "PripravenePrikazy.h"
#include "TestDatabaze.h"
#include "../contracts/VlaknoStanice.h"
#include "catalogue/frmCenikDefinice.h"
#include "catalogue/frmZajezd.h"

static const char *const Drzena = "Položka je uvedena u zákazníků zájezdu. Nelze smazat.";

class TestCenik : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

    // The stored items of a tour as "place:key:text:amount:Zaklad".
    static QStringList polozky(int inter, const QString &tabulka = "k_cena")
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select poradi, ident, popis, cena1, zaklad from " + tabulka +
                                         " where interkat=" + QString::number(inter) + " order by poradi");
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               Currency::fromVariant(q.value(3)).toText(), q.value(4).toString()}
                       .join(':');
        return out;
    }
    static int citac() { return db().Scalar("select inter from s_param").toInt(); }
    static void ukaz(QDialog &f)
    {
        f.show();
        QVERIFY(f.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    static QStringList dalsi(frmCenikDefinice &f)
    {
        QStringList s;
        for (int i = 0; i < f.lstDalsiZajezdy->count(); ++i)
            s << f.lstDalsiZajezdy->item(i)->text();
        return s;
    }
    // Types into a cell of the grid and commits with Enter.
    static void napis(KelvorEdit *g, int r, int c, const QString &text)
    {
        g->setRow(r);
        g->setCol(c);
        auto *flg = g->findChild<QTableView *>("flg");
        flg->setFocus();
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        App::Login = "jan";
        naplnKatalog(db());
        Clock::setFixed(QDateTime(QDate(2011, 3, 15), QTime(9, 0)));
        db().Execute("delete from s_cisb where ciselnik='textycen'");
        db().Execute("insert into k_cena (interkat, poradi, ident, popis, cena1, zaklad) values "
                     "(500, 1, 701, 'Základní cena', 12500, 1), (500, 2, 702, 'Příplatek 1/1', 1250.5, 0), "
                     "(500, 3, 703, 'Výlet', 800, 0)");
        // A traveller of a contract holds the basic price.
        db().Execute("insert into k_smlouvaceny (inter, interzak, poradi, ident) values (601, 11, 1, 701)");
        // Further tours of the state: today, later, yesterday, of another state, with prices.
        db().Execute("insert into k_katalog (inter, stat, ident, nazev, od) values "
                     "(510, 'HR', 'HR10 ', 'Dnes', '2011-03-15'), (511, 'HR', 'HR11', 'Květen', '2011-05-01'), "
                     "(512, 'HR', 'HR12', 'Včera', '2011-03-14'), (513, 'CZ', 'CZ13', 'Jinde', '2011-06-01'), "
                     "(514, 'HR', 'HR14', 'S cenami', '2011-06-01')");
        db().Execute("insert into k_cena (interkat, poradi, ident, popis, cena1, zaklad) values "
                     "(514, 1, 704, 'Cena', 100, 1)");
    }
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        m_t.reset();
    }

    // The whole list rewritten in one transaction: keys kept, new ones drawn, places with gaps.
    void zapis()
    {
        QList<QStringList> r = NactiCenik(db(), false, Zajezd500);
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[1], (QStringList{"2", "702", "Příplatek 1/1", "1250,5", "N", "X"}));
        // The third edited, the second deleted, one added and one added then deleted.
        r[2][CenikPopis] = "Výlet lodí";
        r[2][CenikStav] = "U";
        r[1][CenikStav] = "D";
        r << QStringList{"1", "", "Pojištění", "350", "A", "N"} << QStringList{"2", "", "Nic", "0", "N", "D"};
        const int k = citac();
        ZapisCenik(db(), false, Zajezd500, r, {});
        QCOMPARE(polozky(Zajezd500), (QStringList{"1:701:Základní cena:12500:1", "3:703:Výlet lodí:800:0",
                                                  QString("4:%1:Pojištění:350:1").arg(k)}));
        QCOMPARE(citac(), k + 1);
        QCOMPARE(r[3][CenikIdent], QString::number(k));
        QCOMPARE(r[4][CenikIdent], QString());
        QStringList stavy;
        for (const QStringList &x : r)
            stavy << x[CenikStav];
        QCOMPARE(stavy, (QStringList{"X", "D", "X", "X", "D"}));
        // Saved again, the rows keep their keys and the deleted item stays deleted.
        const QStringList ulozene = polozky(Zajezd500);
        r[2][CenikStav] = "U";
        ZapisCenik(db(), false, Zajezd500, r, {});
        QCOMPARE(polozky(Zajezd500), ulozene);
        QCOMPARE(citac(), k + 1);
    }

    // An item deleted and saved leaves a gap; an item added after the list is read again goes
    // after the last stored place, never onto the place of a stored item before it.
    void mistaPoSmazani_data()
    {
        QTest::addColumn<int>("smazat");
        QTest::addColumn<QStringList>("mista");
        QTest::newRow("middle deleted, one added at the end") << 1 << QStringList{"1", "3", "4"};
        QTest::newRow("last deleted, one added at the end") << 2 << QStringList{"1", "2", "3"};
    }
    void mistaPoSmazani()
    {
        QFETCH(int, smazat);
        QFETCH(QStringList, mista);
        QList<QStringList> r = NactiCenik(db(), false, Zajezd500);
        r[smazat][CenikStav] = StavRadku::Smazany;
        BEZ_CHYBY(ZapisCenik(db(), false, Zajezd500, r, {}));
        r = NactiCenik(db(), false, Zajezd500);
        r << QStringList{QString::number(r.size() + 1), "", "Pojištění", "350", "N", "N"};
        try {
            BEZ_CHYBY(ZapisCenik(db(), false, Zajezd500, r, {}));
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));   // two items on one place
        }
        QStringList ulozena;
        for (const QString &p : polozky(Zajezd500))
            ulozena << p.section(':', 0, 0);
        QCOMPARE(ulozena, mista);
        QCOMPARE(polozky(Zajezd500).last().section(':', 2, 2), QString("Pojištění"));
    }

    // Saved without a change by its access key, every item keeps its stored price, which its
    // cell shows otherwise: four decimals, a NULL. A price typed changes that item's alone and is
    // taken as the cell shows it.
    void ulozeneCeny()
    {
        db().Execute("update k_cena set cena1=1250.1255 where ident=702");
        db().Execute("update k_cena set cena1=null where ident=703");
        const auto ceny = [] {
            QStringList out;
            QSqlQuery q = db().OpenRecordset("select ident, cena1 from k_cena where interkat=? order by ident", {Zajezd500});
            while (q.next())
                out << q.value(0).toString() + ":"
                           + (q.value(1).isNull() ? QString("NULL") : Currency::fromVariant(q.value(1)).toSqlText());
            return out;
        };
        QCOMPARE(ceny(), (QStringList{"701:12500", "702:1250.1255", "703:NULL"}));
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->TMatrix(2, CenikCena), QString("1250,1255"));
        auto *flg = g->findChild<QTableView *>("flg");
        flg->setFocus();
        zavriOznameni();
        QSignalSpy ulozit(f.cmdUlozit, &QPushButton::clicked);
        QTest::keyClick(flg, 'u', Qt::AltModifier);
        QTRY_COMPARE(ulozit.count(), 1);
        QCOMPARE(ceny(), (QStringList{"701:12500", "702:1250.1255", "703:NULL"}));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        napis(g, 3, CenikCena, "99,6");
        QCOMPARE(g->TMatrix(3, CenikCena), QString("100"));
        zavriOznameni();
        QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(ceny(), (QStringList{"701:12500", "702:1250.1255", "703:100"}));
    }

    // The list read and saved twice, copied to another tour too, prepares each text once.
    void kazdyTextPripravenJednou()
    {
        PripravenePrikazy pripravene(db());
        for (int i = 0; i < 2; ++i) {
            QList<QStringList> r = NactiCenik(db(), false, Zajezd500);
            r << QStringList{"1", "", QString("Nový %1").arg(i), "10", "N", "N"};
            ZapisCenik(db(), false, Zajezd500, r, {510 + i});
        }
        QCOMPARE(polozky(Zajezd500).size(), 5);
        qInfo("the save sent %lld texts", qlonglong(pripravene.textu()));
        const QStringList vicekrat = pripravene.vicekrat();
        QVERIFY2(vicekrat.isEmpty(), qPrintable(vicekrat.join("\n")));
    }

    // A failing save leaves the list, the counter and the rows as they were; a retry saves.
    void navrat()
    {
        QList<QStringList> r = NactiCenik(db(), false, Zajezd500);
        r[0][CenikStav] = "D";
        r << QStringList{"1", "", "Nový", "10", "N", "N"};
        const QList<QStringList> pred = r;
        const QStringList ulozene = polozky(Zajezd500);
        const int k = citac();
        try {
            ZapisCenik(db(), false, Zajezd500, r, {511});
            QFAIL("a held item was deleted");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Položka „Základní cena“ je uvedena u zákazníků zájezdu. Nelze smazat."));
        }
        QCOMPARE(r, pred);
        QCOMPARE(polozky(Zajezd500), ulozene);
        QVERIFY(polozky(511).isEmpty());
        QCOMPARE(citac(), k);
        QVERIFY(!db().inTransaction());
        r[0][CenikStav] = "X";
        ZapisCenik(db(), false, Zajezd500, r, {});
        QCOMPARE(r[3][CenikIdent], QString::number(k));
        QCOMPARE(polozky(Zajezd500).size(), 4);
    }

    // The new keys, copies' too, are taken in one update before the items' rows are deleted:
    // with the rows deleted first, a station holding the counters that then wrote an item of the
    // tour (the web import's missing surcharge) and this save waited for each other. On the server
    // the save takes no lock on the counters at all: its keys are drawn apart.
    void klicePredZamky()
    {
        QList<QStringList> r = NactiCenik(db(), false, Zajezd500);
        r[0][CenikStav] = "U";
        r << QStringList{"4", "", "Nový", "10", "N", "N"};
        const int k = citac();
        QList<PrikazSql> zaznam;
        db().Zaznam = &zaznam;
        ZapisCenik(db(), false, Zajezd500, r, {511});
        db().Zaznam = nullptr;
        QVERIFY2(prvniZamek(zaznam).startsWith("UPDATE S_Param") != TestDatabaze::postgres(), qPrintable(prvniZamek(zaznam)));
        QCOMPARE(r[3][CenikIdent], QString::number(k));
        QCOMPARE(polozky(511).size(), 4);
        QCOMPARE(polozky(511).first().section(':', 1, 1), QString::number(k + 1));
        QCOMPARE(citac(), k + 5);
    }

    // Copied to two tours, each item of each tour gets its own key.
    void kopie()
    {
        QList<QStringList> r = NactiCenik(db(), true, Zajezd500);
        r << QStringList{"1", "", "Sleva dítě", "-500", "N", "N"} << QStringList{"2", "", "Sleva senior", "-300", "A", "N"};
        ZapisCenik(db(), true, Zajezd500, r, {510, 511});
        QSqlQuery q = db().OpenRecordset("select interkat, ident from k_sleva order by interkat, poradi");
        QSet<int> klice;
        QStringList kde;
        while (q.next()) {
            klice << q.value(1).toInt();
            kde << q.value(0).toString();
        }
        QCOMPARE(kde, (QStringList{"500", "500", "510", "510", "511", "511"}));
        QCOMPARE(klice.size(), 6);
        QCOMPARE(polozky(511, "k_sleva").first().section(':', 2), QString("Sleva dítě:-500:0"));
        QVERIFY(polozky(510).isEmpty());
    }

    // The further tours: the state's other tours from today on without a list of this kind.
    void dalsiZajezdy()
    {
        QStringList ceny, slevy;
        for (const DalsiZajezd &z : DalsiZajezdy(db(), false, Zajezd500, "HR"))
            ceny << QString::number(z.Inter) + " " + z.Ident + "  " + z.Nazev;
        for (const DalsiZajezd &z : DalsiZajezdy(db(), true, Zajezd500, "HR"))
            slevy << QString::number(z.Inter);
        QCOMPARE(ceny, (QStringList{"510 HR10   Dnes", "511 HR11  Květen"}));
        QCOMPARE(slevy, (QStringList{"510", "511", "514"}));
    }

    // The heading and each further tour on one line, as the grid shows a text: only blanks
    // trimmed, a line break or tab a blank, markup as it stands.
    void zajezdyNaRadek()
    {
        db().Execute("update k_katalog set ident=?, nazev=? where inter=?", {" HR01\t", "<b>Mak</b>\narska & ", Zajezd500});
        db().Execute("update k_katalog set nazev=? where inter=511", {"Kvě\r\nten\v\t"});
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        QCOMPARE(f.lblKod->text(), QString("HR01   <b>Mak</b> arska &"));
        QCOMPARE(f.lblKod->textFormat(), Qt::PlainText);
        QCOMPARE(dalsi(f), (QStringList{"HR10  Dnes", "HR11  Kvě ten  "}));
    }

    // Opening: the tour, the items as stored, the further tours, and no stored layout.
    void nacteni()
    {
        db().Execute("insert into s_grid (gridname, login, tridit, colname) values ('frmCenikDefinice_PEdit', 'eva', 1, 'K_Cena.Popis')");
        db().Execute("insert into s_cisb (ciselnik, tridit, hodnota) values ('textycen', 1, 'Doprava'), "
                     "('textycen', 2, 'Pobytová taxa')");
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        QCOMPARE(f.windowTitle(), QString("Aktualizace ceníku zájezdu"));
        QCOMPARE(f.lblKod->text(), QString("HR01  Makarska"));
        QCOMPARE(db().Scalar("select count(*) from s_grid where gridname='frmCenikDefinice_PEdit'").toInt(), 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->TMatrix(1, CenikPopis) + "|" + g->TMatrix(1, CenikCena) + "|" + g->TMatrix(1, CenikZaklad),
                 QString("Základní cena|12500|A"));
        QCOMPARE(g->TMatrix(2, CenikCena), QString("1250,5"));
        QCOMPARE(g->TMatrix(0, CenikZaklad), QString("Základ"));
        QCOMPARE(g->ColWidth(CenikIdent), 0);
        QCOMPARE(dalsi(f), (QStringList{"HR10  Dnes", "HR11  Květen"}));
        QVERIFY(f.chkDalsiZajezdy->isEnabled());
        QVERIFY(!f.fraDalsiZajezdy->isEnabled());
        QVERIFY(!f.Zmeneno());
        QCOMPARE(f.mnuText.size(), 2);
        QCOMPARE(f.mnuText[1]->text(), QString("Pobytová taxa"));

        // A typed amount stays whole; the list is then changed.
        napis(g, 3, CenikCena, "1250,60");
        QCOMPARE(g->TMatrix(3, CenikCena), QString("1251"));
        QCOMPARE(g->TMatrix(3, CenikStav), QString("U"));
        QVERIFY(f.Zmeneno());
        // A predefined text is appended as a new row.
        f.mnuText[1]->trigger();
        QCOMPARE(g->Rows(), 5);
        QCOMPARE(g->TMatrix(4, CenikPopis) + "|" + g->TMatrix(4, CenikStav), QString("Pobytová taxa|N"));
        zavriOznameni();
        QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
        QVERIFY(p.shown.isEmpty());
        QVERIFY(!f.Zmeneno());
        QCOMPARE(g->TMatrix(4, CenikStav), QString("X"));
        QVERIFY(!g->TMatrix(4, CenikIdent).isEmpty());
        QCOMPARE(polozky(Zajezd500)[2], QString("3:703:Výlet:1251:0"));
        QCOMPARE(polozky(Zajezd500)[3], QString("4:%1:Pobytová taxa:0:0").arg(g->TMatrix(4, CenikIdent)));
        QCOMPARE(polozky(Zajezd500)[1], QString("2:702:Příplatek 1/1:1250,5:0"));
    }

    // Stored texts show as stored: the tour in the heading as plain text, a predefined text in
    // the menu without an access key and added as stored, a further tour on one line as the
    // grid shows it.
    void ulozeneTexty()
    {
        const QString t = "<b>x</b> & y";
        db().Execute("update k_katalog set nazev=? where inter=?", {t, Zajezd500});
        db().Execute("update k_katalog set nazev=? where inter=511", {QString("Květen\r\nčerven\vzáří\tříjen")});
        db().Execute("insert into s_cisb (ciselnik, tridit, hodnota) values ('textycen', 1, ?)", {t});
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        QCOMPARE(f.lblKod->text(), "HR01  " + t);
        QCOMPARE(f.lblKod->textFormat(), Qt::PlainText);
        QCOMPARE(f.mnuText[0]->text(), "<b>x</b> && y");
        QVERIFY(QKeySequence::mnemonic(f.mnuText[0]->text()).isEmpty());
        QCOMPARE(dalsi(f), (QStringList{"HR10  Dnes", "HR11  Květen červen září říjen"}));
        f.mnuText[0]->trigger();
        QCOMPARE(f.PEdit->TMatrix(4, CenikPopis), t);
        p.answer(Prompt::Yes);
        f.reject();
    }

    // An amount that is no amount is refused as typed, naming the column; the cell and the
    // stored price stay. A save then writes the list unchanged.
    void spatnaCena()
    {
        const QStringList pred = polozky(Zajezd500);
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        const QString neniCastka = "Pole „Cena“ neobsahuje platnou částku.";
        const QString mimoRozsah = "Pole „Cena“ obsahuje částku mimo povolený rozsah.";
        const QList<std::pair<QString, QString>> pripady{
            {"abc", neniCastka}, {"12x", neniCastka}, {"1,2,3", neniCastka}, {"100000000000", mimoRozsah}};
        for (const auto &[text, zprava] : pripady) {
            p.answer(Prompt::Ok);
            napis(f.PEdit, 2, CenikCena, text);
            QCOMPARE(p.texts(), QStringList{zprava});
            QCOMPARE(f.PEdit->TMatrix(2, CenikCena), QString("1250,5"));
            p.clear();
        }
        // An amount checked as the whole crowns the cell would keep: beyond the range once
        // rounded. (Longer than the cell's twelve characters, so handed to the check as a
        // commit of another editor would.)
        for (const QString text : {"99 999 999 999,6", "-99999999999,5"}) {
            p.answer(Prompt::Ok);
            f.PEdit->setRow(2);
            f.PEdit->setCol(CenikCena);
            bool zrusit = false;
            emit f.PEdit->BeforeChange(QString("1250,5"), text, zrusit);
            QVERIFY(zrusit);
            QCOMPARE(p.texts(), QStringList{mimoRozsah});
            p.clear();
        }

        zavriOznameni();
        QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(polozky(Zajezd500), pred);
        // An amount that stays within the range once rounded is taken so.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        napis(f.PEdit, 2, CenikCena, "9999999999,6");
        QCOMPARE(f.PEdit->TMatrix(2, CenikCena), QString("10000000000"));
        QVERIFY(p.shown.isEmpty());
    }

    // An item a contract holds cannot be deleted, also when it is one of several marked rows.
    void smazani()
    {
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        KelvorEdit *g = f.PEdit;
        g->setRow(1);
        p.answer(Prompt::Ok);
        g->Delete();
        QCOMPARE(p.texts(), QStringList{Drzena});
        QCOMPARE(g->TMatrix(1, CenikStav), QString("X"));
        QVERIFY(!g->DeletedRow(1));
        // Rows 2 and 1 marked, row 2 current.
        g->setRow(2);
        g->setRowSel(1);
        p.answer(Prompt::Ok);
        g->Delete();
        QCOMPARE(p.texts().size(), 2);
        QCOMPARE(p.texts().last(), QString(Drzena));
        QCOMPARE(g->TMatrix(1, CenikStav) + g->TMatrix(2, CenikStav), QString("XX"));
        QVERIFY(!f.Zmeneno());
        // The second of three, free, goes; the places stay 1 and 3.
        g->setRow(2);
        g->setRowSel(2);
        p.answer(Prompt::Yes);
        g->Delete();
        QCOMPARE(g->TMatrix(2, CenikStav), QString("D"));
        QVERIFY(f.Zmeneno());
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(polozky(Zajezd500), (QStringList{"1:701:Základní cena:12500:1", "3:703:Výlet:800:0"}));
    }

    // A stored item gets only the cells the clerk committed: what another station stored in its
    // other cells stays, and its new item too; an item deleted here goes, and one the clerk
    // edited while another station deleted it stays deleted.
    void druhaStanice()
    {
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        KelvorEdit *g = f.PEdit;
        napis(g, 1, CenikCena, "13000");
        napis(g, 3, CenikPopis, "Lod");
        g->setRow(2);
        g->setRowSel(2);
        p.answer(Prompt::Yes);
        g->Delete();
        const auto druha = m_t->otevri();
        druha->Execute("update k_cena set popis='Druha', cena1=777.5, zaklad=case when zaklad=1 then 0 else 1 end "
                       "where interkat=500");
        druha->Execute("insert into k_cena (interkat, poradi, ident, popis, cena1, zaklad) values "
                       "(500, 4, 705, 'Cizi', 5, 0)");
        zavriOznameni();
        QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
        QCOMPARE(polozky(Zajezd500), (QStringList{"1:701:Druha:13000:0", "3:703:Lod:777,5:1", "4:705:Cizi:5:0"}));
        // Saved again: only what was edited since the first save is written, over what another
        // station stored between them.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        druha->Execute("update k_cena set cena1=999 where ident=701");
        napis(g, 1, CenikPopis, "Zaklad");
        zavriOznameni();
        QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
        QCOMPARE(polozky(Zajezd500), (QStringList{"1:701:Zaklad:999:0", "3:703:Lod:777,5:1", "4:705:Cizi:5:0"}));
        // An edit of an item deleted there meanwhile is told: nothing is written, the window and
        // the edit stay.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        napis(g, 3, CenikPopis, "Vylet");
        napis(g, 1, CenikCena, "14000");
        druha->Execute("delete from k_cena where ident=703");
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
        QCOMPARE(p.texts().last(), QString("Při ukládání záznamů došlo k chybě.\nPoložka „Vylet“ byla mezitím smazána na "
                                           "jiné stanici. Údaje nebyly uloženy."));
        QCOMPARE(polozky(Zajezd500), (QStringList{"1:701:Zaklad:999:0", "4:705:Cizi:5:0"}));
        QVERIFY(f.isVisible());
        QCOMPARE(g->TMatrix(3, CenikPopis), QString("Vylet"));
        QCOMPARE(g->TMatrix(1, CenikCena), QString("14000"));
    }

    // Another station's change of the stored items between the reading and the save: the
    // clerk's edit of item 702's column and his deletion of item 703 go to those items by their
    // keys, whatever their places now, and an edit of an item gone is refused with nothing written.
    void druhaStaniceRadky_data()
    {
        QTest::addColumn<QStringList>("mezitim");
        QTest::addColumn<int>("sloupec");       // the clerk's edit of item 702
        QTest::addColumn<QString>("hodnota");
        QTest::addColumn<QStringList>("ulozene");   // empty: refused, the items as the other station left them
        QTest::newRow("renamed") << QStringList{"update k_cena set popis='Jednolůžko' where ident=702"} << int(CenikCena)
                                 << "1300" << QStringList{"1:701:Základní cena:12500:1", "2:702:Jednolůžko:1300:0"};
        QTest::newRow("price edited") << QStringList{"update k_cena set cena1=1400 where ident=702"} << int(CenikZaklad)
                                      << "A" << QStringList{"1:701:Základní cena:12500:1", "2:702:Příplatek 1/1:1400:1"};
        QTest::newRow("base edited") << QStringList{"update k_cena set zaklad=1 where ident=702"} << int(CenikPopis)
                                     << "Jednolůžko" << QStringList{"1:701:Základní cena:12500:1", "2:702:Jednolůžko:1250,5:1"};
        QTest::newRow("text edited") << QStringList{"update k_cena set popis='Jednolůžko' where ident=702"}
                                     << int(CenikPopis) << "Pokoj 1/1"
                                     << QStringList{"1:701:Základní cena:12500:1", "2:702:Pokoj 1/1:1250,5:0"};
        QTest::newRow("deleted item's place taken")
            << QStringList{"delete from k_cena where ident=703",
                           "insert into k_cena (interkat, poradi, ident, popis, cena1, zaklad) values (500, 3, 706, 'Nový', 50, 0)"}
            << int(CenikCena) << "1300"
            << QStringList{"1:701:Základní cena:12500:1", "2:702:Příplatek 1/1:1300:0", "3:706:Nový:50:0"};
        QTest::newRow("inserted above")
            << QStringList{"update k_cena set poradi=poradi+10 where interkat=500",
                           "insert into k_cena (interkat, poradi, ident, popis, cena1, zaklad) values (500, 1, 706, 'Nový', 50, 0)"}
            << int(CenikCena) << "1300"
            << QStringList{"1:706:Nový:50:0", "11:701:Základní cena:12500:1", "12:702:Příplatek 1/1:1300:0"};
        QTest::newRow("swapped") << QStringList{"update k_cena set poradi=-1 where ident=702",
                                                "update k_cena set poradi=2 where ident=703",
                                                "update k_cena set poradi=3 where ident=702"}
                                 << int(CenikCena) << "1300"
                                 << QStringList{"1:701:Základní cena:12500:1", "3:702:Příplatek 1/1:1300:0"};
        QTest::newRow("edited item's place taken")
            << QStringList{"delete from k_cena where ident=702",
                           "insert into k_cena (interkat, poradi, ident, popis, cena1, zaklad) values (500, 2, 706, 'Nový', 50, 0)"}
            << int(CenikCena) << "1300" << QStringList();
    }
    void druhaStaniceRadky()
    {
        QFETCH(QStringList, mezitim);
        QFETCH(int, sloupec);
        QFETCH(QString, hodnota);
        QFETCH(QStringList, ulozene);
        QList<QStringList> r = NactiCenik(db(), false, Zajezd500);
        r[1][sloupec] = hodnota;
        r[1][CenikStav] = StavRadku::Zmeneny;
        r[2][CenikStav] = StavRadku::Smazany;
        const QList<QStringList> puvodni = r;
        {
            auto druha = m_t->otevri();
            for (const QString &sql : mezitim)
                druha->Execute(sql);
        }
        const QStringList druhe = polozky(Zajezd500);
        if (ulozene.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(KelvorError, ZapisCenik(db(), false, Zajezd500, r, {}, {{}, {sloupec}, {}}));
            QCOMPARE(polozky(Zajezd500), druhe);
            QCOMPARE(r, puvodni);
            return;
        }
        BEZ_CHYBY(ZapisCenik(db(), false, Zajezd500, r, {}, {{}, {sloupec}, {}}));
        QCOMPARE(polozky(Zajezd500), ulozene);
    }

    // Copied by the form to the two marked tours, which then leave the list.
    void kopieFormularem()
    {
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(0);
        f.setInter(Zajezd500);
        ukaz(f);
        QTest::mouseClick(f.chkDalsiZajezdy, Qt::LeftButton, {}, QPoint(8, f.chkDalsiZajezdy->height() / 2));
        QVERIFY(f.fraDalsiZajezdy->isEnabled());
        f.lstDalsiZajezdy->item(0)->setSelected(true);
        f.lstDalsiZajezdy->item(1)->setSelected(true);
        zavriOznameni();
        QTest::mouseClick(f.cmdUlozit, Qt::LeftButton);
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(polozky(510).size(), 3);
        QCOMPARE(polozky(511).size(), 3);
        QVERIFY(polozky(510)[0] != polozky(511)[0]);
        QCOMPARE(f.lstDalsiZajezdy->count(), 0);
        QVERIFY(!f.chkDalsiZajezdy->isChecked());
        QVERIFY(!f.chkDalsiZajezdy->isEnabled());
        QVERIFY(!f.fraDalsiZajezdy->isEnabled());
        // A predefined text marks the list changed: closing asks. Without texts the popup
        // holds one empty item.
        QCOMPARE(f.mnuText.size(), 1);
        f.mnuText[0]->trigger();
        QCOMPARE(f.PEdit->TMatrix(4, CenikPopis), QString());
        p.answer(Prompt::Yes);
        QTest::mouseClick(f.cmdKonec, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Provedené změny nebudou zapsány. Pokračovat?"});
        QVERIFY(!f.isVisible());
        QCOMPARE(polozky(Zajezd500).size(), 3);
    }

    // The view: nothing to save, the grid only browses, closing never asks.
    void prohlizeni()
    {
        ScriptedPrompt p;
        frmCenikDefinice f;
        f.setFunkce(3);
        f.setInter(Zajezd500);
        ukaz(f);
        QCOMPARE(f.windowTitle(), QString("Prohlížení slev zájezdu"));
        QCOMPARE(f.PEdit->Edited(), 2);
        QCOMPARE(f.PEdit->Rows(), 1);
        QVERIFY(f.cmdOK->isHidden() && f.cmdUlozit->isHidden());
        QVERIFY(!f.chkDalsiZajezdy->isEnabled() && !f.lstDalsiZajezdy->isEnabled());
        QTest::mouseClick(f.cmdKonec, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(p.shown.isEmpty());
    }

    // The tour editor opens the list of its stored tour: editable, or viewed with the tour.
    void zEditoru_data()
    {
        QTest::addColumn<int>("funkce");
        QTest::addColumn<bool>("slevy");
        QTest::addColumn<QString>("titulek");
        QTest::newRow("price list") << 1 << false << "Aktualizace ceníku zájezdu";
        QTest::newRow("discounts") << 1 << true << "Aktualizace slev zájezdu";
        QTest::newRow("viewed price list") << 2 << false << "Prohlížení ceníku zájezdu";
        QTest::newRow("viewed discounts") << 2 << true << "Prohlížení slev zájezdu";
    }
    void zEditoru()
    {
        QFETCH(int, funkce);
        QFETCH(bool, slevy);
        QFETCH(QString, titulek);
        ScriptedPrompt p;
        frmZajezd z;
        z.Aktualizace(Zajezd500);
        z.setFunkce(funkce);
        ukaz(z);
        QString videno;
        QTimer::singleShot(0, [&videno] {
            if (auto *c = qobject_cast<frmCenikDefinice *>(QApplication::activeModalWidget())) {
                videno = c->windowTitle() + "|" + c->lblKod->text();
                c->close();
            }
        });
        QTest::mouseClick(slevy ? z.cmdSlevy : z.cmdCenik, Qt::LeftButton);
        QCOMPARE(videno, titulek + "|HR01  Makarska");
        QVERIFY(z.isVisible());
        QCOMPARE(z.focusWidget(), funkce == 1 ? static_cast<QWidget *>(z.txtKod) : z.cmdKonec);
        QVERIFY(p.shown.isEmpty());
    }
};

QTEST_MAIN(TestCenik)
#include "tst_cenik.moc"
