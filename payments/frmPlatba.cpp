/*
 * Builds the modal payment dialog and takes one payment from entry to stored row and, for cash, to
 * the printed document. Zaplat runs the dialog only when Priprav could read the contract, its tour
 * and the customer into m_udaje. Those figures fill the read-only boxes and feed the first check
 * of the amount, which UlozPlatbu repeats on figures read under the contract's lock. The kind kept
 * in m_typ decides the texts, whether a negative amount is allowed, whether a variable symbol is
 * required and whether a document is printed.
 */
#include "frmPlatba.h"
#include "core/data/Castky.h"
#include "core/data/CteniPoli.h"
#include "mainwindow/KontrolaPoli.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "mainwindow/PolePlatby.h"
#include "TiskDokladu.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/Tlacitko.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPlatba::frmPlatba(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmPlatba");
    setWindowTitle("Platba zájezdu");
    Label1 = PopisPole(this, "Label1", "Zákazník");
    lblZajezd = PopisPole(this, "lblZajezd", "Zájezd");
    lblCelk = PopisPole(this, "lblCelk", "Celková částka");
    lblZaplaceno = PopisPole(this, "lblZaplaceno", "Zaplaceno");
    lblZbyva = PopisPole(this, "lblZbyva", "Zbývá zaplatit");
    lblNova = PopisPole(this, "lblNova", "Nová platba");
    lblVS = PopisPole(this, "lblVS", "Var.symbol");
    Label2 = PopisPole(this, "Label2", "Poznámka");
    // The read-only boxes are grey and out of the tab order.
    txtZakaznik = PoleUdaje(this, "txtZakaznik", QPalette::Window, Qt::ClickFocus);
    txtZajezd = PoleUdaje(this, "txtZajezd", QPalette::Window, Qt::ClickFocus);
    txtKc = PoleUdaje(this, "txtKc", QPalette::Window, Qt::ClickFocus);
    txtZaplaceno = PoleUdaje(this, "txtZaplaceno", QPalette::Window, Qt::ClickFocus);
    txtZbyva = PoleUdaje(this, "txtZbyva", QPalette::Window, Qt::ClickFocus);
    txtNova = new PoleCastky("txtNova", this);
    txtVS = PoleUdaje(this, "txtVS", QPalette::Window, Qt::ClickFocus);
    txtPozn = new QLineEdit(this);
    txtPozn->setObjectName("txtPozn");
    // UlozPlatbu cuts VS and Pozn to these same lengths, 10 and 50, so the limits here and there
    // must change together.
    MezPsani(txtVS, 10);
    MezPsani(txtPozn, 50);
    for (QLineEdit *t : std::initializer_list<QLineEdit *>{txtKc, txtZaplaceno, txtZbyva, txtNova}) {
        t->setText("0.00");
        t->setAlignment(Qt::AlignRight);
        t->setMaximumWidth(140);
    }
    txtVS->setMaximumWidth(140);
    cmd100 = Tlacitko(this, "cmd100", "100%", QString());
    cmd50 = Tlacitko(this, "cmd50", "50%", QString());
    cmdSave = Tlacitko(this, "cmdSave", "&Uložit", "Uložení platby a vystavení příjmového dokladu");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec", "Konec bez zápisu");
    EnterUklada(cmdSave);

    auto *g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    g->addWidget(txtZakaznik, 0, 1, 1, 3);
    g->addWidget(lblZajezd, 1, 0);
    g->addWidget(txtZajezd, 1, 1, 1, 3);
    g->addWidget(lblCelk, 2, 0);
    g->addWidget(txtKc, 2, 1);
    g->addWidget(lblZaplaceno, 3, 0);
    g->addWidget(txtZaplaceno, 3, 1);
    g->addWidget(lblZbyva, 4, 0);
    g->addWidget(txtZbyva, 4, 1);
    g->addWidget(lblNova, 5, 0);
    g->addWidget(txtNova, 5, 1);
    auto *procenta = new QHBoxLayout;
    procenta->addWidget(cmd100);
    procenta->addWidget(cmd50);
    procenta->addStretch();
    g->addLayout(procenta, 5, 2, 1, 2);
    g->addWidget(lblVS, 6, 0);
    g->addWidget(txtVS, 6, 1);
    g->addWidget(Label2, 7, 0);
    g->addWidget(txtPozn, 7, 1, 1, 3);
    g->setColumnStretch(3, 1);
    auto *tl = new QHBoxLayout;
    tl->addStretch();
    tl->addWidget(cmdSave);
    tl->addWidget(cmdKonec);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(tl);
    resize(560, sizeHint().height());

    connect(cmd100, &QPushButton::clicked, this, &frmPlatba::cmd100_Click);
    connect(cmd50, &QPushButton::clicked, this, &frmPlatba::cmd50_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPlatba::cmdSave_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

// Adapts the dialog to the kind and loads the figures; "P" keeps the constructor's settings.
// Nothing here resets the settings of another kind, so a dialog prepared for "V" would keep its
// percent buttons disabled. On false the error has already been shown and m_udaje is not to be
// used.
bool frmPlatba::Priprav(int InterS, int InterZak, const QString &Typ)
{
    m_typ = Typ;
    if (Typ == "F") {
        setWindowTitle("Platba zájezdu bankou");
        // Only a bank payment has its variable symbol typed in, so the box gives up the grey look
        // and click-only focus it got in the constructor.
        txtVS->setReadOnly(false);
        txtVS->setPalette(txtNova->palette());
        txtVS->setFocusPolicy(Qt::StrongFocus);
    } else if (Typ == "B") {
        setWindowTitle("Platba / vrácení platby bez dokladu");
        txtNova->setToolTip("Záporná nebo kladná částka");
    } else if (Typ == "V") {
        setWindowTitle("Vrácení platby");
        lblNova->setText("Vracená částka");
        // Both buttons propose a share of what remains to be paid, while a refund is limited by
        // what was already paid.
        cmd100->setEnabled(false);
        cmd50->setEnabled(false);
    }
    try {
        m_udaje = NactiUdajePlatby(db(), InterS, InterZak);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    txtZajezd->setText(m_udaje.Zajezd);
    txtZakaznik->setText(m_udaje.Zakaznik);
    ZobrazCastky();
    return true;
}

// Shows m_udaje as it stands, on opening and again after a refused save. With a price of 10000, a
// commission of 1000 and 4000 paid, the boxes show 9000, 4000 and 5000.
void frmPlatba::ZobrazCastky()
{
    txtKc->setText(CastkaSMezerami(m_udaje.Celkem()));
    txtZaplaceno->setText(CastkaSMezerami(m_udaje.Platba));
    txtZbyva->setText(CastkaSMezerami(m_udaje.Zbyva()));
}

void frmPlatba::Zaplat(int InterS, int InterZak, const QString &Typ)
{
    if (Priprav(InterS, InterZak, Typ))
        exec();
}

void frmPlatba::showEvent(QShowEvent *e)
{
    Dialog::showEvent(e);
    txtNova->Vyber();
}

void frmPlatba::cmd100_Click()
{
    // Takes the remainder as displayed, so after a refused save it proposes the refreshed figure.
    txtNova->setText(txtZbyva->text());
}

void frmPlatba::cmd50_Click()
{
    // The displayed text is parsed back to an amount, halved on its raw value and formatted again:
    // 500.00 gives 250.00.
    txtNova->setText(CastkaSMezerami(Currency::fromRaw(TextNaCastku(txtZbyva->text()).raw() / 2)));
}

// The date matters beyond the print: for "P" and "V" its year selects the number series, so a
// document dated 31 December is numbered in the old year even when entered in January. A payment
// without document takes today's date unasked.
QDate frmPlatba::DatumDokladu() const
{
    if (m_typ == "B")
        return Clock::today();
    const QString prompt = m_typ == "P"   ? "Datum vystavení příjmového dokladu"
                           : m_typ == "V" ? "Datum vystavení výdajového dokladu"
                                          : "Datum vystavení dokladu";
    const QString titulek = m_typ == "P"   ? "Tisk příjmového dokladu"
                            : m_typ == "V" ? "Tisk výdajového dokladu"
                                           : "Nový doklad";
    // The loop ends only with a valid date; a cancelled box counts as an invalid one and the
    // question comes again.
    for (;;) {
        bool ok = false;
        const QString text = Prompt::InputBox(prompt, titulek, TextData(Clock::today()), &ok);
        const std::optional<QDate> d = ok ? DatumPole(text) : std::nullopt;
        if (d && d->isValid())
            return *d;
        Prompt::MsgBox("Špatně zadané datum.", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
}

void frmPlatba::cmdSave_Click()
{
    CteniFormulare c;
    // Only a payment without document may be negative: it pays back.
    const Currency nova = c.Castka(txtNova, lblNova->text(), m_typ == "B");
    if (!c.Precteno(windowTitle()))
        return;
    // An early check on the figures read at opening, to refuse before any question is asked. With
    // 3000 remaining, 3500 is refused; for "B", -500 passes because it raises the remainder to
    // 3500. For "V" the limit is the paid sum instead.
    if (const QString chyba = KontrolaPlatby(m_typ, nova, m_udaje); !chyba.isEmpty()) {
        txtNova->Odmitni(chyba, Prompt::Information, windowTitle());
        return;
    }
    if (m_typ == "F" && txtVS->text().trimmed().isEmpty()) {
        Prompt::MsgBox("Variabilní symbol platby musí být uveden.", Prompt::OkOnly, Prompt::Information, windowTitle());
        return;
    }
    const QString otazka = m_typ == "P"   ? "Vytvořit a vytisknout nový příjmový doklad?"
                           : m_typ == "V" ? "Vytvořit a vytisknout nový výdajový doklad?"
                           : m_typ == "F" ? "Vytvořit nový doklad?"
                                          : "Vložit novou platbu?";
    // Anything but Yes closes the dialog without saving, it does not lead back to the entry.
    if (Prompt::MsgBox(otazka, Prompt::YesNo, Prompt::NoIcon, windowTitle()) != Prompt::Yes) {
        reject();
        return;
    }
    // The date is asked for inside this initialiser, thus after the confirmation and before the
    // transaction in UlozPlatbu begins, so no lock is held while the user types.
    const NovaPlatba platba{m_typ, DatumDokladu(), nova, txtVS->text(), txtPozn->text()};
    UlozenaPlatba ulozena;
    try {
        ulozena = UlozPlatbu(db(), m_udaje, platba);
    } catch (const KelvorError &e) {
        // Neplatne marks a refusal by the checks in UlozPlatbu; other errors are reported as a
        // failed save. Both leave the dialog open with the entries kept.
        if (e.Number != Chyba::Neplatne) {
            Prompt::MsgBox("Při ukládání záznamu došlo k chybě: \n" + e.Description, Prompt::OkOnly);
            return;
        }
        // Another station has paid meanwhile: the figures as they are now, and why not.
        try {
            // Only the contract's figures and tour key are read again; the customer and tour texts
            // stay. False means the contract is gone, and the boxes then keep their old amounts.
            if (NactiSmlouvuPlatby(db(), m_udaje))
                ZobrazCastky();
        } catch (const KelvorError &) {
            // The refusal is said all the same, beside the figures read when the dialog opened.
        }
        txtNova->Odmitni(e.Description, Prompt::Information, windowTitle());
        return;
    }
    // The payment is written: a failed print must not invite a second save.
    if (m_typ == "P" || m_typ == "V") {
        try {
            // The print finds the row by the key that UlozPlatbu returned, so it can only follow
            // the save.
            TiskniDoklad(DruhPlatby(m_typ), ulozena.Inter, nova);
        } catch (const KelvorError &e) {
            Prompt::MsgBox("Platba byla uložena, doklad se nepodařilo vytisknout: \n" + e.Description, Prompt::OkOnly);
        }
    }
    accept();
}
