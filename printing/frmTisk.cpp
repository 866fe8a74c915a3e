/*
 * Lays a document out by running one member function, chosen by Tiskni, against a target: Run
 * gives it the preview, cmdTisk_Click the printer. ZacniDokument sets NaTiskarnu from that target,
 * and the page methods branch on it until UzavriDokument clears it. Preview pages are recorded as
 * pictures and handed to m_nahled at the end. On the printer StranaTiskarny begins the job or the
 * next sheet at the moment a target asks for a painter, so the page methods only leave flags for
 * it.
 */
#include "frmTisk.h"
#include "helpers/KelvorError.h"
#include "helpers/Prompt.h"
#include "helpers/Tiskarna.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString TiskarnaNeniPripravena =
    QStringLiteral("Tiskárna není připravena. Zkontrolujte stav tiskárny a tisk opakujte.");
// Links the throws in StranaTiskarny with ChybaDokumentu, which recognises a printer failure by
// this number.
const int ChybaTiskarny = 482;

} // namespace

frmTisk::frmTisk(QWidget *parent)
    : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmTisk"));
    setWindowTitle(QStringLiteral("Náhled před tiskem"));
    resize(860, 640);

    const QString vychozi = VychoziTiskarna();
    // A default name that Qt does not know as a printer is passed over, and m_printer keeps the
    // one it was created with.
    if (!vychozi.isEmpty() && !QPrinterInfo::printerInfo(vychozi).isNull())
        m_printer->setPrinterName(vychozi);

    // The targets get a function instead of a painter, because the painter in use is known only at
    // the time of drawing. m_picNic is given none.
    m_pic.setKreslir([this] { return m_nahledKreslir.isActive() ? &m_nahledKreslir : nullptr; });
    m_printerCil.setKreslir([this] { return StranaTiskarny(); });

    m_nahled = new VexEdit::NahledStran(this);
    m_nahled->NastavStranky({QPicture()}, m_velikost);

    cmdTisk = new QPushButton(QStringLiteral("Tisk"), this);
    cmdTisk->setObjectName(QStringLiteral("cmdTisk"));
    cmdKonec = new QPushButton(QStringLiteral("Konec"), this);
    cmdKonec->setObjectName(QStringLiteral("cmdKonec"));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise start a print.
    for (QPushButton *b : {cmdTisk, cmdKonec})
        b->setAutoDefault(false);
    auto *fraRBtn = new QWidget(this);
    fraRBtn->setObjectName(QStringLiteral("fraRBtn"));
    auto *r = new QHBoxLayout(fraRBtn);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(cmdTisk);
    r->addWidget(cmdKonec);
    m_nahled->PridejVpravo(fraRBtn);

    auto *hlavni = new QVBoxLayout(this);
    hlavni->addWidget(m_nahled);

    connect(cmdTisk, &QPushButton::clicked, this, &frmTisk::cmdTisk_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::accept);
}

// abort() has to come before end(), which would otherwise complete the job and let a partly laid
// out document print.
frmTisk::~frmTisk()
{
    if (m_nahledKreslir.isActive())
        m_nahledKreslir.end();
    if (m_tiskarnaKreslir.isActive()) {
        m_printer->abort();
        m_tiskarnaKreslir.end();
    }
}

void frmTisk::showEvent(QShowEvent *e)
{
    // The preview covers the main window's working area.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // The first visible main window is taken; when there is none, the size set in the
        // constructor stays.
        if (qobject_cast<QMainWindow *>(w) && w->isVisible()) {
            const QRect r = w->frameGeometry();
            setGeometry(r.x(), r.y() + 22, r.width(), r.height() - 50);   // 330 and 750 twips
            break;
        }
    }
    QDialog::showEvent(e);
}

// Labels and envelopes are recognised as groups before the switch names single documents. A new
// document needs a branch here, or Run and cmdTisk_Click report it as not defined.
void (frmTisk::*frmTisk::Tiskni(Dokument Druh))(CilTisku &)
{
    if (JsouStitky(Druh))
        return &frmTisk::TiskniStitky;
    if (JsouObalky(Druh))
        return &frmTisk::TiskniObalky;
    switch (Druh) {
    case Dokument::Smlouva: return &frmTisk::TiskniSmlouvu;
    case Dokument::Autobus: return &frmTisk::TiskniAutobus;
    case Dokument::Platby: return &frmTisk::TiskniPlatby;
    default: return nullptr;
    }
}

int frmTisk::Rozmer(const QString &text)
{
    // The leading number of the text, 0 when it begins with none.
    static const QRegularExpression cislo(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const auto m = cislo.match(text);
    // "221.5" gives 222, while "221,5" gives 221, since a comma ends the number. "-5" gives 0, and
    // so does "0.4" after rounding.
    return m.hasMatch() ? qMax(0, qRound(m.captured(0).trimmed().toDouble())) : 0;
}

QSizeF frmTisk::Plocha() const
{
    // The preview page of 11970 by 16900 twips comes to about 211.1 by 298.1 mm.
    if (!NaTiskarnu)
        return QSizeF(m_velikost) * 25.4 / 1440;
    return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).size();
}

