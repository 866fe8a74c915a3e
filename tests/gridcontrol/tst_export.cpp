/*
 * Exports small in-memory grids to .xlsx, both through ExportXlsx and through the frmStatus
 * window, and checks the files by reading their XML back. Data runs from zajezdy() into a Tabulka,
 * through the GridData interface into the workbook, and then out again through cast, which the
 * cell readers search with regular expressions. Direct exports write into m_dir under a name of
 * their own per test, while the window writes into m_tmp, which initTestCase must first make the
 * temporary folder. init empties m_tmp and m_otevreno before each test, so exact counts of files
 * and opened URLs hold.
 */
#include <QtTest>
#include <QDesktopServices>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include "gridcontrol/ExportXlsx.h"
#include "gridcontrol/GridData.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "gridcontrol/frmStatus.h"

using namespace VexEdit;

namespace {

// A grid as the export reads it: one entry per column, rows of text.
class Tabulka : public GridData
{
public:
    struct Sloupec { QString popisek; int sirka; QString typ; QString zarovnani; };
    QList<Sloupec> sloupce;
    QList<QStringList> radky;
    QString vyber;
    std::function<void(int row)> priCteni;
    QList<int> smazane;       // rows deleted in the grid (height 0)

    // Row 0 is the caption row, so the count is one more than the data rows and grid row r is
    // radky[r - 1].
    int Rows() const override { return int(radky.size()) + 1; }
    int Cols() const override { return int(sloupce.size()); }
    int ColWidth(int col) const override { return sloupce.at(col).sirka; }
    // Height 0 is what marks a row as deleted. The numbers in smazane are grid rows, so the first
    // data row is 1, not 0.
    int RowHeight(int row) const override { return smazane.contains(row) ? 0 : 240; }
    QString TMatrix(int row, int col) const override
    {
        // The hook runs before the text is returned, for captions too, and once per cell read.
        // That lets a test act in the middle of an export, but it must guard itself against the
        // repeated calls for one row.
        if (priCteni)
            priCteni(row);
        return row == 0 ? sloupce.at(col).popisek : radky.at(row - 1).at(col);
    }
    QString ColDataType(int col) const override { return sloupce.at(col).typ; }
    QString ColAlign(int col) const override { return sloupce.at(col).zarovnani; }
    QString HostCaption() const override { return QStringLiteral("Seznam zájezdů"); }
    QString PopisVyberu() const override { return vyber; }
};

// Key and row state hidden by the host, one column hidden by the user, one without a
// caption; shown: name (text), price (number), date, code (text), note (text).
Tabulka zajezdy()
{
    Tabulka t;
    // Of these nine columns, those with a width and a caption are exported: indexes 1, 4, 5, 6 and
    // 7 become Excel columns A to E. Moving a column here shifts every cell reference in the
    // checks.
    t.sloupce = {{QStringLiteral("Klíč"), 0, QStringLiteral("N"), QStringLiteral("S")},
                 {QStringLiteral("Název"), 2000, QStringLiteral("C"), QStringLiteral("L")},
                 {QStringLiteral("Skrytý"), 0, QStringLiteral("C"), QStringLiteral("L")},
                 {QString(), 900, QStringLiteral("C"), QStringLiteral("L")},
                 {QStringLiteral("Cena"), 1000, QStringLiteral("N"), QStringLiteral("R")},
                 {QStringLiteral("Odjezd"), 1200, QStringLiteral("D"), QStringLiteral("C")},
                 {QStringLiteral("Kód"), 800, QStringLiteral("C"), QStringLiteral("L")},
                 {QStringLiteral("Poznámka"), 1600, QStringLiteral("C"), QStringLiteral("")},
                 {QStringLiteral("Update"), 0, QStringLiteral("C"), QStringLiteral("S")}};
    // The first row holds values that convert to a number and a date, the second holds values that
    // do not. The "D" in the second row's last cell does not drop it from the export, as its
    // height is not 0.
    t.radky = {{QStringLiteral("11"), QStringLiteral("Chorvatsko"), QStringLiteral("x"), QStringLiteral("y"),
                QStringLiteral("12 345,50"), QStringLiteral("5.3.2024"), QStringLiteral("007"), QStringLiteral("=1+1"), QStringLiteral("X")},
               {QStringLiteral("12"), QStringLiteral("Itálie"), QString(), QString(),
                QStringLiteral("nevím"), QStringLiteral("2024-03-05 10:30"), QStringLiteral("0042"), QString(), QStringLiteral("D")}};
    t.vyber = QStringLiteral("Stát = Chorvatsko");
    return t;
}

// One part of the workbook, as the zip holds it.
QString cast(const QString &xlsx, const QString &soubor)
{
    // An .xlsx is a zip archive, and "unzip -p" prints one part to standard output. The program
    // must be on the path.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, soubor});
    // The exit code is read only once the process has finished. A program that does not start, a
    // timeout of 30 seconds or a missing part gives a null string, which the callers see as empty
    // XML.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cell XML of a reference such as "B6": its attributes and its content.
QString bunka(const QString &list, const QString &ref)
{
    // The quote after the reference keeps "A1" from matching "A10". A cell that is not in the
    // sheet gives an empty string, which the checks for absent cells rely on.
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return re.match(list).captured(0);
}

// The shared string of a cell written as text.
QString text(const QString &xlsx, const QString &ref)
{
    // A text cell carries t="s" and holds a zero-based index into sharedStrings.xml instead of the
    // text. Any other cell gives an empty string, so a match also proves the cell was written as
    // text. The result is still XML-escaped.
    const QString c = bunka(cast(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")), ref);
    if (!c.contains(QLatin1String("t=\"s\"")))
        return QString();
    const int i = QRegularExpression(QStringLiteral("<v>(\\d+)</v>")).match(c).captured(1).toInt();
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"));
    QStringList retezce;
    for (auto m = si.globalMatch(cast(xlsx, QStringLiteral("xl/sharedStrings.xml"))); m.hasNext();)
        retezce << m.next().captured(1);
    // The list follows the order of the file, so the index fits directly; value() gives an empty
    // string for an index out of range.
    return retezce.value(i);
}

// Takes the sheet's XML, not the path as text() does. A cell with a type attribute gives an empty
// string, so a value that matches also proves the cell is numeric.
QString cislo(const QString &list, const QString &ref)
{
    const QString c = bunka(list, ref);
    if (c.contains(QLatin1String("t=\"")))
        return QString();
    return QRegularExpression(QStringLiteral("<v>(.*?)</v>")).match(c).captured(1);
}

QStringList xlsxSoubory(const QString &slozka)
{
    return QDir(slozka).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
}

} // namespace

class TstExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;      // the user's temporary folder for this test
    QList<QUrl> m_otevreno;

public slots:
    // QDesktopServices calls this slot by name, so it must stay in step with the string "otevri"
    // given to setUrlHandler.
    void otevri(const QUrl &url) { m_otevreno << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_tmp.isValid());
        // On Unix, Qt takes its temporary folder from TMPDIR. Both QTemporaryDir members were
        // created with the test object, before this change, so m_dir does not lie inside m_tmp.
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }

    void init()
    {
        m_otevreno.clear();
        for (const QString &f : xlsxSoubory(m_tmp.path()))
            QFile::remove(m_tmp.filePath(f));
    }

    void sesit()
    {
        const QString xlsx = m_dir.filePath(QStringLiteral("zajezdy.xlsx"));
        const VysledekExportu v = ExportXlsx(zajezdy(), xlsx);
        QVERIFY(!v.Preruseno);
        QCOMPARE(v.Chyba, QString());
        const QString list = cast(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(!list.isEmpty());

        // Title and selection across the five shown columns; panes frozen under the captions.
        QVERIFY(list.contains(QLatin1String("<mergeCell ref=\"A1:E1\"/>")));
        QVERIFY(list.contains(QLatin1String("<mergeCell ref=\"A3:E3\"/>")));
        QCOMPARE(text(xlsx, QStringLiteral("A1")), QStringLiteral("Seznam zájezdů"));
        QCOMPARE(text(xlsx, QStringLiteral("A3")), QStringLiteral("Výber: Stát = Chorvatsko"));
        // Title in row 1, selection in row 3 and captions in row 5 make five frozen rows, so the
        // scrolling part and the data start at row 6.
        QVERIFY(list.contains(QLatin1String("topLeftCell=\"A6\"")));
        QVERIFY(list.contains(QLatin1String("state=\"frozen\"")));
        QVERIFY(list.contains(QLatin1String("ySplit=\"5\"")));
        QVERIFY(list.contains(QLatin1String("zoomScale=\"75\"")));
        QVERIFY(cast(xlsx, QStringLiteral("docProps/core.xml")).contains(QStringLiteral("<dc:title>Seznam zájezdů</dc:title>")));

        // Captions of the shown columns without gaps; width = twips / 80.
        const QStringList popisky{QStringLiteral("Název"), QStringLiteral("Cena"), QStringLiteral("Odjezd"),
                                  QStringLiteral("Kód"), QStringLiteral("Poznámka")};
        // The pattern below captures the digits before the decimal point, so the fraction is not
        // compared: 1000 / 80 = 12.5 is expected as 12.
        const QList<int> sirky{25, 12, 15, 10, 20};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(text(xlsx, ExcelSloupec(n) + QLatin1Char('5')), popisky.at(n - 1));
            const QRegularExpression col(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"(\\d+)\\.").arg(n));
            QCOMPARE(col.match(list).captured(1).toInt(), sirky.at(n - 1));
        }
        // The five shown columns end at E, so a cell in F would mean that a hidden column or the
        // one without a caption got through.
        QVERIFY(bunka(list, QStringLiteral("F5")).isEmpty());
        QVERIFY(cast(xlsx, QStringLiteral("xl/styles.xml")).contains(QLatin1String("FFC8C8C8")));

        // Cells by the kind of their column; never a formula.
        QCOMPARE(text(xlsx, QStringLiteral("A6")), QStringLiteral("Chorvatsko"));
        QCOMPARE(cislo(list, QStringLiteral("B6")), QStringLiteral("12345.5"));
        // Excel stores a date as a day number: 1 January 2024 is 45292, and 31 + 29 + 4 days later
        // gives 45356.
        QCOMPARE(cislo(list, QStringLiteral("C6")), QStringLiteral("45356"));   // 5 March 2024
        QCOMPARE(text(xlsx, QStringLiteral("D6")), QStringLiteral("007"));
        // Stored as a shared string, the text that begins with "=" is shown as it stands and is
        // not calculated.
        QCOMPARE(text(xlsx, QStringLiteral("E6")), QStringLiteral("=1+1"));
        QVERIFY(!list.contains(QLatin1String("<f>")));
        // What does not read as a number or a date stays text.
        QCOMPARE(text(xlsx, QStringLiteral("B7")), QStringLiteral("nevím"));
        QCOMPARE(text(xlsx, QStringLiteral("C7")), QStringLiteral("2024-03-05 10:30"));
        QCOMPARE(text(xlsx, QStringLiteral("D7")), QStringLiteral("0042"));
        // An empty text writes no cell at all, not a cell with an empty string.
        QVERIFY(bunka(list, QStringLiteral("E7")).isEmpty());
    }

