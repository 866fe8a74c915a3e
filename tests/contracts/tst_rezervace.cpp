#include <QtTest>
#include "Rezervace.h"
#include "TestDatabaze.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include "mainwindow/Clenove.h"
#include "contracts/data/DataRezervaci.h"
#include "contracts/data/DataSmlouvy.h"
#include "VlaknoStanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Kody.h"
#include "mainwindow/Prava.h"
#include "contracts/RegistraceSmluv.h"
#include "customers/RegistraceZakazniku.h"
#include "ScriptedPrompt.h"
#include "contracts/frmRezervace.h"

using namespace Rezervace;

static const char *const Zmeny = "Provedené změny nebudou zapsány. Pokračovat?";

static std::unique_ptr<frmRezervace> rezervace(int Zajezd, int Funkce = 0)
{
    auto f = std::make_unique<frmRezervace>();
    f->setFunkce(Funkce);
    f->Aktualizace(Zajezd);
    f->show();
    return f;
}

// The user types a text into a cell and commits it with Enter.
static void napis(KelvorEdit *g, int r, int c, const QString &text)
{
    g->setRow(r);
    g->setCol(c);
    int k = 13;
    g->flg_KeyPress(k);
    auto *t = g->findChild<QLineEdit *>("txtEdit");
    QVERIFY(t && t->isVisible());
    t->setText(text);
    int kc = 13, shift = 0;
    g->txtEdit_KeyDown(kc, shift);
}

// The row of a grid whose customer is Zakaznik.
static int radek(const KelvorEdit *g, int Zakaznik)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TMatrix(r, InterZak).toInt() == Zakaznik)
            return r;
    return -1;
}

static bool cervene(const QLineEdit *t)
{
    return t->palette().color(QPalette::Text) == QColor(Qt::red);
}

// A row of the grid as the save takes it.
static QStringList radekRezervace(int Cislo, int Zakaznik, int Pocet, const QString &Do, QLatin1StringView Stavu)
{
    QStringList r(PocetSloupcu);
    r[Rezervace::Poradi] = QString::number(Cislo);
    r[InterZak] = Zakaznik ? QString::number(Zakaznik) : QString();
    r[Rezervace::Mista] = QString::number(Pocet);
    r[Expirace] = Do;
    r[VlDoprava] = Zaskrtnuti::Ne;
    r[Stav] = Stavu;
    return r;
}

// A stand-in for the customer pick list and a new customer card: it records what it was
// given and picks the customer the test names.
static QStringList g_hledani;
static int g_vyber = 0;

class FalesnyZakaznik : public QDialog, public FormVyberZakaznika, public FormKartaZakaznika
{
    Q_OBJECT
public:
    explicit FalesnyZakaznik(const QString &Formular) : m_formular(Formular) {}
    void Najdi(const QString &p) override { g_hledani << m_formular + " " + p; }
    void NajdiRC(const QString &p) override { g_hledani << m_formular + " rc " + p; }
    void setPrijmeni(const QString &p) override { g_hledani << m_formular + " " + p; }
    void setRCislo(const QString &p) override { g_hledani << m_formular + " rc " + p; }
    void Aktualizace(int) override {}
    void Smlouva(int, int) override {}
    void PriVyberu(std::function<void(int)> Vybrano) override { connect(this, &FalesnyZakaznik::Selected, this, Vybrano); }
signals:
    void Selected(int Inter);
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            if (g_vyber)
                emit Selected(g_vyber);
            accept();
        });
    }
private:
    QString m_formular;
};

// The report front end as a stand-in: it records what it was given.
static QStringList g_sestava;
class FalesnaSestava : public QDialog, public FormSestava
{
public:
    void setReportName(const QString &n) override { g_sestava << n; }
    void Parametr(const QString &n, const QVariant &h) override { g_sestava << n + "=" + h.toString(); }
    void Vyber(const QString &w) override { g_sestava << "vyber " + w; }
    void SetSort(const QList<QPair<QString, QString>> &, int) override {}
    bool Storno() const override { return true; }
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

class TestRezervace : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataRezervaci> m_d;

private slots:
    void init() { m_d = std::make_unique<DataRezervaci>(); }
    void cleanup()
    {
        m_d.reset();
        Prava::Nastav({});
        g_hledani.clear();
        g_vyber = 0;
    }

    void registrace()
    {
        RegistrujSmlouvy();
        std::unique_ptr<QWidget> w(Formulare::Vytvor("frmRezervace"));
        QVERIFY(qobject_cast<QDialog *>(w.get()));
        QVERIFY(dynamic_cast<FormFunkce *>(w.get()));
        QVERIFY(dynamic_cast<FormAktualizace *>(w.get()));
    }

