#include <QtTest>
#include <QDesktopServices>
#include "Ucastnici.h"
#include "TestDatabaze.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "mainwindow/Clenove.h"
#include "participants/PlanAutobusu.h"
#include "contracts/data/DataSmlouvy.h"
#include "participants/data/Autobusy.h"
#include "participants/frmAutobus.h"
#include "participants/frmAutobusImg.h"
#include "printing/KresbaNahledu.h"
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

// What the document engine was asked: "document tour".
static QStringList g_tisk;

class FalesnyTisk : public QDialog, public FormDokument
{
public:
    int m_inter = 0;
    void setInter(int Inter) override { m_inter = Inter; }
    void setWhere(const QString &) override {}
    void Run(Dokument Druh, int) override { g_tisk << QString("%1 %2").arg(int(Druh)).arg(m_inter); }
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// The picture picker: chooses g_obrazek ("" chooses none) and closes.
static QString g_obrazek;
class FalesneNahledy : public QDialog
{
public:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        App::SelectedPicture = g_obrazek;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// One part of a workbook, as the zip holds it.
static QString cast(const QString &xlsx, const QString &soubor)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", xlsx, soubor});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The text of a cell written as a shared string.
static QString text(const QString &xlsx, const QString &ref)
{
    const QString list = cast(xlsx, "xl/worksheets/sheet1.xml");
    const QString c = QRegularExpression(QString("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref)).match(list).captured(0);
    if (!c.contains("t=\"s\""))
        return QString();
    const int i = QRegularExpression("<v>(\\d+)</v>").match(c).captured(1).toInt();
    QStringList retezce;
    for (auto m = QRegularExpression("<si><t[^>]*>(.*?)</t></si>", QRegularExpression::DotMatchesEverythingOption)
                      .globalMatch(cast(xlsx, "xl/sharedStrings.xml"));
         m.hasNext();)
        retezce << m.next().captured(1);
    return retezce.value(i);
}

// Layout "Setra" with seats on positions 1 to 10, position 7 numbered 5 and position 5 numbered 7.
static int setra()
{
    QList<int> c(PoziceAutobusu + 1, 0);
    for (int n = 1; n <= 10; ++n)
        c[n] = n;
    c[7] = 5;
    c[5] = 7;
    return UlozAutobus(db(), 0, "Setra", c);
}

static QStringList polozky(const QMenu *m)
{
    QStringList out;
    for (const QAction *a : m->actions())
        out << (a->isSeparator() ? "-" : a->text());
    return out;
}

class TestAutobus : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUcastniku> m_d;
    std::unique_ptr<frmAutobus> f;
    QTemporaryDir m_tmp;
    QList<QUrl> m_otevreno;

    // The window shown and activated: it loads right after its activation.
    void otevri(frmAutobus::Rezim Funkce = frmAutobus::Rezim::Aktualizace, const QString &Nazev = "Řím a Florencie")
    {
        f = std::make_unique<frmAutobus>();
        f->Nastav(Funkce, 100, HlavickaZajezdu{"IT", "IT-01", Nazev});
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QCoreApplication::processEvents();
    }
    // The user comes back to the window from another one.
    void znovuAktivuj()
    {
        QWidget jine;
        jine.show();
        QApplication::setActiveWindow(&jine);
        QApplication::setActiveWindow(f.get());
        QCoreApplication::processEvents();
    }
    // Chooses the traveller with the customer key for seat n, through the seat's menu.
    void posad(int n, int InterZak)
    {
        QTest::mouseClick(f->plan->cmd[n], Qt::LeftButton);
        f->mnuC->close();
        f->Cestujici(InterZak)->trigger();
    }
    void uvolni(int n)
    {
        QTest::mouseClick(f->plan->cmd[n], Qt::LeftButton);
        QVERIFY(f->mnuZrus->isVisible());
        f->mnuC->close();
        f->mnuZrus->trigger();
    }

public slots:
    void otevriUrl(const QUrl &url) { m_otevreno << url; }

private slots:
    void initTestCase()
    {
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        QDesktopServices::setUrlHandler("file", this, "otevriUrl");
    }
    void init()
    {
        m_d = std::make_unique<DataUcastniku>();
        // A third contract by bus: Malá's contract gets the long-named Dlouhý.
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, NastMisto, Pojisteni) "
                     "values (502, 0, 15, 0, 0, '', '', 0)");
        Formulare::Registruj("frmTisk", [] { return new FalesnyTisk; });
        Formulare::Registruj("frmNahledy", [] { return new FalesneNahledy; });
        g_tisk.clear();
        m_otevreno.clear();
    }
    void cleanup()
    {
        f.reset();
        m_d.reset();
    }

