#include "frmStatus.h"
#include "ExportXlsx.h"
#include "GridData.h"
#include "helpers/Prompt.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace VexEdit {

namespace {

// A new, unique workbook name in the temporary folder, after the title where it can be.
QString NovySoubor(const QString &na)
{
    QString jmeno = na;
    jmeno.replace(QRegularExpression(QStringLiteral("[^\\w -]"), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("_"));
    jmeno = jmeno.simplified().left(60);
    if (jmeno.isEmpty())
        jmeno = QStringLiteral("Export");
    QTemporaryFile f(QDir::temp().filePath(jmeno + QStringLiteral("_XXXXXX.xlsx")));
    f.setAutoRemove(false);
    return f.open() ? f.fileName() : QString();
}

} // namespace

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
    tmr->setSingleShot(true);
    tmr->setInterval(100);

    connect(cmdStop, &QPushButton::clicked, this, [this] { m_stop = true; });
    connect(tmr, &QTimer::timeout, this, [this] {
        m_stop = false;
        UpdateText(QStringLiteral("Probíhá export záznamů do aplikace Excel..."));
        SaveToXLS();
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
    p.drawRect(rect().adjusted(2, 2, -3, -3));
}

void frmStatus::UpdateText(const QString &Value)
{
    lblStatus->setText(Value);
    QCoreApplication::processEvents();
}

void frmStatus::UpdateStatus(double sngPercent, bool fBorderCase)
{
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
    const QString na = m_grid->HostCaption();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString soubor = NovySoubor(na);
    VysledekExportu v;
    if (soubor.isEmpty()) {
        v.Chyba = QStringLiteral("V dočasné složce nelze vytvořit soubor.");
    } else {
        try {
            v = ExportXlsx(*m_grid, soubor, [this](double cast) {
                if (m_stop)
                    return false;
                UpdateStatus(cast, false);
                QCoreApplication::processEvents();
                return !m_stop;
            });
        } catch (const std::exception &e) {
            v.Chyba = QString::fromUtf8(e.what());
        }
    }
    QApplication::restoreOverrideCursor();
    if (v.Preruseno)
        return;
    if (!v.Chyba.isEmpty()) {
        Prompt::Beep();
        Prompt::MsgBox(v.Chyba + QStringLiteral("\nPři exportu dat došlo k chybě."), Prompt::OkOnly, Prompt::Critical, na);
        return;
    }
    m_soubor = soubor;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(soubor)))
        Prompt::MsgBox(QStringLiteral("Sešit se nepodařilo otevřít v tabulkovém programu.\nJe uložen v souboru %1")
                           .arg(QDir::toNativeSeparators(soubor)),
                       Prompt::OkOnly, Prompt::Information, na);
}

} // namespace VexEdit
