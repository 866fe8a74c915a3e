#pragma once
#include <QDate>
#include <QWidget>
#include "gridcontrol/Podminka.h"
#include "invoicing/data/PrehledFaktur.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/OknoFormulare.h"

struct FaktaFaktury;
class GridModel;
class GridView;
class KelvorError;
class QCheckBox;
class QFrame;
class QLabel;
class QMouseEvent;
class QMenu;
class QPushButton;

// The filter condition on one column of the overview (PrehledFaktur::Sloupec): text by its
// beginning ("=") or any part ("*") without regard to case, numbers and dates compared by value.
Podminka PodminkaSloupce(int Sloupec, const QString &Operator, const QString &Hodnota, const QString &Driver,
                         const QDate &Dnes);

// "Přehled vydaných faktur": the invoices of F_VyfA, of this year or of all years, in the grid
// flg. Its current row is the invoice that every invoice command acts on, from its buttons
// or from the main window's invoice menu. A child window of the main window, one instance.
class frmPrehFa : public OknoFormulare<QWidget>, public FormSeznam
{
    Q_OBJECT
public:
    explicit frmPrehFa(QWidget *parent = nullptr);

    GridModel *Model;
    GridView *flg;
    QFrame *fraLBtn, *fraRBtn;
    QPushButton *cmdAkt, *cmdPro, *cmdZaplat, *cmdKopie, *cmdDel, *cmdTisk, *cmdTiskDL, *cmdExpFa, *cmdImpFa;
    QPushButton *cmdTiskP, *cmdRef, *cmdEnd;
    QMenu *Popup_VF;
    QCheckBox *chkAllFa;
    QLabel *lblVyber;

    // The list's SQL condition, for the list print.
    QString FormuleVyberu() const { return PrehledFaktur::Formule(m_rozsah); }
    // Element 0 the F_VyfA column or expression of a grid column, element 1 its filter type:
    // "N" number, "D" date, empty for text.
    static QString SloupceVyberu(int Sloupec, int Prvek);
    int TridenySloupec() const { return m_trideny; }
    bool TridenoVzestupne() const { return m_vzestupne; }

    // The current data row (1 on), 0 when no invoice is listed.
    int Radek() const;
    void setRadek(int Radek);
    void setRadek(int Radek, int Sloupec);
    QString Bunka(int Radek, int Sloupec) const;
    int Rows() const;

    void cmdAkt_Click();
    void cmdPro_Click();
    void cmdDel_Click();
    void cmdKopie_Click();
    // A payment received on the current invoice, booked in the dialog "Platba faktury"; the
    // list is read again after it.
    void cmdZaplat_Click();
    // The current invoice as a pair of transfer files on the diskette.
    void cmdExpFa_Click();
    // Every pair of transfer files on the diskette as a new invoice, all or none.
    void cmdImpFa_Click();
    void cmdRef_Click() override;
    void ZrusVyber() override;
    void cmdTisk_Click();
    // The list of the invoices the overview's selection covers, sorted by a column the clerk picks.
    void cmdTiskP_Click() override;
    // A document of the current invoice as it is stored now: TiskniFakturu (the invoice and the
    // offer of its cash receipt) or TiskniDodaciList.
    void TiskDokladu(void (*Tiskni)(const FaktaFaktury &, const QString &));
    // The envelope of the current invoice of the size Velikost (1 small, 2 long, 3 large, 4 of a
    // size the clerk gives).
    void TiskObalky(int Velikost);
    void chkAllFa_Click();

    // A left click on the header of a column: sorts by it, the second click the other way.
    void Seradit(int Sloupec);
    // The filter that the column menu left in App::VyberHodnota and App::VyberOperator.
    void Vyber(int Sloupec);
    // Finds the first row whose cell in the sorted column begins with the typed text.
    void HledejRadek();
    QString HledanyText() const { return m_hledany; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool Form_Load() override;
    void Form_Activate() override;
    void Form_Navrat() override;

private:
    void NaplnPrehled();
    void NastavSloupce();
    void NastavRozsah(const PrehledFaktur::Rozsah &Rozsah);
    void flg_Mys(QMouseEvent *e, int Radek, int Sloupec, bool &Konec);
    void PopupFaktury();
    bool MaFakturu();
    void Aktualizuj(int Klic);
    void setHledany(const QString &Text);
    void chyba(const KelvorError &e, const QString &Titulek = QString());
    PrehledFaktur::Rozsah ProstyRozsah() const;

    PrehledFaktur::Rozsah m_rozsah;
    int m_trideny = 0;
    bool m_vzestupne = false;
    QString m_hledany;
};
