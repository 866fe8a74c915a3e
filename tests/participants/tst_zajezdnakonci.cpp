// The rooming's and the seating's saves take the tour's row before they write, as the contract's
// save takes it before it frees places, and a traveller whom another station's contract save
// took off the tour gets no bed or seat.
#include <QtTest>
#include "TestDatabaze.h"
#include "Ubytovani.h"
#include "VlaknoStanice.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "catalogue/data/Zajezd.h"
#include "contracts/data/DataSmlouvy.h"
#include "participants/data/Autobusy.h"
#include "participants/data/Ubytovani.h"
#include <atomic>
#include <optional>

namespace {

PobytZajezdu pobyt()
{
    return {100, "IT", QDate(2025, 7, 1), QDate(2025, 7, 7)};
}

// The rooming or the seating of tour 100 as stored: Nováková (11) on the first bed or seat,
// Novák (10) on the second.
void obsad(Database &d, bool Autobus)
{
    if (Autobus)
        d.Execute("insert into K_Autobus (InterKat, InterAut, I1, I2) values (100, 1, 11, 10)");
    else
        d.Execute("update K_Ubytovani set InterZak=case Tridit when 1 then 11 when 2 then 10 else 0 end "
                  "where InterKat=100");
}

// Saves the rooming of "Hotel Roma" or the seating of tour 100 with Nováková and Novák where
// obsad puts them: the customers left out.
QList<int> uloz(Database &d, bool Autobus)
{
    if (Autobus)
        return UlozObsazeni(d, 100, {1, {}}, {0, 11, 10});
    QList<QStringList> r = NactiLuzka(d, pobyt(), "Hotel Roma").Radky;
    r[0][LuzkaUbytovani::InterZak] = "11";
    r[1][LuzkaUbytovani::InterZak] = "10";
    return UlozLuzka(d, pobyt(), "Hotel Roma", r);
}

// The customers on the beds or seats of tour 100 in their order, 0 for a free one.
QList<int> obsazeni(Database &d, bool Autobus)
{
    QList<int> out;
    if (Autobus) {
        QSqlQuery q = d.OpenRecordset("select I1, I2 from K_Autobus where InterKat=100");
        while (q.next())
            out << q.value(0).toInt() << q.value(1).toInt();
        return out;
    }
    QSqlQuery q = d.OpenRecordset("select InterZak from K_Ubytovani where InterKat=100 and Tridit<3 order by Tridit");
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// Contract 500 saved at another station with Novák alone: Nováková no longer travels.
void odeberNovakovou(Database &d)
{
    SmlouvaKUlozeni s;
    s.inter = 500;
    s.interZ = 100;
    s.datum = QDate(2025, 2, 1);
    s.cestujici << CestujiciSmlouvy{1, 10, Currency::fromUnits(1000), {}, "A", false, "Praha", {}, {}, {}};
    ZapisSmlouvu(d, s);
}

// The lines of the log that tell a failed statement, from every thread, while it lives.
class SelhanePrikazy
{
public:
    SelhanePrikazy()
    {
        s_pocet = 0;
        s_predtim = qInstallMessageHandler(&SelhanePrikazy::zapis);
    }
    ~SelhanePrikazy() { qInstallMessageHandler(s_predtim); }
    int pocet() const { return s_pocet; }

private:
    static void zapis(QtMsgType Typ, const QMessageLogContext &Kontext, const QString &Zprava)
    {
        if (Zprava.startsWith("Příkaz databáze selhal"))
            ++s_pocet;
        s_predtim(Typ, Kontext, Zprava);
    }
    static inline QtMessageHandler s_predtim = nullptr;
    static inline std::atomic<int> s_pocet = 0;
};

} // namespace

class TestZajezdNaKonci : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUbytovani> m_d;

    // The rooming or seating saved at another station, in a thread: who was left out.
    // VTransakci: inside a transaction of the caller's, committed after it.
    void ulozJinde(std::optional<VlaknoStanice> &Vlakno, bool Autobus, QList<int> &Vynechani, bool VTransakci = false)
    {
        Vlakno.emplace([this, Autobus, &Vynechani, VTransakci] {
            auto d = m_d->databaze.otevri();
            std::optional<Transakce> t;
            if (VTransakci)
                t.emplace(*d);
            Vynechani = uloz(*d, Autobus);
            if (t)
                t->commit();
        });
    }

    static void druhy()
    {
        QTest::addColumn<bool>("autobus");
        QTest::newRow("rooming") << false;
        QTest::newRow("seating") << true;
    }

private slots:
    void init()
    {
        m_d = std::make_unique<DataUbytovani>();
        db().Execute("insert into S_Autobus (Inter, Typ, I1, I2) values (1, 'Setra', 1, 2)");
    }
    void cleanup() { m_d.reset(); }

