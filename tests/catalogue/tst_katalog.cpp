#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include "mainwindow/Clenove.h"
#include "helpers/Clock.h"
#include "DruhaStanice.h"
#include "mainwindow/Formulare.h"
#include "gridcontrol/KelvorEdit.h"
#include "core/data/Nastaveni.h"
#include "mainwindow/Prava.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include "catalogue/PasObrazku.h"
#include "catalogue/frmKatalog.h"
#include "catalogue/frmZajezd.h"
#include "contracts/frmPrihlaska.h"

using namespace Katalog;

static const QDate Dnes(2026, 6, 15);
static const char *const Titulek = "Katalog zájezdů - aktuální období";
static const char *const Zadny = "Žádný záznam";
static const char *const ChybaUlozeni = "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n";
static const char *const Zrusit = "Opravdu zrušit zájezd z katalogu?";
static const char *const Pozor = "POZOR!!! K Zájezdu jsou navedeny smlouvy. Opravdu zrušit?";
static const char *const Zruseno = "Zájezd byl zrušen z katalogu.";
// The lock of a tour's bookings, whatever its state and code.
static const char *const ZamekRezervaci = "Zákazníci a rezervace zájezdu";

// What a window of another subsystem was set to when it was shown, and which locks of this
// station existed meanwhile.
struct Otevreno
{
    QString formular;
    int funkce = -1, klic = -1, zajezd = -1, platby = -1;
    QStringList zamky;
};
static QList<Otevreno> &otevrene()
{
    static QList<Otevreno> o;
    return o;
}

static QStringList mojeZamky()
{
    QStringList out;
    QSqlQuery q = db().OpenRecordset("select aplkod, aplikace from s_kont where stanice='PC1' and aplkod<>''");
    while (q.next())
        out << q.value(0).toString().trimmed() + "|" + q.value(1).toString().trimmed();
    out.sort();
    return out;
}

// The reservations, participants, payments, contract editor and expired reservations as far
// as the catalogue drives them. The reservations window books 3 places when it is shown.
class Okno : public QDialog, public FormFunkce, public FormAktualizace, public FormZajezd, public FormPlatby
{
public:
    explicit Okno(const QString &Formular) { m_o.formular = Formular; }
    void setFunkce(int Funkce) override { m_o.funkce = Funkce; }
    void Aktualizace(int pInter) override { m_o.klic = pInter; }
    void setZajezd(int Zajezd) override { m_o.zajezd = Zajezd; }
    void NactiPlatby(int Inter) override { m_o.platby = Inter; }
    int exec() override
    {
        m_o.zamky = mojeZamky();
        otevrene() << m_o;
        if (m_o.formular == "frmRezervace")
            db().Execute("update k_katalog set rezervace=rezervace+3, volne=volne-3 where inter=?", {m_o.klic});
        return Accepted;
    }
    Otevreno m_o;
};

// The catalogue's data: two states, own and commission tours around today, one of them
// with contracts, prices, discounts, beds, seating, a reservation, pictures and a description.
struct DataKatalogu
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    DataKatalogu()
    {
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        Clock::setFixed(QDateTime(Dnes, QTime(10, 0)));
        for (const char *f : {"frmRezervace", "frmZakaznici", "frmPlatby", "frmPrihlaska", "frmRezervaceProsle"})
            Formulare::Registruj(f, [f] { return new Okno(f); });
        otevrene().clear();
    }
    ~DataKatalogu()
    {
        Clock::setFixed(QDateTime());
        Prava::Nastav({});
        OdhlasStanici();
        Formulare::ZrusVse();
    }
    static void zajezd(int Inter, const char *Stat, const char *Ident, const QDate &Od, const char *Typ, bool VlDoprava = false)
    {
        db().Execute("insert into k_katalog (inter, stat, ident, nazev, od, \"do\", dny, cena, stav, pocetmist, obsazeno, "
                     "rezervace, volne, nahradnici, typ, pocetmista, vldoprava, pojisteni, dopravce, pruvodce, pozn) "
                     "values (?, ?, ?, ?, ?, ?, 8, 12500.5, 'A', 40, 5, 4, 31, 0, ?, 40, ?, 0, 'Bus s.r.o.', 'Jana', 'u moře')",
                     {Inter, Stat, Ident, QString("Zájezd ") + Ident, Od, Od.addDays(7), Typ, VlDoprava ? 1 : 0});
    }
    void naplnit()
    {
        db().Execute("update s_param set inter=1000");
        db().Execute("insert into k_staty (inter, stat, popis) values (100, 'CZ', 'Česko'), (200, 'HR', 'Chorvatsko')");
        zajezd(501, "HR", "HR01", Dnes, "Z", true);
        zajezd(502, "HR", "HR02", Dnes.addDays(-1), "Z");
        zajezd(503, "CZ", "CZ01", Dnes.addDays(10), "Z");
        zajezd(504, "HR", "HRP1", Dnes.addDays(5), "P");
        zajezd(505, "CZ", "CZP0", Dnes.addDays(-1), "P");
        // Customer 11 travels on HR01 under two contracts and on HRP1 under one.
        db().Execute("insert into k_smlouva (inter, interz) values (601, 501), (602, 501), (603, 504)");
        db().Execute("insert into k_smlouvacestujici (inter, poradi, interzak) values (601, 1, 11), (601, 2, 12), "
                     "(602, 1, 11), (603, 1, 11)");
        db().Execute("insert into k_smlouvaceny (inter, interzak, poradi, ident) values (601, 11, 1, 801)");
        db().Execute("insert into k_smlouvaslevy (inter, interzak, poradi, ident) values (601, 11, 1, 811)");
        db().Execute("insert into k_cena (interkat, poradi, ident, popis, cena1, zaklad) values "
                     "(501, 1, 801, 'Dospělý', 1250.50, 1), (501, 2, 802, 'Dítě', 800, 0), (501, 3, 803, 'Přistýlka', 300, 0)");
        db().Execute("insert into k_sleva (interkat, poradi, ident, popis, cena1, zaklad) values "
                     "(501, 1, 811, 'Senior', -100, 0), (501, 2, 812, 'Jednolůžko', 450.25, 0)");
        db().Execute("insert into k_ubytovani (interkat, ubytovani, triditjednotka, jednotka, tridit, interzak, od, \"do\") "
                     "values (501, 'Hotel', 1, 'Pokoj 1', 1, 11, ?, ?), (501, 'Hotel', 1, 'Pokoj 1', 2, 12, ?, ?)",
                     {Dnes, Dnes.addDays(7), Dnes, Dnes.addDays(7)});
        db().Execute("insert into k_autobus (interkat) values (501)");
        db().Execute("insert into k_rezervace (interz, poradi, interzak, rezervace, datrezervace) values (501, 1, 13, 4, ?)",
                     {Dnes.addDays(-1)});
        db().Execute("insert into f_zakaz (inter, prijmeni, druh) values (11, 'Novák', 'V'), (12, 'Nováková', 'V'), "
                     "(13, 'Malá', 'V')");
        db().Execute("insert into k_images (inter, poradi, picturename) values (501, 1, 'a.jpg')");
        db().Execute("insert into k_popiskatalogu (inter, popis) values (501, 'Popis')");
    }
};

