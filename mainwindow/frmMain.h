#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include "Katalog.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
struct PrikazMenu;

// The main window: the MDI frame of every register, overview and editor, the menu bar
// with the rights of the login, the column menu that the lists share, and the
// sign-out of the station when it closes.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The one main window, or nullptr while there is none.
    static frmMain *instance();

    QMdiArea *mdi;

    // The column menu of the lists, shared by every list; its first item shows the column.
    QMenu *Popup_Fce;
    QAction *mnuPolozka;

    // The column menu of a list: records the list and the column's caption, empties
    // VyberHodnota and pops Popup_Fce. Afterwards a non-empty VyberHodnota is the new
    // condition (with VyberOperator).
    void PopupFce(QWidget *Seznam, const QString &Popis);
    // The first panel of the status bar.
    void NastavStav(const QString &Text);
    // The instance the main window holds for the command of a menu item, if open.
    QWidget *Drzeny(const QString &Polozka) const;
    // Shows a form as a child window in front (a form that other forms open, such as the
    // tours of a customer).
    void ZobrazDite(QWidget *w) { ukazDite(w, true); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void vytvorMenu();
    void vytvorPrikazy();
    void vytvorKontextovaMenu();
    void vytvorStav();
    static QSize plocha();
    void dokonciOkno();
    void nactiPrava();
    bool povoleno(const QString &Polozka) const;
    void nastavPolozky();
    void prvniOkno();
    void prosleRezervace();

    QAction *polozka(QMenu *m, const char *jmeno, const QString &text);
    QMenu *podmenu(QMenu *m, const char *jmeno, const QString &text);
    QMenu *nabidka(const char *jmeno, const QString &text, const std::function<void(QMenu *)> &Polozky);
    void prikaz(const char *jmeno, const std::function<void()> &Akce);

    void otevri(const PrikazMenu &p);
    void katalog(const char *Polozka, Katalog::Rezim Rezim, bool Kompletni, const QString &Titulek, const QString &Zprava);
    void mnuInternet_Click();
    void mnuUdrzba_Click();
    void mnuHelp_Click();
    void mnuApl_Click();
    void seznamOken();
    void dlazdice(bool PodSebou);

    QWidget *drzeny(const QString &Klic, const QString &Formular);
    void ukazDite(QWidget *w, bool Dopredu);
    // A form that is a window of its own beside the main window: shown, and brought to the front.
    void ukazOkno(QWidget *w);
    void naPlochu(QMdiSubWindow *sub);
    void ukazModalne(QWidget *w, std::optional<QPoint> Pozice = std::nullopt);
    QWidget *aktivniDite() const;

    QHash<QString, QAction *> m_polozky;     // menu bar items made so far, by name
    QHash<QString, std::function<void()>> m_akce; // item -> its command
    QHash<QString, QString> m_formulare;     // item -> the form it opens
    QHash<QString, QPointer<QWidget>> m_drzene;
    QMenu *mnuWindow = nullptr;
    QList<QAction *> m_seznamOken;
    bool m_otevreno = false;
    bool m_prvniOkno = false;

    QLabel *m_stav[7] = {};
    bool m_insert = false;
};
