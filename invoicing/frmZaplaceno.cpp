/*
 * Takes one payment for an invoice and books it only if the amount fits what is still owed.
 * Zaplat() stores the key and the figures, fills the boxes and blocks until the dialog closes. A
 * save checks the typed amount against those stored figures first and then lets the database
 * decide, because another station may have booked in between. After a refusal there the figures
 * are read again and the dialog stays open for another try.
 */
#include "frmZaplaceno.h"
#include "core/data/Castky.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/KelvorError.h"
#include "helpers/Prompt.h"
#include "mainwindow/PolePlatby.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shared by both refusals: the one from the figures held here and the one after the database has
// turned the payment down.
const QString Prevysuje = QStringLiteral("Částka platby je vyšší něž částka jenž zbývá zaplatit.");

} // namespace

frmZaplaceno::frmZaplaceno(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmZaplaceno");
    setWindowTitle("Platba faktury");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(p);

    Label1 = PopisPole(this, "Label1", "Faktura");
    Label2 = PopisPole(this, "Label2", "Celková částka");
    Label3 = PopisPole(this, "Label3", "Zaplaceno");
    Label4 = PopisPole(this, "Label4", "Zbývá zaplatit");
    Label5 = PopisPole(this, "Label5", "Nová platba");
    // The read-only boxes are in the tab order, on the button face against the window's colour.
    txtFa = PoleUdaje(this, "txtFa", QPalette::Button, Qt::StrongFocus);
    txtKc = PoleUdaje(this, "txtKc", QPalette::Button, Qt::StrongFocus);
    txtZaplaceno = PoleUdaje(this, "txtZaplaceno", QPalette::Button, Qt::StrongFocus);
    txtZbyva = PoleUdaje(this, "txtZbyva", QPalette::Button, Qt::StrongFocus);
    txtNova = new PoleCastky("txtNova", this);
    for (QLineEdit *t : std::initializer_list<QLineEdit *>{txtFa, txtKc, txtZaplaceno, txtZbyva, txtNova})
        t->setMaximumWidth(140);
    for (QLineEdit *t : std::initializer_list<QLineEdit *>{txtKc, txtZaplaceno, txtZbyva})
        t->setAlignment(Qt::AlignRight);
    // Starts from the box's own palette, so the button face set above stays and only the text
    // turns red.
    QPalette cervena = txtFa->palette();
    cervena.setColor(QPalette::Text, Qt::red);
    txtFa->setPalette(cervena);
    txtNova->setText(CastkaSMezerami(Currency()));
    cmdSave = Tlacitko(this, "cmdSave", "&Uložit", "Uložení platby k faktuře");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec", "Konec bez zápisu");
    EnterUklada(cmdSave);

    auto *g = new QGridLayout;
    const QList<QPair<QLabel *, QLineEdit *>> radky = {
        {Label1, txtFa}, {Label2, txtKc}, {Label3, txtZaplaceno}, {Label4, txtZbyva}, {Label5, txtNova}};
    for (int i = 0; i < radky.size(); ++i) {
        g->addWidget(radky[i].first, i, 0);
        g->addWidget(radky[i].second, i, 1);
    }
    auto *tl = new QHBoxLayout;
    tl->addStretch();
    tl->addWidget(cmdSave);
    tl->addWidget(cmdKonec);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(tl);
    // The window takes its size from the layout and cannot be resized by the user.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    // setTabOrder() links only two widgets at a time, so each call starts from the widget the
    // previous one ended with.
    QWidget *pred = txtFa;
    for (QWidget *w : std::initializer_list<QWidget *>{txtKc, txtZaplaceno, txtZbyva, txtNova, cmdSave, cmdKonec}) {
        setTabOrder(pred, w);
        pred = w;
    }

    connect(cmdSave, &QPushButton::clicked, this, &frmZaplaceno::cmdSave_Click);
    // QDialog::reject is virtual, so the button runs Dialog::reject() with its check before
    // leaving.
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

void frmZaplaceno::Zaplat(const QString &Fa, Currency Kc, Currency Zaplaceno, int Inter, const QString &)
{
    m_inter = Inter;
    // Set before ZobrazCastky(), which reads the boxes' contents from here; later saves are
    // checked against it too.
    m_stav = {Kc, Zaplaceno};
    txtFa->setText(Fa.trimmed());
    ZobrazCastky();
    exec();
}

void frmZaplaceno::ZobrazCastky()
{
    txtKc->setText(CastkaSMezerami(m_stav.Kc));
    txtZaplaceno->setText(CastkaSMezerami(m_stav.Zaplaceno));
    txtZbyva->setText(CastkaSMezerami(m_stav.Zbyva()));
}

// The opening "0,00" is selected whole, so that typing replaces it.
void frmZaplaceno::showEvent(QShowEvent *e)
{
    Dialog::showEvent(e);
    txtNova->Vyber();
}

void frmZaplaceno::cmdSave_Click()
{
    // The amount is read once, and what the check approves is what is booked.
    const std::optional<Currency> nova = CastkaPole(txtNova->text());
    // No value means the text could not be used; CastkaMimoRozsah() only picks which of the two
    // reasons is shown.
    if (!nova) {
        txtNova->Odmitni(CastkaMimoRozsah(txtNova->text()) ? "Částka je mimo povolený rozsah." : "Zadaná částka není číslo.",
                         Prompt::Exclamation, windowTitle());
        return;
    }
    if (!m_stav.Platba(*nova)) {
        txtNova->Odmitni(Prevysuje, Prompt::Information, windowTitle());
        return;
    }
    // Covers the booking and the second read alike: an error in either is reported and the dialog
    // stays open.
    try {
        if (!ZaplatFakturu(db(), m_inter, *nova)) {
            // Another station has booked a payment since the overview was read, or deleted
            // the invoice: the figures as they are now, and why not.
            const std::optional<StavPlatbyFaktury> s = NactiPlatbuFaktury(db(), m_inter);
            // Set once the read has succeeded, also when it finds no invoice, so the caller learns
            // of a deletion as well.
            m_precteno = true;
            if (!s) {
                txtNova->Odmitni("Faktura již v přehledu není.", Prompt::Exclamation, windowTitle());
                return;
            }
            // The next try is checked against the new figures. Say 1000 is owed in total and 400
            // shown as paid: 500 passes the first check, but if another station has meanwhile
            // booked 300, only 300 remains and 500 is refused.
            m_stav = *s;
            ZobrazCastky();
            txtNova->Odmitni(Prevysuje, Prompt::Information, windowTitle());
            return;
        }
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Při ukládání záznamu došlo k chybě: \n" + e.Description, Prompt::OkOnly);
        return;
    }
    // Reached only after a successful booking; it ends exec() in Zaplat() with the accepted
    // result.
    accept();
}
