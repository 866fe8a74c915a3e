/*
 * Checks how a KelvorEdit grid stores its column layout in the S_Grid table and applies it when
 * the same form is built again. Each test defines a five-column grid through frmSeznam::definuj,
 * with rows planted by vloz where a stored layout is needed, then reads the grid back or closes
 * the form and reads the table with ulozene. The grids and the helpers share one session database,
 * which init makes anew and cleanup drops for each test and data row. A layout is keyed by login
 * and by form and grid name together, so object names must be set before the columns are defined.
 */
#include <QtTest>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "core/data/Schema.h"
#include "helpers/Chyby.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"

namespace {

// A register as the program has them: the grid defines its columns in browse or update
// mode and stores its layout itself when the form closes.
class frmSeznam : public QWidget
{
public:
    KelvorEdit *PEdit;
    frmSeznam(Database &d, const QString &login, int mode, const QString &gridName = "PEdit")
    {
        // Form and grid names make up the key "frmSeznam_PEdit" that vloz and ulozene use. Both
        // are set before definuj, because the stored layout is already in effect when this
        // constructor returns.
        setObjectName("frmSeznam");
        resize(700, 400);
        PEdit = new KelvorEdit(this);
        PEdit->setObjectName(gridName);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(PEdit);
        definuj(PEdit, d, login, mode);
    }
    // Static, so that dialogClosedByAccept can define the same columns on a grid inside a QDialog.
    // Tests count on these values: columns 0 and 4 are hidden by width 0, column 2 is 1200 wide
    // and right-aligned, and column 3 is the check box.
    static void definuj(KelvorEdit *g, Database &d, const QString &login, int mode)
    {
        g->SetData(d.connection());
        g->setUserName(login);
        g->setEdited(mode);
        g->setRedraw(false);
        g->setFreezeRows(1);
        g->setFreezeCols(0);
        g->setRows(1);
        g->setCols(5);
        g->setRowHeight(300);
        g->SetCol(0, "Klíč", 0, "S", "F_Zakaz.inter", "N", 0);
        g->SetCol(1, "Název", 2000, "L", "F_Zakaz.nazev_zakaznika_dlouhy", "C", 30);
        g->SetCol(2, "Cena", 1200, "R", "K_Katalog.cena", "N", 10);
        g->SetCol(3, "Ok", 600, "L", "F_Zakaz.ok", "Z", 1);
        g->SetCol(4, "Update", 0, "S", "Update", "C", 0);
        g->setRedraw(true);
    }
};

// One S_Grid row. The fields stand in the order of the select in ulozene, which fills them by
// position, so the two must change together.
struct Ulozeny
{
    int tridit;
    QString nazev, zarovnani;
    int sirka;
    QString sloupec;
};

} // namespace

class TestKelvorEditSGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutPerLogin();
    void updateModeReadsAndWritesNothing();
    void storedRowApplies_data();
    void storedRowApplies();
    void hiddenColumnsStayHidden();
    void dialogClosedByAccept();
    void nestedGridAndMissingTable();

private:
    void vloz(const QString &login, int tridit, const QVariant &nazev, const QVariant &zarovnani, int sirka,
              const QString &sloupec, const QString &grid = "frmSeznam_PEdit");
    QList<Ulozeny> ulozene(const QString &login);
    // Widths are in twips, 1440 to the inch, while the header works in pixels. At 96 dpi, 2000
    // twips give 133.33, rounded to 133 px, and 133 px go back to 1995, so a round trip can lose a
    // few twips.
    int px(int twips) const { return qRound(twips * m_dpi / 1440.0); }
    int twips(int px) const { return qRound(px * 1440.0 / m_dpi); }

    std::unique_ptr<TestFolder> m_folder;
    Database *m_db = nullptr;   // the session's database, which the grids use
    int m_dpi = 96;
};

void TestKelvorEditSGrid::init()
{
    m_folder = std::make_unique<TestFolder>();
    nastavDb(Database::openSqlite(m_folder->file("VexData.mdb")));
    m_db = &db();
    VytvorTabulky(*m_db);
    // Taken from a real grid, so that px and twips convert at the resolution of the screen the
    // test runs on.
    m_dpi = KelvorEdit().logicalDpiX();
}

void TestKelvorEditSGrid::cleanup()
{
    // The pointer is cleared before its database goes, and the database goes before the folder
    // that holds its file.
    m_db = nullptr;
    odeberDb();
    m_folder.reset();
}

// The caption and alignment are QVariants so that a test can store NULL as well as empty text.
void TestKelvorEditSGrid::vloz(const QString &login, int tridit, const QVariant &nazev, const QVariant &zarovnani,
                               int sirka, const QString &sloupec, const QString &grid)
{
    m_db->Execute("insert into S_Grid (Tridit, Nazev, Zarovnani, ColWidth, ColName, GridName, Login) "
                  "values (?, ?, ?, ?, ?, ?, ?)",
                  {tridit, nazev, zarovnani, sirka, sloupec, grid, login});
}

