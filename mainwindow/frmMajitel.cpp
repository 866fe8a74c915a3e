/*
 * Shows the first row of F_Majitel in boxes built from one table of columns, and writes back what
 * the clerk changed. The constructor creates the boxes, lays them out, connects the checks and
 * calls Nacti last. The save buttons first ask m_kontrola and then run Uloz, which checks lengths
 * before it touches the database. Two states run side by side: m_zmeneno says that something on
 * the form changed, while m_puvodni knows which boxes did and so which columns are written.
 */
#include "frmMajitel.h"
#include "core/data/ZmenyRadku.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "KontrolaPoli.h"
#include "gridcontrol/MezPsani.h"
#include "helpers/CteniBunek.h"
#include "helpers/Lib.h"
#include "PohybPoli.h"
#include "helpers/Prompt.h"
#include "Relace.h"
#include "core/Rutiny.h"
#include "SaveBox.h"
#include "gridcontrol/Tlacitko.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

static const char *const Titulek = "Údaje majitele";

namespace {

// A box of the group txt: its column, the column's width and what the box accepts.
struct Pole
{
    // Both the place in txt and the number in the object name. The layout, the tab order and the
    // account checks pick boxes by this number, so a renumbering has to be carried through all of
    // them.
    int index;
    const char *sloupec;
    // The limit Uloz enforces before writing. It can differ from delkaPole: the base of an account
    // has 10 here and 15 there, so a changed text of 12 characters is stopped by Uloz.
    int delkaSloupce;
    // The limit handed to MezPsani when the box is created.
    int delkaPole;
    const char *popis;    // the label, or the name used in messages
    const char *tip;
};

// The entries stand in the order of their index, 0 to 29 without a gap. The constructor relies on
// it where it reads g_pole[dalsi[r]], and txt is sized for exactly these 30.
const Pole g_pole[] = {
    {0, "Ico", 14, 10, "IČO", ""},
    {1, "Dic", 15, 15, "DIČ", ""},
    {2, "Nazev", 40, 40, "Název", ""},
    {3, "Ulice", 40, 40, "Ulice", ""},
    {4, "Mesto", 40, 40, "Město", ""},
    {5, "Psc", 5, 5, "PSČ", ""},
    {6, "Telefon", 100, 100, "Telefon", ""},
    {7, "Www", 40, 40, "WWW", "www adresa"},
    {8, "Email", 40, 40, "E-mail", "E-mailová adresa"},
    {9, "TiskPoznamka", 200, 200, "Poznámka faktury", ""},
    {10, "PredUcet1", 6, 6, "Účet 1 - předčíslí", "Předčíslí účtu"},
    {11, "Ucet1", 10, 15, "Účet 1", "Základ účtu"},
    {12, "KodB1", 4, 4, "Účet 1 - kód banky", "Kód banky"},
    {13, "Banka1", 40, 40, "Účet 1 - banka", "Název bankovního ústavu"},
    {14, "PredUcet2", 6, 6, "Účet 2 - předčíslí", "Předčíslí účtu"},
    {15, "Ucet2", 10, 15, "Účet 2", "Základ účtu"},
    {16, "KodB2", 4, 4, "Účet 2 - kód banky", "Kód banky"},
    {17, "Banka2", 40, 40, "Účet 2 - banka", "Název bankovního ústavu"},
    {18, "PredUcet3", 6, 6, "Účet 3 - předčíslí", "Předčíslí účtu"},
    {19, "Ucet3", 10, 15, "Účet 3", "Základ účtu"},
    {20, "KodB3", 4, 4, "Účet 3 - kód banky", "Kód banky"},
    {21, "Banka3", 40, 40, "Účet 3 - banka", "Název bankovního ústavu"},
    {22, "Registrace", 70, 70, "Reg.OR", "Registrace v obchodním rejstříku"},
    {23, "Iban1", 40, 40, "IBAN", ""},
    {24, "Bic1", 40, 40, "BIC", ""},
    {25, "Iban2", 40, 40, "IBAN", ""},
    {26, "Bic2", 40, 40, "BIC", ""},
    {27, "Iban3", 40, 40, "IBAN", ""},
    {28, "Bic3", 40, 40, "BIC", ""},
    {29, "Fax", 100, 100, "Fax", ""},
};

} // namespace

