/*
 * Shows the seating of a tour's travellers on the plan of its bus and lets the clerk change it
 * when not in view mode. The customer keys in m_sedi are what gets saved; the seat buttons and the
 * entries of the menu mirror them, so a seat should be changed only through Posad and Uvolni,
 * which keep the three in step. Nastav has to set the mode and the tour before Form_Load reads the
 * data. A click on a seat then leads through cmd_Click and the menu to mnu_Click, and a change of
 * bus through the timer to NactiRozlozeni.
 */
#include "frmAutobus.h"
#include "ExportAutobusu.h"
#include "PlanAutobusu.h"
#include "frmAutobusImg.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "core/Rutiny.h"
#include "gridcontrol/ProstyText.h"
#include "gridcontrol/Sesit.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/Prompt.h"
#include "mainwindow/Katalog.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/SaveBox.h"
#include "mainwindow/Tisk.h"
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

const char *const Titulek = "Rozmístění cestujících v autobusu";
const char *const BarvaObsazeneho = "background-color: #FF8080";

} // namespace

// m_sedi has one element more than there are positions, so that position n is element n; element 0
// is not a seat and must stay 0.
frmAutobus::frmAutobus(QWidget *parent)
    : Dialog(parent), m_sedi(PoziceAutobusu + 1, 0)
{
    setObjectName("frmAutobus");
    setWindowTitle(Titulek);
    const OknoPlanu o = RozvrhniOknoPlanu(this, false, [this](bool Zavrit) { return UlozObsazeni(Zavrit); });
    plan = o.plan;
    com = o.com;
    tmr = o.tmr;
    cmdSave = o.cmdSave;
    cmdOK = o.cmdOK;
    cmdEnd = o.cmdEnd;
    lblZajezd = ProstyPopisek(this, "lblZajezd");
    lblZajezd->setGeometry(tw(4260), tw(120), tw(5900), tw(330));
    lblDopravce = ProstyPopisek(this, "lblDopravce");
    lblDopravce->setGeometry(tw(2160), tw(600), tw(8000), tw(330));

    cmdAut = Tlacitko(this, "cmdAut", "&Foto", "Fotografie autobusu");
    cmdXls = Tlacitko(this, "cmdXls", "&Export XLS", "Export obsazení do tabulkového programu");
    cmdTisk = Tlacitko(this, "cmdTisk", "&Tisk", "Tisk obsazení autobusu");
    // Each button is 1300 twips wide and the step is 1420, which leaves gaps of 120: the buttons
    // begin at 120, 1540 and 2960.
    int x = tw(120);
    for (QPushButton *b : {cmdAut, cmdXls, cmdTisk}) {
        b->setGeometry(x, o.Dole, tw(1300), tw(400));
        x += tw(1420);
    }

    mnuC = new QMenu("Cestující", this);
    mnuC->setObjectName("mnuC");
    // The heading, the cancelling entry and the separator must remain the first three actions:
    // NactiCestujici keeps exactly that many and deletes the rest.
    mnuNadpis = mnuC->addAction("Seznam cestujících");
    mnuZrus = mnuC->addAction("Zrušit přiřazení");
    mnuC->addSeparator();
    connect(mnuC, &QMenu::triggered, this, &frmAutobus::mnu_Click);

    connect(tmr, &QTimer::timeout, this, &frmAutobus::tmr_Timer);
    // This signal also comes when the code itself fills or sets the combo box, which is why such
    // places raise m_strazce around the change.
    connect(com, &QComboBox::currentIndexChanged, this, &frmAutobus::com_Click);
    connect(plan, &PlanAutobusu::MistoKliknuto, this, &frmAutobus::cmd_Click);
    connect(cmdAut, &QPushButton::clicked, this, &frmAutobus::cmdAut_Click);
    connect(cmdXls, &QPushButton::clicked, this, &frmAutobus::cmdXls_Click);
    connect(cmdTisk, &QPushButton::clicked, this, &frmAutobus::cmdTisk_Click);
    NactiPriAktivaci();
}

void frmAutobus::Nastav(Rezim Funkce, int InterKat, const HlavickaZajezdu &Hlavicka)
{
    m_funkce = Funkce;
    m_interKat = InterKat;
    m_hlavicka = Hlavicka;
    // A view has nothing to save, also while no layout can be loaded.
    const bool prohlizeni = m_funkce == Rezim::Prohlizeni;
    setWindowTitle(QString(Titulek) + (prohlizeni ? " - prohlížení" : " - aktualizace"));
    cmdSave->setHidden(prohlizeni);
    cmdOK->setHidden(prohlizeni);
    // Disabling the seats is what keeps a view unchanged; cmd_Click and mnu_Click do not look at
    // the mode.
    for (int n = 1; n <= PoziceAutobusu; ++n)
        plan->cmd[n]->setEnabled(!prohlizeni);
}

