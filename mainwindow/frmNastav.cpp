/*
 * Edits the system parameters: the row of S_param and the setting "Rezervace", which is kept apart
 * from it. The constructor takes over the function lock, builds the form and fills it through
 * Nacti; UvolniZamek gives the lock back. m_pole records which boxes were changed, and both the
 * check on leaving a box and the save pass over the others. On OK, Uloz collects the changed
 * values, refuses unreadable ones before anything is written, and hands the rest to UlozParametry,
 * which stores them in one transaction and tests the contract number again inside it.
 */
#include "frmNastav.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "KontrolaPoli.h"
#include "helpers/Lib.h"
#include "core/data/Nastaveni.h"
#include "PohybPoli.h"
#include "helpers/Prompt.h"
#include "Relace.h"
#include "SaveBox.h"
#include "core/Stanice.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>
#include <iterator>

static const char *const Titulek = "Nastavení systému";

// Writes a number the Czech way, with a decimal comma, no grouping and only as many digits as are
// needed to get the same value back: 12.5 becomes "12,5" and 1500 becomes "1500".
QString CisloDoTextu(double Cislo)
{
    QLocale cs(QLocale::Czech, QLocale::CzechRepublic);
    cs.setNumberOptions(QLocale::OmitGroupSeparator);
    return cs.toString(Cislo, 'f', QLocale::FloatingPointShortest);
}

// Brings a typed number to the same form as a loaded one. A text that is no number comes back
// untouched, so the clerk still sees what was typed when the save refuses it.
QString UpravCisloPole(const QString &Text)
{
    const std::optional<double> c = DesetinneCislo(Text);
    return c ? CisloDoTextu(*c) : Text;
}

namespace {

QLabel *popisek(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

// Takes any characters, as no validator is set; what is no number is found when the text is read.
// Ten places are just enough for 2147483647, the highest value Uloz accepts for the counters.
QLineEdit *ciselnePole(const char *jmeno, const QString &tip, QWidget *parent)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(jmeno);
    t->setAlignment(Qt::AlignCenter);
    t->setMaxLength(10);
    t->setToolTip(tip);
    t->setMaximumWidth(90);
    return t;
}

// The position in the list is the value stored in the column, 0 or 1, so the order of the two
// items must not change.
QComboBox *smerSplatnosti(const char *jmeno, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(jmeno);
    c->addItems({"Od uzavření smlouvy", "Do začátku zájezdu"});
    return c;
}

} // namespace