void frmTisk::NeniDefinovan(const QString &Titulek)
{
    Prompt::MsgBox(QStringLiteral("Tisk nebyl definován!"), Prompt::OkOnly, Prompt::Exclamation, Titulek);
}

void frmTisk::Run(Dokument Druh, int pTyp)
{
    // Remembered so that the print button can lay out the same document again.
    m_dokument = Druh;
    const auto tiskni = Tiskni(Druh);
    if (!tiskni) {
        NeniDefinovan(QStringLiteral("Tisk"));
        return;
    }
    const bool obalky = JsouObalky(Druh);
    if (obalky) {
        TypObalky = pTyp;
        if (pTyp == 4) {
            const QString titulek = QStringLiteral("Velikost vlastní obálky");
            SirkaObalky = Prompt::InputBox(QStringLiteral("Zadejte šířku obálky"), titulek, QStringLiteral("221"));
            // An answer that comes to 0 ends Run before anything is laid out or shown.
            if (Rozmer(SirkaObalky) == 0)
                return;
            VyskaObalky = Prompt::InputBox(QStringLiteral("Zadejte výšku obálky"), titulek, QStringLiteral("110"));
            if (Rozmer(VyskaObalky) == 0)
                return;
        }
        setWindowTitle(QStringLiteral("Tisk adres na obálku"));
    } else if (Druh == Dokument::Autobus) {
        setWindowTitle(QStringLiteral("Tisk obsazení autobusu"));
    } else if (Druh == Dokument::Smlouva) {
        setWindowTitle(QStringLiteral("Tisk cestovní smlouvy"));
    } else if (Druh == Dokument::Platby) {
        setWindowTitle(QStringLiteral("Přehled plateb zákazníků"));
    }
    (this->*tiskni)(pic());
    if (obalky)
        exec();
}

// Runs the whole layout again for the printer; the preview's pages are left as they are.
void frmTisk::cmdTisk_Click()
{
    const auto tiskni = Tiskni(m_dokument);
    if (!tiskni) {
        NeniDefinovan(QStringLiteral("Tisk"));
        return;
    }
    if (PripravTisk())
        (this->*tiskni)(Printer());
}

