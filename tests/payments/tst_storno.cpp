#include <QtTest>
#include "DataPlateb.h"
#include "TestDatabaze.h"
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "payments/StornoPlatby.h"
#include "payments/frmPlatby.h"
#include "contracts/data/DataSmlouvy.h"
#include "../contracts/VlaknoStanice.h"
#include <QScopeGuard>

// Taking payments back from the payments overview of a contract.
class TestStorno : public QObject
{
    Q_OBJECT

    static void vyber(frmPlatby &f, int Inter)
    {
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            if (f.PEdit->TMatrix(r, 0) == QString::number(Inter)) {
                f.PEdit->setRow(r);
                return;
            }
        QFAIL("no such row");
    }
    static QStringList klice(frmPlatby &f)
    {
        QStringList k;
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            k << f.PEdit->TMatrix(r, 0);
        k.sort();
        return k;
    }
    static QString platba()
    {
        return DataPlateb::castka("select Platba from K_Smlouva where Inter=500");
    }
    static QString doplatek()
    {
        return DataPlateb::castka("select DoplatekKc from K_Smlouva where Inter=500");
    }
    static void otevri(frmPlatby &f)
    {
        f.setFunkce(0);
        f.NactiPlatby(500);
        f.show();
    }

private slots:
    // Receipts 1 000 and 500 and a refund of 200: the reversal of 500, then the deletion of the
    // refund, each recomputing the paid sum; the balance stays.
    void stornoASmazani()
    {
        DataPlateb data;
        ZaviraniOznameni oznameni;
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "1000");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-20", 2, 500, 100, "500");
        DataPlateb::platba("F_VydDokl", 3, "2025-02-01", 1, 500, 100, "200");
        db().Execute("update K_Smlouva set Platba=1300, DoplatekKc=23451 where Inter=500");
        frmPlatby f;
        otevri(f);
        ScriptedPrompt p;
        vyber(f, 2);
        p.answer(Prompt::No).answer(Prompt::Yes);
        f.cmdStorno_Click();
        QCOMPARE(p.texts(), (QStringList{"Doklad je poslední v řadě a může být zrušen. Zrušit doklad č.2 ?",
                                         "Stornovat doklad č.2 ?"}));
        QCOMPARE(p.shown[0].buttons, Prompt::YesNoCancel);
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);
        QCOMPARE(p.shown[0].title, QString("Platby zákazníků"));
        QCOMPARE(platba(), QString("800"));
        QCOMPARE(DataPlateb::hodnota("select Storno+InterS+InterZ from F_PrijDokl where Inter=2").toInt(), 1);
        QCOMPARE(klice(f), (QStringList{"1", "3"}));
        QCOMPARE(f.txtZaplaceno->text(), QString("800"));
        QCOMPARE(doplatek(), QString("23451"));

        p.clear();
        vyber(f, 3);
        p.answer(Prompt::Yes);
        f.cmdStorno_Click();
        QCOMPARE(p.texts(), QStringList{"Doklad je poslední v řadě a může být zrušen. Zrušit doklad č.1 ?"});
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_VydDokl").toInt(), 0);
        QCOMPARE(platba(), QString("1000"));
        QCOMPARE(doplatek(), QString("23451"));
        QCOMPARE(klice(f), QStringList{"1"});
        QCOMPARE(f.txtNedoplatek->text(), QString("22651"));

        // Receipt 1 has the reversed 2 above it: only the reversal is offered; No changes nothing.
        p.clear();
        vyber(f, 1);
        p.answer(Prompt::No);
        f.cmdStorno_Click();
        QCOMPARE(p.texts(), QStringList{"Stornovat doklad č.1 ?"});
        QCOMPARE(platba(), QString("1000"));
        QCOMPARE(klice(f), QStringList{"1"});
    }

    // On the server a cancel's write and a deletion, with the contract's paid sum, go in the
    // commit's round trip, and a deletion's numbering lock in the round trip of its check: the
    // table, which every numbering station waits for, is held only from there.
    void zapisSCommitem()
    {
        DataPlateb data;
        if (!TestDatabaze::postgres())
            QSKIP("On SQLite the write transaction holds the whole data file");
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "1000");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-20", 2, 500, 100, "500");
        const auto posledniCesta = [](int Inter, bool Smazat) {
            QList<PrikazSql> zaznam;
            db().Zaznam = &zaznam;
            ZrusPlatbu(db(), DruhDokladu::Prijmovy, *NactiDoklad(db(), DruhDokladu::Prijmovy, Inter), Smazat);
            db().Zaznam = nullptr;
            // The round trips from the table's first lock or write on, each its statements.
            QStringList cesty;
            QString cesta;
            bool tabulka = false;
            for (const PrikazSql &p : std::as_const(zaznam)) {
                tabulka = tabulka || p.Sql.startsWith("LOCK TABLE") || p.Sql.contains("F_PrijDokl set")
                          || p.Sql.startsWith("delete from F_PrijDokl");
                if (tabulka && !p.Sql.startsWith("SET LOCAL"))
                    cesta += (cesta.isEmpty() ? "" : " + ") + p.Sql.section(' ', 0, 1);
                if (tabulka && !p.Predem) {
                    cesty << cesta;
                    cesta.clear();
                }
            }
            return cesty;
        };
        QCOMPARE(posledniCesta(1, false), QStringList{"update F_PrijDokl + update K_Smlouva + COMMIT"});
        QCOMPARE(posledniCesta(2, true), (QStringList{"LOCK TABLE + select count(*)", "delete from + update K_Smlouva + COMMIT"}));
        QCOMPARE(platba(), QString("0"));
        QCOMPARE(DataPlateb::hodnota("select Storno from F_PrijDokl where Inter=1").toInt(), 1);
    }

    void bezCisla()
    {
        DataPlateb data;
        ZaviraniOznameni oznameni;
        DataPlateb::platba("F_PrijDokl", 4, "2024-05-01", 0, 500, 100, "300");
        DataPlateb::platba("F_PrijDokl", 5, "2025-01-01", -1, 500, 100, "1234.5");
        frmPlatby f;
        otevri(f);
        ScriptedPrompt p;
        vyber(f, 5);
        p.answer(Prompt::Yes);
        f.cmdStorno_Click();
        QCOMPARE(p.texts(), QStringList{"Zrušit platbu na částku 1234,50 ?"});
        QCOMPARE(p.shown[0].buttons, Prompt::YesNo);
        QCOMPARE(klice(f), QStringList{"4"});
        QCOMPARE(platba(), QString("300"));
        QCOMPARE(doplatek(), QString("24751"));
        p.clear();
        vyber(f, 4);
        p.answer(Prompt::No);
        f.cmdStorno_Click();
        QCOMPARE(klice(f), QStringList{"4"});
        p.answer(Prompt::Yes);
        f.cmdStorno_Click();
        QCOMPARE(platba(), QString("0"));
        QCOMPARE(doplatek(), QString("24751"));
    }

    // A contract of price 24 751, deposit 6 600, paid 5 000 and balance 18 151: a bank payment of
    // 1 000 sets the balance 18 751; its cancel recomputes the paid sum and leaves the balance.
    void doplatekPoStornu()
    {
        DataPlateb data;
        db().Execute("update K_Smlouva set Platba=5000, DoplatekKc=18151 where Inter=500");
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "5000");
        const int inter = UlozPlatbu(db(), NactiUdajePlatby(db(), 500, 10),
                                     {"F", QDate(2025, 3, 1), Currency::fromUnits(1000), "2025001", ""})
                              .Inter;
        QCOMPARE(platba(), QString("6000"));
        QCOMPARE(doplatek(), QString("18751"));
        ZrusPlatbu(db(), DruhDokladu::Prijmovy, *NactiDoklad(db(), DruhDokladu::Prijmovy, inter), true);
        QCOMPARE(platba(), QString("5000"));
        QCOMPARE(doplatek(), QString("18751"));
    }

    // Higher numbers only in the next year, or only among the refunds, leave a receipt the last of its year.
    void posledniVRoce()
    {
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 6, "2023-03-01", 7, 500, 100, "100");
        DataPlateb::platba("F_PrijDokl", 7, "2024-01-02", 8, 502, 100, "100");
        DataPlateb::platba("F_VydDokl", 8, "2023-04-01", 9, 500, 100, "50");
        DataPlateb::platba("F_PrijDokl", 9, "2023-02-01", 6, 500, 100, "100");
        frmPlatby f;
        otevri(f);
        ScriptedPrompt p;
        vyber(f, 6);
        p.answer(Prompt::Cancel);
        f.cmdStorno_Click();
        QCOMPARE(p.texts(), QStringList{"Doklad je poslední v řadě a může být zrušen. Zrušit doklad č.7 ?"});
        vyber(f, 8);
        p.answer(Prompt::Cancel);
        f.cmdStorno_Click();
        vyber(f, 9);
        p.answer(Prompt::No);
        f.cmdStorno_Click();
        QCOMPARE(p.texts().mid(1), (QStringList{"Doklad je poslední v řadě a může být zrušen. Zrušit doklad č.9 ?",
                                                "Stornovat doklad č.6 ?"}));
        QCOMPARE(klice(f), (QStringList{"6", "8", "9"}));
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl where Storno=1").toInt(), 0);
    }

    // Refunds above the receipts that still count make the paid sum negative.
    void zapornaPlatba()
    {
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "1000");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-11", 2, 500, 100, "700");
        DataPlateb::platba("F_VydDokl", 3, "2025-01-12", 1, 500, 100, "1500.5");
        const DokladPlatby d = *NactiDoklad(db(), DruhDokladu::Prijmovy, 2);
        ZrusPlatbu(db(), DruhDokladu::Prijmovy, d, true);
        QCOMPARE(platba(), QString("-500.5"));
        // The freed number is given again.
        const int inter = UlozPlatbu(db(), NactiUdajePlatby(db(), 500, 10),
                                     {"P", QDate(2025, 3, 1), Currency::fromUnits(100), "", ""}).Inter;
        QCOMPARE(DataPlateb::hodnota("select Doklad from F_PrijDokl where Inter=?", {inter}).toInt(), 2);
    }

    // A row that another station changed after it was read is neither deleted nor reversed; a
    // receipt that another station's receipt of its year has followed since it was read is not
    // deleted, and each refusal says its own cause.
    void zmenenoJinde()
    {
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "1000");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-11", 2, 500, 100, "700");
        db().Execute("update K_Smlouva set Platba=1700 where Inter=500");
        const DokladPlatby prvni = *NactiDoklad(db(), DruhDokladu::Prijmovy, 1);
        const DokladPlatby druhy = *NactiDoklad(db(), DruhDokladu::Prijmovy, 2);
        QVERIFY(JePosledniVRoce(db(), DruhDokladu::Prijmovy, druhy));
        std::unique_ptr<Database> jina = data.databaze.otevri();
        jina->Execute("update F_PrijDokl set InterS=0, InterZ=0, Storno=1 where Inter=1");
        DataPlateb::platba("F_PrijDokl", 3, "2025-01-12", 3, 500, 100, "10");
        const auto odmitnuti = [](const DokladPlatby &p, bool Smazat) {
            try {
                ZrusPlatbu(db(), DruhDokladu::Prijmovy, p, Smazat);
            } catch (const KelvorError &e) {
                return e.Description;
            }
            return QString();
        };
        QCOMPARE(odmitnuti(prvni, false), "Doklad byl mezitím změněn na jiné stanici. Nic nebylo změněno, obnovte přehled.");
        QCOMPARE(odmitnuti(druhy, true), "Doklad již není poslední v řadě (mezitím byl vystaven další doklad jeho roku), "
                                         "a proto jej nelze zrušit. Nic nebylo změněno, obnovte přehled.");
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt(), 3);
        QCOMPARE(platba(), QString("1700"));
    }

    // A receipt of a cancelled contract, cancelled at one station and deleted at another: whichever
    // takes the document's row first is done, and the other is refused, after it, without a
    // deadlock. The first is held at that row by a third station until the second waits too.
    void zrusenaSmlouva_data()
    {
        QTest::addColumn<bool>("stornoPrvni");
        QTest::newRow("the cancel first") << true;
        QTest::newRow("the deletion first") << false;
    }
    void zrusenaSmlouva()
    {
        if (!TestDatabaze::postgres())
            QSKIP("On SQLite one write transaction holds the whole data file");
        QFETCH(bool, stornoPrvni);
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "1000");
        QVERIFY(ZrusSmlouvu(db(), 500));
        const DokladPlatby p = *NactiDoklad(db(), DruhDokladu::Prijmovy, 1);
        QVERIFY(JePosledniVRoce(db(), DruhDokladu::Prijmovy, p));
        std::unique_ptr<Database> drzi = data.databaze.otevri(), dohled = data.databaze.otevri();
        std::optional<Transakce> t(std::in_place, *drzi);
        drzi->OpenRecordset("select Inter from F_PrijDokl where Inter=1 for update").next();
        const auto zrus = [&](bool Smazat) {
            return [&data, &p, Smazat] { ZrusPlatbu(*data.databaze.otevri(), DruhDokladu::Prijmovy, p, Smazat); };
        };
        std::optional<VlaknoStanice> prvni, druha;
        // A check that fails ends the test: the row is let go first, so that the stations end.
        const auto pust = qScopeGuard([&] { t.reset(); });
        prvni.emplace(zrus(!stornoPrvni));
        QVERIFY(dockejNaZamek(*dohled, 1));
        druha.emplace(zrus(stornoPrvni));
        QVERIFY(dockejNaZamek(*dohled, 2));
        t.reset();
        QVERIFY(prvni->skonci() && druha->skonci());
        QCOMPARE(prvni->chyba(), QString());
        QCOMPARE(druha->chyba(), "Doklad byl mezitím změněn na jiné stanici. Nic nebylo změněno, obnovte přehled.");
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl where Storno=1").toInt(), stornoPrvni ? 1 : 0);
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt(), stornoPrvni ? 1 : 0);
    }

    void bezPrava()
    {
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "1000");
        Prava::Nastav({"mnuAktPD"});
        frmPlatby f;
        otevri(f);
        ScriptedPrompt p;
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "AccesBox")
                w->close();
        });
        f.cmdStorno_Click();
        QCOMPARE(p.shown.size(), 0);
        QCOMPARE(klice(f), QStringList{"1"});
    }

    void prazdny()
    {
        DataPlateb data;
        frmPlatby f;
        otevri(f);
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        f.cmdStorno_Click();
        QCOMPARE(p.texts(), QStringList{"Žádný záznam"});
    }
};

QTEST_MAIN(TestStorno)
#include "tst_storno.moc"
