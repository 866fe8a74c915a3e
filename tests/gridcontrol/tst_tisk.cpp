/*
 * Checks the report preview and printing of frmTisk by reading back the texts that reach a PDF. A
 * Tabulka supplies the cells, priprav gives the form's printer a known A4 page, and Nahled then
 * lays out the report. From there either nahled plays the preview's pages into a PDF, or vytiskni
 * clicks the print button with the printer dialog scripted, and pdfTexty turns the file into a
 * list of texts per page. Both write to the one path m_pdf and delete the old file first, so a
 * missing file after a click means that nothing was printed. priprav has to come before Nahled,
 * because the row and column limits tested follow from that page size.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include "gridcontrol/GridData.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"
#include "helpers/Tiskarna.h"
#include "gridcontrol/NahledStran.h"
#include "gridcontrol/frmNastav.h"
#include "gridcontrol/frmTisk.h"

using VexEdit::frmTisk;

namespace {

// A grid as the report reads it: captions, widths and rows of text.
class Tabulka : public GridData
{
public:
    // The number of captions sets the number of columns; sirky and every row of radky need at
    // least as many entries, since they are read with at().
    QStringList popisky;
    QList<int> sirky;
    QList<QStringList> radky;
    // Counted as the grid counts, so 1 is the first entry of radky.
    QSet<int> smazane;                        // grid rows of height 0
    // Runs before the value is returned, also for the captions in row 0. A test may record the row
    // here, or throw to make the read fail.
    std::function<void(int row)> priCteni;    // called for every cell read

    // One more than the data, for the caption row 0: an empty radky still gives 1.
    int Rows() const override { return int(radky.size()) + 1; }
    int Cols() const override { return int(popisky.size()); }
    int ColWidth(int col) const override { return sirky.at(col); }
    int RowHeight(int row) const override { return smazane.contains(row) ? 0 : 240; }
    QString TMatrix(int row, int col) const override
    {
        if (priCteni)
            priCteni(row);
        // Row 0 is the caption row, so grid row 58 is radky.at(57).
        return row == 0 ? popisky.at(col) : radky.at(row - 1).at(col);
    }
    QString ColDataType(int) const override { return QStringLiteral("C"); }
    QString ColAlign(int) const override { return QStringLiteral("L"); }
    QString HostCaption() const override { return QStringLiteral("Seznam zákazníků"); }
    QString PopisVyberu() const override { return QString(); }
};

// A hidden key column, surname, first name and town, n rows.
Tabulka zakaznici(int n)
{
    Tabulka t;
    t.popisky = {QStringLiteral("Klíč"), QStringLiteral("Příjmení"), QStringLiteral("Jméno"), QStringLiteral("Město")};
    // Width 0 hides the key column; the report must then leave out its caption.
    t.sirky = {0, 2500, 1800, 2500};
    // Counting from 1 makes "Novák 58" the text of grid row 58, so the page tests can name the row
    // at which a page breaks.
    for (int i = 1; i <= n; ++i)
        t.radky.append({QString::number(i), QStringLiteral("Novák %1").arg(i), QStringLiteral("Jan"), QStringLiteral("Žďár")});
    return t;
}

// The texts of a PDF that the printer wrote: per page, one string per text drawn.
QList<QStringList> pdfTexty(const QString &path)
{
    // An unreadable file gives an empty list, the same result as a file without pages.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = f.readAll();
    // Both are keyed by the PDF object number: slovnik holds the dictionary of an object, proud
    // its decoded stream if it has one.
    QHash<int, QByteArray> slovnik, proud;
    static const QRegularExpression objekt(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 turns each byte into one character and back, so binary streams pass through the
    // regular expression unchanged.
    auto it = objekt.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        const QByteArray telo = m.captured(2).toLatin1();
        // -1 for an object without a stream; its whole body then counts as the dictionary.
        const int s = telo.indexOf("stream");
        slovnik[m.captured(1).toInt()] = s < 0 ? telo : telo.left(s);
        if (s < 0)
            continue;
        QByteArray data = telo.mid(s + 6);
        // The keyword "stream" is followed by CR LF or by LF alone; these bytes are not part of
        // the data and would spoil the decompression.
        data = data.mid(data.startsWith("\r\n") ? 2 : 1);
        data.truncate(data.lastIndexOf("endstream"));
        if (telo.left(s).contains("/FlateDecode")) {
            // qUncompress expects four big-endian bytes with the unpacked length before the zlib
            // data, which a PDF stream lacks. Twenty times the packed size is only an estimate:
            // 300 packed bytes announce 6000.
            QByteArray velikost(4, 0);
            qToBigEndian<quint32>(quint32(data.size() * 20), velikost.data());
            data = qUncompress(velikost + data);
        }
        proud[m.captured(1).toInt()] = data;
    }
    // Gives the object number that a dictionary entry refers to: "/Contents 12 0 R" gives 12. A
    // missing entry gives -1, which is no object number, so the lookups that follow yield empty
    // data.
    auto odkaz = [](const QByteArray &dict, const char *klic) {
        static const QString vzor = QStringLiteral("%1 (\\d+) 0 R");
        const auto m = QRegularExpression(vzor.arg(QLatin1String(klic))).match(QString::fromLatin1(dict));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    auto hex = [](const QString &h) { return h.toInt(nullptr, 16); };
    // Glyph codes to characters, per font object.
    QHash<int, QHash<int, QChar>> znaky;
    // Only fonts carry a /ToUnicode entry; the other objects are passed over.
    for (auto i = slovnik.cbegin(); i != slovnik.cend(); ++i) {
        const int cmap = odkaz(i.value(), "/ToUnicode");
        if (cmap < 0)
            continue;
        const QString text = QString::fromLatin1(proud.value(cmap));
        // Keyed by the font's own object number, the one that a page's resources refer to further
        // down.
        QHash<int, QChar> &z = znaky[i.key()];
        // Matches a range of glyph codes followed by a bracketed list with one character for each
        // code.
        static const QRegularExpression rozsah(QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]{4})> \\[([^\\]]*)\\]"));
        for (auto r = rozsah.globalMatch(text); r.hasNext();) {
            const auto m = r.next();
            // The list starts at the first code and goes up by one: "<0001> <0003> [<0041> <0042>
            // <0043>]" gives 1 = A, 2 = B, 3 = C. The end of the range is not used, because the
            // list's length sets it.
            int kod = hex(m.captured(1));
            // Each entry still has its angle brackets; mid(1, 4) takes the four hex digits after
            // the first one.
            for (const QString &u : m.captured(3).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                z[kod++] = QChar(hex(u.mid(1, 4)));
        }
    }
    QList<QStringList> stranky;
    static const QRegularExpression deti(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    // The hash has no useful order. The sequence of pages comes from the /Kids array, which lists
    // them as they are to be read.
    for (auto i = slovnik.cbegin(); i != slovnik.cend(); ++i) {
        const auto kids = deti.match(QString::fromLatin1(i.value()));
        if (!i.value().contains("/Type /Pages") || !kids.hasMatch())
            continue;
        static const QRegularExpression cislo(QStringLiteral("(\\d+) 0 R"));
        for (auto k = cislo.globalMatch(kids.captured(1)); k.hasNext();) {
            const QByteArray strana = slovnik.value(k.next().captured(1).toInt());
            const QByteArray zdroje = slovnik.value(odkaz(strana, "/Resources"));
            // The short font names such as F7 belong to the page's resources, so the table is
            // built anew for each page.
            QHash<QString, int> pisma;
            static const QRegularExpression pismo(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
            for (auto p = pismo.globalMatch(QString::fromLatin1(zdroje)); p.hasNext();) {
                const auto m = p.next();
                pisma[m.captured(1)] = m.captured(2).toInt();
            }
            QStringList texty;
            // Collects the characters of the text object being read until its ET; one text may be
            // shown in several pieces.
            QString beh;
            int aktualni = -1;
            // Three alternatives in one pass keep the order of the content stream: a font
            // selected, glyphs shown, the end of a text object. The first two are told apart by
            // their captured group; a match with neither is ET.
            static const QRegularExpression prikaz(QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-F]+)> Tj|\\bET\\b"));
            for (auto p = prikaz.globalMatch(QString::fromLatin1(proud.value(odkaz(strana, "/Contents")))); p.hasNext();) {
                const auto m = p.next();
                if (!m.captured(1).isEmpty()) {
                    // A font name missing from the resources gives -1, and its glyphs then read as
                    // '?'.
                    aktualni = pisma.value(m.captured(1), -1);
                } else if (!m.captured(2).isEmpty()) {
                    // Four hex digits make one glyph code, so "00010002" holds two. An unknown
                    // code becomes '?', which makes a comparison fail visibly instead of dropping
                    // the character.
                    for (int j = 0; j + 4 <= m.captured(2).size(); j += 4)
                        beh += znaky.value(aktualni).value(hex(m.captured(2).mid(j, 4)), QLatin1Char('?'));
                } else if (!beh.isEmpty()) {
                    // Replaces tabs by blanks in the decoded text; a text object without glyphs
                    // adds no entry, since beh is empty there.
                    texty << beh.replace(QLatin1Char('\t'), QLatin1Char(' '));
                    beh.clear();
                }
            }
            stranky << texty;
        }
    }
    return stranky;
}

void klikni(QWidget &w, const char *name)
{
    // The check leaves only this helper when the button is missing: the failure is recorded, but
    // the calling test goes on.
    auto *b = w.findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    // click() runs the connected slots before it returns, so a button that opens a modal dialog
    // comes back only once the dialog is closed. A disabled button would ignore it.
    b->click();
}

QString lbl(QWidget &w) { return w.findChild<QLabel *>(QStringLiteral("lbl"))->text(); }

} // namespace

// QtTest runs each private slot as a test, once per row where a slot of the same name with _data
// supplies rows. The temporary folder is shared by the tests and is removed with the object.
class TstTisk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rewritten by nahled and vytiskni, so the texts of one run have to be read before the next.
    QString m_pdf;

    // A preview on an A4 page with half-inch margins: 10460 x 15400 twips.
    void priprav(frmTisk &f)
    {
        // PDF output makes the result independent of the printers installed on the machine.
        f.Tiskarna().setOutputFormat(QPrinter::PdfFormat);
        f.Tiskarna().setPageSize(QPageSize(QPageSize::A4));
        // A4 is 595 x 842 points; 36 off each side leave 523 x 770, and at 20 twips a point that
        // is 10460 x 15400.
        f.Tiskarna().setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    }

    // The preview's pages played into a PDF, as pdfTexty reads it.
    QList<QStringList> nahled(frmTisk &f)
    {
        const auto *n = f.findChild<VexEdit::NahledStran *>();
        // Without this a failed write would leave the pages of the run before to be read.
        QFile::remove(m_pdf);
        {
            // The inner block ends the painter first and then the writer, in reverse order of
            // declaration; the PDF is complete only after that, so it is read outside the block.
            QPdfWriter w(m_pdf);
            w.setResolution(1440);   // the preview's twips
            w.setPageSize(QPageSize(QPageSize::A4));
            QPainter p(&w);
            // The writer opens with a first page, so newPage is called only from the second on.
            for (int i = 0; i < n->PocetStran(); ++i) {
                if (i > 0)
                    w.newPage();
                p.drawPicture(0, 0, n->Strana(i));
            }
        }
        return pdfTexty(m_pdf);
    }

    // Prints through the scripted printer dialog into a PDF; an empty range prints all pages.
    // A question that follows the dialog gets the answer given.
    QList<QStringList> vytiskni(frmTisk &f, ScriptedPrompt &sp, int od = 0, int po = 0,
                                std::function<void(QPrinter *)> dalsi = {}, int odpoved = 0)
    {
        QFile::remove(m_pdf);
        // The handler has to be in place before the click, as the dialog is asked for within it.
        // It copies the arguments and returns true, which accepts the dialog.
        sp.printer([=, this](QPrinter *p) {
            p->setOutputFileName(m_pdf);
            // With od 0 the print range is left as the form offered it.
            if (od > 0) {
                p->setPrintRange(QPrinter::PageRange);
                p->setFromTo(od, po);
            }
            // Runs last, so the caller sees the printer as the dialog would and can still change
            // it.
            if (dalsi)
                dalsi(p);
            return true;
        });
        if (odpoved)
            sp.answer(odpoved);
        klikni(f, "cmdTisk");
        // No file means that nothing was printed, which the callers see as an empty list.
        return QFile::exists(m_pdf) ? pdfTexty(m_pdf) : QList<QStringList>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_pdf = m_dir.filePath(QStringLiteral("sestava.pdf"));
    }

    void nahledAVytisteni()
    {
        // Fixes today's date, which is printed on every page and checked as 5.3.2024 below.
        FixedClock hodiny(QDate(2024, 3, 5));
        ScriptedPrompt sp;
        // The form goes on reading the grid after Nahled returns, when other pages are shown or
        // printed. The grid is therefore declared before the form and outlives it.
        const Tabulka t = zakaznici(250);
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        // 58 rows under the heading, then 61 a page.
        QCOMPARE(f.PocetStranek(), 5);
        QCOMPARE(lbl(f), QStringLiteral("1/5"));
        // The heading comes from HostCaption until the settings dialog changes it.
        QCOMPARE(f.DefNadpis, QStringLiteral("Seznam zákazníků"));

        const auto stranky = vytiskni(f, sp);
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(stranky.size(), 5);
        for (int i = 0; i < 5; ++i) {
            const QStringList &s = stranky.at(i);
            // Only the first page bears the heading, which is why it holds three rows fewer than
            // the pages after it.
            QCOMPARE(s.contains(QStringLiteral("Seznam zákazníků")), i == 0);
            QVERIFY(s.contains(QStringLiteral("Příjmení")));
            QVERIFY(!s.contains(QStringLiteral("Klíč")));
            QVERIFY(s.contains(QStringLiteral("Strana  %1").arg(i + 1)));
            QVERIFY(s.contains(QStringLiteral("5.3.2024")));
            // The count of records closes the report, so it may stand on the last page only.
            QCOMPARE(s.contains(QStringLiteral("Vytištěno záznamů: 250")), i == 4);
        }
        QVERIFY(stranky.at(0).contains(QStringLiteral("Novák 58")));
        QVERIFY(!stranky.at(0).contains(QStringLiteral("Novák 59")));
        QVERIFY(stranky.at(1).contains(QStringLiteral("Novák 59")));
        QVERIFY(stranky.at(4).contains(QStringLiteral("Novák 250")));
        QCOMPARE(f.AktualniStranka(), 0);
        // Each page of the preview is the page printed, whichever is drawn first.
        klikni(f, "cmdLast");
        QCOMPARE(nahled(f), stranky);
    }

    // The preview reads the rows of the page it shows, when it shows it.
    void nahledCteJenUkazanouStranku()
    {
        ScriptedPrompt sp;
        Tabulka t = zakaznici(250);
        QSet<int> ctene;
        // Notes the grid row of each cell read; set before Nahled so that the first page is
        // covered as well.
        t.priCteni = [&](int row) { ctene.insert(row); };
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        QCOMPARE(f.PocetStranek(), 5);
        // Page 1 ends with row 58; reading row 59 would mean that page 2 had been laid out in
        // advance.
        QVERIFY(ctene.contains(58) && !ctene.contains(59));
        ctene.clear();
        klikni(f, "cmdLast");
        // Pages 1 to 4 hold 58 + 3 * 61 = 241 rows, so the last page starts at 242.
        QVERIFY(ctene.contains(242) && ctene.contains(250) && !ctene.contains(241));
        QCOMPARE(lbl(f), QStringLiteral("5/5"));
    }

    void rozsahStranek()
    {
        ScriptedPrompt sp;
        const Tabulka t = zakaznici(250);
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        klikni(f, "cmdNext");
        // All five pages are printed although the preview stands on the second.
        const auto vse = vytiskni(f, sp);
        // The range is given backwards; pages 2 and 3 must come out in ascending order.
        const auto dve = vytiskni(f, sp, 3, 2);
        QCOMPARE(dve.size(), 2);
        // A page printed from a range equals the same page of the full print, its page number
        // included.
        QCOMPARE(dve.at(0), vse.at(1));
        QCOMPARE(dve.at(1), vse.at(2));
        QVERIFY(dve.at(1).contains(QStringLiteral("Strana  3")));
        // The preview stays on the page it showed.
        QCOMPARE(lbl(f), QStringLiteral("2/5"));
        QCOMPARE(f.AktualniStranka(), 1);

        // The next dialog offers the last range; landscape chosen there is kept for the preview.
        int od = 0, po = 0;
        vytiskni(f, sp, 0, 0, [&](QPrinter *p) {
            od = p->fromPage();
            po = p->toPage();
            p->setPageOrientation(QPageLayout::Landscape);
        });
        QCOMPARE(od, 2);
        QCOMPARE(po, 3);
        // 2 stands for landscape here, as it does after opt1 in the settings dialog.
        QCOMPARE(f.DefOrient, 2);
        QVERIFY(sp.unexpected.isEmpty());
    }

    void kontrolaSloupcu_data()
    {
        QTest::addColumn<QList<int>>("sirky");
        QTest::addColumn<int>("odpoved");
        QTest::addColumn<QString>("mimo");       // names in the question; empty: no question
        QTest::addColumn<QStringList>("vytisteno");
        QTest::addColumn<QStringList>("nevytisteno");

        const QStringList vse{QStringLiteral("Aaa"), QStringLiteral("Bbb"), QStringLiteral("Ccc")};
        // 3000 + 100 + 3000 + 100 + 3000 = 9200, within the 10460 twips of the page.
        QTest::newRow("vejdou se") << QList<int>{3000, 3000, 3000} << 0 << QString() << vse << QStringList();
        // 5000 + 100 + 5360 reaches the right edge exactly: no gap, nothing after it.
        QTest::newRow("presne k okraji") << QList<int>{5000, 5360, 3000} << int(Prompt::Yes)
                                         << QStringLiteral("'Ccc'")
                                         << QStringList{QStringLiteral("Aaa"), QStringLiteral("Bbb")} << QStringList{QStringLiteral("Ccc")};
        // 5360 twips left for a column of 8000: printed cut; the column after it is not.
        QTest::newRow("orizly") << QList<int>{5000, 8000, 3000} << int(Prompt::Yes)
                                << QStringLiteral("'Bbb','Ccc'")
                                << QStringList{QStringLiteral("Aaa"), QStringLiteral("Bbb")} << QStringList{QStringLiteral("Ccc")};
        // The second column would begin at 10400 + 100 = 10500, past the edge at 10460, so not
        // even a cut part of it is printed.
        QTest::newRow("bez mista") << QList<int>{10400, 2000, 3000} << int(Prompt::Yes)
                                   << QStringLiteral("'Bbb','Ccc'")
                                   << QStringList{QStringLiteral("Aaa")} << QStringList{QStringLiteral("Bbb"), QStringLiteral("Ccc")};
        // The widths of "orizly" with the answer No: the question is the same, but nothing is
        // printed.
        QTest::newRow("ne") << QList<int>{5000, 8000, 3000} << int(Prompt::No)
                            << QStringLiteral("'Bbb','Ccc'") << QStringList() << vse;
    }

    void kontrolaSloupcu()
    {
        QFETCH(QList<int>, sirky);
        QFETCH(int, odpoved);
        QFETCH(QString, mimo);
        QFETCH(QStringList, vytisteno);
        QFETCH(QStringList, nevytisteno);

        Tabulka t;
        // The blanks around Bbb test that the question names the caption trimmed, while the
        // printed text may keep them.
        t.popisky = {QStringLiteral("Aaa"), QStringLiteral(" Bbb "), QStringLiteral("Ccc")};
        t.sirky = sirky;
        t.radky = {{QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1")}};
        ScriptedPrompt sp;
        frmTisk f;
        priprav(f);
        if (!mimo.isEmpty())
            sp.answer(odpoved);
        f.Nahled(t);
        QVERIFY(sp.unexpected.isEmpty());
        const QString otazka = QStringLiteral("Šířka sestavy přesahuje formát papíru.\nPoložka %1 je mimo tisknutelnou plochu.\n\nPokračovat v tisku ?").arg(mimo);
        QCOMPARE(sp.texts(), mimo.isEmpty() ? QStringList() : QStringList{otazka});
        if (!mimo.isEmpty()) {
            QCOMPARE(sp.shown.at(0).title, QStringLiteral("Tisk"));
            QCOMPARE(sp.shown.at(0).buttons, Prompt::YesNo);
            QCOMPARE(sp.shown.at(0).icon, Prompt::Question);
        }
        // The preview keeps its page even after the answer No; only the print is given up.
        QCOMPARE(f.PocetStranek(), 1);

        sp.clear();
        // The question comes a second time when printing starts, so the answer has to be queued
        // again.
        const auto stranky = vytiskni(f, sp, 0, 0, {}, mimo.isEmpty() ? 0 : odpoved);
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(stranky.size(), odpoved == Prompt::No ? 0 : 1);
        // value(0) gives an empty list when nothing was printed, where at(0) would fail.
        const QStringList texty = stranky.value(0);
        for (const QString &s : vytisteno)
            QVERIFY2(texty.contains(s) || texty.contains(QStringLiteral(" %1 ").arg(s)), qPrintable(s));
        // Joined into one string so that a cut remainder or a caption with blanks around it is
        // found too.
        for (const QString &s : nevytisteno)
            QVERIFY2(!texty.join(QLatin1Char('|')).contains(s), qPrintable(s));
    }

    void zkraceniTextu()
    {
        Tabulka t;
        t.popisky = {QStringLiteral("Poznámka"), QStringLiteral("Kód")};
        // Widths in twips, narrow enough that the long texts do not fit while "Krátká" and "AB"
        // do.
        t.sirky = {1500, 500};
        t.radky = {{QStringLiteral("Velmi dlouhá poznámka k zájezdu"), QStringLiteral("AB")},
                   {QStringLiteral("Ab                    cdefghijkl"), QStringLiteral("ABCDEFGH")},
                   {QStringLiteral("Krátká"), QStringLiteral("A")}};
        ScriptedPrompt sp;
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        const QStringList texty = vytiskni(f, sp).value(0);
        QVERIFY(texty.contains(QStringLiteral("Krátká")));
        QVERIFY(texty.contains(QStringLiteral("AB")));
        QVERIFY(texty.contains(QStringLiteral("Ab..")));     // blanks dropped before the dots
        // Where exactly the text is cut depends on the font's metrics, so only its start, the dots
        // and a length well under the full 31 characters are checked.
        const auto dlouhy = std::find_if(texty.cbegin(), texty.cend(), [](const QString &s) {
            return s.startsWith(QStringLiteral("Velmi"));
        });
        QVERIFY(dlouhy != texty.cend());
        QVERIFY(dlouhy->endsWith(QStringLiteral("..")));
        QVERIFY(dlouhy->size() < 20);
        QVERIFY(texty.contains(QStringLiteral("AB..")) || texty.contains(QStringLiteral("ABC..")));
    }

    // A line break of any kind or a tab within a cell prints as one blank, the text whole in its
    // column, as the screen shows it.
    void jedenRadek()
    {
        Tabulka t;
        t.popisky = {QStringLiteral("První"), QStringLiteral("Druhý")};
        t.sirky = {3000, 3000};
        // CR LF has to count as one break: two blanks in its place would fail the comparison
        // below.
        t.radky = {{QStringLiteral("LF\nřádek"), QStringLiteral("CRLF\r\nřádek")},
                   {QStringLiteral("CR\rřádek"), QStringLiteral("Tab\tuvnitř")},
                   {QStringLiteral("A\r\nB\nC"), QStringLiteral("D\rE\tF")}};
        ScriptedPrompt sp;
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        const QStringList texty = vytiskni(f, sp).value(0);
        for (const char *s : {"LF řádek", "CRLF řádek", "CR řádek", "Tab uvnitř", "A B C", "D E F"})
            QVERIFY2(texty.contains(QString::fromUtf8(s)), qPrintable(texty.join(QLatin1Char('|'))));
    }

    void jenZahlaviASmazaneRadky()
    {
        ScriptedPrompt sp;
        Tabulka t = zakaznici(0);
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        QCOMPARE(f.PocetStranek(), 1);
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
        // A grid without data still previews one page, but the print button writes no file.
        QVERIFY(vytiskni(f, sp).isEmpty());
        QVERIFY(!QFile::exists(m_pdf));

        // Deleted rows are neither printed nor counted.
        t = zakaznici(5);
        // Grid rows 2 and 4 get height 0, which leaves 5 - 2 = 3 records.
        t.smazane = {2, 4};
        frmTisk g;
        priprav(g);
        g.Nahled(t);
        const QString vse = vytiskni(g, sp).value(0).join(QLatin1Char('|'));
        QVERIFY(vse.contains(QStringLiteral("Vytištěno záznamů: 3")));
        QVERIFY(vse.contains(QStringLiteral("Novák 5")));
        // With only five rows no other name begins with "Novák 2", so the search within the joined
        // text is unambiguous.
        QVERIFY(!vse.contains(QStringLiteral("Novák 2")));
        QVERIFY(!vse.contains(QStringLiteral("Novák 4")));

        // With every row deleted the report behaves like one over an empty grid.
        t.smazane = {1, 2, 3, 4, 5};
        frmTisk h;
        priprav(h);
        h.Nahled(t);
        QCOMPARE(lbl(h), QStringLiteral("1/1"));
        QVERIFY(vytiskni(h, sp).isEmpty());
        QVERIFY(sp.unexpected.isEmpty());
    }

    void listovani()
    {
        ScriptedPrompt sp;
        const Tabulka t = zakaznici(250);
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        // The beep counter is shared by the whole program, so the test compares differences from
        // this value.
        const int pipnuti = Prompt::beepCount();
        klikni(f, "cmdBefore");
        klikni(f, "cmdFirst");
        // On the first page both "before" and "first" beep and leave the page as it is.
        QCOMPARE(Prompt::beepCount(), pipnuti + 2);
        QCOMPARE(lbl(f), QStringLiteral("1/5"));
        klikni(f, "cmdNext");
        QCOMPARE(lbl(f), QStringLiteral("2/5"));
        klikni(f, "cmdLast");
        QCOMPARE(lbl(f), QStringLiteral("5/5"));
        klikni(f, "cmdNext");
        QCOMPARE(Prompt::beepCount(), pipnuti + 3);
        QCOMPARE(lbl(f), QStringLiteral("5/5"));
        klikni(f, "cmdBefore");
        QCOMPARE(lbl(f), QStringLiteral("4/5"));
        // The label counts pages from 1, AktualniStranka from 0.
        QCOMPARE(f.AktualniStranka(), 3);
    }

    void nastaveni()
    {
        ScriptedPrompt sp;
        const Tabulka t = zakaznici(250);
        frmTisk f;
        priprav(f);
        f.Nahled(t);
        klikni(f, "cmdNext");

        // A size the dialog does not offer is refused and the dialog stays open.
        bool zavreno = false;
        // Answers the message about the refused size, which appears while the dialog is still
        // open.
        sp.answer(Prompt::Ok);
        // Scheduled before the click because the click blocks until the settings dialog closes;
        // the timer fires within the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<VexEdit::frmNastav *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("cmbPismo"))->currentText(), QStringLiteral("10"));
            QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("opt0"))->isChecked());
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("txtNadpis"))->text(), QStringLiteral("Seznam zákazníků"));
            d->findChild<QComboBox *>(QStringLiteral("cmbPismo"))->setCurrentText(QStringLiteral("13"));
            klikni(*d, "cmdOK");
            QVERIFY(d->isVisible());
            // The refused size must not reach the form either.
            QCOMPARE(f.DefPismo, 10);
            d->findChild<QComboBox *>(QStringLiteral("cmbPismo"))->setCurrentText(QStringLiteral("12"));
            d->findChild<QRadioButton *>(QStringLiteral("opt1"))->setChecked(true);
            d->findChild<QLineEdit *>(QStringLiteral("txtNadpis"))->setText(QStringLiteral("Zákazníci 2024"));
            klikni(*d, "cmdOK");
            // Reached only if the checks above hold, as a failed one leaves just the lambda; the
            // test for zavreno after the click catches that.
            zavreno = !d->isVisible();
        });
        klikni(f, "cmdNastav");
        QVERIFY(zavreno);
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Velikost písma vyberte ze seznamu.")});
        QCOMPARE(f.DefPismo, 12);
        QCOMPARE(f.DefOrient, 2);
        QCOMPARE(f.DefNadpis, QStringLiteral("Zákazníci 2024"));
        // Laid out again from the first page, in landscape at 12 points: more pages.
        QCOMPARE(lbl(f), QStringLiteral("1/%1").arg(f.PocetStranek()));
        QVERIFY(f.PocetStranek() > 5);
        // The changed heading has to appear in print, not only in the form's field.
        QCOMPARE(vytiskni(f, sp).value(0).contains(QStringLiteral("Zákazníci 2024")), true);

        // Closed without OK: nothing changes.
        QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        klikni(f, "cmdNastav");
        QCOMPARE(f.DefPismo, 12);
        QVERIFY(sp.unexpected.isEmpty());
    }

    // The program's default printer: the name of an entry "name,driver,port"; an empty
    // entry gives back the desktop's default.
    void vychoziTiskarna_data()
    {
        QTest::addColumn<QString>("zaznam");
        QTest::addColumn<QString>("tiskarna");
        QTest::newRow("cely zaznam") << QStringLiteral("Tiskárna 2,winspool,Ne01:") << QStringLiteral("Tiskárna 2");
        QTest::newRow("jen jmeno") << QStringLiteral("Laser") << QStringLiteral("Laser");
        // The expected name is asked of the system when the row is built, and may be empty on a
        // machine without a default printer.
        QTest::newRow("prazdny") << QString() << QPrinterInfo::defaultPrinterName();
    }

    void vychoziTiskarna()
    {
        QFETCH(QString, zaznam);
        QFETCH(QString, tiskarna);
        NastavVychoziTiskarnu(zaznam);
        QCOMPARE(VychoziTiskarna(), tiskarna);
        // The setting is global to the program; clearing it keeps the entry from reaching the
        // tests that follow.
        NastavVychoziTiskarnu(QString());
    }

    void chyby()
    {
        ScriptedPrompt sp;
        Tabulka t = zakaznici(10);
        frmTisk f;
        f.setWindowTitle(QStringLiteral("Zákazníci - náhled"));
        priprav(f);
        f.Nahled(t);

        // A printer that cannot start the document.
        sp.printer([](QPrinter *p) {
            // The folder does not exist, so the printer cannot open its output.
            p->setOutputFileName(QStringLiteral("/neexistuje/slozka/sestava.pdf"));
            return true;
        });
        sp.answer(Prompt::Ok);
        klikni(f, "cmdTisk");
        QCOMPARE(sp.texts().last(), QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte."));
        // The message bears the title of the preview window, set at the start of the test.
        QCOMPARE(sp.shown.last().title, QStringLiteral("Zákazníci - náhled"));
        QCOMPARE(sp.shown.last().icon, Prompt::Exclamation);

        // The dialog cancelled: nothing printed, no message.
        sp.clear();
        // Returning false stands for the cancelled dialog.
        sp.printer([](QPrinter *) { return false; });
        klikni(f, "cmdTisk");
        // The one entry is the printer dialog itself; a message would make it two.
        QCOMPARE(sp.shown.size(), 1);

        // An error raised while the rows are laid out ends in a message; the pages stay.
        sp.clear();
        sp.answer(Prompt::Ok);
        // Set after Nahled: the form reads this same grid again at the next layout, so the error
        // strikes only then.
        t.priCteni = [](int row) {
            if (row == 7)
                throw std::runtime_error("Řádek nelze přečíst.");
        };
        QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        klikni(f, "cmdNastav");   // the settings dialog, closed at once, lays out again
        // The text of the exception comes first, followed by the form's own line.
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Řádek nelze přečíst.\nChyba při tisku.")});
        // The failed layout leaves the single page of ten rows from the first one.
        QCOMPARE(f.PocetStranek(), 1);
    }
};

// Creates the QApplication that the widgets need, then runs the private slots.
QTEST_MAIN(TstTisk)
#include "tst_tisk.moc"
