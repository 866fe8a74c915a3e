/*
 * Offers a report for preview or printing and builds it afresh for each of the two. The caller
 * gives the report's name first, since the sort options depend on it, then parameters and options,
 * and then runs the dialog. Both buttons go through PripravSestavu, which turns the gathered state
 * into a finished report or throws; the click handlers catch that and show the message. How a
 * print ended is left in m_storno, m_lastDev, m_lastDevName and m_behu, because the dialog's own
 * result does not tell it.
 */
#include "frmPrint.h"
#include "core/data/Database.h"
#include "helpers/KelvorError.h"
#include "gridcontrol/NahledStran.h"
#include "gridcontrol/ProstyText.h"
#include "helpers/Prompt.h"
#include "Sestava.h"
#include "helpers/Tiskarna.h"
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString Titulek = QStringLiteral("Tisk");
// The one name with no report file behind it: the path stays empty, the options are no sort order,
// and the handlers build nothing for it.
const QString Inv = QStringLiteral("INV");

// The pages of a report in the preview, modal until closed.
void UkazNahled(const Sestava &s, QWidget *rodic)
{
    QDialog d(rodic);
    d.setObjectName(QStringLiteral("frmNahled"));
    d.setWindowTitle(QStringLiteral("Náhled před tiskem"));
    d.resize(900, 700);
    auto *nahled = new VexEdit::NahledStran(&d);
    QSize velikost;
    nahled->NastavStranky(s.Nahled(&velikost), velikost);
    auto *konec = new QPushButton(QStringLiteral("Konec"), &d);
    konec->setObjectName(QStringLiteral("cmdKonec"));
    konec->setAutoDefault(false);
    nahled->PridejVpravo(konec);
    QObject::connect(konec, &QPushButton::clicked, &d, &QDialog::accept);
    auto *l = new QVBoxLayout(&d);
    l->addWidget(nahled);
    d.exec();
}

} // namespace