frmMajitel::frmMajitel(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmMajitel");
    setWindowTitle(Titulek);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(pal);

    // Sized before the loop, because the loop assigns into existing places instead of appending.
    txt.resize(30);
    for (const Pole &p : g_pole) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString("txt_%1").arg(p.index));
        MezPsani(t, p.delkaPole);
        t->setToolTip(QString::fromUtf8(p.tip));
        txt[p.index] = t;
        // textChanged also fires when the program sets a text, so filling the form raises the flag
        // as well; Nacti clears it at its end.
        connect(t, &QLineEdit::textChanged, this, [this] { m_zmeneno = true; });
    }
    chkDph = new QCheckBox("Plátce DPH", this);
    chkDph->setObjectName("chkDph");
    // This tick remains when F_Majitel has no row yet, as Nacti then changes nothing on it.
    chkDph->setChecked(true);
    // The currency stays as the data file has it: the list is never shown.
    cmbMena = new QComboBox(this);
    cmbMena->setObjectName("cmbMena");
    cmbMena->setToolTip("Nastavení měny pro zvolený jazyk");
    cmbMena->hide();
    lblMena = new QLabel("Měna", this);
    lblMena->setObjectName("lblMena");
    lblMena->hide();
    cmdSave = Tlacitko(this, "cmdSave", "&Uložit", "Uložení dat");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdEnd = Tlacitko(this, "cmdEnd", "&Konec", "Ukončení aktualizace údajů majitele");

    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Puts a label in column 0 and the box from column 1 on. The default width 3 fills columns 1
    // to 3; width 1 leaves columns 2 and 3 for a second label and box, as with IČO and DIČ.
    auto radek = [&](int r, const QString &popis, QWidget *w, int sirka = 3) {
        g->addWidget(new QLabel(popis, this), r, 0);
        g->addWidget(w, r, 1, 1, sirka);
    };
    radek(0, "IČO", txt[0], 1);
    g->addWidget(new QLabel("DIČ", this), 0, 2, Qt::AlignRight);
    auto *dic = new QHBoxLayout;
    dic->addWidget(txt[1]);
    dic->addWidget(chkDph);
    g->addLayout(dic, 0, 3);
    radek(1, "Název", txt[2]);
    radek(2, "Ulice", txt[3]);
    radek(3, "Město", txt[4], 1);
    g->addWidget(new QLabel("PSČ", this), 3, 2, Qt::AlignRight);
    g->addWidget(txt[5], 3, 3);
    radek(4, "Reg.OR", txt[22]);
    lay->addLayout(g);

    // The three accounts follow a fixed step in txt: four boxes from 10 + 4 * u, then IBAN at 23 +
    // 2 * u and BIC at 24 + 2 * u. The second account (u = 1) therefore takes 14 to 17, 25 and 26.
    for (int u = 0; u < 3; ++u) {
        auto *fra = new QFrame(this);
        fra->setFrameShape(QFrame::Box);
        auto *gu = new QGridLayout(fra);
        gu->addWidget(new QLabel(QString("Účet %1").arg(u + 1), this), 0, 0);
        for (int i = 0; i < 4; ++i)
            gu->addWidget(txt[10 + 4 * u + i], 0, 1 + i, 1, i == 3 ? 4 : 1);
        gu->addWidget(new QLabel("IBAN", this), 1, 0);
        gu->addWidget(txt[23 + 2 * u], 1, 1, 1, 3);
        gu->addWidget(new QLabel("BIC", this), 1, 4, Qt::AlignRight);
        gu->addWidget(txt[24 + 2 * u], 1, 5, 1, 3);
        gu->setColumnStretch(4, 1);
        lay->addWidget(fra);
    }

    auto *g2 = new QGridLayout;
    const int dalsi[] = {7, 8, 6, 29, 9};
    for (int r = 0; r < 5; ++r) {
        const Pole &p = g_pole[dalsi[r]];
        g2->addWidget(new QLabel(QString::fromUtf8(p.popis), this), r, 0);
        g2->addWidget(txt[dalsi[r]], r, 1);
    }
    g2->addWidget(lblMena, 5, 0);
    g2->addWidget(cmbMena, 5, 1);
    lay->addLayout(g2);
    auto *tl = new QHBoxLayout;
    tl->addStretch();
    tl->addWidget(cmdSave);
    tl->addWidget(cmdOK);
    tl->addWidget(cmdEnd);
    lay->addLayout(tl);

    // The tab order follows the layout, not the index: Reg.OR (22) comes after PSČ (5), and each
    // account's IBAN and BIC come right after its bank.
    QList<QWidget *> poradi = {txt[0], txt[1], chkDph, txt[2], txt[3], txt[4], txt[5], txt[22]};
    for (int u = 0; u < 3; ++u)
        poradi << txt[10 + 4 * u] << txt[11 + 4 * u] << txt[12 + 4 * u] << txt[13 + 4 * u] << txt[23 + 2 * u]
               << txt[24 + 2 * u];
    poradi << txt[7] << txt[8] << txt[6] << txt[29] << txt[9] << cmdSave << cmdOK << cmdEnd;
    for (int i = 1; i < poradi.size(); ++i)
        setTabOrder(poradi[i - 1], poradi[i]);

    // The base numbers of the accounts are checked when the focus leaves them.
    m_kontrola = new KontrolaPoli(this, [this](QWidget *p) { return KontrolaUctu(p); });
    for (int i : {11, 15, 19})
        m_kontrola->Pridej(txt[i]);
    connect(chkDph, &QCheckBox::clicked, this, [this] {
        // An unsaved tick is a change too: closing asks before it is lost.
        m_zmeneno = true;
        // Kept from before the click is handled, because chkDph_Click may clear the text or
        // replace it. When the text stays the same, the DIČ is not marked as changed.
        const QString dic = txt[1]->text();
        chkDph_Click();
        // The DIČ the click wrote is the clerk's change of it.
        if (txt[1]->text() != dic)
            m_puvodni.Uprav(txt[1]);
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (m_kontrola->Povolit(cmdSave) && Uloz())
            SaveBox::Zobraz();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (m_kontrola->Povolit(cmdOK) && Uloz())
            accept();
    });
    connect(cmdEnd, &QPushButton::clicked, this, [this] {
        if (m_kontrola->Povolit(cmdEnd))
            close();
    });
    PohybPoli::Nastav(this);

    Nacti();
}

