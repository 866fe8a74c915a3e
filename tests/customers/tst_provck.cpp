#include <QtTest>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include "DruhaStanice.h"
#include "TestDatabaze.h"
#include "../contracts/VlaknoStanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Kody.h"
#include "ScriptedPrompt.h"
#include "ZakazniciTest.h"
#include "customers/frmProvCK.h"

using namespace ProvCK;

static const char *const Chyba = "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n";
static const char *const Pouzita = "CK je uvedena na cestovních smlouvách. Nelze smazat.";

class TestProvCK : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    static void agentura(int Inter, const QString &Zkratka, const QString &Nazev = QString())
    {
        db().Execute("insert into F_ProvCK (inter, zkratka, nazev) values (?, ?, ?)", {Inter, Zkratka, Nazev});
    }
    static void smlouva(int Inter, const QString &CK)
    {
        db().Execute("insert into K_Smlouva (inter, CK) values (?, ?)", {Inter, CK});
    }
    static QStringList radek(int Inter, const QString &Zkratka, QLatin1StringView Stav)
    {
        QStringList r(PocetSloupcu);
        r[ProvCK::Inter] = Inter ? QString::number(Inter) : QString();
        r[ProvCK::Zkratka] = Zkratka;
        r[ProvCK::Nazev] = "CK " + Zkratka;
        r[ProvCK::Stav] = Stav;
        return r;
    }
    static QStringList tabulka(const QString &Sql)
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset(Sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString().trimmed();
            out << r.join('|');
        }
        return out;
    }
    static QStringList zkratky() { return tabulka("select zkratka from F_ProvCK order by inter"); }
    static QStringList smlouvy() { return tabulka("select inter, CK from K_Smlouva order by inter"); }

