#include "frmTisk.h"
#include "Tlacitko.h"
#include "frmNastav.h"
#include "GridData.h"
#include "NahledStran.h"
#include "helpers/Clock.h"
#include "helpers/CteniBunek.h"
#include "helpers/Prompt.h"
#include "helpers/Tiskarna.h"
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace VexEdit {

namespace {

const int Mezera = 100;          // gap between two columns, twips

QFont Pismo(int body, bool tucne)
{
    // Metric-compatible with Arial, so that widths and line heights are those of the report.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPixelSize(qMax(1, body) * 20);  // layout unit is the twip: 20 to a point
    f.setBold(tucne);
    return f;
}

// One page being laid out, in twips. With no painter the page is laid out but not drawn
// (pages of a print that lie outside the chosen range, pages of the preview not shown).
class Platno
{
public:
    QPainter *p = nullptr;
    double X = 0;
    double Y = 0;

    void NastavPismo(int body, bool tucne)
    {
        auto it = m_pisma.find({body, tucne});
        if (it == m_pisma.end())
            it = m_pisma.try_emplace({body, tucne}, Pismo(body, tucne)).first;
        m_pismo = &it->second;
        if (p)
            p->setFont(m_pismo->font);
    }
    double Sirka(const QString &s) const { return m_pismo->fm.horizontalAdvance(s); }
    double Radek() const { return qRound(m_pismo->fm.lineSpacing()); }

    // Prints at the current position and moves to the next line, as a text line does.
    void Tiskni(const QString &s = QString())
    {
        Text(X, Y, s);
        X = 0;
        Y += Radek();
    }
    void Text(double x, double y, const QString &s)
    {
        if (p && !s.isEmpty())
            p->drawText(QPointF(x, y + m_pismo->fm.ascent()), s);
    }
    void Cara(double x1, double y1, double x2, double y2)
    {
        if (p)
            p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }

    // The text fitted into the width cw: cut, with "..", when it does not fit.
    QString ZkratText(const QString &text, double cw)
    {
        if (JisteSeVejde(text, cw) || Sirka(text) <= cw)
            return text;
        const double d = qRound(Sirka(QStringLiteral("..")));
        // Only a prefix that fits on its own can fit with "..": find the longest one first,
        // so that a long text is not shortened one character at a time.
        qsizetype lo = 0, hi = text.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (Sirka(text.left(mid)) <= cw)
                lo = mid;
            else
                hi = mid - 1;
        }
        QString s = OrizniKonec(Zacatek(text, lo));
        while (!s.isEmpty() && Sirka(s + QStringLiteral("..")) > cw - d)
            s = OrizniKonec(Zacatek(s, s.size() - 1));
        return s.isEmpty() ? QString() : s + QStringLiteral("..");
    }

private:
    // Whether the text fits into the width cw by the sum of its characters' own widths: the
    // kerning of Liberation Sans only narrows a Latin text, so most cells of a report need no
    // shaping, which is most of a long report's time. Any other text is measured whole.
    bool JisteSeVejde(const QString &text, double cw)
    {
        double w = 0;
        for (QChar ch : text) {
            if (ch.unicode() >= m_pismo->sirky.size())
                return false;
            double &z = m_pismo->sirky[ch.unicode()];
            if (z < 0)
                z = m_pismo->fm.horizontalAdvance(ch);
            w += z;
            if (w > cw)
                return false;
        }
        return true;
    }

    // The first n units of s, less one where they would end inside a character (a surrogate pair).
    static QString Zacatek(const QString &s, qsizetype n)
    {
        return s.left(n > 0 && n < s.size() && s[n - 1].isHighSurrogate() ? n - 1 : n);
    }
    static QString OrizniKonec(QString s)
    {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }
    // Each font of the report with its metrics and the widths of its Latin characters, -1 until
    // measured: a report of many pages sets its few fonts on each page again.
    struct PismoSestavy
    {
        explicit PismoSestavy(const QFont &f) : font(f), fm(f) { sirky.fill(-1); }
        QFont font;
        QFontMetricsF fm;
        std::array<double, 0x250> sirky;
    };
    std::map<std::pair<int, bool>, PismoSestavy> m_pisma;
    PismoSestavy *m_pismo = nullptr;
};

// A grid's report laid out on pages of W x H twips: the first N columns of the rows not deleted,
// in the font of Pismo points, with the heading Nadpis on the first page.
struct RozvrhSestavy
{
    const GridData &g;
    int W, H, N, Pismo;
    QString Nadpis;
    QList<int> radky;
    Platno c;

    // Lays every page out and draws page i on the painter that Kresli(i, p) sets; a page left
    // without one is laid out only, which costs next to nothing. False from Kresli stops the
    // layout. The number of pages, -1 when stopped.
    int Rozloz(const std::function<bool(int, QPainter *&)> &Kresli)
    {
        c.NastavPismo(Pismo, false);
        const double pismoRadek = c.Radek();
        int stranka = 0;
        double y = 0;
        bool novaStranka = true;
        for (qsizetype k = 0; k < radky.size(); ++k) {
            const bool posledni = k == radky.size() - 1;
            if (novaStranka) {
                novaStranka = false;
                if (!Kresli(stranka, c.p))
                    return -1;
                if (c.p)
                    c.p->setPen(QPen(Qt::black, 15));
                // The page top; the heading only on the first page.
                c.X = 0;
                c.Y = 0;
                c.NastavPismo(9, false);
                c.Tiskni();
                if (stranka == 0) {
                    c.Tiskni();
                    c.NastavPismo(qMax(11, Pismo), true);
                    c.X = int(W - qRound(c.Sirka(Nadpis))) / 2;
                    c.Tiskni(Nadpis);
                    c.Tiskni();
                }
                c.NastavPismo(Pismo, false);
                c.Tiskni();
                // The caption row, underlined.
                y = c.Y;
                c.NastavPismo(Pismo, true);
                RadekBunek(y, 0, true);
                c.Y = y + c.Radek() + 30;
                c.Cara(0, c.Y, W, c.Y);
                c.NastavPismo(Pismo, false);
                y = c.Y + 70;
            }

            RadekBunek(y, radky.at(k), false);

            if (posledni) {
                c.Y = y + pismoRadek + 30;
                c.Cara(0, c.Y, W, c.Y);
                c.Y += 70;
                c.X = 0;
                c.Tiskni(QStringLiteral("Vytištěno záznamů: ") + QString::number(radky.size()));
            } else {
                y += pismoRadek;
            }

            if (posledni || y > H - 700) {
                if (c.p)
                    Paticka(stranka, pismoRadek);
                c.p = nullptr;
                ++stranka;
                novaStranka = true;
            }
        }
        return stranka;
    }

private:
    void RadekBunek(double y, int r, bool zahlavi)
    {
        // A grid refilled behind a preview has fewer rows than its report.
        if (!c.p || r >= g.Rows())
            return;
        double x = 0;
        for (int i = 0; i < N; ++i) {
            const int w = g.ColWidth(i);
            if (w <= 0)
                continue;
            const double cw = qMin<double>(w, W - x);
            if (cw < 1)
                break;
            c.Text(x, y, c.ZkratText(JednoradkovyText(g.TMatrix(r, i)), cw));
            x += zahlavi ? cw : w;
            if (x + Mezera >= W)
                break;
            x += Mezera;
        }
    }

    // The page number between two lines, then the date.
    void Paticka(int stranka, double pismoRadek)
    {
        c.NastavPismo(8, false);
        const double yf = H - 400;
        const QString t = QStringLiteral("Strana  ") + QString::number(stranka + 1);
        const int tw = qRound(c.Sirka(t));
        const int xt = (W - tw) / 2;
        const double yc = yf + pismoRadek / 2;
        c.Cara(0, yc, xt - 200, yc);
        c.Cara(xt + tw + 200, yc, W, yc);
        c.X = xt;
        c.Y = yf;
        c.Tiskni(t);
        c.Text(0, c.Y, QString::fromUtf8(Prompt::AppTitle));
        const QString datum = Clock::today().toString(QStringLiteral("d.M.yyyy"));
        c.Text(W - c.Sirka(datum), c.Y, datum);
    }
};

const QString TiskarnaNeniPripravena =
    QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte.");

} // namespace

