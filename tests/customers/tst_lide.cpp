#include <QtTest>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include "mainwindow/Clenove.h"
#include <QSqlQuery>
#include "DruhaStanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Prava.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "TestFolder.h"
#include "ZakazniciTest.h"
#include "customers/frmLide.h"
#include "customers/SloupceZakazniku.h"
#include "customers/frmZakaznik.h"
#include "helpers/Chyby.h"
#include "helpers/Kody.h"
#include "../contracts/VlaknoStanice.h"
#include <optional>

static const char *const ChybaUlozeni = "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n";

class TestLide : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    static int stav(KelvorEdit *g) { return g->Cols() - 1; }
    static void smaz(KelvorEdit *g, ScriptedPrompt &p, int r)
    {
        g->setRow(r);
        g->setRowSel(r);
        p.answer(Prompt::Yes);
        g->Delete();
    }
    static QStringList prijmeni()
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select prijmeni from F_Zakaz");
        while (q.next())
            out << q.value(0).toString();
        out.sort();
        return out;
    }
    static QStringList stavy(KelvorEdit *g)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TMatrix(r, stav(g));
        return out;
    }
    // Many customers at once, in one transaction.
    static void mnoho(int Pocet, const QString &Rok = QString())
    {
        Transakce t(db());
        for (int i = 0; i < Pocet; ++i) {
            const int k = pridejZakaznika(QString("Zákazník %1").arg(i, 4, 10, QChar('0')));
            if (!Rok.isEmpty())
                db().Execute("update F_Zakaz set " + Rok + "=1 where inter=?", {k});
        }
        t.commit();
    }
    // The mode of the card that the register opens for its current row, and whether the
    // record lock was held meanwhile.
    static std::pair<int, bool> karta(frmLide &f)
    {
        int funkce = -1;
        bool zamek = false;
        QTimer::singleShot(0, [&] {
            if (auto *c = qobject_cast<frmZakaznik *>(QApplication::activeModalWidget())) {
                funkce = c->Funkce();
                zamek = db().Scalar("select count(*) from s_kont where aplikace like 'Akt.z%'").toInt() > 0;
                c->close();
            }
        });
        f.cmdZakaznik_Click();
        return {funkce, zamek};
    }

