/*
 * Edits or shows one person in a modal form whose boxes are tied to the fields of a Zakaznik by a
 * single table. Loading fills the boxes according to the mode with change tracking switched off,
 * and turns it on as its last step. While the clerk types, an event filter on the boxes handles
 * moving between them and completes dates on leaving, and the town box completes itself from a
 * list. OK gathers the boxes back into a Zakaznik, saves it with the names of the changed columns,
 * and emits Selected before closing.
 */
#include "frmZakaznik.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "core/data/Nastaveni.h"
#include "helpers/Prompt.h"
#include "core/Rutiny.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/Tlacitko.h"
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmZakaznik::frmZakaznik(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmZakaznik");
    setModal(true);

    auto box = [this](const char *jmeno, int delka) {
        auto *t = new QLineEdit(this);
        t->setObjectName(jmeno);
        MezPsani(t, delka);
        t->installEventFilter(this);
        // textChanged also fires for setText, so values written by the program after loading count
        // as changes too. During loading m_nacteno is false and they do not.
        connect(t, &QLineEdit::textChanged, this, [this] {
            if (m_nacteno)
                m_zmeneno = true;
        });
        return t;
    };
    txtTitul = box("txtTitul", 20);
    txtJmeno = box("txtJmeno", 25);
    txtPrijmeni = box("txtPrijmeni", 25);
    txtRCislo = box("txtRCislo", 12);
    txtDatNarozeni = box("txtDatNarozeni", 10);
    txtMistoNarozeni = box("txtMistoNarozeni", 35);
    txtPas = box("txtPas", 10);
    txtUlice = box("txtUlice", 35);
    txtMesto = box("txtMesto", 35);
    txtPsc = box("txtPsc", 5);
    txtTelefon = box("txtTelefon", 30);
    txtTelefon2 = box("txtTelefon2", 30);
    txtEmail = box("txtEmail", 35);
    txtPoznamka = box("txtPoznamka", 35);

    chkSmlouva = new QCheckBox("Načíst údaje vedoucího", this);
    chkSmlouva->setObjectName("chkSmlouva");
    chkSmlouva->hide();
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec", "Konec bez zápisu");

    auto *g = new QGridLayout;
    // The label goes to column c and the box to c + 1, spanning sirka columns: txtUlice with 5
    // fills columns 1 to 5, in line with the rows of three pairs at 0, 2 and 4.
    auto pole = [&](int r, int c, const QString &popis, QLineEdit *t, int sirka = 1) {
        auto *l = new QLabel(popis, this);
        l->setBuddy(t);
        g->addWidget(l, r, c);
        g->addWidget(t, r, c + 1, 1, sirka);
    };
    pole(0, 0, "Titul", txtTitul);
    pole(0, 2, "Jméno", txtJmeno);
    pole(0, 4, "Příjmení", txtPrijmeni);
    pole(1, 0, "Rodné číslo", txtRCislo);
    pole(1, 2, "Dat.narození", txtDatNarozeni);
    pole(1, 4, "Místo naroz.", txtMistoNarozeni);
    pole(2, 0, "Pas nebo OP", txtPas);
    pole(3, 0, "Ulice", txtUlice, 5);
    pole(4, 0, "Město", txtMesto, 3);
    pole(4, 4, "PSČ", txtPsc);
    pole(5, 0, "Telefon", txtTelefon, 3);
    pole(5, 4, "Mobil", txtTelefon2);
    pole(6, 0, "E-mail", txtEmail, 5);
    pole(7, 0, "Poznámka", txtPoznamka, 5);
    // The narrow first column still shows a whole birth number.
    for (QLineEdit *t : {txtTitul, txtRCislo, txtPas})
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance("000000/00000") + 12);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 2);

    auto *tl = new QHBoxLayout;
    tl->addWidget(chkSmlouva);
    tl->addStretch();
    tl->addWidget(cmdOK);
    tl->addWidget(cmdKonec);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(tl);

    QWidget *predchozi = nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{txtTitul, txtJmeno, txtPrijmeni, txtRCislo, txtDatNarozeni,
                                                       txtMistoNarozeni, txtPas, txtUlice, txtMesto, txtPsc, txtTelefon,
                                                       txtTelefon2, txtEmail, txtPoznamka, cmdOK, cmdKonec, chkSmlouva}) {
        if (predchozi)
            setTabOrder(predchozi, w);
        predchozi = w;
    }
    resize(640, sizeHint().height());

    connect(cmdOK, &QPushButton::clicked, this, &frmZakaznik::cmdOK_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
    connect(chkSmlouva, &QCheckBox::clicked, this, &frmZakaznik::chkSmlouva_Click);
    connect(txtMesto, &QLineEdit::textChanged, this, &frmZakaznik::txtMesto_Change);
}