    // Without any layout the window stays open and says so, with a beep, at each activation;
    // a view still offers no save, which would delete the stored seating. Once a layout is
    // defined, the next activation loads the window, once.
    void bezAutobusu()
    {
        db().Execute("insert into K_Autobus (InterKat, InterAut, I1) values (100, 999, 10)");
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok).answer(Prompt::Ok);
        const int pipnuti = Prompt::beepCount();
        otevri(frmAutobus::Rezim::Prohlizeni);
        QVERIFY(f->cmdSave->isHidden());
        QVERIFY(f->cmdOK->isHidden());
        znovuAktivuj();
        QCOMPARE(sp.texts(), QStringList(2, "Žádný autobus není definován. Naveďte autobus v definici systému."));
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QCOMPARE(f->com->count(), 0);
        QVERIFY(f->isVisible());
        QVERIFY(!f->Nacteno());

        setra();
        sp.answer(Prompt::Ok);
        znovuAktivuj();
        QVERIFY(f->Nacteno());
        QCOMPARE(f->com->count(), 1);
        QCOMPARE(sp.texts().last(), QString("Nebyla nalezena definice autobusu."));   // the seating's layout 999
        znovuAktivuj();
        QCOMPARE(sp.shown.size(), 3);
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QVERIFY(f->isVisible());
    }

    // The menu offers the travellers by bus, a separator between contracts; the header shows
    // the tour, the driver and the carrier.
    void nacteni()
    {
        setra();
        db().Execute("update K_Katalog set Ridic='Karel Řidič', Dopravce='Bus a.s.' where Inter=100");
        otevri();
        QCOMPARE(polozky(f->mnuC), (QStringList{"Seznam cestujících", "Zrušit přiřazení", "-", "Novák Jan",
                                                 "Nováková Eva", "-", "Dlouhý Maxmilián Bartoloměj Jan"}));
        QCOMPARE(f->Cestujici(11)->data().toInt(), 11);
        QVERIFY(!f->Cestujici(12));   // own transport
        QCOMPARE(f->plan->cmdRidic->text(), "Karel Řidič");
        QCOMPARE(f->lblDopravce->text(), "Bus a.s.");
        QCOMPARE(f->lblZajezd->text(), "IT - IT-01      Řím a Florencie");
        QCOMPARE(f->windowTitle(), "Rozmístění cestujících v autobusu - aktualizace");
        QCOMPARE(f->com->currentIndex(), -1);
        QVERIFY(!f->plan->JeMisto(1));
        QVERIFY(!f->Zmeneno());
    }

    // Stored texts that look like markup or hold '&' show as stored: the tour and the carrier
    // as plain text, the traveller in the menu and on the seat and the driver without an access
    // key; the spreadsheet takes them as stored.
    void ulozeneTexty()
    {
        setra();
        const QString t = "<b>x</b> & y", tNabidky = "<b>x</b> && y";
        db().Execute("update K_Katalog set Ridic=?, Dopravce=? where Inter=100", {t, t});
        db().Execute("update F_Zakaz set Prijmeni='<b>x</b>', Jmeno='& y' where Inter=10");
        otevri(frmAutobus::Rezim::Aktualizace, t);
        QCOMPARE(f->lblZajezd->text(), "IT - IT-01      " + t);
        QCOMPARE(f->lblDopravce->text(), t);
        for (QLabel *l : {f->lblZajezd, f->lblDopravce})
            QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(f->plan->cmdRidic->text(), tNabidky);
        QCOMPARE(f->Cestujici(10)->text(), tNabidky);
        f->com->setCurrentIndex(0);
        f->tmr_Timer();
        posad(7, 10);
        QCOMPARE(f->plan->cmd[7]->text(), "\n" + tNabidky);
        QCOMPARE(f->Cestujici(10)->text(), "(7)  " + tNabidky);
        for (const QString &text : {f->plan->cmdRidic->text(), f->plan->cmd[7]->text(), f->Cestujici(10)->text()})
            QVERIFY2(QKeySequence::mnemonic(text).isEmpty(), qPrintable(text));
        QTest::mouseClick(f->cmdXls, Qt::LeftButton);
        QCOMPARE(m_otevreno.size(), 1);
        const QString xlsx = m_otevreno.first().toLocalFile();
        QCOMPARE(text(xlsx, "C4"), t.toHtmlEscaped());
        QCOMPARE(text(xlsx, "C6"), t.toHtmlEscaped());
        QCOMPARE(text(xlsx, "A8"), ("ŘIDIČ\n" + t).toHtmlEscaped());
        QCOMPARE(text(xlsx, "C15"), ("5\n" + t).toHtmlEscaped());
    }