// Fills the currency list, starts the watching of the boxes and then shows the stored row. Without
// a row the boxes stay empty and no currency is selected.
void frmMajitel::Nacti()
{
    Database &d = db();
    QSqlQuery q = d.OpenRecordset("select * from S_CisB Where Ciselnik=" + CSQL(QString("měna")) + " order by Tridit");
    while (q.next()) {
        const QString mena = q.value("Hodnota").toString().trimmed();
        if (!mena.isEmpty())
            cmbMena->addItem(q.value("Hodnota").toString());
    }
    // With no usable currency in the code list, the combo still offers one.
    if (cmbMena->count() == 0)
        cmbMena->addItem("Kč");
    // Adding the first item to an empty combo selects it; this takes the selection back, so no
    // currency counts as chosen until the stored one is found.
    cmbMena->setCurrentIndex(-1);

    for (const Pole &p : g_pole)
        m_puvodni.Sleduj(txt[p.index], p.sloupec);
    m_puvodni.Sleduj(chkDph, "Dph");
    q = d.OpenRecordset("select * from F_Majitel");
    if (q.next()) {
        // Shown without their outer blanks; only a box the clerk changed is written.
        for (const Pole &p : g_pole) {
            const QString v = TextHodnoty(q.value(p.sloupec));
            m_puvodni.Ukaz(txt[p.index], v, BezMezer(v), p.sloupec);
        }
        // A NULL converts to 0 and so shows as not a VAT payer.
        const bool dph = q.value("Dph").toInt() != 0;
        chkDph->setChecked(dph);
        // setChecked does not emit clicked, so the handler is called by hand. It returns early
        // when its question is declined, which is why the DIČ box is disabled here in either case.
        if (!dph) {
            chkDph_Click();
            txt[1]->setEnabled(false);
        }
        cmbMena->setCurrentIndex(cmbMena->findText(TextHodnoty(q.value("Mena")).trimmed()));
    }
    // Watched once it shows the stored currency, which a pick is compared with.
    m_puvodni.Sleduj(cmbMena, "Mena");
    // Has to come last, since every text set above raised the flag through textChanged.
    m_zmeneno = false;
}