frmTisk::frmTisk(QWidget *parent)
    : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Náhled před tiskem"));
    resize(790, 528);

    const QString vychozi = VychoziTiskarna();
    if (!vychozi.isEmpty() && !QPrinterInfo::printerInfo(vychozi).isNull())
        m_printer->setPrinterName(vychozi);

    m_nahled = new NahledStran(this);

    cmdNastav = Tlacitko(this, "cmdNastav", QStringLiteral("Nastavení"), QStringLiteral("Nastavení fontu a papíru"));
    cmdTisk = Tlacitko(this, "cmdTisk", QStringLiteral("Tisk"), QStringLiteral("Tisk na tiskárnu"));
    cmdKonec = Tlacitko(this, "cmdKonec", QStringLiteral("Konec"), QStringLiteral("Konec tisku"));

    auto *fraRBtn = new QWidget(this);
    fraRBtn->setObjectName(QStringLiteral("fraRBtn"));
    auto *r = new QHBoxLayout(fraRBtn);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(cmdNastav);
    r->addWidget(cmdTisk);
    r->addWidget(cmdKonec);
    m_nahled->PridejVpravo(fraRBtn);

    auto *hlavni = new QVBoxLayout(this);
    hlavni->addWidget(m_nahled);

    connect(cmdNastav, &QPushButton::clicked, this, &frmTisk::cmdNastav_Click);
    connect(cmdTisk, &QPushButton::clicked, this, &frmTisk::cmdTisk_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::accept);
}

