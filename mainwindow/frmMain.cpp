#include "frmMain.h"
#include "Adresar.h"
#include "Clenove.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "Fakturace.h"
#include "Formulare.h"
#include "HlavniOkno.h"
#include "Katalog.h"
#include "Nabidka.h"
#include "core/data/Nastaveni.h"
#include "Oznameni.h"
#include "Otevirani.h"
#include "Prava.h"
#include "helpers/Prompt.h"
#include "Relace.h"
#include "Smlouvy.h"
#include "contracts/data/DataRezervaci.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include "frmLogo.h"
#include "frmVyber.h"
#include "ZkratkyOken.h"
#include "core/data/Citace.h"
#include "gridcontrol/ProstyText.h"
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <type_traits>

// How a command shows its form, and which instance it uses.
enum class Ukaz { Dite, Modalne, Zobraz };
enum class Instance { Drzena, Jedina, Nova };

// The mode a command sets before showing its form, named by that form's enum; none for a
// form without modes.
struct RezimPrikazu
{
    constexpr RezimPrikazu() = default;
    template <typename Rezim>
        requires std::is_enum_v<Rezim>
    constexpr RezimPrikazu(Rezim r) : cislo(int(r)) {}
    int cislo = -1;
};

struct PrikazMenu
{
    const char *polozka;
    const char *kod;      // the function lock, "" for none
    const char *aplikace;
    const char *formular;
    RezimPrikazu rezim;
    Ukaz ukaz;
    Instance instance;
    const char *tag = nullptr;
    bool bezZajezdu = false; // the contract editor with no tour preselected
    bool uvolnit = false;    // the lock goes when the modal form has closed
};

static const PrikazMenu g_prikazy[] = {
    {"mnuAktSta", "AS", "Aktualizace států", "frmStaty", Katalog::Staty::Aktualizace, Ukaz::Dite, Instance::Drzena},
    {"mnuProSta", "", "", "frmStaty", Katalog::Staty::Prohlizeni, Ukaz::Dite, Instance::Drzena},
    {"mnuProKatS", "", "", "frmSeznamZak", Adresar::Seznam::Vlastni, Ukaz::Dite, Instance::Drzena, "Z"},
    {"mnuSml", "", "", "frmPrihlaska", Smlouvy::Rezim::Nova, Ukaz::Modalne, Instance::Jedina, nullptr, true},
    {"mnuPreSml", "", "", "frmSmlouvy", Smlouvy::Prehled::Smlouvy, Ukaz::Dite, Instance::Drzena},
    {"mnuInternetSml", "", "", "frmSmlouvy", Smlouvy::Prehled::Internet, Ukaz::Dite, Instance::Drzena},
    {"mnuAktZak", "AZ", "Aktualizace zákazníků", "frmLide", Adresar::Lide::Aktualizace, Ukaz::Dite, Instance::Drzena},
    {"mnuProZak", "", "", "frmLide", Adresar::Lide::Prohlizeni, Ukaz::Dite, Instance::Drzena},
    {"mnuNajdiZak", "", "", "frmNajdiZakaznika", Adresar::Hledani::Vlastni, Ukaz::Dite, Instance::Drzena},
    {"mnuUbytovaniDefiniceA", "AU", "Aktualizace definice ubytování", "frmUbytovaniDefinice", Katalog::Ubytovani::Aktualizace, Ukaz::Dite, Instance::Drzena},
    {"mnuUbytovaniDefiniceP", "", "", "frmUbytovaniDefinice", Katalog::Ubytovani::Prohlizeni, Ukaz::Dite, Instance::Drzena},
    {"mnuAktCK", "ACK", "Aktualizace CK", "frmProvCK", Adresar::Organizace::Aktualizace, Ukaz::Dite, Instance::Drzena},
    {"mnuProCK", "", "", "frmProvCK", Adresar::Organizace::Prohlizeni, Ukaz::Dite, Instance::Drzena},
    {"mnuProPPS", "", "", "frmSeznamZak", Adresar::Seznam::Provizni, Ukaz::Dite, Instance::Drzena, "P"},
    {"mnuProAktZak", "AZp", "Aktualizace provizních zákazníků", "frmLide", Adresar::Lide::ProvizniAktualizace, Ukaz::Dite, Instance::Drzena},
    {"mnuProProZak", "", "", "frmLide", Adresar::Lide::ProvizniProhlizeni, Ukaz::Dite, Instance::Drzena},
    {"mnuProNajdiZak", "", "", "frmNajdiZakaznika", Adresar::Hledani::Provizni, Ukaz::Dite, Instance::Drzena},
    {"mnuProPD", "", "", "frmPrijDokl", {}, Ukaz::Dite, Instance::Jedina},
    {"mnuProVD", "", "", "frmVydDokl", {}, Ukaz::Dite, Instance::Jedina},
    {"mnuNavFak", "", "", "frmFaktura", Fakturace::Faktura::Nova, Ukaz::Dite, Instance::Nova},
    {"mnuPreFak", "", "", "frmPrehFa", {}, Ukaz::Dite, Instance::Jedina},
    {"mnuRozFak", "", "", "frmRozFak", Fakturace::Rozbor::Faktury, Ukaz::Modalne, Instance::Jedina},
    {"mnuAktOdb", "AF", "Aktualizace firem", "frmFirmy", Adresar::Organizace::Aktualizace, Ukaz::Dite, Instance::Drzena},
    {"mnuProOdb", "", "", "frmFirmy", Adresar::Organizace::Prohlizeni, Ukaz::Dite, Instance::Drzena},
    {"mnuMajitel", "AM", "Aktualizace údajů majitele", "frmMajitel", {}, Ukaz::Modalne, Instance::Jedina, nullptr, false, true},
    {"mnuCiselniky", "AC", "Aktualizace číselníku", "frmCisel", {}, Ukaz::Modalne, Instance::Jedina},
    {"mnuNastav", "NS", "Nastavení systému", "frmNastav", {}, Ukaz::Modalne, Instance::Jedina},
    {"mnuSmlouva", "PS", "Poznámka smlouvy", "frmPoznamkaSmlouvy", {}, Ukaz::Modalne, Instance::Jedina, nullptr, false, true},
    {"mnuAutobus", "", "", "frmAutobusDef", {}, Ukaz::Zobraz, Instance::Jedina},
    {"mnuStitky", "NT", "Nastavení tisku štítků", "frmStitky", {}, Ukaz::Modalne, Instance::Jedina},
    {"mnuUzi", "", "", "frmUzivatele", {}, Ukaz::Dite, Instance::Jedina},
};