QList<QLineEdit *> frmZakaznik::boxy() const
{
    QList<QLineEdit *> b;
    for (const Pole &p : pole())
        b << p.box;
    return b;
}

// The boxes in tab order with the fields they show.
QList<frmZakaznik::Pole> frmZakaznik::pole() const
{
    // Loading, saving and read-only mode all walk this table, so a new field needs its box, member
    // and column here. The member pointer lets ukaz and udaje copy a field as z.*p.pole without
    // naming it.
    return {{txtTitul, &Zakaznik::Titul, "Titul"},
            {txtJmeno, &Zakaznik::Jmeno, "Jmeno"},
            {txtPrijmeni, &Zakaznik::Prijmeni, "Prijmeni"},
            {txtRCislo, &Zakaznik::RCislo, "RCislo"},
            {txtDatNarozeni, &Zakaznik::DatNarozeni, "DatNarozeni"},
            {txtMistoNarozeni, &Zakaznik::MistoNarozeni, "MistoNarozeni"},
            {txtPas, &Zakaznik::Pas, "Pas"},
            {txtUlice, &Zakaznik::Ulice, "Ulice"},
            {txtMesto, &Zakaznik::Mesto, "Mesto"},
            {txtPsc, &Zakaznik::Psc, "PSC"},
            {txtTelefon, &Zakaznik::Telefon, "Telefon"},
            {txtTelefon2, &Zakaznik::Telefon2, "Telefon2"},
            {txtEmail, &Zakaznik::Email, "Email"},
            {txtPoznamka, &Zakaznik::Pozn, "Pozn"}};
}

void frmZakaznik::setFunkce(int Funkce)
{
    // Other numbers must not be cast as they are: later comparisons with Uprava and Prohlizeni
    // expect one of these three modes.
    m_funkce = Funkce == int(Rezim::Novy) || Funkce == int(Rezim::Uprava) ? Rezim(Funkce) : Rezim::Prohlizeni;
}

// A zero pSmlouva means no contract: the check box stays hidden and its setting is not saved.
// pInter is the person chkSmlouva_Click copies from.
void frmZakaznik::Smlouva(int pSmlouva, int pInter)
{
    m_smlouva = pSmlouva;
    m_vedouci = pInter;
}

