/*
 * Edits the measurements of the label sheet in spin boxes laid over a painted sketch. The
 * constructor builds the widgets, fills them from OtevriArchStitku and connects the change signals
 * only afterwards, so loading never counts as an edit. UlozStitky hands UlozArchStitku both the
 * values shown now and those of the last load or save (m_zobrazeno), and moves that baseline
 * forward once the write succeeds. m_zmeneno decides whether anything is written at all.
 */
#include "frmStitky.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "mainwindow/SaveBox.h"
#include "core/Stanice.h"
#include "gridcontrol/Tlacitko.h"
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

const char *const Titulek = "Štítky";
const char *const KodZamku = "NT";
const char *const TextZamku = "Nastavení tisku štítků";

// The sketch of the sheet's top-left corner (pixels): the margins in grey along the top
// and the left, the first label and the edges of its neighbours.
const QRect Papir(0, 0, 430, 300);
const QRect HorniOkraj(0, 0, 430, 34);
const QRect LevyOkraj(0, 0, 64, 300);
// Its edges leave gaps of 56 pixels on the left (64 to 120) and on the right (300 to 356), just
// enough for the boxes, which are 52 pixels wide.
const QRect Stitek(120, 80, 180, 140);
const QRect Vpravo(356, 80, 74, 140);
const QRect Dole(120, 266, 180, 34);

// Paints only the fixed sketch. The boxes and the frame lines are its child widgets, so they use
// the same pixel coordinates as the rectangles above.
class Nakres : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return Papir.size(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(Papir, Qt::white);
        const QColor seda(200, 200, 200);
        for (const QRect &r : {HorniOkraj, LevyOkraj, Stitek, Vpravo, Dole})
            p.fillRect(r, seda);
        p.setPen(Qt::darkGray);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle each way; without
        // the -1 the right and bottom edges would fall outside the widget.
        p.drawRect(Papir.adjusted(0, 0, -1, -1));
        // Arrows along the dimensions that the boxes set.
        const auto sipka = [&p](QPoint a, QPoint b) {
            p.drawLine(a, b);
            // s is the unit vector from a to b and n is perpendicular to it, so a and b must
            // differ. For the width arrow, from (120, 84) to (299, 84), s is (1, 0) and n is (0,
            // 1); the head at a is drawn to (126, 87) and (126, 81).
            const QPointF s = QPointF(b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
            const QPointF n(-s.y(), s.x());
            for (const QPoint &k : {a, b}) {
                // At b the direction is reversed, so that this head too opens back along the line.
                const QPointF smer = k == a ? s : -s;
                p.drawLine(QPointF(k), QPointF(k) + 6 * smer + 3 * n);
                p.drawLine(QPointF(k), QPointF(k) + 6 * smer - 3 * n);
            }
        };
        sipka({Stitek.left(), Stitek.top() + 4}, {Stitek.right(), Stitek.top() + 4});
        sipka({Stitek.left() + 4, Stitek.top()}, {Stitek.left() + 4, Stitek.bottom()});
        sipka({Stitek.right(), Stitek.bottom() - 6}, {Vpravo.left(), Stitek.bottom() - 6});
        sipka({Stitek.right() - 6, Stitek.bottom()}, {Stitek.right() - 6, Dole.top()});
    }
};

} // namespace