    void vychoziExpirace_data()
    {
        QTest::addColumn<QDate>("zacatek");
        QTest::addColumn<QDate>("expirace");
        QTest::newRow("far start: today + 14") << QDate(2025, 5, 1) << QDate(2025, 3, 15);
        QTest::newRow("start - 30 is earlier") << QDate(2025, 4, 1) << QDate(2025, 3, 2);
        QTest::newRow("never before today") << QDate(2025, 3, 20) << QDate(2025, 3, 1);
        QTest::newRow("no start") << QDate() << QDate(2025, 3, 15);
    }
    void vychoziExpirace()
    {
        QFETCH(QDate, zacatek);
        QFETCH(QDate, expirace);
        QCOMPARE(VychoziExpirace(QDate(2025, 3, 1), zacatek, LhutyRezervace{14, 30}), expirace);
    }

    void lhuty()
    {
        QCOMPARE(NactiLhutyRezervace(db()).dny, 14);
        QCOMPARE(NactiLhutyRezervace(db()).predOdjezdem, 30);
        db().Execute("update S_Param set RezervaceDny=7, RezervaceMax=null");
        QCOMPARE(NactiLhutyRezervace(db()).dny, 7);
        QCOMPARE(NactiLhutyRezervace(db()).predOdjezdem, 30);
    }

