#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include "core/data/Database.h"
#include "mainwindow/Relace.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include "mainwindow/frmMajitel.h"

static const char *const Sloupce[30] = {
    "Ico", "Dic", "Nazev", "Ulice", "Mesto", "Psc", "Telefon", "Www", "Email", "TiskPoznamka",
    "PredUcet1", "Ucet1", "KodB1", "Banka1", "PredUcet2", "Ucet2", "KodB2", "Banka2",
    "PredUcet3", "Ucet3", "KodB3", "Banka3", "Registrace", "Iban1", "Bic1", "Iban2", "Bic2", "Iban3", "Bic3", "Fax"};

class TestMajitel : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataStanice> m_d;

    static QVariant majitel(const QString &sloupec) { return db().Scalar("select " + sloupec + " from f_majitel"); }

    static void ukaz(frmMajitel &f)
    {
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    // Clicks a button; a save notice that shows is closed at once.
    static void klikni(QPushButton *b)
    {
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                w->close();
        });
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void napis(QLineEdit *t, const QString &text)
    {
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, text);
    }
    static void zaskrtni(QCheckBox *c)
    {
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    }

private slots:
    void init()
    {
        m_d = std::make_unique<DataStanice>("admin");
        App::PlatceDPH = true;
    }
    void cleanup()
    {
        m_d.reset();
    }

    // Every box shows its column trimmed and goes back as it stands; an empty table gets one
    // row by the first save and the next save updates it.
    void nacteniAUlozeni()
    {
        db().Execute("delete from f_majitel");
        ScriptedPrompt p;
        {
            frmMajitel f;
            for (QLineEdit *t : f.txt)
                QVERIFY(t->text().isEmpty());
            QVERIFY(f.chkDph->isChecked());
            QVERIFY(f.txt[1]->isEnabled());
            QCOMPARE(f.cmbMena->currentIndex(), -1);
            QVERIFY(f.cmbMena->isHidden());
            ukaz(f);
            for (int i = 0; i < 30; ++i)
                f.txt[i]->setText(i == 11 || i == 15 || i == 19 ? QString("19") : QString("%1'x").arg(i));
            klikni(f.cmdSave);
            QVERIFY(f.isVisible());
            QVERIFY(!f.Zmeneno());
        }
        QCOMPARE(db().Scalar("select count(*) from f_majitel").toInt(), 1);
        for (int i = 0; i < 30; ++i) {
            const QString cekano = i == 11 || i == 15 || i == 19 ? QString("19") : QString("%1'x").arg(i);
            QCOMPARE(majitel(Sloupce[i]).toString(), cekano);
        }
        db().Execute("update f_majitel set nazev='  Cestovka Kelvor  ', mena='EUR'");
        {
            frmMajitel f;
            QCOMPARE(f.txt[2]->text(), QString("Cestovka Kelvor"));
            QCOMPARE(f.cmbMena->currentText(), QString("EUR"));
            QVERIFY(!f.Zmeneno());
            ukaz(f);
            napis(f.txt[3], "Dlouha 5");
            klikni(f.cmdOK);
            QVERIFY(!f.isVisible());
        }
        QCOMPARE(db().Scalar("select count(*) from f_majitel").toInt(), 1);
        QCOMPARE(majitel("ulice").toString(), QString("Dlouha 5"));
        // The name not changed keeps its blanks, shown without them.
        QCOMPARE(majitel("nazev").toString(), QString("  Cestovka Kelvor  "));
        QCOMPARE(majitel("mena").toString(), QString("EUR"));
        QVERIFY(p.unexpected.isEmpty());
    }

    // A currency that the code list does not hold is shown as none and saved back as stored;
    // without any list the only currency is "Kč".
    void mena()
    {
        db().Execute("update f_majitel set mena='XYZ'");
        {
            frmMajitel f;
            QCOMPARE(f.cmbMena->count(), 3);
            QCOMPARE(f.cmbMena->currentIndex(), -1);
            ukaz(f);
            klikni(f.cmdOK);
        }
        QCOMPARE(majitel("mena").toString(), QString("XYZ"));
        db().Execute("delete from s_cisb where ciselnik='měna'");
        frmMajitel f;
        QCOMPARE(f.cmbMena->count(), 1);
        QCOMPARE(f.cmbMena->itemText(0), QString("Kč"));
    }

    // Not a VAT payer: the DIČ box holds "Neplátci DPH" and is disabled; a payer again gets it
    // empty and enabled. The running program knows at once after the save.
    void platceDph()
    {
        db().Execute("update f_majitel set dic='CZ123', dph=1");
        ScriptedPrompt p;
        frmMajitel f;
        ukaz(f);
        zaskrtni(f.chkDph);
        QVERIFY(!f.chkDph->isChecked());
        QCOMPARE(f.txt[1]->text(), QString("Neplátci DPH"));
        QVERIFY(!f.txt[1]->isEnabled());
        zaskrtni(f.chkDph);
        QCOMPARE(f.txt[1]->text(), QString());
        QVERIFY(f.txt[1]->isEnabled());
        zaskrtni(f.chkDph);
        klikni(f.cmdOK);
        QCOMPARE(majitel("dph").toInt(), 0);
        QCOMPARE(majitel("dic").toString(), QString("Neplátci DPH"));
        QVERIFY(!App::PlatceDPH);
        QVERIFY(p.shown.isEmpty());
    }

    // With invoices that carry VAT, unticking asks; No keeps the DIČ, and the save stores 0.
    void platceDphSFakturami()
    {
        db().Execute("update f_majitel set dic='CZ123', dph=1");
        db().Execute("insert into f_vyfa (inter, kcdan) values (1, 21)");
        ScriptedPrompt p;
        p.answer(Prompt::No);
        frmMajitel f;
        ukaz(f);
        zaskrtni(f.chkDph);
        QCOMPARE(p.texts(), QStringList{"Pozor! Některé faktury obsahují daň. Pokračovat?"});
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);
        QCOMPARE(p.shown[0].title, QString("Údaje majitele"));
        QVERIFY(!f.chkDph->isChecked());
        QCOMPARE(f.txt[1]->text(), QString("CZ123"));
        QVERIFY(f.txt[1]->isEnabled());
        klikni(f.cmdOK);
        QCOMPARE(majitel("dph").toInt(), 0);
        QCOMPARE(majitel("dic").toString(), QString("CZ123"));
    }

    // Opening an agency that is no VAT payer while invoices carry VAT asks while loading.
    void nacteniNeplatce()
    {
        db().Execute("update f_majitel set dic='Neplátci DPH', dph=0");
        db().Execute("insert into f_vyfa (inter, kcdan) values (1, 21)");
        ScriptedPrompt p;
        p.answer(Prompt::Yes);
        frmMajitel f;
        QCOMPARE(p.texts(), QStringList{"Pozor! Některé faktury obsahují daň. Pokračovat?"});
        QVERIFY(!f.chkDph->isChecked());
        QVERIFY(!f.txt[1]->isEnabled());
        QCOMPARE(f.txt[1]->text(), QString("Neplátci DPH"));
        QVERIFY(!f.Zmeneno());
    }

    // An agency that is no VAT payer opens with "Neplátci DPH" in its DIČ box; saved without a
    // change, the stored DIČ and flag stay as they were, a NULL too.
    void neplatceBezZmeny_data()
    {
        QTest::addColumn<QVariant>("dic");
        QTest::addColumn<QVariant>("dph");
        QTest::newRow("a DIČ kept") << QVariant("CZ123") << QVariant(0);
        QTest::newRow("NULL") << QVariant(QMetaType::fromType<QString>()) << QVariant(QMetaType::fromType<int>());
    }
    void neplatceBezZmeny()
    {
        QFETCH(QVariant, dic);
        QFETCH(QVariant, dph);
        db().Execute("update f_majitel set dic=?, dph=?", {dic, dph});
        ScriptedPrompt p;
        frmMajitel f;
        ukaz(f);
        QCOMPARE(f.txt[1]->text(), QString("Neplátci DPH"));
        klikni(f.cmdOK);
        QVERIFY(!f.isVisible());
        QCOMPARE(majitel("dic").isNull(), dic.isNull());
        QCOMPARE(majitel("dic").toString(), dic.toString());
        QCOMPARE(majitel("dph").isNull(), dph.isNull());
        QCOMPARE(majitel("dph").toInt(), dph.toInt());
        QVERIFY(!App::PlatceDPH);
        QVERIFY(p.shown.isEmpty());
    }

    // Leaving a base account number checks it; No keeps the focus there and stops a button.
    void kontrolaUctu_data()
    {
        QTest::addColumn<QString>("ucet");
        QTest::addColumn<bool>("otazka");
        QTest::newRow("valid") << "19" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("check sum") << "12" << true;
        QTest::newRow("eleven digits") << "12345678901" << true;
        QTest::newRow("letter") << "12a4" << true;
        QTest::newRow("valid with dash") << "1-9" << false;
    }
    void kontrolaUctu()
    {
        QFETCH(QString, ucet);
        QFETCH(bool, otazka);
        ScriptedPrompt p;
        if (otazka)
            p.answer(Prompt::No).answer(Prompt::Yes);
        frmMajitel f;
        ukaz(f);
        napis(f.txt[15], ucet);
        QTest::keyClick(f.txt[15], Qt::Key_Tab);
        if (!otazka) {
            QVERIFY(p.shown.isEmpty());
            QCOMPARE(QApplication::focusWidget(), f.txt[16]);
            return;
        }
        QCOMPARE(p.texts(), QStringList{"Špatně zadaný účet. Pokračovat?"});
        QCOMPARE(p.shown[0].title, QString("Kontrola na správnost účtu"));
        QCOMPARE(QApplication::focusWidget(), f.txt[15]);
        // A click on Uložit asks again; Yes accepts the number and the save goes on, as far as
        // the column takes the number.
        if (ucet.size() > 10)
            p.answer(Prompt::Ok);
        klikni(f.cmdSave);
        QCOMPARE(p.shown[1].text, QString("Špatně zadaný účet. Pokračovat?"));
        if (ucet.size() > 10) {
            QCOMPARE(p.texts().value(2), QString("Pole „Účet 2“ smí obsahovat nejvýše 10 znaků."));
            QVERIFY(majitel("ucet2").toString() != ucet);
        } else {
            QCOMPARE(p.shown.size(), 2);
            QCOMPARE(majitel("ucet2").toString(), ucet);
        }
    }

    void kontrolaUctuZastaviTlacitko()
    {
        ScriptedPrompt p;
        p.answer(Prompt::No);
        frmMajitel f;
        ukaz(f);
        napis(f.txt[11], "12");
        klikni(f.cmdOK);
        QCOMPARE(p.texts(), QStringList{"Špatně zadaný účet. Pokračovat?"});
        QVERIFY(f.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.txt[11]);
        QVERIFY(majitel("ucet1").toString() != "12");
    }

    // Account prefixes have up to six digits; they are saved and read back whole.
    void predcisliSesticiferne()
    {
        ScriptedPrompt p;
        frmMajitel f;
        ukaz(f);
        napis(f.txt[10], "123457");
        napis(f.txt[14], "000019");
        klikni(f.cmdOK);
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.texts().join(" | ")));
        QVERIFY(!f.isVisible());
        QCOMPARE(majitel("preducet1").toString().trimmed(), QString("123457"));
        QCOMPARE(majitel("preducet2").toString().trimmed(), QString("000019"));
        frmMajitel znovu;
        ukaz(znovu);
        QCOMPARE(znovu.txt[10]->text(), QString("123457"));
        QCOMPARE(znovu.txt[14]->text(), QString("000019"));
    }

    // Closing asks only when something is unsaved.
    void zavreni()
    {
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::Yes);
        frmMajitel f;
        ukaz(f);
        napis(f.txt[2], "Novy nazev");
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(f.isVisible());
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(p.texts(), QStringList(2, "Provedené změny nebudou zapsány. Pokračovat?"));
        QVERIFY(majitel("nazev").toString() != "Novy nazev");

        p.clear();
        frmMajitel g;
        ukaz(g);
        napis(g.txt[2], "Novy nazev");
        klikni(g.cmdSave);
        QTest::mouseClick(g.cmdEnd, Qt::LeftButton);
        QVERIFY(!g.isVisible());
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(majitel("nazev").toString(), QString("Novy nazev"));
    }

    // Enter and Down go to the next box, Up to the previous one.
    void klavesnice()
    {
        frmMajitel f;
        ukaz(f);
        f.txt[2]->setFocus();
        QTest::keyClick(f.txt[2], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txt[3]);
        QTest::keyClick(f.txt[3], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.txt[4]);
        QTest::keyClick(f.txt[4], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.txt[3]);
    }
};

QTEST_MAIN(TestMajitel)
#include "tst_majitel.moc"
