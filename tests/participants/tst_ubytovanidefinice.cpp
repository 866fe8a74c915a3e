#include <QtTest>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include "helpers/Chyby.h"
#include "Ubytovani.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "helpers/Prompt.h"
#include "mainwindow/ProstaMrizka.h"
#include "participants/frmUbytovaniDefinice.h"

using Rezim = frmUbytovaniDefinice::Rezim;

static const QString Nadpis = "Aktualizace definice ubytování";

// The state IT with "Hotel Roma" (rooms P1 and P2, two beds each) and "Kemp" (C1, four beds),
// and the state ST without templates, opened in update or view.
struct Sablony : DataUbytovani
{
    frmUbytovaniDefinice f;
    explicit Sablony(Rezim Funkce = Rezim::Aktualizace)
    {
        db().Execute("insert into K_Staty (Inter, Stat, Popis) values (3, 'ST', 'Státy')");
        db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) values "
                     "(1, 1, 'Hotel Roma', 'P1', 2, 0), (1, 2, 'Hotel Roma', 'P2', 2, 1), (1, 3, 'Kemp', 'C1', 4, 0)");
        f.setRezim(Funkce);
        f.show();
        if (!QTest::qWaitForWindowExposed(&f))
            qFatal("window not shown");
    }
    // The rows as "accommodation|unit|beds|mark".
    QStringList radky() const
    {
        QStringList out;
        for (const QStringList &r : RadkyTabulky(f.flg))
            out << QStringList{r[0], r[1], r[2], r[4]}.join('|');
        return out;
    }
    void bunka(int r, int c) { f.flg->setCurrentCell(r, c); f.flg->setFocus(); }
    // Types into the current cell and commits with Enter.
    void napis(const QString &text)
    {
        QTest::keyClicks(f.flg, text.left(1));
        QTest::keyClicks(f.txtedit, text.mid(1));
        QTest::keyClick(f.txtedit, Qt::Key_Return);
    }
};

static QStringList ulozene()
{
    QSqlQuery q = db().OpenRecordset("select Tridit, Ubytovani, Jednotka, Luzka from F_Ubytovani where InterStat=1 order by Tridit");
    QStringList out;
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join('|');
    return out;
}

// Clicks a button; a notice that shows is closed at once.
static void klikni(QPushButton *b)
{
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
            w->close();
    });
    QTest::mouseClick(b, Qt::LeftButton);
}

static const QStringList Puvodni{"Hotel Roma|P1|2|", "Hotel Roma|P2|2|", "Kemp|C1|4|"};