    // The header: the tour, its accommodation, its figures; Nulls and negatives.
    void hlavicka()
    {
        ScriptedPrompt p;
        auto f = rezervace(100);
        QCOMPARE(f->windowTitle(), "Aktualizace rezervací zájezdu");
        QCOMPARE(f->txtStat->text(), "IT");
        QCOMPARE(f->txtNazevStatu->text(), "Itálie");
        QCOMPARE(f->txtKod->text(), "IT-01");
        QCOMPARE(f->txtNazev->text(), "Řím a Florencie");
        QCOMPARE(f->txtUbytovani->text(), "Hotel Roma, Penzion Sole");
        QCOMPARE(f->txtOd->text(), "01.07.2025");
        QCOMPARE(f->txtPojisteni->text(), "Ano");
        QCOMPARE(f->txtVlDoprava->text(), "Ne");
        QCOMPARE(f->txtUbytDny->text(), "10");
        QCOMPARE(f->txtCena->text(), "12500");
        QCOMPARE((QStringList{f->txtPocetMist->text(), f->txtObsazeno->text(), f->txtRezervace->text(), f->txtVolne->text()}),
                 (QStringList{"40", "3", "10", "27"}));
        // The bus: the contracts' 3 travellers, 7 places reserved without own transport.
        QCOMPARE((QStringList{f->txtPocetMistA->text(), f->txtObsazenoA->text(), f->txtRezervaceA->text(), f->txtVolneA->text()}),
                 (QStringList{"45", "3", "7", "35"}));
        QVERIFY(!cervene(f->txtVolne));
        QVERIFY(!f->txtStat->focusPolicy());

        // Nulls: counters 0, the bus places and the accommodation days empty; -2 in red.
        db().Execute("update K_Katalog set PocetMist=null, Obsazeno=null, Rezervace=null, Volne=null, UbytOd='2025-07-01' "
                     "where Inter=103");
        auto n = rezervace(103);
        QCOMPARE((QStringList{n->txtPocetMist->text(), n->txtObsazeno->text(), n->txtRezervace->text(), n->txtVolne->text()}),
                 (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(n->txtPocetMistA->text(), "");
        QCOMPARE(n->txtUbytDny->text(), "");
        QCOMPARE(n->txtUbytovani->text(), "");
        QCOMPARE(n->txtNazevStatu->text(), "Itálie");
        QCOMPARE(n->PEdit->Rows(), 1);
        db().Execute("update K_Katalog set Volne=-2, PocetMistA=1, Stat='XX' where Inter=101");
        auto c = rezervace(101);
        QCOMPARE(c->txtVolne->text(), "-2");
        QVERIFY(cervene(c->txtVolne));
        QCOMPARE(c->txtVolneA->text(), "1");
        QVERIFY(!cervene(c->txtVolneA));
        QCOMPARE(c->txtNazevStatu->text(), "Nedefinován");
    }

    // The rows by surname, the gone customer's among them; view mode; a missing tour.
    void seznam()
    {
        ScriptedPrompt p;
        auto f = rezervace(100);
        QCOMPARE(f->PEdit->Rows(), 5);
        QCOMPARE(f->PEdit->Cols(), int(PocetSloupcu));
        const int r = radek(f->PEdit, 12);
        QCOMPARE(f->PEdit->TMatrix(r, Prijmeni), "Dvořák");
        QCOMPARE(f->PEdit->TMatrix(r, Expirace), "20.03.2025");
        QCOMPARE(f->PEdit->TMatrix(r, Poznamka), "volat");
        QCOMPARE(f->PEdit->TMatrix(r, Stav), "X");
        QCOMPARE(f->PEdit->TMatrix(radek(f->PEdit, 13), VlDoprava), "A");
        const int zmizel = radek(f->PEdit, 99);
        QVERIFY(zmizel > 0);
        QCOMPARE(f->PEdit->TMatrix(zmizel, Prijmeni), "");
        QCOMPARE(f->PEdit->TMatrix(zmizel, Rezervace::Mista), "4");
        QVERIFY(radek(f->PEdit, 14) < radek(f->PEdit, 12));   // Č between C and D
        QVERIFY(radek(f->PEdit, 13) > radek(f->PEdit, 12));
        QCOMPARE(f->PEdit->Edited(), 0);
        QVERIFY(f->cmdSave->isEnabled() && f->cmdOK->isEnabled());
        QVERIFY(!f->cmdTisk->isEnabled());   // no report front end here
        QVERIFY(f->Nacteno());

        auto v = rezervace(100, 1);
        QCOMPARE(v->windowTitle(), "Prohlížení rezervací zájezdu");
        QCOMPARE(v->PEdit->Edited(), 2);
        QVERIFY(!v->cmdSave->isEnabled() && !v->cmdOK->isEnabled());

        p.answer(Prompt::Ok);
        auto m = rezervace(4711);
        QCOMPARE(p.texts(), QStringList{"Zájezd již v katalogu není."});
        QTRY_VERIFY(m->isHidden());
    }

    // A condition lists by number; one that matches nothing changes nothing; over unsaved
    // edits the closing question comes first.
    void vyber()
    {
        ScriptedPrompt p;
        auto f = rezervace(100);
        QString podminka = "K_Rezervace.rezervace > 1";
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(podminka, "K_Rezervace.rezervace > 1");
        QCOMPARE(sloupec(f->PEdit, Rezervace::Poradi), (QStringList{"0", "1", "5"}));
        podminka = "K_Rezervace.rezervace > 10";
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(podminka, "");
        QCOMPARE(f->PEdit->Rows(), 4);

        napis(f->PEdit, 1, Poznamka, "pozdě");
        QVERIFY(f->Zmeneno());
        p.answer(Prompt::No);
        podminka.clear();
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(p.texts(), QStringList{Zmeny});
        QCOMPARE(f->PEdit->TMatrix(1, Poznamka), "pozdě");
        p.answer(Prompt::Yes);
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(f->PEdit->Rows(), 5);
        QCOMPARE(sloupec(f->PEdit, Rezervace::Poradi), (QStringList{"0", "1", "2", "5"}));
        QCOMPARE(f->PEdit->TMatrix(1, Poznamka), "volat");
        QVERIFY(!f->Zmeneno());
    }

    // Under a selection the recount still counts the places that it hides, and so does the
    // question about free places: 13 places, 3 taken by contracts, 10 reserved.
    void vyberAMista()
    {
        ScriptedPrompt p;
        db().Execute("update K_Katalog set PocetMist=13, Volne=0 where Inter=100");
        auto f = rezervace(100);
        QString podminka = "K_Rezervace.rezervace > 1";
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(sloupec(f->PEdit, Rezervace::Poradi), (QStringList{"0", "1", "5"}));   // Černý's 1 place hidden
        napis(f->PEdit, radek(f->PEdit, 12), Poznamka, "pozdě");
        QCOMPARE((QStringList{f->txtRezervace->text(), f->txtVolne->text()}), (QStringList{"10", "0"}));
        QCOMPARE((QStringList{f->txtRezervaceA->text(), f->txtVolneA->text()}), (QStringList{"7", "35"}));
        p.answer(Prompt::No);
        f->PEdit->Add();
        QCOMPARE(p.texts(), QStringList{"Již nejsou volná místa u zájezdu. Pokračovat?"});
        QCOMPARE(f->PEdit->Rows(), 4);
        // Without the selection nothing is hidden any more.
        p.answer(Prompt::Yes);
        podminka.clear();
        emit f->PEdit->Vybrano(podminka);
        QCOMPARE(f->PEdit->Rows(), 5);
        napis(f->PEdit, radek(f->PEdit, 14), Rezervace::Mista, "2");
        QCOMPARE((QStringList{f->txtRezervace->text(), f->txtVolne->text()}), (QStringList{"11", "-1"}));
    }

    // A new row, places and expiry, the recount; no free places asks first.
    void radky()
    {
        ScriptedPrompt p;
        auto f = rezervace(100);
        f->PEdit->Add();
        const int r = 5;
        QCOMPARE(f->PEdit->Row(), r);
        QCOMPARE(f->PEdit->TMatrix(r, Rezervace::Poradi), "6");   // above the hidden number 5 too
        QCOMPARE(f->PEdit->TMatrix(r, Rezervace::Mista), "0");
        QCOMPARE(f->PEdit->TMatrix(r, VlDoprava), "N");
        QCOMPARE(f->PEdit->TMatrix(r, Stav), "N");
        QVERIFY(!f->PEdit->ColEditable(Expirace));
        QVERIFY(f->Zmeneno());

        // 0 -> 2 fills the default expiry (today + 14), 2 -> 4 keeps it, 4 -> 0 empties and locks it.
        f->frmNajdiZak_Selected(10);
        napis(f->PEdit, r, Rezervace::Mista, "2");
        QCOMPARE(f->PEdit->TMatrix(r, Expirace), "24.03.2025");
        QVERIFY(f->PEdit->ColEditable(Expirace));
        QCOMPARE(f->txtRezervace->text(), "12");
        QCOMPARE(f->txtVolne->text(), "25");
        QCOMPARE(f->txtRezervaceA->text(), "9");
        QCOMPARE(f->txtVolneA->text(), "33");
        napis(f->PEdit, r, Expirace, "18.03.2025");
        napis(f->PEdit, r, Rezervace::Mista, "4");
        QCOMPARE(f->PEdit->TMatrix(r, Expirace), "18.03.2025");
        napis(f->PEdit, r, Rezervace::Mista, "0");
        QCOMPARE(f->PEdit->TMatrix(r, Expirace), "");
        QVERIFY(!f->PEdit->ColEditable(Expirace));
        QCOMPARE(f->txtRezervace->text(), "10");

        // Own transport leaves the bus; a deleted row leaves both.
        napis(f->PEdit, r, Rezervace::Mista, "3");
        f->PEdit->setCol(VlDoprava);
        int mezera = 32;
        f->PEdit->flg_KeyPress(mezera);
        QCOMPARE(f->PEdit->TMatrix(r, VlDoprava), "A");
        QCOMPARE(f->txtRezervaceA->text(), "7");
        p.answer(Prompt::Yes);
        f->PEdit->setRow(radek(f->PEdit, 12));
        f->PEdit->Delete();
        QCOMPARE(f->txtRezervace->text(), "11");
        QCOMPARE(f->txtRezervaceA->text(), "5");

        // An expiry typed on a row without places is refused.
        p.clear();
        f->PEdit->Add();
        f->PEdit->setColEditable(Expirace, true);
        p.answer(Prompt::Ok);
        napis(f->PEdit, 6, Expirace, "20.03.2025");
        QCOMPARE(p.texts(), QStringList{"Není navedena rezervace (Rezervace=0)"});
        QCOMPARE(p.shown[0].icon, Prompt::Information);
        QCOMPARE(f->PEdit->TMatrix(6, Expirace), "");

        // With no free places a new row asks; No adds nothing.
        db().Execute("update K_Katalog set Volne=0, Rezervace=40 where Inter=200");
        auto h = rezervace(200);
        p.clear();
        p.answer(Prompt::No);
        h->PEdit->Add();
        QCOMPARE(p.texts(), QStringList{"Již nejsou volná místa u zájezdu. Pokračovat?"});
        QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        QCOMPARE(h->PEdit->Rows(), 1);
        p.answer(Prompt::Yes);
        h->PEdit->Add();
        QCOMPARE(h->PEdit->Rows(), 2);
        QCOMPARE(h->PEdit->TMatrix(1, VlDoprava), "A");   // the tour's own transport
    }

    // A count or date that the cell cannot store is refused as typed, naming its column (the
    // date by the grid itself); the cell keeps its value and a save keeps the stored rows.
    void spatnaBunka_data()
    {
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zprava");
        const QString mista = "Pole „Rez.“ musí obsahovat celé číslo od 0 do 999.";
        const QString datum = "Pole „Rezerv. do“ neobsahuje platné datum (dd.mm.rrrr).";
        QTest::newRow("letters in places") << int(Rezervace::Mista) << "dva" << mista;
        QTest::newRow("negative places") << int(Rezervace::Mista) << "-5" << mista;
        QTest::newRow("no such day") << int(Expirace) << "31.02.2025" << datum;
        QTest::newRow("letters in the date") << int(Expirace) << "zítra" << datum;
        QTest::newRow("day 0") << int(Expirace) << "0" << datum;
    }
    void spatnaBunka()
    {
        QFETCH(int, sloupec);
        QFETCH(QString, text);
        QFETCH(QString, zprava);
        // The stored reservation of customer 12 (the save numbers the rows anew).
        auto ulozena = [] { return ulozene(100).filter(QRegularExpression("^\\d+:12:")); };
        const QStringList pred = ulozena();
        QCOMPARE(pred.size(), 1);
        ScriptedPrompt p;
        auto f = rezervace(100);
        const int r = radek(f->PEdit, 12);
        const QString bylo = f->PEdit->TMatrix(r, sloupec);
        p.answer(Prompt::Ok);
        napis(f->PEdit, r, sloupec, text);
        QCOMPARE(p.texts(), QStringList{zprava});
        QCOMPARE(f->PEdit->TMatrix(r, sloupec), bylo);
        // A date stays in the cell's editor as typed; a count goes as the host refused it.
        auto *t = f->PEdit->findChild<QLineEdit *>("txtEdit");
        QCOMPARE(t->isVisible() ? t->text() : QString(), sloupec == Expirace ? text : QString());
        p.answer(Prompt::Yes);   // some stored reservations have expired
        f->cmdSave->click();
        QCOMPARE(ulozena(), pred);
        // A day alone still becomes a date of the current month.
        napis(f->PEdit, r, Expirace, "7");
        QCOMPARE(f->PEdit->TMatrix(r, Expirace), "07.03.2025");
    }

    // The expiry defaults on the tour's start, with the clock on 1 March.
    void vychoziVMrizce_data()
    {
        QTest::addColumn<QString>("zacatek");
        QTest::addColumn<QString>("expirace");
        QTest::newRow("1 May") << "2025-05-01" << "15.03.2025";
        QTest::newRow("1 April") << "2025-04-01" << "02.03.2025";
        QTest::newRow("20 March") << "2025-03-20" << "01.03.2025";
    }
    void vychoziVMrizce()
    {
        QFETCH(QString, zacatek);
        QFETCH(QString, expirace);
        ScriptedPrompt p;
        Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        db().Execute("update K_Katalog set Od=? where Inter=200", {zacatek});
        auto f = rezervace(200);
        f->PEdit->Add();
        napis(f->PEdit, 1, Rezervace::Mista, "1");
        QCOMPARE(f->PEdit->TMatrix(1, Expirace), expirace);
    }

    // A customer typed, picked, refused; the card of a row's customer.
    void zakaznici()
    {
        Formulare::Registruj("frmZak", [] { return new FalesnyZakaznik("frmZak"); });
        Formulare::Registruj("frmZakaznik", [] { return new FalesnyZakaznik("frmZakaznik"); });
        ScriptedPrompt p;
        auto f = rezervace(100);
        f->PEdit->Add();
        const int r = 5;
        f->PEdit->setCol(Prijmeni);
        g_vyber = 10;
        emit f->PEdit->UpdateFlg("Nov");
        QCOMPARE(g_hledani, QStringList{"frmZak Nov"});
        QCOMPARE(f->PEdit->TMatrix(r, Prijmeni), "Novák");
        QCOMPARE(f->PEdit->TMatrix(r, InterZak), "10");
        QCOMPARE(f->PEdit->TMatrix(r, Rezervace::Ulice), "Dlouhá 1");
        QCOMPARE(f->txtMesto->text(), "Praha");
        // The same text again starts nothing; nobody of that name gets a new card.
        emit f->PEdit->UpdateFlg("Novák");
        QCOMPARE(g_hledani.size(), 1);
        g_vyber = 0;
        emit f->PEdit->UpdateFlg("Zelený");
        QCOMPARE(g_hledani.last(), "frmZakaznik Zelený");
        QCOMPARE(f->PEdit->TMatrix(r, Prijmeni), "Novák");
        emit f->PEdit->TxtDblClick("Dvo");
        QCOMPARE(g_hledani.last(), "frmZak Dvo");

        // Refused on any live row, this one included; accepted from a deleted row.
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        f->frmNajdiZak_Selected(12);
        f->frmNajdiZak_Selected(10);
        QCOMPARE(p.texts(), (QStringList{"Zákazník je již naveden v tomto zájezdu.", "Zákazník je již naveden v tomto zájezdu."}));
        QCOMPARE(p.shown[0].icon, Prompt::Information);
        p.answer(Prompt::Yes);
        f->PEdit->setRow(radek(f->PEdit, 12));
        f->PEdit->Delete();
        f->PEdit->setRow(r);
        f->frmNajdiZak_Selected(12);
        QCOMPARE(f->PEdit->TMatrix(r, Prijmeni), "Dvořák");

        // A loaded row becomes changed, and the form changed.
        auto g = rezervace(100);
        g->PEdit->setRow(radek(g->PEdit, 99));
        QVERIFY(!g->Zmeneno());
        g->frmNajdiZak_Selected(11);
        QCOMPARE(g->PEdit->TMatrix(g->PEdit->Row(), Stav), "U");
        QVERIFY(g->Zmeneno());

        // The button without a customer only beeps and tells.
        p.clear();
        g->PEdit->Add();
        const int pipnuti = Prompt::beepCount();
        p.answer(Prompt::Ok);
        g->cmdZakaznik->click();
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        QCOMPARE(p.texts(), QStringList{"Zadejte jméno zákazníka"});
        QCOMPARE(p.shown[0].title, "Aktualizace zákazníka zájezdu");
    }

    // A view-only card takes no lock, so the catalogue's lock of the tour stays; the row
    // shows the customer as stored afterwards.
    void kartaZakaznika()
    {
        RegistrujZakazniky();
        ScriptedPrompt p;
        QVERIFY(ZamkniFunkci("100", "Zak.zájezdu - IT-IT-01"));
        Prava::Nastav({"mnuAktZak"});
        auto f = rezervace(100);
        const int r = radek(f->PEdit, 12);
        f->PEdit->setRow(r);
        db().Execute("update F_Zakaz set Ulice='Nová 9' where Inter=12");
        bool karta = false;
        zavriModalni("frmZakaznik", &karta);
        f->cmdZakaznik->click();
        QVERIFY(karta);
        QCOMPARE(db().Scalar("select AplKod from S_Kont where Stanice='PC1'").toString(), "100");
        QCOMPARE(f->PEdit->TMatrix(r, Rezervace::Ulice), "Nová 9");
        QCOMPARE(f->txtUlice->text(), "Nová 9");
        QCOMPARE(f->PEdit->TMatrix(r, Stav), "U");
    }

    // The save: rows by state, numbers 0..n-1, both counters from the table.
    void ulozeni()
    {
        Database &d = db();
        // Stored 0, 1, 2 and a reservation of a gone customer (5); 1 deleted, one added.
        QList<QStringList> radky{radekRezervace(0, 12, 2, "20.03.2025", StavRadku::Beze),
                                 radekRezervace(1, 13, 3, "09.03.2025", StavRadku::Smazany),
                                 radekRezervace(2, 14, 5, "10.03.2025", StavRadku::Zmeneny),
                                 radekRezervace(5, 99, 4, "01.04.2025", StavRadku::Beze),
                                 radekRezervace(6, 10, 1, "24.03.2025", StavRadku::Novy),
                                 radekRezervace(7, 0, 0, "", StavRadku::Smazany),
                                 radekRezervace(8, 0, 0, "24.03.2025", StavRadku::Novy)};
        UlozRezervace(d, 100, radky);
        QCOMPARE(ulozene(100), (QStringList{"0:12:2:20.03.", "1:14:5:10.03.", "2:99:4:01.04.", "3:10:1:24.03.", "4:0:0:-"}));
        QCOMPARE(citace(100), "12/25");

        // Nothing pending: the numbers and counters are still put right.
        d.Execute("update K_Rezervace set Poradi=Poradi*3+10 where InterZ=100");
        d.Execute("update K_Katalog set Rezervace=99, Volne=99, Obsazeno=0 where Inter=100");
        UlozRezervace(d, 100, {});
        QCOMPARE(ulozene(100), (QStringList{"0:12:2:20.03.", "1:14:5:10.03.", "2:99:4:01.04.", "3:10:1:24.03.", "4:0:0:-"}));
        QCOMPARE(citace(100), "12/25");
    }

    // A changed row writes only the columns of its committed cells (none given: all of them);
    // what another station stored meanwhile in the others stays, and a stored NULL stays while
    // its cell is not committed. Places committed as 0 take the expiry with them.
    void ulozeniUpravenych()
    {
        Database &d = db();
        d.Execute("update K_Rezervace set Rezervace=null, VlDoprava=null, PoznR=null where InterZ=100 and Poradi=0");
        QList<QStringList> nactene = NactiRezervace(d, 100, QString(), true);
        // Another station, after the rows were read.
        d.Execute("update K_Rezervace set Rezervace=Rezervace+10, DatRezervace='2025-05-05', PoznR='jinde' "
                  "where InterZ=100 and Poradi>0");
        for (QStringList &r : nactene)
            r[Stav] = StavRadku::Zmeneny;
        nactene[1][Poznamka] = "nová";
        nactene[2][Rezervace::Mista] = "0";
        nactene[3][Expirace] = "30.04.2025";
        nactene[3][VlDoprava] = Zaskrtnuti::Ano;
        nactene[3][Rezervace::Mista] = "1";   // not committed: the other station's 14 stays
        UlozRezervace(d, 100, nactene, {{}, {Poznamka}, {Rezervace::Mista}, {Expirace, VlDoprava}});
        const auto ulozeno = [&d] {
            return ::radky(d, "select Poradi, coalesce(cast(Rezervace as varchar(9)), 'NULL'), "
                            "coalesce(cast(VlDoprava as varchar(9)), 'NULL'), coalesce(PoznR, 'NULL') "
                            "from K_Rezervace where InterZ=100 order by Poradi");
        };
        QCOMPARE(ulozeno(), (QStringList{"0 NULL NULL NULL", "1 13 1 nová", "2 0 0 jinde", "3 14 1 jinde"}));
        QCOMPARE(ulozene(100), (QStringList{"0:12:0:20.03.", "1:13:13:05.05.", "2:14:0:-", "3:99:14:30.04."}));
        QCOMPARE(citace(100), "27/10");
    }

    // In the grid: places committed as 0 clear the expiry and places again fill the default one,
    // which the save writes with them, and a customer picked is written; what another station
    // stored in cells not committed stays.
    void ulozeniZMrizky()
    {
        ScriptedPrompt p;
        auto f = rezervace(100);
        db().Execute("update K_Rezervace set Rezervace=Rezervace+10, PoznR='jinde' where InterZ=100");
        napis(f->PEdit, radek(f->PEdit, 14), Rezervace::Mista, "0");
        napis(f->PEdit, radek(f->PEdit, 14), Rezervace::Mista, "2");
        f->PEdit->setRow(radek(f->PEdit, 99));
        f->frmNajdiZak_Selected(11);
        p.answer(Prompt::Yes);   // Malá's reservation has expired
        zavriModalni("SaveBox");
        f->cmdSave->click();
        QCOMPARE(ulozene(100), (QStringList{"0:12:12:20.03.", "1:13:13:09.03.", "2:14:2:24.03.", "3:11:14:01.04."}));
        QCOMPARE(::radky(db(), "select distinct PoznR from K_Rezervace"), QStringList{"jinde"});
    }

    // The save writes its tour's row only with its commit: held at its writes, it keeps the tour
    // only from deletion, and another station saves a contract on the tour meanwhile without
    // waiting. Afterwards the tour counts both: Obsazeno its travellers, Rezervace the places
    // reserved, Volne the rest. A tour whose deletion was under way when the save began is found
    // gone once the deletion ends, and nothing is saved.
    void zajezdNaKonci_data()
    {
        QTest::addColumn<bool>("smazan");
        QTest::newRow("a contract saved meanwhile") << false;
        QTest::newRow("the tour deleted meanwhile") << true;
    }
    void zajezdNaKonci()
    {
        QFETCH(bool, smazan);
        auto druha = m_d->databaze.otevri(), dohled = m_d->databaze.otevri();
        const QStringList pred = ulozene(100);
        // Černý's reservation changed, Malá's deleted: number 5 becomes 2.
        const QList<QStringList> zmeny{radekRezervace(1, 13, 3, "09.03.2025", StavRadku::Smazany),
                                       radekRezervace(2, 14, 2, "10.03.2025", StavRadku::Zmeneny)};
        const auto jinaStanice = [smazan](Database &d) {
            if (smazan) {
                d.Execute("delete from K_Katalog where Inter=100");
                return;
            }
            SmlouvaKUlozeni s;
            s.inter = 907;
            s.nova = true;
            s.interZ = 100;
            s.datum = dnes();
            s.cestujici << CestujiciSmlouvy{1, 13, Currency::fromUnits(1000), {}, "A", false, "Praha", {}, {}, {}};
            ZapisSmlouvu(d, s);
        };
        // Ends after the holding transaction, which a failed check leaves open.
        std::optional<VlaknoStanice> ukladani;
        std::optional<Transakce> drzi(std::in_place, *druha);
        // A deletion under way holds the save at its first statement; a reservation row held
        // by another station holds it at its writes, where it keeps the tour only from deletion.
        const bool drziRadek = db().engine() == Database::PostgreSQL && !smazan;
        if (drziRadek)
            druha->OpenRecordset("select Poradi from K_Rezervace where InterZ=100 and Poradi=5 for update").next();
        else   // on SQLite one writer holds the whole data file
            jinaStanice(*druha);
        ukladani.emplace([&] { UlozRezervace(*m_d->databaze.otevri(), 100, zmeny, {{}, {Rezervace::Mista}}); });
        if (db().engine() == Database::PostgreSQL)
            QVERIFY(dockejNaZamek(*dohled, 1));
        if (drziRadek) {
            const QString ceka = "from pg_stat_activity a where a.wait_event_type='Lock' and a.datname=current_database()";
            QVERIFY(dohled->Scalar("select a.query " + ceka).toString().contains("k_rezervace", Qt::CaseInsensitive));
            QCOMPARE(::radky(*dohled, "select l.mode from pg_locks l where l.relation='k_katalog'::regclass "
                                    "and l.mode not in ('AccessShareLock', 'RowShareLock') and l.pid in (select a.pid "
                                    + ceka + ")"),
                     QStringList());
            // A contract saved on the tour meanwhile does not wait for the held save.
            jinaStanice(*dohled);
        }
        drzi->commit();
        drzi.reset();
        QVERIFY(ukladani->skonci());
        if (smazan) {
            QCOMPARE(ukladani->chyba(), QString("Zájezd již v katalogu není."));
            QCOMPARE(ulozene(100), pred);
            return;
        }
        QCOMPARE(ukladani->chyba(), QString());
        QCOMPARE(ulozene(100), (QStringList{"0:12:2:20.03.", "1:14:2:10.03.", "2:99:4:01.04."}));
        QCOMPARE(::radky(db(), "select Obsazeno, Rezervace, Volne from K_Katalog where Inter=100"), QStringList{"4 8 28"});
    }

    void odmitnuti_data()
    {
        QTest::addColumn<int>("chybnyRadek");
        QTest::addColumn<QString>("text");
        QTest::newRow("places without a customer")
            << 2 << "Rezervace na řádku 2 nemá vybraného zákazníka. Vyberte zákazníka nebo řádek zrušte.";
        QTest::newRow("negative places") << 2 << "Počet míst rezervace na řádku 2 nesmí být záporný.";
    }
    // Refused rows: nothing written, the row counted as the user sees them.
    void odmitnuti()
    {
        QFETCH(int, chybnyRadek);
        QFETCH(QString, text);
        QStringList chybny = text.startsWith("Počet") ? radekRezervace(8, 10, -1, "", StavRadku::Novy)
                                                      : radekRezervace(8, 0, 2, "24.03.2025", StavRadku::Novy);
        const QList<QStringList> radky{radekRezervace(0, 12, 2, "20.03.2025", StavRadku::Smazany),
                                       radekRezervace(1, 13, 3, "09.03.2025", StavRadku::Beze), chybny};
        int r = -1;
        QCOMPARE(KontrolaRezervaci(radky, &r), text);
        QCOMPARE(r, chybnyRadek);
        const QStringList pred = ulozene(100);
        try {
            UlozRezervace(db(), 100, radky);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, text);
        }
        QCOMPARE(ulozene(100), pred);
        QCOMPARE(KontrolaRezervaci(radky.mid(0, 2)), "");
    }

    // A statement that fails rolls everything back: rows and counters as they were.
    void selhani()
    {
        const QStringList pred = ulozene(100);
        const QList<QStringList> radky{radekRezervace(0, 12, 2, "", StavRadku::Smazany),
                                       radekRezervace(1, 13, 1, "", StavRadku::Zmeneny),
                                       radekRezervace(2, 10, 1, "", StavRadku::Novy)};
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozRezervace(db(), 100, radky));
        QCOMPARE(ulozene(100), pred);
        QCOMPARE(citace(100), "10/27");
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozRezervace(db(), 4711, {}));
    }

    // The buttons: "&Uložit" saves with the notice and stays, "&OK" saves and closes, an expired
    // row asks first, a failure keeps the grid as typed.
    void tlacitka()
    {
        ScriptedPrompt p;
        auto f = rezervace(100);
        napis(f->PEdit, radek(f->PEdit, 12), Poznamka, "potvrdí");
        // Malá's reservation has expired: No writes nothing.
        p.answer(Prompt::No);
        f->cmdSave->click();
        QCOMPARE(p.texts(), QStringList{"Některé rezervace jsou již propadlé. Pokračovat?"});
        QCOMPARE(p.shown[0].icon, Prompt::Information);
        QCOMPARE(db().Scalar("select PoznR from K_Rezervace where InterZ=100 and Poradi=0").toString(), "volat");
        QVERIFY(f->Zmeneno());
        // Yes: saved, the notice, the form stays.
        p.answer(Prompt::Yes);
        bool oznameni = false;
        zavriModalni("SaveBox", &oznameni);
        f->cmdSave->click();
        QVERIFY(oznameni);
        QCOMPARE(db().Scalar("select PoznR from K_Rezervace where InterZ=100 and Poradi=0").toString(), "potvrdí");
        QVERIFY(!f->Zmeneno());
        QVERIFY(f->isVisible());
        QCOMPARE(ulozene(100).last(), "3:99:4:01.04.");
        QCOMPARE(f->PEdit->TMatrix(radek(f->PEdit, 99), Rezervace::Poradi), "3");

        // The expired row deleted: "&OK" asks nothing, shows no notice and closes.
        p.clear();
        p.answer(Prompt::Yes);
        f->PEdit->setRow(radek(f->PEdit, 13));
        f->PEdit->Delete();
        zavriModalni("SaveBox", &oznameni);
        f->cmdOK->click();
        QCOMPARE(p.texts(), QStringList{"Opravdu zrušit řádek?"});
        QVERIFY(!oznameni);
        QVERIFY(f->isHidden());
        QCOMPARE(citace(100), "7/30");

        // A failure: the message, the grid as typed.
        auto g = rezervace(100);
        g->PEdit->Add();
        g->frmNajdiZak_Selected(10);
        const int r = g->PEdit->Row();
        g->PEdit->setTMatrix(r, Rezervace::Poradi, "0");   // a number another row holds
        p.clear();
        p.answer(Prompt::Ok);
        g->cmdSave->click();
        QCOMPARE(p.shown.size(), 1);
        QVERIFY(p.shown[0].text.startsWith("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"));
        QCOMPARE(g->PEdit->TMatrix(r, Stav), "N");
        QCOMPARE(g->PEdit->TMatrix(r, Prijmeni), "Novák");
        QVERIFY(g->Zmeneno());

        // A row with places but no customer is refused and made current.
        auto h = rezervace(100);
        h->PEdit->Add();
        napis(h->PEdit, h->PEdit->Row(), Rezervace::Mista, "2");
        h->PEdit->setRow(1);
        p.clear();
        p.answer(Prompt::Ok);
        h->cmdOK->click();
        QCOMPARE(p.texts(), QStringList{"Rezervace na řádku 4 nemá vybraného zákazníka. Vyberte zákazníka nebo řádek zrušte."});
        QCOMPARE(h->PEdit->Row(), 4);
        QVERIFY(h->isVisible());
    }

    // The print of the stored reservations through the report front end.
    void tisk()
    {
        Formulare::Registruj("frmPrint", [] { return new FalesnaSestava; });
        auto f = rezervace(100);
        QVERIFY(f->cmdTisk->isEnabled());
        f->cmdTisk->click();
        QCOMPARE(g_sestava, (QStringList{"rezervace", "pInter=100", "Nadpis=Rezervace míst zájezdu"}));
    }

    // Closing with changes asks; No keeps the form.
    void zavreni()
    {
        ScriptedPrompt p;
        auto f = rezervace(100);
        napis(f->PEdit, 1, Poznamka, "x");
        p.answer(Prompt::No);
        f->cmdKonec->click();
        QCOMPARE(p.texts(), QStringList{Zmeny});
        QVERIFY(f->isVisible());
        p.answer(Prompt::Yes);
        f->cmdKonec->click();
        QVERIFY(f->isHidden());
        QCOMPARE(db().Scalar("select PoznR from K_Rezervace where InterZ=100 and Poradi=0").toString(), "volat");
    }
};

QTEST_MAIN(TestRezervace)
#include "tst_rezervace.moc"
