/*
 * Tests the accommodation templates of a state, kept in F_Ubytovani, and the beds of a tour, kept
 * in K_Ubytovani, against a test database. A test writes its starting rows with plain SQL, calls
 * the load or save under test and reads the tables back. Rows travel as string lists indexed by
 * the constants of DefiniceUbytovani and LuzkaUbytovani. Several tests load rows, change the
 * tables through a second connection and then save, expecting either a refusal with nothing
 * written or a save that still fits. The bed tests build on tour 100 of the state IT, which has
 * three beds in "Hotel Roma".
 */
#include <QtTest>
#include "Ubytovani.h"
#include "BezChyby.h"
#include "TestDatabaze.h"
#include "helpers/KelvorError.h"
#include "participants/data/Ubytovani.h"
#include "catalogue/data/Zajezd.h"
#include <QSqlQuery>

// The templates of a state as "accommodation|unit|beds|extra beds" in their stored order.
static QStringList sablony(int Stat)
{
    // Ordered by Tridit, because the loop below relies on meeting the numbers in rising order.
    QSqlQuery q = db().OpenRecordset("select Tridit, Ubytovani, Jednotka, Luzka, Pristylky from F_Ubytovani "
                                     "where InterStat=? order by Tridit", {Stat});
    QStringList out;
    // The numbers must run 1, 2, 3 without a gap. Rows numbered 1 and 3 give just "Tridit 3", as n
    // is 2 at the second row, so every comparison with this list checks the numbering too.
    for (int n = 1; q.next(); ++n) {
        if (q.value(0).toInt() != n)
            return {"Tridit " + q.value(0).toString()};
        // A null would show as an empty part and not as 0, so the expected "|0" also proves that a
        // number was stored.
        out << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}.join('|');
    }
    return out;
}

// A template row in the column order of DefiniceUbytovani. Stav is "N" on a row the clerk added,
// and Klic holds the number under which the row is stored. Both are empty by default, and a row
// without a Klic is expected to be inserted even when it has no "N".
static QStringList radek(const QString &U, const QString &J, const QString &L, const QString &P = "0",
                         const QString &Stav = QString(), const QString &Klic = QString())
{
    return {U, J, L, P, Stav, Klic};
}

// A slot named with _data supplies the rows for the slot of the same name without it.
class TestUbytovani : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUbytovani> m_d;

    // Tour 102 of the state IT holds bed Tridit of "Hotel Roma" with a traveller for Od to Do.
    static void jinyZajezd(const QString &Stat, const QString &Ubytovani, int Tridit, int Zakaznik,
                           const QString &Od, const QString &Do)
    {
        // The state code is also the start of the tour code, so "IT" gives the tour IT-02, shown
        // as "IT-IT-02". The tour gets no dates of its own; the period stands on the bed.
        db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Typ) values (102, ?, ?, 'Jiný', 'Z')",
                     {Stat, Stat + "-02"});
        // The column do is quoted because the word is a keyword in SQL.
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak, Od, \"do\") "
                     "values (102, ?, 1, 'Pokoj 1', ?, ?, ?, ?)",
                     {Ubytovani, Tridit, Zakaznik, QDate::fromString(Od, "yyyy-MM-dd"), QDate::fromString(Do, "yyyy-MM-dd")});
    }
    // The stay of tour 100 covers the nights from 1 July to the morning of 7 July; the clash tests
    // are built around these two dates.
    static PobytZajezdu pobyt() { return {100, "IT", QDate(2025, 7, 1), QDate(2025, 7, 7)}; }
    // The customer column of each bed of "Hotel Roma".
    static QStringList zakaznici()
    {
        // Each bed becomes "name|customer key|mark". A free bed is " |0|", its name being a single
        // blank, and a bed held by another tour has the key 0 and the mark X.
        QStringList out;
        for (const QStringList &r : NactiLuzka(db(), pobyt(), "Hotel Roma").Radky)
            out << r[LuzkaUbytovani::Zakaznik] + "|" + r[LuzkaUbytovani::InterZak] + "|" + r[LuzkaUbytovani::Cizi];
        return out;
    }