frmPrint::frmPrint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(Titulek);

    fraSort = new QGroupBox(QStringLiteral("Třídit dle"), this);
    fraSort->setObjectName(QStringLiteral("fraSort"));
    // The layout installs itself on fraSort, where SetSort finds it again through layout().
    new QVBoxLayout(fraSort);
    fraSort->hide();

    fra = new QWidget(this);
    fra->setObjectName(QStringLiteral("fra"));
    cmdO = new QPushButton(QStringLiteral("Tisk na obrazovku"), fra);
    cmdO->setObjectName(QStringLiteral("cmdO"));
    cmdSP = new QPushButton(QStringLiteral("Tisk na tiskárnu"), fra);
    cmdSP->setObjectName(QStringLiteral("cmdSP"));
    lbl = new QLabel(QStringLiteral("Počet kopií"), fra);
    lbl->setObjectName(QStringLiteral("lbl"));
    // A whole number from 1: a box that reads as no number cannot silently print nothing.
    txt = new QSpinBox(fra);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setRange(1, 999);
    txt->setValue(1);
    auto *f = new QVBoxLayout(fra);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(cmdO);
    f->addWidget(cmdSP);
    auto *kopie = new QHBoxLayout;
    kopie->addWidget(lbl);
    kopie->addWidget(txt);
    f->addLayout(kopie);

    cmdKonec = new QPushButton(QStringLiteral("Konec tisku"), this);
    cmdKonec->setObjectName(QStringLiteral("cmdKonec"));
    // Otherwise Enter, say after typing the number of copies, would press one of the buttons.
    for (QPushButton *b : {cmdO, cmdSP, cmdKonec})
        b->setAutoDefault(false);

    auto *hlavni = new QVBoxLayout(this);
    hlavni->addWidget(fraSort);
    hlavni->addWidget(fra);
    hlavni->addWidget(cmdKonec);
    // The window follows its contents, so it grows when SetSort shows the options and shrinks
    // without the copies row.
    hlavni->setSizeConstraint(QLayout::SetFixedSize);

    // When the printer driver makes the copies, the box is not offered.
    bool podporaKopii = false;
    // A failed query counts as no driver support, so the box is offered.
    try {
        podporaKopii = db().Scalar(QStringLiteral("SELECT PodporaKopii FROM S_Param")).toInt() != 0;
    } catch (const KelvorError &) {
    }
    m_kopieBoxem = !podporaKopii;
    lbl->setVisible(m_kopieBoxem);
    txt->setVisible(m_kopieBoxem);

    connect(cmdO, &QPushButton::clicked, this, &frmPrint::cmdO_Click);
    connect(cmdSP, &QPushButton::clicked, this, &frmPrint::cmdSP_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

frmPrint::~frmPrint() = default;

// Must come before SetSort and exec, which both rely on it. A missing file is told here once, and
// the disabled buttons then mark the report as unusable.
void frmPrint::setReportName(const QString &ReportName)
{
    m_reportName = ReportName;
    m_cesta = ReportName == Inv ? QString() : Sestava::Cesta(ReportName);
    if (ReportName != Inv && !QFileInfo::exists(m_cesta)) {
        Prompt::MsgBox(QStringLiteral("Cesta k souboru  '%1'  nebyla nalezena").arg(m_cesta), Prompt::OkOnly,
                       Prompt::NoIcon, Titulek);
        cmdO->setEnabled(false);
        cmdSP->setEnabled(false);
    }
}

int frmPrint::exec()
{
    // Looks at the file again, so the dialog is not shown for a report that is missing; setResult
    // keeps result() in step with the value returned.
    if (m_reportName != Inv && !QFileInfo::exists(m_cesta)) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmPrint::Parametr(const QString &Nazev, const QVariant &Hodnota)
{
    m_parametry.append({Nazev, Hodnota});
}

// Replaces the earlier options. Each pair is the caption and the value handed to Radit; with three
// options, Prvni 2 checks the last, while -1 or 3 checks none.
void frmPrint::SetSort(const QList<QPair<QString, QString>> &Volby, int Prvni)
{
    if (!cmdO->isEnabled())
        return;
    qDeleteAll(opt);
    opt.clear();
    for (const auto &v : Volby) {
        auto *o = new QRadioButton(TextNabidky(v.first), fraSort);
        o->setObjectName(QStringLiteral("opt"));
        o->setProperty("pole", v.second);
        fraSort->layout()->addWidget(o);
        opt.append(o);
    }
    if (Prvni >= 0 && Prvni < opt.size())
        opt.at(Prvni)->setChecked(true);
    fraSort->setVisible(!opt.isEmpty());
    m_razeniAktivni = m_reportName != Inv;
    fraSort->setTitle(m_razeniAktivni ? QStringLiteral("Třídit dle") : QStringLiteral("Výběr tisku"));
}

// Parameters, selection and sort order go in before Sestav, which builds from them. With no option
// checked, Radit is not called. Exceptions pass to the caller.
std::unique_ptr<Sestava> frmPrint::PripravSestavu()
{
    auto s = std::make_unique<Sestava>(m_cesta);
    for (const auto &p : m_parametry)
        s->Parametr(p.first, p.second);
    s->Vyber(m_vyber);
    if (m_razeniAktivni)
        for (QRadioButton *o : opt)
            if (o->isChecked())
                s->Radit(o->property("pole").toString());
    s->Sestav();
    return s;
}

void frmPrint::ChybaSestavy(const std::exception &e)
{
    // The pointer form of the cast gives null for other exceptions, whose what() is then shown.
    const auto *k = dynamic_cast<const KelvorError *>(&e);
    Prompt::MsgBox(QStringLiteral("Během generování sestavy došlo k chybě \n")
                       + (k ? k->Description : QString::fromUtf8(e.what())),
                   Prompt::OkOnly, Prompt::Exclamation, QStringLiteral("Sestava"));
}

// A preview is not a print, so the record of the last device is cleared and m_storno stays true;
// the dialog remains open afterwards.
void frmPrint::cmdO_Click()
{
    m_lastDevName.clear();
    m_lastDev = 0;
    m_storno = true;
    if (m_reportName == Inv)
        return;
    std::unique_ptr<Sestava> s;
    try {
        // Lives only inside the try block, so it is gone before the preview or the error message
        // opens.
        VexEdit::Presypaci presypaci;
        s = PripravSestavu();
    } catch (const std::exception &e) {
        ChybaSestavy(e);
        return;
    }
    UkazNahled(*s, this);
}

void frmPrint::cmdSP_Click()
{
    const QString puvodni = VychoziTiskarna();
    m_storno = true;
    QPrinter tiskarna(QPrinter::HighResolution);
    // A default printer Qt does not know is not forced on the dialog.
    if (!puvodni.isEmpty() && !QPrinterInfo::printerInfo(puvodni).isNull())
        tiskarna.setPrinterName(puvodni);
    tiskarna.setCopyCount(txt->value());
    tiskarna.setFromTo(1, 32767);
    if (!Prompt::ChoosePrinter(&tiskarna, QString(), 1, 32767)) {
        reject();
        return;
    }
    // With the box offered, a dialog that kept its count or 1 runs the report once per copy.
    const int dialog = qMax(1, tiskarna.copyCount());
    int behu = 1;
    int kopii = dialog;
    // With 3 in the box, a dialog returning 3 or 1 gives 3 runs of 1 copy, not 9 copies; one
    // returning 5 was changed by the user and gives 1 run of 5.
    if (m_kopieBoxem && (dialog == txt->value() || dialog == 1)) {
        behu = txt->value();
        kopii = 1;
    }
    int od = 1;
    int po = 32767;
    if (tiskarna.printRange() == QPrinter::PageRange) {
        // A range entered backwards, 7 to 3, prints pages 3 to 7.
        od = qMin(tiskarna.fromPage(), tiskarna.toPage());
        po = qMax(tiskarna.fromPage(), tiskarna.toPage());
    }
    m_lastDevName = tiskarna.printerName();
    m_lastDev = 1;
    // Taken as printed from here; an empty range or an exception sets it back to true. For Inv
    // nothing is printed here, and it stays false.
    m_storno = false;
    m_behu = behu;
    try {
        if (m_reportName != Inv) {
            VexEdit::Presypaci presypaci;
            // A range outside the report prints nothing, and nothing is recorded as printed.
            if (PripravSestavu()->Tiskni(tiskarna, behu, kopii, od, po) == 0)
                m_storno = true;
        }
    } catch (const std::exception &e) {
        m_storno = true;
        ChybaSestavy(e);
    }
    if (!puvodni.isEmpty())
        NastavVychoziTiskarnu(puvodni);
    // Closes as accepted even after an error, so only m_storno tells whether anything was printed.
    accept();
}
