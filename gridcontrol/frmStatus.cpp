/*
 * Exports a grid to a workbook from inside a modal window. Init keeps the grid and enters exec;
 * showing the window starts a timer, whose handler runs the export and then accepts, so that Init
 * returns and drops the grid. The export runs on the window's own thread, so a stop request can
 * arrive only while it lets events be processed.
 */
#include "frmStatus.h"
#include "ExportXlsx.h"
#include "Sesit.h"
#include "GridData.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace VexEdit {

frmStatus::frmStatus(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(489, 114);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9.75);
    lblStatus->setFont(f);

    picStatus = new QProgressBar(this);
    picStatus->setObjectName(QStringLiteral("picStatus"));
    picStatus->setRange(0, 100);
    picStatus->setValue(0);
    picStatus->setAlignment(Qt::AlignCenter);
    picStatus->setFormat(QStringLiteral("%p%"));
    f.setPointSizeF(8.25);
    picStatus->setFont(f);

    cmdStop = new QPushButton(QStringLiteral("Přerušit"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setFixedWidth(81);
    cmdStop->setCursor(Qt::ArrowCursor);

    auto *tlacitko = new QHBoxLayout;
    tlacitko->addStretch();
    tlacitko->addWidget(cmdStop);
    tlacitko->addStretch();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(20, 12, 20, 12);
    l->addWidget(lblStatus);
    l->addWidget(picStatus);
    l->addLayout(tlacitko);

    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    // Fires once per showing; the delay gives the event loop time to paint the window before the
    // export occupies the thread.
    tmr->setSingleShot(true);
    tmr->setInterval(100);

    connect(cmdStop, &QPushButton::clicked, this, [this] { m_stop = true; });
    connect(tmr, &QTimer::timeout, this, [this] {
        // A stop left from an earlier run would end this export at its first progress report.
        m_stop = false;
        UpdateText(QStringLiteral("Probíhá export záznamů do aplikace Excel..."));
        SaveToXLS();
        // Closes the window after a stopped export too, since reject only sets the flag.
        accept();
    });
}

void frmStatus::Init(const GridData &grid)
{
    m_grid = &grid;
    exec();
    m_grid = nullptr;
}

void frmStatus::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    tmr->start();
}

void frmStatus::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    // The outline covers one pixel more than the rectangle's width: in a window 489 wide it runs
    // from pixel 2 to 486, leaving two free on both sides.
    p.drawRect(rect().adjusted(2, 2, -3, -3));
}

void frmStatus::UpdateText(const QString &Value)
{
    lblStatus->setText(Value);
    // Lets the new text be painted now, as the caller may not return to the event loop for long.
    QCoreApplication::processEvents();
}

void frmStatus::UpdateStatus(double sngPercent, bool fBorderCase)
{
    // Rounds to whole percent: 0.004 gives 0 and 0.996 gives 100, which the bounds below turn into
    // 1 and 99.
    int p = int(100 * sngPercent + 0.5);
    if (!fBorderCase)
        p = qBound(1, p, 99);
    picStatus->setValue(p);
}

void frmStatus::SaveToXLS()
{
    m_soubor.clear();
    if (!m_grid)
        return;
    m_soubor = OtevriNovySesit(m_grid->HostCaption(), [this](const QString &soubor) {
        return ExportXlsx(*m_grid, soubor, [this](double cast) {
            if (m_stop)
                return false;
            UpdateStatus(cast, false);
            // A click on the button or Escape is delivered here, hence the second look at m_stop
            // right after.
            QCoreApplication::processEvents();
            return !m_stop;
        });
    });
}

} // namespace VexEdit