frmTisk::~frmTisk() = default;

void frmTisk::Nahled(const GridData &grid)
{
    m_grid = &grid;
    VytiskniSestavu(false);
}

void frmTisk::Tisk(const GridData &grid)
{
    Nahled(grid);
    exec();
    m_grid = nullptr;
}

int frmTisk::PocetStranek() const { return m_nahled->PocetStran(); }
int frmTisk::AktualniStranka() const { return m_nahled->AktStrana(); }

void frmTisk::cmdNastav_Click()
{
    frmNastav dlg(*this);
    dlg.exec();
    VytiskniSestavu(false);
}

void frmTisk::cmdTisk_Click()
{
    if (VyberTiskarnu())
        VytiskniSestavu(true);
}

void frmTisk::NastavOrientaci()
{
    m_printer->setPageOrientation(DefOrient == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
}

bool frmTisk::VyberTiskarnu()
{
    NastavOrientaci();
    m_printer->setPrintRange(QPrinter::AllPages);
    if (m_rozsahOd > 0)
        m_printer->setFromTo(qMax(1, m_rozsahOd), qMin(32767, m_rozsahDo));
    if (!Prompt::ChoosePrinter(m_printer.get()))
        return false;
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        m_rozsahOd = qMin(m_printer->fromPage(), m_printer->toPage());
        m_rozsahDo = qMax(m_printer->fromPage(), m_printer->toPage());
    } else {
        m_rozsahOd = 1;
        m_rozsahDo = INT_MAX;
    }
    DefOrient = m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return true;
}

