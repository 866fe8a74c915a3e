#include <QtTest>
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include "DruhaStanice.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include "core/data/Database.h"
#include "mainwindow/EditorMrizky.h"
#include "core/data/Heslo.h"
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestFolder.h"
#include "core/frmLogin.h"
#include "mainwindow/frmUzivatele.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/RegistraceSpravy.h"
#include <QAction>

static const char *const Titulek = "Aktualizace uživatelů a přístupů";
static const char *const Neulozeno = "Provedené změny nebudou zapsány. Pokračovat?";

class TestUzivatele : public QObject
{
    Q_OBJECT
    // One database for the program, its users, rights and stations set anew for each test: on the
    // server a fresh database costs a connection of its own, the larger part of a test's time.
    std::unique_ptr<TestDatabaze> m_databaze;
    QString m_hashAdmin, m_hashNovak;   // made once: a hash takes its time by design

    static QString bunka(QTableWidget *t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }
    static int radek(QTableWidget *t, int c, const QString &text)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (bunka(t, r, c) == text)
                return r;
        return -1;
    }
    static QString heslo(const QString &login)
    {
        return db().Scalar("select pristup from s_users where login=?", {login}).toString();
    }
    static QStringList prava(const QString &login)
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select kodfunkce from s_prist where login=? order by kodfunkce", {login});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static QStringList loginy()
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select login from s_users order by login");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Types into a cell of the users grid as a user does: a key opens the editor, Enter commits.
    static void napis(frmUzivatele &f, int r, int c, const QString &text)
    {
        f.flg->setCurrentCell(r, c);
        QTest::keyClick(f.flg, text.at(0).toLatin1());
        QTest::keyClicks(f.txtedit, text.mid(1));
        QTest::keyClick(f.txtedit, Qt::Key_Return);
    }
    // A double click on a function of the rights grid.
    static void prepni(frmUzivatele &f, const QString &funkce)
    {
        const int r = radek(f.flgF, 0, funkce);
        QVERIFY(r >= 0);
        const QPoint bod = f.flgF->visualItemRect(f.flgF->item(r, 0)).center();
        QTest::mouseClick(f.flgF->viewport(), Qt::LeftButton, {}, bod);
        QTest::mouseDClick(f.flgF->viewport(), Qt::LeftButton, {}, bod);
    }
    static QString pristup(frmUzivatele &f, const QString &funkce) { return bunka(f.flgF, radek(f.flgF, 0, funkce), 1); }

