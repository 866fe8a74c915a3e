/*
 * Checks password hashing and the login dialog against a throwaway database. Rows put into s_users
 * set up a case; building a Dialog then types a name and password and presses OK, and the test
 * reads the outcome from the form's OK flag, App::TmpSuffix, the recorded prompts and the stored
 * pristup. Since the click happens inside the Dialog constructor, users must be inserted and
 * prompt answers queued before a Dialog is built. The database is made anew for each test and data
 * row, so no user carries over.
 */
#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "core/data/Database.h"
#include "core/data/Heslo.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "TestDatabaze.h"
#include "core/frmLogin.h"

class TestLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabaze> data;

    // Stores pristup exactly as given, so the caller chooses between a hash from HashHesla and
    // clear text.
    static void uzivatel(const QString &login, const QString &pristup)
    {
        db().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values (?, '', '', ?)", {login, pristup});
    }
    static QString pristup(const QString &login)
    {
        return db().Scalar("select pristup from s_users where login=?", {login}).toString();
    }

    // The dialog shown, with the name and password typed and OK pressed.
    struct Dialog
    {
        frmLogin f;
        Dialog(const QString &jmeno, const QString &heslo)
        {
            // Shown first, so that a later isHidden() or isVisible() tells whether the click
            // closed the dialog.
            f.show();
            f.txtUserName->setText(jmeno);
            f.txtPassword->setText(heslo);
            // The click is delivered synchronously: when the constructor returns, the login
            // attempt is over and its result can be read.
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        }
    };

