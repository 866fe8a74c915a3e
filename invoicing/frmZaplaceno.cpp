#include "frmZaplaceno.h"
#include "core/data/Castky.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/KelvorError.h"
#include "helpers/Prompt.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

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

    auto popis = [this](const char *jmeno, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(jmeno);
        return l;
    };
    auto box = [this](const char *jmeno, bool Zamceny) {
        auto *t = new QLineEdit(this);
        t->setObjectName(jmeno);
        t->setReadOnly(Zamceny);
        if (Zamceny) {
            QPalette p = t->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            t->setPalette(p);
        }
        t->setAlignment(Qt::AlignRight);
        t->setMaximumWidth(140);
        return t;
    };
    Label1 = popis("Label1", "Faktura");
    Label2 = popis("Label2", "Celková částka");
    Label3 = popis("Label3", "Zaplaceno");
    Label4 = popis("Label4", "Zbývá zaplatit");
    Label5 = popis("Label5", "Nová platba");
    txtFa = box("txtFa", true);
    txtKc = box("txtKc", true);
    txtZaplaceno = box("txtZaplaceno", true);
    txtZbyva = box("txtZbyva", true);
    txtNova = new PoleCastky("txtNova", this);
    txtNova->setMaximumWidth(140);
    txtFa->setAlignment(Qt::AlignLeft);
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
    lay->setSizeConstraint(QLayout::SetFixedSize);
    QWidget *pred = txtFa;
    for (QWidget *w : std::initializer_list<QWidget *>{txtKc, txtZaplaceno, txtZbyva, txtNova, cmdSave, cmdKonec}) {
        setTabOrder(pred, w);
        pred = w;
    }

    connect(cmdSave, &QPushButton::clicked, this, &frmZaplaceno::cmdSave_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

void frmZaplaceno::Zaplat(const QString &Fa, Currency Kc, Currency Zaplaceno, int Inter, const QString &)
{
    m_inter = Inter;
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
    if (!nova) {
        txtNova->Odmitni(CastkaMimoRozsah(txtNova->text()) ? "Částka je mimo povolený rozsah." : "Zadaná částka není číslo.",
                         Prompt::Exclamation, windowTitle());
        return;
    }
    if (!m_stav.Platba(*nova)) {
        txtNova->Odmitni(Prevysuje, Prompt::Information, windowTitle());
        return;
    }
    try {
        if (!ZaplatFakturu(db(), m_inter, *nova)) {
            // Another station has booked a payment since the overview was read, or deleted
            // the invoice: the figures as they are now, and why not.
            const std::optional<StavPlatbyFaktury> s = NactiPlatbuFaktury(db(), m_inter);
            m_precteno = true;
            if (!s) {
                txtNova->Odmitni("Faktura již v přehledu není.", Prompt::Exclamation, windowTitle());
                return;
            }
            m_stav = *s;
            ZobrazCastky();
            txtNova->Odmitni(Prevysuje, Prompt::Information, windowTitle());
            return;
        }
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Při ukládání záznamu došlo k chybě: \n" + e.Description, Prompt::OkOnly);
        return;
    }
    accept();
}
