/*
 * Checks how a typed operator and value become a selection condition, first by calling
 * SestavPodminku directly and then by working the grid's header menu and dialogs. The tests that
 * query use the rows naplnTabulku inserts and name expected matches by id, so a changed or added
 * row alters the expected lists. In the grid tests, Hostitel stands for the window around the
 * grid: a choice in a dialog makes the grid raise Vybrano, the host runs the condition on the
 * table, and then either reloads its rows or empties the condition. The database is created and
 * filled before the host, because the host loads its rows in its constructor and keeps a reference
 * to the database.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include "helpers/Lib.h"
#include "MenuMrizky.h"
#include "gridcontrol/Podminka.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

namespace {

// A small table of customers with a column of every kind the conditions compare.
void naplnTabulku(Database &d)
{
    // The names of the float, date and currency types come from the database object, so the same
    // statement suits the engine in use.
    d.Execute("CREATE TABLE F_Zakaz (id INTEGER, prijmeni VARCHAR(30), jmeno VARCHAR(20), cena "
              + d.nazevTypu(TypPole::Float) + ", od " + d.nazevTypu(TypPole::Date) + ", storno SMALLINT, zaloha "
              + d.nazevTypu(TypPole::Currency) + ")");
    // The values sit on the edges the conditions test: 1500.50 beside 1500.51, 1.7.2009 without
    // and with a time, a missing date in row 4, and rows 7 to 9, which differ in the one character
    // that tells a literal % or _ from a wildcard. Nothing but blanks stands in row 10.
    const QList<QVariantList> rows = {
        {1, "Novák", "Jan", 1500.50, QDate(2009, 6, 30), 1, 1500.5},
        {2, "Nováková", "Jana", 1500.51, QDate(2009, 7, 1), 0, 250},
        {3, "Procházková", "Eva", 200.0, QDateTime(QDate(2009, 7, 1), QTime(10, 30)), 0, 12000.25},
        {4, "Čermák", "Petr", 99999.0, Null(), 1, Null()},
        {5, "novotný", "Jan", 0.0, QDate(2010, 1, 2), 0, Null()},
        {6, "O'Brien", "Sean", 10.0, QDate(2008, 1, 10), 0, Null()},
        {7, "50%_sleva", "", 5.0, QDate(2008, 1, 10), 0, Null()},
        {8, "50_kusů", "", 5.0, QDate(2008, 1, 10), 0, Null()},
        {9, "50x_sleva", "", 5.0, QDate(2008, 1, 10), 0, Null()},
        {10, "   ", "", 5.0, QDate(2008, 1, 10), 0, Null()},
        {11, "Malá", "Jana", -1.0, QDate(2009, 7, 2), 1, Null()},
    };
    for (const QVariantList &r : rows) {
        QStringList values;
        // The values are pasted into the statement as text, so each must first become an SQL
        // literal; the apostrophe in O'Brien would otherwise end the string early.
        for (const QVariant &v : r)
            values << CSQL(v);
        d.Execute("INSERT INTO F_Zakaz (id, prijmeni, jmeno, cena, od, storno, zaloha) VALUES (" + values.join(", ") + ")");
    }
}

// Returns the ids of the matching rows in ascending order, so a result can be compared directly
// with a written list. The condition goes in right after WHERE and therefore must not be empty;
// nacti passes "1=1" when it wants every row.
QList<int> vyhovujici(Database &d, const QString &where)
{
    QList<int> ids;
    QSqlQuery q = d.OpenRecordset("SELECT id FROM F_Zakaz WHERE " + where + " ORDER BY id");
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// A host of the grid: it reloads its rows for the condition the grid builds and empties the
// condition when nothing matches.
struct Hostitel
{
    // Parent of the grid, which is deleted together with it.
    QWidget form;
    KelvorEdit *g;
    // Only a reference: the database has to outlive the host, so the tests declare it first.
    Database &d;
    QStringList dotazy;    // every cWhere the grid raised Vybrano with

    // Lays out the grid, loads all rows and only then connects to Vybrano. The mode goes to
    // setEdited; kdyMenuNeotevre passes 0 instead of the default.
    Hostitel(Database &db, int mode = 2) : d(db)
    {
        form.setObjectName("frmZakaznici");
        form.setWindowTitle("Zákazníci");
        form.resize(800, 400);
        g = new KelvorEdit(&form);
        g->setObjectName("PEdit");
        g->setGeometry(0, 0, 800, 400);
        g->SetData(d.connection());
        g->setUserName("test");
        g->setEdited(mode);
        g->setRedraw(false);
        // Row 0 is the header, so a grid with one row has no data, and data rows start at 1.
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(7);
        // The key column has zero width but carries the id that radky() reads back.
        g->SetCol(0, "Klíč", 0, "S", "F_Zakaz.id", "N", 0, "", false, false, false);
        // The column types here (C, N, D, L) are the same letters podminky_data passes to
        // SestavPodminku, and the field names lead to the columns of F_Zakaz.
        g->SetCol(1, "Příjmení", 2000, "L", "F_Zakaz.prijmeni", "C", 30);
        g->SetCol(2, "Jméno", 1500, "L", "F_Zakaz.jmeno", "C", 20);
        g->SetCol(3, "Cena", 1200, "R", "F_Zakaz.cena", "N", 10, "0.00");
        g->SetCol(4, "Od", 1200, "L", "F_Zakaz.od", "D", 10);
        g->SetCol(5, "Stav", 600, "L", "F_Zakaz.storno", "L", 1);
        g->SetCol(6, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
        g->setRedraw(true);
        nacti("");
        // The condition arrives by reference, and emptying it is how the host answers that nothing
        // matches. In that case nacti is not called, so the rows shown before stay. An empty
        // condition coming from the grid is passed on and loads everything. Each condition is
        // recorded before it is tried, so dotazy also holds those that found nothing.
        QObject::connect(g, &KelvorEdit::Vybrano, g, [this](QString &cWhere) {
            dotazy << cWhere;
            if (!cWhere.isEmpty() && vyhovujici(d, "(" + cWhere + ")").isEmpty())
                cWhere = "";
            else
                nacti(cWhere);
        });
        form.show();
        form.activateWindow();
        // The window must be active before keys and clicks are sent to it and its dialogs. On
        // failure the macro returns from this constructor only.
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    // Cuts the grid back to its header and adds one row per matching id, with redrawing off
    // meanwhile. An empty condition means all rows.
    void nacti(const QString &where)
    {
        g->setRedraw(false);
        g->setRows(1);
        // The text has seven tab-separated fields, one per column. Only the id comes from the
        // table; the rest are fixed fillers, so a test can judge the rows by their ids alone.
        for (int id : vyhovujici(d, where.isEmpty() ? "1=1" : "(" + where + ")"))
            g->AddData(QString("%1\tjméno\t\t0\t\tN\tX").arg(id));
        g->setRedraw(true);
    }
    // Reads the ids now shown in the grid, skipping the header in row 0.
    QList<int> radky() const
    {
        QList<int> ids;
        for (int r = 1; r < g->Rows(); ++r)
            ids << g->TMatrix(r, 0).toInt();
        return ids;
    }
    QString popisek() const { return g->findChild<QLabel *>("lbl")->text(); }

    // "Výběr" or "Upravit výběr" on column col with the operator and value typed in its
    // dialog; spojka "Nebo" or "A zároveň" for "Upravit výběr".
    bool vyber(int col, const QString &op, const QString &value, const QString &spojka = QString())
    {
        // An empty spojka picks the item that starts a new selection, any other the item that
        // extends the one in force. The lambda works the dialog; a failed check inside returns
        // from the lambda, not from vyber, and the input after it is not sent.
        return zvolZMenu(g, 0, col, spojka.isEmpty() ? "mnuVyber" : "mnuZmenVyber", [&](QWidget *w) {
            QVERIFY(w);
            QCOMPARE(w->objectName(), spojka.isEmpty() ? "frmVyber" : "frmDalsiVyber");
            QCOMPARE(w->findChild<QLabel *>("lbl")->text(), g->TMatrix(0, col));
            QCOMPARE(w->findChild<QLabel *>("lbl")->textFormat(), Qt::PlainText);
            if (!spojka.isEmpty()) {
                // The dialog shows the old condition already in parentheses, just as it will stand
                // in the extended one.
                QCOMPARE(w->findChild<QLabel *>("lblOld")->text(), "(" + g->PopisVyberu() + ")");
                QCOMPARE(w->findChild<QLabel *>("lblOld")->textFormat(), Qt::PlainText);
                auto *cmbZmena = w->findChild<QComboBox *>("cmbZmena");
                // "And" must be the preset choice, so it is checked before the wanted connective
                // is set.
                QCOMPARE(cmbZmena->currentText(), "A zároveň");
                cmbZmena->setCurrentText(spojka);
            }
            auto *cmb = w->findChild<QComboBox *>("cmb");
            QCOMPARE(cmb->currentText(), "=");
            // Seven operators: =, *, <, <=, >, >= and <>, each of which podminky_data uses.
            QCOMPARE(cmb->count(), 7);
            cmb->setCurrentText(op);
            auto *txt = w->findChild<QLineEdit *>("txt");
            // The field has to start empty, even when an earlier dialog was given a value.
            QVERIFY(txt->text().isEmpty());
            napis(txt, value);
            QTest::keyClick(txt, Qt::Key_Return);
        });
    }
};

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the slot
// of the same name.
class TestVyber : public QObject
{
    Q_OBJECT
private slots:
    void podminky_data();
    void podminky();
    void chybnaHodnota_data();
    void chybnaHodnota();
    void vyberAUprava();
    void vyberJakoText();
    void nicNevyhovuje();
    void zruseni();
    void bezHodnoty();
    void kdyMenuNeotevre();
};

// podminky() fetches these columns by name. For a text column "=" means begins with and becomes a
// like with a trailing star, "*" means contains and has stars on both sides, and the other
// operators compare the whole text. Both sides are lowercased. The field stands in braces in
// whereRep, and popis keeps the value as typed.
void TestVyber::podminky_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("whereRep");
    QTest::addColumn<QString>("popis");
    QTest::addColumn<QList<int>>("ids");

    const QString p = "F_Zakaz.prijmeni";
    QTest::newRow("begins with Nov") << p << "C" << "Příjmení" << "=" << "Nov"
                                     << "LowerCase({F_Zakaz.prijmeni}) like LowerCase('Nov*')" << "Příjmení=Nov"
                                     << QList<int>({1, 2, 5});
    QTest::newRow("contains ová") << p << "C" << "Příjmení" << "*" << "ová"
                                  << "LowerCase({F_Zakaz.prijmeni}) like LowerCase('*ová*')" << "Příjmení*ová"
                                  << QList<int>({1, 2, 3});
    // Čermák is missing because Č sorts among the letters before M; by character code it would
    // come after z and be included.
    QTest::newRow("from M on, Czech order") << p << "C" << "Příjmení" << ">=" << "M"
                                            << "LowerCase({F_Zakaz.prijmeni})>=LowerCase('M')" << "Příjmení>=M"
                                            << QList<int>({1, 2, 3, 5, 6, 11});
    // Only the names starting with a digit or a blank come before Č here. By character code every
    // name starting with an unaccented letter would match as well.
    QTest::newRow("before Č") << p << "C" << "Příjmení" << "<" << "Č"
                              << "LowerCase({F_Zakaz.prijmeni})<LowerCase('Č')" << "Příjmení<Č"
                              << QList<int>({7, 8, 9, 10});
    // A value of blanks alone turns "*" into an exact "=", in the description too, so just the row
    // of three blanks is found.
    QTest::newRow("star with blanks is =") << p << "C" << "Příjmení" << "*" << "   "
                                           << "LowerCase({F_Zakaz.prijmeni})=LowerCase('   ')" << "Příjmení=   "
                                           << QList<int>({10});
    // Lowercasing has to cover accented letters as well: "čER" must find "Čermák".
    QTest::newRow("Czech capitals") << p << "C" << "Příjmení" << "=" << "čER"
                                    << "LowerCase({F_Zakaz.prijmeni}) like LowerCase('čER*')" << "Příjmení=čER"
                                    << QList<int>({4});
    QTest::newRow("apostrophe") << p << "C" << "Příjmení" << "=" << "o'b"
                                << "LowerCase({F_Zakaz.prijmeni}) like LowerCase('o''b*')" << "Příjmení=o'b"
                                << QList<int>({6});
    QTest::newRow("apostrophe not like") << p << "C" << "Příjmení" << "<>" << "O'Brien"
                                         << "LowerCase({F_Zakaz.prijmeni})<>LowerCase('O''Brien')"
                                         << "Příjmení<>O'Brien" << QList<int>({1, 2, 3, 4, 5, 7, 8, 9, 10, 11});
    // As a wildcard, % would match every name; as a letter it is found in row 7 alone.
    QTest::newRow("percent is a letter") << p << "C" << "Příjmení" << "*" << "%"
                                         << "LowerCase({F_Zakaz.prijmeni}) like LowerCase('*%*')" << "Příjmení*%"
                                         << QList<int>({7});
    // As a wildcard, _ would also let in "50%_sleva" and "50x_sleva".
    QTest::newRow("underscore is a letter") << p << "C" << "Příjmení" << "=" << "50_"
                                            << "LowerCase({F_Zakaz.prijmeni}) like LowerCase('50_*')"
                                            << "Příjmení=50_" << QList<int>({8});
    // A text column over a number field (a contract or document number) compares the
    // number's text, on both engines.
    const QString id = "F_Zakaz.id";
    QTest::newRow("number field begins with") << id << "C" << "Číslo" << "=" << "1"
                                              << "LowerCase({F_Zakaz.id}) like LowerCase('1*')" << "Číslo=1"
                                              << QList<int>({1, 10, 11});
    QTest::newRow("number field contains") << id << "C" << "Číslo" << "*" << "0"
                                           << "LowerCase({F_Zakaz.id}) like LowerCase('*0*')" << "Číslo*0"
                                           << QList<int>({10});
    // Compared as text, "10" and "11" come before "5", so they are left out although the numbers
    // are greater.
    QTest::newRow("number field after") << id << "C" << "Číslo" << ">" << "5"
                                        << "LowerCase({F_Zakaz.id})>LowerCase('5')" << "Číslo>5"
                                        << QList<int>({6, 7, 8, 9});
    QTest::newRow("number field from") << id << "C" << "Číslo" << ">=" << "5"
                                       << "LowerCase({F_Zakaz.id})>=LowerCase('5')" << "Číslo>=5"
                                       << QList<int>({5, 6, 7, 8, 9});
    // As text only "1" precedes "10"; "2" to "9" come after it.
    QTest::newRow("number field before") << id << "C" << "Číslo" << "<" << "10"
                                         << "LowerCase({F_Zakaz.id})<LowerCase('10')" << "Číslo<10"
                                         << QList<int>({1});
    QTest::newRow("number field up to") << id << "C" << "Číslo" << "<=" << "10"
                                        << "LowerCase({F_Zakaz.id})<=LowerCase('10')" << "Číslo<=10"
                                        << QList<int>({1, 10});
    QTest::newRow("number field not") << id << "C" << "Číslo" << "<>" << "1"
                                      << "LowerCase({F_Zakaz.id})<>LowerCase('1')" << "Číslo<>1"
                                      << QList<int>({2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // A NUMERIC field: the engines write its decimals differently ("250" and "250.0000"),
    // so the values are such that both texts give the same answer.
    const QString z = "F_Zakaz.zaloha";
    QTest::newRow("numeric field begins with") << z << "C" << "Záloha" << "=" << "15"
                                               << "LowerCase({F_Zakaz.zaloha}) like LowerCase('15*')"
                                               << "Záloha=15" << QList<int>({1});
    QTest::newRow("numeric field contains") << z << "C" << "Záloha" << "*" << "2"
                                            << "LowerCase({F_Zakaz.zaloha}) like LowerCase('*2*')"
                                            << "Záloha*2" << QList<int>({2, 3});
    QTest::newRow("numeric field after") << z << "C" << "Záloha" << ">" << "2"
                                         << "LowerCase({F_Zakaz.zaloha})>LowerCase('2')" << "Záloha>2"
                                         << QList<int>({2});
    // "250" equals the value and "250.0000" is longer and so greater; ">=" holds for both
    // spellings.
    QTest::newRow("numeric field from") << z << "C" << "Záloha" << ">=" << "250"
                                        << "LowerCase({F_Zakaz.zaloha})>=LowerCase('250')" << "Záloha>=250"
                                        << QList<int>({2});
    QTest::newRow("numeric field before") << z << "C" << "Záloha" << "<" << "2"
                                          << "LowerCase({F_Zakaz.zaloha})<LowerCase('2')" << "Záloha<2"
                                          << QList<int>({1, 3});
    // As text "12000.25" precedes "13", while "1500.5" and "250" follow it.
    QTest::newRow("numeric field up to") << z << "C" << "Záloha" << "<=" << "13"
                                         << "LowerCase({F_Zakaz.zaloha})<=LowerCase('13')" << "Záloha<=13"
                                         << QList<int>({3});
    // Rows with no zaloha are absent even for "<>", since a comparison with NULL is never true.
    QTest::newRow("numeric field not") << z << "C" << "Záloha" << "<>" << "1"
                                       << "LowerCase({F_Zakaz.zaloha})<>LowerCase('1')" << "Záloha<>1"
                                       << QList<int>({1, 2, 3});
    // The decimal comma becomes a point in the condition, while the description keeps the comma.
    // Row 1 holds exactly 1500.50 and so is not greater.
    QTest::newRow("number with a comma") << "F_Zakaz.cena" << "N" << "Cena" << ">" << "1500,50"
                                         << "{F_Zakaz.cena}>1500.50" << "Cena>1500,50" << QList<int>({2, 4});
    // The leading blank is dropped from the condition but stays in the description.
    QTest::newRow("negative number") << "F_Zakaz.cena" << "N" << "Cena" << "<" << " -0,5"
                                     << "{F_Zakaz.cena}<-0.5" << "Cena< -0,5" << QList<int>({11});
    QTest::newRow("star on a number is =") << "F_Zakaz.cena" << "N" << "Cena" << "*" << "200"
                                           << "{F_Zakaz.cena}=200" << "Cena=200" << QList<int>({3});
    QTest::newRow("before a date") << "F_Zakaz.od" << "D" << "Od" << "<" << "1.7.2009"
                                   << "{F_Zakaz.od}<date(2009,07,01)" << "Od<1.7.2009"
                                   << QList<int>({1, 6, 7, 8, 9, 10});
    // Equality with a date covers the whole day: row 3 has the time 10:30 and still matches.
    QTest::newRow("on a day, with a time too") << "F_Zakaz.od" << "D" << "Od" << "=" << "01.07.2009"
                                               << "{F_Zakaz.od}=date(2009,07,01)" << "Od=01.07.2009"
                                               << QList<int>({2, 3});
    // "Up to" includes the whole of the last day, so row 3 at 10:30 belongs here and is missing
    // from "after a day" below.
    QTest::newRow("up to a day") << "F_Zakaz.od" << "D" << "Od" << "<=" << "1.7.2009"
                                 << "{F_Zakaz.od}<=date(2009,07,01)" << "Od<=1.7.2009"
                                 << QList<int>({1, 2, 3, 6, 7, 8, 9, 10});
    QTest::newRow("after a day") << "F_Zakaz.od" << "D" << "Od" << ">" << "1.7.2009"
                                 << "{F_Zakaz.od}>date(2009,07,01)" << "Od>1.7.2009" << QList<int>({5, 11});
    // A two-digit year is accepted: 09 is read as 2009, given the date of 2031 that podminky()
    // passes.
    QTest::newRow("from a day") << "F_Zakaz.od" << "D" << "Od" << ">=" << "1.7.09"
                                << "{F_Zakaz.od}>=date(2009,07,01)" << "Od>=1.7.09" << QList<int>({2, 3, 5, 11});
    // Rows 6 to 10 have that day, and row 4 drops out because its date is NULL.
    QTest::newRow("not on a day") << "F_Zakaz.od" << "D" << "Od" << "<>" << "10.1.2008"
                                  << "{F_Zakaz.od}<>date(2008,01,10)" << "Od<>10.1.2008"
                                  << QList<int>({1, 2, 3, 5, 11});
    QTest::newRow("yes") << "F_Zakaz.storno" << "L" << "Stav" << "=" << "a"
                         << "{F_Zakaz.storno}=True" << "Stav=a" << QList<int>({1, 4, 11});
    // "x" reads as no, and "not no" finds the same rows as "yes".
    QTest::newRow("not no") << "F_Zakaz.storno" << "L" << "Stav" << "<>" << "x"
                            << "{F_Zakaz.storno}<>False" << "Stav<>x" << QList<int>({1, 4, 11});
    // Type Z takes the same yes and no letters as L, and "*" falls back to "=" as it does for
    // numbers.
    QTest::newRow("check box") << "F_Zakaz.storno" << "Z" << "Stav" << "*" << "n"
                               << "{F_Zakaz.storno}=False" << "Stav=n"
                               << QList<int>({2, 3, 5, 6, 7, 8, 9, 10});
}

// Each data row gets a fresh table. WhereRep and Popis are compared as text, but Where is built
// for the driver in use, so it is judged by the rows it finds.
void TestVyber::podminky()
{
    QFETCH(QString, field);
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, whereRep);
    QFETCH(QString, popis);
    QFETCH(QList<int>, ids);
    TestDatabaze db;
    naplnTabulku(db.d());
    const Podminka p = SestavPodminku(field, type, caption, op, value, db.d().connection().driverName(),
                                      QDate(2031, 3, 10));
    QVERIFY(p.Chyba.isEmpty());
    QCOMPARE(p.WhereRep, whereRep);
    QCOMPARE(p.Popis, popis);
    QCOMPARE(vyhovujici(db.d(), p.Where), ids);
    // Joined with a host's own condition it still stands as one condition.
    QList<int> mala;
    // The expected rows are those of the full list below 6: {1, 2, 3, 5, 6, 11} becomes {1, 2, 3,
    // 5}.
    for (int id : ids)
        if (id < 6)
            mala << id;
    QCOMPARE(vyhovujici(db.d(), "id < 6 AND (" + p.Where + ")"), mala);
}

void TestVyber::chybnaHodnota_data()
{
    // There is no column for the outcome because every row expects the same one: refusal.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::newRow("word for a number") << "N" << "abc";
    QTest::newRow("number with text") << "N" << "12abc";
    QTest::newRow("no such day") << "D" << "32.1.2009";
    QTest::newRow("word for a date") << "D" << "včera";
    // The value starts with a valid date, but the text after it must make the whole value refused,
    // not merely be cut off.
    QTest::newRow("SQL for a date") << "D" << "1.1.2009' OR 1=1";
}

// Needs no table, as nothing is run. A refused value sets Chyba and leaves the other three texts
// empty, so no half-built condition can be used by mistake.
void TestVyber::chybnaHodnota()
{
    QFETCH(QString, type);
    QFETCH(QString, value);
    const Podminka p = SestavPodminku("T.x", type, "X", "=", value, "QSQLITE", QDate(2031, 3, 10));
    QVERIFY(!p.Chyba.isEmpty());
    QVERIFY(p.Where.isEmpty());
    QVERIFY(p.WhereRep.isEmpty());
    QVERIFY(p.Popis.isEmpty());
}

void TestVyber::vyberAUprava()
{
    ScriptedPrompt prompt;
    TestDatabaze db;
    naplnTabulku(db.d());
    Hostitel h(db.d());
    QVERIFY(h.vyber(1, "=", "Nov"));
    QCOMPARE(h.radky(), QList<int>({1, 2, 5}));
    QCOMPARE(h.g->PopisVyberu(), "Příjmení=Nov");
    QCOMPARE(h.popisek(), "Výběr pro:  Příjmení=Nov");
    QCOMPARE(h.g->WhereRep(), "LowerCase({F_Zakaz.prijmeni}) like LowerCase('Nov*')");
    // The text of Where depends on the engine, so it is kept here and later looked for as the
    // start of the extended condition instead of being written out.
    const QString prvni = h.g->Where();

    // Extended with "or": the old condition in parentheses, in all three texts.
    QVERIFY(h.vyber(2, "=", "Eva", "Nebo"));
    QCOMPARE(h.radky(), QList<int>({1, 2, 3, 5}));
    QCOMPARE(h.g->PopisVyberu(), "(Příjmení=Nov) nebo Jméno=Eva");
    QCOMPARE(h.popisek(), "Výběr pro:  (Příjmení=Nov) nebo Jméno=Eva");
    QVERIFY(h.g->Where().startsWith("(" + prvni + ") OR "));
    QCOMPARE(h.g->WhereRep(), "(LowerCase({F_Zakaz.prijmeni}) like LowerCase('Nov*')) OR "
                              "LowerCase({F_Zakaz.jmeno}) like LowerCase('Eva*')");

    // Extended once more with "and": a further pair of parentheses.
    QVERIFY(h.vyber(3, ">", "300", "A zároveň"));
    // Shows that the parentheses count. Cena>300 drops rows 3 (200) and 5 (0). Without them AND
    // would bind to Jméno=Eva alone and row 5 would stay, through Příjmení=Nov.
    QCOMPARE(h.radky(), QList<int>({1, 2}));
    QCOMPARE(h.g->PopisVyberu(), "((Příjmení=Nov) nebo Jméno=Eva) a Cena>300");
    QCOMPARE(h.g->WhereRep(), "((LowerCase({F_Zakaz.prijmeni}) like LowerCase('Nov*')) OR "
                              "LowerCase({F_Zakaz.jmeno}) like LowerCase('Eva*')) AND {F_Zakaz.cena}>300");

    // "Výběr" replaces the condition in force.
    QVERIFY(h.vyber(4, "<", "1.7.2009"));
    // Rows 6 to 10 were outside the earlier selection, so they can appear only if the old
    // condition is really gone.
    QCOMPARE(h.radky(), QList<int>({1, 6, 7, 8, 9, 10}));
    QCOMPARE(h.g->PopisVyberu(), "Od<1.7.2009");
    QCOMPARE(h.g->WhereRep(), "{F_Zakaz.od}<date(2009,07,01)");
    QVERIFY(prompt.shown.isEmpty());
}

// A typed value that looks like markup reads as typed in the caption of the selection and in
// the dialog that extends it.
void TestVyber::vyberJakoText()
{
    ScriptedPrompt prompt;
    TestDatabaze db;
    naplnTabulku(db.d());
    db.d().Execute("INSERT INTO F_Zakaz (id, prijmeni, jmeno) VALUES (12, '<b>x</b> & y', 'Eva')");
    Hostitel h(db.d());
    QVERIFY(h.vyber(1, "=", "<b>x</b> & y"));
    QCOMPARE(h.radky(), QList<int>({12}));
    QCOMPARE(h.popisek(), "Výběr pro:  Příjmení=<b>x</b> & y");
    // With automatic format detection a QLabel would take the tags for markup and show a bold x.
    QCOMPARE(h.g->findChild<QLabel *>("lbl")->textFormat(), Qt::PlainText);
    QVERIFY(h.vyber(2, "=", "Eva", "A zároveň"));   // the dialog shows the condition in force as typed
    QCOMPARE(h.popisek(), "Výběr pro:  (Příjmení=<b>x</b> & y) a Jméno=Eva");
    QVERIFY(prompt.shown.isEmpty());
}

void TestVyber::nicNevyhovuje()
{
    ScriptedPrompt prompt;
    TestDatabaze db;
    naplnTabulku(db.d());
    Hostitel h(db.d());
    QVERIFY(h.vyber(1, "=", "Nov"));
    // Kept to prove that the failed attempts below leave both texts unchanged.
    const QString where = h.g->Where(), whereRep = h.g->WhereRep();

    // The answer is set up beforehand because the message comes up while vyber is still running.
    prompt.answer(Prompt::Ok);
    QVERIFY(h.vyber(1, "=", "Xyz"));
    QCOMPARE(prompt.texts(), QStringList({"Zadané podmínce neodpovídá žádný záznam."}));
    QCOMPARE(prompt.shown.at(0).title, "Výběr záznamů");
    QCOMPARE(prompt.shown.at(0).icon, Prompt::Information);
    QCOMPARE(h.g->Where(), where);
    QCOMPARE(h.g->WhereRep(), whereRep);
    QCOMPARE(h.g->PopisVyberu(), "Příjmení=Nov");
    QCOMPARE(h.popisek(), "Výběr pro:  Příjmení=Nov");
    QCOMPARE(h.radky(), QList<int>({1, 2, 5}));

    // An extension that finds nothing leaves the condition as it was too.
    prompt.answer(Prompt::Ok);
    QVERIFY(h.vyber(2, "=", "Nikdo", "A zároveň"));
    // The list of shown prompts grows through the whole test, so this count includes the first
    // message.
    QCOMPARE(prompt.shown.size(), 2);
    QCOMPARE(h.g->Where(), where);
    QCOMPARE(h.g->PopisVyberu(), "Příjmení=Nov");

    // A value that is no number is refused before the host hears of it.
    const int dotazy = h.dotazy.size();
    // By now dotazy holds three conditions, two of which found nothing; the refused value must not
    // add a fourth.
    prompt.answer(Prompt::Ok);
    QVERIFY(h.vyber(3, ">", "tisíc"));
    QCOMPARE(prompt.shown.size(), 3);
    QCOMPARE(prompt.shown.last().text, "Zadaná hodnota „tisíc“ není číslo.");
    QCOMPARE(h.dotazy.size(), dotazy);
    QCOMPARE(h.g->Where(), where);
    QCOMPARE(h.radky(), QList<int>({1, 2, 5}));
}

void TestVyber::zruseni()
{
    ScriptedPrompt prompt;
    TestDatabaze db;
    naplnTabulku(db.d());
    Hostitel h(db.d());
    // Even with no selection in force the host is told.
    QVERIFY(zvolZMenu(h.g, 0, 1, "mnuZrusVyber"));
    // One call with an empty condition, which makes the host load all rows.
    QCOMPARE(h.dotazy, QStringList({""}));
    QVERIFY(h.vyber(1, "*", "ová"));
    QCOMPARE(h.radky(), QList<int>({1, 2, 3}));
    // The item is chosen by its caption this time, and by its object name above.
    QVERIFY(zvolZMenu(h.g, 0, 1, "Zrušit výběr"));
    QCOMPARE(h.dotazy.last(), "");
    // All rows from naplnTabulku are back.
    QCOMPARE(h.radky().size(), 11);
    QVERIFY(h.g->Where().isEmpty());
    QVERIFY(h.g->WhereRep().isEmpty());
    QVERIFY(h.g->PopisVyberu().isEmpty());
    QVERIFY(h.popisek().isEmpty());
    // With nothing in force "Upravit výběr" is not offered.
    QVERIFY(!stavMenu(h.g, 1).value("mnuZmenVyber"));
}

void TestVyber::bezHodnoty()
{
    ScriptedPrompt prompt;
    TestDatabaze db;
    naplnTabulku(db.d());
    Hostitel h(db.d());
    // "Vybrat" with nothing typed and "Konec" build nothing and raise nothing.
    QVERIFY(h.vyber(1, ">", ""));
    // A value is typed first, here and in the Escape case below, so that it is the way of closing,
    // not an empty field, that prevents the selection.
    QVERIFY(zvolZMenu(h.g, 0, 1, "mnuVyber", [](QWidget *w) {
        QTest::keyClicks(w->findChild<QLineEdit *>("txt"), "Nov");
        QTest::mouseClick(w->findChild<QPushButton *>("cmdEnd"), Qt::LeftButton);
    }));
    QVERIFY(zvolZMenu(h.g, 0, 1, "mnuVyber", [](QWidget *w) {
        QLineEdit *txt = w->findChild<QLineEdit *>("txt");
        QTest::keyClicks(txt, "Nov");
        QTest::keyClick(txt, Qt::Key_Escape);
    }));
    QVERIFY(h.dotazy.isEmpty());
    QVERIFY(h.g->Where().isEmpty());
    QVERIFY(prompt.shown.isEmpty());
}

void TestVyber::kdyMenuNeotevre()
{
    TestDatabaze db;
    naplnTabulku(db.d());
    Hostitel h(db.d(), 0);
    QString polozka;
    // The state of each menu item is returned by name, and the caption of the header goes into
    // polozka.
    QMap<QString, bool> stav = stavMenu(h.g, 1, &polozka);
    QCOMPARE(polozka, "Příjmení");
    QVERIFY(stav.value("mnuVyber"));
    QVERIFY(!stav.value("mnuSuma"));
    // Update mode with unsaved changes: the header opens nothing until the host saves.
    h.g->setIsChanged(true);
    // An empty map means that no menu opened at all, unlike a menu with some items off.
    QVERIFY(stavMenu(h.g, 1).isEmpty());
    h.g->setIsChanged(false);
    QVERIFY(!stavMenu(h.g, 1).isEmpty());
    // A grid without data rows neither.
    h.g->setRows(1);
    QVERIFY(stavMenu(h.g, 1).isEmpty());
    // Selection switched off by the host.
    h.nacti("");
    // The rows were loaded again just before; without them the menu would not open and the checks
    // below would say nothing about this switch.
    h.g->setEnableSelect(false);
    // Column 3 is a number, so the sum is on offer, while it was not for the text in column 1.
    // This also proves that the menu did open and only the selection items are off.
    stav = stavMenu(h.g, 3);
    QVERIFY(!stav.value("mnuVyber"));
    QVERIFY(!stav.value("mnuZrusVyber"));
    QVERIFY(stav.value("mnuSuma"));
}

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestVyber)
#include "tst_vyber.moc"
