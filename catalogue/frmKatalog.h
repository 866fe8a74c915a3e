#pragma once
#include <QDate>
#include <QPointer>
#include <QVariantList>
#include "mainwindow/Clenove.h"
#include "mainwindow/Katalog.h"
#include "mainwindow/Registr.h"
#include "frmCenikDefinice.h"
#include "frmZajezd.h"

class Database;
class PasObrazku;
class QCheckBox;
class QMenu;
class QPushButton;

// The columns of the catalogue's grid, in the order of its rows.
namespace Katalog {
enum Sloupec {
    Inter, Stat, Ident, Nazev, Od, Do, Dny, PocetMist, Volne, Obsazeno, Rezervace, VlDoprava, Pojisteni, Stav,
    Dopravce, Pruvodce, Pozn, Update, PocetSloupcu
};
}

// The statement of a catalogue view with its bound values.
struct VyberKatalogu
{
    QString Sql;
    QVariantList Hodnoty;
};

// The tours of a view, state order by default. Kompletni: the whole catalogue (all but the
// customer's views); otherwise only tours that start on Dnes or later, unless Vsechny.
// Stat: the state of the state's views; Zakaznik: the traveller of the customer's views, whose
// tours are listed once per traveller row. Podminka: the grid's selection condition, or
// empty; a selection sorts by state and start date in every mode.
VyberKatalogu PrikazKatalogu(Katalog::Rezim Funkce, bool Kompletni, bool Vsechny, const QDate &Dnes, const QString &Stat,
                             int Zakaznik, const QString &Podminka = QString());

// Deletes a tour in one transaction with its contracts (their travellers, prices and
// discounts), its seating, price list, discounts and beds. Its reservations, pictures and
// description stay. Smluv is the number of contracts the user agreed to delete: the tour's
// contracts are counted inside the transaction, under the tour's row lock, and when there
// are more by now (another station saved one), nothing is deleted, Smluv becomes their number
// and false is returned. Raises KelvorError with nothing deleted.
bool ZrusZajezd(Database &d, int Inter, int &Smluv);

// The catalogue of tours, an MDI child, in one of six views (Katalog::Rezim). It lists the
// current period or (all but the customer's views) the complete catalogue, and leads from the current tour to its actions,
// bookings, payments, contracts, price list and discounts.
class frmKatalog : public Registr, public FormFunkce, public FormKatalog, public FormZakaznik,
                   public FormStat
{
    Q_OBJECT
public:
    explicit frmKatalog(QWidget *parent = nullptr);

    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Katalog::Rezim(Funkce); }
    QString Stat() const { return m_stat; }
    void setStat(const QString &Stat) override { m_stat = Stat; }
    bool Kompletni() const override { return m_kompletni; }
    void setKompletni(bool Kompletni) override { m_kompletni = Kompletni; }
    int Zakaznik() const { return m_zakaznik; }
    void setZakaznik(int Zakaznik, const QString &ZakJmeno) override;

    void cmdTiskP_Click();
    void cmdZakaznici_Click();
    void cmdRezervace_Click();
    void cmdPlatby_Click();
    void cmdSmlouva_Click();
    void cmdZajezd_Click();
    // The tour actions of the menu "Zájezd": a generated series, a new tour, and the selected
    // tour copied, updated, viewed or cancelled.
    void generuj();
    void novy();
    void kopie();
    void aktualizace();
    void prohlizeni();
    void zruseni();

    QCheckBox *chkAll;
    QPushButton *cmdTiskP, *cmdRezervace, *cmdZajezd, *cmdPlatby, *cmdZakaznici, *cmdSmlouva;
    QMenu *Popup_Zajezd;
    PasObrazku *pas;

protected:
    void NactiData() override;
    bool Form_Load() override;
    // Every later activation reads the tours again, so that other stations' changes show.
    bool ObnovitPriNavratu() const override { return true; }

private:
    void NastavSloupce();
    void NactiKatalog();
    void Vybrano(QString &cWhere);
    void otevriVyber(const QString &Podminka);
    void prosleRezervace();
    void obnov();
    // Whether the login may use the right Polozka in this view (AccesBox when not).
    bool pravo(const QString &Polozka);
    QString typ() const;
    // A registered form of another subsystem, modal (placed in the main window); deleted
    // afterwards.
    void ukazModalne(QWidget *w);
    void ukazModalne(QWidget *w, int Nahore, int Vlevo, int Vyska, int Sirka);
    // The window that Otevri makes for the selected tour, modal under the tour's reservations
    // lock; Lze: its form is registered.
    void podZamkemRezervaci(bool Lze, QWidget *(*Otevri)(int Zajezd), int Nahore, int Vlevo, int Vyska, int Sirka);
    void cenik(frmCenikDefinice::Rezim Rezim);
    void smlouvy();
    void upravZajezd(int Inter, frmZajezd::Rezim Rezim);
    int zajezdKUprave();

    Katalog::Rezim m_funkce{};
    QString m_stat;
    bool m_kompletni = false;
    int m_zakaznik = 0;
    QString m_zakJmeno;
    VyberKatalogu m_vyber;
    QPointer<QWidget> m_smlouvy;
};