// Items carried out by another subsystem (backup and restore of the data file).
static const char *const g_archivace[] = {"mnuZaloha", "mnuObnova", "mnuZalohaFD", "mnuObnovaFD"};

static QPointer<frmMain> g_main;

frmMain *frmMain::instance()
{
    return g_main;
}

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    g_main = this;
    setObjectName("frmMain");
    setWindowTitle("Kelvor CK");

    mdi = new QMdiArea(this);
    mdi->setObjectName("mdi");
    mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi);
    vytvorMenu();
    new ZkratkyOken(menuBar(), mdi);
    vytvorKontextovaMenu();
    // The menu bar is measured and the status bar made once the window stands on the screen
    // (dokonciOkno); until then the window is its client area.
    menuBar()->hide();
    resize(plocha());

    nactiPrava();
    try {
        App::NactiRelaci();
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Nastavení aplikace nelze načíst.\n" + e.Description, Prompt::OkOnly, Prompt::Critical);
    }
}

frmMain::~frmMain() = default;

// --- menu bar -------------------------------------------------------------------

// An item is made enabled as the rights and the built forms allow, and runs its command.
QAction *frmMain::polozka(QMenu *m, const char *jmeno, const QString &text)
{
    auto *a = new QAction(text, m);
    a->setObjectName(jmeno);
    a->setEnabled(povoleno(jmeno));
    if (const auto akce = m_akce.value(jmeno))
        connect(a, &QAction::triggered, this, akce);
    m->addAction(a);
    m_polozky.insert(jmeno, a);
    return a;
}

QMenu *frmMain::podmenu(QMenu *m, const char *jmeno, const QString &text)
{
    QMenu *sub = m ? m->addMenu(text) : menuBar()->addMenu(text);
    sub->setObjectName(jmeno);
    sub->menuAction()->setObjectName(jmeno);
    sub->menuAction()->setEnabled(povoleno(jmeno));
    m_polozky.insert(jmeno, sub->menuAction());
    return sub;
}