class TestUbytovaniDefinice : public QObject
{
    Q_OBJECT
private slots:
    // The first state by code with its rows, one accommodation's name merged; the keys of the
    // state list; another state chosen loads its own; the view shows no editing.
    void otevreni()
    {
        Sablony s;
        QCOMPARE(s.f.windowTitle(), Nadpis);
        QCOMPARE(s.f.cmbStat->currentText(), QString("IT"));
        QCOMPARE(s.f.txtNazevStatu->text(), QString());
        QCOMPARE(s.radky(), Puvodni);
        QCOMPARE(s.f.flg->rowSpan(0, 0), 2);
        QCOMPARE(s.f.flg->rowSpan(2, 0), 1);
        QVERIFY(s.f.flg->isColumnHidden(3));
        // Down and Enter on the state list move to the next field, Up to the one before; the
        // state stays.
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Up}) {
            s.f.cmbStat->setFocus();
            QTest::keyClick(s.f.cmbStat, k);
            QVERIFY(!s.f.cmbStat->hasFocus());
            QCOMPARE(s.f.cmbStat->currentText(), QString("IT"));
        }
        s.f.cmbStat->setCurrentIndex(1);
        emit s.f.cmbStat->activated(1);
        QCOMPARE(s.f.txtNazevStatu->text(), QString("Státy"));
        QCOMPARE(s.radky(), QStringList{});

        Sablony v(Rezim::Prohlizeni);
        QCOMPARE(v.f.windowTitle(), QString("Prohlížení definice ubytování"));
        for (QPushButton *b : {v.f.cmdUlozit, v.f.cmdOK, v.f.cmdAdd, v.f.cmdAddJedn, v.f.cmdDel})
            QVERIFY(b->isHidden());
        QVERIFY(!v.f.fraNovy->isEnabled());
        v.bunka(0, 1);
        QTest::keyClicks(v.f.flg, "x");
        QVERIFY(!v.f.txtedit->isVisible());
        v.f.setPolozka(0, 0);
        v.f.Smazat();
        QCOMPARE(v.radky(), Puvodni);
    }

    // Generation appends numbered units and says so; no units or no beds only beep.
    void generovani()
    {
        Sablony s;
        s.f.txtUbytovani->setText("Hotel Milano");
        s.f.txtNazevJednotky->setText("Pokoj ");
        s.f.txtJednotky->setText("12");
        s.f.txtLuzka->setText("2");
        klikni(s.f.cmdPridat);
        const QStringList r = s.radky();
        QCOMPARE(r.size(), 15);
        QCOMPARE(r[3], QString("Hotel Milano|Pokoj 01|2|"));
        QCOMPARE(r[14], QString("Hotel Milano|Pokoj 12|2|"));
        QCOMPARE(s.f.flg->rowSpan(3, 0), 12);
        QVERIFY(s.f.Zmeneno());
        for (const auto &[jednotky, luzka] : {std::pair{"0", "2"}, {"-3", "2"}, {"5", "0"}}) {
            const int pipnuti = Prompt::beepCount();
            s.f.txtJednotky->setText(jednotky);
            s.f.txtLuzka->setText(luzka);
            QTest::mouseClick(s.f.cmdPridat, Qt::LeftButton);
            QCOMPARE(Prompt::beepCount(), pipnuti + 1);
            QCOMPARE(s.radky().size(), 15);
        }
        // A box that loses the focus keeps its leading number alone.
        s.f.txtLuzka->setText("3 lůžka");
        emit s.f.txtLuzka->editingFinished();
        QCOMPARE(s.f.txtLuzka->text(), QString("3"));
    }

    // Another state picked by mouse right after a generation asks first: No keeps the state
    // and the generated rows and goes back to the grid; the state shown picked again asks
    // nothing; Yes loads the other state.
    void otazkaStatu()
    {
        ScriptedPrompt p;
        Sablony s;
        s.f.txtUbytovani->setText("Hotel Milano");
        s.f.txtJednotky->setText("3");
        s.f.txtLuzka->setText("2");
        klikni(s.f.cmdPridat);
        const QStringList vygenerovane = s.radky();
        QCOMPARE(vygenerovane.size(), 6);

        p.answer(Prompt::No);
        VyberMysi(s.f.cmbStat, "ST");
        QCOMPARE(p.texts(), QStringList{"Byly provedeny změny. Pokračovat?"});
        QCOMPARE(p.shown.first().title, Nadpis);
        QCOMPARE(s.f.cmbStat->currentText(), QString("IT"));
        QCOMPARE(s.radky(), vygenerovane);
        QVERIFY(s.f.Zmeneno());
        QCoreApplication::processEvents();
        QCOMPARE(s.f.focusWidget(), s.f.flg);

        VyberMysi(s.f.cmbStat, "IT");
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(s.radky(), vygenerovane);

        p.answer(Prompt::Yes);
        VyberMysi(s.f.cmbStat, "ST");
        QCOMPARE(p.shown.size(), 2);
        QCOMPARE(s.f.cmbStat->currentText(), QString("ST"));
        QCOMPARE(s.radky(), QStringList{});
        QVERIFY(!s.f.Zmeneno());
    }

    // Adding and deleting at the pending cell, by its column.
    void pridatSmazat_data()
    {
        QTest::addColumn<int>("radek");
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<bool>("pridat");
        QTest::addColumn<int>("odpoved");   // to "Smazat celou skupinu?", 0 for no question
        QTest::addColumn<QStringList>("radky");
        QTest::addColumn<QPoint>("bunka");
        QTest::newRow("ubytování") << 0 << 0 << true << 0
                                   << QStringList{Puvodni[0], Puvodni[1], "||0|N", Puvodni[2]} << QPoint(2, 0);
        QTest::newRow("jednotka") << 0 << 1 << true << 0
                                  << QStringList{Puvodni[0], "Hotel Roma||0|N", Puvodni[1], Puvodni[2]} << QPoint(1, 1);
        QTest::newRow("lůžka jako jednotka") << 1 << 2 << true << 0
                                             << QStringList{Puvodni[0], Puvodni[1], "Hotel Roma||0|N", Puvodni[2]}
                                             << QPoint(2, 1);
        QTest::newRow("smazat skupinu") << 1 << 0 << false << int(Prompt::Ok) << QStringList{Puvodni[2]} << QPoint();
        QTest::newRow("skupinu ne") << 1 << 0 << false << int(Prompt::Cancel) << Puvodni << QPoint();
        QTest::newRow("smazat jednotku") << 0 << 1 << false << 0 << QStringList{Puvodni[1], Puvodni[2]} << QPoint();
        QTest::newRow("smazat řádek") << 2 << 2 << false << 0 << QStringList{Puvodni[0], Puvodni[1]} << QPoint();
    }
    void pridatSmazat()
    {
        QFETCH(int, radek);
        QFETCH(int, sloupec);
        QFETCH(bool, pridat);
        QFETCH(int, odpoved);
        QFETCH(QStringList, radky);
        QFETCH(QPoint, bunka);
        ScriptedPrompt p;
        if (odpoved)
            p.answer(odpoved);
        Sablony s;
        s.f.setPolozka(radek, sloupec);
        pridat ? s.f.Pridat() : s.f.Smazat();
        QCOMPARE(s.radky(), radky);
        if (pridat)
            QCOMPARE(QPoint(s.f.flg->currentRow(), s.f.flg->currentColumn()), bunka);
        QCOMPARE(s.f.Zmeneno(), odpoved != int(Prompt::Cancel));
        if (odpoved)
            QCOMPARE(p.texts(), QStringList{"Smazat celou skupinu?"});
    }

    // The buttons act at the current cell; on an empty grid both add a first accommodation.
    void tlacitka()
    {
        ScriptedPrompt p;
        Sablony s;
        s.bunka(2, 1);
        QTest::mouseClick(s.f.cmdDel, Qt::LeftButton);
        QCOMPARE(s.radky(), (QStringList{Puvodni[0], Puvodni[1]}));
        p.answer(Prompt::Yes);
        VyberMysi(s.f.cmbStat, "ST");
        QCOMPARE(p.texts(), QStringList{"Byly provedeny změny. Pokračovat?"});
        QTest::mouseClick(s.f.cmdAddJedn, Qt::LeftButton);
        QCOMPARE(s.radky(), QStringList{"||0|N"});
        QCOMPARE(s.f.flg->currentColumn(), 0);
    }

    // An accommodation whose beds a tour holds until today or later can be neither deleted nor
    // edited; a tour that ended yesterday does not block; a new row is edited without the test.
    void vPouziti()
    {
        ScriptedPrompt p;
        Sablony s;
        db().Execute("update K_Ubytovani set \"do\"='2025-03-10' where Tridit=1");
        const QString seznam = "\n\nIT-IT-01";
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        s.f.setPolozka(0, 1);
        s.f.Smazat();
        s.bunka(1, 1);
        QTest::keyClicks(s.f.flg, "x");
        QVERIFY(!s.f.txtedit->isVisible());
        QCOMPARE(p.texts(), (QStringList{"Ubytování je navedeno v aktuálních zájezdech. Nelze zrušit." + seznam,
                                         "Ubytování je navedeno v aktuálních zájezdech. Nelze změnit." + seznam}));
        QCOMPARE(s.radky(), Puvodni);
        QVERIFY(!s.f.Zmeneno());
        s.f.setPolozka(1, 1);
        s.f.Pridat();
        s.napis("P3");
        QCOMPARE(s.radky()[2], QString("Hotel Roma|P3|0|N"));
        db().Execute("update K_Ubytovani set \"do\"='2025-03-09' where Tridit=1");
        s.bunka(0, 1);
        s.napis("P0");
        QCOMPARE(s.radky()[0], QString("Hotel Roma|P0|2|"));
    }

    // The editor's keys: beds take the whole leading number and Enter goes on to the next row,
    // Esc keeps the cell, a unit's name may not repeat in its accommodation.
    void editor()
    {
        ScriptedPrompt p;
        Sablony s;
        for (const auto &[sloupec, delka] : {std::pair{0, 30}, {1, 30}, {2, 3}}) {
            s.bunka(0, sloupec);
            QTest::keyClicks(s.f.flg, "x");
            s.f.txtedit->insert(QString(40, u'1'));   // typed or pasted past the limit
            QCOMPARE(s.f.txtedit->text().size(), delka);
            QTest::keyClick(s.f.txtedit, Qt::Key_Escape);
        }
        s.bunka(0, 2);
        s.napis("a");
        QCOMPARE(s.radky()[0], QString("Hotel Roma|P1|0|"));
        QCOMPARE(QPoint(s.f.flg->currentRow(), s.f.flg->currentColumn()), QPoint(1, 0));
        s.bunka(1, 2);
        s.napis("7.9");
        QCOMPARE(s.radky()[1], QString("Hotel Roma|P2|7|"));
        s.bunka(2, 1);
        QTest::keyClicks(s.f.flg, "Z");
        QTest::keyClick(s.f.txtedit, Qt::Key_Escape);
        QCOMPARE(s.radky()[2], Puvodni[2]);
        QVERIFY(!s.f.txtedit->isVisible());

        Sablony d;
        p.answer(Prompt::Ok);
        d.bunka(1, 1);
        d.napis("p1 ");
        QCOMPARE(p.texts(), QStringList{"Název jednotky již existuje. Zadejte jiný."});
        QCOMPARE(d.radky(), Puvodni);
        QVERIFY(!d.f.Zmeneno());
        // The same name in another accommodation is accepted.
        d.bunka(2, 1);
        d.napis("P1");
        QCOMPARE(d.radky()[2], QString("Kemp|P1|4|"));
        QVERIFY(d.f.Zmeneno());
    }

    // The save renumbers the rows and clears the marks; rows the columns cannot take and a
    // failing statement save nothing and keep the changes on screen.
    void ulozeni()
    {
        ScriptedPrompt p;
        Sablony s;
        s.f.setPolozka(0, 0);
        s.f.Pridat();
        s.napis("Vila");
        klikni(s.f.cmdUlozit);
        QCOMPARE(ulozene(), (QStringList{"1|Hotel Roma|P1|2", "2|Hotel Roma|P2|2", "3|Vila||0", "4|Kemp|C1|4"}));
        QCOMPARE(s.radky()[2], QString("Vila||0|"));
        QVERIFY(!s.f.Zmeneno());
        QCOMPARE(db().Scalar("select Pristylky from F_Ubytovani where Tridit=2").toInt(), 1);

        s.bunka(0, 2);
        s.napis("300");
        p.answer(Prompt::Ok);
        QTest::mouseClick(s.f.cmdOK, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Řádek 1: počet lůžek musí být 0 až 255. Údaje nebyly uloženy."});
        QVERIFY(s.f.isVisible());
        QCOMPARE(ulozene().first(), QString("1|Hotel Roma|P1|2"));

        p.clear();
        s.bunka(0, 2);
        s.napis("3");
        OdmitnutiZapisu odmitnuti(db(), "F_Ubytovani", "update", {}, "řádek odmítnut");
        p.answer(Prompt::Ok);
        QTest::mouseClick(s.f.cmdOK, Qt::LeftButton);
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].text, QString("Při ukládání záznamů došlo k chybě.\n") + Chyba::DatabazeOdmitla);
        QVERIFY(s.f.isVisible());
        QVERIFY(s.f.Zmeneno());
        QCOMPARE(ulozene().size(), 4);
        QCOMPARE(s.radky()[0], QString("Hotel Roma|P1|3|"));
    }

    // Station B's state register deletes the state ST (no templates yet) while A enters its
    // first accommodation: A's save is refused, no template is stored without its state, and the
    // window keeps the row.
    void smazanyStat()
    {
        ScriptedPrompt p;
        Sablony s;
        VyberMysi(s.f.cmbStat, "ST");
        QCOMPARE(s.f.cmbStat->currentText(), QString("ST"));
        s.f.Pridat();
        s.napis("Vila");
        {
            auto b = s.databaze.otevri();
            Transakce t(*b);
            b->Execute("delete from F_Ubytovani where InterStat=3");
            b->Execute("delete from K_Staty where Inter=3");
            t.commit();
        }
        p.answer(Prompt::Ok);
        QTest::mouseClick(s.f.cmdUlozit, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{"Při ukládání záznamů došlo k chybě.\nStát „ST“ již v číselníku není."});
        QVERIFY(s.f.isVisible());
        QVERIFY(s.f.Zmeneno());
        QCOMPARE(s.radky(), QStringList{"Vila||0|N"});
        QCOMPARE(db().Scalar("select count(*) from F_Ubytovani where InterStat=3").toInt(), 0);
    }

    // Closing with changes asks; the update instance gives the lock "AU" back, the view keeps
    // what the update instance holds.
    void zamek()
    {
        ScriptedPrompt p;
        auto zamky = [] { return db().Scalar("select count(*) from S_Kont where AplKod='AU'").toInt(); };
        Sablony s;
        QVERIFY(ZamkniFunkci("AU", Nadpis));
        {
            frmUbytovaniDefinice v;
            v.setRezim(Rezim::Prohlizeni);
            v.show();
            v.close();
            QCOMPARE(zamky(), 1);
        }
        s.f.setPolozka(0, 1);
        s.f.Pridat();
        p.answer(Prompt::No).answer(Prompt::Yes);
        s.f.close();
        QVERIFY(s.f.isVisible());
        QCOMPARE(zamky(), 1);
        s.f.close();
        QVERIFY(!s.f.isVisible());
        QCOMPARE(zamky(), 0);
        QCOMPARE(p.texts(), (QStringList{"Provedené změny nebudou zapsány. Pokračovat?",
                                         "Provedené změny nebudou zapsány. Pokračovat?"}));
    }
};

QTEST_MAIN(TestUbytovaniDefinice)
#include "tst_ubytovanidefinice.moc"
