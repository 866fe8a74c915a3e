#include <QtTest>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTableView>
#include <map>
#include "core/data/ZapisovacRadku.h"
#include "gridcontrol/ExportXlsx.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Chyby.h"
#include "helpers/CteniBunek.h"
#include "helpers/Currency.h"
#include "helpers/Prompt.h"
#include "BezChyby.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

namespace {

enum Sloupec { Klic, Nazev, Cena, Ok, Stav };

// Enough rows of the list for several blocks.
constexpr int PocetRadku = 12000;

QString nazev(int i)
{
    return QString("Zájezd do Řecka č. %1").arg(i);
}

// What a row of the list holds, and what the grid shows of it.
struct Radek
{
    QStringList bunky;
    bool zaskrtnuto = false;
    bool barevny = false;
    bool skryty = false;
};

// A long list read from a statement into the grid, as the lists read theirs (on the server row
// by row), every row written into blocks as it comes.
struct Seznam
{
    QWidget form;
    KelvorEdit *g;
    std::map<int, Radek> radky;   // by key

    Seznam(Database &d, bool zaskrtavaci)
    {
        d.Execute("create table T (inter integer, nazev varchar(40), cena " + d.nazevTypu(TypPole::Currency) +
                  ", ok smallint)");
        d.Execute("insert into T (inter, nazev, cena, ok) "
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                  "select i, 'Zájezd do Řecka č. ' || i, i + 0.5, i % 3 from n",
                  {PocetRadku});
        form.resize(700, 400);
        g = new KelvorEdit(&form);
        g->setObjectName("PEdit");
        g->setGeometry(0, 0, 700, 400);
        g->setRedraw(false);
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(5);
        g->SetCol(Klic, "Klíč", 0, "S", "T.inter", "N", 0, "", false, false, false);
        g->SetCol(Nazev, "Název", 3000, "L", "T.nazev", "C", 40);
        g->SetCol(Cena, "Cena", 1200, "R", "T.cena", "N", 10, "0.00");
        g->SetCol(Ok, "Ok", 600, "L", "T.ok", zaskrtavaci ? "Z" : "C", 1);
        g->SetCol(Stav, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
        g->setAddString("0\tPřidaný\t1,00\tA\tN");
        QSqlQuery q = d.OpenSeznam("select inter, nazev, cena, ok, 'X' from T order by inter");
        g->AddRows(std::make_shared<ZdrojVysledku>(
            std::move(q), std::vector<BunkaSeznamu>{{BunkaSeznamu::Text, 0},
                                                    {BunkaSeznamu::Text, 1},
                                                    {BunkaSeznamu::Castka, 2},
                                                    {BunkaSeznamu::AnoNe, 3},
                                                    {BunkaSeznamu::Text, 4}}));
        g->setRedraw(true);
        for (int i = 1; i <= PocetRadku; ++i)
            radky[i] = {{QString::number(i), nazev(i), QString::number(i) + ",50", i % 3 ? "A" : "N", "X"},
                        zaskrtavaci && i % 3 != 0};
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the window is not active");
    }
    QTableView *flg() const { return g->findChild<QTableView *>("flg"); }
    // The row now holding the key.
    int radek(int Klic) const { return g->NajdiRadek(Sloupec::Klic, QString::number(Klic)); }
    void stoj(int Klic, int Sloupec)
    {
        g->setRow(radek(Klic));
        g->setCol(Sloupec);
        flg()->setFocus();
    }
    // Typed key by key into whatever has the focus, as the editor takes it after the first.
    void pis(const QString &Text)
    {
        for (const QChar z : Text)
            QTest::keyClick(QApplication::focusWidget(), z.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Each row as the grid shows it where it now stands, against what it should hold; every key
    // once.
    QStringList rozdily() const
    {
        QStringList r;
        std::map<int, int> videno;
        const QAbstractItemModel *m = flg()->model();
        for (int i = 1; i < g->Rows(); ++i) {
            const int k = g->TMatrix(i, Klic).toInt();
            ++videno[k];
            const auto it = radky.find(k);
            if (it == radky.end()) {
                r << QString("row %1: key %2 unknown").arg(i).arg(k);
                continue;
            }
            const Radek &o = it->second;
            QStringList bunky;
            for (int c = 0; c < g->Cols(); ++c)
                bunky << g->TMatrix(i, c);
            const bool zaskrtnuto = m->index(i, Ok).data(Qt::UserRole + 1).toBool();
            const bool barevny = m->index(i, Cena).data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::red);
            if (bunky != o.bunky || zaskrtnuto != o.zaskrtnuto || barevny != o.barevny ||
                g->DeletedRow(i) != o.skryty || flg()->isRowHidden(i) != o.skryty)
                r << QString("row %1: %2 tick %3 colour %4 hidden %5").arg(i).arg(bunky.join('|')).arg(zaskrtnuto)
                         .arg(barevny).arg(g->DeletedRow(i));
        }
        for (const auto &[k, o] : radky)
            if (videno[k] != 1)
                r << QString("key %1 seen %2 times").arg(k).arg(videno[k]);
        return r;
    }
};

// A long list of tours and its cells, the same on either engine.
constexpr int DlouhySeznam = 100000;
const char *const Zajezdy = "select inter, nazev, cena from Z";
const std::vector<BunkaSeznamu> BunkyZajezdu{{BunkaSeznamu::Text, 0}, {BunkaSeznamu::Text, 1}, {BunkaSeznamu::Castka, 2}};

void vytvorZajezdy(Database &d, int Pocet)
{
    d.Execute("create table Z (inter integer, nazev varchar(40), cena " + d.nazevTypu(TypPole::Currency) + ")");
    d.Execute("insert into Z (inter, nazev, cena) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
              "select i, case i % 4 when 0 then 'Řím ' when 1 then 'rychlík ' when 2 then 'Čáp ' else 'Cesta ' end || i, "
              "i * 7 % 1000 + 0.25 from n",
              {Pocet});
}

// Row i of the list as the grid holds it, written here without any engine.
QString zajezd(int i)
{
    static const char *const nazvy[] = {"Řím ", "rychlík ", "Čáp ", "Cesta "};
    return RadekMrizky({QString::number(i), QString::fromUtf8(nazvy[i % 4]) + QString::number(i),
                        Currency::fromVariant(QString("%1.25").arg(i * 7 % 1000)).toDisplay()});
}

// A grid of the list's three columns in a form shown offscreen.
struct MrizkaZajezdu
{
    QWidget form;
    KelvorEdit *g = new KelvorEdit(&form);
    MrizkaZajezdu()
    {
        form.resize(500, 300);
        g->setGeometry(0, 0, 500, 300);
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(3);
        g->SetCol(0, "Klíč", 600, "R", "Z.inter", "N", 0);
        g->SetCol(1, "Název", 2000, "L", "Z.nazev", "C", 40);
        g->SetCol(2, "Cena", 1200, "R", "Z.cena", "N", 10, "0.00");
        form.show();
    }
    QStringList radky() const
    {
        QStringList r;
        for (int i = 1; i < g->Rows(); ++i)
            r << RadekMrizky({g->TMatrix(i, 0), g->TMatrix(i, 1), g->TMatrix(i, 2)});
        return r;
    }
};

// What a sheet exported from the grid holds: its cells and their texts.
QByteArray listSesitu(const KelvorEdit &g, const QString &Soubor)
{
    if (!VexEdit::ExportXlsx(g, Soubor).Chyba.isEmpty())
        return {};
    QByteArray obsah;
    for (const char *cast : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
        QProcess unzip;
        unzip.start("unzip", {"-p", Soubor, cast});
        unzip.waitForFinished();
        obsah += unzip.readAllStandardOutput();
    }
    return obsah;
}

} // namespace

class TestRadkySeznamu : public QObject
{
    Q_OBJECT
private slots:
    // Rows written into blocks read as written, each ended as a QByteArray is, past the writer
    // and whatever becomes of their neighbours: a row changed, copied or let go touches no other.
    void bloky()
    {
        QList<QByteArray> radky;
        QList<QByteArray> ocekavane;
        {
            BlokyRadku b;
            QCOMPARE(b.velikostBloku(), 0);
            b.pridej(QByteArrayView("první"));
            QCOMPARE(b.velikostBloku(), 4 * 1024);
            for (int i = 0; i < 20000; ++i) {
                const QString t = i % 2 ? QString("%1\tŽluťoučký kůň\t%1,00").arg(i) : QString();
                radky << (i % 3 ? b.pridej(QStringView(t)) : b.pridej(QByteArrayView(t.toUtf8())));
                ocekavane << t.toUtf8();
            }
            // Some 320 KB of rows: the blocks grew to their largest and stay there.
            QCOMPARE(b.velikostBloku(), 64 * 1024);
            const QByteArray dlouhy(100000, 'x');
            radky << b.pridej(QByteArrayView(dlouhy));
            ocekavane << dlouhy;
        }
        const QByteArray kopie = radky[1];
        radky[1].append("\tdalší");
        ocekavane[1].append("\tdalší");
        radky[3][0] = '#';
        ocekavane[3][0] = '#';
        radky.remove(5, 10000);
        ocekavane.remove(5, 10000);
        QCOMPARE(radky, ocekavane);
        QCOMPARE(kopie, QByteArray("1\tŽluťoučký kůň\t1,00"));
        for (const QByteArray &r : std::as_const(radky))
            QCOMPARE(r.constData()[r.size()], '\0');
        // The last row of a block holds it alone and may grow in place.
        QByteArray posledni = radky.takeAt(radky.size() - 2);
        radky.clear();
        posledni.append("!");
        QCOMPARE(posledni, ocekavane[ocekavane.size() - 2] + "!");
    }

