/*
 * Loads and stores the note and the logo path of S_Param, and lets the clerk edit them in a modal
 * dialog together with the issuer's name, which goes through NactiNastaveni and UlozNastaveni
 * instead. Form_Load fills the boxes and remembers what was read; UlozPoznamku compares the boxes
 * with that and passes on only the values that differ. It must therefore run after a successful
 * load, and it renews the remembered values after each successful write.
 */
#include "frmPoznamkaSmlouvy.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "core/data/Nastaveni.h"
#include "mainwindow/Oznameni.h"
#include "helpers/Prompt.h"
#include "mainwindow/SaveBox.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/Citace.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// The length of S_Param.Logo.
static const int DelkaLoga = 100;

// Without a row in S_Param both texts come back null, and a NULL column reads as a null text too.
PoznamkaSmlouvy NactiPoznamkuSmlouvy(Database &d)
{
    QSqlQuery q = d.OpenRecordset("select SmlouvaPoznamka, Logo from S_Param");
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

// An absent value leaves its column alone, while a present but empty text is written and so clears
// it. The length is checked before anything is written: a path of 100 characters passes, one of
// 101 throws and the note is not stored either.
void UlozPoznamkuSmlouvy(Database &d, const std::optional<QString> &Poznamka, const std::optional<QString> &Logo)
{
    // Counted in characters, as the column counts them: an emoji is one.
    if (Logo && Logo->toUcs4().size() > DelkaLoga)
        throw KelvorError(Chyba::Neplatne, "frmPoznamkaSmlouvy",
                          QString("Cesta k logu může mít nejvýše %1 znaků.").arg(DelkaLoga));
    QList<QPair<QString, QVariant>> hodnoty;
    if (Poznamka)
        hodnoty.append({"SmlouvaPoznamka", *Poznamka});
    if (Logo)
        hodnoty.append({"Logo", *Logo});
    // Both values go in one call; with neither given the database is not touched.
    if (!hodnoty.isEmpty())
        NastavParametry(d, hodnoty);
}

frmPoznamkaSmlouvy::frmPoznamkaSmlouvy(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmPoznamkaSmlouvy");
    setWindowTitle("Poznámka k cestovní smlouvě");
    setModal(true);
    txt = new QPlainTextEdit(this);
    txt->setObjectName("txt");
    txtVystavil = new QLineEdit(this);
    txtVystavil->setObjectName("txtVystavil");
    txtLogo = new QLineEdit(this);
    txtLogo->setObjectName("txtLogo");
    cmdLogo = Tlacitko(this, "cmdLogo", "...");
    fraRBtn = RamTlacitek("fraRBtn");
    cmdUlozit = Tlacitko(fraRBtn->layout(), "cmdUlozit", "&Uložit");
    cmdOK = Tlacitko(fraRBtn->layout(), "cmdOK", "&OK");
    cmdKonec = Tlacitko(fraRBtn->layout(), "cmdKonec", "&Konec");

    auto *pole = new QGridLayout;
    pole->addWidget(new QLabel("Vystavil"), 0, 0);
    pole->addWidget(txtVystavil, 0, 1, 1, 2);
    pole->addWidget(new QLabel("Logo CK"), 1, 0);
    pole->addWidget(txtLogo, 1, 1);
    pole->addWidget(cmdLogo, 1, 2);
    auto *hlavni = new QVBoxLayout(this);
    hlavni->addWidget(txt, 1);
    hlavni->addLayout(pole);
    auto *dole = new QHBoxLayout;
    dole->addStretch();
    dole->addWidget(fraRBtn);
    hlavni->addLayout(dole);
    resize(tw(8400), tw(6000));

    // Setting the text from code fires this signal as well, so Form_Load has to clear the flag
    // after it fills the boxes.
    connect(txt, &QPlainTextEdit::textChanged, this, [this] { m_zmeneno = true; });
    connect(txtLogo, &QLineEdit::textChanged, this, [this] { m_zmeneno = true; });
    connect(cmdLogo, &QPushButton::clicked, this, &frmPoznamkaSmlouvy::cmdLogo_Click);
    connect(cmdUlozit, &QPushButton::clicked, this, [this] { UlozPoznamku(false); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozPoznamku(true))
            accept();
    });
    connect(cmdKonec, &QPushButton::clicked, this, &frmPoznamkaSmlouvy::reject);
}

// Returns true even when the read failed: the dialog then stays usable for viewing, with both
// saving buttons disabled.
bool frmPoznamkaSmlouvy::Form_Load()
{
    try {
        const PoznamkaSmlouvy p = NactiPoznamkuSmlouvy(db());
        txt->setPlainText(p.poznamka);
        // The stored text is kept beside the text the box gives back, because QPlainTextEdit turns
        // CR LF into LF; compared with the stored text alone, an untouched note could look edited.
        m_poznamka = {p.poznamka, txt->toPlainText()};
        txtLogo->setText(p.logo);
        m_pole.Sleduj(txtLogo);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        // Empty boxes saved would overwrite the stored note and logo.
        for (QPushButton *b : {cmdUlozit, cmdOK})
            b->setEnabled(false);
    }
    txtVystavil->setText(NactiNastaveni("SmlouvuVystavil", ""));
    m_zmeneno = false;
    return true;
}

// Returns false when the database write fails, which keeps the dialog open on OK; Tiche only
// leaves out the confirmation.
bool frmPoznamkaSmlouvy::UlozPoznamku(bool Tiche)
{
    try {
        // Only what the clerk changed: another station's note or logo stays.
        const QString poznamka = m_poznamka.Text(txt->toPlainText());
        UlozPoznamkuSmlouvy(db(), m_poznamka.Zmeneno(txt->toPlainText()) ? std::optional(poznamka) : std::nullopt,
                            m_pole.Upraveno(txtLogo) ? std::optional(txtLogo->text()) : std::nullopt);
        // The next save from the still open dialog compares with what has just been stored.
        m_poznamka = {poznamka, txt->toPlainText()};
        m_pole.Ulozeno();
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return false;
    }
    // Reached only once the database write has succeeded, so a failed save leaves the issuer's
    // name as it was.
    UlozNastaveni("SmlouvuVystavil", txtVystavil->text().trimmed());
    if (!Tiche)
        SaveBox::Zobraz();
    m_zmeneno = false;
    return true;
}

// A cancelled dialog leaves the path as it was.
void frmPoznamkaSmlouvy::cmdLogo_Click()
{
    const QString soubor = Prompt::GetOpenFile(windowTitle(), txtLogo->text(),
                                               "Obrázky (*.bmp);;Všechny soubory (*.*)");
    if (!soubor.isEmpty()) {
        txtLogo->setText(soubor);
        // Text set from code does not count as typed in a QLineEdit, so the path is marked as
        // edited here for Upraveno to report it at the save.
        m_pole.Uprav(txtLogo);
    }
}
