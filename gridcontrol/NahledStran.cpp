/*
 * Shows recorded pages one at a time on drawn paper and pages through them. NastavStranky stores
 * the page count, the size and the function that draws a page, then goes to the first page through
 * Listuj. Listuj has Ukaz fetch the picture into m_ukazana and hand its address to the paper
 * widget, whose paintEvent plays it, and then rewrites the label. The buttons check the ends
 * themselves before they call Listuj, which takes the index as given.
 */
#include "NahledStran.h"
#include "Tlacitko.h"
#include "helpers/Prompt.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace VexEdit {

namespace {
// 1440 twips to the inch at 96 pixels to the inch make 15 twips to a pixel.
const int TwipuNaPixel = 15;     // the preview shows the page at its real size
}

// Qt keeps override cursors on a stack, so these objects may be nested: each takes away just the
// one it put on.
Presypaci::Presypaci() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Presypaci::~Presypaci() { QApplication::restoreOverrideCursor(); }

// The page shown: white paper with a shadow, 120 twips from the frame's edges.
class StrankaNahledu : public QWidget
{
public:
    explicit StrankaNahledu(QWidget *parent) : QWidget(parent) {}

    // Only the address of the picture is kept, so the caller must keep the picture alive and call
    // this again after changing it, which also brings the repaint.
    void Nastav(const QPicture *stranka, QSize velikost)
    {
        m_stranka = stranka;
        m_velikost = velikost;
        // The paper in whole pixels plus the margin on both sides and the shadow: a page 11906
        // twips wide gives 11936 / 15 = 795, and 795 + 16 + 3 = 814.
        resize((velikost.width() + 30) / TwipuNaPixel + 2 * Okraj + Stin,
               (velikost.height() + 25) / TwipuNaPixel + 2 * Okraj + Stin);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // One pixel less each way, because drawRect with a one-pixel pen reaches a pixel beyond
        // the rectangle's width and height.
        const QRect papir(Okraj, Okraj, width() - 2 * Okraj - Stin - 1, height() - 2 * Okraj - Stin - 1);
        p.fillRect(papir.translated(Stin, Stin), Qt::darkGray);
        p.fillRect(papir, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(papir);
        if (!m_stranka || m_velikost.isEmpty())
            return;
        // A picture is played at the resolution it was recorded for; the page is in twips,
        // inside the paper's frame.
        p.setClipRect(papir.adjusted(1, 1, 0, 0));
        p.translate(Okraj + 1, Okraj + 1);
        // With picture and screen at the same resolution the factor is 1/15, so a point at 1500
        // twips falls 100 pixels from the paper's inner edge.
        p.scale(double(m_stranka->logicalDpiX()) / logicalDpiX() / TwipuNaPixel,
                double(m_stranka->logicalDpiY()) / logicalDpiY() / TwipuNaPixel);
        p.drawPicture(0, 0, *m_stranka);
    }

private:
    static const int Stin = 3;
    static const int Okraj = 8;
    const QPicture *m_stranka = nullptr;
    QSize m_velikost;
};

// The drawing function starts as one that returns an empty picture, so Strana can be called before
// any pages are set.
NahledStran::NahledStran(QWidget *parent) : QWidget(parent), m_kresli([](int) { return QPicture(); })
{
    fra = new QScrollArea(this);
    fra->setObjectName(QStringLiteral("fra"));
    fra->setFrameShape(QFrame::NoFrame);
    fra->setBackgroundRole(QPalette::Dark);
    fra->horizontalScrollBar()->setObjectName(QStringLiteral("hsb"));
    fra->verticalScrollBar()->setObjectName(QStringLiteral("vsb"));
    pic = new StrankaNahledu(fra);
    pic->setObjectName(QStringLiteral("pic"));
    fra->setWidget(pic);

    auto tlacitko = [this](const char *name, const QString &text, const QString &tip) {
        QPushButton *b = Tlacitko(this, name, text, tip);
        b->setFixedWidth(36);
        return b;
    };
    QPushButton *cmdFirst = tlacitko("cmdFirst", QStringLiteral("|<"), QStringLiteral("První stránka"));
    QPushButton *cmdBefore = tlacitko("cmdBefore", QStringLiteral("<"), QStringLiteral("Předchozí stránka"));
    QPushButton *cmdNext = tlacitko("cmdNext", QStringLiteral(">"), QStringLiteral("následující stránka"));
    QPushButton *cmdLast = tlacitko("cmdLast", QStringLiteral(">|"), QStringLiteral("Poslední stránka"));

    lbl = new QLabel(QStringLiteral("1/1"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setAlignment(Qt::AlignCenter);
    lbl->setMinimumWidth(80);
    QFont f = lbl->font();
    f.setPointSizeF(9.75);
    lbl->setFont(f);

    auto *fraLBtn = new QWidget(this);
    fraLBtn->setObjectName(QStringLiteral("fraLBtn"));
    auto *l = new QHBoxLayout(fraLBtn);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(cmdFirst);
    l->addWidget(cmdBefore);
    l->addWidget(lbl);
    l->addWidget(cmdNext);
    l->addWidget(cmdLast);

    m_dole = new QHBoxLayout;
    m_dole->addWidget(fraLBtn);
    // The stretch takes up the free width, so groups added later by PridejVpravo stand at the
    // right, in the order of the calls.
    m_dole->addStretch();
    auto *hlavni = new QVBoxLayout(this);
    hlavni->setContentsMargins(0, 0, 0, 0);
    hlavni->addWidget(fra, 1);
    hlavni->addLayout(m_dole);

    // Evaluated at each click, so it follows a page count set after the constructor.
    const auto posledni = [this] { return m_strana >= PocetStran() - 1; };
    connect(cmdFirst, &QPushButton::clicked, this, [this] {
        if (m_strana == 0) Prompt::Beep(); else Listuj(0);
    });
    connect(cmdBefore, &QPushButton::clicked, this, [this] {
        if (m_strana == 0) Prompt::Beep(); else Listuj(m_strana - 1);
    });
    connect(cmdNext, &QPushButton::clicked, this, [this, posledni] {
        if (posledni()) Prompt::Beep(); else Listuj(m_strana + 1);
    });
    connect(cmdLast, &QPushButton::clicked, this, [this, posledni] {
        if (posledni()) Prompt::Beep(); else Listuj(PocetStran() - 1);
    });
}

void NahledStran::PridejVpravo(QWidget *skupina)
{
    m_dole->addWidget(skupina);
}

void NahledStran::NastavStranky(const QList<QPicture> &stranky, QSize velikost)
{
    // The lambda holds its own copy of the list, so the caller's list may go; value() gives an
    // empty picture for an index outside it.
    NastavStranky(int(stranky.size()), velikost, [stranky](int i) { return stranky.value(i); });
}

void NahledStran::NastavStranky(int n, QSize velikost, std::function<QPicture(int)> Stranka)
{
    // A report of no rows still shows its blank page.
    m_pocet = std::max(n, 1);
    // With n of 0 the count is still 1, so Stranka is called with index 0 and must be able to
    // answer it.
    m_kresli = std::move(Stranka);
    m_velikost = velikost;
    Listuj(0);
}

void NahledStran::Ukaz(int index)
{
    m_strana = index;
    // Only the page shown is held; going back to a page draws it again. An index out of range
    // shows empty paper.
    m_ukazana = index >= 0 && index < m_pocet ? m_kresli(index) : QPicture();
    pic->Nastav(&m_ukazana, m_velikost);
}

void NahledStran::Listuj(int index)
{
    Ukaz(index);
    lbl->setText(QStringLiteral("%1/%2").arg(index + 1).arg(PocetStran()));
}

} // namespace VexEdit