    // Column 27 is the first past Z, where the name takes a second letter: 26 + 1 gives AA. The
    // merged ranges must use the same naming.
    void sloupcuDvacetSedm()
    {
        Tabulka t;
        for (int i = 1; i <= 27; ++i)
            t.sloupce.append({QStringLiteral("S%1").arg(i), 800, QStringLiteral("C"), QStringLiteral("L")});
        t.radky.append(QStringList(27, QStringLiteral("a")));
        const QString xlsx = m_dir.filePath(QStringLiteral("sirka.xlsx"));
        QCOMPARE(ExportXlsx(t, xlsx).Chyba, QString());
        const QString list = cast(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
        QCOMPARE(ExcelSloupec(27), QStringLiteral("AA"));
        QVERIFY(list.contains(QLatin1String("<mergeCell ref=\"A1:AA1\"/>")));
        QVERIFY(list.contains(QLatin1String("<mergeCell ref=\"A3:AA3\"/>")));
        QCOMPARE(text(xlsx, QStringLiteral("AA5")), QStringLiteral("S27"));
        QCOMPARE(text(xlsx, QStringLiteral("AA6")), QStringLiteral("a"));
    }

    void smazaneRadkyVynechany()
    {
        Tabulka t = zajezdy();
        // Grid row 1 is Chorvatsko. Itálie moves up into Excel row 6 and row 7 does not exist, so
        // a skipped row leaves no gap.
        t.smazane = {1};
        const QString xlsx = m_dir.filePath(QStringLiteral("smazane.xlsx"));
        QCOMPARE(ExportXlsx(t, xlsx).Chyba, QString());
        const QString list = cast(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
        QCOMPARE(text(xlsx, QStringLiteral("A6")), QStringLiteral("Itálie"));
        QVERIFY(!list.contains(QLatin1String("<row r=\"7\"")));
    }

    void jenZahlavi()
    {
        Tabulka t = zajezdy();
        t.radky.clear();
        t.vyber.clear();
        const QString xlsx = m_dir.filePath(QStringLiteral("prazdny.xlsx"));
        QCOMPARE(ExportXlsx(t, xlsx).Chyba, QString());
        const QString list = cast(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
        // The label is written even when there is no selection, and the panes below are still
        // frozen at A6 although row 6 does not exist.
        QCOMPARE(text(xlsx, QStringLiteral("A3")), QStringLiteral("Výber: "));
        QCOMPARE(text(xlsx, QStringLiteral("E5")), QStringLiteral("Poznámka"));
        QVERIFY(!list.contains(QLatin1String("<row r=\"6\"")));
        QVERIFY(list.contains(QLatin1String("topLeftCell=\"A6\"")));
    }

    void preruseniAChyba()
    {
        Tabulka t = zajezdy();
        // Two rows and 20 copies make 22 data rows; with the caption row, Rows() is 23, the
        // divisor of the progress checked below.
        for (int i = 0; i < 20; ++i)
            t.radky.append(t.radky.first());
        const QString xlsx = m_dir.filePath(QStringLiteral("preruseno.xlsx"));
        QFile(xlsx).open(QIODevice::WriteOnly);   // the name reserved by the caller
        QList<double> casti;
        // Returning false from the callback stops the export. The third call does so, and a count
        // of exactly 3 shows that it is not called again.
        VysledekExportu v = ExportXlsx(t, xlsx, [&](double c) {
            casti << c;
            return casti.size() < 3;
        });
        QVERIFY(v.Preruseno);
        QCOMPARE(casti.size(), 3);
        QCOMPARE(casti.first(), 1.0 / 23);
        // The file existed before the export began, and an interrupted export removes it all the
        // same.
        QVERIFY(!QFile::exists(xlsx));

        // A text longer than a cell may hold: the reason, and no file.
        t.radky[1][7] = QString(40000, QLatin1Char('x'));
        // Excel allows 32,767 characters in a cell, so 40,000 fail. An error is reported through
        // Chyba with Preruseno left false, so a caller can tell it from a stop by the user.
        v = ExportXlsx(t, xlsx);
        QVERIFY(!v.Preruseno);
        QVERIFY(!v.Chyba.isEmpty());
        QVERIFY(!QFile::exists(xlsx));
    }

    void okno()
    {
        ScriptedPrompt sp;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "otevri");
        const Tabulka t = zajezdy();
        frmStatus f;
        // Init returns after the workbook is written and handed over for opening, so the results
        // can be checked at once without running an event loop.
        f.Init(t);
        // The handler is global to the application. It is removed before the first check because a
        // failed QVERIFY leaves the function at once, and oknoBezTabulkovehoProgramu needs it
        // gone.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(sp.shown.isEmpty());
        QCOMPARE(m_otevreno.size(), 1);
        const QString soubor = m_otevreno.first().toLocalFile();
        QCOMPARE(soubor, f.Soubor());
        QCOMPARE(QFileInfo(soubor).absolutePath(), QFileInfo(m_tmp.path()).absoluteFilePath());
        QVERIFY(QFileInfo(soubor).fileName().startsWith(QStringLiteral("Seznam zájezdů_")));
        QCOMPARE(text(soubor, QStringLiteral("A6")), QStringLiteral("Chorvatsko"));
        QVERIFY(!f.isVisible());

        // Each export writes a new workbook.
        frmStatus g;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "otevri");
        g.Init(t);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // init left the folder empty, so two files prove that the second export did not reuse the
        // first one's name.
        QCOMPARE(xlsxSoubory(m_tmp.path()).size(), 2);
    }

    void oknoBezTabulkovehoProgramu()
    {
        // Offscreen there is nothing to open a workbook with: the user is told where it is.
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        const Tabulka t = zajezdy();
        frmStatus f;
        f.Init(t);
        QCOMPARE(sp.shown.size(), 1);
        QCOMPARE(sp.shown.first().title, QStringLiteral("Seznam zájezdů"));
        QVERIFY(sp.shown.first().text.contains(f.Soubor()));
        // The workbook is kept when it cannot be opened, unlike after a stop or an error, where
        // the folder ends up empty.
        QVERIFY(QFile::exists(f.Soubor()));
    }

    void oknoPreruseni()
    {
        ScriptedPrompt sp;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "otevri");
        Tabulka t = zajezdy();
        // 2 + 50 data rows and the caption row make the 53 rows that the percentage below is based
        // on.
        for (int i = 0; i < 50; ++i)
            t.radky.append(t.radky.first());
        frmStatus f;
        QProgressBar *bar = f.findChild<QProgressBar *>(QStringLiteral("picStatus"));
        int prubeh = -1;
        t.priCteni = [&](int row) {
            // Row 10 is read once per exported column; prubeh starts at -1 and takes the bar's
            // value on the first read, so the button is clicked once. The click comes from inside
            // a cell read, while Init is still running.
            if (row == 10 && prubeh < 0) {
                prubeh = bar->value();
                f.findChild<QPushButton *>(QStringLiteral("cmdStop"))->click();
            }
        };
        f.Init(t);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // 9 / 53 is 16.98 percent, shown as 17.
        QCOMPARE(prubeh, 17);     // 9 of 53 rows
        QVERIFY(sp.shown.isEmpty());
        QVERIFY(m_otevreno.isEmpty());
        QVERIFY(f.Soubor().isEmpty());
        QVERIFY(xlsxSoubory(m_tmp.path()).isEmpty());
    }