// A menu of the bar stands from the start with its access key; its items are made when it is
// first opened.
QMenu *frmMain::nabidka(const char *jmeno, const QString &text, const std::function<void(QMenu *)> &Polozky)
{
    QMenu *m = podmenu(nullptr, jmeno, text);
    connect(m, &QMenu::aboutToShow, this, [m, Polozky] { Polozky(m); }, Qt::SingleShotConnection);
    return m;
}

// A command of the menu runs once the first window is open.
void frmMain::prikaz(const char *jmeno, const std::function<void()> &Akce)
{
    m_akce.insert(jmeno, [this, Akce] {
        Nabidky::Spust([&] {
            prvniOkno();
            Akce();
        });
    });
}

void frmMain::vytvorPrikazy()
{
    for (const PrikazMenu &p : g_prikazy) {
        m_formulare.insert(p.polozka, p.formular);
        prikaz(p.polozka, [this, &p] { otevri(p); });
    }
    struct PolozkaKatalogu { const char *polozka; Katalog::Rezim rezim; bool kompletni; const char *titulek; const char *zprava; };
    static const PolozkaKatalogu katalogy[] = {
        {"mnuProKat", Katalog::Rezim::Zajezdy, false, "Otevření aktuálního roku katalogu", "Je zobrazen kompletní katalog."},
        {"mnuProKatA", Katalog::Rezim::Zajezdy, true, "Otevření kompletního katalogu", "Je zobrazen katalog v aktuálním období."},
        {"mnuProPP", Katalog::Rezim::ProvizniProdej, false, "Otevření aktuálního roku katalogu prov.prodeje", "Je zobrazen kompletní katalog provizního prodeje."},
        {"mnuProPPA", Katalog::Rezim::ProvizniProdej, true, "Otevření kompletního katalogu prov.prodeje", "Je zobrazen katalog provizního prodeje v aktuálním období."},
    };
    for (const PolozkaKatalogu &k : katalogy) {
        m_formulare.insert(k.polozka, "frmKatalog");
        prikaz(k.polozka, [this, &k] {
            katalog(k.rezim == Katalog::Rezim::Zajezdy ? "mnuProKat" : "mnuProPP", k.rezim, k.kompletni, k.titulek, k.zprava);
        });
    }
    m_formulare.insert("mnuInternet", "frmInternet");
    prikaz("mnuInternet", [this] { mnuInternet_Click(); });
    prikaz("mnuUdrzba", [this] { mnuUdrzba_Click(); });
    for (const char *a : g_archivace)
        prikaz(a, [this, a] {
            Formulare::SpustPrikaz(a);
            // A restore brings the rights that the restored data hold.
            if (QString(a).startsWith("mnuObnova"))
                nactiPrava();
        });
    prikaz("mnuWCascade", [this] { mdi->cascadeSubWindows(); });
    prikaz("mnuWHorizontal", [this] { dlazdice(true); });
    prikaz("mnuWVertical", [this] { dlazdice(false); });
    prikaz("mnuHelp", [this] { mnuHelp_Click(); });
    prikaz("mnuApl", [this] { mnuApl_Click(); });
}