QList<Ulozeny> TestKelvorEditSGrid::ulozene(const QString &login)
{
    QList<Ulozeny> l;
    QSqlQuery q = m_db->OpenRecordset("select Tridit, Nazev, Zarovnani, ColWidth, ColName from S_Grid "
                                      "where GridName='frmSeznam_PEdit' and Login=? order by Tridit", {login});
    while (q.next())
        l.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                  q.value(4).toString()});
    return l;
}

void TestKelvorEditSGrid::layoutPerLogin()
{
    int widened = 0;
    {
        frmSeznam f(*m_db, "anna", 2);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTableView *flg = f.PEdit->findChild<QTableView *>("flg");
        flg->horizontalHeader()->resizeSection(1, px(2000) + 40);   // the user drags the border
        // The expected width is what whole pixels can express: at 96 dpi the drag gives 173 px,
        // which is 2595 twips, not 2000 + 600.
        widened = twips(px(2000) + 40);
        QCOMPARE(f.PEdit->ColWidth(1), widened);
        f.PEdit->setColWidth(2, 0);
        f.close();
    }
    const QList<Ulozeny> rows = ulozene("anna");
    QCOMPARE(rows.size(), 5);
    const QStringList letters = {"S", "L", "R", "L", "S"};
    const QList<int> widths = {0, widened, 0, 600, 0};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(rows[i].tridit, i);
        // An unchanged caption is stored blank, not as "Název" or "Cena". The comparison accepts
        // both NULL and empty text, since QString treats them as equal.
        QCOMPARE(rows[i].nazev, QString());
        QCOMPARE(rows[i].zarovnani, letters[i]);
        QCOMPARE(rows[i].sirka, widths[i]);
    }
    QCOMPARE(rows[1].sloupec, "F_Zakaz.nazev_zakaznika_dlouhy");

    {
        frmSeznam f(*m_db, "anna", 2);
        // Checked before show(), so the layout has to be applied while the columns are being
        // defined.
        QCOMPARE(f.PEdit->ColWidth(1), widened);
        QCOMPARE(f.PEdit->ColWidth(2), 0);
        QVERIFY(f.PEdit->findChild<QTableView *>("flg")->isColumnHidden(2));
        // ColsDefault keeps the host's width of 1200 while ColsLoaded has the stored 0; applying a
        // layout must not overwrite the former.
        QCOMPARE(f.PEdit->ColsDefault().at(2).Width, 1200);
        QCOMPARE(f.PEdit->ColsLoaded().at(2).Width, 0);
        QCOMPARE(f.PEdit->ColsLoaded().at(1).Width, widened);
        QCOMPARE(f.PEdit->ColsLoaded().at(2).Align, "R");
        f.show();
        f.close();
    }
    // Still five, not ten: a second save replaces the rows of the first.
    QCOMPARE(ulozene("anna").size(), 5);

    frmSeznam other(*m_db, "petr", 2);
    QCOMPARE(other.PEdit->ColWidth(1), 2000);
    QCOMPARE(other.PEdit->ColWidth(2), 1200);
}

void TestKelvorEditSGrid::updateModeReadsAndWritesNothing()
{
    vloz("anna", 2, "Částka", "C", 0, "K_Katalog.cena");
    {
        frmSeznam f(*m_db, "anna", 0);
        QCOMPARE(f.PEdit->ColWidth(2), 1200);
        QCOMPARE(f.PEdit->TMatrix(0, 2), "Cena");
        QVERIFY(f.PEdit->ColsLoaded().isEmpty());
        f.show();
        f.PEdit->setColWidth(1, 3000);
        f.close();
    }
    // A save would have left five rows; the planted one stays alone, its width still 0 despite the
    // change to column 1.
    const QList<Ulozeny> rows = ulozene("anna");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].sirka, 0);
}

void TestKelvorEditSGrid::storedRowApplies_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QVariant>("nazev");
    QTest::addColumn<QVariant>("zarovnani");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("letter");
    // NULL differs from empty text here: with NULL column 2 keeps its right alignment, 7, while an
    // empty letter turns it left, 1.
    const QVariant null = QVariant::fromValue(nullptr);
    QTest::newRow("blank caption kept") << 2 << QVariant("   ") << QVariant("R") << 900 << "Cena" << 7 << "R";
    QTest::newRow("caption and centre") << 2 << QVariant("Částka") << QVariant("C") << 1500 << "Částka" << 4 << "C";
    QTest::newRow("S keeps alignment") << 2 << QVariant("") << QVariant("S") << 700 << "Cena" << 7 << "R";
    QTest::newRow("N keeps alignment") << 2 << QVariant("") << QVariant("N") << 800 << "Cena" << 7 << "R";
    QTest::newRow("empty is left") << 2 << QVariant("") << QVariant("") << 1000 << "Cena" << 1 << "L";
    QTest::newRow("null keeps alignment") << 2 << null << null << 1100 << "Cena" << 7 << "R";
    // The caption and width are taken over, but the stored "R" is not: the column keeps alignment
    // 2 and the host's letter "L".
    QTest::newRow("check box stays") << 3 << QVariant("Hotovo") << QVariant("R") << 500 << "Hotovo" << 2 << "L";
}