    // Placing, replacing and removing: the menu's prefix is the position (7), the seat keeps
    // its number (5); the list is usable only while nobody is seated.
    void rozsazeni()
    {
        const int k = setra();
        otevri();
        f->com->setCurrentIndex(0);
        QVERIFY(!f->com->isEnabled());
        f->tmr_Timer();
        QVERIFY(f->com->isEnabled());
        QVERIFY(f->plan->JeMisto(7));
        QCOMPARE(f->plan->txtCislo[7]->text(), "5");

        posad(7, 10);
        QCOMPARE(f->Cestujici(10)->text(), "(7)  Novák Jan");
        QVERIFY(!f->Cestujici(10)->isEnabled());
        QCOMPARE(f->plan->cmd[7]->text(), "\nNovák Jan");
        QVERIFY(f->plan->cmd[7]->styleSheet().contains("FF8080"));
        QVERIFY(!f->com->isEnabled());
        QVERIFY(f->Zmeneno());

        posad(7, 11);   // replaces Novák
        QCOMPARE(f->Cestujici(10)->text(), "Novák Jan");
        QVERIFY(f->Cestujici(10)->isEnabled());
        QCOMPARE(f->Cestujici(11)->text(), "(7)  Nováková Eva");
        posad(1, 15);   // too wide for the second line
        QCOMPARE(f->plan->cmd[1]->text(), "Dlouhý Maxmilián Bartoloměj Jan");
        uvolni(1);
        QCOMPARE(f->plan->cmd[1]->text(), "");
        QVERIFY(f->Cestujici(15)->isEnabled());
        QVERIFY(!f->com->isEnabled());

        QVERIFY(f->UlozObsazeni(true));
        QVERIFY(!f->Zmeneno());
        const ObsazeniAutobusu o = NactiObsazeniAutobusu(db(), 100).value();
        QCOMPARE(o.InterAut, k);
        QList<int> ocekavane(PoziceAutobusu + 1, 0);
        ocekavane[7] = 11;
        QCOMPARE(o.Zakaznici, ocekavane);

        uvolni(7);
        QVERIFY(f->com->isEnabled());
    }

    // Station B deletes the layout (the layouts form takes no lock) while A seats a traveller on
    // it: A's save is refused naming the layout, nothing is stored, and the window stays with
    // the traveller seated.
    void smazanyAutobus()
    {
        const int k = setra();
        otevri();
        f->com->setCurrentIndex(0);
        f->tmr_Timer();
        posad(7, 10);
        QVERIFY(SmazAutobus(*m_d->databaze.otevri(), k));
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        QCOMPARE(sp.texts(), QStringList{"Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"
                                         "Definice autobusu „Setra“ již neexistuje."});
        QVERIFY(f->isVisible());
        QVERIFY(f->Zmeneno());
        QCOMPARE(f->Sedi(7), 10);
        QVERIFY(!NactiObsazeniAutobusu(db(), 100));
    }