private slots:
    // Runs for each data row as well, so each row starts from the same fresh database.
    void init() { m_d = std::make_unique<DataUbytovani>(); }
    void cleanup() { m_d.reset(); }

    // Units numbered to the width of their count; no units below 1.
    void generovani_data()
    {
        QTest::addColumn<int>("pocet");
        QTest::addColumn<QStringList>("jednotky");
        // Twelve needs two digits, so the names run from "Pokoj 01" to "Pokoj 12"; nine units need
        // one digit and get no zero.
        QStringList dvanact;
        for (int i = 1; i <= 12; ++i)
            dvanact << QString("Pokoj %1").arg(i, 2, 10, QChar('0'));
        QTest::newRow("12") << 12 << dvanact;
        QTest::newRow("9") << 9 << QStringList{"Pokoj 1", "Pokoj 2", "Pokoj 3", "Pokoj 4", "Pokoj 5", "Pokoj 6",
                                               "Pokoj 7", "Pokoj 8", "Pokoj 9"};
        // A count of 0 or below gives an empty list and no error.
        QTest::newRow("0") << 0 << QStringList{};
        QTest::newRow("-3") << -3 << QStringList{};
    }
    void generovani()
    {
        QFETCH(int, pocet);
        QFETCH(QStringList, jednotky);
        // The number is put straight after the given text, so the blank in "Pokoj " belongs to the
        // argument.
        const QList<QStringList> r = GenerujUbytovani("Hotel Roma", "Pokoj ", pocet, 2, 0);
        QStringList j;
        for (const QStringList &x : r) {
            // The unit name is taken from the row itself, so this line checks the other columns:
            // the accommodation, 2 beds, 0 extra beds, no mark and no key. The names are compared
            // after the loop.
            QCOMPARE(x, radek("Hotel Roma", x[1], "2"));
            j << x[1];
        }
        QCOMPARE(j, jednotky);
    }

    // Leading numbers of cells: the whole part, no number 0.
    void celeCislo()
    {
        // Leading blanks are skipped and reading stops at the first character that is no digit, so
        // a point and a comma both cut the fraction off without rounding. Text without a number is
        // 0, while a minus sign is kept.
        QCOMPARE(CeleCislo("7"), 7);
        QCOMPARE(CeleCislo(" 7.9 lůžek"), 7);
        QCOMPARE(CeleCislo("2,5"), 2);
        QCOMPARE(CeleCislo("a"), 0);
        QCOMPARE(CeleCislo(""), 0);
        QCOMPARE(CeleCislo("-3"), -3);
    }

    // A save replaces the state's rows, numbered in order, clears the marks, and leaves other
    // states alone; loading gives them back.
    void ulozeni()
    {
        // The old rows of state 1 have the numbers 5 and 9, so a save that merely continued or
        // reused the numbering would be noticed. The row of state 2 must outlast the save.
        db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) values "
                     "(1, 5, 'Staré', 'S1', 1, 0), (1, 9, 'Staré', 'S2', 1, 0), (2, 1, 'Cizí', 'C1', 3, 1)");
        // The cells hold what a clerk may type: "7.6" is to be stored as 7, and the empty cell and
        // "a" as 0.
        QList<QStringList> r{radek("Hotel Roma", "Pokoj 1", "2", "1"), radek("Hotel Roma", "Pokoj 2", "7.6", "", "N"),
                             radek("Kemp", "Chatka", "a", "0", "N")};
        // None of the new rows has a key, so both stored rows go and all three are added. The list
        // of edited cells may be empty even though there are rows.
        const QList<QStringList> ulozene = UlozDefinici(db(), 1, "IT", NactiDefinici(db(), 1), r, {});
        QCOMPARE(sablony(1), (QStringList{"Hotel Roma|Pokoj 1|2|1", "Hotel Roma|Pokoj 2|7|0", "Kemp|Chatka|0|0"}));
        // The save returns what a new load would give, so the caller can pass it on as the loaded
        // state of the next save, as the last step of this test does.
        QCOMPARE(ulozene, NactiDefinici(db(), 1));
        QCOMPARE(sablony(2), QStringList{"Cizí|C1|3|1"});
        // The save also changes the caller's own rows: it clears the marks and fills in the keys.
        for (const QStringList &x : r)
            QCOMPARE(x[DefiniceUbytovani::Stav], QString());
        // Loaded rows carry the stored values, 7 and 0, and not the typed "7.6" and empty cell.
        QCOMPARE(NactiDefinici(db(), 1)[1], radek("Hotel Roma", "Pokoj 2", "7", "0", {}, "2"));
        QCOMPARE(r[2][DefiniceUbytovani::Klic], QString("3"));
        // An empty grid deletes the state's rows.
        r.clear();
        // The loaded state passed here has to be the one after the first save, because a save
        // compares it with the table.
        UlozDefinici(db(), 1, "IT", ulozene, r, {});
        QCOMPARE(sablony(1), QStringList{});
    }

    // The clerk's rows as he left them: a stored row writes the cells he changed (each column) and
    // its new number when it moved, through negative numbers so that no two rows meet on one
    // (a row inserted above stored ones, two rows swapped); a row added writes every column, one
    // taken out goes.
    void ulozeniZmen_data()
    {
        using namespace DefiniceUbytovani;
        QTest::addColumn<QList<int>>("poradi");     // the stored rows (0-based) in the clerk's order, -1 a new row
        QTest::addColumn<int>("sloupec");           // the clerk's edit of stored row 1 (P2); -1 none
        QTest::addColumn<QStringList>("ulozene");
        // P1, P2 and C1 move from 1, 2, 3 to 2, 3, 4. Writing 2 to P1 directly would meet P2,
        // which still has that number.
        QTest::newRow("inserted above two") << QList<int>{-1, 0, 1, 2} << -1
                                            << QStringList{"Hotel|Nový|3|0", "Hotel|P1|2|0", "Hotel|P2|2|1", "Kemp|C1|4|0"};
        QTest::newRow("two swapped") << QList<int>{1, 0, 2} << -1
                                     << QStringList{"Hotel|P2|2|1", "Hotel|P1|2|0", "Kemp|C1|4|0"};
        // With P2 gone, C1 moves from 3 to 2 and closes the gap.
        QTest::newRow("one taken out") << QList<int>{0, 2} << -1 << QStringList{"Hotel|P1|2|0", "Kemp|C1|4|0"};
        // From here each of the four columns is edited alone, so that a column left out of the
        // update shows.
        QTest::newRow("accommodation") << QList<int>{0, 1, 2} << int(Ubytovani)
                                       << QStringList{"Hotel|P1|2|0", "X|P2|2|1", "Kemp|C1|4|0"};
        QTest::newRow("unit") << QList<int>{0, 1, 2} << int(Jednotka)
                              << QStringList{"Hotel|P1|2|0", "Hotel|X|2|1", "Kemp|C1|4|0"};
        QTest::newRow("beds") << QList<int>{0, 1, 2} << int(Luzka)
                              << QStringList{"Hotel|P1|2|0", "Hotel|P2|9|1", "Kemp|C1|4|0"};
        QTest::newRow("extra beds") << QList<int>{0, 1, 2} << int(Pristylky)
                                    << QStringList{"Hotel|P1|2|0", "Hotel|P2|2|9", "Kemp|C1|4|0"};
        // The outer rows change places while P2 keeps the number 2, and its edited unit must still
        // land in P2.
        QTest::newRow("unit of a moved row") << QList<int>{2, 1, 0} << int(Jednotka)
                                             << QStringList{"Kemp|C1|4|0", "Hotel|X|2|1", "Hotel|P1|2|0"};
    }
    void ulozeniZmen()
    {
        using namespace DefiniceUbytovani;
        QFETCH(QList<int>, poradi);
        QFETCH(int, sloupec);
        QFETCH(QStringList, ulozene);
        db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) values "
                     "(1, 1, 'Hotel', 'P1', 2, 0), (1, 2, 'Hotel', 'P2', 2, 1), (1, 3, 'Kemp', 'C1', 4, 0)");
        // Kept unchanged beside r, because the save needs the rows as they were read to find
        // changes made elsewhere.
        const QList<QStringList> nactene = NactiDefinici(db(), 1);
        QList<QStringList> r;
        // Runs parallel to r: entry i lists the edited columns of row i and is empty for an
        // untouched or a new row.
        QList<QList<int>> upravene;
        for (int i : poradi) {
            r << (i < 0 ? radek("Hotel", "Nový", "3", "0", "N") : nactene[i]);
            upravene << QList<int>();
            // The test is on the stored row's index and not on its place in r, so the edit follows
            // P2 wherever the order puts it.
            if (i == 1 && sloupec >= 0) {
                // The number columns get "9", as a text there would be read as 0.
                r.last()[sloupec] = sloupec == Luzka || sloupec == Pristylky ? "9" : "X";
                upravene.last() << sloupec;
            }
        }
        QList<QStringList> vysledek;
        BEZ_CHYBY(vysledek = UlozDefinici(db(), 1, "IT", nactene, r, upravene));
        QCOMPARE(sablony(1), ulozene);
        QCOMPARE(vysledek, NactiDefinici(db(), 1));
        // After the save each key is the row's new number, counted from 1, so the same rows can be
        // edited and saved again.
        for (int i = 0; i < r.size(); ++i)
            QCOMPARE(r[i][Klic], QString::number(i + 1));
    }

    // Another station changed the state's rows after the form read them: the save is refused with
    // nothing written, so that the clerk's edit never lands in another unit's row.
    void jinaStanice_data()
    {
        // The statements that the other station runs between the load and the save.
        QTest::addColumn<QStringList>("mezitim");
        // The first row is parked on -1, so that the two never hold the same number at once.
        QTest::newRow("two swapped") << QStringList{"update F_Ubytovani set Tridit=-1 where InterStat=1 and Tridit=1",
                                                    "update F_Ubytovani set Tridit=1 where InterStat=1 and Tridit=2",
                                                    "update F_Ubytovani set Tridit=2 where InterStat=1 and Tridit=-1"};
        // The three rows that were read are untouched here; the extra row alone must lead to the
        // refusal.
        QTest::newRow("row added") << QStringList{"insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, "
                                                  "Luzka, Pristylky) values (1, 4, 'Kemp', 'C2', 1, 0)"};
        // Adding 10 takes 1 to 3 up to 11 to 13, clear of the numbers still in use while the
        // update runs, and frees 1 for the new row.
        QTest::newRow("inserted above") << QStringList{"update F_Ubytovani set Tridit=Tridit+10 where InterStat=1",
                                                       "insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, "
                                                       "Luzka, Pristylky) values (1, 1, 'Kemp', 'C0', 1, 0)"};
        // The number 2 exists again but belongs to another unit, so comparing numbers alone would
        // not notice the change.
        QTest::newRow("deleted and another at its place")
            << QStringList{"delete from F_Ubytovani where InterStat=1 and Tridit=2",
                           "insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) "
                           "values (1, 2, 'Kemp', 'C9', 1, 0)"};
        // The last four rows change one column each, as a difference in any of them must be enough
        // for a refusal.
        QTest::newRow("renamed") << QStringList{"update F_Ubytovani set Ubytovani='Hotel B' where InterStat=1 and Tridit=2"};
        QTest::newRow("unit") << QStringList{"update F_Ubytovani set Jednotka='P2b' where InterStat=1 and Tridit=2"};
        QTest::newRow("beds") << QStringList{"update F_Ubytovani set Luzka=5 where InterStat=1 and Tridit=2"};
        QTest::newRow("extra beds") << QStringList{"update F_Ubytovani set Pristylky=5 where InterStat=1 and Tridit=2"};
    }
    void jinaStanice()
    {
        using namespace DefiniceUbytovani;
        QFETCH(QStringList, mezitim);
        db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) values "
                     "(1, 1, 'Hotel', 'P1', 2, 0), (1, 2, 'Hotel', 'P2', 2, 1), (1, 3, 'Kemp', 'C1', 4, 0)");
        const QList<QStringList> nactene = NactiDefinici(db(), 1);
        {
            // The second connection is used only within this block, so its changes are complete
            // before the save begins.
            auto druha = m_d->databaze.otevri();
            for (const QString &sql : mezitim)
                druha->Execute(sql);
        }
        // Taken after the other station's changes: a refused save must leave these rows and not
        // the ones first read.
        const QStringList druhe = sablony(1);
        QList<QStringList> r = nactene;
        // The clerk's work is one edited cell and one added row, so both an update and an insert
        // would show if they got through.
        r[1][Luzka] = "7";
        r.append(radek("Kemp", "C3", "1", "0", "N"));
        // The save works on r itself, and this copy proves that a refusal leaves its cells, marks
        // and keys alone.
        const QList<QStringList> puvodni = r;
        try {
            // Four entries for the four rows of r: only the second has an edited column.
            UlozDefinici(db(), 1, "IT", nactene, r, {{}, {Luzka}, {}, {}});
            QFAIL("saved");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Definice ubytování byla mezitím změněna na jiné stanici. Údaje nebyly uloženy."));
        }
        QCOMPARE(sablony(1), druhe);
        QCOMPARE(r, puvodni);
    }

    // The state register deleted the state (with its templates), or renamed it, after the
    // templates form read its templates: none, the clerk entering the first, or one whose beds he
    // edits. A deleted state's save is refused with nothing written; a renamed one keeps its
    // templates by its key.
    void stat_data()
    {
        QTest::addColumn<QStringList>("mezitim");
        QTest::addColumn<bool>("ulozena");   // the state's stored template edited, not a new one
        QTest::addColumn<bool>("ulozeno");
        // Without a stored template the first statement deletes nothing and the table is empty
        // before and after. The loaded and the stored rows then agree, so only a look into K_Staty
        // can reveal the loss.
        const QStringList smazan{"delete from F_Ubytovani where InterStat=2", "delete from K_Staty where Inter=2"};
        QTest::newRow("deleted") << smazan << false << false;
        QTest::newRow("deleted, a template edited") << smazan << true << false;
        // The form still passes the old code HR, but the key 2 is unchanged, and the save has to
        // go by the key.
        QTest::newRow("renamed") << QStringList{"update K_Staty set Stat='HRV' where Inter=2"} << false << true;
    }
    void stat()
    {
        QFETCH(QStringList, mezitim);
        QFETCH(bool, ulozena);
        QFETCH(bool, ulozeno);
        // The state is added here, so deleting it leaves the data of state 1 out of it.
        db().Execute("insert into K_Staty (Inter, Stat, Popis) values (2, 'HR', 'Chorvatsko')");
        if (ulozena)
            db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) "
                         "values (2, 1, 'Vila', 'A1', 1, 0)");
        const QList<QStringList> nactene = NactiDefinici(db(), 2);
        {
            auto druha = m_d->databaze.otevri();
            for (const QString &prikaz : mezitim)
                druha->Execute(prikaz);
        }
        // The new row and the edited one both end as "Vila|A1|2|0", so one expected value serves
        // both cases.
        QList<QStringList> r{radek("Vila", "A1", "2", "0", "N")};
        QList<QList<int>> upravene;
        if (ulozena) {
            r = nactene;
            r[0][DefiniceUbytovani::Luzka] = "2";
            upravene = {{DefiniceUbytovani::Luzka}};
        }
        const QList<QStringList> puvodni = r;
        // A save that returns must be one expected to succeed, and one that throws must be one
        // expected to fail; each branch checks its side of ulozeno.
        try {
            UlozDefinici(db(), 2, "HR", nactene, r, upravene);
            QVERIFY(ulozeno);
            QCOMPARE(sablony(2), QStringList{"Vila|A1|2|0"});
        } catch (const KelvorError &e) {
            QVERIFY(!ulozeno);
            // Where the template was deleted too, the message is still the one about the state, so
            // that check comes before the comparison of templates. The code in it is the one
            // passed in, as the row is gone.
            QCOMPARE(e.Description, QString("Stát „HR“ již v číselníku není."));
            QCOMPARE(sablony(2), QStringList());
            QCOMPARE(r, puvodni);
        }
    }

    // A row the columns cannot take is named, and nothing is deleted or written.
    void odmitnuti_data()
    {
        // An empty zprava means that the row is accepted.
        QTest::addColumn<QStringList>("spatny");
        QTest::addColumn<QString>("zprava");
        // The faulty row is the second one in the grid, and messages count rows from 1.
        QTest::newRow("300 lůžek") << radek("Hotel", "P", "300") << "Řádek 2: počet lůžek musí být 0 až 255.";
        // Extra beds share the range and the message of the beds.
        QTest::newRow("záporné přistýlky") << radek("Hotel", "P", "1", "-1") << "Řádek 2: počet lůžek musí být 0 až 255.";
        QTest::newRow("31 znaků") << radek("Hotel", QString(31, 'x'), "1") << "Řádek 2: text je delší než 30 znaků.";
        QTest::newRow("31 znaků v názvu") << radek(QString(31, 'x'), "P", "1") << "Řádek 2: text je delší než 30 znaků.";
        // The greatest values that still fit: 30 characters in both texts and 255 beds.
        QTest::newRow("30 znaků") << radek(QString(30, 'x'), QString(30, 'y'), "255") << "";
    }
    void odmitnuti()
    {
        QFETCH(QStringList, spatny);
        QFETCH(QString, zprava);
        db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) "
                     "values (1, 1, 'Staré', 'S1', 1, 0)");
        // The valid row stands first, so a save that checked each row only as it wrote it would
        // already have stored this one.
        QList<QStringList> r{radek("Hotel", "P1", "2", "0", "N"), spatny};
        // The check alone gives the plain message; the save adds to it that nothing was stored.
        QCOMPARE(KontrolaDefinice(r), zprava);
        try {
            UlozDefinici(db(), 1, "IT", NactiDefinici(db(), 1), r, {});
            QVERIFY(zprava.isEmpty());
            // The old row has no counterpart in r and goes, which leaves the two new ones.
            QCOMPARE(sablony(1).size(), 2);
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, zprava + " Údaje nebyly uloženy.");
            QCOMPARE(sablony(1), QStringList{"Staré|S1|1|0"});
            QCOMPARE(r[0][DefiniceUbytovani::Stav], QString("N"));
        }
    }

    // A failed insert rolls the delete back: the stored rows and the marks stay.
    void selhani()
    {
        db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) "
                     "values (1, 1, 'Staré', 'S1', 1, 0)");
        // Set up after the stored row is inserted, as it is meant to refuse inserts into this
        // table. It has to stay in scope until the save has been tried.
        OdmitnutiZapisu odmitnuti(db(), "F_Ubytovani", "insert", {}, "řádek odmítnut");
        QList<QStringList> r{radek("Hotel", "P1", "2", "0", "N")};
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozDefinici(db(), 1, "IT", NactiDefinici(db(), 1), r, {}));
        // The connection must be out of the transaction again, or later work would run inside the
        // failed one.
        QVERIFY(!db().inTransaction());
        QCOMPARE(sablony(1), QStringList{"Staré|S1|1|0"});
        QCOMPARE(r[0][DefiniceUbytovani::Stav], QString("N"));
    }

    // In use while a tour of the state holds a bed of the name until today or later.
    void vPouziti_data()
    {
        // A QVariant and not a QDate, so that a missing end can be passed as a null of the date
        // type.
        QTest::addColumn<QVariant>("konec");
        QTest::addColumn<QString>("stat");
        QTest::addColumn<bool>("vPouziti");
        // The test takes 10 March 2025 as today: an end on that day still counts, the day before
        // does not, and a bed without an end is not in use.
        QTest::newRow("dnes") << QVariant(QDate(2025, 3, 10)) << "IT" << true;
        QTest::newRow("zítra") << QVariant(QDate(2025, 3, 11)) << "IT" << true;
        QTest::newRow("včera") << QVariant(QDate(2025, 3, 9)) << "IT" << false;
        QTest::newRow("bez konce") << QVariant(QMetaType(QMetaType::QDate)) << "IT" << false;
        // The state asked about changes here; the tour itself stays in IT.
        QTest::newRow("jiný stát") << QVariant(QDate(2025, 3, 10)) << "XX" << false;
    }
    void vPouziti()
    {
        QFETCH(QVariant, konec);
        QFETCH(QString, stat);
        QFETCH(bool, vPouziti);
        // Only the first bed gets the end date, so one bed is enough to put the tour on the list.
        db().Execute("update K_Ubytovani set \"do\"=? where InterKat=100 and Tridit=1", {konec});
        const QStringList z = ZajezdyUbytovani(db(), stat, "Hotel Roma", QDate(2025, 3, 10));
        // Each entry is the state code, a hyphen and the tour code, so IT-01 of IT reads
        // "IT-IT-01".
        QCOMPARE(z, vPouziti ? QStringList{"IT-IT-01"} : QStringList{});
        QCOMPARE(ZajezdyUbytovani(db(), stat, "Hotel Neapol", QDate(2025, 3, 10)), QStringList{});
    }

    // The tours holding an accommodation by code, one without a code first on both engines.
    void zajezdyBezKodu()
    {
        // Database engines differ in where they sort a null, so the place of a tour without a code
        // needs its own check. It shows as "IT-" with nothing after the hyphen.
        db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Typ) values (103, 'IT', null, 'Bez kódu', 'Z')");
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, Tridit, InterZak, \"do\") "
                     "values (103, 'Hotel Roma', 1, 0, '2025-12-31')");
        // All three beds of tour 100 now match, yet the tour may be listed only once.
        db().Execute("update K_Ubytovani set \"do\"='2025-12-31' where InterKat=100");
        QCOMPARE(ZajezdyUbytovani(db(), "IT", "Hotel Roma", QDate(2025, 3, 10)), (QStringList{"IT-", "IT-IT-01"}));
    }

    // Another tour's bed with a traveller clashes when the periods share a night.
    void kolize_data()
    {
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QString>("ubytovani");
        QTest::addColumn<int>("tridit");
        QTest::addColumn<int>("zakaznik");
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("do_");
        QTest::addColumn<bool>("obsazeno");
        // Two periods clash when each begins before the other ends. Here the other one ends on 1
        // July, the day on which tour 100 arrives, so the bed is free again; the next row is the
        // same case at the departure.
        QTest::newRow("dotyk před") << "IT" << "Hotel Roma" << 2 << 14 << "2025-06-24" << "2025-07-01" << false;
        QTest::newRow("dotyk po") << "IT" << "Hotel Roma" << 2 << 14 << "2025-07-07" << "2025-07-14" << false;
        QTest::newRow("stejné") << "IT" << "Hotel Roma" << 2 << 14 << "2025-07-01" << "2025-07-07" << true;
        // The following four rows are the ways to overlap: over the end, over the start, wholly
        // inside and all around.
        QTest::newRow("začíná uvnitř") << "IT" << "Hotel Roma" << 2 << 14 << "2025-07-03" << "2025-07-10" << true;
        QTest::newRow("končí uvnitř") << "IT" << "Hotel Roma" << 2 << 14 << "2025-06-28" << "2025-07-03" << true;
        QTest::newRow("uvnitř") << "IT" << "Hotel Roma" << 2 << 14 << "2025-07-02" << "2025-07-05" << true;
        QTest::newRow("přesahuje") << "IT" << "Hotel Roma" << 2 << 14 << "2025-06-28" << "2025-07-10" << true;
        QTest::newRow("jiný stát") << "XX" << "Hotel Roma" << 2 << 14 << "2025-07-01" << "2025-07-07" << false;
        QTest::newRow("jiné ubytování") << "IT" << "Hotel Neapol" << 2 << 14 << "2025-07-01" << "2025-07-07" << false;
        // The customer 0 means an empty bed, which takes nothing from tour 100 even in the same
        // period.
        QTest::newRow("volné lůžko") << "IT" << "Hotel Roma" << 2 << 0 << "2025-07-01" << "2025-07-07" << false;
        // The hotel has three beds: number 3 must still clash, while number 4 has no counterpart
        // in tour 100.
        QTest::newRow("poslední lůžko") << "IT" << "Hotel Roma" << 3 << 14 << "2025-07-01" << "2025-07-07" << true;
        QTest::newRow("za lůžky") << "IT" << "Hotel Roma" << 4 << 14 << "2025-07-01" << "2025-07-07" << false;
    }
    void kolize()
    {
        QFETCH(QString, stat);
        QFETCH(QString, ubytovani);
        QFETCH(int, tridit);
        QFETCH(int, zakaznik);
        QFETCH(QString, od);
        QFETCH(QString, do_);
        QFETCH(bool, obsazeno);
        jinyZajezd(stat, ubytovani, tridit, zakaznik, od, do_);
        QStringList cekane{" |0|", " |0|", " |0|"};
        // Tridit counts from 1 and the list from 0. The bed shows the other tour's code and the
        // key 0, never the traveller who lies there.
        if (obsazeno)
            cekane[tridit - 1] = "Rezervace zájezdu IT-IT-02|0|X";
        QCOMPARE(zakaznici(), cekane);
    }

    // The grid's rows in unit order with names; an own traveller on a bed another tour took
    // is named and counts as without a bed.
    void luzka()
    {
        // Customer 10 lies on the first bed and 11 on the last, so the clash on bed 3 below
        // displaces just one of them.
        db().Execute("update K_Ubytovani set InterZak=10 where Tridit=1");
        db().Execute("update K_Ubytovani set InterZak=11 where Tridit=3");
        const LuzkaZajezdu l = NactiLuzka(db(), pobyt(), "Hotel Roma");
        QCOMPARE(l.Radky.size(), 3);
        // The columns are the accommodation, the unit's order, the unit, the name, the customer
        // key and the mark for another tour's bed.
        QCOMPARE(l.Radky[0], (QStringList{"Hotel Roma", "1", "Pokoj 1", "Novák Jan", "10", ""}));
        QCOMPARE(l.Vytlaceni, QList<int>{});
        // Bed 3 is still stored with customer 11, but the grid shows the reservation of the other
        // tour. Customer 11 is reported in Vytlaceni, so that he is not lost from view.
        jinyZajezd("IT", "Hotel Roma", 3, 14, "2025-07-01", "2025-07-07");
        QCOMPARE(zakaznici(), (QStringList{"Novák Jan|10|", " |0|", "Rezervace zájezdu IT-IT-02|0|X"}));
        QCOMPARE(NactiLuzka(db(), pobyt(), "Hotel Roma").Vytlaceni, QList<int>{11});
        // This load takes no accommodation name, yet it must agree with the grid: 10 has a bed,
        // and 11 is displaced and not counted in NaLuzku.
        const ObsazeniCestujicich o = NactiObsazeniCestujicich(db(), pobyt());
        QCOMPARE(o.NaLuzku, QSet<int>{10});
        QCOMPARE(o.Vytlaceni, QList<int>{11});
    }

    // Beds of one unit order and number come by unit and customer on both engines, neither in
    // the order written nor in its reverse; a bed without a unit order first.
    void luzkaJednohoMista()
    {
        // The beds of the fixture go first, so that the list below holds just the five written
        // here.
        db().Execute("delete from K_Ubytovani where InterKat=100");
        // Four beds share the unit order 1 and the number 1. "Pokoj A" occurs twice, so only the
        // customer decides there, and 11 is written before 10. "Apartmá" has the higher number 2
        // and must still come first for its missing unit order.
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) values "
                     "(100, 'Hotel Roma', 1, 'Pokoj B', 1, 0), (100, 'Hotel Roma', 1, 'Pokoj A', 1, 11), "
                     "(100, 'Hotel Roma', 1, 'Pokoj C', 1, 0), (100, 'Hotel Roma', 1, 'Pokoj A', 1, 10), "
                     "(100, 'Hotel Roma', null, 'Apartmá', 2, 0)");
        QStringList luzka;
        for (const QStringList &r : NactiLuzka(db(), pobyt(), "Hotel Roma").Radky)
            luzka << r[LuzkaUbytovani::Jednotka] + "|" + r[LuzkaUbytovani::InterZak];
        QCOMPARE(luzka, (QStringList{"Apartmá|0", "Pokoj A|10", "Pokoj A|11", "Pokoj B|0", "Pokoj C|0"}));
    }

    // The save numbers the beds by row and gives them the stay; another tour's bed is stored
    // free and without a period; the other accommodations stay; a failure writes nothing.
    void ulozeniLuzek()
    {
        // A bed in another accommodation of the same tour, which the save of "Hotel Roma" must not
        // touch.
        db().Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) values "
                     "(100, 'Kemp', 1, 'Chatka', 1, 12)");
        jinyZajezd("IT", "Hotel Roma", 3, 14, "2025-07-01", "2025-07-07");
        QList<QStringList> r = NactiLuzka(db(), pobyt(), "Hotel Roma").Radky;
        // Customer 10 is put on the second row, which is then moved to the top, so he is expected
        // on bed 1. Both rows belong to "Pokoj 1", so the order of units stays as it was read.
        r[1][LuzkaUbytovani::InterZak] = "10";
        std::swap(r[0], r[1]);
        UlozLuzka(db(), pobyt(), "Hotel Roma", r);
        QSqlQuery q = db().OpenRecordset("select Tridit, Jednotka, InterZak, Od, \"do\" from K_Ubytovani "
                                         "where InterKat=100 and Ubytovani='Hotel Roma' order by Tridit");
        QStringList ulozene;
        while (q.next())
            ulozene << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toDate().toString("d.M."), q.value(4).toDate().toString("d.M.")}.join('|');
        // Bed 3 belongs to the other tour in this period: it is stored with customer 0, and its
        // two empty parts are the missing dates.
        QCOMPARE(ulozene, (QStringList{"1|Pokoj 1|10|1.7.|7.7.", "2|Pokoj 1|0|1.7.|7.7.", "3|Pokoj 2|0||"}));
        QCOMPARE(db().Scalar("select InterZak from K_Ubytovani where InterKat=100 and Ubytovani='Kemp'").toInt(), 12);

        // From here the inserts are meant to fail, while the beds of the first save are in the
        // table.
        OdmitnutiZapisu odmitnuti(db(), "K_Ubytovani", "insert", {}, "řádek odmítnut");
        r[0][LuzkaUbytovani::InterZak] = "0";
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozLuzka(db(), pobyt(), "Hotel Roma", r));
        QVERIFY(!db().inTransaction());
        // The refused save would have freed the bed of customer 10. Finding him once proves that
        // the old rows are back and the new ones are not.
        QCOMPARE(db().Scalar("select count(*) from K_Ubytovani where InterKat=100 and InterZak=10").toInt(), 1);
    }

    // The tour editor takes "Hotel Roma" off the tour, or makes it anew from the state's
    // template, after the rooming read its beds; or another tool writes them. The rooming's save
    // is refused with nothing written when the beds are no longer those it read (their count,
    // units, units' order); who lies on them is not compared.
    void zmenaVEditoru_data()
    {
        QTest::addColumn<bool>("odebrano");            // the editor saved it unticked
        QTest::addColumn<QStringList>("sablona");      // then ticked, from this template ("unit:beds")
        QTest::addColumn<QString>("mezitim");          // another tool's statement
        QTest::addColumn<bool>("ulozeno");
        QTest::newRow("taken off") << true << QStringList() << "" << false;
        // Tour 100 was read with two beds in "Pokoj 1" and one in "Pokoj 2". This template makes 1
        // + 1 = 2 beds in place of 3.
        QTest::newRow("anew, a bed fewer") << true << QStringList{"Pokoj 1:1", "Pokoj 2:1"} << "" << false;
        // The count and the units are the same as before; only the order of the units differs.
        QTest::newRow("anew, units swapped") << true << QStringList{"Pokoj 2:1", "Pokoj 1:2"} << "" << false;
        // "Apartmá" has no beds but takes the first place, so "Pokoj 1" and "Pokoj 2" move from 1
        // and 2 to 2 and 3. The three beds look alike except for that order.
        QTest::newRow("anew, units renumbered") << true << QStringList{"Apartmá:0", "Pokoj 1:2", "Pokoj 2:1"} << ""
                                                << false;
        // The beds are new rows but equal to those read, so the save must go through.
        QTest::newRow("anew alike") << true << QStringList{"Pokoj 1:2", "Pokoj 2:1"} << "" << true;
        QTest::newRow("a bed added") << false << QStringList()
                                     << "insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, InterZak) "
                                        "values (100, 'Hotel Roma', 2, 'Pokoj 2', 0)" << false;
        QTest::newRow("unit renamed") << false << QStringList()
                                      << "update K_Ubytovani set Jednotka='Pokoj 2b' where Tridit=3" << false;
        // Only the customer of a bed changes, which is no reason to refuse.
        QTest::newRow("a traveller placed") << false << QStringList()
                                            << "update K_Ubytovani set InterZak=12 where Tridit=2" << true;
    }
    void zmenaVEditoru()
    {
        QFETCH(bool, odebrano);
        QFETCH(QStringList, sablona);
        QFETCH(QString, mezitim);
        QFETCH(bool, ulozeno);
        // "Pokoj 1:2" is split at the colon into the unit and its 2 beds, and the place in the
        // list gives the number from 1.
        for (int i = 0; i < sablona.size(); ++i)
            db().Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) "
                         "values (1, ?, 'Hotel Roma', ?, ?, 0)",
                         {i + 1, sablona[i].section(':', 0, 0), sablona[i].section(':', 1).toInt()});
        // Read before the other station starts; these are the beds the later save is measured
        // against.
        QList<QStringList> r = NactiLuzka(db(), pobyt(), "Hotel Roma").Radky;
        {
            auto druha = m_d->databaze.otevri();
            Zajezd z = NactiZajezdKatalogu(*druha, 100);
            // For "anew" both saves run, first the one that takes the hotel off and then the one
            // that ticks it. With an empty template list it stays off.
            if (odebrano)
                ZapisZajezd(*druha, z, {{"Hotel Roma", false}});
            if (!sablona.isEmpty())
                ZapisZajezd(*druha, z, {{"Hotel Roma", true}});
            if (!mezitim.isEmpty())
                druha->Execute(mezitim);
        }
        // Sorted by every column it returns, so two calls can be compared whatever order the
        // engine would give the rows.
        const auto luzka = [] {
            QStringList out;
            QSqlQuery q = db().OpenRecordset("select TriditJednotka, Jednotka, Tridit, InterZak from K_Ubytovani "
                                             "where InterKat=100 order by TriditJednotka, Jednotka, Tridit, InterZak");
            while (q.next())
                out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString()}.join('|');
            return out;
        };
        const QStringList druhe = luzka();
        // The clerk puts customer 10 on the first bed; an accepted save must show him on bed 1.
        r[0][LuzkaUbytovani::InterZak] = "10";
        try {
            UlozLuzka(db(), pobyt(), "Hotel Roma", r);
            QVERIFY(ulozeno);
            QCOMPARE(db().Scalar("select InterZak from K_Ubytovani where InterKat=100 and Tridit=1").toInt(), 10);
        } catch (const KelvorError &e) {
            QVERIFY(!ulozeno);
            QCOMPARE(e.Description, QString("Ubytování „Hotel Roma“ bylo mezitím změněno na jiné stanici."));
            QVERIFY(!db().inTransaction());
            // The beds are as the other station left them, without the clerk's customer.
            QCOMPARE(luzka(), druhe);
        }
    }

    // The list's captions: the year of birth from a birth number longer than two characters.
    void popisek()
    {
        // The caption opens with a blank, and the year comes from the start of the birth number,
        // 800101/1234 giving 80.
        const QList<CestujiciUbytovani> c = NactiCestujiciUbytovani(db(), 100);
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].Popisek(), " Novák Jan (nar.80, Praha)");
        QCOMPARE(c[2].Smlouva, 501);
        // " 12 " has four characters but only two without its blanks, so it counts as too short
        // and the caption has the town alone.
        CestujiciUbytovani k{1, 2, "Krátký", "Jan", " 12 ", "Kolín"};
        QCOMPARE(k.Popisek(), " Krátký Jan (Kolín)");
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in this source and not in
// a header.
QTEST_MAIN(TestUbytovani)
#include "tst_ubytovani.moc"