void frmMain::vytvorMenu()
{
    vytvorPrikazy();
    nabidka("mnuStaty", "&Státy", [this](QMenu *m) {
        polozka(m, "mnuAktSta", "Aktualizace");
        polozka(m, "mnuProSta", "Prohlížení");
    });
    nabidka("mnuKatalog", "&Katalog", [this](QMenu *m) {
        polozka(m, "mnuProKat", "Aktuální zájezdy");
        polozka(m, "mnuProKatA", "Kompletní katalog");
        polozka(m, "mnuProKatS", "Seznam zákazníků");
    });
    nabidka("mnuProdej", "&Prodej", [this](QMenu *m) {
        polozka(m, "mnuSml", "Nová cestovní smlouva");
        polozka(m, "mnuPreSml", "Přehled cestovních smluv");
        m->addSeparator();
        polozka(m, "mnuInternet", "Načíst z internetu");
        polozka(m, "mnuInternetSml", "Přehled nových smluv");
    });
    nabidka("mnuZakaznici", "&Zákazníci", [this](QMenu *m) {
        polozka(m, "mnuAktZak", "Aktualizace");
        polozka(m, "mnuProZak", "Prohlížení");
        polozka(m, "mnuNajdiZak", "Vyhledávání");
    });
    nabidka("mnuUbytovani", "Ubytování", [this](QMenu *m) {
        polozka(m, "mnuUbytovaniDefiniceA", "Aktualizace");
        polozka(m, "mnuUbytovaniDefiniceP", "Prohlížení");
    });
    nabidka("mnuCK", "Cestovní kanceláře", [this](QMenu *m) {
        polozka(m, "mnuAktCK", "Aktualizace CK");
        polozka(m, "mnuProCK", "Prohlížení CK");
    });
    nabidka("mnuProvizniProdej", "Provizní prodej", [this](QMenu *m) {
        polozka(m, "mnuProPP", "Aktuální zájezdy");
        polozka(m, "mnuProPPA", "Kompletní katalog");
        polozka(m, "mnuProPPS", "Seznam zákazníků zájezdů");
        m->addSeparator();
        polozka(m, "mnuProAktZak", "Aktualizace prov. zákazníků");
        polozka(m, "mnuProProZak", "Prohlížení prov. zákazníků");
        polozka(m, "mnuProNajdiZak", "Vyhledávání prov. zákazníků");
    });
    nabidka("mnuPrijmoveDoklady", "Pokladní doklady", [this](QMenu *m) {
        polozka(m, "mnuProPD", "Příjmové doklady");
        polozka(m, "mnuProVD", "Výdajové doklady");
    });
    nabidka("mnuFak", "&Fakturace", [this](QMenu *m) {
        polozka(m, "mnuNavFak", "Nová faktura");
        polozka(m, "mnuPreFak", "Přehled faktur");
        polozka(m, "mnuRozFak", "Rozbory faktur");
        m->addSeparator();
        polozka(m, "mnuAktOdb", "Aktualizace firem");
        polozka(m, "mnuProOdb", "Prohlížení firem");
    });
    nabidka("mnuSys", "S&ystém", [this](QMenu *m) {
        polozka(m, "mnuMajitel", "Majitel");
        QMenu *cis = podmenu(m, "mnuCis", "Parametry");
        polozka(cis, "mnuCiselniky", "Číselníky");
        polozka(cis, "mnuNastav", "Nastavení");
        polozka(cis, "mnuSmlouva", "Smlouva");
        polozka(cis, "mnuAutobus", "Autobus");
        polozka(cis, "mnuStitky", "Štítky");
        polozka(m, "mnuUzi", "Uživatelé");
        polozka(m, "mnuUdrzba", "Údržba dat");
        QMenu *arch = podmenu(m, "mnuArch", "Archivace");
        polozka(arch, "mnuZaloha", "Záloha na pevný disk");
        polozka(arch, "mnuObnova", "Obnova z pevného disku");
        polozka(arch, "mnuZalohaFD", "Záloha na disketu");
        polozka(arch, "mnuObnovaFD", "Obnova z diskety");
    });
    mnuWindow = nabidka("mnuWindow", "Fo&rmuláře", [this](QMenu *m) {
        polozka(m, "mnuWCascade", "Kaskáda");
        polozka(m, "mnuWHorizontal", "Vodorovně");
        polozka(m, "mnuWVertical", "Svisle");
    });
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::seznamOken);
    nabidka("mnuAplikace", "O ap&likaci", [this](QMenu *m) {
        polozka(m, "mnuHelp", "Nápověda");
        polozka(m, "mnuApl", "Aplikace");
    });
}

// Disabled: the items denied to the login, and those whose form or command is not built.
bool frmMain::povoleno(const QString &Polozka) const
{
    if (!Prava::Povoleno(Polozka))
        return false;
    const QString formular = m_formulare.value(Polozka);
    if (!formular.isEmpty() && !Formulare::JeRegistrovan(formular))
        return false;
    if (std::find(std::begin(g_archivace), std::end(g_archivace), Polozka) != std::end(g_archivace) && !Formulare::JePrikaz(Polozka))
        return false;
    return true;
}

