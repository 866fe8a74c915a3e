#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "core/data/Castky.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/data/HodnotyDb.h"
#include "BezChyby.h"
#include "ScriptedPrompt.h"
#include "Smlouvy.h"
#include "TestDatabaze.h"
#include "VlaknoStanice.h"
#include "customers/frmLide.h"
#include "customers/frmProvCK.h"
#include "helpers/Kody.h"
#include <latch>

static const char *const Chyba = "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n";
static const char *const Web = "Smlouva nebyla dosud zpracovaná. Chcete ji označit jako zpracovanou?";

// Counts the saved notices shown and closes each at once.
class Oznameni : public QObject
{
public:
    int pocet = 0;
    Oznameni() { qApp->installEventFilter(this); }
    ~Oznameni() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == "SaveBox") {
            ++pocet;
            QMetaObject::invokeMethod(o, "close", Qt::QueuedConnection);
        }
        return false;
    }
};

// The document engine and the payments, as recording stand-ins for the tests.
class FalesnyDokument : public QDialog, public FormDokument
{
public:
    void setInter(int Inter) override { volani() << QString("Inter %1").arg(Inter); }
    void setWhere(const QString &Where) override { volani() << "Where " + Where; }
    void Run(Dokument Druh, int pTyp) override { volani() << QString("Run %1 %2").arg(int(Druh)).arg(pTyp); }
    int exec() override
    {
        volani() << "exec";
        return Accepted;
    }
};

class Platby : public QDialog, public FormFunkce, public FormPlatby
{
public:
    void setFunkce(int Funkce) override { volani() << QString("Funkce %1").arg(Funkce); }
    void NactiPlatby(int Inter) override
    {
        volani() << QString("NactiPlatby %1").arg(Inter);
        m_inter = Inter;
    }
    // A payment recorded while the form is open.
    int exec() override
    {
        volani() << "exec";
        db().Execute("update K_Smlouva set Platba=Platba+1500 where Inter=?", {m_inter});
        return Accepted;
    }
private:
    int m_inter = 0;
};

// Saves the contract once the other station is ready too; the refusal's text, empty when saved.
QString zapisPoStartu(Database &d, const SmlouvaKUlozeni &Smlouva, std::latch &Start)
{
    Start.arrive_and_wait();
    try {
        ZapisSmlouvu(d, Smlouva);
    } catch (const KelvorError &e) {
        return e.Description;
    }
    return {};
}

// The saves of the contract editor and what they write.
class TestUlozeni : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSmluv> m_d;

    static QVariant hodnota(const QString &sql, const QVariantList &p = {}) { return db().Scalar(sql, p); }

    static QStringList citace(Database &d, int Zajezd)
    {
        return radky(d, "select Obsazeno, Volne from K_Katalog where Inter=?", {Zajezd});
    }

    // A new contract for the data function.
    static SmlouvaKUlozeni nova(int Inter, int Zajezd, const QList<int> &Zakaznici)
    {
        SmlouvaKUlozeni s;
        s.inter = Inter;
        s.nova = true;
        s.interZ = Zajezd;
        s.datum = dnes();
        int r = 1;
        for (int z : Zakaznici)
            s.cestujici << CestujiciSmlouvy{r++, z, Currency::fromUnits(1000), {}, "A", false, "Praha", {}, {}};
        return s;
    }