frmStitky::frmStitky(QWidget *parent)
    : Dialog(parent), m_zamek(ZamekFunkce::Prevzaty(QString::fromUtf8(KodZamku), QString::fromUtf8(TextZamku)))
{
    setObjectName(QStringLiteral("frmStitky"));
    setWindowTitle(QString::fromUtf8(Titulek));
    setModal(true);

    auto *nakres = new Nakres(this);
    nakres->setObjectName(QStringLiteral("picNakres"));
    nakres->setFixedSize(Papir.size());
    // kde is where the middle of the box goes: 26 is half the fixed width, and 11 is taken as half
    // the height.
    const auto pole = [nakres](const char *jmeno, const char *tip, QPoint kde) {
        auto *s = new QSpinBox(nakres);
        s->setObjectName(QLatin1String(jmeno));
        s->setToolTip(QString::fromUtf8(tip));
        // Keeps what is typed within 16 bits, negative numbers included; setValue also clamps a
        // stored value to this range.
        s->setRange(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        s->setAlignment(Qt::AlignCenter);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setFixedWidth(52);
        s->move(kde - QPoint(26, 11));
        return s;
    };
    txtSH = pole("txtSH", "Šířka horního okraje", {HorniOkraj.center().x() + 40, HorniOkraj.center().y()});
    txtSL = pole("txtSL", "Šířka levého okraje", {LevyOkraj.center().x(), Stitek.center().y()});
    txtSpaceT = pole("txtSpaceT", "Vzdálenost štítku od horního okraje", {Stitek.center().x(), (HorniOkraj.bottom() + Stitek.top()) / 2});
    txtSpaceL = pole("txtSpaceL", "Vzdálenost štítku od levého okraje", {(LevyOkraj.right() + Stitek.left()) / 2, Stitek.top() + 30});
    txtWidth = pole("txtWidth", "Šířka štítku", {Stitek.center().x(), Stitek.top() + 24});
    txtHeight = pole("txtHeight", "Výška štítku", {Stitek.left() + 40, Stitek.center().y() + 20});
    txtSpaceH = pole("txtSpaceH", "Vzdálenost mezi jednotlivými štítky - vodorovně", {(Stitek.right() + Vpravo.left()) / 2, Stitek.center().y()});
    txtSpaceV = pole("txtSpaceV", "Vzdálenost mezi jednotlivými štítky - svisle", {Stitek.center().x(), (Stitek.bottom() + Dole.top()) / 2});

    // The printed frame, through the gaps around the first label.
    const int l = (LevyOkraj.right() + Stitek.left()) / 2 - 20, r = (Stitek.right() + Vpravo.left()) / 2 + 20;
    // With the rectangles above the frame runs from x 71 to 347 and from y 70 to 228, just outside
    // the label (120 to 299, 80 to 219).
    const int t = (HorniOkraj.bottom() + Stitek.top()) / 2 + 14, b = (Stitek.bottom() + Dole.top()) / 2 - 14;
    // Top, bottom, left and right edge in turn, each one pixel thick.
    const QRect cary[4] = {{l, t, r - l, 1}, {l, b, r - l, 1}, {l, t, 1, b - t}, {r, t, 1, b - t}};
    for (int i = 0; i < 4; ++i) {
        Lin[i] = new QFrame(nakres);
        Lin[i]->setObjectName(QStringLiteral("Lin%1").arg(i));
        Lin[i]->setFrameShape(QFrame::NoFrame);
        // Without a frame shape the widget draws nothing of its own; the visible line is its
        // background, filled with the palette's Window colour.
        Lin[i]->setAutoFillBackground(true);
        QPalette pal = Lin[i]->palette();
        pal.setColor(QPalette::Window, Qt::black);
        Lin[i]->setPalette(pal);
        Lin[i]->setGeometry(cary[i]);
        // Puts the line beneath the boxes it crosses: the left one, at x 71, passes through
        // txtSpaceL, which begins at x 65.
        Lin[i]->lower();
        Lin[i]->hide();
    }

    chk = new QCheckBox(QStringLiteral("Tisk s ohraničením"), this);
    chk->setObjectName(QStringLiteral("chk"));
    cmdSave = Tlacitko(this, "cmdSave", QStringLiteral("&Uložit"), QStringLiteral("Uložení změn"));
    cmdOK = Tlacitko(this, "cmdOK", QStringLiteral("&OK"), QStringLiteral("Uložení změn a ukončení formuláře"));
    cmdKonec = Tlacitko(this, "cmdKonec", QStringLiteral("&Konec"), QStringLiteral("Konec bez zápisu"));

    auto *hlavni = new QVBoxLayout(this);
    hlavni->addWidget(new QLabel(QStringLiteral("Všechny údaje v mm"), this));
    hlavni->addWidget(nakres, 0, Qt::AlignHCenter);
    auto *dole = new QHBoxLayout;
    dole->addWidget(chk);
    dole->addStretch(1);
    dole->addWidget(cmdSave);
    dole->addWidget(cmdOK);
    dole->addWidget(cmdKonec);
    hlavni->addLayout(dole);

    // Each widget is chained after the one before it, so the order of this array is the order of
    // the Tab key.
    QWidget *poradi[] = {txtSL, txtSH, txtSpaceL, txtSpaceT, txtHeight, txtWidth, txtSpaceV, txtSpaceH,
                         cmdSave, cmdOK, cmdKonec, chk};
    for (size_t i = 1; i < std::size(poradi); ++i)
        setTabOrder(poradi[i - 1], poradi[i]);

    // The boxes show the stored row, or the default row just inserted into an empty table.
    const ArchStitku a = OtevriArchStitku(db());
    txtSH->setValue(a.SH);
    txtSL->setValue(a.SL);
    txtSpaceT->setValue(a.SpaceT);
    txtSpaceL->setValue(a.SpaceL);
    txtSpaceH->setValue(a.SpaceH);
    txtSpaceV->setValue(a.SpaceV);
    txtWidth->setValue(a.Width);
    txtHeight->setValue(a.Height);
    chk->setChecked(a.Cary);
    // Called to bring the frame lines, hidden so far, in step with the check box. It also sets
    // m_zmeneno, which is why the flag is cleared after it.
    chk_Click();
    // Read back from the boxes rather than copied from the loaded row, so a value that was clamped
    // is remembered as shown.
    m_zobrazeno = zobrazeno();
    m_zmeneno = false;

    for (QSpinBox *s : {txtSH, txtSL, txtSpaceT, txtSpaceL, txtSpaceH, txtSpaceV, txtWidth, txtHeight})
        connect(s, &QSpinBox::valueChanged, this, [this] { m_zmeneno = true; });
    connect(chk, &QCheckBox::clicked, this, &frmStitky::chk_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { UlozStitky(false); });
    // The dialog closes only when the save succeeded; after a failure it stays open with the typed
    // values.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozStitky(true))
            accept();
    });
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
    txtSL->setFocus();
}