bool frmZakaznik::Form_Load()
{
    try {
        NactiKartu();
    } catch (const KelvorError &ex) {
        // A card that cannot show its person closes at once, changing nothing.
        Prompt::MsgBox("Údaje zákazníka nelze načíst.\n" + ex.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return false;
    }
    return true;
}

void frmZakaznik::NactiKartu()
{
    // Both flags stop txtMesto_Change, so a loaded town is not completed and does not replace the
    // loaded PSČ.
    m_nacteno = false;
    m_doplnuji = true;
    setWindowTitle(m_funkce == Rezim::Novy     ? "Navedení nového zákazníka"
                   : m_funkce == Rezim::Uprava ? "Aktualizace zákazníka"
                                               : "Prohlížení zákazníka");
    if (m_funkce != Rezim::Novy) {
        const std::optional<Zakaznik> z = NactiZakaznika(db(), m_inter);
        // Thrown so that Form_Load treats a missing person like a failed read.
        if (!z)
            throw KelvorError(Chyba::ZadnyRadek, "frmZakaznik", "Zákazník v evidenci již není.");
        ukaz(*z);
    } else {
        // The birth date is not derived here; that waits until the clerk leaves txtRCislo or
        // presses OK while in it.
        txtPrijmeni->setText(m_prijmeni);
        txtRCislo->setText(m_rcislo);
    }
    if (m_funkce == Rezim::Prohlizeni) {
        cmdOK->hide();
        for (QLineEdit *t : boxy())
            t->setReadOnly(true);
    } else {
        m_mesta = NactiMesta(db());
    }
    if (m_funkce == Rezim::Novy && m_smlouva != 0) {
        chkSmlouva->show();
        // setChecked does not emit clicked, so the remembered choice has to call the slot itself.
        chkSmlouva->setChecked(NactiNastaveni("ZakSmlouva", "0") == "1");
        if (chkSmlouva->isChecked())
            chkSmlouva_Click();
    }
    m_doplnuji = false;
    m_nacteno = true;
    // Cleared last, so that texts filled in by loading do not count as the clerk's changes.
    m_zmeneno = false;
}

// Every box shows its field whole; the birth number and place are shown without the blanks
// around them.
void frmZakaznik::ukaz(const Zakaznik &z)
{
    for (const Pole &p : pole()) {
        const QString &text = z.*p.pole;
        // Both the stored and the shown text are handed over, because trimming for display must
        // not change what udaje returns for an untouched box.
        m_puvodni.Ukaz(p.box, text, p.box == txtRCislo || p.box == txtMistoNarozeni ? BezMezer(text) : text, p.sloupec);
    }
}

// What the boxes hold; an unchanged field as it was read.
Zakaznik frmZakaznik::udaje() const
{
    Zakaznik z;
    for (const Pole &p : pole())
        z.*p.pole = m_puvodni.Text(p.box);
    return z;
}

void frmZakaznik::cmdOK_Click()
{
    if (m_funkce > Rezim::Uprava)
        return;
    // A box left by a shortcut gets its rule as if left by the mouse.
    if (focusWidget() == txtDatNarozeni)
        txtDatNarozeni_LostFocus();
    else if (focusWidget() == txtRCislo)
        txtRCislo_LostFocus();
    try {
        QStringList upravene;
        for (const Pole &p : pole())
            if (m_puvodni.Upraveno(p.box))
                upravene << p.sloupec;
        // Key 0 asks for a new row, and the returned key is kept for later saves. If saving
        // throws, m_inter and the mode stay as they were, so the next OK repeats the same kind of
        // save.
        m_inter = UlozZakaznika(db(), m_funkce == Rezim::Novy ? 0 : m_inter, udaje(), upravene);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return;
    }
    m_puvodni.Ulozeno();
    // A new card saved once updates its row from now on.
    if (m_funkce == Rezim::Novy)
        m_funkce = Rezim::Uprava;
    m_zmeneno = false;
    // The mode, key and change flag are already settled here, so a receiver of Selected can read
    // them. It may also delete the card, hence the guard before accept().
    QPointer<frmZakaznik> ja = this;
    emit Selected(m_inter);
    if (ja && MuzeOdejit())
        accept();
}

void frmZakaznik::done(int r)
{
    // accept() and reject() both end in done(). Without a contract the box was not offered, so its
    // state must not overwrite the saved choice.
    if (m_smlouva != 0)
        UlozNastaveni("ZakSmlouva", chkSmlouva->isChecked() ? "1" : "0");
    Dialog::done(r);
}

void frmZakaznik::chkSmlouva_Click()
{
    // Targets and values are paired by index, so both lists must keep the same order and length.
    // Unchecking leaves six empty strings, which clear these boxes; a failed read or a missing
    // person returns earlier and leaves them alone.
    QLineEdit *const cile[] = {txtUlice, txtMesto, txtPsc, txtTelefon, txtTelefon2, txtPoznamka};
    QStringList hodnoty(6);
    if (chkSmlouva->isChecked()) {
        std::optional<Zakaznik> v;
        try {
            v = NactiZakaznika(db(), m_vedouci);
        } catch (const KelvorError &e) {
            Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
            return;
        }
        if (!v)
            return;
        hodnoty = {v->Ulice, v->Mesto, v->Psc, v->Telefon, v->Telefon2, v->Pozn};
    }
    // Keeps the town completion quiet while txtMesto is written. The old value is restored rather
    // than false, since NactiKartu calls this with the flag already set.
    const bool doplnuji = m_doplnuji;
    m_doplnuji = true;
    for (int i = 0; i < 6; ++i)
        cile[i]->setText(hodnoty[i]);
    m_doplnuji = doplnuji;
}

void frmZakaznik::txtDatNarozeni_LostFocus()
{
    const QString datum = DoplnDatum(txtDatNarozeni->text());
    // setText moves the cursor and drops the undo history, so an unchanged date is left alone.
    if (datum != txtDatNarozeni->text())
        txtDatNarozeni->setText(datum);
}

void frmZakaznik::txtRCislo_LostFocus()
{
    // A date already entered wins over the one derived from the birth number.
    if (!txtDatNarozeni->text().trimmed().isEmpty())
        return;
    const QString datum = DatumZRodnehoCisla(txtRCislo->text());
    if (!datum.isEmpty()) {
        txtDatNarozeni->setText(datum);
        m_puvodni.Uprav(txtDatNarozeni);
    }
}

void frmZakaznik::txtMesto_Change()
{
    if (!m_nacteno || m_doplnuji)
        return;
    // After a deletion nothing is completed, or the letters just removed would come straight back.
    if (!m_mazani) {
        const QString text = txtMesto->text();
        if (const std::optional<Mesto> m = DoplnMesto(m_mesta, text)) {
            // The setText below re-enters this method through textChanged; the flag makes that
            // call return at once.
            m_doplnuji = true;
            txtMesto->setText(m->Nazev);
            txtPsc->setText(m->Psc);
            m_puvodni.Uprav(txtPsc);
            // Selects the completed part so that the next key replaces it: with "Br" completed to
            // "Brno", the selection starts at 2 and covers "no". The length 100 is cut at the end
            // of the text.
            txtMesto->setSelection(std::min<int>(int(text.trimmed().size()), 35), 100);
            m_doplnuji = false;
        }
    }
    m_zmeneno = true;
}

bool frmZakaznik::eventFilter(QObject *o, QEvent *e)
{
    auto *t = qobject_cast<QLineEdit *>(o);
    if (!t)
        return QDialog::eventFilter(o, e);
    // A context menu takes the focus only for a while, so it does not count as leaving the box.
    if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason) {
        if (t == txtDatNarozeni)
            txtDatNarozeni_LostFocus();
        else if (t == txtRCislo)
            txtRCislo_LostFocus();
    } else if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Set before the box handles the key, so txtMesto_Change already sees it when the text
        // changes.
        if (t == txtMesto)
            m_mazani = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete;
        // The keypad modifier is not tested, so Enter on the numeric keypad counts as a plain key.
        const bool holy = !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (holy) {
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                t->setReadOnly(true);
                PosliKlavesu(9, 0);
                // The key ends here; passed on, Return could reach QDialog and press its default
                // button.
                return true;
            case Qt::Key_Up:
                PosliKlavesu(9, 256);
                return true;
            case Qt::Key_Escape:
                // close() takes the same way as the Konec button, while QDialog's own Esc handling
                // calls reject() directly.
                close();
                return true;
            default:
                break;
            }
        }
        // Any other key makes the box editable again (never in view mode).
        if (m_funkce < Rezim::Prohlizeni)
            t->setReadOnly(false);
    }
    return QDialog::eventFilter(o, e);
}