// Scripted answers; meanwhile another station saves a contract of tour 501 (with its
// traveller) when the first cancellation warning comes.
struct SmlouvaPriOtazce : ScriptedPrompt
{
    explicit SmlouvaPriOtazce(TestDatabaze &Data) : m_data(Data) {}
    int message(const Prompt::Request &r) override
    {
        if (r.text == Pozor && !ulozeno) {
            auto d = m_data.otevri();
            d->Execute("insert into k_smlouva (inter, interz) values (604, 501)");
            d->Execute("insert into k_smlouvacestujici (inter, poradi, interzak) values (604, 1, 13)");
            ulozeno = true;
        }
        return ScriptedPrompt::message(r);
    }
    bool ulozeno = false;

private:
    TestDatabaze &m_data;
};

class TestKatalog : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataKatalogu> m_d;

    static void ukaz(frmKatalog &f, int Funkce, bool Kompletni = false, const QString &Stat = QString(), int Zakaznik = 0)
    {
        f.setFunkce(Funkce);
        f.setKompletni(Kompletni);
        f.setStat(Stat);
        f.setZakaznik(Zakaznik, "Novák Jan");
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(f.Nacteno());
    }
    static QStringList kody(const frmKatalog &f)
    {
        QStringList out;
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            out << f.PEdit->TMatrix(r, Ident);
        return out;
    }
    static int radek(const frmKatalog &f, const QString &Kod)
    {
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            if (f.PEdit->TMatrix(r, Ident) == Kod)
                return r;
        return -1;
    }
    static int pocet(const QString &Sql, const QVariantList &h = {}) { return db().Scalar(Sql, h).toInt(); }
    static int citac() { return pocet("select inter from s_param"); }
    // The next modal window: its kind (an editor's mode) is recorded and it is closed.
    static void zavriModal(QString *Zaznam)
    {
        QTimer::singleShot(0, [Zaznam] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (auto *z = qobject_cast<frmZajezd *>(w))
                *Zaznam = QString("frmZajezd %1 %2 ").arg(z->Funkce()).arg(z->InterZajezdu()) + mojeZamky().join(",");
            else
                *Zaznam = w->objectName();
            w->close();
        });
    }