    // A list of 100 000 rows whose reading is cut after its first screen (the form closed, a new
    // selection) and that is opened again at once: the second reading holds its own rows only, and
    // the connection takes the next statement; so too after a list let go while it read.
    void cteniPrerusene()
    {
        TestDatabaze t;
        Database &d = t.d();
        vytvorZajezdy(d, DlouhySeznam);
        MrizkaZajezdu m;
        const auto prvniObrazovka = [](int Precteno) { return Precteno < 30; };
        auto prvni = std::make_shared<ZdrojVysledku>(d.OpenSeznam(QString(Zajezdy) + " order by inter"), BunkyZajezdu,
                                                   DosavadniRadky(), prvniObrazovka);
        QCOMPARE(prvni->pocet(), 30);
        m.g->AddRows(prvni);
        QCOMPARE(m.g->TMatrix(30, 0), "30");

        m.g->setRows(1);
        m.g->AddRows(std::make_shared<ZdrojVysledku>(d.OpenSeznam(QString(Zajezdy) + " order by inter desc"), BunkyZajezdu));
        QCOMPARE(m.g->Rows(), DlouhySeznam + 1);
        for (int i = 1; i < m.g->Rows(); ++i)
            if (m.g->TMatrix(i, 0).toInt() != DlouhySeznam + 1 - i)
                QFAIL(qPrintable(QString("row %1: %2").arg(i).arg(m.g->TMatrix(i, 0))));
        QCOMPARE(d.Scalar("select count(*) from Z where inter > ?", {DlouhySeznam - 5}).toInt(), 5);

        {
            QSqlQuery q = d.OpenSeznam(QString(Zajezdy) + " order by inter");
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        QCOMPARE(d.Scalar("select max(inter) from Z").toInt(), DlouhySeznam);
    }

    // The shortest lists: none (on the server its statement ends with no row to read one by one)
    // and one row, and two with a statement sent at the first (the second taken off the
    // connection); a list cut at its last row or with a statement sent as it came (an event
    // handled meanwhile). Each holds its rows as written, in the grid too, and the connection
    // takes the next statement.
    void kratkeSeznamy_data()
    {
        QTest::addColumn<int>("pocet");
        QTest::addColumn<int>("prikaz");     // the row at which a statement is sent; 0 none
        QTest::addColumn<int>("zastavit");   // the row at which the reading stops; 0 none
        QTest::newRow("no row") << 0 << 0 << 0;
        QTest::newRow("one row") << 1 << 0 << 0;
        QTest::newRow("one row, cut at it") << 1 << 0 << 1;
        QTest::newRow("one row, a statement at it") << 1 << 1 << 0;
        QTest::newRow("two rows, a statement at the first") << 2 << 1 << 0;
    }
    void kratkeSeznamy()
    {
        QFETCH(int, pocet);
        QFETCH(int, prikaz);
        QFETCH(int, zastavit);
        TestDatabaze t;
        Database &d = t.d();
        vytvorZajezdy(d, 3);
        const QString seznam = QString(Zajezdy) + " where inter <= ? order by inter";
        int odpoved = 0;
        const auto prubeh = [&](int Precteno) {
            if (Precteno == prikaz)
                odpoved = d.Scalar("select count(*) from Z").toInt();
            return Precteno != zastavit;
        };
        std::shared_ptr<ZdrojVysledku> radky;
        BEZ_CHYBY(radky = std::make_shared<ZdrojVysledku>(d.OpenSeznam(seznam, {pocet}), BunkyZajezdu, DosavadniRadky(),
                                                          prubeh));
        const int precteno = zastavit > 0 ? zastavit : pocet;
        QCOMPARE(radky->pocet(), precteno);
        for (int i = 0; i < precteno; ++i)
            QCOMPARE(QString::fromUtf8(radky->radek(i)), zajezd(i + 1));
        QCOMPARE(odpoved, prikaz > 0 ? 3 : 0);
        // The next statement, then the list again into a grid, read whole, and another statement.
        int vsech = 0;
        BEZ_CHYBY(vsech = d.Scalar("select count(*) from Z").toInt());
        QCOMPARE(vsech, 3);
        MrizkaZajezdu m;
        BEZ_CHYBY(m.g->AddRows(std::make_shared<ZdrojVysledku>(d.OpenSeznam(seznam, {pocet}), BunkyZajezdu)));
        QCOMPARE(m.radky(), (QStringList{zajezd(1), zajezd(2)}.mid(0, pocet)));
        vsech = 0;
        BEZ_CHYBY(vsech = d.Scalar("select count(*) from Z").toInt());
        QCOMPARE(vsech, 3);
    }

    // A statement that an event handled during the reading sends (another window, a timer) finds
    // the connection free, and the list still ends whole; the rows coming meanwhile are no sign of
    // a lost connection.
    void prikazBehemCteni()
    {
        TestDatabaze t;
        Database &d = t.d();
        vytvorZajezdy(d, 20000);
        bool ztraceno = false;
        d.HlidejSpojeni([&] { ztraceno = true; });
        int odpoved = 0;
        QTimer casovac;
        casovac.setSingleShot(true);
        QObject::connect(&casovac, &QTimer::timeout,
                         [&] { odpoved = d.Scalar("select count(*) from Z where inter <= ?", {10}).toInt(); });
        const auto udalosti = [&](int Precteno) {
            if (Precteno == 1000)
                casovac.start(0);
            if (Precteno % 500 == 0)
                QCoreApplication::processEvents();
            return true;
        };
        auto radky = std::make_shared<ZdrojVysledku>(d.OpenSeznam(QString(Zajezdy) + " order by inter"), BunkyZajezdu,
                                                   DosavadniRadky(), udalosti);
        QCOMPARE(odpoved, 10);
        QCOMPARE(radky->pocet(), 20000);
        for (int i = 0; i < radky->pocet(); i += 997)
            QCOMPARE(QString::fromUtf8(radky->radek(i)), zajezd(i + 1));
        QCOMPARE(QString::fromUtf8(radky->radek(19999)), zajezd(20000));
        QCoreApplication::processEvents();
        QVERIFY(!ztraceno);
        QVERIFY(!d.Ztraceno());
    }

    // A session that ends while its list reads (the server gone down) ends the reading in that
    // failure, never in a short list, and the connection is known lost.
    void spojeniKonciBehemCteni()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        TestDatabaze t;
        Database &d = t.d();
        try {
            ZdrojVysledku radky(d.OpenSeznam("select n, repeat('ž', 100) || n, "
                                             "case when n = 50000 then pg_terminate_backend(pg_backend_pid()) end "
                                             "from generate_series(1, 100000) n order by n"),
                                {{BunkaSeznamu::Text, 0}, {BunkaSeznamu::Text, 1}});
            QFAIL(qPrintable(QString("%1 rows read, no failure").arg(radky.pocet())));
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description.section('\n', 0, 0), QString(Chyba::SpojeniPreruseno));
        }
        QVERIFY(d.Ztraceno());
    }

