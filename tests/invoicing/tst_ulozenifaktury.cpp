#include <QtTest>
#include <QSqlQuery>
#include <QSqlRecord>
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/data/DataFaktury.h"
#include "invoicing/data/SeznamyVyberu.h"
#include "invoicing/data/UlozeniFaktury.h"
#include "customers/data/Firmy.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"
#include "TestDatabaze.h"
#include "../contracts/VlaknoStanice.h"

using namespace RadekFaktury;

namespace {

// A line of invoice 500 as the grid holds it.
QStringList radek(int Cislo, const QString &Text, const QString &Cena = "100,00", const QString &Kod = {},
                  const QString &Varianta = {})
{
    QStringList r(PocetSloupcu);
    r[Ident] = Kod;
    r[Provedeni] = Varianta;
    r[Pozn] = Text;
    r[Mnozstvi] = "1,00";
    r[MJ] = "ks";
    r[KcMJ] = Cena;
    r[ProcDane] = "22";
    PrepoctiRadek(r, 0);
    r[RadekFaktury::Inter] = "500";
    r[Radek] = QString::number(Cislo);
    return r;
}

HlavickaFaktury hlavicka()
{
    HlavickaFaktury h;
    h.Inter = 500;
    h.Nazev = "Pekárna U Kočky";
    h.Jmeno = "Jan O'Neill";
    h.DVystav = QDate(2026, 3, 15);
    h.DSplat = QDate(2026, 3, 29);
    h.Kc = Currency::fromUnits(122);
    h.KcDan = Currency::fromUnits(22);
    h.ZalohaKc = Currency::fromRaw(125000);
    h.TypFa = "S";
    h.DruhFa = "F";
    h.Registrace = "Zapsána v OR";
    return h;
}

QVariant pole(Database &d, const QString &sloupec, int Inter = 500)
{
    return d.Scalar("select " + sloupec + " from F_VyfA where Inter = ?", {Inter});
}

QStringList radky(Database &d, int Inter = 500)
{
    QStringList r;
    QSqlQuery q = d.OpenRecordset("select Radek, Pozn, KcMJ, Provedeni from F_VyfB where Inter = ? order by Radek", {Inter});
    while (q.next())
        r << q.value(0).toString() + " " + q.value(1).toString() + " " + Currency::fromVariant(q.value(2)).toDisplay()
                + (q.value(3).isNull() ? "" : " p" + q.value(3).toString());
    return r;
}

// A header whose every field holds a value of its own, other in each variant v (1, 2), so that
// a value written into another column shows.
HlavickaFaktury plnaHlavicka(int v)
{
    const QString n = QString::number(v);
    HlavickaFaktury h;
    h.Inter = 500;
    h.Faktura = "F" + n;
    h.Ico = "1234567" + n;
    h.Dic = "CZ1234567" + n;
    h.Nazev = "Název " + n;
    h.Jmeno = "Jméno " + n;
    h.Ulice = "Ulice " + n;
    h.Mesto = "Město " + n;
    h.Psc = "6020" + n;
    h.DVystav = QDate(2026, 3, v);
    h.DDan = QDate(2026, 4, v);
    h.DSplat = QDate(2026, 5, v);
    h.Smlouva = "Smlouva " + n;
    h.Ks = "KS " + n;
    h.PredUcet = "19-" + n;
    h.Ucet = "12345" + n;
    h.KodB = "010" + n;
    h.Banka = "Banka " + n;
    h.FUhrady = "Úhrada " + n;
    h.ZpDopravy = "Doprava " + n;
    h.Prijemce = "Příjemce " + n;
    h.MUrceni = "Místo " + n;
    h.Pozn = "Poznámka " + n;
    h.Sleva = 10 + v;
    h.Zaloha = "Záloha " + n;
    h.ZalohaKc = Currency::fromRaw(1000000 * v + 1);
    h.Kc = Currency::fromRaw(20000000 * v + 2);
    h.KcDan = Currency::fromRaw(3000000 * v + 3);
    h.Skupina = "Sk " + n;
    h.TypFa = v == 1 ? "S" : "K";
    h.Registrace = "Registrace " + n;
    h.DruhFa = v == 1 ? "F" : "Z";
    h.Iban = "IBAN " + n;
    h.Bic = "BIC " + n;
    return h;
}

// Every column of invoice 500 as "name=value", in the table's order: amounts in ten-thousandths,
// NULL as "NULL".
QStringList celaHlavicka(Database &d)
{
    QStringList r;
    QSqlQuery q = d.OpenRecordset("select * from F_VyfA where Inter = 500");
    if (!q.next())
        return r;
    for (const SloupecDef &s : najdiTabulku("F_VyfA")->sloupce) {
        const QVariant v = q.value(s.nazev);
        QString t;
        if (v.isNull())
            t = "NULL";
        else if (s.typ == TypPole::Date)
            t = v.toDate().toString(Qt::ISODate);
        else if (s.typ == TypPole::Currency)
            t = QString::number(Currency::fromVariant(v).raw());   // to the last of four decimals
        else
            t = v.toString();
        r << s.nazev + "=" + t;
    }
    return r;
}

int citac(Database &d)
{
    return d.Scalar("select Faktura from S_Param").toInt();
}

} // namespace

