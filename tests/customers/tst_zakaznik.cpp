/*
 * Tests the customer card frmZakaznik together with the functions below it that derive a birth
 * date and load or store a person. A test sets the card up before showing it (mode and key, a
 * surname, a group leader), types into its boxes, and leaves by OK, Konec, Esc or close. It then
 * compares the Selected events, the prompts recorded by ScriptedPrompt and the row in F_Zakaz.
 * Answers are queued before the action that asks for them, since the question comes up during that
 * action. Much of what the card derives happens when a box loses focus, so such tests need an
 * active window.
 */
#include <QtTest>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include "core/data/Nastaveni.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "TestFolder.h"
#include "ZakazniciTest.h"
#include "customers/frmZakaznik.h"
#include "customers/data/Zakaznici.h"
#include "helpers/Chyby.h"

// The card's question when it is left with unsaved changes. It is compared word for word with the
// recorded prompts.
static const char *const Otazka = "Provedené změny nebudou zapsány. Pokračovat?";

class TestZakaznik : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    static void ukaz(frmZakaznik &f)
    {
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    // Leaves a box for the next one, as a click elsewhere does.
    static void opust(QLineEdit *t, QWidget *kam)
    {
        // The box must own the focus before it can lose it; without this step, moving to kam might
        // raise no focus-out on t and its derivation would not run.
        t->setFocus();
        kam->setFocus();
    }

private slots:
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup() { m_d.reset(); }

    void datumZRodnehoCisla_data()
    {
        QTest::addColumn<QString>("rc");
        QTest::addColumn<QString>("datum");
        // A woman's number carries the month plus 50: 55 - 50 gives May, hence 15.05.1980.
        QTest::newRow("woman") << "805515/1234" << "15.05.1980";
        QTest::newRow("man") << "800101/1234" << "01.01.1980";
        QTest::newRow("this century") << "250101/1234" << "01.01.2025";
        // The two-digit year decides the century: 29 still gives 2029, while 30 in the next row
        // gives 1930.
        QTest::newRow("29 and 30 split the centuries") << "290101/1234" << "01.01.2029";
        QTest::newRow("1930") << "300101/1234" << "01.01.1930";
        // Nine characters with the slash are too few, although the six digits of the date are all
        // there. The answer is an empty text, as for every refused number.
        QTest::newRow("nine characters") << "805515/12" << "";
        QTest::newRow("no such day") << "800230/1234" << "";
        QTest::newRow("not digits") << "8a0515/1234" << "";
        // "-1" would pass as a number if the year were simply converted, so a sign has to be
        // refused as a character that is no digit.
        QTest::newRow("sign") << "-10515/1234" << "";
    }
    void datumZRodnehoCisla()
    {
        QFETCH(QString, rc);
        QFETCH(QString, datum);
        QCOMPARE(DatumZRodnehoCisla(rc), datum);
    }

    // Leaving the birth number fills an empty birth date, never a stored one.
    void rodneCisloNaKarte()
    {
        ScriptedPrompt p;
        frmZakaznik f;
        f.setRCislo("805515/1234");
        ukaz(f);
        QCOMPARE(f.txtRCislo->text(), QString("805515/1234"));
        // Setting the number from code derives nothing. The date appears only once the user leaves
        // the box.
        QVERIFY(f.txtDatNarozeni->text().isEmpty());
        opust(f.txtRCislo, f.txtMistoNarozeni);
        QCOMPARE(f.txtDatNarozeni->text(), QString("15.05.1980"));
        napis(f.txtRCislo, "250101/1234");
        opust(f.txtRCislo, f.txtMistoNarozeni);
        // The new number would give 01.01.2025, but the date box is no longer empty and keeps its
        // value.
        QCOMPARE(f.txtDatNarozeni->text(), QString("15.05.1980"));
    }

    void denNarozeni_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A bare day takes its month and year from the clock, which denNarozeni fixes at 10 April
        // 2026.
        QTest::newRow("7") << "7" << "07.04.2026";
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("45") << "45" << "45";
        // April has 30 days, so 31 makes no date and stays as typed, just like 0 and 45.
        QTest::newRow("31 in April") << "31" << "31";
        QTest::newRow("a date") << "3.2.1975" << "03.02.1975";
        // Leaving the box does not refuse a wrong date, it only leaves the text alone. The refusal
        // comes at the save, see spatneDatumNarozeni.
        QTest::newRow("no date") << "31.2.1975" << "31.2.1975";
    }
    void denNarozeni()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        FixedClock c(QDate(2026, 4, 10));
        ScriptedPrompt p;
        frmZakaznik f;
        ukaz(f);
        napis(f.txtDatNarozeni, typed);
        opust(f.txtDatNarozeni, f.txtMistoNarozeni);
        QCOMPARE(f.txtDatNarozeni->text(), shown);
    }

    void doplneniMesta()
    {
        db().Execute("insert into S_CisB (ciselnik, tridit, hodnota, ext1, ext2) values "
                     "('mesta', 5, 'Přerov', '75002', ''), ('mesta', 6, 'Chrudim', '53701', ''), "
                     "('mesta', 7, 'Hradec Králové', '50002', '')");
        ScriptedPrompt p;
        frmZakaznik f;
        ukaz(f);
        napis(f.txtMesto, "pr");
        QCOMPARE(f.txtMesto->text(), QString("Praha"));
        // The completed rest is selected, so the next typed letter replaces it. The typed "pr"
        // also takes the town's capital letter, and the postcode comes along with the town.
        QCOMPARE(f.txtMesto->selectedText(), QString("aha"));
        QCOMPARE(f.txtPsc->text(), QString("11000"));
        QVERIFY(f.Zmeneno());
        // Czech order: "ch" after "h".
        napis(f.txtMesto, "h");
        // Each napis has to replace the whole text, otherwise "h" typed after "Praha" could not
        // lead to this town. Chrudim is not offered, as it does not start with "h".
        QCOMPARE(f.txtMesto->text(), QString("Hradec Králové"));
        napis(f.txtMesto, "ch");
        QCOMPARE(f.txtMesto->text(), QString("Chrudim"));
        napis(f.txtMesto, "Brno");
        QCOMPARE(f.txtMesto->text(), QString("Brno"));
        // Deleting is never undone by a completion: the town can be cleared.
        napis(f.txtMesto, "pr");
        QTest::keyClick(f.txtMesto, Qt::Key_Backspace);
        // Backspace removes the selected "aha" and leaves "Pr". If the completion ran again here,
        // "Praha" would return at once and the box could never be emptied.
        QCOMPARE(f.txtMesto->text(), QString("Pr"));
        f.txtMesto->selectAll();
        QTest::keyClick(f.txtMesto, Qt::Key_Backspace);
        QCOMPARE(f.txtMesto->text(), QString());
    }

    void vedouci()
    {
        const int v = pridejZakaznika("Vedoucí", "Jan");
        db().Execute("update F_Zakaz set ulice='Dlouhá 5', mesto='Praha', psc='11000', telefon='123', telefon2='456', "
                     "pozn='skupina', email='v@x.cz' where inter=?", {v});
        // The stored setting decides whether the box for the shared contract starts checked, so it
        // is written before the card is created.
        UlozNastaveni("ZakSmlouva", "1");
        ScriptedPrompt p;
        frmZakaznik f;
        f.Smlouva(1, v);
        ukaz(f);
        QVERIFY(f.chkSmlouva->isVisible());
        QVERIFY(f.chkSmlouva->isChecked());
        QCOMPARE(f.txtUlice->text(), QString("Dlouhá 5"));
        QCOMPARE(f.txtPoznamka->text(), QString("skupina"));
        // The leader's address, telephones and note are taken over, but not the e-mail, although
        // the leader has one.
        QVERIFY(f.txtEmail->text().isEmpty());
        // Values filled in from the leader do not count as a change; unchecking the box, which
        // empties the six fields again, does.
        QVERIFY(!f.Zmeneno());
        f.chkSmlouva->click();
        for (QLineEdit *t : {f.txtUlice, f.txtMesto, f.txtPsc, f.txtTelefon, f.txtTelefon2, f.txtPoznamka})
            QVERIFY2(t->text().isEmpty(), qPrintable(t->objectName()));
        QVERIFY(f.Zmeneno());
        p.answer(Prompt::Yes);
        f.close();
        // The card's last check box state is kept as the setting even though the card was left
        // without saving.
        QCOMPARE(NactiNastaveni("ZakSmlouva"), QString("0"));

        // A leader key without a row changes nothing.
        frmZakaznik g;
        g.Smlouva(1, 999999);
        g.setPrijmeni("Nov");
        ukaz(g);
        g.chkSmlouva->click();
        // The surname was given by the caller and must survive the search for a leader that finds
        // no row.
        QCOMPARE(g.txtPrijmeni->text(), QString("Nov"));
        QVERIFY(g.txtUlice->text().isEmpty());
    }

    // "&OK" on an empty new card: one 'V' row, no date, no flags, one event with its key.
    void ulozeniNoveho()
    {
        ScriptedPrompt p;
        frmZakaznik f;
        QSignalSpy spy(&f, &frmZakaznik::Selected);
        ukaz(f);
        QVERIFY(!f.Zmeneno());
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        const int key = spy.at(0).at(0).toInt();
        QVERIFY(key > 0);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // The table is empty at the start, so the first row must be the new one and the second
        // next() must fail.
        QSqlQuery q = db().OpenRecordset("select * from F_Zakaz");
        QVERIFY(q.next());
        QCOMPARE(q.value("Inter").toInt(), key);
        QCOMPARE(q.value("Druh").toString(), QString("V"));
        QCOMPARE(q.value("Prijmeni").toString(), QString());
        // A missing date is stored as NULL and not as an empty text.
        QVERIFY(q.value("DatNarozeni").isNull());
        for (const char *s : {"Rok0", "Rok1", "Rok5", "Rok9", "Vedouci"})
            QCOMPARE(q.value(s).toInt(), 0);
        QVERIFY(!q.next());
        QVERIFY(p.shown.isEmpty());
    }

    void aktualizace()
    {
        const int k = pridejZakaznika("O'Brien", "Pat");
        ScriptedPrompt p;
        frmZakaznik f;
        // The mode is set before the key is loaded: 1 is an update here, 2 and 7 are used for
        // viewing in prohlizeni.
        f.setFunkce(1);
        f.Aktualizace(k);
        QSignalSpy spy(&f, &frmZakaznik::Selected);
        ukaz(f);
        QCOMPARE(f.windowTitle(), QString("Aktualizace zákazníka"));
        QCOMPARE(f.txtPrijmeni->text(), QString("O'Brien"));
        napis(f.txtDatNarozeni, "3.2.1975");
        // Like the surname O'Brien, this apostrophe must reach the database as plain text and come
        // back unchanged.
        napis(f.txtPoznamka, "don't");
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), k);
        const std::optional<Zakaznik> z = NactiZakaznika(db(), k);
        QVERIFY(z);
        QCOMPARE(z->DatNarozeni, QString("03.02.1975"));
        QCOMPARE(z->Pozn, QString("don't"));
        QCOMPARE(db().Scalar("select druh from F_Zakaz where inter=?", {k}).toString(), QString("V"));
        // An emptied date is stored as none.
        frmZakaznik g;
        g.setFunkce(1);
        g.Aktualizace(k);
        ukaz(g);
        QCOMPARE(g.txtDatNarozeni->text(), QString("03.02.1975"));
        // The second card reads the person anew, so the date it shows is the stored one, and
        // emptying the box is a real change.
        napis(g.txtDatNarozeni, "");
        QTest::mouseClick(g.cmdOK, Qt::LeftButton);
        QVERIFY(db().Scalar("select datnarozeni from F_Zakaz where inter=?", {k}).isNull());
    }

    // A birth date that is no date is refused at the save; the stored one stays.
    void spatneDatumNarozeni()
    {
        const int k = pridejZakaznika("Novák", "Jan");
        db().Execute("update F_Zakaz set datnarozeni='1975-02-03' where inter=?", {k});
        ScriptedPrompt p;
        frmZakaznik f;
        f.setFunkce(1);
        f.Aktualizace(k);
        QSignalSpy spy(&f, &frmZakaznik::Selected);
        ukaz(f);
        napis(f.txtDatNarozeni, "31.02.2025");
        napis(f.txtJmeno, "Petr");
        // Typing into the next box has not altered the impossible date, so the save meets it
        // exactly as the user wrote it.
        QCOMPARE(f.txtDatNarozeni->text(), QString("31.02.2025"));
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QCOMPARE(p.shown.size(), 1);
        QVERIFY2(p.shown[0].text.contains("Datum narození „31.02.2025“ není platné datum."), qPrintable(p.shown[0].text));
        QVERIFY(f.isVisible());
        QCOMPARE(spy.count(), 0);
        const std::optional<Zakaznik> z = NactiZakaznika(db(), k);
        QCOMPARE(z->DatNarozeni, QString("03.02.1975"));
        // The refusal covers the whole card: the valid change of the first name to Petr is not
        // stored either.
        QCOMPARE(z->Jmeno, QString("Jan"));
    }

    void prohlizeni()
    {
        const int k = pridejZakaznika("Novák", "Jan");
        ScriptedPrompt p;
        frmZakaznik f;
        f.setFunkce(7);
        f.Aktualizace(k);
        ukaz(f);
        QCOMPARE(f.windowTitle(), QString("Prohlížení zákazníka"));
        // isHidden is true only for a widget hidden on its own account, so this does not depend on
        // whether the card itself is showing.
        QVERIFY(f.cmdOK->isHidden());
        QTest::keyClicks(f.txtJmeno, "x");
        QCOMPARE(f.txtJmeno->text(), QString("Jan"));
        QVERIFY(f.txtJmeno->isReadOnly());
        // The derived birth date still shows, and closing then asks.
        db().Execute("update F_Zakaz set rcislo='805515/1234' where inter=?", {k});
        frmZakaznik g;
        g.setFunkce(2);
        g.Aktualizace(k);
        ukaz(g);
        // A read-only box still takes and loses focus, so leaving the birth number derives the
        // date even where nothing can be typed. The filled date then counts as a change, which is
        // why Esc asks.
        opust(g.txtRCislo, g.txtJmeno);
        QCOMPARE(g.txtDatNarozeni->text(), QString("15.05.1980"));
        p.answer(Prompt::No);
        QTest::keyClick(g.txtJmeno, Qt::Key_Escape);
        QVERIFY(g.isVisible());
        QCOMPARE(p.texts(), QStringList{Otazka});
    }

    // Konec and Esc leave without an event; a change asks first, and No keeps the card.
    void odchodBezUlozeni()
    {
        ScriptedPrompt p;
        frmZakaznik f;
        f.setPrijmeni("Nov");
        QSignalSpy spy(&f, &frmZakaznik::Selected);
        ukaz(f);
        QCOMPARE(f.txtPrijmeni->text(), QString("Nov"));
        napis(f.txtJmeno, "Eva");
        p.answer(Prompt::No);
        // With the answer No the card stays open and still changed, so the click on Konec below
        // asks the same question a second time.
        QTest::keyClick(f.txtJmeno, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        p.answer(Prompt::Yes);
        QTest::mouseClick(f.cmdKonec, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(p.texts(), QStringList({Otazka, Otazka}));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(db().Scalar("select count(*) from F_Zakaz").toInt(), 0);

        frmZakaznik g;
        QSignalSpy spyG(&g, &frmZakaznik::Selected);
        ukaz(g);
        // Nothing was typed here, so the card closes without a question and no answer is queued.
        QTest::keyClick(g.txtJmeno, Qt::Key_Escape);
        QVERIFY(!g.isVisible());
        QCOMPARE(spyG.count(), 0);
    }

    // A text holding a NUL pasted into the surname and the note of a new card and of a stored
    // one: the box drops the NUL as it comes, and OK stores every other character.
    void vlozeniSNul()
    {
        const int k = pridejZakaznika("Dvořák", "Petr");
        // Key 0 stands for a new card. The second pass opens the stored person, whose old texts
        // are replaced by the paste.
        for (const int inter : {0, k}) {
            ScriptedPrompt p;
            frmZakaznik f;
            QSignalSpy spy(&f, &frmZakaznik::Selected);
            if (inter) {
                f.setFunkce(1);
                f.Aktualizace(inter);
            }
            ukaz(f);
            const auto vloz = [](QLineEdit *t, const QString &Text) {
                t->setFocus();
                t->selectAll();
                QApplication::clipboard()->setText(Text);
                // Shows that the clipboard really carries the NUL; if it were lost here, the
                // checks below would pass without testing the box.
                QVERIFY(QApplication::clipboard()->text().contains(QChar(0)));
                QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
            };
            vloz(f.txtPrijmeni, QString("Nov") + QChar(0) + "ák");
            QCOMPARE(f.txtPrijmeni->text(), QString("Novák"));
            vloz(f.txtPoznamka, QString(QChar(0)) + "pozn" + QChar(0) + "ámka\t1" + QChar(0));
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            QCOMPARE(spy.count(), 1);
            QVERIFY(p.shown.isEmpty());
            const std::optional<Zakaznik> z = NactiZakaznika(db(), spy.at(0).at(0).toInt());
            QVERIFY(z);
            QCOMPARE(z->Prijmeni, QString("Novák"));
            // All three NULs are gone and the tab has become a single space.
            QCOMPARE(z->Pozn, QString("poznámka 1"));
        }
    }

    // The data layer refuses a text holding a NUL before anything is sent, on a new card and on a
    // stored one: nothing changes.
    void ulozeniSNulOdmitne()
    {
        const int k = pridejZakaznika("Dvořák", "Petr");
        Zakaznik z = *NactiZakaznika(db(), k);
        // The text goes straight into the structure, because the card's box would drop the NUL
        // before it got this far.
        z.Prijmeni = QString("Nov") + QChar(0) + "ák";
        const int pocet = db().Scalar("select count(*) from F_Zakaz").toInt();
        for (const int inter : {0, k}) {
            try {
                UlozZakaznika(db(), inter, z, {"Prijmeni"});
                // Reached only if the save did not throw. Both the insert with key 0 and the
                // update of k have to be refused.
                QFAIL("stored");
            } catch (const KelvorError &e) {
                QCOMPARE(e.Description, QString("Text obsahuje neplatný znak NUL (kód 0), který databáze neuloží. Příkaz "
                                                "nebyl proveden, data zůstala beze změny."));
            }
        }
        QCOMPARE(db().Scalar("select count(*) from F_Zakaz").toInt(), pocet);
        QCOMPARE(NactiZakaznika(db(), k)->Prijmeni, QString("Dvořák"));
        // An exception must not leave a transaction open, or later statements on this connection
        // would fall into it.
        QVERIFY(!db().inTransaction());
    }

    // A save that fails says so, keeps the card open with its input and raises nothing.
    void chybaUlozeni()
    {
        ScriptedPrompt p;
        frmZakaznik f;
        QSignalSpy spy(&f, &frmZakaznik::Selected);
        ukaz(f);
        napis(f.txtPrijmeni, "Novák");
        // The table disappears after the card is open and filled in, so the failure can only arise
        // in the save itself.
        db().Execute("drop table F_Zakaz");
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
        QVERIFY(f.isVisible());
        QCOMPARE(f.txtPrijmeni->text(), QString("Novák"));
        QCOMPARE(p.shown.size(), 1);
        // Only the card's own sentence is compared; the cause that follows it is the database's
        // text.
        QVERIFY(p.shown[0].text.startsWith("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
        QCOMPARE(p.shown[0].title, QString("Navedení nového zákazníka"));
        // The input still counts as unsaved, so leaving the card after the failed save would ask
        // first.
        QVERIFY(f.Zmeneno());
        QVERIFY(!db().inTransaction());
    }

    // The person was deleted at another station while the card was open: the update says so
    // and the card keeps what was typed.
    // Another station changes the person while the card is open: the card writes only the box
    // the clerk changed (also one typed back as it showed), and every other column keeps what
    // the other station stored, a birth date with a time among them.
    void druhaStanice()
    {
        const int k = pridejZakaznika("Novák", "Jan");
        db().Execute("update F_Zakaz set telefon='111', datnarozeni=? where inter=?", {QDate(1975, 2, 3), k});
        ScriptedPrompt p;
        frmZakaznik f;
        f.setFunkce(1);
        f.Aktualizace(k);
        ukaz(f);
        // otevri() supplies a separate connection, which plays the other station; the card keeps
        // the values it loaded before.
        m_d->databaze.otevri()->Execute("update F_Zakaz set jmeno='Josef', ulice='Dlouhá 1', datnarozeni=?, "
                                        "telefon='222' where inter=?",
                                        {QDateTime(QDate(1976, 3, 4), QTime(13, 0)), k});
        // The box already shows 111, so the text ends up the same, yet it was typed and counts as
        // changed. Comparing only with the loaded text would leave the other station's 222 in
        // place.
        napis(f.txtTelefon, "111");
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(db().Scalar("select jmeno || '/' || ulice || '/' || telefon from F_Zakaz where inter=?", {k}).toString(),
                 QString("Josef/Dlouhá 1/111"));
        // Writing back every box would return the date to 3 February 1975, and writing even the
        // newer date as a plain day would lose its 13:00.
        QCOMPARE(db().Scalar("select datnarozeni from F_Zakaz where inter=?", {k}).toDateTime(),
                 QDateTime(QDate(1976, 3, 4), QTime(13, 0)));
        QVERIFY(p.shown.isEmpty());
    }

    void smazanMezitim()
    {
        const int k = pridejZakaznika("Novák", "Jan");
        ScriptedPrompt p;
        frmZakaznik f;
        f.setFunkce(1);
        f.Aktualizace(k);
        QSignalSpy spy(&f, &frmZakaznik::Selected);
        ukaz(f);
        napis(f.txtTelefon, "603111222");
        // The update will then match no row. The card has to treat that as a failed save and not
        // as a success.
        m_d->databaze.otevri()->Execute("delete from F_Zakaz where inter=?", {k});
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"
                                        "Zákazník již v databázi není."});
        QCOMPARE(p.shown[0].title, QString("Aktualizace zákazníka"));
        QCOMPARE(spy.count(), 0);
        QVERIFY(f.isVisible());
        QCOMPARE(f.txtTelefon->text(), QString("603111222"));
        QVERIFY(f.Zmeneno());
        // The person must not come back: a failed update does not turn into an insert.
        QCOMPARE(db().Scalar("select count(*) from F_Zakaz").toInt(), 0);
    }

    // Enter and Down walk the tab order, Up walks back.
    void klavesnice()
    {
        ScriptedPrompt p;
        frmZakaznik f;
        ukaz(f);
        f.txtTitul->setFocus();
        QTest::keyClick(f.txtTitul, Qt::Key_Return);
        // The order walked is txtTitul, txtJmeno, txtPrijmeni. The checks wait, as the focus may
        // move only after the key event has been handled.
        QTRY_COMPARE(QApplication::focusWidget(), f.txtJmeno);
        QTest::keyClick(f.txtJmeno, Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), f.txtPrijmeni);
        QTest::keyClick(f.txtPrijmeni, Qt::Key_Up);
        QTRY_COMPARE(QApplication::focusWidget(), f.txtJmeno);
        QTest::keyClicks(f.txtJmeno, "Eva");
        // Ordinary letters still reach the box after the walk; only the navigation keys are taken
        // for moving.
        QCOMPARE(f.txtJmeno->text(), QString("Eva"));
    }
};

QTEST_MAIN(TestZakaznik)
#include "tst_zakaznik.moc"