    // A list read row by row sorts, filters and exports as the same rows written without any
    // engine: so on the server as on SQLite.
    void jakoBezDatabaze()
    {
        TestDatabaze t;
        Database &d = t.d();
        constexpr int Pocet = 3000;
        vytvorZajezdy(d, Pocet);
        const auto nacti = [&](MrizkaZajezdu &m, const QString &Podminka) {
            m.g->setRows(1);
            m.g->AddRows(std::make_shared<ZdrojVysledku>(
                d.OpenSeznam(QString(Zajezdy) + (Podminka.isEmpty() ? QString() : " where " + Podminka) + " order by inter"),
                BunkyZajezdu));
        };
        MrizkaZajezdu seznam, cekany;
        const auto napln = [&](const std::function<bool(int)> &Vybrany) {
            cekany.g->setRows(1);
            for (int i = 1; i <= Pocet; ++i)
                if (Vybrany(i))
                    cekany.g->AddData(zajezd(i));
        };
        nacti(seznam, {});
        napln([](int) { return true; });
        QCOMPARE(seznam.radky(), cekany.radky());
        for (int sloupec : {1, 2, 1, 0}) {
            seznam.g->SortFlg(sloupec);
            cekany.g->SortFlg(sloupec);
            QCOMPARE(seznam.radky(), cekany.radky());
        }
        nacti(seznam, "nazev like '%7%' and cena > 500");
        napln([](int i) { return zajezd(i).section('\t', 1, 1).contains('7') && i * 7 % 1000 >= 500; });
        QVERIFY(cekany.g->Rows() > 100);
        QCOMPARE(seznam.radky(), cekany.radky());
        seznam.g->SortFlg(1);
        cekany.g->SortFlg(1);
        QTemporaryDir slozka;
        const QByteArray list = listSesitu(*seznam.g, slozka.filePath("seznam.xlsx"));
        QVERIFY(list.contains("<row"));
        QCOMPARE(list, listSesitu(*cekany.g, slozka.filePath("cekany.xlsx")));
    }