private slots:
    void init()
    {
        m_d = std::make_unique<DataKatalogu>();
    }
    void cleanup() { m_d.reset(); }

    void pohledy_data()
    {
        QTest::addColumn<int>("funkce");
        QTest::addColumn<bool>("kompletni");
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QStringList>("kody");
        QTest::addColumn<QString>("titulek");
        QTest::newRow("own, current") << 0 << false << "" << QStringList{"CZ01", "HR01"} << Titulek;
        QTest::newRow("own, complete") << 0 << true << "" << QStringList{"CZ01", "HR02", "HR01"} << "Katalog zájezdů";
        QTest::newRow("own of a state") << 1 << false << "HR" << QStringList{"HR01"} << "HR - Katalog zájezdů - aktuální období";
        QTest::newRow("commission") << 2 << false << "" << QStringList{"HRP1"} << "Provizní prodej - aktuální období";
        QTest::newRow("commission, complete") << 2 << true << "" << QStringList{"CZP0", "HRP1"} << "Provizní prodej";
        QTest::newRow("commission of a state") << 3 << true << "CZ" << QStringList{"CZP0"} << "CZ - Provizní prodej";
        // One row per traveller row: two contracts, two rows.
        QTest::newRow("customer's own") << 4 << false << "" << QStringList{"HR01", "HR01"}
                                        << "Zájezdy zákazníka Novák Jan - aktuální období";
        QTest::newRow("customer's commission") << 5 << false << "" << QStringList{"HRP1"}
                                               << "Zájezdy zákazníka Novák Jan - Provizní prodej - aktuální období";
    }
    // The tours of each view, today's tour listed and yesterday's not in the current period.
    void pohledy()
    {
        QFETCH(int, funkce);
        QFETCH(bool, kompletni);
        QFETCH(QString, stat);
        QFETCH(QStringList, kody);
        QFETCH(QString, titulek);
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, funkce, kompletni, stat, 11);
        QCOMPARE(TestKatalog::kody(f), kody);
        QCOMPARE(f.windowTitle(), titulek);
        QCOMPARE(f.chkAll->isHidden(), kompletni);
    }

    // The row of a tour as the grid shows it; the first row and the name column current.
    void radekZajezdu()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 1, false, "HR");
        const QStringList r = {"501", "HR", "HR01", "Zájezd HR01", "15.06.2026", "22.06.2026", "8", "40", "31", "5",
                               "4", "A", "N", "A", "Bus s.r.o.", "Jana", "u moře", "X"};
        for (int c = 0; c < PocetSloupcu; ++c)
            QCOMPARE(f.PEdit->TMatrix(1, c), r[c]);
        QCOMPARE(f.PEdit->Row(), 1);
        QCOMPARE(f.PEdit->Col(), 3);

        // Numbers not stored are empty cells on both engines.
        db().Execute("update k_katalog set dny=null, volne=null, obsazeno=null, rezervace=null where inter=501");
        f.PEdit->Refresh();
        for (const int c : {int(Dny), int(Volne), int(Obsazeno), int(Rezervace)})
            QCOMPARE(f.PEdit->TMatrix(1, c), QString());
    }

    // chkAll shows the past tours and hides them again, dropping a selection; a selection
    // narrows the list, one that matches nothing leaves it; a refresh keeps the current tour.
    void vyberARefresh()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 0);
        QTest::mouseClick(f.chkAll, Qt::LeftButton);
        QCOMPARE(kody(f), (QStringList{"CZ01", "HR02", "HR01"}));
        QString podminka = "K_Katalog.stat = 'HR'";
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(podminka, QString("K_Katalog.stat = 'HR'"));
        QCOMPARE(kody(f), (QStringList{"HR02", "HR01"}));
        QString nic = "K_Katalog.stat = 'SK'";
        emit f.PEdit->Vybrano(nic);
        QVERIFY(nic.isEmpty());
        QCOMPARE(kody(f), (QStringList{"HR02", "HR01"}));
        QTest::mouseClick(f.chkAll, Qt::LeftButton);
        QCOMPARE(kody(f), (QStringList{"CZ01", "HR01"}));

        f.PEdit->setRow(radek(f, "HR01"));
        f.PEdit->setCol(Nazev);
        DataKatalogu::zajezd(506, "AT", "AT01", Dnes.addDays(3), "Z");
        QTest::mouseClick(f.cmdRef, Qt::LeftButton);
        QCOMPARE(kody(f), (QStringList{"AT01", "CZ01", "HR01"}));
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Ident), QString("HR01"));
        QCOMPARE(f.PEdit->Col(), int(Nazev));
    }

    // In mode 5 a selection keeps to the customer's commission tours.
    void vyberZakaznika()
    {
        m_d->naplnit();
        DataKatalogu::zajezd(507, "CZ", "CZP1", Dnes.addDays(2), "P");
        db().Execute("insert into k_smlouva (inter, interz) values (604, 507)");
        db().Execute("insert into k_smlouvacestujici (inter, poradi, interzak) values (604, 1, 11)");
        frmKatalog f;
        ukaz(f, 5, false, QString(), 11);
        QCOMPARE(kody(f), (QStringList{"CZP1", "HRP1"}));
        QString podminka = "K_Katalog.stat = 'HR'";
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(kody(f), QStringList{"HRP1"});
    }

    // The picture strip follows every fill, also where the current row keeps its number: the
    // first one, "Načíst" after another station gave the current tour a picture, a selection
    // that puts another tour on the current row, "Všechny zájezdy", the return to the window
    // and a sort.
    void pasObrazku()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 0);
        const auto obrazek = [&f] { return f.pas->img[1]->property("Tag").toString(); };
        QTRY_COMPARE(f.pas->img[0]->property("Tag").toString(), QString("Popis"));
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Ident), QString("CZ01"));
        QCOMPARE(obrazek(), QString());

        db().Execute("insert into k_images (inter, poradi, picturename) values (503, 1, 'cz.jpg')");
        QTest::mouseClick(f.cmdRef, Qt::LeftButton);
        QCOMPARE(f.PEdit->Row(), 1);
        QTRY_COMPARE(obrazek(), QString("cz.jpg"));

        QString podminka = "K_Katalog.stat = 'HR'";
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(f.PEdit->Row(), 1);
        QCOMPARE(f.PEdit->TMatrix(1, Ident), QString("HR01"));
        QTRY_COMPARE(obrazek(), QString("a.jpg"));

        QTest::mouseClick(f.chkAll, Qt::LeftButton);
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Ident), QString("HR01"));
        db().Execute("update k_images set picturename='b.jpg' where inter=501");
        QTest::mouseClick(f.chkAll, Qt::LeftButton);
        QTRY_COMPARE(obrazek(), QString("b.jpg"));

        db().Execute("update k_images set picturename='c.jpg' where inter=501");
        QWidget jine;
        jine.show();
        QApplication::setActiveWindow(&jine);
        QApplication::setActiveWindow(&f);
        QTRY_COMPARE(obrazek(), QString("c.jpg"));

        // Sorted by the name, descending: the current row keeps its number over CZ01.
        QCOMPARE(f.PEdit->Row(), 2);
        f.PEdit->SortFlg(Nazev);
        f.PEdit->SortFlg(Nazev);
        QCOMPARE(f.PEdit->Row(), 2);
        QCOMPARE(f.PEdit->TMatrix(2, Ident), QString("CZ01"));
        QTRY_COMPARE(obrazek(), QString("cz.jpg"));
    }

    // With "Rezervace" 2 the expired reservations are offered while the catalogue loads.
    void prosleRezervace_data()
    {
        QTest::addColumn<QString>("nastaveni");
        QTest::newRow("offered at the catalogue") << "2";
        QTest::newRow("at the start") << "1";
        QTest::newRow("at the participants") << "3";
    }
    void prosleRezervace()
    {
        QFETCH(QString, nastaveni);
        m_d->naplnit();
        UlozNastaveni("Rezervace", nastaveni);
        ScriptedPrompt p;
        if (nastaveni == "2")
            p.answer(Prompt::Yes);
        frmKatalog f;
        ukaz(f, 0);
        QCOMPARE(p.texts(), nastaveni == "2" ? QStringList{"Byly nalezeny propadlé rezervace. Zobrazit?"} : QStringList());
        QCOMPARE(otevrene().size(), nastaveni == "2" ? 1 : 0);
        if (nastaveni == "2")
            QCOMPARE(otevrene().first().formular, QString("frmRezervaceProsle"));
    }

    // On an empty catalogue the actions on a tour and the bookings say so; a new tour opens
    // the editor.
    void prazdnyKatalog()
    {
        frmKatalog f;
        ukaz(f, 0);
        ScriptedPrompt p;
        for (int i = 0; i < 5; ++i)
            p.answer(Prompt::Ok);
        for (void (frmKatalog::*akce)() : {&frmKatalog::kopie, &frmKatalog::aktualizace, &frmKatalog::prohlizeni,
                                           &frmKatalog::zruseni, &frmKatalog::cmdSmlouva_Click})
            (f.*akce)();
        QCOMPARE(p.texts(), QStringList(5, Zadny));
        for (int i = 0; i < 3; ++i)
            p.answer(Prompt::Ok);
        f.cmdRezervace_Click();
        f.cmdZakaznici_Click();
        f.cmdPlatby_Click();
        QCOMPARE(p.texts().size(), 8);
        QCOMPARE(p.shown.last().title, QString(Titulek));
        QString editor;
        zavriModal(&editor);
        f.novy();
        QCOMPARE(editor, QString("frmZajezd 0 0 "));
        QVERIFY(otevrene().isEmpty());
    }

    // Each item of the tour menu and of the grid's record menu does what its caption says to
    // the current tour: the window it opens (an editor's mode and locks) or the question it asks.
    void nabidky()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 1, false, "HR");
        ScriptedPrompt p;
        auto polozka = [&f](const char *Jmeno) {
            return [&f, Jmeno] { f.Popup_Zajezd->findChild<QAction *>(Jmeno)->trigger(); };
        };
        auto zaznam = [&f](int Index) { return [&f, Index] { emit f.PEdit->Record(Index); }; };
        const QString uprava = "frmZajezd 1 501 501|Aktualizace zájezdu", prohlizeni = "frmZajezd 2 501 ";
        const QList<QPair<std::function<void()>, QString>> okna = {
            {polozka("PopZa_New"), "frmZajezd 0 0 "}, {polozka("PopZa_Akt"), uprava}, {polozka("PopZa_Pro"), prohlizeni},
            {zaznam(0), uprava}, {zaznam(1), prohlizeni}, {zaznam(4), "frmCenikDefinice"}, {zaznam(5), "frmCenikDefinice"},
            {zaznam(7), "frmPrihlaska"}, {zaznam(9), "frmRezervace"}, {zaznam(11), "frmZakaznici"}, {zaznam(12), "frmPlatby"}};
        for (const auto &[spust, ocekavane] : okna) {
            QString okno;
            zavriModal(&okno);
            otevrene().clear();
            spust();
            QCoreApplication::processEvents();
            for (const Otevreno &o : otevrene())
                okno += o.formular;
            QCOMPARE(okno, ocekavane);
        }
        // The forms of other subsystems are offered while they are registered: here all but
        // the contracts overview.
        QStringList vypnute;
        for (const QAction *a : f.PEdit->findChild<QMenu *>("Popup_Record")->actions())
            if (!a->isEnabled())
                vypnute << a->text();
        QCOMPARE(vypnute, QStringList{"Přehled cestovních smluv"});
        const QString kopie = "Kopírovat zájezd HR-HR01 ?";
        const QList<QPair<std::function<void()>, QString>> otazky = {
            {polozka("PopZa_Kopie"), kopie}, {polozka("PopZa_Del"), Zrusit}, {zaznam(2), kopie}, {zaznam(3), Zrusit}};
        for (const auto &[spust, ocekavane] : otazky) {
            p.clear();
            p.answer(Prompt::No);
            spust();
            QCOMPARE(p.texts(), QStringList{ocekavane});
        }
    }

    void prava_data()
    {
        QTest::addColumn<int>("funkce");
        QTest::addColumn<bool>("chraneno");
        QTest::newRow("own") << 0 << true;
        QTest::newRow("own of a state") << 1 << true;
        QTest::newRow("commission") << 2 << false;
        QTest::newRow("commission of a state") << 3 << false;
        QTest::newRow("customer's own") << 4 << true;
        QTest::newRow("customer's commission") << 5 << false;
    }
    // Without the rights, own tours refuse the changes and the bookings but still show the
    // tour and take a contract; commission sale tests no right.
    void prava()
    {
        QFETCH(int, funkce);
        QFETCH(bool, chraneno);
        m_d->naplnit();
        Prava::Nastav({"mnuAktKat", "mnuZajZak", "mnuZajPla"});
        frmKatalog f;
        ukaz(f, funkce, true, funkce == 1 || funkce == 3 ? "HR" : "", 11);
        QVERIFY(f.PEdit->Rows() > 1);
        QStringList odmitnuto;
        auto zkus = [&](const QString &Co, const std::function<void()> &Akce) {
            QTimer::singleShot(0, [&odmitnuto, Co] {
                QWidget *w = QApplication::activeModalWidget();
                if (w && w->objectName() == "AccesBox") {
                    odmitnuto << Co;
                    w->close();
                } else if (w) {
                    w->close();
                }
            });
            Akce();
            QCoreApplication::processEvents();
        };
        ScriptedPrompt p;
        p.allowUnscripted();
        zkus("kopie", [&] { f.kopie(); });
        zkus("aktualizace", [&] { f.aktualizace(); });
        zkus("prohlizeni", [&] { f.prohlizeni(); });
        zkus("zruseni", [&] { f.zruseni(); });
        zkus("smlouva", [&] { f.cmdSmlouva_Click(); });
        zkus("rezervace", [&] { f.cmdRezervace_Click(); });
        zkus("zakaznici", [&] { f.cmdZakaznici_Click(); });
        zkus("platby", [&] { f.cmdPlatby_Click(); });
        const QStringList vse = {"kopie", "aktualizace", "zruseni", "rezervace", "zakaznici", "platby"};
        QCOMPARE(odmitnuto, chraneno ? vse : QStringList());
        // The kind of tour reaches the editors: view and contract open in every mode.
        QStringList formulare;
        for (const Otevreno &o : otevrene())
            formulare << o.formular;
        QVERIFY(formulare.contains("frmPrihlaska"));
        QCOMPARE(formulare.contains("frmRezervace"), !chraneno);
    }

    // The copy takes six keys in a row, frees the beds and keeps the prices exactly; it is
    // edited under the edit lock of the copy.
    void kopie()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 1, false, "HR");
        ScriptedPrompt p;
        p.answer(Prompt::No);
        f.kopie();
        QCOMPARE(p.texts(), QStringList{"Kopírovat zájezd HR-HR01 ?"});
        QCOMPARE(citac(), 1000);
        QCOMPARE(pocet("select count(*) from k_katalog"), 5);

        p.answer(Prompt::Yes);
        QString editor;
        zavriModal(&editor);
        f.kopie();
        QCOMPARE(editor, QString("frmZajezd 1 1000 1000|Aktualizace zájezdu"));
        QVERIFY(mojeZamky().isEmpty());
        QCOMPARE(citac(), 1006);
        QSqlQuery q = db().OpenRecordset("select stat, ident, obsazeno, rezervace, volne, pocetmist, nazev, vldoprava "
                                         "from k_katalog where inter=1000");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString().trimmed(), QString("HR"));
        QCOMPARE(q.value(1).toString(), QString());
        QCOMPARE(q.value(2).toInt(), 0);
        QCOMPARE(q.value(3).toInt(), 0);
        QCOMPARE(q.value(4).toInt(), 40);
        QCOMPARE(q.value(6).toString(), QString("Zájezd HR01"));
        QCOMPARE(q.value(7).toInt(), 1);
        QCOMPARE(pocet("select count(*) from k_ubytovani where interkat=1000 and interzak=0"), 2);
        QCOMPARE(pocet("select count(*) from k_ubytovani where interkat=1000 and od=?", {Dnes}), 2);
        QStringList polozky;
        for (const char *t : {"k_cena", "k_sleva"}) {
            QSqlQuery c = db().OpenRecordset(QString("select poradi, ident, popis, cena1, zaklad from %1 where interkat=1000 "
                                                     "order by ident").arg(t));
            while (c.next())
                polozky << QString("%1 %2 %3 %4 %5").arg(c.value(0).toInt()).arg(c.value(1).toInt()).arg(c.value(2).toString(),
                               Currency::fromVariant(c.value(3)).toSqlText()).arg(c.value(4).toInt());
        }
        QCOMPARE(polozky, (QStringList{"1 1001 Dospělý 1250.5 1", "2 1002 Dítě 800 0", "3 1003 Přistýlka 300 0",
                                       "1 1004 Senior -100 0", "2 1005 Jednolůžko 450.25 0"}));
        QCOMPARE(pocet("select count(*) from k_images where inter=1000"), 0);
        QCOMPARE(pocet("select count(*) from k_rezervace where interz=1000"), 0);
        // The catalogue shows the copy (its code still empty).
        QStringList k = kody(f);
        k.sort();
        QCOMPARE(k, (QStringList{"", "HR01"}));
    }

    // No row of a cancelled tour is left but its reservations, pictures and description.
    void zruseni_data()
    {
        QTest::addColumn<bool>("smlouvy");
        QTest::addColumn<bool>("ano");
        QTest::newRow("with contracts, yes") << true << true;
        QTest::newRow("with contracts, no") << true << false;
        QTest::newRow("without contracts") << false << true;
    }
    void zruseni()
    {
        QFETCH(bool, smlouvy);
        QFETCH(bool, ano);
        m_d->naplnit();
        const int klic = smlouvy ? 501 : 503;
        frmKatalog f;
        ukaz(f, 0);
        f.PEdit->setRow(radek(f, smlouvy ? "HR01" : "CZ01"));
        ScriptedPrompt p;
        p.answer(Prompt::Yes);
        if (smlouvy)
            p.answer(ano ? Prompt::Yes : Prompt::No);
        if (ano)
            p.answer(Prompt::Ok);
        const int predtim = pocet("select count(*) from k_smlouvacestujici");
        f.zruseni();
        QStringList otazky = {Zrusit};
        if (smlouvy)
            otazky << Pozor;
        if (ano)
            otazky << Zruseno;
        QCOMPARE(p.texts(), otazky);
        if (smlouvy)
            QCOMPARE(p.shown[1].defaultButton, 2);
        QVERIFY(mojeZamky().isEmpty());
        if (!ano) {
            QCOMPARE(pocet("select count(*) from k_smlouvacestujici"), predtim);
            QCOMPARE(pocet("select count(*) from k_katalog where inter=501"), 1);
            return;
        }
        for (const char *t : {"k_smlouvacestujici", "k_smlouvaceny", "k_smlouvaslevy"})
            QCOMPARE(pocet(QString("select count(*) from %1 where inter in (601, 602)").arg(t)), smlouvy ? 0 : t == QString("k_smlouvacestujici") ? 3 : 1);
        for (const char *s : {"select count(*) from k_smlouva where interz=?", "select count(*) from k_autobus where interkat=?",
                              "select count(*) from k_cena where interkat=?", "select count(*) from k_sleva where interkat=?",
                              "select count(*) from k_ubytovani where interkat=?"})
            QCOMPARE(pocet(s, {klic}), 0);
        QCOMPARE(pocet("select count(*) from k_katalog where inter=?", {klic}), 0);
        QCOMPARE(pocet("select count(*) from k_rezervace where interz=501"), 1);
        QCOMPARE(pocet("select count(*) from k_images where inter=501"), 1);
        QCOMPARE(pocet("select count(*) from k_popiskatalogu where inter=501"), 1);
        QCOMPARE(pocet("select count(*) from k_smlouvacestujici where inter=603"), 1);
        QCOMPARE(radek(f, smlouvy ? "HR01" : "CZ01"), -1);
    }

    // The contracts are counted inside the deletion: one that another station saves while the
    // warning is open brings the warning again, and No then keeps everything.
    void zruseniSeSmlouvouMezitim_data()
    {
        QTest::addColumn<bool>("ano");
        QTest::newRow("no to the second warning") << false;
        QTest::newRow("yes to the second warning") << true;
    }
    void zruseniSeSmlouvouMezitim()
    {
        QFETCH(bool, ano);
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 0);
        f.PEdit->setRow(radek(f, "HR01"));
        SmlouvaPriOtazce p(m_d->databaze);
        p.answer(Prompt::Yes).answer(Prompt::Yes).answer(ano ? Prompt::Yes : Prompt::No);
        if (ano)
            p.answer(Prompt::Ok);
        f.zruseni();
        QVERIFY(p.ulozeno);
        QCOMPARE(p.texts(), ano ? (QStringList{Zrusit, Pozor, Pozor, Zruseno}) : (QStringList{Zrusit, Pozor, Pozor}));
        QCOMPARE(pocet("select count(*) from k_smlouva where interz=501"), ano ? 0 : 3);
        QCOMPARE(pocet("select count(*) from k_smlouvacestujici where inter=604"), ano ? 0 : 1);
        QCOMPARE(pocet("select count(*) from k_katalog where inter=501"), ano ? 0 : 1);
        QVERIFY(mojeZamky().isEmpty());
    }

    // The deletion refuses while the tour has more contracts than agreed, and says how many.
    void zrusZajezd()
    {
        m_d->naplnit();
        int smluv = 0;
        QVERIFY(!ZrusZajezd(db(), 501, smluv));
        QCOMPARE(smluv, 2);
        QCOMPARE(pocet("select count(*) from k_smlouvacestujici where inter in (601, 602)"), 3);
        db().Execute("insert into k_smlouva (inter, interz) values (604, 501)");
        QVERIFY(!ZrusZajezd(db(), 501, smluv));
        QCOMPARE(smluv, 3);
        QCOMPARE(pocet("select count(*) from k_katalog where inter=501"), 1);
        QVERIFY(ZrusZajezd(db(), 501, smluv));
        QCOMPARE(pocet("select count(*) from k_smlouva where interz=501"), 0);
        QCOMPARE(pocet("select count(*) from k_katalog where inter=501"), 0);
        smluv = 0;
        QVERIFY(ZrusZajezd(db(), 503, smluv));
        QCOMPARE(pocet("select count(*) from k_katalog where inter=503"), 0);
    }

    // A failing statement leaves the copy and the cancellation undone and says so (on the server
    // the copy's keys, drawn apart, stay a gap).
    void chyby()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 0);
        f.PEdit->setRow(radek(f, "HR01"));
        db().Execute("drop table k_sleva");
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        f.kopie();
        QCOMPARE(p.texts().size(), 2);
        QVERIFY(p.texts().last().startsWith(ChybaUlozeni));
        QCOMPARE(p.shown.last().title, QString(Titulek));
        QCOMPARE(citac(), TestDatabaze::postgres() ? 1004 : 1000);
        QCOMPARE(pocet("select count(*) from k_katalog"), 5);
        QCOMPARE(pocet("select count(*) from k_cena"), 3);

        p.clear();
        p.answer(Prompt::Yes).answer(Prompt::Yes).answer(Prompt::Ok);
        f.zruseni();
        QVERIFY(p.texts().last().startsWith(ChybaUlozeni));
        QCOMPARE(pocet("select count(*) from k_smlouva where interz=501"), 2);
        QCOMPARE(pocet("select count(*) from k_smlouvacestujici where inter=601"), 2);
        QCOMPARE(pocet("select count(*) from k_cena where interkat=501"), 3);
        QCOMPARE(pocet("select count(*) from k_katalog where inter=501"), 1);
        QVERIFY(mojeZamky().isEmpty());
    }

    // The update, the copy and the cancellation share one edit lock per tour; the bookings
    // of a tour exclude each other and its cancellation.
    void zamky_data()
    {
        QTest::addColumn<int>("drzi");        // the key that the second station locks
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("akce");
        QTest::newRow("copy against an update of the copy") << 1000 << "Aktualizace zájezdu" << "kopie";
        QTest::newRow("update against an update, code changed") << 501 << "Aktualizace zájezdu" << "aktualizace";
        QTest::newRow("cancellation while edited") << 501 << "Aktualizace zájezdu" << "zruseni";
        QTest::newRow("cancellation while booked") << 501 << ZamekRezervaci << "zruseni";
        QTest::newRow("reservations against participants") << 501 << ZamekRezervaci << "rezervace";
        QTest::newRow("participants against reservations") << 501 << ZamekRezervaci << "zakaznici";
    }
    void zamky()
    {
        QFETCH(int, drzi);
        QFETCH(QString, text);
        QFETCH(QString, akce);
        m_d->naplnit();
        DruhaStanice pc2(m_d->databaze, "PC2", "eva", QString::number(drzi), text);
        QVERIFY(pc2.ok());
        // The tour's code changed after the other station took its lock: this catalogue shows
        // the new one.
        db().Execute("update k_katalog set ident='HR09' where inter=501");
        frmKatalog f;
        ukaz(f, 0);
        f.PEdit->setRow(radek(f, "HR09"));
        ScriptedPrompt p;
        const QString drzitel = "S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'";
        if (akce == "kopie") {
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            f.kopie();
            // The copy stays, not edited.
            QCOMPARE(pocet("select count(*) from k_katalog where inter=1000"), 1);
        } else if (akce == "aktualizace") {
            p.answer(Prompt::Ok);
            f.aktualizace();
        } else if (akce == "zruseni") {
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            f.zruseni();
            QCOMPARE(pocet("select count(*) from k_katalog where inter=501"), 1);
        } else {
            p.answer(Prompt::Ok);
            akce == "rezervace" ? f.cmdRezervace_Click() : f.cmdZakaznici_Click();
        }
        QCOMPARE(p.texts().value(p.texts().size() - 1), drzitel);
        QVERIFY(otevrene().isEmpty());
        QVERIFY(mojeZamky().isEmpty());
        QVERIFY(pc2.skonci());
    }

    // The bookings lock that this station already held (its expired reservations are open
    // over the tour) stays held when the reservations and the participants close.
    void zamekDrzenyPredtim()
    {
        m_d->naplnit();
        QVERIFY(ZamkniFunkci("501", ZamekRezervaci));
        frmKatalog f;
        ukaz(f, 0);
        f.PEdit->setRow(radek(f, "HR01"));
        f.cmdRezervace_Click();
        f.cmdZakaznici_Click();
        QCOMPARE(otevrene().size(), 2);
        QCOMPARE(mojeZamky(), QStringList{QString("501|") + ZamekRezervaci});
        OdemkniFunkci("501", ZamekRezervaci);
    }

    // The reservations are booked under the tour's bookings lock, and the catalogue shows the
    // new counts with the same tour current; the payments take no lock and refresh nothing.
    void rezervace()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 0);
        f.PEdit->setRow(radek(f, "HR01"));
        f.cmdRezervace_Click();
        QCOMPARE(otevrene().size(), 1);
        QCOMPARE(otevrene()[0].klic, 501);
        QCOMPARE(otevrene()[0].funkce, 0);
        QCOMPARE(otevrene()[0].zamky, QStringList{QString("501|") + ZamekRezervaci});
        QVERIFY(mojeZamky().isEmpty());
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Ident), QString("HR01"));
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Rezervace), QString("7"));
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Volne), QString("28"));

        emit f.PEdit->DblClick();
        QCOMPARE(otevrene()[1].formular, QString("frmZakaznici"));
        QCOMPARE(otevrene()[1].zamky, QStringList{QString("501|") + ZamekRezervaci});

        db().Execute("update k_katalog set volne=0 where inter=501");
        f.cmdPlatby_Click();
        QCOMPARE(otevrene()[2].formular, QString("frmPlatby"));
        QCOMPARE(otevrene()[2].funkce, 1);
        QCOMPARE(otevrene()[2].platby, 501);
        QVERIFY(otevrene()[2].zamky.isEmpty());
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Volne), QString("28"));

        f.cmdSmlouva_Click();
        QCOMPARE(otevrene()[3].formular, QString("frmPrihlaska"));
        QCOMPARE(otevrene()[3].funkce, 0);
        QCOMPARE(otevrene()[3].zajezd, 501);
    }

    // A contract saved from "Smlouva" in the real editor: the editor shows the free places its
    // save counted, and the catalogue the tour's new counts as soon as the editor closes,
    // with the same tour current and without "Načíst".
    void pocetPoSmlouve()
    {
        m_d->naplnit();
        Formulare::Registruj("frmPrihlaska", [] { return new frmPrihlaska; });
        ScriptedPrompt p;
        frmKatalog f;
        ukaz(f, 0);
        f.PEdit->setRow(radek(f, "HR01"));
        const int r = f.PEdit->Row();
        QCOMPARE((QStringList{f.PEdit->TMatrix(r, Obsazeno), f.PEdit->TMatrix(r, Volne)}), (QStringList{"5", "31"}));
        QStringList editor;
        QTimer::singleShot(0, [&editor] {
            auto *e = qobject_cast<frmPrihlaska *>(QApplication::activeModalWidget());
            if (!e)
                return;
            editor << e->txtVolne->text();
            e->PEdit->Add();
            e->frmNajdiZak_Selected(13);
            QTimer::singleShot(0, [] {
                if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
                    w->close();
            });
            e->cmdUlozit->click();
            editor << e->txtVolne->text();
            e->cmdKonec->click();
        });
        f.cmdSmlouva->click();
        QVERIFY(!QApplication::activeModalWidget());
        // The save counted the travellers of the tour's contracts, three before it and one on it.
        QCOMPARE(db().Scalar("select obsazeno || '/' || volne from k_katalog where inter=501").toString(), QString("4/32"));
        QCOMPARE(editor, (QStringList{"31", "32"}));
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), Ident), QString("HR01"));
        QCOMPARE((QStringList{f.PEdit->TMatrix(f.PEdit->Row(), Obsazeno), f.PEdit->TMatrix(f.PEdit->Row(), Volne)}),
                 (QStringList{"4", "32"}));
        QVERIFY(p.shown.isEmpty());
    }

    // Windows of other subsystems that are not built leave their buttons disabled.
    void neregistrovane()
    {
        Formulare::ZrusVse();
        Formulare::Registruj("frmPrihlaska", [] { return new Okno("frmPrihlaska"); });
        frmKatalog f;
        ukaz(f, 0);
        QVERIFY(!f.cmdRezervace->isEnabled());
        QVERIFY(!f.cmdZakaznici->isEnabled());
        QVERIFY(!f.cmdPlatby->isEnabled());
        QVERIFY(f.cmdSmlouva->isEnabled());
        QVERIFY(f.cmdZajezd->isEnabled());
    }

    // Closing after a change asks; No keeps the window open as it was.
    void zavreni()
    {
        m_d->naplnit();
        frmKatalog f;
        ukaz(f, 0, true);
        emit f.PEdit->Change(QString(), QString("x"));
        ScriptedPrompt p;
        p.answer(Prompt::No);
        f.close();
        QVERIFY(f.isVisible());
        QVERIFY(f.Kompletni());
        p.answer(Prompt::Yes);
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(p.texts(), QStringList(2, "Provedené změny nebudou zapsány. Pokračovat?"));
    }
};

KELVOR_TEST_MAIN(TestKatalog)
#include "tst_katalog.moc"