    // Waiting for the tour, which another station's save holds, the save has written nothing:
    // another station takes the places meanwhile without waiting, and the save then goes on.
    void zajezdNejdriv_data() { druhy(); }
    void zajezdNejdriv()
    {
        if (!db().zamykaRadky())
            QSKIP("On SQLite one lock holds the whole data file");
        QFETCH(bool, autobus);
        obsad(db(), autobus);
        auto druha = m_d->databaze.otevri(), dohled = m_d->databaze.otevri();
        // The save goes after the hold, also when a check fails on the way.
        QList<int> vynechani{-1};
        std::optional<VlaknoStanice> ukladani;
        std::optional<Transakce> drzi(std::in_place, *druha);
        ZamkniZajezd(*druha, 100);
        ulozJinde(ukladani, autobus, vynechani);
        QVERIFY(dockejNaZamek(*dohled, 1));
        QCOMPARE(zkusZamknout(*dohled, {QString("select InterKat from %1 where InterKat=100 for update nowait")
                                            .arg(autobus ? "K_Autobus" : "K_Ubytovani")}),
                 QString());
        drzi.reset();
        QVERIFY(ukladani->skonci());
        QCOMPARE(ukladani->chyba(), QString());
        QCOMPARE(vynechani, QList<int>{});
        QCOMPARE(obsazeni(db(), autobus), (QList<int>{11, 10}));
    }

    // Nováková taken off her contract at another station after the rooming or seating was read:
    // her place is stored free and she is named; Novák keeps his.
    void odebrany_data() { druhy(); }
    void odebrany()
    {
        QFETCH(bool, autobus);
        odeberNovakovou(*m_d->databaze.otevri());
        QCOMPARE(uloz(db(), autobus), QList<int>{11});
        QCOMPARE(obsazeni(db(), autobus), (QList<int>{0, 10}));
    }

    // The tour cancelled at another station (its contracts, places and row deleted) after the
    // rooming or seating was read: the save is refused and writes nothing for a tour that is gone.
    void zrusenyZajezd_data() { druhy(); }
    void zrusenyZajezd()
    {
        QFETCH(bool, autobus);
        QList<QStringList> luzka = NactiLuzka(db(), pobyt(), "Hotel Roma").Radky;
        luzka[0][LuzkaUbytovani::InterZak] = "10";
        {
            auto druha = m_d->databaze.otevri();
            Transakce t(*druha);
            SmazSmlouvyZajezdu(*druha, 100);
            SmazZajezd(*druha, 100);
            t.commit();
        }
        try {
            if (autobus)
                UlozObsazeni(db(), 100, {1, "Setra"}, {0, 10});
            else
                UlozLuzka(db(), pobyt(), "Hotel Roma", luzka);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Zájezd již v katalogu není."));
        }
        QCOMPARE(db().Scalar("select count(*) from K_Autobus").toInt(), 0);
        QCOMPARE(db().Scalar("select count(*) from K_Ubytovani").toInt(), 0);
    }

    // The contract's save takes Nováková off while holding the tour; the rooming or seating waits
    // for the tour before it writes, so that the contract's save, which frees her stored place,
    // never waits for it: both end, in turn, without a deadlock or a failed statement, and she
    // keeps no place. The same inside a caller's transaction.
    void soubeh_data()
    {
        QTest::addColumn<bool>("autobus");
        QTest::addColumn<bool>("vTransakci");
        QTest::newRow("rooming") << false << false;
        QTest::newRow("seating") << true << false;
        QTest::newRow("rooming inside a transaction") << false << true;
        QTest::newRow("seating inside a transaction") << true << true;
    }
    void soubeh()
    {
        if (!db().zamykaRadky())
            QSKIP("On SQLite one lock holds the whole data file");
        QFETCH(bool, autobus);
        QFETCH(bool, vTransakci);
        obsad(db(), autobus);
        auto druha = m_d->databaze.otevri(), dohled = m_d->databaze.otevri();
        QList<int> vynechani{-1};
        std::optional<VlaknoStanice> smlouva, ukladani;
        // The contract's save is held after its tour, at its customers.
        std::optional<Transakce> drzi(std::in_place, *druha);
        druha->OpenRecordset("select Inter from F_Zakaz where Inter=10 for update").next();
        smlouva.emplace([&] { odeberNovakovou(*m_d->databaze.otevri()); });
        QVERIFY(dockejNaZamek(*dohled, 1));
        const SelhanePrikazy log;
        ulozJinde(ukladani, autobus, vynechani, vTransakci);
        QVERIFY(dockejNaZamek(*dohled, 2));
        drzi.reset();
        QVERIFY(smlouva->skonci());
        QVERIFY(ukladani->skonci());
        QCOMPARE(log.pocet(), 0);
        QCOMPARE(smlouva->chyba(), QString());
        QCOMPARE(ukladani->chyba(), QString());
        QCOMPARE(vynechani, QList<int>{11});
        QCOMPARE(obsazeni(db(), autobus), (QList<int>{0, 10}));
    }
};

QTEST_MAIN(TestZajezdNaKonci)
#include "tst_zajezdnakonci.moc"