    void upravyPoRazeni_data()
    {
        QTest::addColumn<bool>("zaskrtavaci");
        QTest::newRow("check-box column") << true;
        QTest::newRow("text column") << false;
    }

    // A list read from a statement, its rows edited, ticked, coloured, deleted, hidden and added,
    // then sorted by a text, the other way, by an amount and back by its key: each row where the
    // sort put it carries its own cells, tick, colour and state, and the untouched rows read as
    // read.
    void upravyPoRazeni()
    {
        QFETCH(bool, zaskrtavaci);
        TestDatabaze t;
        ScriptedPrompt prompts;
        Seznam s(t.d(), zaskrtavaci);
        QCOMPARE(s.g->Rows(), PocetRadku + 1);

        for (int k : {5, 9000}) {
            s.stoj(k, Nazev);
            s.pis("Jiny " + QString::number(k));
            s.radky[k].bunky[Nazev] = "Jiny " + QString::number(k);
            s.radky[k].bunky[Stav] = "U";
        }
        if (zaskrtavaci) {
            for (int k : {3, 7}) {
                s.stoj(k, Ok);
                QTest::keyClick(s.flg(), Qt::Key_Space);
                Radek &r = s.radky[k];
                r.zaskrtnuto = !r.zaskrtnuto;
                r.bunky[Ok] = r.zaskrtnuto ? "A" : "N";
                r.bunky[Stav] = "U";
            }
        }
        s.stoj(11, Nazev);
        s.g->HighlightCols(Cena, Cena, 0x0000FF);
        s.radky[11].barevny = true;
        for (int k : {12, 7000}) {
            s.stoj(k, Nazev);
            QTest::keyClick(s.flg(), Qt::Key_Delete, Qt::ShiftModifier);
            s.radky[k].bunky[Stav] = "D";
            s.radky[k].zaskrtnuto = false;
            s.radky[k].skryty = true;
        }
        s.stoj(20, Nazev);
        s.g->HideRow();
        s.radky[20].skryty = true;
        QTest::mouseClick(s.g->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
        s.radky[0] = {{"0", "Přidaný", "1,00", "A", "N"}, zaskrtavaci};
        QCOMPARE(s.rozdily(), QStringList());

        for (int sloupec : {Nazev, Nazev, Cena, Klic}) {
            s.g->SortFlg(sloupec);
            QCOMPARE(s.rozdily(), QStringList());
        }
        for (int i = 1; i < s.g->Rows(); ++i)
            QCOMPARE(s.g->TMatrix(i, Klic), QString::number(i - 1));
    }
};

QTEST_MAIN(TestRadkySeznamu)
#include "tst_radkyseznamu.moc"