    void oknoChyba()
    {
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        Tabulka t = zajezdy();
        t.radky[0][1] = QString(40000, QLatin1Char('x'));
        frmStatus f;
        // The beep count is a running total, so it is compared with its value before the export.
        const int pipnuti = Prompt::beepCount();
        f.Init(t);
        QCOMPARE(sp.shown.size(), 1);
        // The message ends with this fixed sentence on a line of its own; the text before it is
        // left unchecked.
        QVERIFY(sp.shown.first().text.endsWith(QStringLiteral("\nPři exportu dat došlo k chybě.")));
        QCOMPARE(sp.shown.first().icon, Prompt::Critical);
        QCOMPARE(sp.shown.first().title, QStringLiteral("Seznam zájezdů"));
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        QVERIFY(xlsxSoubory(m_tmp.path()).isEmpty());
    }

    void prubeh_data()
    {
        // The column names must match the variable names in the QFETCH lines of prubeh.
        QTest::addColumn<double>("cast");
        QTest::addColumn<bool>("krajni");
        QTest::addColumn<int>("procent");
        // Without krajni the percentage stays between 1 and 99: 0.5 and 0 both show 1, while 99.5
        // and 100 both show 99. With krajni set, 0 and 100 can be shown.
        QTest::newRow("prvni z 200") << 1.0 / 200 << false << 1;
        QTest::newRow("nula") << 0.0 << false << 1;
        QTest::newRow("konec") << 199.0 / 200 << false << 99;
        QTest::newRow("cely") << 1.0 << false << 99;
        QTest::newRow("nula krajni") << 0.0 << true << 0;
        QTest::newRow("cely krajni") << 1.0 << true << 100;
    }

    void prubeh()
    {
        // Inside this function the fetched variable hides the helper cast() that reads workbook
        // parts.
        QFETCH(double, cast);
        QFETCH(bool, krajni);
        QFETCH(int, procent);
        frmStatus f;
        f.UpdateStatus(cast, krajni);
        // Comparing the bar's text instead of its value checks the format as well, for example
        // "99%".
        QCOMPARE(f.findChild<QProgressBar *>(QStringLiteral("picStatus"))->text(), QStringLiteral("%1%").arg(procent));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(TstExport)
#include "tst_export.moc"