    // The stored seating comes back; a traveller no longer offered drops out and leaves the row
    // at the next save; the photo's name stays through a re-save and goes with the last seat.
    void ulozeneObsazeni()
    {
        const int k = setra();
        QList<int> z(PoziceAutobusu + 1, 0);
        z[2] = 10;
        z[20] = 11;  // no seat there
        UlozObsazeni(db(), 100, {k, {}}, z);
        // Dvořák travels by his own transport: a seating stored before it frees his seat.
        db().Execute("update K_Autobus set I3=12 where InterKat=100");
        PriradFoto(db(), 100, "bus.png");
        otevri();
        QCOMPARE(f->com->currentText(), "Setra");
        QCOMPARE(f->Sedi(2), 10);
        QCOMPARE(f->Cestujici(10)->text(), "(2)  Novák Jan");
        QCOMPARE(f->Sedi(3), 0);
        QVERIFY(f->Cestujici(11)->isEnabled());
        QVERIFY(!f->Zmeneno());
        QVERIFY(f->UlozObsazeni(true));
        ObsazeniAutobusu o = NactiObsazeniAutobusu(db(), 100).value();
        QCOMPARE(o.Zakaznici[3], 0);
        QCOMPARE(o.Zakaznici[20], 0);
        QCOMPARE(o.PictureName, "bus.png");

        uvolni(2);
        QVERIFY(f->UlozObsazeni(true));
        QVERIFY(!NactiObsazeniAutobusu(db(), 100));
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f->cmdAut_Click();
        QCOMPARE(sp.texts(), QStringList{"Obsazení autobusu dosud nebylo uloženo. Uložte provedené změny."});
    }

    // The only seated traveller's contract is cancelled: his seat is freed, and the window shows
    // the tour's bus layout and photo as they were, for the next booking.
    void posledniOdjel()
    {
        const int k = setra();
        UlozObsazeni(db(), 100, {k, {}}, {0, 0, 10});
        PriradFoto(db(), 100, "bus.png");
        QDir().mkpath(App::cesta("img"));
        QImage obrazek(40, 20, QImage::Format_RGB32);
        obrazek.fill(Qt::blue);
        QVERIFY(obrazek.save(App::cesta("img/bus.png")));
        QVERIFY(ZrusSmlouvu(db(), 500));

        ScriptedPrompt sp;
        otevri();
        QCOMPARE(f->com->currentText(), "Setra");
        QCOMPARE(f->Sedi(2), 0);
        QCOMPARE(FotoAutobusu(db(), 100).value(), "bus.png");
        QString foto;
        QTimer hledej;
        connect(&hledej, &QTimer::timeout, [&] {
            if (auto *v = qobject_cast<frmAutobusImg *>(QApplication::activeModalWidget())) {
                foto = v->img->pixmap().isNull() ? "" : "bus.png";
                v->close();
            }
        });
        hledej.start(10);
        f->cmdAut_Click();
        hledej.stop();
        QCOMPARE(foto, "bus.png");
    }

    // Station B seats the Nováks while station A takes Nováková off her contract: B's OK seats
    // Novák alone, names her and stays open on the seating as stored, without her in the menu.
    void odebranaCestujici()
    {
        setra();
        otevri();
        f->com->setCurrentIndex(0);
        f->tmr_Timer();
        posad(1, 10);
        posad(2, 11);
        SmlouvaKUlozeni s;
        s.inter = 500;
        s.interZ = 100;
        s.datum = QDate(2025, 3, 10);
        s.cestujici << CestujiciSmlouvy{1, 10};
        ZapisSmlouvu(*m_d->databaze.otevri(), s);
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        QCOMPARE(sp.texts(), QStringList{"Tito cestující již necestují autobusem zájezdu, jejich místa nebyla "
                                         "uložena:\nNováková Eva"});
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QVERIFY(!f->Zmeneno());
        QCOMPARE(f->Sedi(1), 10);
        QCOMPARE(f->Cestujici(10)->text(), "(1)  Novák Jan");
        QCOMPARE(f->Sedi(2), 0);
        QCOMPARE(f->plan->cmd[2]->text(), "");
        QVERIFY(!f->Cestujici(11));
        QVERIFY(!f->com->isEnabled());
        const ObsazeniAutobusu o = NactiObsazeniAutobusu(db(), 100).value();
        QCOMPARE(o.Zakaznici[1], 10);
        QCOMPARE(o.Zakaznici[2], 0);
    }