// The items made so far; those made later take their state when they are made.
void frmMain::nastavPolozky()
{
    for (auto it = m_polozky.cbegin(); it != m_polozky.cend(); ++it)
        it.value()->setEnabled(povoleno(it.key()));
}

void frmMain::nactiPrava()
{
    try {
        Prava::Nastav(Prava::NactiZakazane(App::Login));
    } catch (const KelvorError &e) {
        // Rights that cannot be read grant nothing.
        const QStringList vse = Prava::VsechnyPolozky();
        Prava::Nastav(QSet<QString>(vse.cbegin(), vse.cend()));
        Prompt::MsgBox("Přístupová práva uživatele nelze načíst.\n" + e.Description, Prompt::OkOnly, Prompt::Critical);
    }
    nastavPolozky();
}

// --- opening ----------------------------------------------------------------------

// Once, after the main window is shown or before the first command that comes sooner.
void frmMain::prvniOkno()
{
    if (m_prvniOkno)
        return;
    m_prvniOkno = true;
    if (!povoleno("mnuProSta"))
        return;
    QWidget *w = drzeny("mnuProSta", "frmStaty");
    if (auto *f = Formulare::Clen<FormFunkce>(w))
        f->setRezim(Katalog::Staty::Prohlizeni);
    ukazDite(w, false);
}

void frmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_otevreno)
        return;
    m_otevreno = true;
    // The first window and then the question come once the window stands on the screen, and
    // so does the work area.
    QTimer::singleShot(0, this, [this] {
        // A window closed meanwhile has signed the station out.
        if (!isVisible())
            return;
        dokonciOkno();
        for (QMdiSubWindow *sub : mdi->subWindowList())
            naPlochu(sub);
        Nabidky::Spust([this] { prvniOkno(); });
        Nabidky::Spust([this] { prosleRezervace(); });
        Formulare::SpustPrikaz(QStringLiteral("PripravDekodery"));
    });
}

// A client area that holds the largest child windows (the catalogue, the users) at their own
// size, and at least the whole menu bar.
QSize frmMain::plocha()
{
    return QSize(tw(15300), tw(11100));
}

// The bars of the window shown: a window still of its client area's size grows by them, within
// the work area of its screen; one sized otherwise since (a small screen) keeps its size.
void frmMain::dokonciOkno()
{
    vytvorStav();
    statusBar()->show();
    menuBar()->show();
    if (size() != plocha())
        return;
    resize(qMax(width(), menuBar()->sizeHint().width()), height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    Start::NaObrazovku(this);
}

void frmMain::prosleRezervace()
{
    if (NactiNastaveni("Rezervace", "0") != "1" || !Smlouvy::LzeProsle())
        return;
    if (!ProsleRezervace(Clock::today()))
        return;
    if (Prompt::MsgBox("Byly nalezeny propadlé rezervace. Zobrazit?", Prompt::YesNo, Prompt::Exclamation, windowTitle()) != Prompt::Yes)
        return;
    QWidget *w = Smlouvy::ProsleVsech();
    if (!w)
        return;
    ukazModalne(w, frameGeometry().topLeft() + QPoint(tw(20), tw(300)));
}

// --- showing forms ------------------------------------------------------------------

QWidget *frmMain::drzeny(const QString &Klic, const QString &Formular)
{
    QPointer<QWidget> &w = m_drzene[Klic];
    if (!w)
        w = Formulare::Vytvor(Formular);
    return w;
}

QWidget *frmMain::Drzeny(const QString &Polozka) const
{
    return m_drzene.value(Polozka);
}

namespace {

// A form that closes itself (its "Konec", its OK) takes its frame with it: the close is
// handed to the form first, and once the form has agreed, the frame closes too. A close
// that comes from the frame reaches the form the same way, and the frame is then
// closing already.
class ZavreniRamu : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Close || m_dorucuje)
            return false;
        auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QWidget *>(o)->parentWidget());
        if (!sub)
            return false;
        QPointer<QObject> ja = this;
        QPointer<QMdiSubWindow> ram = sub;
        m_dorucuje = true;
        QCoreApplication::sendEvent(o, e);
        if (!ja)
            return true;
        m_dorucuje = false;
        if (e->isAccepted() && ram)
            ram->close();
        return true;
    }