ArchStitku frmStitky::zobrazeno() const
{
    // The values are passed by position, so their order must stay the one in which ArchStitku
    // takes them.
    return {txtSH->value(), txtSL->value(), txtSpaceT->value(), txtSpaceL->value(), txtSpaceH->value(),
            txtSpaceV->value(), txtWidth->value(), txtHeight->value(), chk->isChecked()};
}

// Any click counts as a change: ticking the box and unticking it again still leaves m_zmeneno set.
void frmStitky::chk_Click()
{
    m_zmeneno = true;
    for (QFrame *l : Lin)
        l->setVisible(chk->isChecked());
}

// Returns true also when there was nothing to write. quiet suppresses only the SaveBox; an error
// is reported either way.
bool frmStitky::UlozStitky(bool quiet)
{
    if (m_zmeneno) {
        try {
            const ArchStitku ted = zobrazeno();
            UlozArchStitku(db(), ted, m_zobrazeno);
            // Reached only when the write did not throw, so after a failure the baseline still
            // describes the last successful state.
            m_zobrazeno = ted;
        } catch (const KelvorError &e) {
            ChybaUkladani(e.Description, windowTitle());
            // m_zmeneno stays set here, so the next press of a button tries the write again.
            return false;
        }
    }
    if (!quiet)
        SaveBox::Zobraz();
    m_zmeneno = false;
    return true;
}

void frmStitky::UvolniZamek()
{
    m_zamek.vrat();
}