    void chybiRozlozeni_data()
    {
        QTest::addColumn<int>("funkce");
        QTest::addColumn<QString>("zprava");
        QTest::addColumn<bool>("smazano");
        QTest::newRow("aktualizace") << int(frmAutobus::Rezim::Aktualizace)
                                     << "Nebyla nalezena definice autobusu. Obsazení autobusu bude zrušeno." << true;
        QTest::newRow("prohlizeni") << int(frmAutobus::Rezim::Prohlizeni) << "Nebyla nalezena definice autobusu." << false;
    }
    // A seating whose layout is gone: update deletes it, view only says so.
    void chybiRozlozeni()
    {
        QFETCH(int, funkce);
        QFETCH(QString, zprava);
        QFETCH(bool, smazano);
        setra();
        db().Execute("insert into K_Autobus (InterKat, InterAut, I1) values (100, 999, 10)");
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        otevri(frmAutobus::Rezim(funkce));
        QCOMPARE(sp.texts(), QStringList{zprava});
        QCOMPARE(!NactiObsazeniAutobusu(db(), 100), smazano);
        QCOMPARE(f->com->currentIndex(), -1);
        QVERIFY(!f->plan->JeMisto(1));
    }

    // View mode: its caption, no save buttons, seats that cannot be clicked.
    void prohlizeni()
    {
        const int k = setra();
        UlozObsazeni(db(), 100, {k, {}}, {0, 10});
        otevri(frmAutobus::Rezim::Prohlizeni);
        QCOMPARE(f->windowTitle(), "Rozmístění cestujících v autobusu - prohlížení");
        QVERIFY(f->cmdSave->isHidden());
        QVERIFY(f->cmdOK->isHidden());
        QVERIFY(!f->plan->cmd[1]->isEnabled());
        QCOMPARE(f->plan->cmd[1]->text(), "\nNovák Jan");
    }

    // The print shows only what is stored: refused while changed, else document 13 of the tour.
    void tisk()
    {
        setra();
        otevri();
        f->com->setCurrentIndex(0);
        f->tmr_Timer();
        posad(1, 10);
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        QTest::mouseClick(f->cmdTisk, Qt::LeftButton);
        QCOMPARE(sp.texts(), QStringList{"Byly provedeny změny. Uložte změny a akci opakujte."});
        QVERIFY(g_tisk.isEmpty());
        QVERIFY(f->UlozObsazeni(true));
        QTest::mouseClick(f->cmdTisk, Qt::LeftButton);
        QCOMPARE(g_tisk, QStringList{"13 100"});
    }