void TestKelvorEditSGrid::storedRowApplies()
{
    QFETCH(int, col);
    QFETCH(QVariant, nazev);
    QFETCH(QVariant, zarovnani);
    QFETCH(int, width);
    QFETCH(QString, caption);
    QFETCH(int, align);
    QFETCH(QString, letter);
    // Only columns 2 and 3 occur in the data; a row for another column would need its own field
    // name here.
    const QString field = col == 2 ? "K_Katalog.cena" : "F_Zakaz.ok";
    vloz("anna", col, nazev, zarovnani, width, field);
    frmSeznam f(*m_db, "anna", 2);
    QCOMPARE(f.PEdit->TMatrix(0, col), caption);
    QCOMPARE(f.PEdit->ColAlign(col), align);
    QCOMPARE(f.PEdit->ColWidth(col), width);
    QCOMPARE(f.PEdit->ColsLoaded().at(col).Align, letter);
    QCOMPARE(f.PEdit->ColsLoaded().at(col).Caption, caption);
    QCOMPARE(f.PEdit->ColsDefault().at(col).Caption, col == 2 ? "Cena" : "Ok");
    QCOMPARE(f.PEdit->ColsDefault().at(col).Width, col == 2 ? 1200 : 600);
}

void TestKelvorEditSGrid::hiddenColumnsStayHidden()
{
    // The host gives column 0 width 0, yet the stored 900 shows in ColWidth until the form closes,
    // when 0 is written back.
    vloz("anna", 0, "", "S", 900, "F_Zakaz.inter");
    vloz("anna", 2, "", "R", 0, "K_Katalog.cena");
    {
        frmSeznam f(*m_db, "anna", 2);
        QCOMPARE(f.PEdit->ColWidth(0), 900);
        QCOMPARE(f.PEdit->ColWidth(2), 0);
        f.show();
        f.close();
    }
    const QList<Ulozeny> rows = ulozene("anna");
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].sirka, 0);     // a column the host keeps hidden is stored hidden
    QCOMPARE(rows[2].sirka, 0);
    QCOMPARE(rows[1].sirka, 2000);
}

// The dialog ends through accept(), with no call to close() in the test, and the layout must be
// saved all the same.
void TestKelvorEditSGrid::dialogClosedByAccept()
{
    {
        QDialog d;
        d.setObjectName("frmSeznam");
        KelvorEdit *g = new KelvorEdit(&d);
        g->setObjectName("PEdit");
        (new QVBoxLayout(&d))->addWidget(g);
        frmSeznam::definuj(g, *m_db, "anna", 2);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        g->setColWidth(1, 2500);
        d.accept();
    }
    const QList<Ulozeny> rows = ulozene("anna");
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[1].sirka, 2500);
}

void TestKelvorEditSGrid::nestedGridAndMissingTable()
{
    vloz("anna", 2, "Částka", "C", 0, "K_Katalog.cena", "");
    {
        // A grid under this name has no GridName, and it keeps the host's caption and width
        // despite the row planted above.
        frmSeznam f(*m_db, "anna", 2, "PSHinUC");
        QCOMPARE(f.PEdit->GridName(), QString());
        QCOMPARE(f.PEdit->ColWidth(2), 1200);
        QCOMPARE(f.PEdit->TMatrix(0, 2), "Cena");
    }
    // Without the table the grid keeps the host's layout; closing says that its layout was
    // not saved, under the form's caption.
    m_db->Execute("DROP TABLE S_Grid");
    frmSeznam f(*m_db, "anna", 2);
    f.setWindowTitle("Seznam");
    QCOMPARE(f.PEdit->ColWidth(2), 1200);
    // With no table to read, ColsLoaded still has an entry for each of the five columns, unlike in
    // mode 0, where it is empty.
    QCOMPARE(f.PEdit->ColsLoaded().size(), 5);
    f.show();
    // The scripted answer must be ready before close(), which raises the message while it runs.
    ScriptedPrompt p;
    p.answer(Prompt::Ok);
    f.close();
    QCOMPARE(p.shown.size(), 1);
    QVERIFY2(p.shown[0].text.startsWith(QString("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n")
                                        + Chyba::DatabazeOdmitla),
             qPrintable(p.shown[0].text));
    QCOMPARE(p.shown[0].title, QString("Seznam"));
    QCOMPARE(p.shown[0].icon, Prompt::Critical);
}

QTEST_MAIN(TestKelvorEditSGrid)
#include "tst_kelvoredit_sgrid.moc"