void frmAutobus::Otevri(Rezim Funkce, int InterKat, const HlavickaZajezdu &Hlavicka)
{
    Nastav(Funkce, InterKat, Hlavicka);
    exec();
}

void frmAutobus::ChybaDat(const QString &Popis)
{
    Prompt::MsgBox(Popis, Prompt::OkOnly, Prompt::Critical, windowTitle());
}

bool frmAutobus::Form_Load()
{
    Database &d = db();
    const QList<DefiniceAutobusu> autobusy = NactiAutobusy(d);
    if (autobusy.isEmpty()) {
        Pipni(400, 150);
        Prompt::MsgBox("Žádný autobus není definován. Naveďte autobus v definici systému.", Prompt::OkOnly,
                       Prompt::Information, windowTitle());
        return false;
    }
    // Adding the first item to an empty combo box selects it and sends the change signal. Without
    // the guard com_Click would disable the box and start loading a layout nobody chose.
    m_strazce = true;
    com->clear();
    for (const DefiniceAutobusu &a : autobusy)
        com->addItem(a.Typ, a.Inter);
    com->setCurrentIndex(-1);
    m_strazce = false;

    const PosadkaZajezdu posadka = NactiPosadku(d, m_interKat);
    m_ridic = posadka.Ridic;
    // m_ridic keeps the plain name for the export; only the button gets the text from TextNabidky.
    if (!m_ridic.isEmpty())
        plan->cmdRidic->setText(TextNabidky(m_ridic));

    // The travellers must be in the menu before Rozsad runs, as it finds them by their actions.
    NactiCestujici(d);
    if (const std::optional<ObsazeniAutobusu> o = NactiObsazeniAutobusu(d, m_interKat)) {
        m_strazce = true;
        // findData gives -1 for a bus that is no longer defined, which leaves nothing selected and
        // makes the test below fail.
        com->setCurrentIndex(com->findData(o->InterAut));
        m_strazce = false;
        // The layout is loaded directly, not through the timer, because Rozsad asks the plan at
        // once which positions are seats.
        if (com->currentIndex() >= 0 && NactiRozlozeni()) {
            Rozsad(o->Zakaznici);
        } else if (m_funkce == Rezim::Prohlizeni) {
            Prompt::MsgBox("Nebyla nalezena definice autobusu.", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        } else {
            Prompt::MsgBox("Nebyla nalezena definice autobusu. Obsazení autobusu bude zrušeno.", Prompt::OkOnly,
                           Prompt::Exclamation, windowTitle());
            SmazObsazeni(d, m_interKat);
        }
    }
    lblZajezd->setText(m_hlavicka.stat + " - " + m_hlavicka.kod + "      " + m_hlavicka.nazev);
    lblDopravce->setText(posadka.Dopravce);
    // Rozsad seats through Posad, which sets the flag; loading is not a change by the clerk, so it
    // is cleared at the end.
    m_zmeneno = false;
    return true;
}

void frmAutobus::NactiCestujici(Database &d)
{
    // Seats are freed first, while the actions and names that Uvolni uses still exist.
    for (int n = 1; n <= PoziceAutobusu; ++n)
        Uvolni(n);
    const QList<QAction *> akce = mnuC->actions();
    for (QAction *a : akce.mid(3)) {
        mnuC->removeAction(a);
        delete a;
    }
    m_jmena.clear();
    com->setEnabled(true);
    // No contract has been seen yet, so no separator is put before the first traveller; after that
    // one comes at each change of contract.
    int smlouva = -1;
    for (const CestujiciAutobusu &c : NactiCestujiciAutobusu(d, m_interKat)) {
        if (smlouva != -1 && c.Smlouva != smlouva)
            mnuC->addSeparator();
        smlouva = c.Smlouva;
        mnuC->addAction(TextNabidky(c.Jmeno))->setData(c.InterZak);
        m_jmena.insert(c.InterZak, c.Jmeno);
    }
}

void frmAutobus::Rozsad(const QList<int> &Zakaznici)
{
    // A traveller no longer offered, or on a position that is no seat, drops out.
    for (int n = 1; n <= PoziceAutobusu; ++n) {
        // A list that is too short reads as free seats. A disabled action belongs to a traveller
        // already seated, so one stored on two positions keeps the lower.
        QAction *a = Zakaznici.value(n) > 0 ? Cestujici(Zakaznici[n]) : nullptr;
        if (a && a->isEnabled() && plan->JeMisto(n))
            Posad(n, a);
    }
}

void frmAutobus::com_Click()
{
    if (m_strazce)
        return;
    // The layout is loaded when the timer fires. The box stays disabled until NactiRozlozeni
    // enables it again, so the bus cannot be changed in between.
    tmr->start();
    com->setEnabled(false);
}

void frmAutobus::tmr_Timer()
{
    tmr->stop();
    NactiRozlozeni();
}

bool frmAutobus::NactiRozlozeni()
{
    std::optional<QList<int>> cisla;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The leading :: selects the free function that reads the database; without it the name
        // would mean this method.
        cisla = ::NactiRozlozeni(db(), com->currentData().toInt());
    } catch (const KelvorError &e) {
        QApplication::restoreOverrideCursor();
        com->setEnabled(true);
        ChybaDat(e.Description);
        return false;
    }
    QApplication::restoreOverrideCursor();
    // A missing layout clears the plan and returns false. After a database error the method has
    // already returned and the plan still shows the former layout.
    plan->NastavRozlozeni(cisla.value_or(QList<int>()));
    com->setEnabled(true);
    plan->UvolniFokus();
    return cisla.has_value();
}