    // The sheet holds the plan on screen, saved or not.
    void export_()
    {
        setra();
        db().Execute("update K_Katalog set Ridic='Karel Řidič', Dopravce='Bus a.s.' where Inter=100");
        otevri();
        f->com->setCurrentIndex(0);
        f->tmr_Timer();
        posad(7, 10);
        QTest::mouseClick(f->cmdXls, Qt::LeftButton);
        QCOMPARE(m_otevreno.size(), 1);
        const QString xlsx = m_otevreno.first().toLocalFile();
        QCOMPARE(text(xlsx, "A1"), "Obsazení autobusu");
        QCOMPARE(text(xlsx, "C3"), "Setra");
        QCOMPARE(text(xlsx, "C4"), "Bus a.s.");
        QCOMPARE(text(xlsx, "C5"), "IT - IT-01");
        QCOMPARE(text(xlsx, "C6"), "Řím a Florencie");
        QCOMPARE(text(xlsx, "A8"), "ŘIDIČ\nKarel Řidič");
        QCOMPARE(text(xlsx, "C15"), "5\nNovák Jan");   // position 7: row 2, column 2
        QCOMPARE(text(xlsx, "A12"), "1\n");
        QCOMPARE(text(xlsx, "A18"), "");                // position 11 has no seat
        const QString list = cast(xlsx, "xl/worksheets/sheet1.xml");
        for (const char *oblast : {"A1:I1", "A8:C10", "A12:A14", "C15:C17", "E18:E20", "I48:I50"})
            QVERIFY2(list.contains(QString("<mergeCell ref=\"%1\"/>").arg(oblast)), oblast);
        // Seat columns 16 wide, the gaps between them 0.5 (the file adds the cell padding).
        for (int c = 1; c <= 9; ++c) {
            const double sirka = QRegularExpression(QString("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(c))
                                     .match(list).captured(1).toDouble();
            QVERIFY2(c % 2 ? qAbs(sirka - 16.71) < 0.01 : sirka > 0 && sirka < 1, qPrintable(QString::number(sirka)));
        }
    }

    // "&Foto": assigning through the picker opens the viewer; a file that is missing, or a name
    // that is no plain name of "img", is said and keeps its assignment.
    void foto()
    {
        const int k = setra();
        UlozObsazeni(db(), 100, {k, {}}, {0, 10});
        QDir().mkpath(App::cesta("img"));
        QImage obrazek(40, 20, QImage::Format_RGB32);
        obrazek.fill(Qt::blue);
        QVERIFY(obrazek.save(App::cesta("img/bus.png")));
        otevri(frmAutobus::Rezim::Prohlizeni);

        ScriptedPrompt sp;
        sp.answer(Prompt::No);
        f->cmdAut_Click();
        QCOMPARE(sp.texts(), QStringList{"Náhled autobusu dosud nebyl přiřazen. Chcete náhled přiřadit nyní?"});
        g_obrazek = "";
        sp.answer(Prompt::Yes);
        f->cmdAut_Click();
        QCOMPARE(FotoAutobusu(db(), 100).value(), "");

        g_obrazek = "bus.png";
        sp.answer(Prompt::Yes);
        bool videt = false;
        QTimer hledej;   // the viewer comes after the picker
        connect(&hledej, &QTimer::timeout, [&] {
            if (auto *v = qobject_cast<frmAutobusImg *>(QApplication::activeModalWidget())) {
                videt = !v->img->pixmap().isNull();
                v->close();
            }
        });
        hledej.start(10);
        f->cmdAut_Click();
        hledej.stop();
        QVERIFY(videt);
        QCOMPARE(FotoAutobusu(db(), 100).value(), "bus.png");

        for (const QString &jmeno : {QString("chybi.png"), QString("../x.jpg")}) {
            PriradFoto(db(), 100, jmeno);
            sp.clear();
            sp.answer(Prompt::Ok);
            f->cmdAut_Click();
            QCOMPARE(sp.shown.size(), 1);
            QVERIFY(sp.shown[0].text.startsWith("Při zobrazení náhledu došlo k chybě.\n"));
            QCOMPARE(FotoAutobusu(db(), 100).value(), jmeno);
        }

        // Clearing from the viewer, in view mode too.
        PriradFoto(db(), 100, "bus.png");
        frmAutobusImg v;
        QVERIFY(v.Nacti("bus.png", 100));
        sp.answer(Prompt::Yes);
        v.mnuZrus->trigger();
        QCOMPARE(sp.shown.last().text, "Zrušit přiřazení náhledu u autobusu?");
        QCOMPARE(FotoAutobusu(db(), 100).value(), "");
    }

    // The viewer stretches the photo; "Zobrazeni 1:1" sizes the window to it; Enter, Esc or a
    // click closes it.
    void prohlizec()
    {
        QDir().mkpath(App::cesta("img"));
        QImage obrazek(300, 120, QImage::Format_RGB32);
        obrazek.fill(Qt::red);
        QVERIFY(obrazek.save(App::cesta("img/bus.png")));
        for (int zpusob = 0; zpusob < 3; ++zpusob) {
            frmAutobusImg v;
            QVERIFY(v.Nacti("bus.png", 100));
            v.show();
            QVERIFY(v.img->hasScaledContents());
            KresbaNahledu::Dokresli();
            v.MnuNormal->trigger();
            QCOMPARE(v.img->size(), QSize(300, 120));
            if (zpusob == 0)
                QTest::keyClick(&v, Qt::Key_Return);
            else if (zpusob == 1)
                QTest::keyClick(&v, Qt::Key_Escape);
            else
                QTest::mouseClick(v.img, Qt::LeftButton);
            QVERIFY(!v.isVisible());
        }
    }
};

QTEST_MAIN(TestAutobus)
#include "tst_autobus.moc"