// The lock is taken over before any widget exists. Nacti comes last, because it fills all the
// boxes and registers them with m_pole.
frmNastav::frmNastav(QWidget *parent)
    : Dialog(parent), m_zamek(ZamekFunkce::Prevzaty("NS", "Nastavení systému"))
{
    setObjectName("frmNastav");
    setWindowTitle(Titulek);
    setModal(true);

    auto *fraSmlouvy = new QGroupBox("Cestovní smlouvy", this);
    txtSmlouva = ciselnePole("txtSmlouva", "Číselná řada z níž se tvoří nové cestovní smlouvy", this);
    txtVS = ciselnePole("txtVS", "Číselná řada z níž se tvoří nový var.symbol na smlouvě. Je-li zadána hodnota 0, navádí se VS ručně.", this);
    txtZalohaP = ciselnePole("txtZalohaP", "Záloha v procentech z celkové částky", this);
    txtZalohaS = ciselnePole("txtZalohaS", "Splatnost zálohy ve dnech", this);
    cmbZalohaS = smerSplatnosti("cmbZalohaS", this);
    txtDoplatekS = ciselnePole("txtDoplatekS", "Splatnost doplatku ve dnech", this);
    cmbDoplatekS = smerSplatnosti("cmbDoplatekS", this);
    txtRazitko = new QLineEdit(this);
    txtRazitko->setObjectName("txtRazitko");
    picR = new QToolButton(this);
    picR->setObjectName("picR");
    picR->setText("...");
    auto *gs = new QGridLayout(fraSmlouvy);
    gs->addWidget(popisek("Číslo cestovní smlouvy", this), 0, 0);
    gs->addWidget(txtSmlouva, 0, 1);
    gs->addWidget(popisek("Var.symbol", this), 0, 2, Qt::AlignRight);
    gs->addWidget(txtVS, 0, 3);
    gs->addWidget(popisek("Záloha", this), 1, 0);
    gs->addWidget(txtZalohaP, 1, 1);
    gs->addWidget(popisek("%", this), 1, 2);
    gs->addWidget(popisek("Splatnost zálohy", this), 2, 0);
    gs->addWidget(txtZalohaS, 2, 1);
    gs->addWidget(popisek("dnů", this), 2, 2);
    gs->addWidget(cmbZalohaS, 2, 3);
    gs->addWidget(popisek("Splatnost doplatku", this), 3, 0);
    gs->addWidget(txtDoplatekS, 3, 1);
    gs->addWidget(popisek("dnů", this), 3, 2);
    gs->addWidget(cmbDoplatekS, 3, 3);
    gs->addWidget(popisek("Razítko a podpis", this), 4, 0);
    auto *razitko = new QHBoxLayout;
    razitko->addWidget(txtRazitko, 1);
    razitko->addWidget(picR);
    gs->addLayout(razitko, 4, 1, 1, 3);

    auto *fraFa = new QGroupBox(this);
    chkFa = new QCheckBox("Aut.číslovat vydané faktury", this);
    chkFa->setObjectName("chkFa");
    chkFa->setToolTip("Číslování faktur bude provádět automaticky systém");
    txtFa = ciselnePole("txtFa", "Číselná řada z níž se tvoří nové faktury", this);
    auto *lblHaler = popisek("Haléřové vyrovnání", this);
    QFont tucne = lblHaler->font();
    tucne.setBold(true);
    lblHaler->setFont(tucne);
    optOkr1 = new QRadioButton("Zaokrouhlit na celé Kč", this);
    optOkr1->setObjectName("optOkr1");
    optOkr05 = new QRadioButton("Zaokrouhlit na 0.5 Kč", this);
    optOkr05->setObjectName("optOkr05");
    optOkrDole = new QRadioButton("Zaokrouhlit vždy dolů", this);
    optOkrDole->setObjectName("optOkrDole");
    optOkrAri = new QRadioButton("Aritmetické zaokrouhlení", this);
    optOkrAri->setObjectName("optOkrAri");
    // Two independent pairs: any of the four combinations can be chosen.
    auto *skupinaCele = new QButtonGroup(this);
    skupinaCele->addButton(optOkr1);
    skupinaCele->addButton(optOkr05);
    // Radio buttons under one parent exclude each other by default, all four together. The second
    // group is what lets one button of each pair stay ticked.
    auto *skupinaDole = new QButtonGroup(this);
    skupinaDole->addButton(optOkrDole);
    skupinaDole->addButton(optOkrAri);
    auto *gf = new QGridLayout(fraFa);
    gf->addWidget(chkFa, 0, 0, 1, 2);
    gf->addWidget(popisek("Číslo navedené faktury", this), 1, 0);
    gf->addWidget(txtFa, 1, 1);
    gf->addWidget(lblHaler, 2, 0, 1, 2);
    gf->addWidget(optOkr1, 3, 0);
    gf->addWidget(optOkrDole, 3, 1);
    gf->addWidget(optOkr05, 4, 0);
    gf->addWidget(optOkrAri, 4, 1);

    auto *fraRezervace = new QGroupBox("Rezervace", this);
    txtRezDny = ciselnePole("txtRezDny", QString(), this);
    txtRezMax = ciselnePole("txtRezMax", QString(), this);
    cmbRezervace = new QComboBox(this);
    cmbRezervace->setObjectName("cmbRezervace");
    // The position is the stored value: Nacti accepts 0 to 3 and Uloz writes currentIndex, so a
    // new choice belongs at the end and needs the range in Nacti widened.
    cmbRezervace->addItems({"Nezobrazovat", "Při spuštění programu", "Při zobrazení katalogu", "Při zobrazení zájezdu"});
    auto *gr = new QGridLayout(fraRezervace);
    gr->addWidget(popisek("Datum rezervace od navedení  +", this), 0, 0);
    gr->addWidget(txtRezDny, 0, 1);
    gr->addWidget(popisek("dnů", this), 0, 2);
    gr->addWidget(popisek("Nejvýše však", this), 1, 0);
    gr->addWidget(txtRezMax, 1, 1);
    gr->addWidget(popisek("dnů do začátku zájezdu", this), 1, 2);
    gr->addWidget(popisek("Upozornění na rezervaci", this), 2, 0);
    gr->addWidget(cmbRezervace, 2, 1, 1, 2);

    chkKopie = new QCheckBox("Tiskárna podporuje kopie", this);
    chkKopie->setObjectName("chkKopie");
    chkKopie->setToolTip("Pokud tiskárna neumožňuje tisknout více kopií systém povolí zadat počet kopií samostatně");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdEnd = Tlacitko(this, "cmdEnd", "&Konec", "Konec bez zápisu");

    auto *tlacitka = new QHBoxLayout;
    tlacitka->addWidget(chkKopie);
    tlacitka->addStretch();
    tlacitka->addWidget(cmdOK);
    tlacitka->addWidget(cmdEnd);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(fraSmlouvy);
    lay->addWidget(fraFa);
    lay->addWidget(fraRezervace);
    lay->addLayout(tlacitka);

    // The stamp comes last in the tab order although it stands in the first group.
    QWidget *poradi[] = {txtSmlouva, txtVS, txtZalohaP, txtZalohaS, cmbZalohaS, txtDoplatekS, cmbDoplatekS,
                         chkFa, txtFa, optOkr1, optOkr05, optOkrDole, optOkrAri, txtRezDny, txtRezMax,
                         cmbRezervace, chkKopie, cmdOK, cmdEnd, txtRazitko, picR};
    for (size_t i = 1; i < std::size(poradi); ++i)
        setTabOrder(poradi[i - 1], poradi[i]);

    // These boxes are also the ones zmenaFokusu rewrites as numbers. The path of the stamp must
    // stay out of the list, as it is plain text.
    m_cisla = {txtSmlouva, txtVS, txtZalohaP, txtZalohaS, txtDoplatekS, txtFa, txtRezDny, txtRezMax};
    // textEdited reports only what the user types. The texts set by Nacti and the rewriting in
    // zmenaFokusu therefore do not count as changes.
    for (QLineEdit *t : m_cisla)
        connect(t, &QLineEdit::textEdited, this, &frmNastav::zmena);
    connect(txtRazitko, &QLineEdit::textEdited, this, &frmNastav::zmena);
    // Goes to its own handler, which calls zmena itself and also switches the number box.
    connect(chkFa, &QCheckBox::clicked, this, &frmNastav::chkFa_Click);
    for (QRadioButton *o : {optOkr1, optOkr05, optOkrDole, optOkrAri})
        connect(o, &QRadioButton::clicked, this, &frmNastav::zmena);
    connect(chkKopie, &QCheckBox::pressed, this, &frmNastav::zmena);
    connect(picR, &QToolButton::clicked, this, &frmNastav::picR_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmNastav::cmdOK_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    // Number boxes show their value as a number when the focus leaves them; the number of the
    // contract and the variable symbol are checked then (not when Konec is pressed).
    connect(qApp, &QApplication::focusChanged, this, &frmNastav::zmenaFokusu);
    m_kontrola = new KontrolaPoli(this, [this](QWidget *p) { return Kontrola(p); });
    m_kontrola->Pridej(txtSmlouva);
    m_kontrola->Pridej(txtVS);
    m_kontrola->Vynech(cmdEnd);
    PohybPoli::Nastav(this);

    Nacti();
}

// Shows the stored parameters, with a default in place of a missing row or a NULL, then starts the
// watching and clears the change flag.
void frmNastav::Nacti()
{
    QSqlQuery q = db().OpenRecordset("select * from S_param");
    const bool radek = q.next();
    // Without a row each column reads as a null value, so the defaults below serve an empty table
    // and a NULL alike.
    auto hodnota = [&](const char *sloupec) { return radek ? q.value(sloupec) : QVariant(); };
    // The text for a NULL depends on the box: the counters stay empty, the deposit and its terms
    // show 0, and the reservation limits show 14 and 30 days.
    auto cislo = [&](const char *sloupec, const QString &prazdne) {
        const QVariant v = hodnota(sloupec);
        return v.isNull() ? prazdne : CisloDoTextu(v.toDouble());
    };
    // Only a stored 1 selects the second item. NULL, 0 or any other number shows the first.
    auto smer = [&](const char *sloupec) {
        const int i = hodnota(sloupec).toInt();
        return i == 1 ? 1 : 0;
    };

    txtSmlouva->setText(cislo("Smlouva", ""));
    txtVS->setText(cislo("SmlouvaVS", ""));
    txtRazitko->setText(hodnota("Razitko").toString());
    txtZalohaP->setText(cislo("SmlouvaZalohaP", "0"));
    txtZalohaS->setText(cislo("SmlouvaZalohaS", "0"));
    txtDoplatekS->setText(cislo("SmlouvaDoplatekS", "0"));
    cmbZalohaS->setCurrentIndex(smer("SmlouvaZalohaSD"));
    cmbDoplatekS->setCurrentIndex(smer("SmlouvaDoplatekSD"));
    // A NULL shows unticked (and a 2 or -1 ticked); each stays as stored until its box is clicked.
    chkFa->setChecked(hodnota("CislovatFa").toInt() != 0);
    (hodnota("OkrCele").toInt() != 0 ? optOkr1 : optOkr05)->setChecked(true);
    (hodnota("OkrDole").toInt() != 0 ? optOkrDole : optOkrAri)->setChecked(true);
    // The invoice number is shown only while automatic numbering is on; otherwise the box is empty
    // and disabled, and Uloz leaves the column alone.
    txtFa->setText(chkFa->isChecked() ? cislo("Faktura", "") : QString());
    txtFa->setEnabled(chkFa->isChecked());
    txtRezDny->setText(cislo("RezervaceDny", "14"));
    txtRezMax->setText(cislo("RezervaceMax", "30"));
    const int rezervace = NactiNastaveni("Rezervace", "0").toInt();
    // A value outside the list, such as 7, falls back to the first item instead of leaving the
    // combo without a selection.
    cmbRezervace->setCurrentIndex(rezervace >= 0 && rezervace <= 3 ? rezervace : 0);
    chkKopie->setChecked(hodnota("PodporaKopii").toInt() != 0);
    // Both buttons of a pair name the same column, since the pair is stored as a single 1 or 0.
    // cmbRezervace is absent because its value does not live in S_param.
    const std::pair<QWidget *, const char *> sloupce[] = {
        {txtSmlouva, "Smlouva"}, {txtVS, "SmlouvaVS"}, {txtZalohaP, "SmlouvaZalohaP"}, {txtZalohaS, "SmlouvaZalohaS"},
        {cmbZalohaS, "SmlouvaZalohaSD"}, {txtDoplatekS, "SmlouvaDoplatekS"}, {cmbDoplatekS, "SmlouvaDoplatekSD"},
        {txtRazitko, "Razitko"}, {chkFa, "CislovatFa"}, {txtFa, "Faktura"}, {optOkr1, "OkrCele"}, {optOkr05, "OkrCele"},
        {optOkrDole, "OkrDole"}, {optOkrAri, "OkrDole"}, {txtRezDny, "RezervaceDny"}, {txtRezMax, "RezervaceMax"},
        {chkKopie, "PodporaKopii"}};
    for (const auto &[box, sloupec] : sloupce)
        m_pole.Sleduj(box, sloupec);
    // Loading is not a change, so the form starts as unchanged.
    m_zmeneno = false;
}

// Unticking disables the box but keeps its text, so ticking again brings back a number typed
// before.
void frmNastav::chkFa_Click()
{
    zmena();
    // Ticking does not fill the box: the user types the number.
    txtFa->setEnabled(chkFa->isChecked());
}

// Lets the user pick the image file. setText does not emit textEdited, so the change is reported
// here by hand, both to the form and to m_pole.
void frmNastav::picR_Click()
{
    zmena();
    const QString cesta = txtRazitko->text();
    // Looks for the last separator of either kind, as a path may be written with slashes or
    // backslashes. A bare name such as "razitko.bmp" gives -1 and the picker gets no suggestion; a
    // path with a folder is passed whole.
    const int lomitko = std::max(cesta.lastIndexOf('/'), cesta.lastIndexOf('\\'));
    const QString navrh = lomitko < 0 ? QString() : cesta;
    const QString soubor = Prompt::GetOpenFile("Razítko a podpis", navrh,
        "Soubory obrázků (*.bmp *.gif *.jpg *.wmf *.emf *.cur *.ico)");
    // An empty result means that no file was chosen, and the present path stays.
    if (!soubor.isEmpty()) {
        txtRazitko->setText(soubor);
        m_pole.Uprav(txtRazitko);
    }
}

// Returns true when the focus may leave the box. For the contract number it only refuses or
// passes; for the variable symbol it lets the clerk decide.
bool frmNastav::Kontrola(QWidget *Pole)
{
    // A number the clerk did not type is not written, and not checked. A text that is no number
    // is refused by the save, naming its box.
    if (!m_pole.Upraveno(Pole))
        return true;
    const std::optional<Currency> c = CastkaPole(static_cast<QLineEdit *>(Pole)->text());
    if (!c)
        return true;
    const double zadano = c->toDouble();
    try {
        if (Pole == txtSmlouva) {
            // The number must lie above the highest stored contract. With 120 stored, 120 is
            // refused and 121 passes; with no contract the maximum is NULL and any number passes.
            const QVariant m = db().Scalar("select max(Ident) as m_smlouva from K_Smlouva");
            if (!m.isNull() && m.toDouble() >= zadano) {
                Prompt::MsgBox("Poslední uložená smlouva má vyšší číslo než je zadáno (" + m.toString() +
                               "). Nelze pokračovat.", Prompt::OkOnly, Prompt::Information, Titulek);
                return false;
            }
        } else if (Pole == txtVS) {
            // The variable symbols are texts: the highest is taken as a number, and symbols
            // typed by hand that are no numbers do not count.
            bool je = false;
            // Means nothing until je is true, so the starting 0 is never taken for a stored
            // symbol.
            qlonglong nejvyssi = 0;
            QSqlQuery q = db().OpenRecordset("select vs from K_Smlouva");
            while (q.next()) {
                bool ok = false;
                // Symbols are compared as numbers, not as texts. From "0015", "300" and "A7" the
                // first two count as 15 and 300 and the last is skipped; typing 300 then brings
                // the question and 301 does not.
                const qlonglong v = q.value(0).toString().trimmed().toLongLong(&ok);
                if (ok && (!je || v > nejvyssi)) {
                    nejvyssi = v;
                    je = true;
                }
            }
            if (je && nejvyssi >= zadano &&
                Prompt::MsgBox("Poslední uložený variabilní symbol má vyšší číslo než je zadáno (" +
                               QString::number(nejvyssi) + "). pokračovat?",
                               Prompt::YesNo, Prompt::Question, Titulek) != Prompt::Yes)
                return false;
        }
    } catch (const KelvorError &e) {
        // A failed query counts as a refusal, because the number could not be compared.
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
        return false;
    }
    return true;
}

// Rewrites a number box in the common form once the focus moves to another widget of this form.
// Novy is null when the focus leaves the application, and the text is then left as typed.
void frmNastav::zmenaFokusu(QWidget *Stary, QWidget *Novy)
{
    auto *pole = qobject_cast<QLineEdit *>(Stary);
    if (pole && Novy && isAncestorOf(Novy) && m_cisla.contains(pole))
        pole->setText(UpravCisloPole(pole->text()));
}

// The form closes only when the pending check and the save both succeed; otherwise it stays open
// with the typed values.
void frmNastav::cmdOK_Click()
{
    if (!m_kontrola->Povolit(cmdOK) || !Uloz())
        return;
    SaveBox::Zobraz(UlozenoPoRestartu);
    // Cleared before accept, so the form no longer counts as changed when it closes.
    m_zmeneno = false;
    accept();
}

// Stores the given columns in one transaction. A null result means they are stored; any other
// result is the highest contract number, which was not below the new counter, and nothing is
// committed.
QVariant UlozParametry(Database &d, const QList<QPair<QString, QVariant>> &Hodnoty)
{
    Transakce t(d);
    // The write comes before the test on purpose: testing first would let another station store a
    // contract between the test and the update.
    NastavParametry(d, Hodnoty);
    // The update holds the counters' row: a contract that took a number meanwhile is stored now.
    for (const auto &[sloupec, hodnota] : Hodnoty)
        if (sloupec == QLatin1String("Smlouva")) {
            const QVariant nejvyssi = d.Scalar("select max(Ident) from K_Smlouva");
            // The same bound as in Kontrola, tested again because time has passed since the box
            // was left. With 120 stored, a counter of 120 returns 120 and ends before the commit.
            if (!nejvyssi.isNull() && nejvyssi.toLongLong() >= hodnota.toLongLong())
                return nejvyssi;
        }
    t.commit();
    return QVariant();
}

// Collects, checks, stores and only then updates the running program. Each return of false comes
// with the form still open, so the clerk can correct the value and try again.
bool frmNastav::Uloz()
{
    // Only what the clerk changed is read, checked and written: a counter another station moved
    // meanwhile stays. Whole numbers must fit their columns.
    CteniFormulare c;
    QList<QPair<QString, QVariant>> hodnoty;
    // Cti runs only for a changed box. An untouched box is therefore never read, and a value in it
    // that would not pass the limits cannot block the save.
    const auto zapis = [&](QWidget *box, const char *sloupec, const std::function<QVariant()> &Cti) {
        if (m_pole.Upraveno(box))
            hodnoty.append({sloupec, Cti()});
    };
    // The limits are those of a 32-bit integer. The terms in days below use 16 bits and the
    // reservation days 0 to 255, so 256 is refused there.
    zapis(txtSmlouva, "Smlouva", [&] { return c.Cislo(txtSmlouva, "Číslo cestovní smlouvy", INT32_MIN, INT32_MAX); });
    zapis(txtVS, "SmlouvaVS", [&] { return c.Cislo(txtVS, "Var.symbol", INT32_MIN, INT32_MAX); });
    // The percentage as typed, not rounded.
    zapis(txtZalohaP, "SmlouvaZalohaP", [&] {
        // Called only for its check; the amount it returns is dropped, and the value stored comes
        // from the text itself on the next line.
        c.Castka(txtZalohaP, "Záloha");   // refuses what is no number, or a negative one
        return DesetinneCislo(txtZalohaP->text()).value_or(0);
    });
    zapis(txtZalohaS, "SmlouvaZalohaS", [&] { return c.Cislo(txtZalohaS, "Splatnost zálohy", INT16_MIN, INT16_MAX); });
    zapis(cmbZalohaS, "SmlouvaZalohaSD", [&] { return cmbZalohaS->currentIndex(); });
    zapis(txtDoplatekS, "SmlouvaDoplatekS", [&] { return c.Cislo(txtDoplatekS, "Splatnost doplatku", INT16_MIN, INT16_MAX); });
    zapis(cmbDoplatekS, "SmlouvaDoplatekSD", [&] { return cmbDoplatekS->currentIndex(); });
    zapis(txtRazitko, "Razitko", [&] { return txtRazitko->text(); });
    zapis(chkFa, "CislovatFa", [&] { return chkFa->isChecked() ? 1 : 0; });
    // With numbering off the box is disabled, and the stored invoice number is kept even if the
    // text was edited before the untick.
    if (chkFa->isChecked())
        zapis(txtFa, "Faktura", [&] { return c.Cislo(txtFa, "Číslo navedené faktury", INT32_MIN, INT32_MAX); });
    // One button speaks for the pair: ticked it stores 1, and with the other one ticked it stores
    // 0. The same holds for OkrDole below.
    zapis(optOkr1, "OkrCele", [&] { return optOkr1->isChecked() ? 1 : 0; });
    zapis(optOkrDole, "OkrDole", [&] { return optOkrDole->isChecked() ? 1 : 0; });
    zapis(txtRezDny, "RezervaceDny", [&] { return c.Cislo(txtRezDny, "Datum rezervace od navedení", 0, 255); });
    zapis(txtRezMax, "RezervaceMax", [&] { return c.Cislo(txtRezMax, "Nejvýše však", 0, 255); });
    zapis(chkKopie, "PodporaKopii", [&] { return chkKopie->isChecked() ? 1 : 0; });
    // Tested once after all the reads. Until here the values were only collected, so a refusal
    // leaves the database as it was.
    if (!c.Precteno(Titulek))
        return false;
    // A path of exactly 100 characters passes and 101 is refused. An untouched path is not
    // measured.
    if (m_pole.Upraveno(txtRazitko) && PocetZnaku(txtRazitko->text()) > 100) {
        Prompt::MsgBox("Cesta k obrázku razítka a podpisu smí mít nejvýše 100 znaků.", Prompt::OkOnly,
                       Prompt::Exclamation, Titulek);
        txtRazitko->setFocus();
        return false;
    }
    try {
        const QVariant nejvyssi = UlozParametry(db(), hodnoty);
        // The transaction found a contract with this number or a higher one. None of the collected
        // values was committed, not just the counter.
        if (!nejvyssi.isNull()) {
            Prompt::MsgBox("Poslední uložená smlouva má vyšší číslo než je zadáno (" + nejvyssi.toString() +
                           "). Nelze pokračovat.", Prompt::OkOnly, Prompt::Information, Titulek);
            txtSmlouva->setFocus();
            return false;
        }
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Nastavení nelze uložit.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
        return false;
    }
    // Numbering switched on applies at once; switched off, at the next start.
    if (chkFa->isChecked())
        App::CislovatFa = true;
    // Written apart from the transaction and only after it succeeded, so a refused save leaves
    // this setting alone too. m_pole does not watch it, so each successful save writes it, changed
    // or not.
    UlozNastaveni("Rezervace", QString::number(cmbRezervace->currentIndex()));
    return true;
}

// Gives back the lock that the constructor took over into m_zamek.
void frmNastav::UvolniZamek()
{
    m_zamek.vrat();
}
