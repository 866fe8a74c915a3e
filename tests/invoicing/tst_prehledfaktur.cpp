#include <QtTest>
#include <QSqlQuery>
#include <QSqlRecord>
#include "invoicing/data/PrehledFaktur.h"
#include "invoicing/frmPrehFa.h"
#include "core/data/Database.h"
#include "core/data/ZapisovacRadku.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"
#include "OdmitnutiZapisu.h"
#include "TestDatabaze.h"
#include "../contracts/VlaknoStanice.h"
#include <thread>

using namespace PrehledFaktur;

namespace {

struct Zaznam
{
    int Inter;
    int Rok;
    QString Cislo;
    QVariant Kc, Zaplaceno;
    QString Nazev;
    QDate Vystaveno, Splatno;
};

void vloz(Database &d, const Zaznam &f)
{
    d.Execute("insert into F_VyfA (Inter, Rok, Faktura, Kc, KcDan, Zaplaceno, Nazev, DVystav, DSplat, TypFa) "
              "values (?, ?, ?, ?, 0, ?, ?, ?, ?, 'S')",
              {f.Inter, f.Rok, f.Cislo, f.Kc, f.Zaplaceno, f.Nazev, f.Vystaveno, f.Splatno});
}

// Invoices of 2025 and 2026, one of them not issued yet.
void naplnFaktury(Database &d)
{
    d.Execute("update S_Param set Inter = 100");
    const QList<Zaznam> faktury = {
        {1, 2026, "9", 1234.5, 1000, "Abc Tours", QDate(2026, 2, 1), QDate(2026, 2, 15)},
        {2, 2026, "10", 5000, 0, "Čedok", QDate(2026, 3, 1), QDate(2026, 3, 15)},
        {3, 2026, " ", 1000.5, 1000.5, "xabc s.r.o.", QDate(2026, 1, 10), QDate(2026, 1, 24)},
        {4, 2025, "77", 800, 0, "O'Neil", QDate(2025, 6, 1), QDate(2025, 6, 15)},
        {5, 2026, "11", QVariant(), QVariant(), "Hotel Chrudim", QDate(), QDate()},
    };
    for (const Zaznam &f : faktury)
        vloz(d, f);
}

// The keys of the rows, as read (UTF-8) or as texts.
template <typename Radky>
QList<int> klice(const Radky &radky)
{
    QList<int> k;
    for (const auto &r : radky)
        k << r.split('\t').value(Inter).toInt();
    return k;
}

// The rows of the list as the grid shows them.
QStringList texty(Database &d, const Rozsah &r)
{
    QStringList t;
    const std::shared_ptr<ZdrojVysledku> radky = NactiPrehled(d, r);
    for (int i = 0; i < radky->pocet(); ++i)
        t << QString::fromUtf8(radky->radek(i));
    return t;
}

// The rows of both invoice tables, as text, to show that nothing changed.
QStringList obsah(Database &d)
{
    QStringList r;
    for (const QString &sql : {QString("select * from F_VyfA order by inter"),
                               QString("select * from F_VyfB order by inter, radek")}) {
        QSqlQuery q = d.OpenRecordset(sql);
        while (q.next()) {
            QStringList b;
            for (int i = 0; i < q.record().count(); ++i)
                b << q.value(i).toString();
            r << b.join('|');
        }
    }
    return r;
}

} // namespace

