// The agency a contract's save writes is read again in the register inside the save: one deleted
// or renamed on another station since the clerk chose it refuses a new contract as well as an
// edited one, with nothing written; an edited contract whose agency the clerk left keeps it.
#include <QtTest>
#include "contracts/data/DataSmlouvy.h"
#include "BezChyby.h"
#include "Smlouvy.h"
#include "TestDatabaze.h"

class tst_cksmlouvy : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSmluv> m_d;

private slots:
    void init() { m_d = std::make_unique<DataSmluv>(); }
    void cleanup() { m_d.reset(); }

    void agentura_data()
    {
        QTest::addColumn<int>("inter");          // 900 a new contract, 502 a stored one
        QTest::addColumn<bool>("zvolena");      // the clerk chose BETA; else the stored contract keeps its own
        QTest::addColumn<QString>("mezitim");   // what another station does to BETA before the save
        QTest::addColumn<QString>("ck");        // stored after the save; empty: refused
        const QString smazana = "delete from F_ProvCK where Inter=51";
        const QString prejmenovana = "update F_ProvCK set Zkratka='DELTA' where Inter=51";
        QTest::newRow("new, agency there") << 900 << true << QString() << "BETA";
        QTest::newRow("new, agency deleted") << 900 << true << smazana << QString();
        QTest::newRow("new, agency renamed") << 900 << true << prejmenovana << QString();
        QTest::newRow("edited, agency there") << 502 << true << QString() << "BETA";
        QTest::newRow("edited, agency deleted") << 502 << true << smazana << QString();
        QTest::newRow("edited, its own agency deleted") << 502 << false << smazana << "BETA";
    }
    void agentura()
    {
        QFETCH(int, inter);
        QFETCH(bool, zvolena);
        QFETCH(QString, mezitim);
        QFETCH(QString, ck);
        Database &d = db();
        d.Execute("update K_Smlouva set CK='BETA' where Inter=502");
        SmlouvaKUlozeni s;
        s.inter = inter;
        s.nova = inter == 900;
        s.interZ = s.nova ? 101 : 100;
        s.datum = dnes();
        s.ck = "BETA";
        if (zvolena && !s.nova)
            s.zmeneno = {"CK"};
        s.cestujici << CestujiciSmlouvy{1, s.nova ? 13 : 12, Currency::fromUnits(1000), {}, "A", false, "Praha", {}, {}};
        if (!mezitim.isEmpty())
            m_d->databaze.otevri()->Execute(mezitim);
        const QString pred = d.Scalar("select Smlouva from S_Param").toString();
        if (!ck.isEmpty()) {
            BEZ_CHYBY(ZapisSmlouvu(d, s));
            QCOMPARE(d.Scalar("select CK from K_Smlouva where Inter=?", {inter}).toString().trimmed(), ck);
            return;
        }
        try {
            ZapisSmlouvu(d, s);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Cestovní kancelář „BETA“ již v číselníku není."));
        }
        QCOMPARE(d.Scalar("select count(*) from K_Smlouva where Inter=900").toInt(), 0);
        QCOMPARE(d.Scalar("select CK from K_Smlouva where Inter=502").toString().trimmed(), QString("BETA"));
        QCOMPARE(d.Scalar("select count(*) from K_SmlouvaCestujici where Inter=?", {inter}).toInt(), s.nova ? 0 : 1);
        QCOMPARE(d.Scalar("select Smlouva from S_Param").toString(), pred);
    }
};

QTEST_MAIN(tst_cksmlouvy)
#include "tst_cksmlouvy.moc"