private slots:
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup() { m_d.reset(); }

    // Agencies of one code and name are listed by their key, alike on both engines, also under
    // a selection, which the database sorts by name and the grid by code.
    void stejnyNazev()
    {
        for (int i : {904, 902, 903, 901})   // against the order of the keys
            agentura(i, i < 903 ? "AB" : "CD", "Hotel");
        agentura(905, "EF", "Alfa");
        ScriptedPrompt p;
        frmProvCK f;
        ukaz(f, 1);
        const QStringList klice{"901", "902", "903", "904", "905"};
        QCOMPARE(sloupecMrizky(f.PEdit, Inter), klice);
        QString w = "F_ProvCK.Inter > 0";
        emit f.PEdit->Vybrano(w);
        QCOMPARE(sloupecMrizky(f.PEdit, Inter), klice);
    }

    // Rows added, a row added and deleted again, a short PSČ stored and shown trimmed.
    void ulozeni()
    {
        agentura(901, "ALFA", "Alfa tour");
        ScriptedPrompt p;
        frmProvCK f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(f.windowTitle(), QString("Aktualizace cestovních kanceláří"));
        QCOMPARE(g->Rows(), 2);
        const int beta = pridej(g, Zkratka, "BETA");
        zmen(g, beta, Psc, "123");
        zmen(g, beta, Nazev, "Beta s.r.o.");
        const int zruseny = pridej(g, Zkratka, "ZRUSENA");
        g->setRow(zruseny);
        g->setRowSel(zruseny);
        p.answer(Prompt::Yes);
        g->Delete();
        pridej(g, Zkratka, "GAMA");
        uloz(f);
        QCOMPARE(zkratky().size(), 3);
        QCOMPARE(tabulka("select zkratka, nazev, psc from F_ProvCK where zkratka='BETA'"), QStringList{"BETA|Beta s.r.o.|123"});
        QVERIFY(g->TMatrix(beta, Inter).toInt() > 0);
        QVERIFY(!f.Zmeneno());

        f.cmdRef_Click();
        QCOMPARE(g->Rows(), 4);
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TMatrix(r, Zkratka) == "BETA")
                QCOMPARE(g->TMatrix(r, Psc), QString("123"));
        QVERIFY(p.unexpected.isEmpty());
    }

    // A row edited in one cell writes its other cells as they were read: a tab stored in the
    // name, shown as a blank, stays.
    void tabulatorNedotceny()
    {
        agentura(901, "ALFA", "Alfa\ttour");
        ScriptedPrompt p;
        frmProvCK f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->TMatrix(1, Nazev), QString("Alfa tour"));
        zmen(g, 1, Psc, "123");
        uloz(f);
        QCOMPARE(tabulka("select nazev, psc from F_ProvCK where inter=901"), QStringList{"Alfa\ttour|123"});
    }

    // An empty or a shared abbreviation refuses the whole save before anything is written.
    void odmitnuti_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QStringList{"N:", "N:DELTA"} << "Zkratka CK musí být vyplněna. Údaje nebudou uloženy";
        QTest::newRow("blank") << QStringList{"U1:  "} << "Zkratka CK musí být vyplněna. Údaje nebudou uloženy";
        QTest::newRow("stored one, case ignored") << QStringList{"N:DELTA", "N:beta"}
                                                  << "Zkratka CK beta je uvedena vícekrát. Údaje nebudou uloženy";
        QTest::newRow("two new ones") << QStringList{"N:Delta", "N:DELTA "}
                                      << "Zkratka CK Delta je uvedena vícekrát. Údaje nebudou uloženy";
        QTest::newRow("renamed to another's") << QStringList{"U1:Beta"}
                                              << "Zkratka CK Beta je uvedena vícekrát. Údaje nebudou uloženy";
        QTest::newRow("in use, deleted") << QStringList{"N:DELTA", "D1:ALFA"} << Pouzita;
    }
    void odmitnuti()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        agentura(901, "ALFA");
        agentura(902, "BETA");
        smlouva(10, "alfa ");
        QList<QStringList> radky;
        for (const QString &s : rows) {
            const QString stav = s.left(1);
            const int klic = s.mid(1, s.indexOf(':') - 1).toInt();
            const int cislo = klic ? 900 + klic : 0;
            radky << radek(cislo, s.mid(s.indexOf(':') + 1), stav == "N" ? StavRadku::Novy : stav == "U" ? StavRadku::Zmeneny : StavRadku::Smazany);
        }
        const QList<QStringList> puvodni = radky;
        try {
            UlozCK(db(), radky);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, message);
        }
        QCOMPARE(radky, puvodni);
        QCOMPARE(zkratky(), QStringList({"ALFA", "BETA"}));
        QCOMPARE(smlouvy(), QStringList{"10|alfa"});

        // The form says it on its own, and keeps the rows.
        ScriptedPrompt p;
        frmProvCK f;
        ukaz(f, 0);
        const int novy = pridej(f.PEdit, Zkratka, "");
        p.answer(Prompt::Ok);
        uloz(f);
        QCOMPARE(p.texts(), QStringList{"Zkratka CK musí být vyplněna. Údaje nebudou uloženy"});
        QCOMPARE(p.shown[0].title, QString("Aktualizace cestovních kanceláří"));
        QCOMPARE(f.PEdit->TMatrix(novy, Stav), QString("N"));
        QVERIFY(f.Zmeneno());
        QCOMPARE(zkratky().size(), 2);
    }

    // An abbreviation kept as stored is not checked again: a row without one, or with one that
    // another agency holds too (old data), saves a change of another cell.
    void zkratkaJakoUlozena()
    {
        agentura(901, "");
        agentura(902, "ALFA");
        agentura(903, "alfa ");
        QList<QStringList> radky{radek(901, "", StavRadku::Zmeneny), radek(902, "ALFA", StavRadku::Zmeneny)};
        radky[0][Fax] = "777";
        radky[1][Fax] = "778";
        UlozCK(db(), radky);
        QCOMPARE(tabulka("select zkratka, fax from F_ProvCK order by inter"), QStringList({"|777", "ALFA|778", "alfa|"}));
    }

    // A changed abbreviation goes to the contracts with it; two agencies that swap keep theirs.
    void prejmenovani()
    {
        agentura(901, "ALFA");
        agentura(902, "BETA");
        agentura(903, "GAMA");
        smlouva(10, "ALFA");
        smlouva(11, "beta");
        smlouva(12, "GAMA");
        smlouva(13, "");
        QList<QStringList> radky{radek(901, "BETA", StavRadku::Zmeneny), radek(902, "ALFA", StavRadku::Zmeneny),
                                 radek(903, "Gama", StavRadku::Zmeneny)};
        UlozCK(db(), radky);
        QCOMPARE(smlouvy(), QStringList({"10|BETA", "11|ALFA", "12|Gama", "13|"}));
        QCOMPARE(zkratky(), QStringList({"BETA", "ALFA", "Gama"}));
        // With a new agency the counters come before the renamed contracts' rows: a payment on
        // such a contract takes them in that order too (with the contracts first, a deadlock).
        // On the server the save takes no lock on the counters at all: its key is drawn apart.
        radky = {radek(903, "DELTA", StavRadku::Zmeneny), radek(0, "EPSILON", StavRadku::Novy)};
        QList<PrikazSql> zaznam;
        db().Zaznam = &zaznam;
        UlozCK(db(), radky);
        db().Zaznam = nullptr;
        QVERIFY2(prvniZamek(zaznam).startsWith("UPDATE S_Param") != TestDatabaze::postgres(), qPrintable(prvniZamek(zaznam)));
        QCOMPARE(smlouvy(), QStringList({"10|BETA", "11|ALFA", "12|DELTA", "13|"}));
        QCOMPARE(zkratky(), QStringList({"EPSILON", "BETA", "ALFA", "DELTA"}));
    }

    // Another station renames an agency (its contracts follow) after this window read it: a
    // change of another cell of its row keeps the new abbreviation, here and on its contracts.
    void prejmenovaniJinde()
    {
        agentura(901, "ALFA", "Alfa");
        smlouva(10, "ALFA");
        ScriptedPrompt p;
        frmProvCK f;
        ukaz(f, 0);
        auto druha = m_d->databaze.otevri();
        druha->Execute("update F_ProvCK set zkratka='OMEGA', nazev='Omega' where inter=901");
        druha->Execute("update K_Smlouva set CK='OMEGA' where inter=10");
        zmen(f.PEdit, 1, Telefon, "777");
        uloz(f);
        QVERIFY(!f.Zmeneno());
        QCOMPARE(tabulka("select zkratka, nazev, telefon from F_ProvCK"), QStringList{"OMEGA|Omega|777"});
        QCOMPARE(smlouvy(), QStringList{"10|OMEGA"});
        QVERIFY(p.unexpected.isEmpty());
    }

    // Old data hold an abbreviation twice: its contracts are not carried to one of the agencies,
    // the rename is refused and nothing written. Without contracts the rename mends the data.
    void dvojiZkratka()
    {
        agentura(901, "ALFA");
        agentura(902, "alfa ");
        agentura(903, "BETA");
        agentura(904, "BETA");
        smlouva(10, "ALFA");
        QList<QStringList> radky{radek(901, "OMEGA", StavRadku::Zmeneny)};
        const QList<QStringList> puvodni = radky;
        try {
            UlozCK(db(), radky);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Zkratku CK ALFA má více cestovních kanceláří a smlouvy s ní nelze převést "
                                            "na jednu z nich. Údaje nebudou uloženy"));
        }
        QCOMPARE(radky, puvodni);
        QCOMPARE(zkratky(), QStringList({"ALFA", "alfa", "BETA", "BETA"}));
        QCOMPARE(smlouvy(), QStringList{"10|ALFA"});

        radky = {radek(904, "GAMA", StavRadku::Zmeneny)};
        UlozCK(db(), radky);
        QCOMPARE(zkratky(), QStringList({"ALFA", "alfa", "BETA", "GAMA"}));
        QCOMPARE(smlouvy(), QStringList{"10|ALFA"});
    }

    // Deleting an agency named on contracts: refused in the grid for any marked row, and
    // again by the save when a contract came meanwhile.
    void pouzitaCK()
    {
        agentura(901, "ALFA");
        agentura(902, "BETA");
        agentura(903, "GAMA");
        smlouva(10, "BETA");
        ScriptedPrompt p;
        frmProvCK f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        g->setRow(1);
        g->setRowSel(2);
        p.answer(Prompt::Ok);
        g->Delete();
        QCOMPARE(p.texts(), QStringList{Pouzita});
        QCOMPARE(g->TMatrix(1, Stav) + g->TMatrix(2, Stav), QString("XX"));

        p.clear();
        g->setRow(3);
        g->setRowSel(3);
        p.answer(Prompt::Yes);
        g->Delete();
        QCOMPARE(g->TMatrix(3, Stav), QString("D"));
        smlouva(11, "gama");
        p.answer(Prompt::Ok);
        uloz(f);
        QCOMPARE(p.texts().last(), QString(Pouzita));
        QCOMPARE(zkratky().size(), 3);
        db().Execute("delete from K_Smlouva where inter=11");
        uloz(f);
        QCOMPARE(zkratky(), QStringList({"ALFA", "BETA"}));
    }

    // A view window shows what was stored meanwhile when it is activated again, provided it
    // shows some rows; an update window never reads again by itself. The update window gives
    // back its lock, the view none.
    void aktivace()
    {
        ScriptedPrompt p;
        frmProvCK prazdne, aktualizace;
        ukaz(prazdne, 1);
        QCOMPARE(prazdne.windowTitle(), QString("Prohlížení cestovních kanceláří"));
        QVERIFY(!prazdne.cmdSave->isVisible());
        QVERIFY(ZamkniFunkci("ACK", "Aktualizace CK"));
        ukaz(aktualizace, 0);
        agentura(901, "ALFA");
        znovu(prazdne);
        znovu(aktualizace);
        QCOMPARE(prazdne.PEdit->Rows(), 1);
        QCOMPARE(aktualizace.PEdit->Rows(), 1);
        prazdne.cmdRef_Click();
        QCOMPARE(prazdne.PEdit->Rows(), 2);
        agentura(902, "BETA");
        znovu(prazdne);
        QCOMPARE(prazdne.PEdit->Rows(), 3);

        prazdne.close();
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod='ACK'").toInt(), 1);
        aktualizace.close();
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod='ACK'").toInt(), 0);
    }

    // A selection lists the matching agencies; cancelled, all of them by abbreviation.
    void vyber()
    {
        agentura(901, "CCC", "Alfa");
        agentura(902, "AAA", "Cyril");
        agentura(903, "BBB", "Beta");
        ScriptedPrompt p;
        frmProvCK f;
        ukaz(f, 1);
        auto sloupec = [&f](int c) {
            QStringList s;
            for (int r = 1; r < f.PEdit->Rows(); ++r)
                s << f.PEdit->TMatrix(r, c);
            return s;
        };
        QCOMPARE(sloupec(Zkratka), QStringList({"AAA", "BBB", "CCC"}));
        QString podminka = "F_ProvCK.zkratka <> 'AAA'";
        emit f.PEdit->Vybrano(podminka);
        QStringList nazvy = sloupec(Nazev);
        nazvy.sort();
        QCOMPARE(nazvy, QStringList({"Alfa", "Beta"}));
        podminka.clear();
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(sloupec(Zkratka), QStringList({"AAA", "BBB", "CCC"}));
    }
};

KELVOR_TEST_MAIN(TestProvCK)
#include "tst_provck.moc"