QAction *frmAutobus::Cestujici(int InterZak) const
{
    // The heading, the cancelling entry and separators carry no key, which would read as 0, so
    // they are skipped explicitly.
    for (QAction *a : mnuC->actions())
        if (a != mnuNadpis && a != mnuZrus && !a->isSeparator() && a->data().toInt() == InterZak)
            return a;
    return nullptr;
}

void frmAutobus::cmd_Click(int n)
{
    // popup returns at once, so the position is remembered for mnu_Click, which runs when the
    // clerk has chosen.
    m_misto = n;
    mnuZrus->setVisible(m_sedi[n] != 0);
    mnuC->popup(QCursor::pos());
}

void frmAutobus::Uvolni(int n)
{
    // Undoes what Posad did to the menu entry: the seat prefix goes and the traveller can be
    // chosen again. On an empty seat nothing is looked up, so the call may be repeated. The change
    // flag and the bus box are left to the caller.
    if (QAction *a = m_sedi[n] ? Cestujici(m_sedi[n]) : nullptr) {
        a->setText(TextNabidky(m_jmena.value(m_sedi[n])));
        a->setEnabled(true);
    }
    m_sedi[n] = 0;
    plan->cmd[n]->setText(QString());
    plan->cmd[n]->setStyleSheet(QString());
}

void frmAutobus::Posad(int n, QAction *a)
{
    // Whoever sat here is released first; otherwise his menu entry would stay disabled although he
    // has no seat.
    Uvolni(n);
    const QString jmeno = m_jmena.value(a->data().toInt()), text = TextNabidky(jmeno);
    // A short name stands on the second line, below the seat number.
    plan->cmd[n]->setText(plan->cmd[n]->fontMetrics().horizontalAdvance(jmeno) > tw(1800) ? text : "\n" + text);
    plan->cmd[n]->setStyleSheet(BarvaObsazeneho);
    m_sedi[n] = a->data().toInt();
    // A seated traveller cannot be chosen again, so he never gets a second seat from the menu. His
    // entry shows where he sits, for position 12 as "(12)" before the name.
    a->setEnabled(false);
    a->setText("(" + QString::number(n) + ")  " + text);
    // The positions belong to the chosen layout, so the bus is locked while anyone is seated.
    com->setEnabled(false);
    m_zmeneno = true;
}

void frmAutobus::mnu_Click(QAction *a)
{
    const int n = m_misto;
    if (a == mnuNadpis || n == 0)
        return;
    if (a == mnuZrus) {
        Uvolni(n);
        // The bus may be changed again only when the last traveller is gone: with two seated,
        // cancelling one leaves the box locked. The unused element 0 is tested too, which is why
        // it must be 0.
        com->setEnabled(std::all_of(m_sedi.begin(), m_sedi.end(), [](int z) { return z == 0; }));
        m_zmeneno = true;
    } else {
        Posad(n, a);
    }
    plan->UvolniFokus();
}