class TestUlozeniFaktury : public QObject
{
    Q_OBJECT
private slots:
    // The first save inserts the header with its year, nothing paid and the registration; the
    // next updates it, keeps those three and replaces the lines.
    void novaAUprava()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        FixedClock hodiny(QDate(2026, 12, 31));
        HlavickaFaktury h = hlavicka();
        UlozFakturu(d, h, {radek(1, "Ubytování 'Na Skalce'", "12,50"), radek(2, "Doprava"), radek(4, "Pojištění")},
                    true);
        QCOMPARE(pole(d, "Rok").toInt(), 2026);
        QCOMPARE(Currency::fromVariant(pole(d, "Zaplaceno")), Currency());
        QCOMPARE(pole(d, "Registrace").toString(), "Zapsána v OR");
        QCOMPARE(pole(d, "Jmeno").toString(), "Jan O'Neill");
        QCOMPARE(pole(d, "DVystav").toDate(), QDate(2026, 3, 15));
        QVERIFY(pole(d, "DDan").isNull());
        QCOMPARE(Currency::fromVariant(pole(d, "ZalohaKc")), Currency::fromRaw(125000));
        QCOMPARE(pole(d, "TypFa").toString(), "S");
        QCOMPARE(radky(d), (QStringList{"1 Ubytování 'Na Skalce' 12,50", "2 Doprava 100,00", "4 Pojištění 100,00"}));
        QCOMPARE(Currency::fromVariant(d.Scalar("select Kc from F_VyfB where Radek = 1")), Currency::fromRaw(125000));

        // A year later: the year, the paid sum and the registration stay; the type shown none
        // keeps "S"; line 2 deleted in the grid is gone.
        d.Execute("update F_VyfA set Zaplaceno = 50 where Inter = 500");
        FixedClock pozdeji(QDate(2027, 1, 5));
        h.Nazev = "Pekárna a cukrárna";
        h.Registrace = "jiná";
        h.TypFa.clear();
        h.DDan = QDate(2027, 1, 5);
        UlozFakturu(d, h, {radek(1, "Ubytování", "12,50"), radek(4, "Pojištění"), radek(5, "Průvodce", "")}, false);
        QCOMPARE(d.Scalar("select count(*) from F_VyfA").toInt(), 1);
        QCOMPARE(pole(d, "Rok").toInt(), 2026);
        QCOMPARE(Currency::fromVariant(pole(d, "Zaplaceno")), Currency::fromUnits(50));
        QCOMPARE(pole(d, "Registrace").toString(), "Zapsána v OR");
        QCOMPARE(pole(d, "Nazev").toString(), "Pekárna a cukrárna");
        QCOMPARE(pole(d, "TypFa").toString(), "S");
        QCOMPARE(pole(d, "DDan").toDate(), QDate(2027, 1, 5));
        QCOMPARE(radky(d), (QStringList{"1 Ubytování 12,50", "4 Pojištění 100,00", "5 Průvodce 0,00"}));