private:
    bool m_dorucuje = false;
};

} // namespace

void frmMain::ukazDite(QWidget *w, bool Dopredu)
{
    if (!w)
        return;
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    if (!sub) {
        QMdiSubWindow *predtim = mdi->currentSubWindow();
        // A form that sets its own size keeps it: the frame would size it to its hint. A form
        // that maximised itself on showing keeps that.
        const QSize vlastni = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        sub = mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        w->installEventFilter(new ZavreniRamu(w));
        sub->show();
        sub->setProperty("VlastniVelikost", vlastni);
        naPlochu(sub);
        if (!Dopredu && predtim)
            mdi->setActiveSubWindow(predtim);
    }
    if (Dopredu) {
        if (sub->isMinimized())
            sub->showNormal();
        mdi->setActiveSubWindow(sub);
        sub->raise();
    }
}

// A new child window takes the size its form set itself, and stands inside the work area:
// made smaller where it is larger, moved in where it sticks out. Before the main window
// stands, neither the frame nor the work area has its size yet: the first show does it then.
void frmMain::naPlochu(QMdiSubWindow *sub)
{
    if (!mdi->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize vlastni = sub->property("VlastniVelikost").toSize();
    if (vlastni.isValid() && sub->widget())
        sub->resize(sub->size() - sub->widget()->size() + vlastni);
    const QRect plocha = mdi->viewport()->rect();
    QRect r(sub->pos(), sub->size().boundedTo(plocha.size()));
    r.moveRight(qMin(r.right(), plocha.right()));
    r.moveBottom(qMin(r.bottom(), plocha.bottom()));
    sub->setGeometry(r);
}

// A modal form is done with when it closes; the next use makes a fresh one.
void frmMain::ukazModalne(QWidget *w, std::optional<QPoint> Pozice)
{
    QPointer<QWidget> form = w;
    if (auto *d = qobject_cast<QDialog *>(w)) {
        d->setParent(this, d->windowFlags());
        if (Pozice)
            d->move(*Pozice);
        d->exec();
    }
    delete form.data();
}

void frmMain::otevri(const PrikazMenu &p)
{
    // A form that cannot be made leaves the lock free, or every other station would be kept
    // out until this one signs out.
    ZamekFunkce zamek;
    if (*p.kod && !ZamkniFunkci(zamek, p.kod, p.aplikace))
        return;
    QWidget *w = [&]() -> QWidget * {
        switch (p.instance) {
        case Instance::Drzena: return drzeny(p.polozka, p.formular);
        case Instance::Jedina: return Formulare::Jedina(p.formular);
        case Instance::Nova: return Formulare::Vytvor(p.formular);
        }
        return nullptr;
    }();
    if (!w)
        return;
    if (p.rezim.cislo >= 0)
        if (auto *f = Formulare::Clen<FormFunkce>(w))
            f->setFunkce(p.rezim.cislo);
    if (p.tag)
        w->setProperty("Tag", QString(p.tag));
    if (p.bezZajezdu)
        if (auto *z = Formulare::Clen<FormZajezd>(w))
            z->setZajezd(0);
    switch (p.ukaz) {
    case Ukaz::Dite:
        // The form gives the lock back when it closes.
        zamek.predej();
        ukazDite(w, true);
        break;
    case Ukaz::Modalne:
        if (!p.uvolnit)
            zamek.predej();
        ukazModalne(w);
        break;
    case Ukaz::Zobraz: {
        QPointer<QWidget> form = w;
        if (auto *z = Formulare::Clen<FormZobraz>(w))
            z->Zobraz();
        delete form.data();
        break;
    }
    }
}

void frmMain::katalog(const char *Polozka, Katalog::Rezim Rezim, bool Kompletni, const QString &Titulek,
                      const QString &Zprava)
{
    QPointer<QWidget> &w = m_drzene[Polozka];
    if (!w) {
        w = Katalog::Otevri(Rezim, Kompletni);
        ukazDite(w, true);
        return;
    }
    auto *k = Formulare::Clen<FormKatalog>(w.data());
    if (k && k->Kompletni() != Kompletni) {
        Prompt::MsgBox(Zprava + "\nZavřete katalog a akci opakujte", Prompt::OkOnly, Prompt::Information, Titulek);
        return;
    }
    ukazDite(w, true);
}

void frmMain::mnuInternet_Click()
{
    if (QWidget *w = Formulare::Existujici("frmInternet")) {
        ukazOkno(w);
        return;
    }
    if (db().Scalar("SELECT WPrenos FROM S_Param").toInt() != 0
        && Prompt::MsgBox("Právě probíhá přenos záznamů na serveru. Chcete přesto spustit tuto funkci?",
                          Prompt::YesNo, Prompt::Exclamation, "Kelvor CK") != Prompt::Yes)
        return;
    ZamekFunkce zamek;
    if (!ZamkniFunkci(zamek, "II", "Import smluv z internetu"))
        return;
    if (QWidget *w = Formulare::Jedina("frmInternet")) {
        zamek.predej();   // the form gives it back when it closes
        ukazOkno(w);
    }
}

void frmMain::ukazOkno(QWidget *w)
{
    if (!w)
        return;
    if (!w->isWindow() || w->parentWidget() != this)
        w->setParent(this, w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
    w->activateWindow();
}

void frmMain::mnuUdrzba_Click()
{
    NastavParametry(db(), {{"UdrzbaDat", QVariant()}});
    Prompt::MsgBox("Údržba dat bude provedena při dalším startu aplikace.\n"
                   "Provádí se jen v případě, pokud nejsou přihlášení další uživatelé v síti.",
                   Prompt::OkOnly, Prompt::Information, "Nastavení údržby dat");
}

// The help page of the program folder, at the topic of the active form (named after
// the form); with no form open, at its contents.
void frmMain::mnuHelp_Click()
{
    const QString soubor = App::cesta("KelvorCK.html");
    if (!QFile::exists(soubor))
        return;
    QUrl url = QUrl::fromLocalFile(soubor);
    if (QWidget *w = aktivniDite(); w && !w->objectName().isEmpty())
        url.setFragment(w->objectName());
    QDesktopServices::openUrl(url);
}

void frmMain::mnuApl_Click()
{
    frmLogo box(this);
    box.LoadForm();
}

// The open windows side by side: one below another across the full width, or one
// beside another over the full height.
void frmMain::dlazdice(bool PodSebou)
{
    QList<QMdiSubWindow *> okna;
    for (QMdiSubWindow *sub : mdi->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            okna << sub;
    if (okna.isEmpty())
        return;
    const QRect r = mdi->viewport()->rect();
    const int n = int(okna.size());
    for (int i = 0; i < n; ++i) {
        okna.at(i)->showNormal();
        if (PodSebou)
            okna.at(i)->setGeometry(0, i * r.height() / n, r.width(), r.height() / n);
        else
            okna.at(i)->setGeometry(i * r.width() / n, 0, r.width() / n, r.height());
    }
}

void frmMain::seznamOken()
{
    qDeleteAll(m_seznamOken);
    m_seznamOken.clear();
    const auto okna = mdi->subWindowList();
    if (okna.isEmpty())
        return;
    m_seznamOken << mnuWindow->addSeparator();
    for (int i = 0; i < okna.size(); ++i) {
        QMdiSubWindow *sub = okna.at(i);
        QAction *a = mnuWindow->addAction(QString("&%1 %2").arg(i + 1).arg(TextNabidky(sub->windowTitle())));
        a->setCheckable(true);
        a->setChecked(sub == mdi->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                ukazDite(sub->widget(), true);
        });
        m_seznamOken << a;
    }
}

// --- context menus ------------------------------------------------------------------

QWidget *frmMain::aktivniDite() const
{
    QMdiSubWindow *sub = mdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}


void frmMain::PopupFce(QWidget *Seznam, const QString &Popis)
{
    App::AktivniSeznam = Seznam;
    App::VyberPopis = Popis;
    App::VyberHodnota.clear();
    mnuPolozka->setText(TextNabidky(Popis));
    Nabidky::Ukaz(Popup_Fce);
}

void frmMain::vytvorKontextovaMenu()
{
    auto seznam = [](void (FormSeznam::*Clen)()) {
        return [Clen] {
            if (auto *s = Formulare::Clen<FormSeznam>(App::AktivniSeznam.data()))
                (s->*Clen)();
        };
    };
    Popup_Fce = Nabidky::Vytvor(this, "Popup_Fce", {
        {"mnuPolozka", "Položka", nullptr, {}, [] { return false; }},
        Nabidky::Oddelovac("m6"),
        {"mnuVyber", "Výběr", [] {
             frmVyber dlg;
             dlg.exec();
         }},
        {"mnuZrusVyber", "Zrušit výběr", seznam(&FormSeznam::ZrusVyber)},
        Nabidky::Oddelovac("m7"),
        {"mnuTiskFlg", "Tisk přehledu", seznam(&FormSeznam::cmdTiskP_Click)},
        {"mnuExportXLS", "Export do MS Excel"},
        {"mnuObnovFlg", "Obnovení přehledu", seznam(&FormSeznam::cmdRef_Click)},
    });
    mnuPolozka = Popup_Fce->findChild<QAction *>("mnuPolozka");
}

// --- status bar -------------------------------------------------------------------------

// Made once, after the window is shown or by the first text for it.
void frmMain::vytvorStav()
{
    if (m_stav[0])
        return;
    QStatusBar *sta = statusBar();
    sta->setObjectName("sta");
    for (int i = 0; i < 7; ++i) {
        // The first shows what the user types to find a row.
        m_stav[i] = ProstyPopisek(this, QString("sta%1").arg(i + 1));
        m_stav[i]->setFrameShape(QFrame::Panel);
        m_stav[i]->setFrameShadow(QFrame::Sunken);
        m_stav[i]->setContentsMargins(4, 0, 4, 0);
        sta->addPermanentWidget(m_stav[i], i == 0 ? 3 : i == 1 ? 2 : 0);
    }
    m_stav[2]->setText("CAPS");
    m_stav[3]->setText("NUM");
    m_stav[4]->setText("INS");
    for (int i = 2; i <= 4; ++i)
        m_stav[i]->setEnabled(false);

    auto hodiny = [this] {
        const QDateTime ted = Clock::now();
        m_stav[5]->setText(ted.date().toString("d.M.yyyy"));
        m_stav[6]->setText(ted.time().toString("H:mm"));
    };
    hodiny();
    auto *tmr = new QTimer(this);
    connect(tmr, &QTimer::timeout, this, hodiny);
    tmr->start(1000);
    qApp->installEventFilter(this);
}

void frmMain::NastavStav(const QString &Text)
{
    vytvorStav();
    m_stav[0]->setText(Text);
}

namespace HlavniOkno {

QWidget *Okno()
{
    return g_main;
}

void ZobrazDite(QWidget *w)
{
    if (g_main)
        g_main->ZobrazDite(w);
    else if (w)
        w->show();
}

void PopupFce(QWidget *Seznam, const QString &Popis)
{
    if (g_main)
        g_main->PopupFce(Seznam, Popis);
}

void NastavStav(const QString &Text)
{
    if (g_main)
        g_main->NastavStav(Text);
}

} // namespace HlavniOkno

// The lock keys as the window system reports them with each key.
bool frmMain::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        const quint32 stav = k->nativeModifiers();
        m_stav[2]->setEnabled(stav & 0x02); // Lock
        m_stav[3]->setEnabled(stav & 0x10); // Mod2, Num Lock
        if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_Insert && !k->isAutoRepeat() && o == QApplication::focusWidget())
            m_stav[4]->setEnabled(m_insert = !m_insert);
    }
    return QMainWindow::eventFilter(o, e);
}

// --- closing ----------------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent *e)
{
    // Every form closes through its own handling first; one that stays keeps the frame open.
    // None is put in front meanwhile: a list in front reads itself again, and after a lost
    // connection each reading would fail with a message of its own.
    mdi->setActiveSubWindow(nullptr);
    for (QMdiSubWindow *sub : mdi->subWindowList())
        sub->close();
    for (QMdiSubWindow *sub : mdi->subWindowList()) {
        if (sub->isVisible()) {
            mdi->setActiveSubWindow(sub);
            e->ignore();
            return;
        }
    }
    // So do the forms that are windows of their own (the web import gives back its flag and lock).
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() && w->isVisible() && !w->close()) {
            e->ignore();
            return;
        }
    }
    OdhlasStanici();
    e->accept();
}