private slots:
    void init()
    {
        m_d = std::make_unique<DataSmluv>();
        db().Execute("update S_Param set Smlouva=57");
    }
    void cleanup() { m_d.reset(); }

    void druh_data()
    {
        QTest::addColumn<bool>("vlastni");
        QTest::addColumn<bool>("agentura");
        QTest::addColumn<QString>("ulozeny");
        QTest::addColumn<QString>("novy");
        for (const char *u : {"", "V", "P", "O", "C", "X"})
            QTest::addRow("provizní, %s", u) << false << false << QString(u) << "C";
        const struct { const char *ulozeny, *bez, *s; } tabulka[] = {
            {"", "V", "P"}, {"V", "V", "O"}, {"P", "O", "P"}, {"O", "O", "O"}, {"C", "C", "P"}, {"X", "V", "P"},
        };
        for (const auto &t : tabulka) {
            QTest::addRow("vlastní bez CK, %s", t.ulozeny) << true << false << QString(t.ulozeny) << t.bez;
            QTest::addRow("vlastní s CK, %s", t.ulozeny) << true << true << QString(t.ulozeny) << t.s;
        }
    }
    void druh()
    {
        QFETCH(bool, vlastni);
        QFETCH(bool, agentura);
        QFETCH(QString, ulozeny);
        QFETCH(QString, novy);
        QCOMPARE(DruhZakaznika(vlastni, agentura, ulozeny), novy);
    }

    // A new contract takes the next number once; its travellers, items and tour follow.
    void novaSmlouva()
    {
        ScriptedPrompt p;
        Oznameni o;
        db().Execute("update F_Zakaz set Druh='P' where Inter=13");
        db().Execute("update F_Zakaz set Druh='C' where Inter=14");
        auto f = otevri(0, 0, 100);
        const int inter = f->InterSmlouvy();
        f->PEdit->Add();
        f->frmNajdiZak_Selected(13);
        f->PEdit->Add();
        f->frmNajdiZak_Selected(14);
        f->PEdit->setRow(2);
        prepni(f->PEditCeny, 2);   // the single room for Černý
        // A date ahead of today is put back to today.
        f->txtDatum->setText("01.01.2030");
        QCOMPARE(f->txtVolne->text(), "37");
        f->cmdUlozit->click();
        // The free places the save counted show at once.
        QCOMPARE(f->txtVolne->text(), "35");
        QCOMPARE(o.pocet, 1);
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(f->txtSmlouva->text(), "57");
        QCOMPARE(f->txtDatum->text(), "10.03.2025");
        QVERIFY(!f->Zmeneno());
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 58);
        QCOMPARE(radky(db(), "select Ident, InterZ, InterZak, Internet from K_Smlouva where Inter=?", {inter}),
                 QStringList{"57 100 13 0"});
        QCOMPARE(hodnota("select Datum from K_Smlouva where Inter=?", {inter}).toDate(), dnes());
        QCOMPARE(radky(db(), "select Poradi, InterZak from K_SmlouvaCestujici where Inter=? order by Poradi", {inter}),
                 (QStringList{"0 13", "1 14"}));
        // Own tour without an agency: "P" becomes "O", a commission customer stays "C".
        QCOMPARE(radky(db(), "select Inter, coalesce(Vedouci, 0), Rok5, coalesce(Rok4, 0), Druh from F_Zakaz "
                             "where Inter in (13, 14) order by Inter"),
                 (QStringList{"13 1 1 0 O", "14 0 1 0 C"}));
        QCOMPARE(radky(db(), "select InterZak, Poradi, Ident from K_SmlouvaCeny where Inter=? order by Poradi", {inter}),
                 (QStringList{"13 0 1001", "14 1 1001", "14 2 1002"}));
        QCOMPARE(radky(db(), "select InterZak, Poradi, Ident from K_SmlouvaSlevy where Inter=? order by Poradi", {inter}),
                 (QStringList{"13 0 1102", "14 1 1102"}));
        QCOMPARE(citace(db(), 100), QStringList{"5 35"});
        QCOMPARE(f->PEdit->TMatrix(1, frmPrihlaska::CStav), "X");

        // A second save updates the row and takes no number; OK saves without the notice and closes.
        f->txtPoznamka->setPlainText("Okno");
        f->cmdOK->click();
        QCOMPARE(o.pocet, 1);
        QVERIFY(!f->isVisible());
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 58);
        QCOMPARE(radky(db(), "select Ident, Pozn1 from K_Smlouva where Inter=?", {inter}), QStringList{"57 Okno"});
        QCOMPARE(hodnota("select count(*) from S_Kont where AplKod=?", {QString::number(inter)}).toInt(), 0);
    }

    // A failure writes nothing, gives the number back and keeps the editor as it was.
    void chyba()
    {
        ScriptedPrompt p;
        Oznameni o;
        auto f = otevri(0, 0, 100);
        f->PEdit->Add();
        f->frmNajdiZak_Selected(13);
        db().Execute("drop table K_SmlouvaSlevy");
        p.answer(Prompt::Ok);
        f->cmdOK->click();
        QCOMPARE(p.texts().size(), 1);
        QVERIFY(p.texts().first().startsWith(Chyba));
        QCOMPARE(p.shown.first().icon, Prompt::Critical);
        QVERIFY(f->isVisible());
        QVERIFY(f->Zmeneno());
        QCOMPARE(o.pocet, 0);
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 57);
        QCOMPARE(hodnota("select count(*) from K_Smlouva where Inter=?", {f->InterSmlouvy()}).toInt(), 0);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici where InterZak=13").toInt(), 0);
        QCOMPARE(radky(db(), "select coalesce(Vedouci, 0), coalesce(Rok5, 0), coalesce(Druh, '-') from F_Zakaz where Inter=13"),
                 QStringList{"0 0 -"});
        QCOMPARE(citace(db(), 100), QStringList{"3 37"});
        QCOMPARE(f->PEdit->TMatrix(1, frmPrihlaska::CStav), "N");
    }

    // A typed amount or date that is no value is refused naming its field; the stored
    // contract stays as it was.
    void spatneUdaje_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("letters in the deposit") << "txtZaloha" << "abc" << "Pole „Záloha“ neobsahuje platnou částku.";
        QTest::newRow("negative deposit") << "txtZaloha" << "-5" << "Pole „Záloha“ nesmí být záporné.";
        QTest::newRow("commission") << "txtProvize" << "1.234,50" << "Pole „Provize pro cestovní kancelář“ neobsahuje platnou částku.";
        QTest::newRow("no such day") << "txtSplatnost" << "31.02.2025" << "Pole „Splatnost zálohy“ neobsahuje platné datum (dd.mm.rrrr).";
        QTest::newRow("paid on letters") << "txtZaplacenoD" << "x" << "Pole „Datum zaplacení doplatku“ neobsahuje platné datum (dd.mm.rrrr).";
    }
    void spatneUdaje()
    {
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, zprava);
        const QString sql = "select ZalohaKc, ProvizeCK, ZalohaDo, DoplatekDo, Pozn1 from K_Smlouva where Inter=500";
        const QStringList pred = radky(db(), sql);
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->txtPoznamka->setPlainText("Jinak");
        auto *t = f->findChild<QLineEdit *>(pole);
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, text);
        f->txtPoznamka->setFocus();
        QCOMPARE(t->text(), text);
        p.answer(Prompt::Ok);
        f->cmdOK->click();
        QCOMPARE(p.texts(), QStringList{zprava});
        QVERIFY(f->isVisible());
        QCOMPARE(t->text(), text);
        QCOMPARE(radky(db(), sql), pred);
    }

    // Another station renames the contract's agency (as the partner agencies' save does) and
    // writes the contract's other columns while it is open here. Saved with nothing typed, the
    // row keeps what the other station left; a deposit typed is written alone, with the balance
    // that follows it from the price and paid sum stored now.
    void jinaStanice_data()
    {
        QTest::addColumn<QString>("zaloha");
        QTest::newRow("nothing typed") << QString();
        QTest::newRow("deposit typed") << "7000";
    }
    void jinaStanice()
    {
        QFETCH(QString, zaloha);
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        db().Execute("update F_ProvCK set Zkratka='GAMA' where Inter=50");
        NastavCKSmluv(db(), {500}, "GAMA");
        db().Execute("update K_Smlouva set Cena=30000, Platba=0, DoplatekKc=1, ZalohaDo='2025-02-20', "
                     "DoplatekDo='2025-06-02', ZalohaZ='2025-02-21', Pozn1='Druhá', ProvizeCK=5, VS='77', "
                     "VlDoprava=1 where Inter=500");
        const QString sql = "select CK, Cena, Platba, ZalohaDo, DoplatekDo, ZalohaZ, DoplatekZ, Pozn1, ProvizeCK, VS, "
                            "VlDoprava, InterZ, InterZak from K_Smlouva where Inter=500";
        const QStringList druha = radky(db(), sql);
        if (!zaloha.isEmpty()) {
            f->txtZaloha->setFocus();
            f->txtZaloha->selectAll();
            QTest::keyClicks(f->txtZaloha, zaloha);
        }
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(radky(db(), sql), druha);
        const auto castka = [](const char *Sloupec) {
            return Currency::fromVariant(hodnota(QString("select %1 from K_Smlouva where Inter=500").arg(Sloupec)));
        };
        if (zaloha.isEmpty()) {
            QCOMPARE(castka("DoplatekKc"), Currency::fromUnits(1));
        } else {
            QCOMPARE(castka("ZalohaKc"), Currency::fromUnits(7000));
            QCOMPARE(castka("DoplatekKc"), Currency::fromUnits(23000));
        }
    }

    // The agency renamed ALFA -> GAMA by another station while the editor is open: the agency
    // shown picked again, or another and then the shown one, is no change and GAMA stays; an
    // agency chosen is written while it is in the register, and refused with the contract
    // unchanged and the editor open with its input when it went meanwhile.
    void zvolenaCK_data()
    {
        QTest::addColumn<QStringList>("volby");
        QTest::addColumn<QString>("mezitim");   // what the other station does to BETA before the save
        QTest::addColumn<QString>("ck");        // stored after the save
        QTest::newRow("agency shown picked again") << QStringList{"ALFA"} << "" << "GAMA";
        QTest::newRow("another picked, then the shown one") << QStringList{"BETA", "ALFA"} << "" << "GAMA";
        QTest::newRow("another picked") << QStringList{"BETA"} << "" << "BETA";
        QTest::newRow("chosen agency deleted") << QStringList{"BETA"} << "delete from F_ProvCK where Inter=51" << "GAMA";
        QTest::newRow("chosen agency renamed") << QStringList{"BETA"}
                                               << "update F_ProvCK set Zkratka='DELTA' where Inter=51" << "GAMA";
    }
    void zvolenaCK()
    {
        QFETCH(QStringList, volby);
        QFETCH(QString, mezitim);
        QFETCH(QString, ck);
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        auto druha = m_d->databaze.otevri();
        druha->Execute("update F_ProvCK set Zkratka='GAMA' where Inter=50");
        NastavCKSmluv(*druha, {500}, "GAMA");
        for (const QString &v : volby) {
            const int i = f->cmbCK->findText(v);
            f->cmbCK->setCurrentIndex(i);
            emit f->cmbCK->activated(i);
        }
        f->txtZaloha->setFocus();
        f->txtZaloha->selectAll();
        QTest::keyClicks(f->txtZaloha, "7000");
        if (!mezitim.isEmpty()) {
            druha->Execute(mezitim);
            p.answer(Prompt::Ok);
        }
        f->cmdUlozit->click();
        QCOMPARE(hodnota("select CK from K_Smlouva where Inter=500").toString().trimmed(), ck);
        const Currency zaloha = Currency::fromVariant(hodnota("select ZalohaKc from K_Smlouva where Inter=500"));
        if (mezitim.isEmpty()) {
            QCOMPARE(p.texts(), QStringList());
            QCOMPARE(zaloha, Currency::fromUnits(7000));
            return;
        }
        QCOMPARE(p.texts(), QStringList{QString(Chyba) + "Cestovní kancelář „BETA“ již v číselníku není."});
        QCOMPARE(zaloha, Currency::fromUnits(6600));
        QVERIFY(f->isVisible());
        QVERIFY(f->Zmeneno());
        QCOMPARE(f->cmbCK->currentText(), QString("BETA"));
        QCOMPARE(f->txtZaloha->text(), QString("7000"));
    }

    // The partner agencies' register renames or deletes ALFA while another station saves a new
    // contract with ALFA: the register's save waits for the contract's (which holds the agency's
    // row from its first statement), then renames it too, or refuses the deletion. On the server
    // the contract's save is held open at its agency, its contract written; on SQLite it commits
    // first.
    void registrCKPoSmlouve_data()
    {
        QTest::addColumn<QString>("zkratka");   // the register's new abbreviation; none: deleted
        QTest::addColumn<QString>("chyba");
        QTest::addColumn<QStringList>("smlouvy");
        QTest::newRow("renamed") << "OMEGA" << "" << QStringList{"600 OMEGA"};
        QTest::newRow("deleted") << "" << "CK je uvedena na cestovních smlouvách. Nelze smazat." << QStringList{"600 ALFA"};
    }
    void registrCKPoSmlouve()
    {
        QFETCH(QString, zkratka);
        QFETCH(QString, chyba);
        QFETCH(QStringList, smlouvy);
        db().Execute("update K_Smlouva set CK='' where Inter=500");
        auto druha = m_d->databaze.otevri(), dohled = m_d->databaze.otevri();
        std::optional<Transakce> smlouva(std::in_place, *druha);
        druha->OpenRecordset(QString("select Inter from F_ProvCK where trim(Zkratka)='ALFA'")
                             + (druha->zamykaRadky() ? " for share" : "")).finish();
        druha->Execute("insert into K_Smlouva (Inter, Ident, InterZ, CK) values (600, 90, 100, 'ALFA')");
        QString odmitnuti;
        const auto uloz = [&] {
            QList<QStringList> radky{QStringList(ProvCK::PocetSloupcu)};
            radky[0][ProvCK::Inter] = "50";
            radky[0][ProvCK::Zkratka] = zkratka.isEmpty() ? "ALFA" : zkratka;
            radky[0][ProvCK::Stav] = zkratka.isEmpty() ? StavRadku::Smazany : StavRadku::Zmeneny;
            try {
                UlozCK(*m_d->databaze.otevri(), radky, {{ProvCK::Zkratka}});
            } catch (const KelvorError &e) {
                odmitnuti = e.Description;
            }
        };
        if (!TestDatabaze::postgres()) {
            smlouva->commit();
            uloz();
        } else {
            VlaknoStanice registr(uloz);
            QVERIFY(dockejNaZamek(*dohled, 1));
            smlouva->commit();
            QVERIFY(registr.skonci());
        }
        QCOMPARE(odmitnuti, chyba);
        QCOMPARE(::radky(db(), "select Inter, CK from K_Smlouva where CK<>'' order by Inter"), smlouvy);
        QCOMPARE(::radky(db(), "select count(*) from F_ProvCK where Inter=50"), QStringList{"1"});
    }

    // The register's rename and a new contract's save with the agency's old abbreviation,
    // started at one moment, 20 times: the contract is either saved first and renamed with the
    // agency or refused, never left with an abbreviation the register no longer has.
    void prejmenovaniCKSoubezne()
    {
        for (int i = 0; i < 20; ++i)
            db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno) values (?, 'Souběžný', ?)", {700 + i, QString::number(i)});
        int ulozeno = 0;
        for (int i = 0; i < 20; ++i) {
            const QString stara = i % 2 ? "OMEGA" : "ALFA", nova = i % 2 ? "ALFA" : "OMEGA";
            std::latch start(2);
            QString chybaSmlouvy;
            {
                VlaknoStanice registr([&] {
                    auto d = m_d->databaze.otevri();
                    QList<QStringList> radky{QStringList(ProvCK::PocetSloupcu)};
                    radky[0][ProvCK::Inter] = "50";
                    radky[0][ProvCK::Zkratka] = nova;
                    radky[0][ProvCK::Stav] = StavRadku::Zmeneny;
                    start.arrive_and_wait();
                    UlozCK(*d, radky, {{ProvCK::Zkratka}});
                });
                VlaknoStanice editor([&] {
                    auto d = m_d->databaze.otevri();
                    SmlouvaKUlozeni s;
                    s.inter = 600 + i;
                    s.nova = true;
                    s.interZ = 100;
                    s.datum = dnes();
                    s.ck = stara;
                    s.cestujici << CestujiciSmlouvy{1, 700 + i, Currency::fromUnits(1000), {}, "", false, "", {}, {}, {}};
                    chybaSmlouvy = zapisPoStartu(*d, s, start);
                });
                QVERIFY(registr.skonci());
                QVERIFY(editor.skonci());
                QCOMPARE(registr.chyba(), QString());
            }
            if (chybaSmlouvy.isEmpty())
                ++ulozeno;
            else
                QCOMPARE(chybaSmlouvy, QString("Cestovní kancelář „%1“ již v číselníku není.").arg(stara));
            QCOMPARE(::radky(db(), "select count(*) from K_Smlouva s where coalesce(trim(s.CK), '')<>'' and not exists "
                                   "(select 1 from F_ProvCK p where lower(trim(p.Zkratka))=lower(trim(s.CK)))"),
                     QStringList{"0"});
        }
        QCOMPARE(::radky(db(), "select count(*) from K_Smlouva where Inter>=600"), QStringList{QString::number(ulozeno)});
    }

    // A customer the clerk put on the contract is deleted at another station before the save:
    // the save is refused naming him, nothing is written, and the editor keeps what was entered.
    // A traveller stored on the contract before keeps his row when his customer is gone.
    void smazanyZakaznik_data()
    {
        QTest::addColumn<int>("smlouva");     // 0: a new contract of tour 101
        QTest::addColumn<int>("zakaznik");    // deleted meanwhile; Malá (13) is put on the contract
        QTest::addColumn<QString>("chyba");   // empty: saved
        QTest::newRow("new contract") << 0 << 13 << "Zákazník Malá Jana (cestující na řádku 1) již v databázi není.";
        QTest::newRow("stored contract, traveller added")
            << 502 << 13 << "Zákazník Malá Jana (cestující na řádku 2) již v databázi není.";
        QTest::newRow("stored contract, its stored traveller gone") << 502 << 12 << QString();
    }
    void smazanyZakaznik()
    {
        QFETCH(int, smlouva);
        QFETCH(int, zakaznik);
        QFETCH(QString, chyba);
        ScriptedPrompt p;
        Oznameni o;
        auto f = smlouva ? otevri(1, smlouva) : otevri(0, 0, 101);
        if (zakaznik == 13) {
            f->PEdit->Add();
            f->frmNajdiZak_Selected(13);
        }
        f->txtPoznamka->setPlainText("Gondola");
        m_d->databaze.otevri()->Execute("delete from F_Zakaz where Inter=?", {zakaznik});
        const auto ulozeno = [] {
            return radky(db(), "select Inter, Pozn1 from K_Smlouva order by Inter")
                   + radky(db(), "select Inter, InterZak from K_SmlouvaCestujici order by Inter, Poradi")
                   + radky(db(), "select Inter, Obsazeno, Volne from K_Katalog order by Inter")
                   + radky(db(), "select Smlouva from S_Param");
        };
        const QStringList pred = ulozeno();
        if (chyba.isEmpty()) {
            f->cmdOK->click();
            QVERIFY(!f->isVisible());
            QCOMPARE(radky(db(), "select Pozn1 from K_Smlouva where Inter=?", {smlouva}), QStringList{"Gondola"});
            QCOMPARE(radky(db(), "select InterZak from K_SmlouvaCestujici where Inter=?", {smlouva}), QStringList{"12"});
            return;
        }
        p.answer(Prompt::Ok);
        f->cmdOK->click();
        QCOMPARE(p.texts(), QStringList{QString(Chyba) + chyba});
        QVERIFY(f->isVisible());
        QVERIFY(f->Zmeneno());
        QCOMPARE(o.pocet, 0);
        QCOMPARE(f->txtPoznamka->toPlainText(), "Gondola");
        const int r = f->PEdit->Rows() - 1;
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CPrijmeni), "Malá");
        QCOMPARE(f->PEdit->TMatrix(r, frmPrihlaska::CStav), "N");
        QCOMPARE(ulozeno(), pred);
    }

    // The customer register's deletion of a customer and a new contract's save with him, started
    // at one moment, 20 times: either the deletion is refused (he travels on the contract) or the
    // contract (he is gone); never a contract naming a customer the register no longer has.
    void smazaniZakaznikaSoubezne()
    {
        for (int i = 0; i < 20; ++i)
            db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno) values (?, 'Souběžný', ?)", {700 + i, QString::number(i)});
        for (int i = 0; i < 20; ++i) {
            std::latch start(2);
            QString chybaSmlouvy;
            {
                VlaknoStanice registr([&] {
                    auto d = m_d->databaze.otevri();
                    QList<QStringList> radky{QStringList(RegistrZakazniku::PocetSloupcu)};
                    radky[0][SeznamZakazniku::Inter] = QString::number(700 + i);
                    radky[0][SeznamZakazniku::Prijmeni] = "Souběžný";
                    radky[0][RegistrZakazniku::Stav] = StavRadku::Smazany;
                    start.arrive_and_wait();
                    UlozRadky(*d, radky, {}, PrikazZakaznika);
                });
                VlaknoStanice editor([&] {
                    auto d = m_d->databaze.otevri();
                    SmlouvaKUlozeni s = nova(600 + i, 101, {700 + i});
                    s.cestujici[0].jmeno = QString("Souběžný %1").arg(i);
                    chybaSmlouvy = zapisPoStartu(*d, s, start);
                });
                QVERIFY(registr.skonci());
                QVERIFY(editor.skonci());
                const bool smazan = registr.chyba().isEmpty();
                QCOMPARE(registr.chyba(), smazan ? QString() : QString("Zákazník Souběžný je zapsán v zájezdech. Nelze smazat."));
                QCOMPARE(chybaSmlouvy, smazan ? QString("Zákazník Souběžný %1 (cestující na řádku 1) již v databázi není.").arg(i)
                                              : QString());
            }
            QCOMPARE(::radky(db(), "select count(*) from K_SmlouvaCestujici c where not exists "
                                   "(select 1 from F_Zakaz z where z.Inter=c.InterZak)"),
                     QStringList{"0"});
            QCOMPARE(::radky(db(), "select count(*) from K_Smlouva s where s.Inter>=600 and not exists "
                                   "(select 1 from F_Zakaz z where z.Inter=s.InterZak)"),
                     QStringList{"0"});
        }
    }

    // Saved with Uložit and left open, the editor writes at its next save only what was edited
    // after the first: what another station stored between the two saves stays.
    void druheUlozeni()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        const int beta = f->cmbCK->findText("BETA");
        f->cmbCK->setCurrentIndex(beta);
        emit f->cmbCK->activated(beta);
        f->txtZaloha->setFocus();
        f->txtZaloha->selectAll();
        QTest::keyClicks(f->txtZaloha, "7000");
        QTest::mouseClick(f->chkVlDoprava, Qt::LeftButton);
        f->txtPoznamka->setFocus();
        f->txtPoznamka->moveCursor(QTextCursor::End);
        QTest::keyClicks(f->txtPoznamka, " nova");
        f->cmdUlozit->click();
        const QString sql = "select CK, ZalohaKc, VlDoprava, Pozn1 from K_Smlouva where Inter=500";
        const auto radek = [&] {
            QSqlQuery q = db().OpenRecordset(sql);
            return q.next() ? QStringList{q.value(0).toString().trimmed(), Currency::fromVariant(q.value(1)).toText(),
                                          q.value(2).toString(), q.value(3).toString()}
                            : QStringList();
        };
        QCOMPARE(radek(), (QStringList{"BETA", "7000", "1", "Okno nova"}));
        m_d->databaze.otevri()->Execute("update K_Smlouva set CK='ALFA', ZalohaKc=6000, VlDoprava=0, Pozn1='Druhá' "
                                        "where Inter=500");
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList());
        QVERIFY(f->isVisible());
        QCOMPARE(radek(), (QStringList{"ALFA", "6000", "0", "Druhá"}));
    }

    // One input changed while another station wrote every other column of the contract's row:
    // the save writes what follows from that input (the balance from the price and paid sum
    // stored now), empties Pozn2 and Pozn3 as every save does, and leaves the rest as the other
    // station stored it. The tour's counters follow its travellers.
    void zmenaANasledky_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");   // typed, chosen; "=" types the shown text back
        QTest::addColumn<QStringList>("nasleduji");
        QTest::addColumn<QString>("obsazeni");
        QTest::newRow("nothing") << "" << "" << QStringList() << "3 37";
        QTest::newRow("deposit") << "txtZaloha" << "7000" << QStringList{"ZalohaKc=7000", "DoplatekKc=23000"}
                                 << "3 37";
        QTest::newRow("deposit typed as shown") << "txtZaloha" << "=" << QStringList{"ZalohaKc=6600", "DoplatekKc=23400"}
                                                << "3 37";
        QTest::newRow("deposit due") << "txtSplatnost" << "25.02.2025" << QStringList{"ZalohaDo=2025-02-25"} << "3 37";
        QTest::newRow("balance paid on") << "txtZaplacenoD" << "04.06.2025" << QStringList{"DoplatekZ=2025-06-04"}
                                         << "3 37";
        QTest::newRow("commission") << "txtProvize" << "150" << QStringList{"ProvizeCK=150"} << "3 37";
        QTest::newRow("own transport") << "chkVlDoprava" << "" << QStringList{"VlDoprava=1"} << "3 37";
        QTest::newRow("agency") << "cmbCK" << "BETA" << QStringList{"CK=BETA"} << "3 37";
        QTest::newRow("note") << "txtPoznamka" << " nova" << QStringList{"Pozn1=Okno nova"} << "3 37";
        QTest::newRow("price item") << "PEditCeny" << "" << QStringList{"Cena=23100", "DoplatekKc=17100"} << "3 37";
        QTest::newRow("traveller added") << "PEdit" << "" << QStringList{"Cena=36151", "DoplatekKc=30151"} << "4 36";
    }
    void zmenaANasledky()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QStringList, nasleduji);
        ScriptedPrompt p;
        p.answer(Prompt::No);   // the other station marked it a web contract: left unprocessed
        auto f = otevri(1, 500);
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        auto druha = m_d->databaze.otevri();
        druha->Execute("update K_Smlouva set Ident=77, Nastup='Brno', Datum='2025-02-05', Cena=30000, ZalohaKc=6000, "
                       "ZalohaDo='2025-02-20', ZalohaZ='2025-02-21', Platba=0, DoplatekKc=1, DoplatekDo='2025-06-02', "
                       "DoplatekZ='2025-06-03', Pozn1='Druhá', Pozn2='X', Pozn3='Y', VlDoprava=2, CK='GAMA', "
                       "ProvizeCK=5, Internet=1, VS='77' where Inter=500");
        const auto radek = [] {
            static const QStringList castky{"Cena", "ZalohaKc", "Platba", "DoplatekKc", "ProvizeCK"};
            QSqlQuery q = db().OpenRecordset("select * from K_Smlouva where Inter=500");
            QMap<QString, QString> r;
            if (q.next())
                for (int i = 0; i < q.record().count(); ++i) {
                    const QString n = q.record().fieldName(i);
                    const auto c = std::find_if(castky.cbegin(), castky.cend(),
                                                [&](const QString &k) { return !k.compare(n, Qt::CaseInsensitive); });
                    const QVariant v = q.value(i);
                    r.insert(n.toLower(), q.isNull(i)                            ? "NULL"
                                          : c != castky.cend()                   ? Currency::fromVariant(v).toSqlText()
                                          : v.typeId() == QMetaType::QDateTime ? v.toDate().toString(Qt::ISODate)
                                                                                 : v.toString());
                }
            return r;
        };
        QMap<QString, QString> ocekavano = radek();
        for (const QString &n : QStringList{"Pozn2=", "Pozn3="} + nasleduji)
            ocekavano[n.section('=', 0, 0).toLower()] = n.section('=', 1);

        if (box == "PEdit") {
            f->PEdit->Add();
            f->frmNajdiZak_Selected(13);
        } else if (box == "PEditCeny") {
            f->PEdit->setRow(2);
            prepni(f->PEditCeny, 2);   // Nováková's single room
        } else if (box == "txtPoznamka") {
            f->txtPoznamka->setFocus();
            f->txtPoznamka->moveCursor(QTextCursor::End);
            QTest::keyClicks(f->txtPoznamka, text);
        } else if (auto *c = f->findChild<QComboBox *>(box)) {
            const int i = c->findText(text);
            QVERIFY(i >= 0);
            c->setCurrentIndex(i);
            emit c->activated(i);
        } else if (auto *b = f->findChild<QCheckBox *>(box)) {
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto *t = f->findChild<QLineEdit *>(box)) {
            const QString psat = text == "=" ? t->text() : text;
            t->setFocus();
            t->selectAll();
            QTest::keyClicks(t, psat);
        }
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList{Web});
        QCOMPARE(radek(), ocekavano);
        QFETCH(QString, obsazeni);
        QCOMPARE(citace(db(), 100), QStringList{obsazeni});
    }

    // The deposit and the commission are stored to the haléř, as their boxes show them, also
    // when Alt+U saves while the deposit is still being typed.
    void naHalere()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->txtProvize->setFocus();
        f->txtProvize->selectAll();
        QTest::keyClicks(f->txtProvize, "100,005");
        f->txtZaloha->setFocus();
        QCOMPARE(f->txtProvize->text(), "100,01");
        f->txtZaloha->selectAll();
        QTest::keyClicks(f->txtZaloha, "1 234,565");
        QTest::keyClick(f->txtZaloha, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(Currency::fromVariant(hodnota("select ZalohaKc from K_Smlouva where Inter=500")).toSqlText(), "1234.57");
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(Currency::fromVariant(hodnota("select ProvizeCK from K_Smlouva where Inter=500")).toSqlText(), "100.01");
        // The access key left the box before it saved, as a click on the button does: the box
        // shows what was stored, nothing has changed since, and Konec asks nothing.
        QCOMPARE(f->txtZaloha->text(), "1234,57");
        QVERIFY(!f->Zmeneno());
        QTest::mouseClick(f->cmdKonec, Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(p.texts(), QStringList());
    }

    // A save that changes no amount writes each back as stored: a price the travellers' sum
    // does not make, a negative deposit to four places, a NULL commission, balance, own-transport
    // flag and insurance. An item ticked recomputes the price and the balance from the stored
    // paid sum; the rest stays.
    void castkyBezZmeny()
    {
        ScriptedPrompt p;
        Oznameni o;
        db().Execute("update K_Smlouva set Cena=24750.1254, ZalohaKc=-0.3333, ProvizeCK=null, DoplatekKc=null, "
                     "VlDoprava=null where Inter=500");
        const auto ulozeno = [] {
            QSqlQuery q = db().OpenRecordset("select s.Cena, s.ZalohaKc, s.ProvizeCK, s.DoplatekKc, c.Sleva, s.VlDoprava, "
                                             "c.Pojisteni from K_Smlouva s join K_SmlouvaCestujici c on c.Inter=s.Inter "
                                             "where s.Inter=500 order by c.Poradi");
            QStringList out;
            while (q.next()) {
                QStringList r;
                for (int i = 0; i < 7; ++i)
                    r << (q.value(i).isNull() ? "NULL" : i < 5 ? Currency::fromVariant(q.value(i)).toText()
                                                               : QString::number(q.value(i).toInt()));
                out << r.join(' ');
            }
            return out;
        };
        auto f = otevri(1, 500);
        f->txtPoznamka->setPlainText("Jinak");
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(ulozeno(), (QStringList{"24750,1254 -0,3333 NULL NULL 200 NULL 1",
                                         "24750,1254 -0,3333 NULL NULL 700 NULL NULL"}));

        prepni(f->PEditSlevy, 1);   // the child discount for Novák: 12000 - 700 + 13250,6 - 700
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(ulozeno(), (QStringList{"23851 -0,3333 NULL 18851 700 NULL 1", "23851 -0,3333 NULL 18851 700 NULL NULL"}));
    }

    // A row without a customer is refused before anything is written.
    void bezZakaznika()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        p.answer(Prompt::Ok);
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList{"Cestující na řádku 3 nemá vybraného zákazníka. Vyberte zákazníka nebo řádek zrušte."});
        QCOMPARE(p.shown.first().icon, Prompt::Exclamation);
        QVERIFY(f->Zmeneno());
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici where Inter=500").toInt(), 2);
    }

    // Rows 1 and 2 deleted: row 3 leads. A payment recorded meanwhile stays.
    void vedouciAPlatba()
    {
        ScriptedPrompt p;
        Oznameni o;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        f->frmNajdiZak_Selected(13);
        // Each of the two is the leader when deleted.
        p.answer(Prompt::Yes).answer(Prompt::Yes).answer(Prompt::Yes).answer(Prompt::Yes);
        f->PEdit->setRow(1);
        f->PEdit->Delete();
        f->PEdit->setRow(2);
        f->PEdit->Delete();
        db().Execute("update K_Smlouva set Platba=7777 where Inter=500");
        f->cmdUlozit->click();
        QCOMPARE(o.pocet, 1);
        QCOMPARE(radky(db(), "select Poradi, InterZak from K_SmlouvaCestujici where Inter=500"), QStringList{"0 13"});
        QCOMPARE(radky(db(), "select InterZak, cast(Platba as integer), Ident from K_Smlouva where Inter=500"),
                 QStringList{"13 7777 57"});
        QCOMPARE(hodnota("select Datum from K_Smlouva where Inter=500").toDate(), QDate(2025, 2, 1));
        // Sold through ALFA: the new customer becomes "P".
        QCOMPARE(radky(db(), "select Vedouci, Druh from F_Zakaz where Inter=13"), QStringList{"1 P"});
        QCOMPARE(radky(db(), "select InterZak, Poradi, Ident from K_SmlouvaCeny where Inter=500"), QStringList{"13 0 1001"});
        QCOMPARE(citace(db(), 100), QStringList{"2 38"});
        QVERIFY(f->PEdit->DeletedRow(1));
        QCOMPARE(f->PEdit->TMatrix(3, frmPrihlaska::CStav), "X");
    }

    // A stored variable symbol at its limit with an emoji (one character, two UTF-16 units)
    // opens whole and a save writes it back as it was.
    void symbolCely()
    {
        ScriptedPrompt p;
        Oznameni o;
        const QString vs = QString(14, u'7') + QString::fromUtf16(u"\U0001F600");
        db().Execute("update K_Smlouva set VS=? where Inter=500", {vs});
        auto f = otevri(1, 500);
        QCOMPARE(f->txtVS->text(), vs);
        f->cmdUlozit->click();
        QCOMPARE(hodnota("select VS from K_Smlouva where Inter=500").toString(), vs);
    }

    // Every column of the contract row, after the insert and after an update that changes
    // each of them.
    void celyRadek()
    {
        ScriptedPrompt p;
        Oznameni o;
        db().Execute("update S_Param set SmlouvaVS=0");
        auto f = otevri(0, 0, 100);
        const int inter = f->InterSmlouvy();
        f->PEdit->Add();
        f->frmNajdiZak_Selected(13);
        const auto vypln = [&](const QStringList &Texty, const QString &CK, bool VlDoprava) {
            const QList<QLineEdit *> pole{f->txtZaloha, f->txtSplatnost, f->txtZaplaceno, f->txtSplatnostD,
                                          f->txtZaplacenoD, f->txtProvize, f->txtVS};
            for (int i = 0; i < pole.size(); ++i) {
                pole[i]->setText(Texty[i]);
                emit pole[i]->textEdited(Texty[i]);   // as typed
                QFocusEvent e(QEvent::FocusOut);
                QApplication::sendEvent(pole[i], &e);
            }
            f->txtPoznamka->setPlainText(Texty.last());
            f->cmbCK->setCurrentIndex(f->cmbCK->findText(CK));
            emit f->cmbCK->activated(f->cmbCK->currentIndex());
            if (f->chkVlDoprava->isChecked() != VlDoprava)
                f->chkVlDoprava->click();
        };
        const auto radek = [&] {
            QSqlQuery q = db().OpenRecordset(
                "select Ident, InterZ, InterZak, Nastup, Datum, Cena, ZalohaKc, ZalohaDo, ZalohaZ, Platba, DoplatekKc, "
                "DoplatekDo, DoplatekZ, Pozn1, Pozn2, Pozn3, VlDoprava, CK, ProvizeCK, Internet, VS from K_Smlouva "
                "where Inter=?", {inter});
            QStringList out;
            if (!q.next())
                return out;
            for (int i = 0; i < q.record().count(); ++i) {
                const QString sloupec = q.record().fieldName(i).toLower();
                const QVariant v = q.value(i);
                QString t = v.toString().trimmed();
                if (v.isNull())
                    t = "NULL";
                else if (QStringList{"datum", "zalohado", "zalohaz", "doplatekdo", "doplatekz"}.contains(sloupec))
                    t = v.toDate().toString("dd.MM.yyyy");
                else if (QStringList{"cena", "zalohakc", "platba", "doplatekkc", "provizeck"}.contains(sloupec))
                    t = Currency::fromVariant(v).toText();
                out << sloupec + "=" + t;
            }
            return out;
        };

        vypln({"5000", "20.03.2025", "12.03.2025", "01.06.2025", "02.06.2025", "800", "2025077", "Okno, 'u uličky'"},
              "BETA", true);
        f->cmdUlozit->click();
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(radek(), (QStringList{"ident=57", "interz=100", "interzak=13", "nastup=", "datum=10.03.2025",
                                       "cena=11800", "zalohakc=5000", "zalohado=20.03.2025", "zalohaz=12.03.2025",
                                       "platba=0", "doplatekkc=6800", "doplatekdo=01.06.2025",
                                       "doplatekz=02.06.2025", "pozn1=Okno, 'u uličky'", "pozn2=", "pozn3=",
                                       "vldoprava=1", "ck=BETA", "provizeck=800", "internet=0", "vs=2025077"}));

        prepni(f->PEditCeny, 2);   // the single room: the price changes too
        vypln({"6000,5", "21.03.2025", "13.03.2025", "02.06.2025", "03.06.2025", "900", "2025078", "Ulička"}, "ALFA",
              false);
        f->cmdUlozit->click();
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(o.pocet, 2);
        QCOMPARE(radek(), (QStringList{"ident=57", "interz=100", "interzak=13", "nastup=", "datum=10.03.2025",
                                       "cena=13051", "zalohakc=6000,5", "zalohado=21.03.2025", "zalohaz=13.03.2025",
                                       "platba=0", "doplatekkc=7050,5", "doplatekdo=02.06.2025",
                                       "doplatekz=03.06.2025", "pozn1=Ulička", "pozn2=", "pozn3=", "vldoprava=0",
                                       "ck=ALFA", "provizeck=900", "internet=0", "vs=2025078"}));
    }

    // A tour cancelled at another station after it was chosen: the save is refused, nothing
    // is written and the editor keeps what was entered.
    void zrusenyZajezd()
    {
        ScriptedPrompt p;
        Oznameni o;
        auto f = otevri(0, 0, 101);
        f->PEdit->Add();
        f->frmNajdiZak_Selected(13);
        f->txtPoznamka->setPlainText("Gondola");
        m_d->databaze.otevri()->Execute("delete from K_Katalog where Inter=101");
        p.answer(Prompt::Ok);
        f->cmdOK->click();
        QCOMPARE(p.texts(), QStringList{QString(Chyba) + "Zájezd již v katalogu není."});
        QVERIFY(f->isVisible());
        QVERIFY(f->Zmeneno());
        QCOMPARE(o.pocet, 0);
        QCOMPARE(f->txtPoznamka->toPlainText(), "Gondola");
        QCOMPARE(f->PEdit->TMatrix(1, frmPrihlaska::CPrijmeni), "Malá");
        QCOMPARE(f->PEdit->TMatrix(1, frmPrihlaska::CStav), "N");
        QCOMPARE(hodnota("select count(*) from K_Smlouva where Inter=?", {f->InterSmlouvy()}).toInt(), 0);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici where InterZak=13").toInt(), 0);
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 57);
        QCOMPARE(radky(db(), "select coalesce(Vedouci, 0), coalesce(Druh, '-') from F_Zakaz where Inter=13"),
                 QStringList{"0 -"});
        // A stored contract whose tour is gone and stays so still saves.
        SmlouvaKUlozeni s = nova(501, 999, {12});
        s.nova = false;
        ZapisSmlouvu(db(), s);
        QCOMPARE(hodnota("select InterZ from K_Smlouva where Inter=501").toInt(), 999);
    }

    // A customer put on another contract of the tour at another station since he was picked.
    void zakaznikNaJineSmlouve()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->PEdit->Add();
        f->frmNajdiZak_Selected(13);
        ZapisSmlouvu(*m_d->databaze.otevri(), nova(900, 100, {13}));
        p.answer(Prompt::Ok);
        f->cmdOK->click();
        QCOMPARE(p.texts(), QStringList{QString(Chyba) +
                                        "Zákazník je již naveden v zájezdu na jiné smlouvě (cestující na řádku 3)."});
        QVERIFY(f->isVisible());
        QCOMPARE(f->PEdit->TMatrix(3, frmPrihlaska::CStav), "N");
        QCOMPARE(radky(db(), "select InterZak from K_SmlouvaCestujici where Inter=500 order by Poradi"),
                 (QStringList{"10", "11"}));
        QCOMPARE(citace(db(), 100), QStringList{"4 36"});   // as the other station left them
        // Old data that hold a customer twice on the tour still save the contract.
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva) values (502, 1, 10, 0, 0)");
        SmlouvaKUlozeni s = nova(502, 100, {12, 10});
        s.nova = false;
        ZapisSmlouvu(db(), s);
    }

    // A customer listed twice on the contract being saved is refused as the editor refuses
    // picking him again, also where he is stored on it already; nothing is written.
    void zakaznikDvakrat_data()
    {
        QTest::addColumn<int>("inter");
        QTest::addColumn<int>("zajezd");
        QTest::addColumn<QList<int>>("zakaznici");
        QTest::addColumn<QStringList>("cestujici");
        QTest::addColumn<QStringList>("obsazeni");
        QTest::newRow("nová") << 900 << 101 << QList<int>{13, 12, 13} << QStringList() << QStringList{"0 20"};
        QTest::newRow("uložená") << 500 << 100 << QList<int>{10, 11, 10} << QStringList{"10", "11"}
                                 << QStringList{"3 37"};
    }
    void zakaznikDvakrat()
    {
        QFETCH(int, inter);
        QFETCH(int, zajezd);
        QFETCH(QList<int>, zakaznici);
        SmlouvaKUlozeni s = nova(inter, zajezd, zakaznici);
        s.nova = inter == 900;
        try {
            ZapisSmlouvu(db(), s);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, "Zákazník je již naveden (cestující na řádku 3).");
        }
        QFETCH(QStringList, cestujici);
        QCOMPARE(radky(db(), "select InterZak from K_SmlouvaCestujici where Inter=? order by Poradi", {inter}), cestujici);
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCeny where Inter=? and InterZak=13", {inter}).toInt(), 0);
        QFETCH(QStringList, obsazeni);
        QCOMPARE(citace(db(), zajezd), obsazeni);
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 57);
    }

    // A contract moved to another tour: both tours are recounted.
    void zmenaZajezdu()
    {
        SmlouvaKUlozeni s = nova(502, 200, {12});
        s.nova = false;
        const UlozenaSmlouva u = ZapisSmlouvu(db(), s);
        QCOMPARE(u.ident, 0);
        QCOMPARE(citace(db(), 100), QStringList{"2 38"});
        QCOMPARE(citace(db(), 200), QStringList{"1 44"});
        QCOMPARE(citace(db(), 101), QStringList{"0 20"});
        // A contract that is gone is not written again.
        s.inter = 4242;
        QVERIFY_THROWS_EXCEPTION(KelvorError, ZapisSmlouvu(db(), s));
        QCOMPARE(hodnota("select count(*) from K_SmlouvaCestujici where Inter=4242").toInt(), 0);
    }

    // Whoever stops travelling on tour 100, or by its bus, leaves his bed and his seat there;
    // Dvořák (contract 502) keeps both, and so does whoever still goes. Of the seats,
    // Nováková (11) has the first place of the bus and Novák (10) the last.
    void uvolneniMist_data()
    {
        QTest::addColumn<QString>("zmena");
        QTest::addColumn<QStringList>("luzka");
        QTest::addColumn<QList<int>>("mista");   // places 1, 2, 3 and 65; the others stay empty (0)
        QTest::newRow("cestující odebrán") << "odebrán" << QStringList{"10", "0", "12", "10"}
                                           << QList<int>{0, 0, 12, 10};
        QTest::newRow("smlouva na jiný zájezd") << "přesun" << QStringList{"0", "0", "12", "10"}
                                                << QList<int>{0, 0, 12, 0};
        QTest::newRow("vlastní doprava") << "doprava" << QStringList{"10", "11", "12", "10"}
                                         << QList<int>{0, 0, 12, 0};
        QTest::newRow("smlouva zrušena") << "zrušení" << QStringList{"0", "0", "12", "10"}
                                         << QList<int>{0, 0, 12, 0};
        // Nobody left on the tour: every place of it is freed.
        QTest::newRow("obě smlouvy zrušeny") << "zrušení obou" << QStringList{"0", "0", "0", "10"}
                                             << QList<int>{0, 0, 0, 0};
    }
    void uvolneniMist()
    {
        QFETCH(QString, zmena);
        Database &d = db();
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, Tridit, InterZak, Od, \"do\") values "
                  "(100, 'Hotel', 1, 10, '2025-07-01', '2025-07-08'), (100, 'Hotel', 2, 11, '2025-07-01', '2025-07-08'), "
                  "(100, 'Hotel', 3, 12, '2025-07-01', '2025-07-08'), (200, 'Jadran', 1, 10, '2025-08-01', '2025-08-10')");
        QStringList sloupce, obsazeni(PoziceAutobusu, "0");
        for (int n = 1; n <= PoziceAutobusu; ++n)
            sloupce << QString("I%1").arg(n);
        obsazeni[0] = "11";
        obsazeni[2] = "12";
        obsazeni[PoziceAutobusu - 1] = "10";
        d.Execute("insert into K_Autobus (InterKat, InterAut, PictureName, " + sloupce.join(", ")
                  + ") values (100, 1, 'bus.png', " + obsazeni.join(", ") + ")");
        SmlouvaKUlozeni s = nova(500, 100, {10, 11});
        s.nova = false;
        if (zmena == "odebrán")
            s.cestujici.removeLast();
        else if (zmena == "přesun")
            s.interZ = 200;
        else if (zmena == "doprava") {
            s.vlDoprava = true;
            s.zmeneno << "VlDoprava";
        }
        if (zmena == "zrušení obou")
            QVERIFY(ZrusSmlouvu(d, 502));
        if (zmena.startsWith("zrušení"))
            QVERIFY(ZrusSmlouvu(d, 500));
        else
            BEZ_CHYBY(ZapisSmlouvu(d, s));
        QFETCH(QStringList, luzka);
        QCOMPARE(radky(d, "select InterZak from K_Ubytovani order by InterKat, Tridit"), luzka);
        QFETCH(QList<int>, mista);
        for (const int n : {1, 2, 3, PoziceAutobusu})
            obsazeni[n - 1] = QString::number(mista.takeFirst());
        QCOMPARE(radky(d, "select " + sloupce.join(", ") + " from K_Autobus where InterKat=100"),
                 QStringList{obsazeni.join(' ')});
        // A freed bed keeps the tour's period.
        QCOMPARE(hodnota("select count(*) from K_Ubytovani where Od is null").toInt(), 0);
        // Both tours' counts follow their travellers.
        QCOMPARE(radky(d, "select Inter, Obsazeno, Volne from K_Katalog where Inter in (100, 200) order by Inter"),
                 radky(d, "select k.Inter, count(c.InterZak), k.PocetMist - count(c.InterZak) - k.Rezervace "
                          "from K_Katalog k left join K_Smlouva s on s.InterZ=k.Inter "
                          "left join K_SmlouvaCestujici c on c.Inter=s.Inter where k.Inter in (100, 200) "
                          "group by k.Inter, k.PocetMist, k.Rezervace order by k.Inter"));
    }

    // A web contract: No keeps it unprocessed and asks again; Yes marks it.
    void webovaSmlouva()
    {
        ScriptedPrompt p;
        Oznameni o;
        db().Execute("update K_Smlouva set Internet=1 where Inter=500");
        auto f = otevri(1, 500);
        p.answer(Prompt::No);
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList{Web});
        QCOMPARE(p.shown.first().icon, Prompt::Question);
        QCOMPARE(hodnota("select Internet from K_Smlouva where Inter=500").toInt(), 1);
        p.clear();
        p.answer(Prompt::Yes);
        f->cmdUlozit->click();
        QCOMPARE(p.texts(), QStringList{Web});
        QCOMPARE(hodnota("select Internet from K_Smlouva where Inter=500").toInt(), 0);
        QCOMPARE(o.pocet, 2);
    }

    // A web contract's boarding place, which the editor does not show, stays through a save that
    // records its deposit; a new contract's is empty.
    void webovaSmlouvaNastup()
    {
        ScriptedPrompt p;
        Oznameni o;
        db().Execute("update K_Smlouva set Internet=1, Nastup=?, ZalohaZ=null where Inter=500",
                     {QString::fromUtf8("Brno, Zvonařka\u00a0 ")});
        auto f = otevri(1, 500);
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->txtZaplaceno->setFocus();
        QTest::keyClicks(f->txtZaplaceno, "12.03.2025");
        p.answer(Prompt::Yes);
        QTest::keyClick(f->txtZaplaceno, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(p.texts(), QStringList{Web});
        QCOMPARE(DatumZDb(hodnota("select ZalohaZ from K_Smlouva where Inter=500")), QDate(2025, 3, 12));
        QCOMPARE(hodnota("select Nastup from K_Smlouva where Inter=500").toString(),
                 QString::fromUtf8("Brno, Zvonařka\u00a0 "));
    }

    // Station B saves Malá while station A's save is open: B waits, then counts A's
    // travellers, or is refused when A has just put Malá on the tour.
    void dveStanice_data()
    {
        QTest::addColumn<QList<int>>("zakazniciA");
        QTest::addColumn<QString>("chybaB");
        QTest::addColumn<QStringList>("obsazeni");
        QTest::addColumn<QStringList>("smlouvy");
        QTest::newRow("others") << QList<int>{10, 11} << QString() << QStringList{"3 17"}
                                << QStringList{"900 57", "901 58"};
        QTest::newRow("Malá") << QList<int>{13} << "Zákazník je již naveden v zájezdu na jiné smlouvě (cestující na řádku 1)."
                              << QStringList{"1 19"} << QStringList{"900 57"};
    }
    void dveStanice()
    {
        QFETCH(QList<int>, zakazniciA);
        Database &a = db();
        Transakce ta(a);
        BEZ_CHYBY(ZapisSmlouvu(a, nova(900, 101, zakazniciA)));
        VlaknoStanice b([&] {
            auto d = m_d->databaze.otevri();
            ZapisSmlouvu(*d, nova(901, 101, {13}));
        });
        const bool cekala = !b.skonci(500);
        ta.commit();
        QVERIFY(cekala);
        QVERIFY(b.skonci());
        QFETCH(QString, chybaB);
        QCOMPARE(b.chyba(), chybaB);
        QFETCH(QStringList, obsazeni);
        QCOMPARE(citace(a, 101), obsazeni);
        QFETCH(QStringList, smlouvy);
        QCOMPARE(radky(a, "select Inter, Ident from K_Smlouva where Inter in (900, 901) order by Inter"), smlouvy);
    }

    // A save touches its tour's row only with its last statements: held at the contract's
    // discounts, the last rows it writes before the tour, it holds nothing of the tour's table
    // but what a read takes, and another station saves on the tour meanwhile without waiting.
    // Released, it counts that station's travellers with its own.
    void zajezdNaKonci()
    {
        if (db().engine() != Database::PostgreSQL)
            QSKIP("On SQLite one lock holds the whole data file");
        auto druha = m_d->databaze.otevri(), dohled = m_d->databaze.otevri();
        std::optional<VlaknoStanice> ukladani;
        std::optional<Transakce> drzi(std::in_place, *druha);
        druha->OpenRecordset("select Inter from K_SmlouvaSlevy where Inter=500 for update").next();
        SmlouvaKUlozeni s = nova(500, 100, {10, 11, 14});
        s.nova = false;
        ukladani.emplace([&] {
            auto d = m_d->databaze.otevri();
            ZapisSmlouvu(*d, s);
        });
        QVERIFY(dockejNaZamek(*dohled, 1));
        const QString ceka = "from pg_stat_activity a where a.wait_event_type='Lock' and a.datname=current_database()";
        QVERIFY(dohled->Scalar("select a.query " + ceka).toString().contains("k_smlouvaslevy", Qt::CaseInsensitive));
        QCOMPARE(radky(*dohled, "select l.mode from pg_locks l where l.relation='k_katalog'::regclass and l.pid in "
                                "(select a.pid " + ceka + ")"),
                 QStringList{"AccessShareLock"});
        QCOMPARE(ZapisSmlouvu(*dohled, nova(907, 100, {13})).ident, 57);
        QCOMPARE(citace(db(), 100), QStringList{"4 36"});
        drzi.reset();
        QVERIFY(ukladani->skonci());
        QCOMPARE(ukladani->chyba(), QString());
        QCOMPARE(radky(db(), "select c.InterZak from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
                             "where s.InterZ=100 order by c.InterZak"),
                 (QStringList{"10", "11", "12", "13", "14"}));
        QCOMPARE(citace(db(), 100), QStringList{"5 35"});
    }

    // The customers are written in the order of their keys, whatever the travellers' order:
    // a save that lists Nováková (11) before Novák (10) waits for Novák's row, held by
    // another station, without having touched Nováková's, which a third station can lock.
    void zakazniciPodleKlicu()
    {
        const SmlouvaKUlozeni s = nova(902, 101, {11, 10});
        if (db().engine() != Database::PostgreSQL) {
            // One file lock for all: the order is seen by the writes themselves.
            db().Execute("create temp table poradi (Inter INTEGER)");
            db().Execute("create temp trigger zapis after update on F_Zakaz begin "
                         "insert into poradi values (new.Inter); end");
            ZapisSmlouvu(db(), s);
            QCOMPARE(radky(db(), "select Inter from poradi order by rowid").value(0), "10");
            db().Execute("drop trigger zapis");
            db().Execute("drop table poradi");
            return;
        }
        auto druha = m_d->databaze.otevri();
        auto treti = m_d->databaze.otevri();
        // The save goes after the hold, also when a check fails on the way.
        std::optional<VlaknoStanice> ukladani;
        std::optional<Transakce> drzi(std::in_place, *druha);
        druha->OpenRecordset("select Inter from F_Zakaz where Inter=10 for update").next();
        ukladani.emplace([&] {
            auto d = m_d->databaze.otevri();
            ZapisSmlouvu(*d, s);
        });
        QVERIFY(dockejNaZamek(*treti, 1, 5000));
        QCOMPARE(zkusZamknout(*treti, {"select Inter from F_Zakaz where Inter=11 for update nowait"}), QString());
        drzi.reset();
        QVERIFY(ukladani->skonci());
        QCOMPARE(ukladani->chyba(), QString());
        QCOMPARE(hodnota("select Vedouci from F_Zakaz where Inter=11").toInt(), 1);
        QCOMPARE(radky(db(), "select InterZak from K_SmlouvaCestujici where Inter=902 order by Poradi"),
                 (QStringList{"11", "10"}));
    }

    // A new contract's save makes as many round trips (on SQLite reads) whatever its travellers:
    // their check and their kinds are one read each, the writes go together, the number with
    // the last of them.
    void kolaNezavisleNaCestujicich()
    {
        const auto kol = [](int Inter, const QList<int> &Zakaznici) {
            QList<PrikazSql> z;
            db().Zaznam = &z;
            ZapisSmlouvu(db(), nova(Inter, 101, Zakaznici));
            db().Zaznam = nullptr;
            return std::count_if(z.cbegin(), z.cend(), [](const PrikazSql &p) {
                return db().engine() == Database::PostgreSQL ? !p.Predem
                                                             : p.Sql.trimmed().startsWith("select", Qt::CaseInsensitive);
            });
        };
        QCOMPARE(kol(903, {10, 11, 12}), kol(904, {13}));
        QCOMPARE(citace(db(), 101), QStringList{"4 16"});
        QCOMPARE(hodnota("select count(*) from F_Zakaz where Inter in (10, 11, 12, 13) and Rok5=1").toInt(), 4);
    }

    // Twenty saves from two stations to one tour: the count is the travellers stored.
    void soubezneUlozeni()
    {
        // Each contract its own customers, as two desks serve different people; a customer
        // travels on one contract of a tour.
        for (int prvni : {1000, 1100})
            for (int i = 0; i < 10; ++i)
                db().Execute("insert into F_Zakaz (Inter, Prijmeni) values (?, 'Souběžný'), (?, 'Souběžná')",
                             {10 * (prvni + i), 10 * (prvni + i) + 1});
        auto stanice = [&](int Prvni) {
            auto d = m_d->databaze.otevri();
            for (int i = 0; i < 10; ++i)
                ZapisSmlouvu(*d, nova(Prvni + i, 101, QList<int>{10 * (Prvni + i), 10 * (Prvni + i) + 1}.mid(0, 1 + i % 2)));
        };
        VlaknoStanice a([&] { stanice(1000); }), b([&] { stanice(1100); });
        QVERIFY(a.skonci() && b.skonci());
        QCOMPARE(a.chyba(), QString());
        QCOMPARE(b.chyba(), QString());
        const int cestujicich = hodnota("select count(*) from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
                                        "where s.InterZ=101").toInt();
        QCOMPARE(cestujicich, 30);
        QCOMPARE(citace(db(), 101), QStringList{"30 -10"});
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 77);
        // Each number once, none left out.
        QCOMPARE(radky(db(), "select count(distinct Ident), min(Ident), max(Ident) from K_Smlouva where Inter >= 1000"),
                 QStringList{"20 57 76"});
    }

    // A save that fails after it drew its number (here writing the number into its row) gives
    // the number back: the next save takes it, and the series has no gap.
    void chybaPoCisle()
    {
        Database &d = db();
        if (d.engine() == Database::PostgreSQL) {
            d.Execute("create function odmitni_ident() returns trigger language plpgsql as "
                      "$$ begin raise exception 'Ident odmítnut'; end $$");
            d.Execute("create trigger odmitni before update of Ident on K_Smlouva for each row "
                      "execute function odmitni_ident()");
        } else {
            d.Execute("create trigger odmitni before update of Ident on K_Smlouva begin "
                      "select raise(abort, 'Ident odmítnut'); end");
        }
        QVERIFY_THROWS_EXCEPTION(KelvorError, ZapisSmlouvu(d, nova(905, 101, {13})));
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 57);
        QCOMPARE(hodnota("select count(*) from K_Smlouva where Inter=905").toInt(), 0);
        d.Execute("drop trigger odmitni" + QString(d.engine() == Database::PostgreSQL ? " on K_Smlouva" : ""));
        QCOMPARE(ZapisSmlouvu(d, nova(905, 101, {13})).ident, 57);
        QCOMPARE(hodnota("select Ident from K_Smlouva where Inter=905").toInt(), 57);
        QCOMPARE(hodnota("select Smlouva from S_Param").toInt(), 58);
    }

    // A new contract's save held at its tour's lock, before its number, holds up no other
    // station's numbered save: a variable symbol, a contract of another tour, each of them
    // committed while it waits. Released, it takes the next number.
    void cisloNaKonci()
    {
        if (db().engine() != Database::PostgreSQL)
            QSKIP("On SQLite one lock holds the whole data file");
        db().Execute("update S_Param set SmlouvaVS=120");
        auto druha = m_d->databaze.otevri(), jina = m_d->databaze.otevri();
        std::optional<VlaknoStanice> ukladani;
        std::optional<Transakce> drzi(std::in_place, *druha);
        druha->OpenRecordset("select Inter from K_Katalog where Inter=101 for update").next();
        ukladani.emplace([&] {
            auto d = m_d->databaze.otevri();
            ZapisSmlouvu(*d, nova(906, 101, {13}));
        });
        QVERIFY(dockejNaZamek(*jina, 1, 5000));
        QCOMPARE(PridelVS(*jina, 500).vs, "120");
        QCOMPARE(ZapisSmlouvu(*jina, nova(907, 100, {13})).ident, 57);
        QVERIFY(!ukladani->skonci(0));
        drzi.reset();
        QVERIFY(ukladani->skonci());
        QCOMPARE(ukladani->chyba(), QString());
        QCOMPARE(radky(db(), "select Inter, Ident from K_Smlouva where Inter in (906, 907) order by Inter"),
                 (QStringList{"906 58", "907 57"}));
        QCOMPARE(hodnota("select VS from K_Smlouva where Inter=500").toString(), "120");
    }

    // The variable symbol: the next of the series, once; a duplicate changes nothing.
    void variabilniSymbol()
    {
        ScriptedPrompt p;
        db().Execute("update S_Param set SmlouvaVS=120");
        {
            db().Execute("update K_Smlouva set VS='120' where Inter=501");
            auto f = otevri(1, 500);
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            f->cmdVS->click();
            QCOMPARE(p.texts(), (QStringList{"Přidělit smlouvě nový variabilní symbol?",
                                             "Smlouva s variabilním symbolem '120' již existuje. Změňte číselnou řadu "
                                             "v parametrech systému."}));
            QCOMPARE(hodnota("select SmlouvaVS from S_Param").toInt(), 120);
            QCOMPARE(hodnota("select VS from K_Smlouva where Inter=500").toString(), "");
            QVERIFY(f->cmdVS->isVisibleTo(f.get()));
        }
        db().Execute("update K_Smlouva set VS='' where Inter=501");
        p.clear();
        auto f = otevri(1, 500);
        p.answer(Prompt::Yes);
        f->cmdVS->click();
        QCOMPARE(hodnota("select VS from K_Smlouva where Inter=500").toString(), "120");
        QCOMPARE(hodnota("select SmlouvaVS from S_Param").toInt(), 121);
        QCOMPARE(f->txtVS->text(), "120");
        QVERIFY(!f->cmdVS->isVisibleTo(f.get()));
        QVERIFY(!f->Zmeneno());
        // Once given, the symbol stays.
        p.clear();
        p.answer(Prompt::Ok);
        f->cmdVS->click();
        QCOMPARE(p.texts(), QStringList{"Variabilní symbol již byl přidělen."});
        // A contract deleted meanwhile gets no symbol, and the series stays.
        QVERIFY_THROWS_EXCEPTION(KelvorError, PridelVS(db(), 4242));
        QCOMPARE(hodnota("select SmlouvaVS from S_Param").toInt(), 121);
        QCOMPARE(hodnota("select count(*) from K_Smlouva where VS='121'").toInt(), 0);
    }

    // Changes pending: numbering saves first (with the notice), or does nothing on No; a
    // contract never stored is refused.
    void symbolPoZmene()
    {
        ScriptedPrompt p;
        Oznameni o;
        db().Execute("update S_Param set SmlouvaVS=120");
        auto f = otevri(1, 500);
        f->txtPoznamka->setPlainText("Jinak");
        p.answer(Prompt::No);
        f->cmdVS->click();
        QCOMPARE(p.texts(), QStringList{"Údaje byly změněny. Uložit změny a přidělit smlouvě nový variabilní symbol?"});
        QCOMPARE(hodnota("select Pozn1 from K_Smlouva where Inter=500").toString(), "Okno");
        p.clear();
        p.answer(Prompt::Yes);
        f->cmdVS->click();
        QCOMPARE(o.pocet, 1);
        QCOMPARE(radky(db(), "select Pozn1, VS from K_Smlouva where Inter=500"), QStringList{"Jinak 120"});
        f.reset();

        p.clear();
        auto g = otevri(0, 0, 100);
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        g->cmdVS->click();
        QCOMPARE(p.texts(), (QStringList{"Přidělit smlouvě nový variabilní symbol?",
                                         "Údaje smlouvy dosud nebyly uloženy. Uložte změny a akci opakujte."}));
        QCOMPARE(hodnota("select SmlouvaVS from S_Param").toInt(), 121);
    }

    // Print and payments: disabled until their forms are registered; then the refusals, the
    // members set, and the paid sum read back.
    void tiskAPlatby()
    {
        ScriptedPrompt p;
        {
            auto f = otevri(1, 500);
            QVERIFY(!f->cmdTisk->isEnabled());
            QVERIFY(!f->cmdPlatby->isEnabled());
        }
        Formulare::Registruj("frmTisk", [] { return new FalesnyDokument; });
        Formulare::Registruj("frmPlatby", [] { return new Platby; });
        volani().clear();
        auto f = otevri(1, 500);
        QVERIFY(f->cmdTisk->isEnabled());
        QVERIFY(f->cmdPlatby->isEnabled());
        const QString zmeny = "Byly provedeny změny. Uložte změny a akci opakujte.";
        f->txtPoznamka->setPlainText("Jinak");
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        f->cmdTisk->click();
        f->cmdPlatby->click();
        QCOMPARE(p.texts(), (QStringList{zmeny, zmeny}));
        QVERIFY(volani().isEmpty());
        f.reset();

        p.clear();
        f = otevri(1, 500);
        f->cmdTisk->click();
        f->cmdPlatby->click();
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(volani(), (QStringList{"Inter 500", "Where ", "Run 3 0", "exec", "Funkce 0",
                                                  "NactiPlatby 500", "exec"}));
        QCOMPARE(f->txtPlatba->text(), CastkaNaText(Currency::fromUnits(6500)));
        QCOMPARE(f->txtZbyva->text(), CastkaNaText(Currency::fromUnits(24351 - 6500 - 1100)));
        QVERIFY(!f->Zmeneno());
        f.reset();

        // A contract without travellers has no payments, but prints.
        volani().clear();
        db().Execute("delete from K_SmlouvaCestujici where Inter=502");
        f = otevri(1, 502);
        p.answer(Prompt::Ok);
        f->cmdPlatby->click();
        f->cmdTisk->click();
        QCOMPARE(p.texts(), QStringList{"Není naveden žádný zákazník."});
        QCOMPARE(volani().first(), "Inter 502");
        f.reset();

        // A contract never stored prints nothing.
        p.clear();
        volani().clear();
        auto g = otevri(0, 0, 100);
        p.answer(Prompt::Ok);
        g->cmdTisk->click();
        QCOMPARE(p.texts(), QStringList{"Údaje smlouvy dosud nebyly uloženy. Uložte změny a akci opakujte."});
        QVERIFY(volani().isEmpty());
    }

private:
    // The user ticks or unticks an item of an item grid.
    static void prepni(KelvorEdit *g, int r)
    {
        g->setRow(r);
        g->setCol(frmPrihlaska::PZaskrtnuto);
        int k = 32;
        g->flg_KeyPress(k);
    }
};

QTEST_MAIN(TestUlozeni)
#include "tst_ulozeni.moc"