// Brings the DIČ box in line with the tick. Ticking enables it and clears only the text Neplatce,
// so a real number survives; unticking puts Neplatce in and disables it.
void frmMajitel::chkDph_Click()
{
    QLineEdit *dic = txt[1];
    if (chkDph->isChecked()) {
        dic->setEnabled(true);
        if (dic->text() == Neplatce)
            dic->clear();
        return;
    }
    // Only the existence of an invoice with tax matters here, not its amount. Without one the
    // question is skipped.
    if (db().Scalar("select kcdan from F_VyfA where kcdan>0").isValid() &&
        Prompt::MsgBox("Pozor! Některé faktury obsahují daň. Pokračovat?", Prompt::YesNo, Prompt::Exclamation,
                       Titulek) != Prompt::Yes)
        return;
    dic->setEnabled(false);
    dic->setText(Neplatce);
}

// Returns true when the focus may move on: for an empty box, for a number the global KontrolaUctu
// answers with 0, or when the clerk accepts the bad number. The cast holds because the constructor
// registers only line edits.
bool frmMajitel::KontrolaUctu(QWidget *Pole)
{
    const QString ucet = static_cast<QLineEdit *>(Pole)->text().trimmed();
    if (ucet.isEmpty() || ::KontrolaUctu(ucet) == 0)
        return true;
    return Prompt::MsgBox("Špatně zadaný účet. Pokračovat?", Prompt::YesNo, Prompt::NoIcon,
                          "Kontrola na správnost účtu") == Prompt::Yes;
}

// Returns true only after the data is stored, so the OK button closes the form on success alone.
// Each refusal leaves the form open with its texts.
bool frmMajitel::Uloz()
{
    // A value typed longer than its column would be cut or refused by the database.
    for (const Pole &p : g_pole) {
        // Only changed boxes are measured, so an untouched value never blocks the save.
        if (m_puvodni.Upraveno(txt[p.index]) && PocetZnaku(txt[p.index]->text()) > p.delkaSloupce) {
            Prompt::MsgBox(QString("Pole „%1“ smí obsahovat nejvýše %2.").arg(QString::fromUtf8(p.popis), PocetZnaku(p.delkaSloupce)),
                           Prompt::OkOnly, Prompt::Exclamation, Titulek);
            txt[p.index]->setFocus();
            return false;
        }
    }
    // Only the boxes the clerk changed; the agency's first row takes every box.
    ZmenyRadku z("F_Majitel");
    for (const Pole &p : g_pole)
        m_puvodni.Zapis(z, txt[p.index], txt[p.index]->text());
    m_puvodni.Zapis(z, chkDph, chkDph->isChecked() ? 1 : 0);
    // No selection is written as an empty text.
    const QString mena = cmbMena->currentIndex() < 0 ? QString("") : cmbMena->currentText();
    m_puvodni.Zapis(z, cmbMena, mena);
    try {
        Database &d = db();
        // No row yet (the agency's first save), or none any more: one with every box.
        const bool je = z.Prazdne() ? d.Scalar("select count(*) from F_Majitel").toInt() > 0 : z.Uloz(d);
        // Reached when the update found no row, or when nothing was changed and the table is
        // empty.
        if (!je) {
            ZmenyRadku prvni("F_Majitel");
            for (const Pole &p : g_pole)
                prvni.Nastav(p.sloupec, m_puvodni.Text(txt[p.index]));
            prvni.Nastav("Dph", chkDph->isChecked() ? 1 : 0);
            prvni.Nastav("Mena", mena);
            const PrikazSql v = prvni.Vlozeni(d);
            d.Execute(v.Sql, v.Hodnoty);
        }
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Údaje majitele nelze uložit.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
        // Leaves before the change marks are cleared below, so the same changes can be saved
        // again.
        return false;
    }
    // Set only after the write succeeded, so the running program does not get ahead of the stored
    // row.
    App::PlatceDPH = chkDph->isChecked();
    // cmdSave keeps the form open, so the marks are reset here for the next save to start from
    // what is now stored.
    m_puvodni.Ulozeno();
    m_zmeneno = false;
    return true;
}
