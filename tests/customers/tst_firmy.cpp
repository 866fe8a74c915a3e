#include <QtTest>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include "DruhaStanice.h"
#include "TestDatabaze.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Kody.h"
#include "ScriptedPrompt.h"
#include "ZakazniciTest.h"
#include "customers/frmFirmy.h"

using namespace Firmy;

static const char *const SpatnyUcet = "Špatně zadaný účet. Pokračovat?";
static const QString Dobry = "2000145399", Spatny = "2000145398";

class TestFirmy : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    static void firma(int Inter, const QString &Nazev, const QString &Ucet = QString())
    {
        db().Execute("insert into F_Organ (inter, nazev, sleva, ucet) values (?, ?, 5, ?)", {Inter, Nazev, Ucet});
    }
    // Types a text into a cell as the user does, ended by Enter.
    static void pis(KelvorEdit *g, int r, int c, const QString &text)
    {
        // The saved notice may have taken the activation.
        g->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(g->window()));
        g->setRow(r);
        g->setCol(c);
        g->findChild<QTableView *>("flg")->setFocus();
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        if (text.isEmpty()) {
            // Enter opens the editor with the cell's text, which is then deleted.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            auto *t = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(t);
            t->selectAll();
            QTest::keyClick(t, Qt::Key_Delete);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

private slots:
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup() { m_d.reset(); }

    // The account number is checked as it is typed: a wrong one is kept only when the user
    // says so, else the cell keeps its text; the prefix and the bank code are not checked.
    void ucet_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");
        QTest::newRow("valid") << int(Ucet) << Dobry << 0 << Dobry << Dobry;
        QTest::newRow("wrong check digit, Yes") << int(Ucet) << Spatny << int(Prompt::Yes) << Spatny << Spatny;
        QTest::newRow("wrong check digit, No") << int(Ucet) << Spatny << int(Prompt::No) << "19" << "19";
        QTest::newRow("letters, No") << int(Ucet) << "12a" << int(Prompt::No) << "19" << "19";
        QTest::newRow("emptied") << int(Ucet) << "" << 0 << "" << "";
        QTest::newRow("prefix") << int(PredUcet) << "123457" << 0 << "123457" << "19";
        QTest::newRow("bank code") << int(KodB) << "12a" << 0 << "12a" << "19";
    }
    void ucet()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        firma(901, "Alfa", "19");
        ScriptedPrompt p;
        if (answer)
            p.answer(answer);
        frmFirmy f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->TMatrix(1, Ucet), QString("19"));
        pis(g, 1, column, typed);
        QCOMPARE(g->TMatrix(1, column), cell);
        QCOMPARE(p.texts(), answer ? QStringList{SpatnyUcet} : QStringList());
        if (answer) {
            QCOMPARE(p.shown[0].title, QString("Kontrola na správnost účtu"));
            QCOMPARE(p.shown[0].buttons, Prompt::YesNo);
            QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        }
        QCOMPARE(g->TMatrix(1, Stav), QString(answer == Prompt::No ? "X" : "U"));
        uloz(f);
        QCOMPARE(db().Scalar("select ucet from F_Organ where inter=901").toString().trimmed(), stored);
        QVERIFY(p.unexpected.isEmpty());
    }

    // A new row starts with no discount and is stored so; a discount out of range is refused
    // as it is typed and by the save.
    void sleva()
    {
        ScriptedPrompt p;
        frmFirmy f;
        ukaz(f, 0);
        QCOMPARE(f.windowTitle(), QString("Aktualizace firem"));
        KelvorEdit *g = f.PEdit;
        g->Add();
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TMatrix(1, Sleva), QString("0"));
        QCOMPARE(g->TMatrix(1, Stav), QString("N"));
        pis(g, 1, Nazev, "Nova");
        uloz(f);
        QCOMPARE(db().Scalar("select sleva from F_Organ where nazev='Nova'").toInt(), 0);
        QCOMPARE(db().Scalar("select count(*) from F_Organ where sleva=0").toInt(), 1);

        p.answer(Prompt::Ok);
        pis(g, 1, Sleva, "101");
        QCOMPARE(p.texts(), QStringList{ChybnaSleva});
        QCOMPARE(g->TMatrix(1, Sleva), QString("0"));
        pis(g, 1, Sleva, "100");
        uloz(f);
        QCOMPARE(db().Scalar("select sleva from F_Organ where nazev='Nova'").toInt(), 100);

        for (const char *s : {"101", "-1", "5.5", "x"}) {
            QList<QStringList> radky{QStringList(PocetSloupcu)};
            radky[0][Nazev] = "Jiná";
            radky[0][Sleva] = s;
            radky[0][Stav] = StavRadku::Novy;
            bool odmitnuto = false;
            try {
                UlozFirmy(db(), radky);
            } catch (const KelvorError &e) {
                odmitnuto = e.Description == ChybnaSleva;
            }
            QVERIFY(odmitnuto);
        }
        QCOMPARE(db().Scalar("select count(*) from F_Organ").toInt(), 1);
    }

    // A stored discount beyond 0 to 100 stays while its row is changed in another cell; one
    // typed in its place is checked.
    void slevaJakoUlozena()
    {
        db().Execute("insert into F_Organ (inter, nazev, sleva) values (901, 'Stará', -1)");
        QList<QStringList> radky{QStringList(PocetSloupcu)};
        radky[0][Inter] = "901";
        radky[0][Nazev] = "Nová";
        radky[0][Sleva] = "-1";
        radky[0][Stav] = StavRadku::Zmeneny;
        UlozFirmy(db(), radky, {{Nazev}});
        QCOMPARE(db().Scalar("select nazev from F_Organ where inter=901").toString(), QString("Nová"));
        QCOMPARE(db().Scalar("select sleva from F_Organ where inter=901").toInt(), -1);
        radky[0][Sleva] = "-2";
        radky[0][Stav] = StavRadku::Zmeneny;
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozFirmy(db(), radky, {{Sleva}}));
        QCOMPARE(db().Scalar("select sleva from F_Organ where inter=901").toInt(), -1);
    }

    // Companies of one name are listed by their key, alike on both engines, also under a selection.
    void stejnyNazev()
    {
        for (int i : {904, 902, 903, 901})   // against the order of the keys
            firma(i, "Hotel");
        firma(905, "Alfa");
        ScriptedPrompt p;
        frmFirmy f;
        ukaz(f, 1);
        const QStringList klice{"905", "901", "902", "903", "904"};
        QCOMPARE(sloupecMrizky(f.PEdit, Inter), klice);
        QString w = "F_Organ.Sleva = 5";
        emit f.PEdit->Vybrano(w);
        QCOMPARE(sloupecMrizky(f.PEdit, Inter), klice);
    }

    // A discount not stored is an empty cell on both engines.
    void slevaNeulozena()
    {
        db().Execute("insert into F_Organ (inter, nazev) values (901, 'Bez slevy')");
        ScriptedPrompt p;
        frmFirmy f;
        ukaz(f, 1);
        QCOMPARE(f.PEdit->TMatrix(1, Nazev), "Bez slevy");
        QCOMPARE(f.PEdit->TMatrix(1, Sleva), QString());
    }

    // A tab within a stored text shows as a blank and moves no cell; a line break and a return
    // stay in their cell. A save writes the rows not edited back unchanged, and an edited row's
    // cells not edited as they were read.
    void tabulatorVTextu()
    {
        const QStringList pole = {"Nazev", "Jmeno", "Ulice", "Mesto", "PSC", "Telefon", "Fax"};
        const QList<QStringList> firmy = {
            {"Alfa", "Jan", "Dlouhá 1", "Praha", "11000", "111", "222"},
            {"Tab\tuvnitř", "\tchata", "Jiná\r\n2", "Brno\n", "60200", "+420 123", "\r"},
            {"Konec\t", "řádek\nzalomený", "návrat\rvozíku", "\t\t", "11000", "\t", "+420 123"},
        };
        for (int i = 0; i < firmy.size(); ++i)
            db().Execute("insert into F_Organ (inter, nazev, jmeno, ulice, mesto, psc, telefon, fax, sleva) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?, 5)",
                         {901 + i, firmy[i][0], firmy[i][1], firmy[i][2], firmy[i][3], firmy[i][4], firmy[i][5],
                          firmy[i][6]});
        ScriptedPrompt p;
        frmFirmy f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->Rows(), 1 + int(firmy.size()));
        const int sloupce[] = {Nazev, Jmeno, Ulice, Mesto, Psc, Telefon, Fax};
        for (int r = 1; r < g->Rows(); ++r) {
            const int i = g->TMatrix(r, Inter).toInt() - 901;
            for (int k = 0; k < pole.size(); ++k) {
                QString cekany = firmy[i][k];
                cekany.replace('\t', ' ');
                QCOMPARE(g->TMatrix(r, sloupce[k]), k == 4 ? cekany.trimmed() : cekany);
            }
            QCOMPARE(g->TMatrix(r, Stav), QString("X"));
        }
        // The first company edited and one with tabs in cells not edited, their rows saved alone:
        // the tabs stay.
        const auto radek = [g](const char *Klic) {
            int r = 1;
            while (g->TMatrix(r, Inter) != Klic)
                ++r;
            return r;
        };
        pis(g, radek("901"), Jmeno, "Petr");
        pis(g, radek("903"), Fax, "333");
        uloz(f);
        QVERIFY(!f.Zmeneno());
        QSqlQuery q = db().OpenRecordset("select inter, " + pole.join(", ") + " from F_Organ order by inter");
        for (int i = 0; i < firmy.size(); ++i) {
            QVERIFY(q.next());
            QStringList ulozena;
            for (int k = 0; k < pole.size(); ++k)
                ulozena << q.value(k + 1).toString();
            ulozena[4] = ulozena[4].trimmed();
            QStringList cekana = firmy[i];
            if (i == 0)
                cekana[1] = "Petr";
            if (i == 2)
                cekana[6] = "333";
            QCOMPARE(ulozena, cekana);
        }
        QVERIFY(p.unexpected.isEmpty());
    }

    // The last column, the bank code, keeps the tab stored in it when the row is saved for a
    // name typed into its cell and saved by Alt+U while the editor is open.
    void tabulatorVPoslednimSloupci()
    {
        db().Execute("insert into F_Organ (inter, nazev, sleva, kodb) values (901, 'Alfa', 5, ?)", {"1\t2"});
        ScriptedPrompt p;
        frmFirmy f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->TMatrix(1, KodB), QString("1 2"));
        g->setRow(1);
        g->setCol(Nazev);
        g->findChild<QTableView *>("flg")->setFocus();
        for (const char ch : {'G', 'a', 'm', 'a'})
            QTest::keyClick(QApplication::focusWidget(), ch);
        ulozZkratkou(f, QApplication::focusWidget());
        QSqlQuery q = db().OpenRecordset("select nazev, kodb from F_Organ where inter=901");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Gama"));
        QCOMPARE(q.value(1).toString().trimmed(), QString("1\t2"));
        QVERIFY(p.unexpected.isEmpty());
    }

    // The name's editor opened with Space and left with Enter, nothing typed, over a line break or
    // tab of any kind: the row is marked changed, yet Alt+U writes the stored text back byte for
    // byte; a name the clerk changed is stored on one line.
    void editorBezZmeny_data()
    {
        QTest::addColumn<QString>("zlom");
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR LF") << "\r\n";
        QTest::newRow("lone CR") << "\r";
        QTest::newRow("tab") << "\t";
        QTest::newRow("line separator") << QString(QChar(0x2028));
    }
    void editorBezZmeny()
    {
        QFETCH(QString, zlom);
        const QString nedotceny = "LF" + zlom + "řádek", zmeneny = "Druhá" + zlom + "firma";
        firma(901, nedotceny);
        firma(902, zmeneny);
        ScriptedPrompt p;
        frmFirmy f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        auto *flg = g->findChild<QTableView *>("flg");
        for (const int r : {1, 2}) {
            g->setRow(r);
            g->setCol(Nazev);
            flg->setFocus();
            QTest::keyClick(flg, Qt::Key_Space);
            auto *txt = g->findChild<QLineEdit *>("txtEdit");
            QVERIFY(txt->isVisible());
            if (g->TMatrix(r, Inter) == "902") {
                txt->end(false);
                QTest::keyClick(txt, Qt::Key_X);
            }
            QTest::keyClick(txt, Qt::Key_Return);
            QCOMPARE(g->TMatrix(r, Stav), QString("U"));
        }
        QVERIFY(f.Zmeneno());
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                w->close();
        });
        QTest::keyClick(flg, Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!f.Zmeneno());
        const auto nazev = [](int Inter) {
            return db().Scalar("select nazev from F_Organ where inter=?", {Inter}).toString();
        };
        QCOMPARE(nazev(901), nedotceny);
        QCOMPARE(nazev(902), "Druhá firmax");
        QVERIFY(p.unexpected.isEmpty());
    }

    // Labels and envelopes of the companies go to the document engine with the grid's condition.
    void tisk()
    {
        Formulare::Registruj("frmTisk", [] { return new FalesnyDokument; });
        firma(901, "Alfa");
        ScriptedPrompt p;
        frmFirmy f;
        ukaz(f, 1);
        QCOMPARE(f.windowTitle(), QString("Prohlížení firem"));
        QVERIFY(!f.cmdOK->isVisible());
        QVERIFY(f.cmdTiskP->isVisible());
        FalesnyDokument::volani().clear();
        f.Popup_TiskFirmy->findChild<QAction *>("Popup_TiskFirmySti")->trigger();
        f.PEdit->setWhere("F_Organ.nazev = 'Alfa'");
        f.Popup_TiskFirmy->findChild<QAction *>("Popup_TiskFirmyObx")->trigger();
        QCOMPARE(FalesnyDokument::volani(), QStringList({"Where ", "Run 4 0", "exec",
                                                 "Where F_Organ.nazev = 'Alfa'", "Run 12 4"}));
    }

    // The update window gives back "AF" when it closes; the view gives back nothing.
    void zamek()
    {
        ScriptedPrompt p;
        auto drzi = [] { return db().Scalar("select count(*) from s_kont where aplkod='AF'").toInt(); };
        QVERIFY(ZamkniFunkci("AF", "Aktualizace firem"));
        {
            frmFirmy f;
            ukaz(f, 1);
            f.close();
        }
        QCOMPARE(drzi(), 1);
        frmFirmy f;
        ukaz(f, 0);
        f.close();
        QCOMPARE(drzi(), 0);
    }
};

KELVOR_TEST_MAIN(TestFirmy)
#include "tst_firmy.moc"
