#include <QtTest>
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include "core/data/Database.h"
#include "core/data/Nastaveni.h"
#include "mainwindow/Relace.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestFolder.h"
#include "mainwindow/frmNastav.h"

// The text of the last save notice, which the tests close as soon as it shows.
static QString g_oznameni;

class TestNastav : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataStanice> m_d;

    static QVariant param(const char *sloupec) { return db().Scalar(QString("select %1 from s_param").arg(sloupec)); }

    // Types a text over a box as a user does, and leaves it by Tab.
    static void napis(QLineEdit *t, const QString &text, bool tab = true)
    {
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, text);
        if (tab)
            QTest::keyClick(t, Qt::Key_Tab);
    }

    static void ulozOK(frmNastav &f)
    {
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox") {
                g_oznameni = w->findChild<QLabel *>("lbl")->text();
                w->close();
            }
        });
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    }

    static void ukaz(frmNastav &f)
    {
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }

private slots:
    void init()
    {
        m_d = std::make_unique<DataStanice>("admin");
        App::CislovatFa = false;
        g_oznameni.clear();
    }
    // OK by its access key from a checked field saves once: the button acts once.
    void okKlavesou()
    {
        ScriptedPrompt p;
        p.allowUnscripted();
        frmNastav f;
        ukaz(f);
        f.txtSmlouva->setFocus();
        QSignalSpy dolu(f.cmdOK, &QPushButton::pressed), stisk(f.cmdOK, &QPushButton::clicked);
        QTest::keyClick(f.txtSmlouva, 'o', Qt::AltModifier);
        QTRY_COMPARE(stisk.count(), 1);
        // A second click would have pressed the button again before its own click.
        QCOMPARE(dolu.count(), 1);
    }
    void cleanup()
    {
        m_d.reset();
    }

    // Leaving a number box shows its number with the decimal comma; a text that is no number
    // stays as typed, for the save to refuse.
    void cteniCisla_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zobrazeno");
        QTest::newRow("decimal comma") << "12,5" << "12,5";
        QTest::newRow("decimal point") << "12.5" << "12,5";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("leading blanks") << "   7" << "7";
        QTest::newRow("negative") << "-3,25" << "-3,25";
        QTest::newRow("large") << "2147483647" << "2147483647";
        QTest::newRow("letters after") << "12abc" << "12abc";
        QTest::newRow("word") << "abc" << "abc";
        QTest::newRow("two separators") << "1,2,3" << "1,2,3";
    }
    void cteniCisla()
    {
        QFETCH(QString, text);
        QFETCH(QString, zobrazeno);
        QCOMPARE(UpravCisloPole(text), zobrazeno);
        ScriptedPrompt p;
        frmNastav f;
        ukaz(f);
        napis(f.txtZalohaS, text);
        QCOMPARE(f.txtZalohaS->text(), zobrazeno);
    }

    // What S_Param and the user's setting hold is shown; OK with nothing changed leaves it.
    void nacteniAUlozeni()
    {
        db().Execute("update s_param set smlouva=120, smlouvavs=5000, smlouvazalohap=12.5, smlouvazalohas=14, "
                     "smlouvazalohasd=1, smlouvadoplateks=30, smlouvadoplateksd=0, razitko='/img/razitko.gif', "
                     "cislovatfa=1, faktura=77, okrcele=0, okrdole=1, rezervacedny=null, rezervacemax=null, podporakopii=1");
        UlozNastaveni("Rezervace", "2");
        ScriptedPrompt p;
        frmNastav f;
        QCOMPARE(f.windowTitle(), QString("Nastavení systému"));
        QCOMPARE(f.txtSmlouva->text(), QString("120"));
        QCOMPARE(f.txtVS->text(), QString("5000"));
        QCOMPARE(f.txtZalohaP->text(), QString("12,5"));
        QCOMPARE(f.txtZalohaS->text(), QString("14"));
        QCOMPARE(f.cmbZalohaS->currentIndex(), 1);
        QCOMPARE(f.txtDoplatekS->text(), QString("30"));
        QCOMPARE(f.cmbDoplatekS->currentIndex(), 0);
        QCOMPARE(f.txtRazitko->text(), QString("/img/razitko.gif"));
        QVERIFY(f.chkFa->isChecked());
        QCOMPARE(f.txtFa->text(), QString("77"));
        QVERIFY(f.txtFa->isEnabled());
        QVERIFY(f.optOkr05->isChecked());
        QVERIFY(f.optOkrDole->isChecked());
        QCOMPARE(f.txtRezDny->text(), QString("14"));
        QCOMPARE(f.txtRezMax->text(), QString("30"));
        QCOMPARE(f.cmbRezervace->currentIndex(), 2);
        QVERIFY(f.chkKopie->isChecked());
        QVERIFY(!f.Zmeneno());
        ukaz(f);
        ulozOK(f);
        QCOMPARE(g_oznameni, QString("Změny byly uloženy. Nové nastavení parametrů se projeví po restartu aplikace."));
        QVERIFY(!f.isVisible());
        QCOMPARE(param("smlouva").toInt(), 120);
        QCOMPARE(param("smlouvazalohap").toDouble(), 12.5);
        QCOMPARE(param("smlouvazalohas").toInt(), 14);
        QCOMPARE(param("smlouvazalohasd").toInt(), 1);
        QCOMPARE(param("faktura").toInt(), 77);
        QCOMPARE(param("okrcele").toInt(), 0);
        QCOMPARE(param("okrdole").toInt(), 1);
        // Shown as 14 and 30, and not written: only what the clerk changed is.
        QVERIFY(param("rezervacedny").isNull());
        QVERIFY(param("rezervacemax").isNull());
        QCOMPARE(param("razitko").toString(), QString("/img/razitko.gif"));
        QCOMPARE(NactiNastaveni("Rezervace"), QString("2"));
        QVERIFY(App::CislovatFa);
        QVERIFY(p.unexpected.isEmpty());
    }

    // Empty yes/no columns show unticked and stay empty until their box is clicked; stored
    // counts of days that no box would take stay while shown, a typed one is read and checked.
    void ulozeneVolbyADny()
    {
        db().Execute("update s_param set cislovatfa=null, okrcele=null, okrdole=null, podporakopii=null, "
                     "rezervacedny=-1, rezervacemax=-3");
        const char *volby = "select coalesce(cislovatfa, -9) || '/' || coalesce(okrcele, -9) || '/' || "
                            "coalesce(okrdole, -9) || '/' || coalesce(podporakopii, -9) || '/' || rezervacedny || '/' || "
                            "rezervacemax from s_param";
        ScriptedPrompt p;
        {
            frmNastav f;
            ukaz(f);
            QVERIFY(!f.chkFa->isChecked() && f.optOkr05->isChecked() && f.optOkrAri->isChecked() &&
                    !f.chkKopie->isChecked());
            QCOMPARE(f.txtRezDny->text(), QString("-1"));
            f.txtRezDny->setFocus();
            QTest::keyClick(f.txtRezDny, Qt::Key_Tab);   // the focus passes through: no change
            ulozOK(f);
            QVERIFY(!f.isVisible());
        }
        QCOMPARE(db().Scalar(volby).toString(), QString("-9/-9/-9/-9/-1/-3"));
        {
            frmNastav f;
            ukaz(f);
            QTest::mouseClick(f.optOkr1, Qt::LeftButton);
            QTest::mouseClick(f.chkKopie, Qt::LeftButton);
            napis(f.txtRezMax, "20");
            ulozOK(f);
            QVERIFY(!f.isVisible());
        }
        QCOMPARE(db().Scalar(volby).toString(), QString("-9/1/-9/1/-1/20"));
        QVERIFY(p.unexpected.isEmpty());
    }

    // The deposit typed with a decimal comma or point is stored with its fraction; the box
    // shows the value with a comma when the focus leaves it.
    void desetinnaCarka_data()
    {
        QTest::addColumn<QString>("zadano");
        QTest::addColumn<QString>("zobrazeno");
        QTest::addColumn<double>("ulozeno");
        QTest::newRow("comma") << "12,5" << "12,5" << 12.5;
        QTest::newRow("point") << "12.5" << "12,5" << 12.5;
        QTest::newRow("empty") << "" << "0" << 0.0;
    }
    void desetinnaCarka()
    {
        QFETCH(QString, zadano);
        QFETCH(QString, zobrazeno);
        QFETCH(double, ulozeno);
        ScriptedPrompt p;
        frmNastav f;
        ukaz(f);
        napis(f.txtZalohaP, zadano);
        QCOMPARE(f.txtZalohaP->text(), zobrazeno);
        // Leaving it once more changes nothing.
        f.txtZalohaP->setFocus();
        QTest::keyClick(f.txtZalohaP, Qt::Key_Tab);
        QCOMPARE(f.txtZalohaP->text(), zobrazeno);
        ulozOK(f);
        QCOMPARE(param("smlouvazalohap").toDouble(), ulozeno);
    }

    // The deposit percentage is shown whole and, while the box shows it so (also after the focus
    // passed through), saved as stored: six decimals, a NULL shown as 0, a negative one. A
    // typed one is stored as typed, not rounded to two places.
    void zalohaJakoUlozena_data()
    {
        QTest::addColumn<QVariant>("ulozeno");
        QTest::addColumn<QString>("zobrazeno");
        QTest::addColumn<QString>("napsano");   // empty: not typed into; "\t": the focus passes through
        QTest::addColumn<QVariant>("ocekavano");   // invalid: as stored
        QTest::newRow("six decimals") << QVariant(33.333333) << "33,33333" << "" << QVariant();
        QTest::newRow("six decimals, passed through") << QVariant(33.333333) << "33,33333" << "\t" << QVariant();
        QTest::newRow("NULL") << QVariant(QMetaType::fromType<double>()) << "0" << "\t" << QVariant();
        QTest::newRow("negative") << QVariant(-5.25) << "-5,25" << "" << QVariant();
        QTest::newRow("typed with six decimals") << QVariant(12.5) << "12,5" << "33,333333" << QVariant(33.333333);
        QTest::newRow("typed as shown") << QVariant(33.333333) << "33,33333" << "33,333333" << QVariant();
    }
    void zalohaJakoUlozena()
    {
        QFETCH(QVariant, ulozeno);
        QFETCH(QString, zobrazeno);
        QFETCH(QString, napsano);
        QFETCH(QVariant, ocekavano);
        db().Execute("update s_param set smlouvazalohap=?", {ulozeno});
        const QVariant pred = param("smlouvazalohap");
        ScriptedPrompt p;
        frmNastav f;
        ukaz(f);
        QVERIFY(f.txtZalohaP->text().startsWith(zobrazeno));   // a single-precision real, as each engine gives it
        if (napsano == "\t") {
            f.txtZalohaP->setFocus();
            QTest::keyClick(f.txtZalohaP, Qt::Key_Tab);
        } else if (!napsano.isEmpty()) {
            napis(f.txtZalohaP, napsano);
        }
        ulozOK(f);
        QVERIFY(!f.isVisible());
        QVERIFY(p.shown.isEmpty());
        const QVariant po = param("smlouvazalohap");
        if (ocekavano.isValid()) {
            QCOMPARE(po.toFloat(), ocekavano.toFloat());
        } else {
            QCOMPARE(po.isNull(), pred.isNull());
            QCOMPARE(po.toString(), pred.toString());
        }
    }

    // The contract number must lie above every stored contract.
    void cisloSmlouvy()
    {
        db().Execute("insert into k_smlouva (inter, ident) values (1, 500)");
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        frmNastav f;
        ukaz(f);
        napis(f.txtSmlouva, "500");
        QCOMPARE(p.texts(), QStringList{"Poslední uložená smlouva má vyšší číslo než je zadáno (500). Nelze pokračovat."});
        QCOMPARE(p.shown[0].icon, Prompt::Information);
        QCOMPARE(p.shown[0].title, QString("Nastavení systému"));
        QCOMPARE(QApplication::focusWidget(), f.txtSmlouva);
        // OK runs the same check and stops.
        ulozOK(f);
        QCOMPARE(p.shown.size(), 2);
        QVERIFY(f.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.txtSmlouva);
        QVERIFY(param("smlouva").toInt() != 500);
        napis(f.txtSmlouva, "501");
        QCOMPARE(p.shown.size(), 2);
        QVERIFY(QApplication::focusWidget() != f.txtSmlouva);
        ulozOK(f);
        QVERIFY(!f.isVisible());
        QCOMPARE(param("smlouva").toInt(), 501);
    }

    // Another station moves the counters and settings while the form is open. OK with nothing
    // typed keeps what it stored, the contract number passed by the focus included; a typed
    // contract number is checked again by the save against the contracts stored then, and a
    // refusal stores nothing.
    void druhaStanice()
    {
        db().Execute("update s_param set smlouva=10, faktura=20, smlouvavs=30, cislovatfa=1, rezervacedny=14, okrcele=0");
        auto druha = m_d->databaze.otevri();
        ScriptedPrompt p;
        {
            frmNastav f;
            ukaz(f);
            f.txtSmlouva->setFocus();
            QTest::keyClick(f.txtSmlouva, Qt::Key_Tab);
            druha->Execute("insert into k_smlouva (inter, ident, vs) values (1, 14, '34')");
            druha->Execute("update s_param set smlouva=15, faktura=25, smlouvavs=35, rezervacedny=7, okrcele=2");
            ulozOK(f);
            QVERIFY(!f.isVisible());
        }
        const char *citace = "select smlouva || '/' || faktura || '/' || smlouvavs || '/' || rezervacedny || '/' || "
                             "okrcele || '/' || coalesce(rezervacemax, -9) from s_param";
        QCOMPARE(db().Scalar(citace).toString(), QString("15/25/35/7/2/30"));
        QVERIFY(p.shown.isEmpty());

        p.answer(Prompt::Ok);
        frmNastav f;
        ukaz(f);
        napis(f.txtSmlouva, "100");   // above every contract when the focus leaves it
        napis(f.txtRezMax, "20");
        QVERIFY(p.shown.isEmpty());
        druha->Execute("insert into k_smlouva (inter, ident) values (2, 100)");
        ulozOK(f);
        QCOMPARE(p.texts(), QStringList{"Poslední uložená smlouva má vyšší číslo než je zadáno (100). Nelze pokračovat."});
        QCOMPARE(p.shown[0].icon, Prompt::Information);
        QCOMPARE(p.shown[0].title, QString("Nastavení systému"));
        QVERIFY(f.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.txtSmlouva);
        QCOMPARE(db().Scalar(citace).toString(), QString("15/25/35/7/2/30"));
        napis(f.txtSmlouva, "101");
        ulozOK(f);
        QVERIFY(!f.isVisible());
        QCOMPARE(db().Scalar(citace).toString(), QString("101/25/35/7/2/20"));
    }

    // One box changed while another station rewrote the whole settings row: OK writes that box's
    // column alone, every other column keeps the other station's value (yes/no and direction
    // columns hold values no box shows, so a box's loaded state written back is seen too).
    void jedenSloupec_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");   // typed into a text box, or the item chosen in a list
        QTest::addColumn<QString>("sloupec");
        QTest::addColumn<QString>("hodnota");
        QTest::newRow("nothing") << "" << "" << "" << "";
        QTest::newRow("contract number") << "txtSmlouva" << "500" << "smlouva" << "500";
        QTest::newRow("variable symbol") << "txtVS" << "600" << "smlouvavs" << "600";
        QTest::newRow("deposit percent") << "txtZalohaP" << "12,5" << "smlouvazalohap" << "12.5";
        QTest::newRow("deposit days") << "txtZalohaS" << "21" << "smlouvazalohas" << "21";
        QTest::newRow("deposit days typed as shown") << "txtZalohaS" << "14" << "smlouvazalohas" << "14";
        QTest::newRow("deposit direction") << "cmbZalohaS" << "1" << "smlouvazalohasd" << "1";
        QTest::newRow("balance days") << "txtDoplatekS" << "45" << "smlouvadoplateks" << "45";
        QTest::newRow("balance direction") << "cmbDoplatekS" << "0" << "smlouvadoplateksd" << "0";
        QTest::newRow("stamp") << "txtRazitko" << "/c.gif" << "razitko" << "/c.gif";
        QTest::newRow("invoice numbering") << "chkFa" << "" << "cislovatfa" << "0";
        QTest::newRow("invoice number") << "txtFa" << "900" << "faktura" << "900";
        QTest::newRow("whole crowns") << "optOkr1" << "" << "okrcele" << "1";
        QTest::newRow("arithmetic rounding") << "optOkrAri" << "" << "okrdole" << "0";
        QTest::newRow("reservation days") << "txtRezDny" << "20" << "rezervacedny" << "20";
        QTest::newRow("reservation most") << "txtRezMax" << "40" << "rezervacemax" << "40";
        QTest::newRow("copies") << "chkKopie" << "" << "podporakopii" << "1";
    }
    void jedenSloupec()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, sloupec);
        QFETCH(QString, hodnota);
        db().Execute("update s_param set inter=100, faktura=20, prijdokl=6, podporakopii=0, cislovatfa=1, smlouva=10, "
                     "verze='1', smlouvazalohap=10, smlouvazalohas=14, smlouvazalohasd=0, smlouvadoplateks=30, "
                     "smlouvadoplateksd=1, rezervacedny=14, rezervacemax=30, smlouvapoznamka='P', okrcele=0, "
                     "okrdole=1, logo='/l.gif', udrzbadat='2025-01-01', wprenos=0, vyddokl=5, smlouvavs=30, "
                     "razitko='/a.gif'");
        const auto radek = [] {
            QSqlQuery q = db().OpenRecordset("select * from s_param");
            QMap<QString, QString> r;
            if (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    r.insert(q.record().fieldName(i).toLower(), q.value(i).toString());
            return r;
        };
        ScriptedPrompt p;
        frmNastav f;
        ukaz(f);
        auto druha = m_d->databaze.otevri();
        druha->Execute("update s_param set inter=101, faktura=21, prijdokl=7, podporakopii=-1, cislovatfa=2, smlouva=11, "
                       "verze='2', smlouvazalohap=11.5, smlouvazalohas=15, smlouvazalohasd=2, smlouvadoplateks=31, "
                       "smlouvadoplateksd=2, rezervacedny=15, rezervacemax=31, smlouvapoznamka='Q', okrcele=2, "
                       "okrdole=2, logo='/m.gif', udrzbadat='2025-02-02', wprenos=1, vyddokl=8, smlouvavs=31, "
                       "razitko='/b.gif'");
        QMap<QString, QString> ocekavano = radek();
        if (!sloupec.isEmpty()) {
            QVERIFY(ocekavano.contains(sloupec));
            ocekavano[sloupec] = hodnota;
        }
        QWidget *w = box.isEmpty() ? nullptr : f.findChild<QWidget *>(box);
        QVERIFY(box.isEmpty() || w);
        if (auto *t = qobject_cast<QLineEdit *>(w)) {
            napis(t, text);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->setCurrentIndex(text.toInt());
            emit c->activated(c->currentIndex());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        }
        ulozOK(f);
        QVERIFY(!f.isVisible());
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(radek(), ocekavano);
    }

    // Konec runs no check: a refused number closes after the question.
    void konecBezKontroly()
    {
        db().Execute("insert into k_smlouva (inter, ident) values (1, 500)");
        QVERIFY(ZamkniFunkci("NS", "Nastavení systému"));
        const int smlouva = param("smlouva").toInt();
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::Yes);
        frmNastav f;
        ukaz(f);
        napis(f.txtSmlouva, "5", false);
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod='NS'").toInt(), 1);
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(p.texts(), QStringList(2, "Provedené změny nebudou zapsány. Pokračovat?"));
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod='NS'").toInt(), 0);
        QCOMPARE(param("smlouva").toInt(), smlouva);
    }

    // Choosing in a list is no change: Konec closes without the question.
    void vyberNeniZmena()
    {
        ScriptedPrompt p;
        frmNastav f;
        ukaz(f);
        f.cmbRezervace->setCurrentIndex(3);
        f.cmbZalohaS->setCurrentIndex(1);
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(NactiNastaveni("Rezervace", "0"), QString("0"));
    }

    // The variable symbols are compared as numbers: 100 is above 99.
    void variabilniSymbol_data()
    {
        QTest::addColumn<QString>("zadano");
        QTest::addColumn<int>("odpoved");
        QTest::addColumn<bool>("pusti");
        QTest::newRow("100 equals the highest") << "100" << int(Prompt::No) << false;
        QTest::newRow("0, Yes keeps it") << "0" << int(Prompt::Yes) << true;
        QTest::newRow("101 passes") << "101" << 0 << true;
    }
    void variabilniSymbol()
    {
        QFETCH(QString, zadano);
        QFETCH(int, odpoved);
        QFETCH(bool, pusti);
        db().Execute("update s_param set smlouva=10");
        db().Execute("insert into k_smlouva (inter, ident, vs) values (1, 1, '99'), (2, 2, '100'), (3, 3, 'ručně')");
        ScriptedPrompt p;
        if (odpoved)
            p.answer(odpoved);
        frmNastav f;
        ukaz(f);
        napis(f.txtVS, zadano);
        QCOMPARE(QApplication::focusWidget() != f.txtVS, pusti);
        if (odpoved) {
            QCOMPARE(p.texts(), QStringList{"Poslední uložený variabilní symbol má vyšší číslo než je zadáno (100). pokračovat?"});
            QCOMPARE(p.shown[0].buttons, Prompt::YesNo);
        } else {
            QVERIFY(p.shown.isEmpty());
        }
    }

    // Automatic numbering: switched on it applies at once and keeps the stored number until one
    // is typed (a counter never goes back by itself); switched off it keeps the stored number.
    void cislovaniFaktur()
    {
        db().Execute("update s_param set cislovatfa=0, faktura=55");
        {
            ScriptedPrompt p;
            frmNastav f;
            QVERIFY(!f.txtFa->isEnabled());
            QVERIFY(f.txtFa->text().isEmpty());
            ukaz(f);
            QTest::mouseClick(f.chkFa, Qt::LeftButton, {}, QPoint(8, f.chkFa->height() / 2));
            QVERIFY(f.txtFa->isEnabled());
            QVERIFY(f.Zmeneno());
            ulozOK(f);
            QVERIFY(!f.isVisible());
        }
        QCOMPARE(param("cislovatfa").toInt(), 1);
        QCOMPARE(param("faktura").toInt(), 55);
        QVERIFY(App::CislovatFa);
        db().Execute("update s_param set faktura=60");
        {
            ScriptedPrompt p;
            frmNastav f;
            QCOMPARE(f.txtFa->text(), QString("60"));
            ukaz(f);
            QTest::mouseClick(f.chkFa, Qt::LeftButton, {}, QPoint(8, f.chkFa->height() / 2));
            QVERIFY(!f.txtFa->isEnabled());
            ulozOK(f);
        }
        QCOMPARE(param("cislovatfa").toInt(), 0);
        QCOMPARE(param("faktura").toInt(), 60);
        QVERIFY(App::CislovatFa);   // until the next start
    }

    // A number that is none or does not fit its column is refused naming its box, also when
    // a shortcut saves with the focus still in the box; nothing is stored.
    void rozsahCisel_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("zadano");
        QTest::addColumn<bool>("zkratka");   // saved by Alt+O without leaving the box
        QTest::addColumn<QString>("zprava");
        QTest::newRow("byte") << "txtRezDny" << "256" << false << "Pole „Datum rezervace od navedení“ musí obsahovat celé číslo od 0 do 255.";
        QTest::newRow("short") << "txtZalohaS" << "40000" << false << "Pole „Splatnost zálohy“ musí obsahovat celé číslo od -32768 do 32767.";
        QTest::newRow("negative days") << "txtRezDny" << "-1" << false << "Pole „Datum rezervace od navedení“ musí obsahovat celé číslo od 0 do 255.";
        QTest::newRow("fraction") << "txtRezMax" << "1,5" << false << "Pole „Nejvýše však“ musí obsahovat celé číslo od 0 do 255.";
        QTest::newRow("letters") << "txtDoplatekS" << "abc" << false << "Pole „Splatnost doplatku“ musí obsahovat celé číslo od -32768 do 32767.";
        QTest::newRow("letters by a shortcut") << "txtRezDny" << "x" << true << "Pole „Datum rezervace od navedení“ musí obsahovat celé číslo od 0 do 255.";
        QTest::newRow("junk after a deposit") << "txtZalohaP" << "7x" << false << "Pole „Záloha“ neobsahuje platnou částku.";
        QTest::newRow("negative deposit") << "txtZalohaP" << "-5" << true << "Pole „Záloha“ nesmí být záporné.";
        QTest::newRow("contract number") << "txtSmlouva" << "12abc" << false << "Pole „Číslo cestovní smlouvy“ musí obsahovat celé číslo od -2147483648 do 2147483647.";
    }
    void rozsahCisel()
    {
        QFETCH(QString, pole);
        QFETCH(QString, zadano);
        QFETCH(bool, zkratka);
        QFETCH(QString, zprava);
        const char *ulozene = "select smlouva || '/' || smlouvazalohap || '/' || smlouvazalohas || '/' || smlouvadoplateks"
                              " || '/' || rezervacedny || '/' || rezervacemax from s_param";
        db().Execute("update s_param set smlouvazalohap=10, rezervacedny=14, rezervacemax=30");
        const QVariant pred = db().Scalar(ulozene);
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmNastav f;
        ukaz(f);
        auto *t = f.findChild<QLineEdit *>(pole);
        napis(t, zadano, !zkratka);
        if (zkratka)
            QTest::keyClick(t, Qt::Key_O, Qt::AltModifier);
        else
            ulozOK(f);
        // A shortcut clicks its button a moment later.
        QTRY_COMPARE(p.texts(), QStringList{zprava});
        QCOMPARE(t->text(), zadano);
        QVERIFY(f.isVisible());
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(db().Scalar(ulozene), pred);
    }

    // The stamp button marks the form changed even when the dialog is cancelled.
    void razitko()
    {
        ScriptedPrompt p;
        p.text("/obrazky/podpis.jpg").cancelInput();
        frmNastav f;
        f.txtRazitko->setText("/data/img/razitko.gif");
        QTest::mouseClick(f.picR, Qt::LeftButton);
        QCOMPARE(p.shown[0].kind, Prompt::KindOpenFile);
        QCOMPARE(p.shown[0].defaultText, QString("/data/img/razitko.gif"));
        QVERIFY(p.shown[0].filter.contains("*.gif"));
        QCOMPARE(f.txtRazitko->text(), QString("/obrazky/podpis.jpg"));
        QTest::mouseClick(f.picR, Qt::LeftButton);
        QCOMPARE(f.txtRazitko->text(), QString("/obrazky/podpis.jpg"));
        QVERIFY(f.Zmeneno());
    }

    // Enter and Down go to the next field, Up to the previous one.
    void klavesnice()
    {
        ScriptedPrompt p;
        frmNastav f;
        ukaz(f);
        f.txtZalohaP->setFocus();
        QTest::keyClick(f.txtZalohaP, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.txtZalohaS);
        QTest::keyClick(f.txtZalohaS, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), f.cmbZalohaS);
        QTest::keyClick(f.cmbZalohaS, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f.txtZalohaS);
        QVERIFY(f.isVisible());
    }
};

QTEST_MAIN(TestNastav)
#include "tst_nastav.moc"