private slots:
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup()
    {
        Prava::Nastav({});
        m_d.reset();
    }

    // Inserts, updates and deletes in one save; a row added and deleted again sends nothing;
    // a second save sends nothing.
    void ulozeni()
    {
        const int a = pridejZakaznika("Adam", "Jan");
        pridejZakaznika("Bílý", "Petr");
        pridejZakaznika("Cibulka", "Eva");
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(f.windowTitle(), QString("Aktualizace zákazníků"));
        zmen(g, 1, 2, "O'Hara");
        zmen(g, 1, 5, "03.02.1975");
        const int novy = pridej(g, 2, "Nový");
        zmen(g, novy, 3, "Karel");
        smaz(g, p, pridej(g, 2, "Zrušený"));
        smaz(g, p, 3);
        QVERIFY(f.Zmeneno());
        uloz(f);
        QCOMPARE(prijmeni(), QStringList({"Bílý", "Nový", "O'Hara"}));
        QCOMPARE(stavy(g), QStringList(5, "X"));
        QVERIFY(!f.Zmeneno());
        QVERIFY(!g->IsChanged());
        const int klic = g->TMatrix(novy, 0).toInt();
        QSqlQuery q = db().OpenRecordset("select * from F_Zakaz where inter=?", {klic});
        QVERIFY(q.next());
        QCOMPARE(q.value("Jmeno").toString(), QString("Karel"));
        QCOMPARE(q.value("Druh").toString(), QString("V"));
        QCOMPARE(q.value("Rok6").toInt() + q.value("Vedouci").toInt(), 0);
        QCOMPARE(NactiZakaznika(db(), a)->DatNarozeni, QString("03.02.1975"));

        // Nothing is sent again: a change made meanwhile elsewhere stays.
        db().Execute("update F_Zakaz set prijmeni='Jinde' where inter=?", {a});
        uloz(f);
        QCOMPARE(prijmeni(), QStringList({"Bílý", "Jinde", "Nový"}));
        // A new row once saved is updated by its key.
        zmen(g, novy, 2, "Novější");
        uloz(f);
        QCOMPARE(prijmeni(), QStringList({"Bílý", "Jinde", "Novější"}));
        QVERIFY(p.unexpected.isEmpty());
    }

    // A surname typed into its cell longer than the cell takes is cut to it; saved by the
    // access key while the cell is still edited, the register has nothing more to save, and
    // Konec asks nothing.
    void zkratkaUlozi()
    {
        const int a = pridejZakaznika("Adam", "Jan");
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        g->setRow(1);
        g->setCol(2);   // Příjmení
        QTest::keyClick(g->findChild<QTableView *>("flg"), Qt::Key_Return);
        auto *txt = g->findChild<QLineEdit *>("txtEdit");
        QVERIFY(txt->isVisible());
        // Pasted over the old surname.
        txt->selectAll();
        txt->insert(QString(300, u'Ž'));
        QCOMPARE(txt->text().size(), 25);
        QTimer oznameni;
        connect(&oznameni, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                w->close();
        });
        oznameni.start(10);
        QTest::keyClick(txt, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(db().Scalar("select prijmeni from F_Zakaz where inter=?", {a}).toString(), QString(25, u'Ž'));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(g->TMatrix(1, 2), QString(25, u'Ž'));
        QVERIFY(!f.Zmeneno());
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(p.shown.isEmpty());
    }

    // Alt+N reads the register again: the clerk's row stays current, in view and highlighted.
    void nacistRadekVidet()
    {
        mnoho(600);
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        auto *flg = g->findChild<QTableView *>("flg");
        g->setRow(500);
        g->setCol(SeznamZakazniku::Prijmeni);
        const QString prijmeni = g->TMatrix(500, SeznamZakazniku::Prijmeni);
        db().Execute("update F_Zakaz set jmeno='Načten' where inter=?", {g->TMatrix(500, 0).toInt()});
        flg->setFocus();
        flg->scrollToTop();
        QTest::keyClick(flg, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(g->TMatrix(g->Row(), SeznamZakazniku::Jmeno), QString("Načten"));
        QCOMPARE(g->TMatrix(g->Row(), SeznamZakazniku::Prijmeni), prijmeni);
        const QModelIndex i = flg->model()->index(g->Row(), SeznamZakazniku::Prijmeni);
        QVERIFY(flg->viewport()->rect().contains(flg->visualRect(i)));
        QVERIFY(flg->selectionModel()->isSelected(i));
        QVERIFY(p.shown.isEmpty());
    }

    // Customers of one surname come in the order of their keys on both engines, whatever their
    // first names and the order they were written in.
    void stejnaPrijmeni()
    {
        const std::pair<int, const char *> zakaznici[] = {{50, "Adam"}, {7, "Zdeněk"}, {30, ""}, {12, "Čeněk"}};
        for (const auto &[inter, jmeno] : zakaznici)
            pridejZakaznika("Novák", jmeno, "V", inter);
        pridejZakaznika("Adámek", "Jan", "V", 60);
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 0);
        QList<int> klice;
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            klice << f.PEdit->TMatrix(r, 0).toInt();
        QCOMPARE(klice, QList<int>({60, 7, 12, 30, 50}));
    }

    // A line break pasted into a cell is a blank; saved by the access key, the row's other cells
    // are written as they were read: a tab the clerk never touched stays, every text the same.
    void tabulatorNedotceny()
    {
        using namespace SeznamZakazniku;
        const QStringList pole = {"pas", "prijmeni", "jmeno", "titul", "mistonarozeni", "rcislo", "ulice", "mesto",
                                  "telefon", "telefon2", "email", "firma", "pozn"};
        const QStringList texty = {"P\t1", "Nová\tková", "Eva", "\tIng.", "Brno\r\nsever", "\t", "Dlouhá\t1",
                                   "Praha\n1", "111\t222", "\r", "a@b.cz\t", "Firma\t\ts.r.o.", "první\tdruhá"};
        pridejZakaznika("Adam", "Jan");
        const int a = pridejZakaznika("Nová", "Eva");
        QStringList prirazeni;
        for (const QString &p : pole)
            prirazeni << p + "=?";
        QVariantList hodnoty(texty.cbegin(), texty.cend());
        db().Execute("update F_Zakaz set " + prirazeni.join(", ") + " where inter=?", hodnoty << a);
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        int r = 1;
        while (g->TMatrix(r, Inter).toInt() != a)
            ++r;
        QCOMPARE(g->TMatrix(r, Prijmeni), "Nová ková");
        g->setRow(r);
        g->setCol(Jmeno);
        QTest::keyClick(g->findChild<QTableView *>("flg"), Qt::Key_Return);
        auto *txt = g->findChild<QLineEdit *>("txtEdit");
        QVERIFY(txt->isVisible());
        txt->selectAll();
        QApplication::clipboard()->setText("Eva\r\nMarie");
        QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
        QTimer oznameni;
        connect(&oznameni, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                w->close();
        });
        oznameni.start(10);
        QTest::keyClick(txt, Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!f.Zmeneno());
        QSqlQuery q = db().OpenRecordset("select " + pole.join(", ") + " from F_Zakaz where inter=?", {a});
        QVERIFY(q.next());
        QStringList ulozene;
        for (int i = 0; i < pole.size(); ++i)
            ulozene << q.value(i).toString();
        QStringList cekane = texty;
        cekane[2] = "Eva Marie";
        QCOMPARE(ulozene, cekane);
        QCOMPARE(g->TMatrix(r, Prijmeni), "Nová ková");
        QVERIFY(p.unexpected.isEmpty());
    }

    // A failure at the third row rolls everything back and keeps the rows; a retry sends them all.
    void chybaUlozeni()
    {
        pridejZakaznika("Adam");
        pridejZakaznika("Bílý");
        pridejZakaznika("Cibulka");
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        zmen(g, 1, 3, "Jan");
        zmen(g, 2, 3, "Petr");
        zmen(g, 3, 5, "31.02.1975");
        const int novy = pridej(g, 2, "Nový");
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(p.shown.size(), 1);
        QVERIFY(p.shown[0].text.startsWith(ChybaUlozeni));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
        QCOMPARE(db().Scalar("select count(*) from F_Zakaz where jmeno<>''").toInt(), 0);
        QCOMPARE(stavy(g), QStringList({"U", "U", "U", "N"}));
        QVERIFY(g->TMatrix(novy, 0).isEmpty());
        QVERIFY(f.Zmeneno());
        QVERIFY(!db().inTransaction());

        zmen(g, 3, 5, "28.02.1975");
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(prijmeni().size(), 4);
        QCOMPARE(db().Scalar("select count(*) from F_Zakaz where jmeno in ('Jan', 'Petr')").toInt(), 2);
    }

    // The delete guard checks every marked row; the save checks each deleted row again.
    void mazani()
    {
        const int a = pridejZakaznika("Adam");
        const int b = pridejZakaznika("Bílý");
        pridejZakaznika("Cibulka");
        db().Execute("insert into k_smlouvacestujici (inter, poradi, interzak) values (1, 1, ?)", {b});
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        g->setRow(1);
        g->setRowSel(2);
        p.answer(Prompt::Ok);
        g->Delete();
        QCOMPARE(p.texts(), QStringList{"Zákazník je zapsán v zájezdech. Nelze smazat."});
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);
        QCOMPARE(stavy(g), QStringList({"X", "X", "X"}));

        p.clear();
        smaz(g, p, 1);
        QCOMPARE(stavy(g), QStringList({"D", "X", "X"}));
        db().Execute("insert into k_smlouvacestujici (inter, poradi, interzak) values (2, 1, ?)", {a});
        p.answer(Prompt::Ok);
        uloz(f);
        QVERIFY(p.texts().last().startsWith(QString(ChybaUlozeni) + "Zákazník Adam je zapsán v zájezdech."));
        QCOMPARE(prijmeni().size(), 3);
        // With every row deleted the buttons find no customer.
        p.clear();
        g->setRow(2);
        g->setRowSel(3);
        db().Execute("delete from k_smlouvacestujici");
        p.answer(Prompt::Yes);
        g->Delete();
        QCOMPARE(stavy(g), QStringList(3, "D"));
        p.answer(Prompt::Ok);
        f.cmdZajezdy_Click();
        QCOMPARE(p.texts().last(), QString("Žádný záznam"));
    }

    // A contract's save holds the rows of its customers (it writes their flags) to its commit:
    // the register's deletion of one of them waits for it, then finds him on the contract and is
    // refused. On the server the save is held open with its traveller written; on SQLite it
    // commits first.
    void smazaniPriUlozeniSmlouvy()
    {
        const int k = pridejZakaznika("Souběžný");
        auto smlouva = m_d->databaze.otevri(), dohled = m_d->databaze.otevri();
        std::optional<Transakce> t(std::in_place, *smlouva);
        smlouva->Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak) values (600, 0, ?)", {k});
        smlouva->Execute("update F_Zakaz set Vedouci=1 where Inter=?", {k});
        QString odmitnuti;
        const auto smaz = [&] {
            QList<QStringList> radky{QStringList(RegistrZakazniku::PocetSloupcu)};
            radky[0][SeznamZakazniku::Inter] = QString::number(k);
            radky[0][SeznamZakazniku::Prijmeni] = "Souběžný";
            radky[0][RegistrZakazniku::Stav] = StavRadku::Smazany;
            try {
                UlozRadky(*m_d->databaze.otevri(), radky, {}, PrikazZakaznika);
            } catch (const KelvorError &e) {
                odmitnuti = e.Description;
            }
        };
        if (!TestDatabaze::postgres()) {
            t->commit();
            smaz();
        } else {
            VlaknoStanice registr(smaz);
            QVERIFY(dockejNaZamek(*dohled, 1));
            t->commit();
            QVERIFY(registr.skonci());
        }
        QCOMPARE(odmitnuti, QString("Zákazník Souběžný je zapsán v zájezdech. Nelze smazat."));
        QCOMPARE(db().Scalar("select count(*) from F_Zakaz where Inter=?", {k}).toInt(), 1);
    }

    // Over 1000 customers only this and last year's travellers load, when there are any.
    void tisicZakazniku_data()
    {
        QTest::addColumn<int>("customers");
        QTest::addColumn<int>("travellers");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("rows");
        QTest::newRow("1000") << 1000 << 0 << 2026 << 1000;
        QTest::newRow("1001, nobody travelled") << 1001 << 0 << 2026 << 1001;
        QTest::newRow("1001") << 1001 << 3 << 2026 << 6;
        QTest::newRow("a year ending in 0") << 1001 << 3 << 2030 << 6;
    }
    void tisicZakazniku()
    {
        QFETCH(int, customers);
        QFETCH(int, travellers);
        QFETCH(int, year);
        QFETCH(int, rows);
        FixedClock c(QDate(year, 6, 1));
        mnoho(customers);
        if (travellers > 0) {
            db().Execute(QString("update F_Zakaz set rok%1=1 where inter in (select inter from F_Zakaz order by inter limit %2)")
                             .arg(year % 10).arg(travellers));
            db().Execute(QString("update F_Zakaz set rok%1=1 where inter in (select inter from F_Zakaz order by inter desc limit %2)")
                             .arg((year - 1) % 10).arg(travellers));
        }
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 1);
        QCOMPARE(f.PEdit->Rows() - 1, rows);
        QCOMPARE(f.PEdit->WhereText(), travellers ? QString("Výběr pro:  %1=A nebo %2=A").arg(year).arg(year - 1) : QString());
        QCOMPARE(f.PEdit->TMatrix(0, 16 + year % 10), QString::number(year));
        QCOMPARE(f.PEdit->TMatrix(0, 16 + (year - 1) % 10), QString::number(year - 1));
    }

    void vyber()
    {
        pridejZakaznika("Adam");
        pridejZakaznika("Bílý");
        pridejZakaznika("Cizí", "", "C");
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 1);
        QCOMPARE(f.PEdit->Rows(), 3);
        QString podminka = "F_Zakaz.prijmeni = 'Cizí'";
        emit f.PEdit->Vybrano(podminka);
        QVERIFY(podminka.isEmpty());
        QCOMPARE(f.PEdit->Rows(), 3);
        podminka = "F_Zakaz.prijmeni = 'Bílý'";
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(f.PEdit->Rows(), 2);
        podminka.clear();
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(f.PEdit->Rows(), 3);
    }

    // The views read their rows again when the user comes back; the own customers' view only
    // when it shows some.
    void aktivace()
    {
        ScriptedPrompt p;
        frmLide vlastni, provizni;
        ukaz(vlastni, 1);
        ukaz(provizni, 3);
        pridejZakaznika("Adam");
        pridejZakaznika("Cizí", "", "C");
        znovu(vlastni);
        znovu(provizni);
        QTRY_COMPARE(provizni.PEdit->Rows(), 2);
        QTest::qWait(150);
        QCOMPARE(vlastni.PEdit->Rows(), 1);
        vlastni.cmdRef_Click();
        QCOMPARE(vlastni.PEdit->Rows(), 2);
        pridejZakaznika("Bílý");
        znovu(vlastni);
        QTRY_COMPARE(vlastni.PEdit->Rows(), 3);
    }

    // The card from a view: for update under the record lock, unless a live station works in
    // the update register or the login may not update customers.
    void karta_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("free") << "" << 1 << "";
        QTest::newRow("second station") << "PC2" << 2
                                         << "Uživatel eva na stanici 'PC2' pracuje v aktualizaci zákazníků.\n Povoleno pouze prohlížení zákazníka.";
        QTest::newRow("dead station") << "PC9" << 1 << "";
        QTest::newRow("this station") << "PC1" << 2
                                      << "Uživatel jan na stanici 'PC1' pracuje v aktualizaci zákazníků.\n Povoleno pouze prohlížení zákazníka.";
        QTest::newRow("no right") << "no right" << 2 << "";
    }
    void karta()
    {
        QFETCH(QString, holder);
        QFETCH(int, mode);
        QFETCH(QString, message);
        // From the commission view too, the lock of the own customers' register decides.
        pridejZakaznika("Adam", "", "C");
        std::unique_ptr<DruhaStanice> pc2;
        if (holder == "PC2") {
            pc2 = std::make_unique<DruhaStanice>(m_d->databaze, "PC2", "eva", "AZ", "Aktualizace zákazníků");
            QVERIFY(pc2->ok());
        } else if (holder == "PC9") {
            db().Execute("insert into s_kont (stanice, login, aplkod, aplikace) values ('PC9', 'karel', 'AZ', 'Aktualizace zákazníků')");
        } else if (holder == "PC1") {
            QVERIFY(ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        } else if (holder == "no right") {
            Prava::Nastav({"mnuAktZak"});
        }
        ScriptedPrompt p;
        if (!message.isEmpty())
            p.answer(Prompt::Ok);
        frmLide f;
        ukaz(f, 3);
        f.PEdit->setRow(1);
        const auto [funkce, zamek] = karta(f);
        QCOMPARE(funkce, mode);
        QCOMPARE(zamek, mode == 1);
        QCOMPARE(p.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplikace like 'Akt.z%'").toInt(), 0);
    }

    // The card's reading fails (the table gone from under a kept statement on SQLite, held by
    // another station past the wait on the server): the command says so, in Czech first, with no
    // statement in it, whether the register reads the customer or the card does (no right).
    void kartaNelzeNacist_data()
    {
        QTest::addColumn<bool>("bezPrava");
        QTest::addColumn<QString>("uvod");
        QTest::newRow("register reads") << false << "";
        QTest::newRow("card reads") << true << "Údaje zákazníka nelze načíst.\n";
    }
    void kartaNelzeNacist()
    {
        QFETCH(bool, bezPrava);
        QFETCH(QString, uvod);
        if (bezPrava)
            Prava::Nastav({"mnuAktZak"});
        pridejZakaznika("Adam", "", "C");
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 3);
        f.PEdit->setRow(1);
        karta(f); // the card read once: its statement is kept
        const bool server = db().engine() == Database::PostgreSQL;
        const auto jina = m_d->databaze.otevri();
        if (server) {
            db().Execute("SET lock_timeout = 200");
            jina->Execute("BEGIN");
            jina->Execute("LOCK TABLE F_Zakaz IN ACCESS EXCLUSIVE MODE");
        } else {
            jina->Execute("ALTER TABLE F_Zakaz RENAME TO F_Zakaz_jinde");
        }
        p.answer(Prompt::Ok);
        karta(f);
        if (server) {
            jina->Execute("ROLLBACK");
            db().Execute("SET lock_timeout = 0");
        } else {
            jina->Execute("ALTER TABLE F_Zakaz_jinde RENAME TO F_Zakaz");
        }
        const QString zprava = p.texts().value(0);
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(zprava, uvod + (server ? Chyba::DrziJinaStanice : Chyba::DatabazeOdmitla));
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplikace like 'Akt.z%'").toInt(), 0);
    }

    // Labels and envelopes go to the document engine with the grid's condition.
    void tisk()
    {
        Formulare::Registruj("frmTisk", [] { return new FalesnyDokument; });
        pridejZakaznika("Adam");
        ScriptedPrompt p;
        frmLide f;
        ukaz(f, 3);
        FalesnyDokument::volani().clear();
        f.Popup_TiskLide->findChild<QAction *>("Popup_TiskLideSti")->trigger();
        f.PEdit->setWhere("F_Zakaz.prijmeni = 'Adam'");
        f.Popup_TiskLide->findChild<QAction *>("Popup_TiskLideObv")->trigger();
        QCOMPARE(FalesnyDokument::volani(), QStringList({"Where ", "Run 2 0", "exec",
                                                 "Where F_Zakaz.prijmeni = 'Adam'", "Run 11 3"}));
    }

    // An update mode gives back the lock it was opened under; a view takes none and gives none.
    void zamekRegistru()
    {
        ScriptedPrompt p;
        auto drzi = [](const QString &kod) { return db().Scalar("select count(*) from s_kont where aplkod=?", {kod}).toInt(); };
        QVERIFY(ZamkniFunkci("AZp", "Aktualizace provizních zákazníků"));
        QVERIFY(ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        {
            frmLide f;
            ukaz(f, 3);
            f.close();
        }
        QCOMPARE(drzi("AZp"), 1);
        {
            frmLide f;
            ukaz(f, 2);
            f.close();
        }
        QCOMPARE(drzi("AZp"), 0);
        QCOMPARE(drzi("AZ"), 1);
        // Unsaved changes: No keeps the window and its lock.
        frmLide f;
        ukaz(f, 0);
        pridej(f.PEdit, 2, "Nový");
        p.answer(Prompt::No);
        f.close();
        QVERIFY(f.isVisible());
        QCOMPARE(drzi("AZ"), 1);
        p.answer(Prompt::Yes);
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(drzi("AZ"), 0);
        QCOMPARE(p.texts(), QStringList(2, "Provedené změny nebudou zapsány. Pokračovat?"));
    }
};

KELVOR_TEST_MAIN(TestLide)
#include "tst_lide.moc"