bool frmAutobus::UlozObsazeni(bool Zavrit)
{
    QList<int> sedi(PoziceAutobusu + 1, 0);
    // A traveller on a position that is no seat in the current layout is sent as 0 and so is not
    // stored.
    for (int n = 1; n <= PoziceAutobusu; ++n)
        if (plan->JeMisto(n))
            sedi[n] = m_sedi[n];
    QList<int> vynechani;
    try {
        vynechani = ::UlozObsazeni(db(), m_interKat, {com->currentData().toInt(), com->currentText()}, sedi);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return false;
    }
    m_zmeneno = false;
    if (!vynechani.isEmpty()) {
        // The names are collected before the reload below, which clears m_jmena.
        QStringList jmena;
        for (int k : vynechani)
            jmena << m_jmena.value(k);
        Prompt::MsgBox("Tito cestující již necestují autobusem zájezdu, jejich místa nebyla uložena:\n"
                           + jmena.join('\n'), Prompt::OkOnly, Prompt::Information, windowTitle());
        // The plan is rebuilt from the database, so that travellers who were left out disappear
        // from both the seats and the menu.
        try {
            NactiCestujici(db());
            if (const std::optional<ObsazeniAutobusu> o = NactiObsazeniAutobusu(db(), m_interKat))
                Rozsad(o->Zakaznici);
        } catch (const KelvorError &e) {
            ChybaDat(e.Description);
        }
        m_zmeneno = false;
        plan->UvolniFokus();
        // The caller gets false although the other seats were stored, the same result as after a
        // failed save.
        return false;
    }
    if (!Zavrit)
        SaveBox::Zobraz();
    return true;
}

void frmAutobus::cmdTisk_Click()
{
    // The print receives only the tour's key, not the seats in this window, so unsaved changes
    // would be missing from it.
    if (m_zmeneno) {
        Prompt::MsgBox("Byly provedeny změny. Uložte změny a akci opakujte.", Prompt::OkOnly, Prompt::Information,
                       windowTitle());
        return;
    }
    Tisk::Dokument(Dokument::Autobus, m_interKat, this);
}

void frmAutobus::cmdXls_Click()
{
    ListAutobusu l;
    l.Autobus = com->currentText();
    l.Dopravce = lblDopravce->text();
    l.Zajezd = m_hlavicka.stat + " - " + m_hlavicka.kod;
    l.Misto = m_hlavicka.nazev;
    l.Ridic = m_ridic;
    l.Mista.resize(PoziceAutobusu + 1);
    // Unlike the print, the export takes the seats as they now stand in the window, saved or not.
    // A free seat gets an empty name.
    for (int n = 1; n <= PoziceAutobusu; ++n)
        l.Mista[n] = {plan->JeMisto(n), plan->txtCislo[n]->text(), m_sedi[n] ? m_jmena.value(m_sedi[n]) : QString()};
    // The callback refers to the local l, so it may be called only before this method returns.
    VexEdit::OtevriNovySesit("Obsazení autobusu", [&l](const QString &Soubor) {
        return VexEdit::VysledekExportu{false, ZapisListAutobusu(l, Soubor)};
    });
}

void frmAutobus::cmdAut_Click()
{
    std::optional<QString> foto;
    try {
        foto = FotoAutobusu(db(), m_interKat);
    } catch (const KelvorError &e) {
        ChybaDat(e.Description);
        return;
    }
    // No value means that no seating of the tour is stored, and an empty text that the bus has no
    // picture yet; the two lead to different messages.
    if (!foto) {
        Prompt::MsgBox("Obsazení autobusu dosud nebylo uloženo. Uložte provedené změny.", Prompt::OkOnly,
                       Prompt::Information, windowTitle());
        return;
    }
    if (foto->isEmpty()) {
        if (Prompt::MsgBox("Náhled autobusu dosud nebyl přiřazen. Chcete náhled přiřadit nyní?", Prompt::YesNo,
                           Prompt::NoIcon, windowTitle()) != Prompt::Yes)
            return;
        const QString obrazek = Katalog::VyberNahled();
        if (obrazek.isEmpty())
            return;
        try {
            PriradFoto(db(), m_interKat, obrazek);
        } catch (const KelvorError &e) {
            ChybaDat(e.Description);
            return;
        }
        // Reached only when the assignment was stored, so the picture window opens with the newly
        // chosen one.
        foto = obrazek;
    }
    frmAutobusImg img(this);
    img.LoadForm(*foto, m_interKat);
}
