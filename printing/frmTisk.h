#pragma once
#include <QDialog>
#include <QList>
#include <QPainter>
#include <QPicture>
#include <memory>
#include <optional>
#include "CilTisku.h"
#include "mainwindow/Clenove.h"
#include "gridcontrol/NahledStran.h"
#include "Sazba.h"

class QPrinter;
class QPushButton;

// The document engine: lays a document out in code, page by page in millimetres, shows it
// in a modal preview and lays it out once more on the printer the user picks. A caller sets
// Inter or Where, calls Run with the document and shows the window modal (envelopes show it
// themselves); each print takes a fresh window.
class frmTisk : public QDialog, public FormDokument, public Sazba
{
    Q_OBJECT
public:
    explicit frmTisk(QWidget *parent = nullptr);
    ~frmTisk() override;

    void setInter(int Inter) override { m_inter = Inter; }
    void setWhere(const QString &Where) override { m_where = Where; }
    // The document that the printer button prints; Run sets it too.
    void setDokument(Dokument Druh) { m_dokument = Druh; }
    Dokument Druh() const { return m_dokument; }

    void Run(Dokument Druh, int pTyp = 0) override;

    // The print dialog: the printer, the page range and the orientation of this print.
    // False when the user cancelled or refused.
    bool PripravTisk();

    // The preview page being drawn, and the printer.
    CilTisku &pic() { return m_pic; }
    CilTisku &Printer() { return m_printerCil; }
    QPrinter &Tiskarna() { return *m_printer; }

    // The page flow that every document follows. ZacniDokument takes the target the
    // document was called with and gives the first page's target: on the preview the pages
    // start again from one empty page; on the printer, with Rozsah, a page outside the
    // chosen range is laid out on picNic and never printed. DalsiStrana turns the page and
    // gives the next page's target; a printer page is begun only when something is drawn on
    // it, so no blank sheet comes out. KonecDokumentu ends the job or shows the pages, and
    // gives the default printer back. ChybaDokumentu reports a failure with the document's
    // text (a printer failure with its own) and aborts an unfinished job.
    CilTisku &ZacniDokument(CilTisku &pCil, bool Rozsah);
    CilTisku &DalsiStrana();
    void KonecDokumentu();
    void ChybaDokumentu(const std::exception &e, const QString &TextDokumentu);

    // The envelope being printed, in whole millimetres: its size by its kind, and where the
    // sender's and the recipient's blocks begin (w: the width of the recipient's block). On
    // the printer the envelope lies centred across the height of the landscape page, its
    // left edge E_w - 7 mm before the right edge of the printable area.
    int SirkaDleTypu() const;
    int VyskaDleTypu() const;
    int XOdesilatel() const;
    int YOdesilatel() const;
    int XAdresat(int w) const;
    int YAdresat() const;

    // The state of the engine.
    int AktStrana = 0;
    bool NaTiskarnu = false;
    int TypObalky = 0;
    QString SirkaObalky;
    QString VyskaObalky;
    int CisloStrany = 0;
    int OdStrany = 0;
    int DoStrany = 0;
    bool VsechnyStrany = false;
    QString PuvodniTiskarna;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void cmdTisk_Click();
    void TiskniSmlouvu(CilTisku &pCil);
    void TiskniPlatby(CilTisku &pCil);
    void TiskniStitky(CilTisku &pCil);
    void TiskniObalky(CilTisku &pCil);
    void TiskniAutobus(CilTisku &pCil);
    // How the document is laid out, nullptr for one the engine does not know.
    static void (frmTisk::*Tiskni(Dokument Druh))(CilTisku &);
    // A custom envelope's side as typed: whole millimetres, 0 for none or a negative one.
    static int Rozmer(const QString &text);
    // The drawable area of the page drawn now, in millimetres.
    QSizeF Plocha() const;
    bool Tisknout(int Strana) const;
    QPainter *StranaTiskarny();
    // Shows the pages drawn, or ends (Zrusit: aborts) the printer's job; true when it failed.
    bool UzavriDokument(bool Zrusit);
    void NeniDefinovan(const QString &Titulek);

    Dokument m_dokument{};
    int m_inter = 0;
    QString m_where;

    std::unique_ptr<QPrinter> m_printer;
    QList<QPicture> m_stranky;          // the preview's pages, in twips
    QSize m_velikost{11970, 16900};     // the page size, twips: A4 with a millimetre to spare
    QPainter m_nahledKreslir;
    QPainter m_tiskarnaKreslir;
    bool m_rozsah = false;              // the document prints only the chosen pages
    bool m_stranaZacata = false;        // something was drawn on the printer's current page
    bool m_novaStrana = false;          // the next drawing on the printer begins a new page
    CilTisku m_pic{QStringLiteral("pic")};
    CilTisku m_picNic{QStringLiteral("picNic")};
    CilTisku m_printerCil{QString()};
    CilTisku *m_cil = nullptr;
    std::optional<VexEdit::Presypaci> m_presypaci;

    VexEdit::NahledStran *m_nahled;
    QPushButton *cmdTisk;
    QPushButton *cmdKonec;
};