private slots:
    void initTestCase()
    {
        m_hashAdmin = HashHesla("tajne");
        m_hashNovak = HashHesla("heslo1");
        m_databaze = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_databaze->nastavJakoDb();
    }
    void cleanupTestCase()
    {
        m_databaze.reset();
    }
    // Station PC1 signed in as "admin", alone, as DataStanice signs it in.
    void init()
    {
        App::Stanice = "PC1";
        App::Login = "admin";
        App::TmpSuffix = "admin";
        db().Execute("delete from s_kont");
        PrihlasStanici();
        db().Execute("delete from s_users");
        db().Execute("delete from s_prist");
        db().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values (?, 'Adam Admin', '', ?), (?, 'Jan Novák', '', ?)",
                     {"admin", m_hashAdmin, "novak", m_hashNovak});
        db().Execute("insert into s_prist (login, kodfunkce) values ('novak', 'prokat'), ('Novak', 'archobn')");
    }
    void cleanup()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
    }

    // The save of users and rights, without the form: what it writes, what it refuses, and
    // that a refusal writes nothing and leaves the rows as they were.
    void ulozeni_data()
    {
        QTest::addColumn<QStringList>("uzivatele");   // login|password|name|key|state
        QTest::addColumn<int>("radekPristupu");
        QTest::addColumn<QStringList>("pristupy");    // code|change
        QTest::addColumn<QString>("chyba");
        QTest::addColumn<QStringList>("ulozeni");     // login|name|password of every user, as stored
        QTest::addColumn<QStringList>("prava");       // login:code of every denied function
        const QStringList oba = {"admin|Adam Admin|tajne", "novak|Jan Novák|heslo1"};
        const QStringList puvodniPrava = {"Novak:archobn", "novak:prokat"};
        auto nic = QStringList();
        QTest::newRow("new user") << QStringList{"admin||Adam Admin|admin|X", "petr|pw|Petr Malý||N", "||||D"} << -1 << nic
                                  << "" << QStringList{"admin|Adam Admin|tajne", "novak|Jan Novák|heslo1", "petr|Petr Malý|pw"}
                                  << puvodniPrava;
        QTest::newRow("renamed user takes his rights")
            << QStringList{"novak2||Jan Novák|novak|U"} << -1 << nic << ""
            << QStringList{"admin|Adam Admin|tajne", "novak2|Jan Novák|heslo1"} << QStringList{"novak2:archobn", "novak2:prokat"};
        QTest::newRow("new password") << QStringList{"novak|nove|Jan|novak|U"} << -1 << nic << ""
                                      << QStringList{"admin|Adam Admin|tajne", "novak|Jan|nove"} << puvodniPrava;
        QTest::newRow("deleted user with his rights") << QStringList{"novak||Jan Novák|novak|D"} << -1 << nic << ""
                                                      << QStringList{"admin|Adam Admin|tajne"} << nic;
        QTest::newRow("rights") << QStringList{"admin||Adam Admin|admin|X", "novak||Jan Novák|novak|X"} << 1
                                << QStringList{"prokat|A", "aktodb|N", "archobn|N", "proodb|X"} << "" << oba
                                << QStringList{"Novak:archobn", "novak:aktodb"};
        QTest::newRow("rights of a renamed user") << QStringList{"jan||Jan Novák|novak|U"} << 0 << QStringList{"aktodb|N"}
                                                  << "" << QStringList{"admin|Adam Admin|tajne", "jan|Jan Novák|heslo1"}
                                                  << QStringList{"jan:aktodb", "jan:archobn", "jan:prokat"};
        QTest::newRow("no rights for a deleted user")
            << QStringList{"admin||Adam Admin|admin|X", "novak||Jan Novák|novak|D"} << 1 << QStringList{"aktodb|N"} << ""
            << QStringList{"admin|Adam Admin|tajne"} << nic;
        QTest::newRow("deleted meanwhile, new password") << QStringList{"karel|pw|Karel|karel|U"} << -1 << nic << ""
            << QStringList{"admin|Adam Admin|tajne", "karel|Karel|pw", "novak|Jan Novák|heslo1"} << puvodniPrava;
        // Refused: nothing is written.
        QTest::newRow("login taken in another case")
            << QStringList{"novak||Jan Nový|novak|U", "ADMIN|x|B||N"} << -1 << nic
            << "Login „ADMIN“ již má jiný uživatel." << oba << puvodniPrava;
        QTest::newRow("renamed to a login taken") << QStringList{"Admin||Jan|novak|U"} << -1 << nic
                                                  << "Login „Admin“ již má jiný uživatel." << oba << puvodniPrava;
        QTest::newRow("new user without a password") << QStringList{"petr||Petr||N"} << -1 << nic
                                                     << "Zadejte heslo uživatele petr." << oba << puvodniPrava;
        QTest::newRow("without a login") << QStringList{"||Nikdo|novak|U"} << -1 << nic << "Zadejte login uživatele."
                                         << oba << puvodniPrava;
        QTest::newRow("deleted meanwhile, no password") << QStringList{"karel||Karel|karel|U"} << -1 << nic
            << "Uživatel karel byl mezitím zrušen. Zadejte mu heslo a uložte znovu." << oba << puvodniPrava;
        QTest::newRow("the last user stays")
            << QStringList{"admin||Adam Admin|admin|D", "novak||Jan Novák|novak|D"} << 0 << QStringList{"aktodb|N"}
            << "Posledního uživatele nelze zrušit: bez uživatelů by se do aplikace mohl přihlásit kdokoli." << oba
            << puvodniPrava;
    }
    void ulozeni()
    {
        QFETCH(QStringList, uzivatele);
        QFETCH(int, radekPristupu);
        QFETCH(QStringList, pristupy);
        QFETCH(QString, chyba);
        QFETCH(QStringList, ulozeni);
        QFETCH(QStringList, prava);
        QList<QStringList> u, p;
        for (const QString &r : uzivatele)
            u << r.split('|');
        for (const QString &r : pristupy)
            p << QStringList{"", "", r.section('|', 0, 0), r.section('|', 1)};
        const QList<QStringList> predU = u, predP = p;
        try {
            UlozUzivateleAPristupy(db(), u, radekPristupu, p);
            QVERIFY2(chyba.isEmpty(), qPrintable("saved despite: " + chyba));
            for (int r = 0; r < u.size(); ++r) {
                QCOMPARE(u[r][Uzivatele::Stav], QString("X"));
                QCOMPARE(u[r][Uzivatele::Heslo], QString());
                if (predU[r][Uzivatele::Stav] != "D")
                    QCOMPARE(u[r][Uzivatele::Klic], u[r][Uzivatele::Login]);
            }
            for (const QStringList &r : p)
                QCOMPARE(r[Pristupy::Zmena], QString("X"));
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, chyba);
            QCOMPARE(u, predU);
            QCOMPARE(p, predP);
        }
        QStringList ulozene;
        QSqlQuery q = db().OpenRecordset("select login, jmeno, pristup from s_users order by login");
        while (q.next()) {
            const QString login = q.value(0).toString();
            const QString hash = q.value(2).toString();
            // A hash takes its time: only a new one is checked against the password.
            QString h = hash == m_hashAdmin ? "tajne" : hash == m_hashNovak ? "heslo1" : QString();
            if (h.isEmpty()) {
                h = ulozeni.filter(QRegularExpression("^" + login + "\\|")).value(0).section('|', 2);
                QVERIFY2(JeHash(hash) && OverHeslo(h, hash), qPrintable(login));
            }
            ulozene << login + "|" + q.value(1).toString() + "|" + h;
        }
        QCOMPARE(ulozene, ulozeni);
        QStringList denied;
        q = db().OpenRecordset("select login, kodfunkce from s_prist order by login, kodfunkce");
        while (q.next())
            denied << q.value(0).toString() + ":" + q.value(1).toString();
        denied.sort();
        prava.sort();
        QCOMPARE(denied, prava);
    }

    // Users in the order of their names, no password shown, the first user's rights.
    void nacteni()
    {
        ScriptedPrompt p;
        frmUzivatele f;
        QCOMPARE(f.windowTitle(), QString(Titulek));
        QCOMPARE(f.flg->rowCount(), 2);
        QCOMPARE(bunka(f.flg, 0, 0), QString("admin"));
        QCOMPARE(bunka(f.flg, 1, 0), QString("novak"));
        QCOMPARE(bunka(f.flg, 1, 2), QString("Jan Novák"));
        QCOMPARE(bunka(f.flg, 1, 3), QString("novak"));
        QCOMPARE(bunka(f.flg, 1, 4), QString("X"));
        QCOMPARE(bunka(f.flg, 0, 1), QString());
        QCOMPARE(bunka(f.flg, 1, 1), QString());
        QVERIFY(db().ExistujeTabulka("tmp_useradmin_PC1"));
        QCOMPARE(f.fraPristupy->title(), QString("Přístupy uživatele     ADMIN"));
        QVERIFY(f.flgF->rowCount() > 5);
        f.flg->setCurrentCell(1, 2);
        QCOMPARE(f.fraPristupy->title(), QString("Přístupy uživatele     NOVAK"));
        // Rights rows of either letter case count.
        int ne = 0;
        for (int r = 0; r < f.flgF->rowCount(); ++r)
            ne += bunka(f.flgF, r, 1) == "NE";
        QCOMPARE(ne, 2);
        QCOMPARE(f.PEdit->Rows(), 2);
        QCOMPARE(f.PEdit->TMatrix(1, 0), QString("PC1"));
        QVERIFY(p.shown.isEmpty());
    }

    // A name with line breaks and a tab shows on one line, the cell keeping it as stored.
    void jmenoNaJednomRadku()
    {
        const QString jmeno = QString("Jan\r\nNovák\tml.") + QChar(0x2028) + "st.";
        db().Execute("update s_users set jmeno=? where login='novak'", {jmeno});
        ScriptedPrompt p;
        frmUzivatele f;
        QCOMPARE(bunka(f.flg, 1, 2), jmeno);
        const QModelIndex i = f.flg->model()->index(1, 2);
        auto *d = static_cast<QStyledItemDelegate *>(f.flg->itemDelegateForIndex(i));
        QCOMPARE(d->displayText(i.data(), QLocale()), QString("Jan Novák ml. st."));
    }

    // A new user is stored with a salted hash; changed again it is updated, not added twice.
    void pridani()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
        const int r = f.flg->rowCount() - 1;
        QCOMPARE(f.flg->currentRow(), r);
        QCOMPARE(f.fraPristupy->title(), QString("Přístupy uživatele     "));
        napis(f, r, 0, "jana");
        QCOMPARE(f.flg->currentColumn(), 1);
        napis(f, r, 1, "Pw-12");
        QCOMPARE(f.txtedit->echoMode(), QLineEdit::Password);
        QCOMPARE(f.flg->model()->index(r, 1).data(Qt::DisplayRole).toString(), QString("Pw-12"));
        napis(f, r, 2, "Jana");
        QCOMPARE(bunka(f.flg, r, 4), QString("N"));
        QVERIFY(f.UzivateleZmeneni());
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Změny byly uloženy."});
        const QString h = heslo("jana");
        QVERIFY(JeHash(h));
        QVERIFY(OverHeslo("Pw-12", h));
        QVERIFY(!OverHeslo("jiné", h));
        QCOMPARE(bunka(f.flg, r, 1), QString());
        QCOMPARE(bunka(f.flg, r, 3), QString("jana"));
        QCOMPARE(bunka(f.flg, r, 4), QString("X"));
        QVERIFY(!f.UzivateleZmeneni());
        napis(f, r, 2, "Jana Dvorak");
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(loginy(), (QStringList{"admin", "jana", "novak"}));
        QCOMPARE(db().Scalar("select jmeno from s_users where login='jana'").toString(), QString("Jana Dvorak"));
        QCOMPARE(heslo("jana"), h);
    }

    // A renamed login keeps its denied functions.
    void prejmenovani()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Yes);
        frmUzivatele f;
        f.show();
        const int r = radek(f.flg, 0, "novak");
        napis(f, r, 0, "novotny");
        QCOMPARE(p.texts(), QStringList{"Pozor měníte LOGIN pokračovat?"});
        QCOMPARE(bunka(f.flg, r, 4), QString("U"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(loginy(), (QStringList{"admin", "novotny"}));
        QCOMPARE(prava("novotny"), (QStringList{"archobn", "prokat"}));
        QCOMPARE(db().Scalar("select count(*) from s_prist where lower(login)='novak'").toInt(), 0);
        QVERIFY(OverHeslo("heslo1", heslo("novotny")));
        QVERIFY(!db().ExistujeTabulka("tmp_useradmin_PC1"));
    }

    // A new password replaces the hash; the old one no longer signs in. An empty name not
    // typed into stays empty as stored.
    void zmenaHesla()
    {
        db().Execute("update s_users set jmeno=null where login='novak'");
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        const QString pred = heslo("novak");
        napis(f, radek(f.flg, 0, "novak"), 1, "nove-heslo");
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QVERIFY(heslo("novak") != pred);
        QVERIFY(db().Scalar("select jmeno from s_users where login='novak'").isNull());
        QVERIFY(OverHeslo("nove-heslo", heslo("novak")));
        QVERIFY(!OverHeslo("heslo1", heslo("novak")));
        // A name changed without touching the password keeps the hash.
        const QString po = heslo("novak");
        napis(f, radek(f.flg, 0, "novak"), 2, "Jan");
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(heslo("novak"), po);
    }

    // A password with outer blanks, set here, signs in at the login as typed.
    void hesloSMezerami()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        // A blank opens the cell's editor without typing itself; then the password as typed.
        f.flg->setCurrentCell(radek(f.flg, 0, "novak"), 1);
        QTest::keyClick(f.flg, ' ');
        QTest::keyClicks(f.txtedit, " tajne ");
        QTest::keyClick(f.txtedit, Qt::Key_Return);
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Změny byly uloženy."});
        const auto prihlas = [](const QString &heslo) {
            frmLogin login;
            login.show();
            login.txtUserName->setText("novak");
            login.txtPassword->setText(heslo);
            QTest::mouseClick(login.cmdOK, Qt::LeftButton);
            return login.OK;
        };
        QVERIFY(prihlas(" tajne "));
        p.answer(Prompt::Ok);
        QVERIFY(!prihlas("tajne"));
        QCOMPARE(p.texts().last(), QString("Špatně zadané heslo."));
    }

    // Deleting removes the user and his rights; the last user cannot go.
    void smazani()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok).answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        f.flg->setCurrentCell(radek(f.flg, 0, "novak"), 0);
        QTest::keyClick(f.flg, Qt::Key_Delete);
        QCOMPARE(p.texts().value(0), QString("Zrušit uživatele novak?"));
        QVERIFY(f.flg->isRowHidden(radek(f.flg, 0, "novak")));
        QCOMPARE(f.flg->currentRow(), radek(f.flg, 0, "admin"));
        QTest::mouseClick(f.cmdDel, Qt::LeftButton);
        QCOMPARE(p.texts().value(1), QString("Posledního uživatele nelze zrušit: bez uživatelů by se do aplikace mohl přihlásit kdokoli."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(loginy(), QStringList{"admin"});
        QCOMPARE(db().Scalar("select count(*) from s_prist").toInt(), 0);
        QVERIFY(p.unexpected.isEmpty());
    }

    // A save that would leave no user at all is refused whole.
    void posledniUzivatelPriUlozeni()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        frmUzivatele f;
        f.flg->setCurrentCell(radek(f.flg, 0, "novak"), 0);
        QTest::mouseClick(f.cmdDel, Qt::LeftButton);
        db().Execute("delete from s_users where login='admin'");   // another station, meanwhile
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QVERIFY(p.texts().value(1).startsWith("Změny nebyly uloženy.\nPosledního uživatele nelze zrušit"));
        QCOMPARE(loginy(), QStringList{"novak"});
        QVERIFY(f.UzivateleZmeneni());
    }

    // A login that another user has (in any letter case) rolls the whole save back.
    void duplicitniLogin()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        napis(f, radek(f.flg, 0, "novak"), 2, "Jan Novy");
        QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
        const int r = f.flg->rowCount() - 1;
        napis(f, r, 0, "ADMIN");
        napis(f, r, 1, "x");
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Změny nebyly uloženy.\nLogin „ADMIN“ již má jiný uživatel."});
        QCOMPARE(db().Scalar("select jmeno from s_users where login='novak'").toString(), QString("Jan Novák"));
        QCOMPARE(loginy(), (QStringList{"admin", "novak"}));
        QCOMPARE(bunka(f.flg, r, 4), QString("N"));
        QCOMPARE(bunka(f.flg, radek(f.flg, 0, "novak"), 4), QString("U"));
    }

    // Rights toggled and saved; one's own right to this window cannot be taken.
    void prava()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        QCOMPARE(bunka(f.flg, f.flg->currentRow(), 0), QString("admin"));
        const int pipnuti = Prompt::beepCount();
        prepni(f, "Systém - aktualizace uživatelů");
        QCOMPARE(p.texts().value(0), QString("Nelze změnit přístup stejného přihlášení."));
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        QCOMPARE(pristup(f, "Systém - aktualizace uživatelů"), QString("ANO"));
        QVERIFY(!f.PristupyZmeneny());

        f.flg->setCurrentCell(radek(f.flg, 0, "novak"), 0);
        prepni(f, "Systém - aktualizace uživatelů");
        QCOMPARE(pristup(f, "Systém - aktualizace uživatelů"), QString("NE"));
        // Space toggles too; twice gives the value it started with.
        const int r = radek(f.flgF, 1, "NE");
        f.flgF->setCurrentCell(r, 0);
        QTest::keyClick(f.flgF, Qt::Key_Space);
        QTest::keyClick(f.flgF, Qt::Key_Space);
        QCOMPARE(bunka(f.flgF, r, 1), QString("NE"));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts().value(1), QString("Změny byly uloženy."));
        QVERIFY(prava("novak").contains("uzi"));
        QCOMPARE(db().Scalar("select count(*) from s_prist where lower(login)='novak'").toInt(), 3);
    }

    // Another user's row with unsaved rights: No stays, Yes drops the changes.
    void pravaPriZmeneRadku()
    {
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::Yes);
        frmUzivatele f;
        f.show();
        prepni(f, "Katalog - platby zájezdu");
        QVERIFY(f.PristupyZmeneny());
        f.flg->setCurrentCell(radek(f.flg, 0, "novak"), 0);
        QCOMPARE(p.texts(), QStringList{Neulozeno});
        QCOMPARE(bunka(f.flg, f.flg->currentRow(), 0), QString("admin"));
        QCOMPARE(pristup(f, "Katalog - platby zájezdu"), QString("NE"));
        f.flg->setCurrentCell(radek(f.flg, 0, "novak"), 0);
        QCOMPARE(f.fraPristupy->title(), QString("Přístupy uživatele     NOVAK"));
        QVERIFY(!f.PristupyZmeneny());
        QCOMPARE(prava("admin"), QStringList());
    }

    // A statement that fails while the users are read again is said over the arrow, and leaves
    // no hourglass behind.
    void chybaPriNacteni()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        db().Execute("drop table tmp_useradmin_PC1");
        QTest::mouseClick(f.cmdRef, Qt::LeftButton);
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.pointers, QList<Qt::CursorShape>{Qt::ArrowCursor});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Closing asks only for unsaved users; No keeps the window and its scratch table.
    void zavreni()
    {
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::Yes);
        frmUzivatele f;
        f.show();
        napis(f, radek(f.flg, 0, "novak"), 2, "Jiny");
        QVERIFY(!f.close());
        QVERIFY(db().ExistujeTabulka("tmp_useradmin_PC1"));
        QVERIFY(f.close());
        QCOMPARE(p.texts(), QStringList(2, Neulozeno));
        QVERIFY(!db().ExistujeTabulka("tmp_useradmin_PC1"));

        p.clear();
        frmUzivatele g;
        g.show();
        prepni(g, "Katalog - platby zájezdu");
        QVERIFY(g.close());
        QVERIFY(p.shown.isEmpty());
    }

    // The window in the frame, as the menu opens it: opening and closing it, and the frame after
    // it, run no statement that fails (the scratch copy goes only when it is there); a copy left
    // by a program that ended with the window open is made anew.
    void pomocnaTabulka()
    {
        QTest::failOnWarning(QRegularExpression("Příkaz databáze selhal"));
        RegistrujSpravu();
        ScriptedPrompt p;
        for (const bool zbyla : {false, true}) {
            if (zbyla)
                db().Execute("CREATE TABLE tmp_useradmin_PC1 (kodfunkce VARCHAR(10))");
            frmMain okno;
            okno.show();
            polozkaMenu(okno, "mnuUzi")->trigger();
            auto *f = okno.findChild<frmUzivatele *>();
            QVERIFY(f);
            QVERIFY(db().Scalar("select count(*) from tmp_useradmin_PC1 where pristup='ANO'").toInt() > 5);
            QTest::mouseClick(f->cmdEnd, Qt::LeftButton);
            QVERIFY(!db().ExistujeTabulka("tmp_useradmin_PC1"));
            QVERIFY(okno.close());
        }
        QVERIFY(p.shown.isEmpty());
    }

    // Signing off: one's own sign-in is refused, a live station is refused, a dead one goes.
    void zruseniStanice()
    {
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC3','petr','2024-05-01','',''), ('PC4','admin','2024-05-01','','')");
        DruhaStanice pc2(*m_databaze, "PC2", "jana");
        QVERIFY(pc2.ok());
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::No).answer(Prompt::Yes);
        frmUzivatele f;
        KelvorEdit *g = f.PEdit;
        auto zrus = [&](const QString &stanice) {
            for (int r = 1; r < g->Rows(); ++r)
                if (g->TMatrix(r, 0) == stanice)
                    g->setRow(r);
            emit g->Record(0);
        };
        QCOMPARE(g->Rows(), 5);
        zrus("PC1");
        zrus("PC4");
        zrus("PC2");
        zrus("PC3");
        QCOMPARE(g->Rows(), 5);
        zrus("PC3");
        QCOMPARE(p.texts(), (QStringList{"Nelze zrušit své přihlášení.", "Nelze zrušit své přihlášení.",
                                         "Uživatele nelze zrušit. Je aktivní.", "Zrušit uživatele petr na stanici PC3?",
                                         "Zrušit uživatele petr na stanici PC3?"}));
        QCOMPARE(p.shown[0].title, QString("Přihlášení uživatelů"));
        QCOMPARE(db().Scalar("select count(*) from s_kont where stanice='PC3'").toInt(), 0);
        QCOMPARE(g->Rows(), 4);
        QVERIFY(pc2.skonci());
    }

    // The header sorts by its column, a second click the other way.
    void trideni()
    {
        db().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values ('bara', 'Barbora', '', 'x')");
        ScriptedPrompt p;
        frmUzivatele f;
        f.show();
        QCOMPARE(bunka(f.flg, 0, 0), QString("admin"));
        QTest::mouseClick(f.flg->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(f.flg->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        QCOMPARE((QStringList{bunka(f.flg, 0, 0), bunka(f.flg, 1, 0), bunka(f.flg, 2, 0)}),
                 (QStringList{"admin", "bara", "novak"}));
        QTest::mouseClick(f.flg->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(f.flg->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        QCOMPARE(bunka(f.flg, 0, 0), QString("novak"));
        QCOMPARE(f.flg->currentRow(), 0);
        QCOMPARE(f.fraPristupy->title(), QString("Přístupy uživatele     NOVAK"));
    }

    // Users of one name are listed by their login, alike on both engines; a login is shown in
    // the rights' frame as stored, its '&' no access key.
    void stejnaJmena()
    {
        for (const char *login : {"eva", "d&b", "cyril", "bara"})   // against the order of the logins
            db().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values (?, 'Novák', '', 'x')", {login});
        ScriptedPrompt p;
        frmUzivatele f;
        QStringList loginy;
        for (int r = 0; r < f.flg->rowCount(); ++r)
            loginy << bunka(f.flg, r, 0);
        QCOMPARE(loginy, (QStringList{"admin", "novak", "bara", "cyril", "d&b", "eva"}));
        f.flg->setCurrentCell(4, 2);
        QCOMPARE(f.fraPristupy->title(), QString("Přístupy uživatele     D&&B"));
        QVERIFY(QKeySequence::mnemonic(f.fraPristupy->title()).isEmpty());
    }

    // The stations' table has no key: rows of one station come by login and sign-in day (none
    // first) on both engines, neither in the order written nor in its reverse.
    void radkyJedneStanice()
    {
        db().Execute("insert into s_kont (stanice, login, dprihlas) values ('PC2', 'zuzana', '2026-03-01'), "
                     "('PC2', 'jana', '2026-03-01'), ('PC2', 'adam', '2026-03-01'), ('PC2', 'jana', null)");
        ScriptedPrompt p;
        frmUzivatele f;
        QStringList radky;
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            radky << f.PEdit->TMatrix(r, 0) + " " + f.PEdit->TMatrix(r, 1) + " " + f.PEdit->TMatrix(r, 2);
        QCOMPARE(radky.mid(1), (QStringList{"PC2 adam 01.03.2026", "PC2 jana ", "PC2 jana 01.03.2026",
                                            "PC2 zuzana 01.03.2026"}));
    }

    // A sort with unsaved rights asks; No keeps the user whose rights they are, wherever the
    // sort put him, and the save writes them for him. A deleted user's rights are not written.
    void trideniSNeulozenymiPravy()
    {
        db().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values ('bara', 'Barbora', '', 'x')");
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::No).answer(Prompt::Ok);
        frmUzivatele f;
        f.show();
        f.flg->setCurrentCell(radek(f.flg, 0, "novak"), 0);
        prepni(f, "Katalog - platby zájezdu");
        QHeaderView *h = f.flg->horizontalHeader();
        for (int klik = 0; klik < 2; ++klik) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
            QCOMPARE(bunka(f.flg, f.flg->currentRow(), 0), QString("novak"));
            QCOMPARE(f.fraPristupy->title(), QString("Přístupy uživatele     NOVAK"));
            QVERIFY(f.PristupyZmeneny());
        }
        QCOMPARE(bunka(f.flg, 0, 0), QString("novak"));
        QCOMPARE(p.texts(), QStringList(2, Neulozeno));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts().value(2), QString("Změny byly uloženy."));
        QCOMPARE(prava("novak"), (QStringList{"prokat", "zajpla"}));
        QCOMPARE(prava("admin"), QStringList());

        p.clear();
        p.answer(Prompt::Yes).answer(Prompt::No).answer(Prompt::Ok);
        prepni(f, "Systém - aktualizace uživatelů");
        QTest::mouseClick(f.cmdDel, Qt::LeftButton);
        QCOMPARE(bunka(f.flg, f.flg->currentRow(), 0), QString("novak"));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts(), (QStringList{"Zrušit uživatele novak?", Neulozeno, "Změny byly uloženy."}));
        QCOMPARE(loginy(), (QStringList{"admin", "bara"}));
        QCOMPARE(db().Scalar("select count(*) from s_prist where lower(login)='novak'").toInt(), 0);
    }
};

KELVOR_TEST_MAIN(TestUzivatele)

#include "tst_uzivatele.moc"