        // No live lines: the header stays, the lines go.
        UlozFakturu(d, h, {}, false);
        QCOMPARE(radky(d), QStringList());
        QCOMPARE(d.Scalar("select count(*) from F_VyfA").toInt(), 1);
    }

    // The sum of several lines at the largest amount lies beyond what a real of SQLite holds to
    // four places; it reads back as it was stored. The totals are the lines' sums, VAT included.
    void velkySoucet()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        QList<QStringList> r;
        for (int i = 1; i <= 6; ++i)
            r << radek(i, "Položka", "99 999 999 999,99");
        UlozFakturu(d, hlavicka(), r, true);
        QCOMPARE(Currency::fromVariant(pole(d, "Kc")).toSqlText(), QString("731999999999.94"));
        QCOMPARE(Currency::fromVariant(pole(d, "KcDan")), Currency::fromUnits(132'000'000'000));
        QCOMPARE(NactiHlavickuFaktury(d, 500)->Kc, Currency::fromRaw(7'319'999'999'999'400));
    }

    // Every column of the header is written from its own field, by the first save and by an
    // update with every value changed; year, paid sum and registration stay the first save's.
    // The totals are the lines' sums: the second discount recomputes the line.
    void kazdySloupec()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        auto ocekavano = [](int v) {
            const QString n = QString::number(v);
            return QStringList{"Inter=500", "Rok=2026", "Faktura=F" + n,
                               QString("Kc=") + (v == 1 ? "1220000" : "1073600"),
                               QString("KcDan=") + (v == 1 ? "220000" : "193600"),
                               "ICO=1234567" + n, "DIC=CZ1234567" + n, "Nazev=Název " + n, "Jmeno=Jméno " + n,
                               "Ulice=Ulice " + n, "Mesto=Město " + n, "PSC=6020" + n, "DVystav=2026-03-0" + n,
                               "DDan=2026-04-0" + n, "DSplat=2026-05-0" + n, "Smlouva=Smlouva " + n, "KS=KS " + n,
                               "PredUcet=19-" + n, "Ucet=12345" + n, "KodB=010" + n, "Banka=Banka " + n,
                               "FUhrady=Úhrada " + n, "ZpDopravy=Doprava " + n, "Prijemce=Příjemce " + n,
                               "MUrceni=Místo " + n, "Pozn=Poznámka " + n, "Sleva=1" + n, "Zaplaceno=0",
                               "Zaloha=Záloha " + n, "ZalohaKc=" + QString::number(1000000 * v + 1),
                               "Skupina=Sk " + n, QString("TypFa=") + (v == 1 ? "S" : "K"), "Registrace=Registrace 1",
                               QString("DruhFa=") + (v == 1 ? "F" : "Z"), "iban=IBAN " + n, "bic=BIC " + n};
        };
        {
            FixedClock hodiny(QDate(2026, 3, 1));
            UlozFakturu(d, plnaHlavicka(1), {radek(1, "A")}, true);
        }
        QCOMPARE(celaHlavicka(d), ocekavano(1));
        FixedClock pozdeji(QDate(2027, 1, 5));
        UlozFakturu(d, plnaHlavicka(2), {radek(1, "A")}, false);
        QCOMPARE(celaHlavicka(d), ocekavano(2));
    }

    // An invoice read and saved as read keeps every stored value, which the editor's fields and
    // cells hold otherwise: NULLs, amounts of four decimals, a line's amount that its price as
    // shown would not give. A quantity changed recomputes that line's amount and VAT alone.
    void ulozenaJakoPrectena()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        d.Execute("insert into F_VyfA (Inter) values (800)");
        d.Execute("insert into F_VyfB (Inter, Radek) values (800, 1)");
        d.Execute("insert into F_VyfB (Inter, Radek, Ident, Provedeni, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, "
                  "Kc) values (800, 2, 'K1', 3, 'Taxa', 3, 'ks', 0.3333, 0.3333, 22, 0.2233, 1.0001)");
        // Each row as column=value.
        const auto vse = [&d](const char *Tabulka) {
            QList<QMap<QString, QString>> out;
            QSqlQuery q = d.OpenRecordset(QString("select * from ") + Tabulka + " where Inter=800 order by 1, 2");
            while (q.next()) {
                QMap<QString, QString> r;
                for (int i = 0; i < q.record().count(); ++i)
                    r.insert(q.record().fieldName(i).toLower(), q.value(i).isNull() ? "NULL" : q.value(i).toString());
                out << r;
            }
            return out;
        };
        const auto hlavicka = vse("F_VyfA"), polozky = vse("F_VyfB");
        UlozFakturu(d, *NactiHlavickuFaktury(d, 800), NactiRadkyFaktury(d, 800), false);
        QCOMPARE(vse("F_VyfA"), hlavicka);
        QCOMPARE(vse("F_VyfB"), polozky);

        QList<QStringList> r = NactiRadkyFaktury(d, 800);
        r[1][Mnozstvi] = "2,00";
        PrepoctiRadek(r[1], 0);
        UlozFakturu(d, *NactiHlavickuFaktury(d, 800), r, false);
        auto zmenene = vse("F_VyfB"), ocekavane = polozky;
        for (const char *c : {"mnozstvi", "kcdan", "kc"}) {
            zmenene[1].remove(c);
            ocekavane[1].remove(c);
        }
        QCOMPARE(zmenene, ocekavane);
        QCOMPARE(Currency::fromVariant(d.Scalar("select Kc from F_VyfB where Inter=800 and Radek=2")),
                 Currency::fromRaw(6600));   // 2 x 0,33 as shown
    }

    // Under automatic numbering a save keeps the number, also one issued at another station
    // since this one read the invoice, and hands back what is stored; a typed number is written.
    void cisloPriUlozeni()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        FixedClock hodiny(QDate(2026, 3, 15));
        d.Execute("update S_Param set Faktura = 12");
        HlavickaFaktury h = hlavicka();
        QCOMPARE(UlozFakturu(d, h, {radek(1, "A")}, true), QString(""));
        QCOMPARE(pole(d, "Faktura").toString(), QString(""));
        {
            auto jina = t.otevri();
            QCOMPARE(VystavFakturu(*jina, 500), 12);
        }
        h.Nazev = "Nový název";
        QCOMPARE(UlozFakturu(d, h, {radek(1, "A")}, false), QString("12"));
        QCOMPARE(pole(d, "Faktura").toString(), QString("12"));
        QCOMPARE(pole(d, "Nazev").toString(), QString("Nový název"));

        h.Faktura = " 2026/7";
        QCOMPARE(UlozFakturu(d, h, {radek(1, "A")}, false), QString(" 2026/7"));
        QCOMPARE(pole(d, "Faktura").toString(), QString(" 2026/7"));
    }

    // Lines the save refuses: nothing is written, the message says why.
    void odmitnuteRadky_data()
    {
        QTest::addColumn<QStringList>("spatny");
        QTest::addColumn<QString>("zprava");   // empty: saved
        QTest::newRow("code, no variant") << radek(3, "Stan", "10,00", "ST1", " ")
                                           << "Pozor! Pokud je naveden kód zboží je nutné zadat provední";
        QTest::newRow("code, variant 0") << radek(3, "Stan", "10,00", "ST1", "0") << QString();
        QTest::newRow("variant no number") << radek(3, "Stan", "10,00", "ST1", "x")
                                            << "Řádek 3: Pole „Provedení“ musí obsahovat celé číslo od 0 do 255.";
        QTest::newRow("price no number") << radek(3, "Stan", "deset") << "Řádek 3: Pole „Cena“ neobsahuje platnou částku.";
    }
    void odmitnuteRadky()
    {
        QFETCH(QStringList, spatny);
        QFETCH(QString, zprava);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        const QList<QStringList> r{radek(1, "Doprava"), spatny};
        QCOMPARE(KontrolaRadkuFaktury(r).isEmpty(), !zprava.startsWith("Pozor"));
        try {
            UlozFakturu(d, hlavicka(), r, true);
            QVERIFY2(zprava.isEmpty(), "saved");
            QCOMPARE(radky(d), (QStringList{"1 Doprava 100,00", "3 Stan 10,00 p0"}));
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, zprava);
            QCOMPARE(d.Scalar("select count(*) from F_VyfA").toInt(), 0);
            QCOMPARE(d.Scalar("select count(*) from F_VyfB").toInt(), 0);
        }
    }

    // A statement that fails at the third line leaves everything as before the save; an
    // update of an invoice deleted elsewhere writes no line without its header.
    void selhani()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        const QList<QStringList> spatne{radek(1, "A"), radek(2, "B"), radek(1, "C")};
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozFakturu(d, hlavicka(), spatne, true));
        QCOMPARE(d.Scalar("select count(*) from F_VyfA").toInt(), 0);
        QCOMPARE(d.Scalar("select count(*) from F_VyfB").toInt(), 0);

        UlozFakturu(d, hlavicka(), {radek(1, "A")}, true);
        HlavickaFaktury h = hlavicka();
        h.Nazev = "jiný";
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozFakturu(d, h, spatne, false));
        QCOMPARE(pole(d, "Nazev").toString(), "Pekárna U Kočky");
        QCOMPARE(radky(d), QStringList{"1 A 100,00"});

        d.Execute("delete from F_VyfA");
        try {
            UlozFakturu(d, h, {radek(1, "A"), radek(2, "B")}, false);
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, "Faktura byla mezitím zrušena. Údaje nebyly uloženy.");
        }
        QCOMPARE(d.Scalar("select count(*) from F_VyfB where Inter = 500 and Radek = 2").toInt(), 0);
    }

    // Issuing in January an invoice saved last December: the counter's number unless an invoice
    // of this year has it, and this year as its year (last year's 12 stays the only 12 of 2025);
    // a refusal leaves the counter and the invoice as they were.
    void vystaveni_data()
    {
        QTest::addColumn<QString>("jina");     // the number of another invoice
        QTest::addColumn<int>("jinyRok");
        QTest::addColumn<QString>("vlastni");  // this invoice's number
        QTest::addColumn<bool>("smazana");
        QTest::addColumn<QString>("zprava");   // empty: issued as 12
        QTest::newRow("free") << "11" << 2026 << "" << false << "";
        QTest::newRow("blank number") << "11" << 2026 << "   " << false << "";
        QTest::newRow("12 this year") << "12" << 2026 << "" << false
                                      << "Faktura s číslem 12 již existuje. Změňte číselnou řadu v parametrech systému.";
        QTest::newRow("12 padded") << "  12" << 2026 << "" << false
                                   << "Faktura s číslem 12 již existuje. Změňte číselnou řadu v parametrech systému.";
        QTest::newRow("12 last year") << "12" << 2025 << "" << false << "";
        QTest::newRow("issued meanwhile") << "11" << 2026 << "7" << false << "Faktura již byla vystavena.";
        QTest::newRow("deleted meanwhile") << "11" << 2026 << "" << true << "Faktura byla mezitím zrušena.";
    }
    void vystaveni()
    {
        QFETCH(QString, jina);
        QFETCH(int, jinyRok);
        QFETCH(QString, vlastni);
        QFETCH(bool, smazana);
        QFETCH(QString, zprava);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        FixedClock hodiny(QDate(2026, 1, 10));
        d.Execute("update S_Param set Faktura = 12");
        d.Execute("insert into F_VyfA (Inter, Rok, Faktura) values (400, ?, ?)", {jinyRok, jina});
        if (!smazana)
            d.Execute("insert into F_VyfA (Inter, Rok, Faktura) values (500, 2025, ?)", {vlastni});
        try {
            QCOMPARE(VystavFakturu(d, 500), 12);
            QVERIFY2(zprava.isEmpty(), "issued");
            QCOMPARE(pole(d, "Faktura").toString(), "12");
            QCOMPARE(pole(d, "Rok").toInt(), 2026);
            QCOMPARE(citac(d), 13);
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, zprava);
            QCOMPARE(e.Number == Chyba::Duplicita, zprava.startsWith("Faktura s číslem"));
            QCOMPARE(citac(d), 12);
            if (!smazana) {
                QCOMPARE(pole(d, "Faktura").toString(), vlastni);
                QCOMPARE(pole(d, "Rok").toInt(), 2025);
            }
        }
    }

    // Two stations issuing at the same moment get two numbers.
    void dveStanice()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &a = t.d();
        FixedClock hodiny(QDate(2026, 1, 10));
        a.Execute("update S_Param set Faktura = 12");
        a.Execute("insert into F_VyfA (Inter, Rok) values (500, 2026), (501, 2026)");
        Transakce ta(a);
        QCOMPARE(VystavFakturu(a, 500), 12);
        VlaknoStanice b([&] {
            auto d = t.otevri();
            VystavFakturu(*d, 501);
        });
        // B waits for A's counter.
        const bool cekala = !b.skonci(500);
        ta.commit();
        QVERIFY(cekala);
        QVERIFY(b.skonci());
        QCOMPARE(b.chyba(), QString());
        QCOMPARE(pole(a, "Faktura", 501).toString(), "13");
        QCOMPARE(citac(a), 14);
    }

    // The pickers' lists: companies by name with Null cells empty; always the three accounts.
    void seznamy()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        QCOMPARE(SeznamFirem(d), QList<QStringList>());
        d.Execute("insert into F_Organ (Inter, ICO, Nazev, Jmeno, DIC, Ulice, Mesto, PSC, Sleva, PredUcet, Ucet, KodB) "
                  "values (1, '111', 'Čedok', 'Jana', 'CZ111', 'Na Příkopě 1', 'Praha', '11000', 10, '19', '123', '0100')");
        d.Execute("insert into F_Organ (Inter, Nazev) values (2, 'Chata')");
        d.Execute("insert into F_Organ (Inter, Nazev) values (3, 'Hotel')");
        const QList<QStringList> firmy = SeznamFirem(d);
        QCOMPARE(firmy.size(), 3);
        QCOMPARE(firmy[0], (QStringList{"111", "Čedok", "Jana", "CZ111", "Na Příkopě 1", "Praha", "11000", "10", "19",
                                        "123", "0100"}));
        QCOMPARE(firmy[1][VyberFirmy::Nazev], "Hotel");   // "ch" after "h"
        QCOMPARE(firmy[2], (QStringList{"", "Chata", "", "", "", "", "", "", "", "", ""}));

        d.Execute("update F_Majitel set PredUcet1 = '19', Ucet1 = '2001', KodB1 = '0800', Banka1 = 'Spořitelna', "
                  "Iban1 = 'CZ6508000000192000145399', Bic1 = 'GIBACZPX', Ucet3 = '77'");
        QCOMPARE(UctyMajitele(d), (QList<QStringList>{{"19", "2001", "0800", "Spořitelna", "CZ6508000000192000145399", "GIBACZPX"},
                                                      {"", "", "", "", "", ""},
                                                      {"", "77", "", "", "", ""}}));
        d.Execute("delete from F_Majitel");
        QCOMPARE(UctyMajitele(d), QList<QStringList>());
    }

    // Companies of one name are picked from in the order of their keys, alike on both engines.
    void seznamStejnychNazvu()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        for (int i : {4, 2, 3, 1})   // against the order of the keys
            d.Execute("insert into F_Organ (Inter, ICO, Nazev) values (?, ?, 'Hotel')", {i, QString::number(i)});
        d.Execute("insert into F_Organ (Inter, ICO, Nazev) values (5, '5', 'Alfa')");
        QStringList ica;
        for (const QStringList &r : SeznamFirem(d))
            ica << r[VyberFirmy::ICO];
        QCOMPARE(ica, (QStringList{"5", "1", "2", "3", "4"}));
    }

    // The quick-add writes the company with its second name line under a new key, and the
    // look-up of another invoice finds it; a refused insert writes nothing (on SQLite it spends
    // no key; on the server its key, drawn apart, is a gap).
    void pridaniFirmy()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        const int inter = d.Scalar("select Inter from S_Param").toInt();
        const Firma f{"12345678", "CZ12345678", "Zámek s.r.o.", "Jiří D'Arc", "Hradní 1", "Loket", "35733", 10};
        QCOMPARE(PridejFirmu(d, f), inter);
        const std::optional<QVariantMap> o = NajdiOdberatele(d, "12345678");
        QVERIFY(o);
        QCOMPARE(o->value("jmeno").toString(), "Jiří D'Arc");
        QCOMPARE(o->value("sleva").toInt(), 10);
        QCOMPARE(SeznamFirem(d).value(0).value(VyberFirmy::Jmeno), "Jiří D'Arc");

        // The next key is taken already: nothing written.
        d.Execute("insert into F_Organ (Inter, Nazev) values (?, 'obsazeno')", {inter + 1});
        QVERIFY_THROWS_EXCEPTION(KelvorError, PridejFirmu(d, {"999", {}, "Nová", {}, {}, {}, {}, 0}));
        QCOMPARE(d.Scalar("select Inter from S_Param").toInt(), inter + (TestDatabaze::postgres() ? 2 : 1));
        QVERIFY(!NajdiOdberatele(d, "999"));
    }
};

QTEST_GUILESS_MAIN(TestUlozeniFaktury)
#include "tst_ulozenifaktury.moc"