class TestPrehledFaktur : public QObject
{
    Q_OBJECT
private slots:
    // A list read again keeps the texts of the rows read before that did not change, also past an
    // invoice added on top, one changed and one gone; the rows are those of the database.
    void cteniZnovuSdiliRadky()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        const Rozsah vse{true, 2026, {}};
        const QStringList predTexty = texty(t.d(), vse);
        const std::shared_ptr<ZdrojVysledku> prvni = NactiPrehled(t.d(), vse);
        QList<QByteArray> pred;
        for (int i = 0; i < prvni->pocet(); ++i)
            pred << prvni->radek(i);
        QCOMPARE(pred.size(), predTexty.size());
        vloz(t.d(), {6, 2026, "12", 10, 0, "Nová", QDate(2026, 12, 1), QDate(2026, 12, 15)});
        t.d().Execute("update F_VyfA set Nazev = 'Jiná' where Inter = ?", {klice(predTexty).at(1)});
        t.d().Execute("delete from F_VyfA where Inter = ?", {klice(predTexty).at(3)});
        const std::shared_ptr<ZdrojVysledku> po =
            NactiPrehled(t.d(), vse, {int(pred.size()), [&](int i) { return pred.value(i); }});
        const QStringList poTexty = texty(t.d(), vse);
        QCOMPARE(po->pocet(), int(poTexty.size()));
        for (int i = 0; i < po->pocet(); ++i)
            QCOMPARE(QString::fromUtf8(po->radek(i)), poTexty[i]);
        QList<QByteArray> radkyPo;
        for (int i = 0; i < po->pocet(); ++i)
            radkyPo << po->radek(i);
        for (qsizetype i = 0; i < pred.size(); ++i) {
            const qsizetype j = radkyPo.indexOf(pred[i]);
            QCOMPARE(j >= 0 && radkyPo[j].isSharedWith(pred[i]), i != 1 && i != 3);
        }
    }

    // Invoices of one date, and under a selection those of one name, are listed by their key,
    // alike on both engines.
    void stejneKlice()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        for (int i : {4, 2, 3, 1})   // against the order of the keys
            vloz(t.d(), {i, 2026, QString::number(i), 10, 0, "Hotel", QDate(2026, 5, 1), QDate(2026, 5, 15)});
        vloz(t.d(), {5, 2026, "5", 10, 0, "Alfa", QDate(2026, 4, 1), QDate(2026, 4, 15)});
        QCOMPARE(klice(texty(t.d(), {true, 2026, {}})), (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(klice(texty(t.d(), {true, 2026, "Kc = 10"})), (QList<int>{5, 1, 2, 3, 4}));
    }

    // One year newest first, all years, the cells as the overview shows them.
    void seznam()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        const QStringList rok = texty(t.d(), {false, 2026, {}});
        // Newest issue date first, the one without a date last on both engines.
        QCOMPARE(klice(rok), QList<int>({2, 1, 3, 5}));
        QCOMPARE(klice(texty(t.d(), {true, 2026, {}})).size(), 5);
        QCOMPARE(klice(texty(t.d(), {false, 2025, {}})), QList<int>({4}));

        const QStringList r = rok.at(klice(rok).indexOf(1)).split('\t');
        QCOMPARE(r.size(), int(PocetSloupcu));
        QCOMPARE(r[Rok], QString("2026"));
        QCOMPARE(r[Faktura], QString("9"));
        QCOMPARE(r[Kc], QString("1234,50"));
        QCOMPARE(r[Zaplaceno], QString("1000,00"));
        QCOMPARE(r[Zbyva], QString("234,50"));
        QCOMPARE(r[DVystav], QString("01.02.2026"));
        QCOMPARE(r[DSplat], QString("15.02.2026"));
        QCOMPARE(r[TypFa], QString("S"));
        // No amounts and no dates: empty cells, nothing left to pay.
        for (const QString &radek : rok) {
            const QStringList b = radek.split('\t');
            if (b[Inter] == "5") {
                QCOMPARE(b[Kc], QString());
                QCOMPARE(b[Zbyva], QString("0,00"));
                QCOMPARE(b[DVystav], QString());
            }
        }
        QVERIFY(MaFaktury(t.d(), {false, 2025, {}}));
        QVERIFY(!MaFaktury(t.d(), {false, 2024, {}}));
    }

    // Nulls sort as SQLite sorts them, on the server too: an invoice without an issue date last
    // in the list (newest first), one without a company name first under a filter (by name).
    void nullyVPoradi()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        vloz(t.d(), {6, 2026, "12", 10, 0, QString(), QDate(2026, 4, 1), QDate()});
        t.d().Execute("update F_VyfA set Nazev = null where Inter = 6");
        QCOMPARE(klice(texty(t.d(), {false, 2026, {}})), QList<int>({6, 2, 1, 3, 5}));
        QCOMPARE(klice(texty(t.d(), {false, 2026, "kc >= 0 or kc is null"})), QList<int>({6, 1, 2, 5, 3}));
    }

    // A tab within a text is a blank in its cell: the cells after it stay in their columns; a
    // line break and a return stay within theirs.
    void tabulatorVTextu()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        vloz(t.d(), {1, 2026, "9", 10, 0, "Tab\tuvnitř", QDate(2026, 2, 1), QDate(2026, 2, 15)});
        t.d().Execute("update F_VyfA set Pozn = ?, Ulice = ?, Mesto = ? where Inter = 1",
                      {"řádek\nzalomený", "\t", "návrat\rvozíku\t"});
        const QStringList r = texty(t.d(), {false, 2026, {}}).value(0).split('\t');
        QCOMPARE(r.size(), int(PocetSloupcu));
        QCOMPARE(r[Nazev], QString("Tab uvnitř"));
        QCOMPARE(r[DVystav], QString("01.02.2026"));
        QCOMPARE(r[DSplat], QString("15.02.2026"));
        QCOMPARE(r[Pozn], QString("řádek\nzalomený"));
        QCOMPARE(r[Ulice], QString(" "));
        QCOMPARE(r[Mesto], QString("návrat\rvozíku "));
        QCOMPARE(r[Inter], QString("1"));
        QCOMPARE(r[TypFa], QString("S"));
    }

    // "Zbývá uhradit" selects by the value its cell shows, the difference of the two amounts each
    // rounded to hundredths, also for amounts of three or four places.
    void filtrZbyva_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("hodnota");
        for (const char *op : {"=", ">", "<", ">=", "<=", "<>"})
            for (const char *h : {"0", "0,01", "-0,01", "0,2", "100", "99999999999,99"})
                QTest::addRow("%s %s", op, h) << QString(op) << QString(h);
    }
    void filtrZbyva()
    {
        QFETCH(QString, op);
        QFETCH(QString, hodnota);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        const QList<std::pair<QString, QString>> castky = {
            {"0.006", "0.005"}, {"0.005", "0.006"}, {"0.005", "0"},  {"0", "0.005"},    {"0.0049", "0"},
            {"1000.3", "1000.1"}, {"0.015", "0"}, {"-0.005", "0"}, {"99999999999.99", "0"}, {"0.0051", "0.0149"},
            // Negative payments.
            {"0", "-100"}, {"0", "-0.005"},
        };
        for (int i = 0; i < castky.size(); ++i)
            vloz(t.d(), {i + 1, 2026, QString::number(i + 1), castky[i].first, castky[i].second, "F", QDate(2026, 2, 1),
                         QDate(2026, 2, 15)});
        const double mez = hodnota.replace(',', '.').toDouble();
        QList<int> cekane;
        for (const QString &radek : texty(t.d(), {true, 2026, {}})) {
            const QStringList b = radek.split('\t');
            const double v = QString(b[Zbyva]).replace(',', '.').toDouble();
            const bool plati = op == "=" ? v == mez : op == ">" ? v > mez : op == "<" ? v < mez : op == ">=" ? v >= mez
                               : op == "<=" ? v <= mez : v != mez;
            if (plati)
                cekane << b[Inter].toInt();
        }
        const Podminka p = PodminkaSloupce(Zbyva, op, hodnota, t.d().connection().driverName(), QDate(2026, 3, 15));
        QCOMPARE(p.Chyba, QString());
        QList<int> nalezene = klice(texty(t.d(), {true, 2026, p.Where}));
        std::sort(nalezene.begin(), nalezene.end());
        std::sort(cekane.begin(), cekane.end());
        QCOMPARE(nalezene, cekane);
    }

    void formule()
    {
        QCOMPARE(Formule({false, 2026, {}}), QString("rok=2026"));
        QCOMPARE(Formule({true, 2026, {}}), QString());
        QCOMPARE(Formule({false, 2026, "kc>1"}), QString("rok=2026 and (kc>1)"));
        QCOMPARE(Formule({true, 2026, "kc>1"}), QString("(kc>1)"));
    }

    // A filter on one column lists the invoices meeting it, by company name.
    void filtr_data()
    {
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("hodnota");
        QTest::addColumn<QList<int>>("klice");
        QTest::newRow("name begins") << int(Nazev) << "=" << "abc" << QList<int>{1};
        QTest::newRow("name contains") << int(Nazev) << "*" << "abc" << QList<int>{1, 3};
        QTest::newRow("Czech letters, any case") << int(Nazev) << "=" << "čED" << QList<int>{2};
        QTest::newRow("apostrophe") << int(Nazev) << "*" << "o'n" << QList<int>{4};
        QTest::newRow("balance > 0") << int(Zbyva) << ">" << "0" << QList<int>{1, 2, 4};
        QTest::newRow("amount >= 1000,50") << int(Kc) << ">=" << "1000,50" << QList<int>{1, 2, 3};
        QTest::newRow("amount * 800 is =") << int(Kc) << "*" << "800" << QList<int>{4};
        QTest::newRow("issued >= 1.2.2026") << int(DVystav) << ">=" << "1.2.2026" << QList<int>{1, 2};
        QTest::newRow("due on a day") << int(DSplat) << "=" << "15.6.2025" << QList<int>{4};
        QTest::newRow("year") << int(Rok) << "=" << "2025" << QList<int>{4};
    }
    void filtr()
    {
        QFETCH(int, sloupec);
        QFETCH(QString, op);
        QFETCH(QString, hodnota);
        QFETCH(QList<int>, klice);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        const Podminka p = PodminkaSloupce(sloupec, op, hodnota, t.d().connection().driverName(), QDate(2026, 3, 15));
        QCOMPARE(p.Chyba, QString());
        QCOMPARE(::klice(texty(t.d(), {true, 2026, p.Where})), klice);
    }

    // A blank with "*" looks for that text; a value that is no number or no date builds nothing.
    void filtrOperatoryAChyby()
    {
        const Podminka prazdna = PodminkaSloupce(Nazev, "*", " ", "QSQLITE", QDate(2026, 3, 15));
        QVERIFY(prazdna.Popis.contains("= "));
        QVERIFY(!prazdna.Where.contains("LIKE"));
        QVERIFY(!PodminkaSloupce(Kc, ">", "x", "QSQLITE", QDate(2026, 3, 15)).Chyba.isEmpty());
        QVERIFY(!PodminkaSloupce(DVystav, ">", "32.13.2026", "QSQLITE", QDate(2026, 3, 15)).Chyba.isEmpty());
    }

    // Only an invoice not issued goes, with its lines; an issued one and one that is gone stay said.
    void smazani()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        t.d().Execute("insert into F_VyfB (Inter, Radek, Pozn) values (3, 1, 'a'), (3, 2, 'b'), (1, 1, 'c')");
        SmazFakturu(t.d(), 3);
        QCOMPARE(t.d().Scalar("select count(*) from F_VyfA where inter=3").toInt(), 0);
        QCOMPARE(t.d().Scalar("select count(*) from F_VyfB where inter=3").toInt(), 0);
        QCOMPARE(t.d().Scalar("select count(*) from F_VyfB").toInt(), 1);

        const QStringList pred = obsah(t.d());
        for (int inter : {1, 3}) {
            try {
                SmazFakturu(t.d(), inter);
                QFAIL("deleted");
            } catch (const KelvorError &e) {
                QCOMPARE(e.Description, inter == 1 ? QString("Vystavenou fakturu nelze zrušit.")
                                                   : QString("Faktura již v přehledu není."));
            }
        }
        QCOMPARE(obsah(t.d()), pred);
    }

    // A failing header delete leaves the lines too.
    void smazaniSelze()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        t.d().Execute("insert into F_VyfB (Inter, Radek, Pozn) values (3, 1, 'a')");
        OdmitnutiZapisu odmitnuti(t.d(), "F_VyfA", "delete");
        const QStringList pred = obsah(t.d());
        QVERIFY_THROWS_EXCEPTION(KelvorError, SmazFakturu(t.d(), 3));
        QCOMPARE(obsah(t.d()), pred);
    }

    // The copy of last year's issued invoice: a new one of today, not issued, with all its lines.
    void kopie()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        d.Execute("insert into F_VyfA (Inter,Rok,Faktura,Kc,KcDan,ICO,DIC,Nazev,Jmeno,Ulice,Mesto,PSC,DVystav,DDan,"
                  "DSplat,Smlouva,KS,PredUcet,Ucet,KodB,Banka,FUhrady,ZpDopravy,Prijemce,MUrceni,Pozn,Sleva,"
                  "Zaplaceno,Zaloha,ZalohaKc,Skupina,TypFa,Registrace,DruhFa,iban,bic) values "
                  "(40,2025,'2025017',1210.5,210.5,'12345678','CZ12345678','Abc Tours','Jan Novák','Dlouhá 1',"
                  "'Praha','11000','2025-11-03','2025-11-03','2025-11-17','S-42','0308','19','123456789','0100',"
                  "'KB','Převodním příkazem','Osobně','Eva','Sklad','pozn.',5,1210.5,'Z1',100,'A','S','OR Praha',"
                  "'F','CZ6508000000192000145399','GIBACZPX')");
        d.Execute("insert into F_VyfB (Inter,Radek,Ident,Pozn,Mnozstvi,MJ,KcMJ,KcSleva,ProcDane,KcDan,Kc,Provedeni) "
                  "values (40,2,'Z1','Zájezd',2,'ks',500,475,21,199.5,1149.5,1), "
                  "(40,4,'P1','Pojištění',1,'ks',61,61,0,0,61,0)");
        const int k = KopirujFakturu(d, 40, QDate(2026, 3, 15));
        QVERIFY(k != 40 && k > 0);

        QSqlQuery puvodni = d.OpenRecordset("select * from F_VyfA where inter=40");
        QSqlQuery kopie = d.OpenRecordset("select * from F_VyfA where inter=?", {k});
        QVERIFY(puvodni.next() && kopie.next());
        const QHash<QString, QVariant> zmenene = {
            {"inter", k}, {"rok", 2026}, {"faktura", " "}, {"dvystav", QDate(2026, 3, 15)},
            {"ddan", QDate(2026, 3, 15)}, {"dsplat", QDate(2026, 3, 29)}, {"zaplaceno", 0},
            {"zaloha", QVariant()}, {"zalohakc", QVariant()}};
        const QSqlRecord rec = kopie.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QString sloupec = rec.fieldName(i).toLower();
            const QVariant v = kopie.value(i);
            if (!zmenene.contains(sloupec)) {
                QVERIFY2(v == puvodni.value(i), qPrintable(sloupec));
                continue;
            }
            const QVariant ma = zmenene.value(sloupec);
            if (!ma.isValid())
                QVERIFY2(v.isNull(), qPrintable(sloupec));
            else if (ma.typeId() == QMetaType::QDate)
                QCOMPARE(v.toDate(), ma.toDate());
            else if (sloupec == "zaplaceno")
                QCOMPARE(v.toDouble(), 0.0);
            else
                QCOMPARE(v.toString(), ma.toString());
        }
        QCOMPARE(obsahRadku(d, k), obsahRadku(d, 40));
        QCOMPARE(obsahRadku(d, k).size(), 2);

        // The copy is not issued: it can go at once.
        SmazFakturu(d, k);
        QCOMPARE(d.Scalar("select count(*) from F_VyfA").toInt(), 1);
        QCOMPARE(d.Scalar("select count(*) from F_VyfB").toInt(), 2);
    }

    // A copy of an invoice that is gone, or whose lines cannot be written, writes nothing.
    void kopieSelze()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        t.d().Execute("insert into F_VyfB (Inter, Radek, Pozn) values (1, 1, 'a')");
        const QStringList pred = obsah(t.d());
        QVERIFY_THROWS_EXCEPTION(KelvorError, KopirujFakturu(t.d(), 99, QDate(2026, 3, 15)));
        QCOMPARE(obsah(t.d()), pred);
        OdmitnutiZapisu odmitnuti(t.d(), "F_VyfB", "insert");
        QVERIFY_THROWS_EXCEPTION(KelvorError, KopirujFakturu(t.d(), 1, QDate(2026, 3, 15)));
        QCOMPARE(obsah(t.d()), pred);
    }

    // A copy asked for while another station deletes the invoice waits for the deletion and
    // then finds the invoice gone: never a copied header without its lines.
    void kopieBehemSmazani()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        naplnFaktury(t.d());
        t.d().Execute("insert into F_VyfB (Inter, Radek, Pozn, Kc) values (3, 1, 'a', 1000.5)");
        Transakce smazani(t.d());
        t.d().Execute("delete from F_VyfB where inter=3");
        t.d().Execute("delete from F_VyfA where inter=3");
        QString chyba;
        std::thread druhaStanice([&] {
            std::unique_ptr<Database> druha = t.otevri();
            try {
                KopirujFakturu(*druha, 3, QDate(2026, 3, 15));
            } catch (const KelvorError &e) {
                chyba = e.Description;
            }
        });
        // The server shows the copy waiting for the deletion's lock; SQLite keeps it out of its
        // write transaction until the deletion ends.
        bool ceka = true;
        if (t.d().engine() == Database::PostgreSQL) {
            std::unique_ptr<Database> dohled = t.otevri();
            ceka = dockejNaZamek(*dohled, 1, 30000);
        }
        smazani.commit();
        druhaStanice.join();
        QVERIFY(ceka);
        QCOMPARE(chyba, QString("Faktura již v přehledu není."));
        QCOMPARE(t.d().Scalar("select count(*) from F_VyfA where inter > 5").toInt(), 0);
        QCOMPARE(t.d().Scalar("select count(*) from F_VyfB").toInt(), 0);
    }

private:
    static QStringList obsahRadku(Database &d, int Inter)
    {
        QStringList r;
        QSqlQuery q = d.OpenRecordset("select Radek,Ident,Pozn,Mnozstvi,MJ,KcMJ,KcSleva,ProcDane,KcDan,Kc,Provedeni "
                                      "from F_VyfB where inter=? order by radek", {Inter});
        while (q.next()) {
            QStringList b;
            for (int i = 0; i < 11; ++i)
                b << q.value(i).toString();
            r << b.join('|');
        }
        return r;
    }
};

QTEST_MAIN(TestPrehledFaktur)
#include "tst_prehledfaktur.moc"
