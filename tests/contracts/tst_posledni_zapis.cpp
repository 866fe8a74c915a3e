#include <QtTest>
#include "helpers/Chyby.h"
#include "contracts/data/DataRezervaci.h"
#include "contracts/data/DataSmlouvy.h"
#include "helpers/Kody.h"
#include "Smlouvy.h"
#include "TestDatabaze.h"
#include <functional>

// The saves that end with the recount of a tour's places, when the database refuses that
// last write: everything stays as it was.
class TestPosledniZapis : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSmluv> m_d;

    // Every row of the tables these saves write, each table sorted.
    static QStringList stav()
    {
        QStringList out;
        for (const char *tabulka : {"K_Smlouva", "K_SmlouvaCestujici", "K_SmlouvaCeny", "K_SmlouvaSlevy", "K_Katalog",
                                    "K_Rezervace", "K_Ubytovani", "K_Autobus", "F_Zakaz", "S_Param"}) {
            QStringList r = radky(db(), QString("select * from ") + tabulka);
            r.sort();
            out << tabulka << r;
        }
        return out;
    }

    // The save is refused by the trigger, and nothing of it stays.
    static void odmitnuto(const std::function<void()> &Ulozeni)
    {
        const QStringList pred = stav();
        // The trigger's words go to the log; the clerk reads the Czech sentence.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*počty odmítnuty",
                                                              QRegularExpression::DotMatchesEverythingOption));
        try {
            Ulozeni();
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString(Chyba::DatabazeOdmitla));
        }
        QVERIFY(!db().inTransaction());
        QCOMPARE(stav(), pred);
    }

private slots:
    void init()
    {
        m_d = std::make_unique<DataSmluv>();
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, InterZak) values (100, 'Hotel Roma', 11)");
        db().Execute("insert into K_Autobus (InterKat, InterAut, I1, I2) values (100, 1, 11, 10)");
        db().Execute("insert into K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava, PoznR) "
                     "values (100, 0, 12, 2, '2025-03-20', 0, '')");
        db().Execute("update K_Katalog set Rezervace=2, Volne=35 where Inter=100");
        // The tour's free places can no longer change.
        if (TestDatabaze::postgres()) {
            db().Execute("create function odmitni() returns trigger as $$ begin if new.volne is distinct from "
                         "old.volne then raise exception 'počty odmítnuty'; end if; return new; end $$ "
                         "language plpgsql");
            db().Execute("create trigger odmitni before update on K_Katalog for each row execute function odmitni()");
        } else {
            db().Execute("create trigger odmitni before update on K_Katalog when new.Volne is not old.Volne begin "
                         "select raise(abort, 'počty odmítnuty'); end");
        }
    }
    void cleanup() { m_d.reset(); }

    void ulozeni()
    {
        SmlouvaKUlozeni s;
        s.inter = 500;
        s.interZ = 100;
        s.datum = dnes();
        for (int zakaznik : {10, 11, 13})
            s.cestujici << CestujiciSmlouvy{int(s.cestujici.size()) + 1, zakaznik, Currency::fromUnits(12000), {}, "A",
                                            true, "Praha", {1001}, {1102}};
        odmitnuto([&] { ZapisSmlouvu(db(), s); });
        // A new contract takes no number either.
        s.inter = 600;
        s.nova = true;
        s.cestujici = s.cestujici.mid(2);
        odmitnuto([&] { ZapisSmlouvu(db(), s); });
    }

    void zruseni()
    {
        odmitnuto([] { ZrusSmlouvu(db(), 500); });
    }

    void rezervace()
    {
        QStringList novy(Rezervace::PocetSloupcu);
        novy[Rezervace::Poradi] = "1";
        novy[Rezervace::InterZak] = "13";
        novy[Rezervace::Mista] = "3";
        novy[Rezervace::Expirace] = "24.03.2025";
        novy[Rezervace::VlDoprava] = Zaskrtnuti::Ne;
        novy[Rezervace::Stav] = StavRadku::Novy;
        odmitnuto([&] { UlozRezervace(db(), 100, {novy}); });
    }
};

QTEST_MAIN(TestPosledniZapis)
#include "tst_posledni_zapis.moc"