private slots:
    void init()
    {
        data = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        data->nastavJakoDb();
        // The suffix is static and would otherwise keep the value left by the previous test.
        App::TmpSuffix.clear();
    }
    void cleanup()
    {
        data.reset();
    }

    void hashes()
    {
        const QString h = HashHesla("Tajné heslo");
        QVERIFY(h.startsWith("pbkdf2-sha256$"));
        QCOMPARE(h.split('$').size(), 4);
        QVERIFY(!h.contains("Tajné"));
        QVERIFY(JeHash(h));
        QVERIFY(h != HashHesla("Tajné heslo"));   // a salt of its own
        QVERIFY(OverHeslo("Tajné heslo", h));
        QVERIFY(OverHeslo("TAJNÉ HESLO", h));     // passwords match without regard to case
        QVERIFY(!OverHeslo("Tajne heslo", h));
        QVERIFY(!OverHeslo("", h));
        // Any byte of the stored hash changed refuses the password: the first, one in the middle, the last.
        QStringList casti = h.split('$');
        // The fourth part holds the hash bytes in Base64; the parts before it stay untouched while
        // single bytes are changed.
        const QByteArray hash = QByteArray::fromBase64(casti[3].toLatin1());
        for (const qsizetype i : {qsizetype(0), hash.size() / 2, hash.size() - 1}) {
            // A fresh copy in each round keeps the damage to one byte; for 32 bytes the rounds
            // change bytes 0, 16 and 31.
            QByteArray poskozeny = hash;
            poskozeny[i] = char(poskozeny[i] ^ 0x01);
            casti[3] = QString::fromLatin1(poskozeny.toBase64());
            // The damaged string still has the form of a hash, so the refusal below comes from
            // comparing the bytes and not from the format check.
            QVERIFY(JeHash(casti.join('$')));
            QVERIFY2(!OverHeslo("Tajné heslo", casti.join('$')), qPrintable(QString::number(i)));
        }
        QVERIFY(!JeHash("heslo"));
        // The prefix and four parts are not enough: "x" stands where a number belongs.
        QVERIFY(!JeHash("pbkdf2-sha256$x$abc$def"));
    }

    // Stored hashes stay readable: PBKDF2-HMAC-SHA256 gives the published values.
    void hashesOfKnownValues_data()
    {
        // The three rows differ in the second part, the iteration count, yet one password must fit
        // them all, so verification has to take the count from the stored string.
        QTest::addColumn<QString>("ulozene");
        QTest::newRow("1 iteration") << "pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
        QTest::newRow("2 iterations") << "pbkdf2-sha256$2$c2FsdA==$rk0Mla9rRtMtCt/5KPBt0CowP47zwlHf1uLYWpVHTEM=";
        QTest::newRow("4096 iterations") << "pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
    }
    void hashesOfKnownValues()
    {
        QFETCH(QString, ulozene);
        QVERIFY(OverHeslo("password", ulozene));
        QVERIFY(OverHeslo("PassWord", ulozene));
        QVERIFY(!OverHeslo("passwort", ulozene));
        // The password is hashed as its case-folded UTF-8 text.
        QVERIFY(OverHeslo("Tajné Heslo", "pbkdf2-sha256$1000$c3VsLTE2LWJhanR1LXh5eg==$hq0Q8h/ea07eGFWcA4qq5elUS/6qI0iMmnCY4wl4uhs="));
    }

    void emptyUsersAdmitAnyName()
    {
        ScriptedPrompt p;
        Dialog d("  Jan  Novák  ", "cokoli");
        QVERIFY(d.f.OK);
        QVERIFY(d.f.isHidden());
        // Outer blanks are dropped and each inner blank becomes an underscore, so two blanks give
        // two underscores; the text in the box itself stays as typed.
        QCOMPARE(App::TmpSuffix, QString("Jan__Novák"));
        QCOMPARE(d.f.txtUserName->text(), QString("  Jan  Novák  "));
        // An empty name is admitted too, and it replaces the suffix left by the login above with
        // an empty one.
        Dialog prazdny("", "");
        QVERIFY(prazdny.f.OK);
        QCOMPARE(App::TmpSuffix, QString());
        QVERIFY(p.shown.isEmpty());
    }

    void storedHashVerifies()
    {
        uzivatel("Novak", HashHesla("Heslo1"));
        ScriptedPrompt p;
        Dialog d(" NOVAK ", "heslo1");
        QVERIFY(d.f.OK);
        // The suffix follows the name as typed, without its blanks, and not the stored spelling
        // "Novak".
        QCOMPARE(App::TmpSuffix, QString("NOVAK"));
        QVERIFY(p.shown.isEmpty());
    }

    // A password is compared as typed, blanks and all, as the users form keeps it.
    void blanksOfThePasswordCount_data()
    {
        QTest::addColumn<QString>("ulozene");
        QTest::addColumn<QString>("heslo");
        QTest::addColumn<bool>("prijato");
        QTest::newRow("outer blanks as typed") << " tajne " << " TAJNE " << true;
        QTest::newRow("outer blanks left out") << " tajne " << "tajne" << false;
        QTest::newRow("blank added") << "tajne" << "tajne " << false;
        QTest::newRow("inner blank") << "taj ne" << "taj ne" << true;
    }
    void blanksOfThePasswordCount()
    {
        QFETCH(QString, ulozene);
        QFETCH(QString, heslo);
        QFETCH(bool, prijato);
        uzivatel("novak", HashHesla(ulozene));
        ScriptedPrompt p;
        // An answer is queued only for rows that are refused, as an accepted login shows no
        // prompt.
        if (!prijato)
            p.answer(Prompt::Ok);
        Dialog d("novak", heslo);
        QCOMPARE(d.f.OK, prijato);
        QCOMPARE(p.shown.size(), prijato ? 0 : 1);
    }

    void wrongPasswordKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("heslo");
        QTest::newRow("wrong password") << "novak" << "heslo2";
        QTest::newRow("unknown user") << "svoboda" << "heslo1";
        QTest::newRow("apostrophe") << "novak" << "'";
        QTest::newRow("always true") << "novak" << "' or 'a'='a";
        QTest::newRow("always true as name") << "' or 'a'='a" << "' or 'a'='a";
        QTest::newRow("name with apostrophe") << "nov'ak" << "heslo1";
        // The asterisk is a marker: the salt makes the hash differ on each run, so the test method
        // puts the real stored text in its place.
        QTest::newRow("stored hash typed") << "novak" << "*";
    }
    void wrongPasswordKeepsTheDialog()
    {
        QFETCH(QString, jmeno);
        QFETCH(QString, heslo);
        const QString ulozene = HashHesla("Heslo1");
        uzivatel("Novak", ulozene);
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        Dialog d(jmeno, heslo == "*" ? ulozene : heslo);
        QVERIFY(!d.f.OK);
        QVERIFY(d.f.isVisible());
        QCOMPARE(p.shown.size(), 1);
        // An unknown name gets the same message as a wrong password.
        QCOMPARE(p.shown[0].text, QString("Špatně zadané heslo."));
        QCOMPARE(p.shown[0].title, QString("Login"));
        QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        // The refused password is left selected, so typing replaces it.
        QCOMPARE(d.f.txtPassword->selectedText(), d.f.txtPassword->text());
        QCOMPARE(pristup("Novak"), ulozene);
        // The next try with the right name and password gets in.
        d.f.txtUserName->setText("novak");
        d.f.txtPassword->setText("Heslo1");
        QTest::keyClick(d.f.txtPassword, Qt::Key_Return);
        QVERIFY(d.f.OK);
    }

    // A password kept in clear text by an older version is accepted once and replaced by its hash.
    void clearTextPasswordIsUpgraded()
    {
        uzivatel("novak", "Stare");
        uzivatel("jana", "jiné");
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        {
            // Fits neither novak's "Stare" nor jana's accented "jiné"; a refused login must leave
            // the clear text as it was.
            Dialog spatne("novak", "jine");
            QVERIFY(!spatne.f.OK);
            QCOMPARE(p.texts(), QStringList{"Špatně zadané heslo."});
            QCOMPARE(pristup("novak"), QString("Stare"));
        }
        Dialog d("novak", "stare");
        QVERIFY(d.f.OK);
        QVERIFY(JeHash(pristup("novak")));
        QVERIFY(OverHeslo("stare", pristup("novak")));
        // Only the row of the user who logged in is rewritten.
        QCOMPARE(pristup("jana"), QString("jiné"));
        // This login is checked against the new hash, and case still does not matter.
        Dialog znovu("Novak", "Stare");
        QVERIFY(znovu.f.OK);
        // The older version left out the outer blanks of what was typed and kept.
        uzivatel("petr", " Staré ");
        Dialog mezery("petr", "staré ");
        QVERIFY(mezery.f.OK);
        // The hash is made from the trimmed text: " Staré " and "staré " meet as "staré". Blanks
        // count once a hash is stored, so from then on the password is the one without them.
        QVERIFY(OverHeslo("staré", pristup("petr")));
    }

    void stornoAndEscapeLeaveOkFalse()
    {
        ScriptedPrompt p;
        frmLogin f;
        f.show();
        QTest::mouseClick(f.cmdStorno, Qt::LeftButton);
        QVERIFY(!f.OK);
        QVERIFY(f.isHidden());
        frmLogin g;
        g.show();
        QTest::keyClick(&g, Qt::Key_Escape);
        QVERIFY(!g.OK);
        QVERIFY(g.isHidden());
        QVERIFY(p.shown.isEmpty());
    }

    void opensWithTheUserNameFilledIn()
    {
        // Set before the form is built, because the name is already filled in when the constructor
        // returns; the value stays set for later tests in this process.
        qputenv("USER", "dlouhe_jmeno_uzivatele_systemu");
        frmLogin f;
        QCOMPARE(f.windowTitle(), QString("Login"));
        QCOMPARE(f.txtUserName->text(), QString("dlouhe_jmeno_uzivate"));   // a login has 20 characters
        QCOMPARE(f.txtPassword->echoMode(), QLineEdit::Password);
        QVERIFY(f.cmdOK->isDefault());
    }

    // The user name is filled in, so the dialog opens in the password box; Tab goes on to the
    // buttons and back to the name.
    void controlsAndFocus()
    {
        frmLogin f;
        f.show();
        QCOMPARE(f.findChild<QLabel *>("lblLabels0")->text(), QString("Uživatel:"));
        QCOMPARE(f.findChild<QLabel *>("lblLabels1")->text(), QString("Heslo:"));
        QCOMPARE(f.cmdOK->text(), QString("&OK"));
        QCOMPARE(f.cmdStorno->text(), QString("&Storno"));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.focusWidget(), f.txtPassword);
        // One full round of Tab, ending in the password box where it began. The casts give the
        // list a single element type, which the braces need.
        for (QWidget *dalsi : {static_cast<QWidget *>(f.cmdOK), static_cast<QWidget *>(f.cmdStorno),
                               static_cast<QWidget *>(f.txtUserName), static_cast<QWidget *>(f.txtPassword)}) {
            // The key goes to whichever control has the focus now, so each step continues from the
            // last.
            QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
            QCOMPARE(f.focusWidget(), dalsi);
        }
        f.txtPassword->setText("tajne");
        QCOMPARE(f.txtPassword->displayText(), QString("*****"));
    }

    // No user is stored, so the name alone is enough; the test shows that Return in this box
    // triggers OK just as in the password box.
    void enterInTheNameBoxPressesOk()
    {
        ScriptedPrompt p;
        frmLogin f;
        f.show();
        f.txtUserName->setText("novak");
        QTest::keyClick(f.txtUserName, Qt::Key_Return);
        QVERIFY(f.OK);
        QVERIFY(f.isHidden());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