bool frmTisk::PripravTisk()
{
    // Put back by vratTiskarnu when the print is refused, otherwise by UzavriDokument after the
    // job. An empty name is never set.
    PuvodniTiskarna = VychoziTiskarna();
    auto vratTiskarnu = [this] {
        if (!PuvodniTiskarna.isEmpty())
            NastavVychoziTiskarnu(PuvodniTiskarna);
    };
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setPrintRange(QPrinter::AllPages);
    // With both numbers still 0 the dialog offers pages 1 to 99.
    m_printer->setFromTo(qMax(1, OdStrany), qMax(99, DoStrany));
    if (!Prompt::ChoosePrinter(m_printer.get(), QString(), 1, 32767)) {
        vratTiskarnu();
        return false;
    }
    VexEdit::Presypaci presypaci;
    // The millimetres of a document start at the paper's corner, or where the printer can begin.
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    VsechnyStrany = m_printer->printRange() != QPrinter::PageRange;
    if (!VsechnyStrany) {
        // A range entered backwards, from 5 to 2, is taken as 2 to 5.
        OdStrany = qMin(m_printer->fromPage(), m_printer->toPage());
        DoStrany = qMax(m_printer->fromPage(), m_printer->toPage());
    }
    if (JsouStitky(m_dokument) && m_printer->pageLayout().orientation() == QPageLayout::Landscape) {
        // The override cursor is lifted while the question waits and set again before the answer
        // is examined, so both outcomes leave it the same.
        QApplication::restoreOverrideCursor();
        const int odpoved = Prompt::MsgBox(QStringLiteral("Štítky lze tisknout pouze na výšku. Pokračovat?"),
                                           Prompt::YesNo, Prompt::Question, QStringLiteral("Tisk"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (odpoved != Prompt::Yes) {
            vratTiskarnu();
            return false;
        }
    }
    return true;
}

// Both ends of the range are included. Without m_rozsah every page prints, even if the user chose
// a range.
bool frmTisk::Tisknout(int Strana) const
{
    return !m_rozsah || VsechnyStrany || (Strana >= OdStrany && Strana <= DoStrany);
}

QPainter *frmTisk::StranaTiskarny()
{
    // Three cases: the first drawing begins the job, the first one after a page turn begins a new
    // sheet, and any other continues on the current sheet with its transform unchanged.
    if (!m_tiskarnaKreslir.isActive()) {
        if (!m_tiskarnaKreslir.begin(m_printer.get()))
            throw KelvorError(ChybaTiskarny, QStringLiteral("Printer"), TiskarnaNeniPripravena);
    } else if (m_novaStrana) {
        if (!m_printer->newPage())
            throw KelvorError(ChybaTiskarny, QStringLiteral("Printer"), TiskarnaNeniPripravena);
    } else {
        m_stranaZacata = true;
        return &m_tiskarnaKreslir;
    }
    // Twips from the top-left corner of the printable area.
    m_tiskarnaKreslir.resetTransform();
    // At 600 dpi the factor is 600 / 1440, so 1440 twips become 600 device pixels, one inch. The
    // reset before it keeps the factor from multiplying up page after page.
    m_tiskarnaKreslir.scale(m_printer->resolution() / 1440.0, m_printer->resolution() / 1440.0);
    m_novaStrana = false;
    m_stranaZacata = true;
    return &m_tiskarnaKreslir;
}

CilTisku &frmTisk::ZacniDokument(CilTisku &pCil, bool Rozsah)
{
    m_presypaci.emplace();
    if (pCil.jeNahled()) {
        NaTiskarnu = false;
        // The painter must let go of its picture before the list that holds it is replaced.
        if (m_nahledKreslir.isActive())
            m_nahledKreslir.end();
        m_stranky = {QPicture()};
        AktStrana = 0;
        m_nahledKreslir.begin(&m_stranky.last());
        m_pic.setFont(m_picNic);
        m_cil = &m_pic;
    } else {
        NaTiskarnu = true;
        m_rozsah = Rozsah;
        m_stranaZacata = false;
        m_novaStrana = false;
        CisloStrany = 1;
        m_cil = Tisknout(CisloStrany) ? &m_printerCil : &m_picNic;
    }
    return *m_cil;
}

CilTisku &frmTisk::DalsiStrana()
{
    CilTisku *predchozi = m_cil;
    if (!NaTiskarnu) {
        // Ended before the append, which may move the pictures in memory while the painter still
        // draws on one.
        m_nahledKreslir.end();
        m_stranky.append(QPicture());
        ++AktStrana;
        m_nahledKreslir.begin(&m_stranky.last());
    } else {
        // A page with nothing drawn leaves m_novaStrana as it was. If page 1 is printed, 2 is out
        // of range and 3 is printed, the flag set on leaving page 1 lasts until the first drawing
        // on page 3, and newPage is called once.
        if (m_stranaZacata) {
            m_novaStrana = true;
            m_stranaZacata = false;
        }
        ++CisloStrany;
        m_cil = Tisknout(CisloStrany) ? &m_printerCil : &m_picNic;
        // The target may have changed between the printer and m_picNic, so the font is carried
        // over to keep the layout the same.
        m_cil->setFont(*predchozi);
    }
    return *m_cil;
}

// Zrusit matters only for the printer; the preview shows its pages either way.
bool frmTisk::UzavriDokument(bool Zrusit)
{
    bool selhala = false;
    if (!NaTiskarnu) {
        if (m_nahledKreslir.isActive())
            m_nahledKreslir.end();
        AktStrana = 0;
        m_nahled->NastavStranky(m_stranky, m_velikost);
    } else {
        // Inactive when nothing was drawn on the printer: then there is no job to end and no
        // failure.
        if (m_tiskarnaKreslir.isActive()) {
            if (Zrusit) {
                m_printer->abort();
                m_tiskarnaKreslir.end();
            } else {
                selhala = !m_tiskarnaKreslir.end() || m_printer->printerState() == QPrinter::Error;
            }
        }
        if (!PuvodniTiskarna.isEmpty())
            NastavVychoziTiskarnu(PuvodniTiskarna);
        NaTiskarnu = false;
    }
    m_presypaci.reset();
    return selhala;
}

void frmTisk::KonecDokumentu()
{
    // The message comes after the closing, when the default printer has already been given back.
    if (UzavriDokument(false))
        Prompt::MsgBox(TiskarnaNeniPripravena, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
}

void frmTisk::ChybaDokumentu(const std::exception &e, const QString &TextDokumentu)
{
    // The preview keeps the pages drawn so far; an unfinished job is aborted.
    UzavriDokument(true);
    // A KelvorError supplies its Description; for any other exception what() is read as UTF-8.
    const auto *k = dynamic_cast<const KelvorError *>(&e);
    const QString popis = k ? k->Description : QString::fromUtf8(e.what());
    Prompt::MsgBox(k && k->Number == ChybaTiskarny ? TiskarnaNeniPripravena : TextDokumentu + QLatin1Char('\n') + popis,
                   Prompt::OkOnly, Prompt::Exclamation, windowTitle());
}