// Lays the report out: into the preview, whose pages are drawn as they are shown, or onto the
// printer (only the pages of the chosen range are drawn; the others are laid out to keep the page
// numbers).
void frmTisk::VytiskniSestavu(bool tisk)
{
    if (!m_grid)
        return;
    const GridData &g = *m_grid;
    std::optional<Presypaci> presypaci(std::in_place);

    NastavOrientaci();
    const QRectF plocha = m_printer->pageLayout().paintRect(QPageLayout::Point);
    const int W = qRound(plocha.width() * 20);
    const int H = qRound(plocha.height() * 20);
    if (W <= 0 || H <= 0) {
        presypaci.reset();
        Prompt::MsgBox(TiskarnaNeniPripravena, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return;
    }

    auto rozvrh = std::make_shared<RozvrhSestavy>(RozvrhSestavy{g, W, H, 0, DefPismo, {}, {}, {}});
    // Deleted rows (height 0) are not printed.
    for (int r = 1; r < g.Rows(); ++r)
        if (g.RowHeight(r) > 0)
            rozvrh->radky.append(r);
    if (!rozvrh->radky.isEmpty() && DefNadpis.isEmpty())
        DefNadpis = g.HostCaption();
    rozvrh->Nadpis = DefNadpis;

    // How many leading columns the rows walk through; the columns that do not fit.
    Platno &c = rozvrh->c;
    c.NastavPismo(DefPismo, false);
    const double sirkaW = c.Sirka(QStringLiteral("W.."));
    QStringList mimo;
    double x = 0;
    for (int i = 0; i < g.Cols(); ++i) {
        const int w = g.ColWidth(i);
        if (w > 0) {
            const double cw = qMin<double>(w, W - x);
            if (cw == w && mimo.isEmpty()) {
                x += w;
                if (x + Mezera < W)
                    x += Mezera;
                ++rozvrh->N;
            } else {
                if (cw > sirkaW)
                    ++rozvrh->N;
                mimo << QLatin1Char('\'') + g.TMatrix(0, i).trimmed() + QLatin1Char('\'');
            }
        } else if (mimo.isEmpty()) {
            ++rozvrh->N;
        }
    }
    if (!rozvrh->radky.isEmpty() && !mimo.isEmpty()) {
        presypaci.reset();
        Prompt::Beep();
        const int odpoved = Prompt::MsgBox(
            QStringLiteral("Šířka sestavy přesahuje formát papíru.\nPoložka %1 je mimo tisknutelnou plochu.\n\nPokračovat v tisku ?")
                .arg(mimo.join(QLatin1Char(','))),
            Prompt::YesNo, Prompt::Question, QStringLiteral("Tisk"));
        if (odpoved != Prompt::Yes) {
            if (!tisk)
                m_nahled->NastavStranky({QPicture()}, QSize(W, H));
            return;
        }
        presypaci.emplace();
    }

    if (!tisk) {
        // Only the page shown is drawn, when it is shown: a report of a long list is in the
        // preview at once, and holds one page's drawing, not all of them.
        const int stranek = rozvrh->Rozloz([](int, QPainter *&p) {
            p = nullptr;
            return true;
        });
        m_nahled->NastavStranky(stranek, QSize(W, H), [this, rozvrh](int i) {
            QPicture stranka;
            QPainter p;
            if (!m_grid)
                return stranka;
            try {
                rozvrh->Rozloz([&](int s, QPainter *&kam) {
                    kam = s == i && p.begin(&stranka) ? &p : nullptr;
                    return s <= i;
                });
            } catch (const std::exception &e) {
                Prompt::MsgBox(QString::fromUtf8(e.what()) + QStringLiteral("\nChyba při tisku."), Prompt::OkOnly,
                               Prompt::Exclamation, windowTitle());
            }
            if (p.isActive())
                p.end();
            return stranka;
        });
        return;
    }

    QPainter tiskarna;
    const auto chyba = [&](const QString &text) {
        if (tiskarna.isActive()) {
            m_printer->abort();
            tiskarna.end();
        }
        presypaci.reset();
        Prompt::MsgBox(text, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    };
    try {
        const int stranek = rozvrh->Rozloz([&](int s, QPainter *&p) {
            p = nullptr;
            if (s + 1 < m_rozsahOd || s + 1 > m_rozsahDo)
                return true;
            if (!tiskarna.isActive()) {
                if (!tiskarna.begin(m_printer.get()))
                    return false;
            } else if (!m_printer->newPage()) {
                return false;
            }
            tiskarna.resetTransform();
            tiskarna.scale(m_printer->resolution() / 1440.0, m_printer->resolution() / 1440.0);
            p = &tiskarna;
            return true;
        });
        if (stranek < 0) {
            chyba(TiskarnaNeniPripravena);
            return;
        }
    } catch (const std::exception &e) {
        chyba(QString::fromUtf8(e.what()) + QStringLiteral("\nChyba při tisku."));
        return;
    }
    if (tiskarna.isActive() && (!tiskarna.end() || m_printer->printerState() == QPrinter::Error)) {
        presypaci.reset();
        Prompt::MsgBox(TiskarnaNeniPripravena, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
}

} // namespace VexEdit
