#include <QtTest>
#include "BezChyby.h"
#include "DataPlateb.h"
#include "TestDatabaze.h"
#include "payments/data/Platby.h"
#include "core/data/Castky.h"
#include "payments/StornoPlatby.h"
#include "core/Hlasky.h"
#include <thread>
#include "../contracts/VlaknoStanice.h"

// The rules of recording a payment: numbering, checks, the one transaction of the save.
class TestPlatby : public QObject
{
    Q_OBJECT

    // The number stored with the payment Inter.
    static int doklad(DruhDokladu Druh, int Inter)
    {
        return DataPlateb::hodnota(QString("select Doklad from ") + TabulkaDokladu(Druh) + " where Inter=?", {Inter}).toInt();
    }

private slots:
    // The number of a cash document drawn by its insert: the year's largest above 0 in its table
    // plus 1, a reversed document's number counted, bank payments and payments without document not.
    void cislovani_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("rok");
        QTest::addColumn<int>("cislo");
        QTest::newRow("first of a year") << "P" << 2026 << 1;
        QTest::newRow("only document on 1 January") << "P" << 2022 << 2;
        QTest::newRow("only bank and plain payments") << "P" << 2023 << 1;
        QTest::newRow("backdated continues its year") << "P" << 2024 << 6;
        QTest::newRow("current year") << "P" << 2025 << 3;
        QTest::newRow("refunds count apart") << "V" << 2025 << 10;
        QTest::newRow("refunds of another year") << "V" << 2024 << 1;
    }
    void cislovani()
    {
        QFETCH(QString, typ);
        QFETCH(int, rok);
        QFETCH(int, cislo);
        DataPlateb data;
        db().Execute("update K_Smlouva set Platba=100 where Inter=500");
        DataPlateb::platba("F_PrijDokl", 8, "2022-01-01", 1, 500, 100, "10");
        DataPlateb::platba("F_PrijDokl", 1, "2023-05-01", 0, 500, 100, "10");
        DataPlateb::platba("F_PrijDokl", 2, "2023-06-01", -1, 500, 100, "10");
        DataPlateb::platba("F_PrijDokl", 3, "2024-01-01", 4, 500, 100, "10");
        // A reversed document still holds its number; the last day of the year with its time counts.
        DataPlateb::platba("F_PrijDokl", 4, "2024-12-31 18:30:00", 5, 0, 0, "10", 1);
        DataPlateb::platba("F_PrijDokl", 5, "2025-01-01", 1, 500, 100, "10");
        DataPlateb::platba("F_PrijDokl", 6, "2025-02-01", 2, 500, 100, "10");
        DataPlateb::platba("F_VydDokl", 7, "2025-02-01", 9, 500, 100, "10");
        UlozenaPlatba v;
        BEZ_CHYBY(v = UlozPlatbu(db(), NactiUdajePlatby(db(), 500, 10),
                                 {typ, QDate(rok, 12, 31), Currency::fromUnits(1), "", ""}));
        QCOMPARE(doklad(DruhPlatby(typ), v.Inter), cislo);
    }

    // Two stations numbering receipts of one year at once: the second waits for the first.
    void soubezneCislovani()
    {
        DataPlateb data;
        Database &a = db();
        const NovaPlatba platba{"P", QDate(2025, 5, 1), Currency::fromUnits(100), "", ""};
        Transakce ta(a);
        const int prvni = UlozPlatbu(a, NactiUdajePlatby(a, 500, 10), platba).Inter;
        int druha = 0;
        VlaknoStanice druhaStanice([&] {
            std::unique_ptr<Database> b = data.databaze.otevri();
            druha = UlozPlatbu(*b, NactiUdajePlatby(*b, 502, 12), platba).Inter;
        });
        // The second station waits for the numbering that the first holds until its commit: the
        // table's lock on the server, the data file on SQLite.
        if (a.engine() == Database::PostgreSQL) {
            std::unique_ptr<Database> dohled = data.databaze.otevri();
            QVERIFY(dockejNaZamek(*dohled, 1));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(a.CekaJinaStanice(), 60000);
        }
        ta.commit();
        QVERIFY(druhaStanice.skonci());
        QCOMPARE(druhaStanice.chyba(), QString());
        QCOMPARE(doklad(DruhDokladu::Prijmovy, prvni), 1);
        QCOMPARE(doklad(DruhDokladu::Prijmovy, druha), 2);
    }

    // On the server the receipts' table is locked, and the number drawn, in the commit's round
    // trip, after the contract's row, which the save locked before.
    void cislovaniSCommitem()
    {
        DataPlateb data;
        if (!TestDatabaze::postgres())
            QSKIP("On SQLite the write transaction holds the whole data file");
        QList<PrikazSql> zaznam;
        db().Zaznam = &zaznam;
        UlozPlatbu(db(), NactiUdajePlatby(db(), 500, 10), {"P", dnes(), Currency::fromUnits(100), "", ""});
        db().Zaznam = nullptr;
        const auto zamek = std::find_if(zaznam.cbegin(), zaznam.cend(),
                                        [](const PrikazSql &p) { return p.Sql.startsWith("LOCK TABLE"); });
        QVERIFY(zamek != zaznam.cend());
        const auto konec = std::find_if(zamek, zaznam.cend(), [](const PrikazSql &p) { return !p.Predem; });
        QVERIFY(konec != zaznam.cend());
        QCOMPARE(konec->Sql, QString("COMMIT"));
        QVERIFY(std::any_of(zamek, konec, [](const PrikazSql &p) { return p.Sql.startsWith("insert into F_PrijDokl"); }));
        QVERIFY(std::any_of(zaznam.cbegin(), zamek, [](const PrikazSql &p) { return p.Sql.contains("FOR UPDATE"); }));
    }

    void naDesetiny()
    {
        QCOMPARE(NaDesetiny(Currency::fromRaw(12345600)).toSqlText(), QString("1234.6"));
        QCOMPARE(NaDesetiny(Currency::fromRaw(15005000)).toSqlText(), QString("1500.5"));
        QCOMPARE(NaDesetiny(Currency::fromRaw(-12345000)).toSqlText(), QString("-1234.5"));
        QCOMPARE(NaDesetiny(Currency::fromRaw(-12345500)).toSqlText(), QString("-1234.6"));
    }

    void kontrola_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("castka");
        QTest::addColumn<QString>("zprava");
        const QString nula = "Částka platby musí být vyšší než nula.";
        const QString zbyva = "Částka platby je vyšší něž částka jenž zbývá zaplatit.";
        const QString uhrazeno = "Částka platby je vyšší něž částka jež byla uhrazena.";
        // Price 24 751, commission 1 100, paid 5 000: 18 651 remains.
        QTest::newRow("P 0") << "P" << "0" << nula;
        QTest::newRow("V 0") << "V" << "0" << nula;
        QTest::newRow("F 0") << "F" << "0" << nula;
        QTest::newRow("B 0") << "B" << "0" << "";
        QTest::newRow("B negative") << "B" << "-100" << "";
        QTest::newRow("P the remainder") << "P" << "18651" << "";
        QTest::newRow("P a haléř more") << "P" << "18651.01" << zbyva;
        QTest::newRow("F a haléř more") << "F" << "18651.01" << zbyva;
        QTest::newRow("B a haléř more") << "B" << "18651.01" << zbyva;
        QTest::newRow("V what was paid") << "V" << "5000" << "";
        QTest::newRow("V above what was paid") << "V" << "5000.01" << uhrazeno;
    }
    void kontrola()
    {
        QFETCH(QString, typ);
        QFETCH(QString, castka);
        QFETCH(QString, zprava);
        UdajePlatby u;
        u.Cena = Currency::fromUnits(24751);
        u.ProvizeCK = Currency::fromUnits(1100);
        u.Platba = Currency::fromUnits(5000);
        Currency c;
        QVERIFY(Currency::parse(castka, &c));
        QCOMPARE(KontrolaPlatby(typ, c, u), zprava);
    }

    // A refund is limited by what was paid even when nothing remains to be paid.
    void vraceniBezZbytku()
    {
        UdajePlatby u;
        u.Cena = Currency::fromUnits(1000);
        u.Platba = Currency::fromUnits(1000);
        QCOMPARE(KontrolaPlatby("V", Currency::fromUnits(1000), u), QString());
        QCOMPARE(KontrolaPlatby("P", Currency::fromRaw(100), u),
                 QString("Částka platby je vyšší něž částka jenž zbývá zaplatit."));
    }

    void udaje()
    {
        DataPlateb data;
        const UdajePlatby u = NactiUdajePlatby(db(), 500, 10);
        QCOMPARE(u.Zajezd, QString("IT-IT-01  Řím a Florencie"));
        QCOMPARE(u.Zakaznik, QString("Ing. Novák  Jan  (800101/1234)"));
        QCOMPARE(u.Jmeno, QString("Ing. Novák Jan"));
        QCOMPARE(u.Termin, QString("Termín 01.07.2025 - 08.07.2025"));
        QCOMPARE(u.Celkem().toSqlText(), QString("23651"));
        QCOMPARE(NactiUdajePlatby(db(), 500, 11).Zakaznik, QString("Nováková  Eva  (825101/1234)"));
        for (auto [smlouva, zakaznik, zprava] : {std::tuple{499, 10, "Smlouva nebyla nalezena."},
                                                 {500, 99, "Zákazník, který platí, nebyl nalezen."}}) {
            try {
                NactiUdajePlatby(db(), smlouva, zakaznik);
                QFAIL("a missing row was not reported");
            } catch (const KelvorError &e) {
                QCOMPARE(e.Description, QString(zprava));
            }
        }
        db().Execute("delete from K_Katalog where Inter=100");
        QVERIFY_THROWS_EXCEPTION(KelvorError, NactiUdajePlatby(db(), 500, 10));
    }

    void ulozeni_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("castka");
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<int>("doklad");
        QTest::addColumn<QString>("predtim");
        QTest::addColumn<QString>("platba");
        QTest::addColumn<QString>("doplatek");
        // Price 24 751, deposit 6 600: the balance is price - paid once anything is paid, else price - deposit.
        QTest::newRow("receipt") << "P" << "1234.5" << "F_PrijDokl" << 3 << "0" << "1234.5" << "23516.5";
        QTest::newRow("refund") << "V" << "200" << "F_VydDokl" << 1 << "500" << "300" << "24451";
        QTest::newRow("bank") << "F" << "1000" << "F_PrijDokl" << 0 << "0" << "1000" << "23751";
        QTest::newRow("without document, negative") << "B" << "-100" << "F_PrijDokl" << -1 << "0" << "-100" << "24851";
        QTest::newRow("without document, back to nothing paid") << "B" << "-100" << "F_PrijDokl" << -1 << "100"
                                                                << "0" << "18151";
    }
    void ulozeni()
    {
        QFETCH(QString, typ);
        QFETCH(QString, castka);
        QFETCH(QString, tabulka);
        QFETCH(int, doklad);
        QFETCH(QString, predtim);
        QFETCH(QString, platba);
        QFETCH(QString, doplatek);
        DataPlateb data;
        db().Execute("update K_Smlouva set Platba=? where Inter=500", {predtim});
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-05", 1, 502, 100, "10");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-06", 2, 502, 100, "10");
        Currency c;
        QVERIFY(Currency::parse(castka, &c));
        const UdajePlatby u = NactiUdajePlatby(db(), 500, 10);
        UlozenaPlatba v;
        BEZ_CHYBY(v = UlozPlatbu(db(), u, {typ, QDate(2025, 4, 2), c, typ == "F" ? "2025001" : "", "pozn"}));
        QCOMPARE(v.Inter, 1000);
        QCOMPARE(DataPlateb::hodnota("select Inter from S_Param").toInt(), 1001);
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), platba);
        QCOMPARE(DataPlateb::castka("select DoplatekKc from K_Smlouva where Inter=500"), doplatek);
        QSqlQuery q = db().OpenRecordset("select Datum, Doklad, InterS, Kc, KcDan, ICO, DIC, Nazev, Jmeno, Ulice, "
                                         "Mesto, PSC, Zajezd, Termin, InterZ, Pozn, Storno, VS from " + tabulka
                                             + " where Inter=1000");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), QDate(2025, 4, 2));
        QCOMPARE(q.value(1).toInt(), doklad);
        QCOMPARE(q.value(2).toInt(), 500);
        QCOMPARE(Currency::fromVariant(q.value(3)).toSqlText(), castka);
        QCOMPARE(Currency::fromVariant(q.value(4)).toSqlText(), QString("0"));
        QStringList texty;
        for (int i = 5; i <= 13; ++i)
            texty << q.value(i).toString();
        QCOMPARE(texty, (QStringList{"", "", "", "Ing. Novák Jan", "Dlouhá 1", "Praha", "11000",
                                     "IT-IT-01  Řím a Florencie", "Termín 01.07.2025 - 08.07.2025"}));
        QCOMPARE(q.value(14).toInt(), 100);
        QCOMPARE(q.value(15).toString(), QString("pozn"));
        QCOMPARE(q.value(16).toInt(), 0);
        QCOMPARE(q.value(17).toString(), typ == "F" ? QString("2025001") : QString(""));
    }

    // Payments in parts add up to the price exactly, as amounts do: nothing remains of 1 000,30
    // paid as 1 000,10 and 0,20, on either engine.
    void platbyPoCastech()
    {
        DataPlateb data;
        db().Execute("update K_Smlouva set Cena=1000.3, ZalohaKc=0, Platba=0 where Inter=502");
        for (const Currency castka : {Currency::fromRaw(10001000), Currency::fromRaw(2000)})
            UlozPlatbu(db(), NactiUdajePlatby(db(), 502, 12), {"P", dnes(), castka, "", ""});
        QCOMPARE(DataPlateb::hodnota("select count(*) from K_Smlouva where Inter=502 and Platba=1000.3 and DoplatekKc=0").toInt(), 1);
        QCOMPARE(NactiUdajePlatby(db(), 502, 12).Zbyva(), Currency());
    }

    // Two stations opened the dialog on the same figures; the second to save is checked against
    // what the first has written: nothing of it is stored but the key it took before.
    void dveStanice_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("zprava");
        // Contract 502: price 12 000, paid 6 000 before the dialogs opened.
        QTest::newRow("receipt of the remainder") << "P" << "Částka platby je vyšší něž částka jenž zbývá zaplatit.";
        QTest::newRow("bank payment of the remainder") << "F" << "Částka platby je vyšší něž částka jenž zbývá zaplatit.";
        QTest::newRow("refund of the paid sum") << "V" << "Částka platby je vyšší něž částka jež byla uhrazena.";
    }
    void dveStanice()
    {
        QFETCH(QString, typ);
        QFETCH(QString, zprava);
        DataPlateb data;
        db().Execute("update K_Smlouva set Platba=6000 where Inter=502");
        std::unique_ptr<Database> druha = data.databaze.otevri();
        const UdajePlatby prvni = NactiUdajePlatby(db(), 502, 12);
        const NovaPlatba cela{typ, dnes(), Currency::fromUnits(6000), "2025001", ""};
        BEZ_CHYBY(UlozPlatbu(*druha, NactiUdajePlatby(*druha, 502, 12), cela));
        const QString ulozeno = DataPlateb::castka("select Platba from K_Smlouva where Inter=502");
        try {
            UlozPlatbu(db(), prvni, cela);
            QFAIL("the second payment was taken");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Number, Chyba::Neplatne);
            QCOMPARE(e.Description, zprava);
        }
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=502"), ulozeno);
        QCOMPARE(DataPlateb::hodnota("select (select count(*) from F_PrijDokl) + (select count(*) from F_VydDokl)").toInt(), 1);
        QCOMPARE(DataPlateb::hodnota("select Inter from S_Param").toInt(), 1002);
    }

    // A refund saved while another station cancels a receipt of the same contract waits for the
    // cancel and is then checked against the paid sum it left.
    void vraceniBehemStorna()
    {
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 502, 100, "1000");
        db().Execute("update K_Smlouva set Platba=1000 where Inter=502");
        const UdajePlatby udaje = NactiUdajePlatby(db(), 502, 12);
        Transakce storno(db());
        ZrusPlatbu(db(), DruhDokladu::Prijmovy, *NactiDoklad(db(), DruhDokladu::Prijmovy, 1), true);
        QString chyba;
        std::thread druhaStanice([&] {
            std::unique_ptr<Database> druha = data.databaze.otevri();
            try {
                UlozPlatbu(*druha, udaje, {"V", dnes(), Currency::fromUnits(1000), "", ""});
            } catch (const KelvorError &e) {
                chyba = e.Description;
            }
        });
        // The server shows the refund waiting for the cancel's locks; SQLite keeps it out of its
        // write transaction until the cancel ends.
        bool ceka = true;
        if (db().engine() == Database::PostgreSQL) {
            std::unique_ptr<Database> dohled = data.databaze.otevri();
            ceka = dockejNaZamek(*dohled, 1, 30000);
        }
        storno.commit();
        druhaStanice.join();
        QVERIFY(ceka);
        QCOMPARE(chyba, QString("Částka platby je vyšší něž částka jež byla uhrazena."));
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=502"), QString("0"));
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_VydDokl").toInt(), 0);
    }

    // Another station stopped in the middle of a payment on the same contract, after its first
    // statement (the contract's lock; on SQLite its write transaction holds the data file): this
    // station's payment waits at most the bound of a wait for data (two thirds of a commit's on
    // the server, the wait for the file on SQLite), is told that another station holds the data,
    // as such and not as a refusal of its amount, and stores nothing.
    void drziJinaStanice()
    {
        DataPlateb data;
        const UdajePlatby u = NactiUdajePlatby(db(), 502, 12);
        const qint64 mez = 2000;
        Database::NastavCekaniNaPotvrzeni(mez * 3 / 2);
        Database::NastavCekaniNaZamek(mez);
        const auto zpet = qScopeGuard([] {
            Database::NastavCekaniNaPotvrzeni(45000);
            Database::NastavCekaniNaZamek(10000);
        });
        std::unique_ptr<Database> druha = data.databaze.otevri();
        std::optional<Transakce> zastavena(std::in_place, *druha);
        ZamkniSmlouvu(*druha, 502);
        QElapsedTimer cas;
        cas.start();
        KelvorError chyba(0, {}, {});
        try {
            UlozPlatbu(db(), u, {"P", dnes(), Currency::fromUnits(1000), "", ""});
            QFAIL("the payment was stored beside the held contract");
        } catch (const KelvorError &e) {
            chyba = e;
        }
        const qint64 trvalo = cas.elapsed();
        zastavena.reset();
        QCOMPARE(chyba.Number, Chyba::Zamek);
        QCOMPARE(chyba.Description, QString(Chyba::DrziJinaStanice));
        QVERIFY2(trvalo >= mez - 100 && trvalo < 2 * mez, qPrintable(QString::number(trvalo)));
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=502"), QString("0"));
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt(), 0);
    }

    // Reversed documents that converted data still link to their contract do not count.
    void soucetBezStornovanych()
    {
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 1, "2025-01-10", 1, 500, 100, "1000");
        DataPlateb::platba("F_PrijDokl", 2, "2025-01-11", 2, 500, 100, "5000", 1);
        DataPlateb::platba("F_PrijDokl", 3, "2025-01-12", -1, 500, 100, "40.5");
        DataPlateb::platba("F_VydDokl", 4, "2025-01-13", 1, 500, 100, "200");
        DataPlateb::platba("F_VydDokl", 5, "2025-01-14", 2, 500, 100, "300", 1);
        DataPlateb::platba("F_PrijDokl", 6, "2025-01-15", 3, 502, 100, "700");
        QCOMPARE(SoucetPlateb(db(), 500).toSqlText(), QString("840.5"));
    }

    // The composed name and tour are cut to their columns of 60 and 80 characters.
    void dlouheTexty()
    {
        DataPlateb data;
        const UdajePlatby u = NactiUdajePlatby(db(), 503, 13);
        QVERIFY(u.Jmeno.size() > 60);
        QVERIFY(u.Zajezd.size() > 80);
        UlozPlatbu(db(), u, {"P", dnes(), Currency::fromUnits(100), "", QString(51, 'x')});
        QSqlQuery q = db().OpenRecordset("select Jmeno, Zajezd, Pozn from F_PrijDokl where Inter=1000");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u.Jmeno.left(60));
        QCOMPARE(q.value(1).toString(), u.Zajezd.left(80));
        QCOMPARE(q.value(2).toString(), QString(50, 'x'));

        // An emoji as the last character that the column holds is stored whole.
        const QString emoji = QString::fromUtf16(u"\U0001F600");
        UdajePlatby e = u;
        e.Jmeno = QString(59, 'j') + emoji + "j";
        const UlozenaPlatba v = UlozPlatbu(db(), e, {"P", dnes(), Currency::fromUnits(100), "", QString(49, 'p') + emoji + "p"});
        q = db().OpenRecordset("select Jmeno, Pozn from F_PrijDokl where Inter=?", {v.Inter});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString(59, 'j') + emoji);
        QCOMPARE(q.value(1).toString(), QString(49, 'p') + emoji);
    }

    // A failing insert leaves the contract and the receipts' numbers as they were; the key, taken
    // before the save's transaction, stays unused.
    void selhani()
    {
        DataPlateb data;
        DataPlateb::platba("F_PrijDokl", 1000, "2025-01-05", 1, 502, 100, "10");
        const UdajePlatby u = NactiUdajePlatby(db(), 500, 10);
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozPlatbu(db(), u, {"P", dnes(), Currency::fromUnits(100), "", ""}));
        QCOMPARE(DataPlateb::castka("select Platba from K_Smlouva where Inter=500"), QString("0"));
        QCOMPARE(DataPlateb::castka("select DoplatekKc from K_Smlouva where Inter=500"), QString("24751"));
        QCOMPARE(DataPlateb::hodnota("select Inter from S_Param").toInt(), 1001);
        QCOMPARE(DataPlateb::hodnota("select count(*) from F_PrijDokl").toInt(), 1);
        const UlozenaPlatba v = UlozPlatbu(db(), u, {"P", dnes(), Currency::fromUnits(100), "", ""});
        QCOMPARE(doklad(DruhDokladu::Prijmovy, v.Inter), 2);
    }
};

QTEST_MAIN(TestPlatby)
#include "tst_platby.moc"
