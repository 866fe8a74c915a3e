#pragma once
// Shared by the tests of the main window: a fresh data file with this station signed in,
// and stand-in forms that record what the main window sets and calls.
#include "mainwindow/Clenove.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include "TestFolder.h"
#include "app/Registrace.h"
#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

// The data of a first installation on the engine of the test run, with station PC1 signed
// in as "jan".
struct DataStanice
{
    TestDatabaze databaze{TestDatabaze::PrvniInstalace};
    const TestFolder &folder = databaze.slozka();
    explicit DataStanice(const QString &login = "jan")
    {
        databaze.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = login;
        PrihlasStanici();
    }
    ~DataStanice()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
    }
};

// What a stand-in form saw: its members when it was shown, and the calls it got.
struct Stav
{
    QString formular;
    int id = 0;
    int funkce = -1;
    int kompletni = -1;
    int zajezd = -1;
    bool modalni = false;
    int zobrazeno = 0;
    QStringList volani;
};

inline QList<std::shared_ptr<Stav>> &vytvorene()
{
    static QList<std::shared_ptr<Stav>> v;
    return v;
}

class Clenove : public FormFunkce, public FormKatalog, public FormZajezd, public FormSeznam
{
public:
    explicit Clenove(const QString &formular) : s(std::make_shared<Stav>())
    {
        s->formular = formular;
        s->id = int(vytvorene().size()) + 1;
        vytvorene() << s;
    }
    std::shared_ptr<Stav> s;
    bool m_kompletni = false;

    void setFunkce(int Funkce) override { s->funkce = Funkce; }
    void setKompletni(bool Kompletni) override { m_kompletni = Kompletni; s->kompletni = Kompletni; }
    bool Kompletni() const override { return m_kompletni; }
    void setZajezd(int Zajezd) override { s->zajezd = Zajezd; }
    void ZrusVyber() override { s->volani << "ZrusVyber"; }
    void cmdTiskP_Click() override { s->volani << "cmdTiskP_Click"; }
    void cmdRef_Click() override { s->volani << "cmdRef_Click"; }
};

// A form shown as a child window.
class FalesneOkno : public QWidget, public Clenove
{
public:
    explicit FalesneOkno(const QString &formular) : Clenove(formular)
    {
        setObjectName(formular);
        setWindowTitle(formular);
        setMinimumSize(320, 200);
    }
};

// A form shown modal: it closes itself as soon as it stands.
class FalesnyDialog : public QDialog, public Clenove, public FormZobraz
{
public:
    explicit FalesnyDialog(const QString &formular) : Clenove(formular) { setObjectName(formular); }
    void Zobraz() override { exec(); }

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        s->modalni = isModal();
        ++s->zobrazeno;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Registers a stand-in for every form that the menus open.
inline void registrujFalesne()
{
    vytvorene().clear();
    for (const char *f : {"frmStaty", "frmKatalog", "frmSeznamZak", "frmSmlouvy", "frmInternet", "frmLide",
                          "frmNajdiZakaznika", "frmUbytovaniDefinice", "frmProvCK", "frmPrijDokl", "frmVydDokl",
                          "frmFaktura", "frmPrehFa", "frmFirmy", "frmUzivatele"})
        Formulare::Registruj(f, [f] { return new FalesneOkno(f); });
    for (const char *f : {"frmPrihlaska", "frmRozFak", "frmMajitel", "frmCisel", "frmNastav", "frmPoznamkaSmlouvy",
                          "frmAutobusDef", "frmStitky", "frmRezervaceProsle", "frmZakaznici", "frmUbytovani", "frmTisk"})
        Formulare::Registruj(f, [f] { return new FalesnyDialog(f); });
    for (const char *p : {"mnuZaloha", "mnuObnova", "mnuZalohaFD", "mnuObnovaFD"})
        Formulare::RegistrujPrikaz(p, [] {});
}

// The stand-in behind a widget.
inline Stav *stav(QWidget *w)
{
    auto *c = dynamic_cast<Clenove *>(w);
    return c ? c->s.get() : nullptr;
}

// A menu as lines "name|caption", submenus indented, disabled items marked " (x)".
inline QStringList obsahMenu(const QMenu *m, const QString &odsazeni = QString())
{
    QStringList out;
    for (QAction *a : m->actions()) {
        QString r = odsazeni + a->objectName() + "|" + (a->isSeparator() ? QString("-") : a->text());
        if (!a->isEnabled())
            r += " (x)";
        out << r;
        if (a->menu())
            out += obsahMenu(a->menu(), odsazeni + "  ");
    }
    return out;
}


// The items of the main window's menus, made as each menu of the bar makes them when first opened.
inline void otevriNabidky(QMainWindow &okno)
{
    for (QMenu *m : okno.menuBar()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        emit m->aboutToShow();
}

// An item of the main window's menus, its menu opened first.
inline QAction *polozkaMenu(QMainWindow &okno, const char *jmeno)
{
    otevriNabidky(okno);
    return okno.findChild<QAction *>(jmeno);
}
