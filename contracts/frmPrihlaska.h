#pragma once
#include <QHash>
#include <QList>
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/Smlouvy.h"
#include "helpers/Currency.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/data/CteniPoli.h"
#include "core/data/ZamkyStanic.h"
#include "gridcontrol/PuvodniTexty.h"
#include "helpers/KelvorError.h"

class KelvorEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The travel contract: its tour, its travellers with the price items and discounts ticked
// for each of them, the amounts, the deposit and the balance with their dates, the partner
// agency and the note. Funkce 0 enters a new contract, 1 changes a stored one, 2 shows it.
// The form loads when it is first shown. While it edits a contract it holds the lock of the
// contract's key, so a second station opens the same contract for viewing only.
class frmPrihlaska : public Dialog, public FormFunkce, public FormZajezd, public FormAktualizace, public FormStat
{
    Q_OBJECT
public:
    explicit frmPrihlaska(QWidget *parent = nullptr);
    ~frmPrihlaska() override;

    // Columns of the travellers grid PEdit.
    enum SloupecCestujiciho {
        CPoradi, CInterZak, CPrijmeni, CJmeno, CRCislo, CCena, CSleva, CSkupina, CPojisteni, CNastMisto,
        CPas, CTelefon, CUlice, CMesto, CPSC, CStav, PocetSloupcuCestujicich
    };
    // Columns of the item grids PEditCeny and PEditSlevy.
    enum SloupecPolozky { PIdent, PPopis, PCena, PZaskrtnuto, PStav, PocetSloupcuPolozek };

    // fraZajezd
    QFrame *fraZajezd;
    QLineEdit *txtSmlouva, *txtDatum, *txtNazevStatu, *txtNazev, *txtOd, *txtDo, *txtDny, *txtVolne;
    QLabel *lblCK;
    QComboBox *cmbStat, *cmbKod, *cmbCK;
    QLineEdit *txtVS;
    QPushButton *cmdVS;
    QLineEdit *txtProvize;
    // Frame1 "Cena zájezdu"
    QGroupBox *Frame1;
    QLineEdit *txtCena, *txtSleva, *txtCenaC;
    // fraZak
    QGroupBox *fraZak;
    KelvorEdit *PEdit, *PEditCeny, *PEditSlevy;
    QPushButton *cmdZakaznik;
    QFrame *fraVlDoprava;
    QCheckBox *chkVlDoprava;
    QGroupBox *fraZaloha;
    QLineEdit *txtZaloha;
    QPushButton *cmdProcentoZalohy;
    QLineEdit *txtSplatnost, *txtZaplaceno;
    QGroupBox *fraDoplatek;
    QLineEdit *txtDoplatek, *txtSplatnostD, *txtZaplacenoD;
    QGroupBox *fraPlatba;
    QLineEdit *txtPlatba, *txtZbyva, *txtProvizePlatba;
    QPushButton *cmdPlatby;
    QPlainTextEdit *txtPoznamka;
    QPushButton *cmdTisk;
    QFrame *fraRBtn;
    QPushButton *cmdUlozit, *cmdOK, *cmdKonec;
    QMenu *mnuPrZalohy;

    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Smlouvy::Rezim(Funkce); }
    // The contract to open in modes 1 and 2.
    void Aktualizace(int pInter) override { m_interSmlouvy = pInter; }
    // A state to preselect in a new contract.
    void setStat(const QString &Stat) override { m_predvolenyStat = Stat; }
    int Zajezd() const { return m_interZajezdu; }
    void setZajezd(int Zajezd) override { m_interZajezdu = Zajezd; }

    // The contract's key and whether anything changed since loading (a view changes nothing).
    int InterSmlouvy() const { return m_interSmlouvy; }
    bool Zmeneno() const override { return m_funkce != Smlouvy::Rezim::Prohlizeni && m_zmeneno; }
    // The items ticked for the traveller of a row of PEdit, in the order they were ticked.
    QList<int> Polozky(int Radek, DruhPolozky Druh) const;

    // A customer picked in the pick list, or saved in a new card, for the current traveller.
    void frmNajdiZak_Selected(int Inter);

protected:
    bool Form_Load() override;
    void UvolniZamek() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The constructor's steps in their order: the bands, the layout, the handlers.
    void RamecZajezdu();
    void RamecCeny();
    void RamecDopravy();
    void RamecZalohy();
    void RamecDoplatku();
    void RamecPlateb();
    void PolePoznamky();
    void Tlacitka();
    void RamecCestujicich();
    void NabidkaZalohy();
    void Rozvrh();
    void PropojUdalosti();

    struct PolozkyCestujiciho
    {
        QList<int> ceny, slevy;
        QList<int> &operator[](DruhPolozky d) { return d == DruhPolozky::Cena ? ceny : slevy; }
        const QList<int> &operator[](DruhPolozky d) const { return d == DruhPolozky::Cena ? ceny : slevy; }
    };

    void NactiSmlouvu();
    void Zamkni();
    void NastavProhlizeni();
    void NastavSymbol();
    void NastavSloupce();
    void NactiCestujici();
    void NaplnZajezdy(const QDate &Od);
    void vyberStat(const QString &Stat);
    void vyberZajezd(int Inter);
    void zobrazZajezd(const ZajezdSmlouvy *z);
    bool otazkaZmeny(const QString &Co);
    void VymazCeny();

    void cmbStat_Click();
    void cmbKod_Click();
    void cmbCK_Click();

    // The item grids.
    KelvorEdit *mrizka(DruhPolozky d) const;
    void NaplnPolozky(bool Zakladni);
    void Preoznac();
    void OznacRadek(DruhPolozky d, const QList<int> &Idents);
    QList<int> Zakladni(DruhPolozky d) const;
    QList<int> Oznacene(DruhPolozky d) const;
    void Polozky_Change(DruhPolozky d);
    void Polozky_GotFocus(KelvorEdit *Mrizka);
    void VlozZakladniPolozky();
    void SectiPolozky(int Radek);

    // The travellers.
    int poradi(int Radek) const;
    void PEdit_AddRow(QString &AddString);
    void PEdit_UpdateFlg(const QString &Text);
    void PEdit_Change(const QVariant &OldValue, const QVariant &NewValue);
    int zivychRadku() const;
    void PEdit_RowChange();
    void PEdit_Smazat(bool &Cancel);
    void PEdit_Smazano();
    void cmdZakaznik_Click();
    // Writes the stored person of a customer into a traveller's row; false when there is none.
    bool ZapisOsobu(int Radek, int Zakaznik);

    // The amounts.
    void PrepoctiSmlouvu();
    void Zbyva();
    void Doplatek();
    void mnupr_Click(int Index);
    void opustPole(QLineEdit *Pole);
    // The contract's boxes the clerk edits, each with its column.
    QList<std::pair<QWidget *, QString>> PoleSmlouvy() const;
    // Remembers each stored traveller's cells as the grid shows them (SloupceCestujiciho).
    void ZapamatujCestujici();

    // The save and the actions on the stored contract.
    bool UlozSmlouvu(bool Tiche);
    void cmdUlozit_Click();
    void cmdOK_Click();
    void cmdVS_Click();
    void cmdTisk_Click();
    void cmdPlatby_Click();
    bool lzeTisknout();

    void chyba(const KelvorError &e);

    Smlouvy::Rezim m_funkce{};
    int m_interSmlouvy = 0;
    int m_interZajezdu = 0;
    bool m_novaSmlouva = false;
    bool m_zmeneno = false;
    PuvodniTexty m_puvodni;   // the fields as read
    // Fields that the form shows otherwise than stored: the note (the box makes one kind of each
    // line break), the partner agency (a list that may no longer hold it), the amounts (two
    // decimals shown of the four an amount holds; the price as a whole number of the travellers').
    PuvodniText m_poznamka;
    PuvodniHodnota<Currency> m_cena;   // the price as loaded: changed by the travellers' prices
    QHash<int, QStringList> m_nacteniCestujici;   // each stored traveller's cells as loaded or saved, by his key
    int m_zivych = 0;                 // the travellers' rows not deleted, as the grid last reported
    bool m_nacteno = false;
    ZamekFunkce m_zamek;              // the contract's, while this form edits it
    bool m_cenyVymazany = false;      // the next tour choice gives every traveller its base items
    bool m_hledaniBezi = false;
    bool m_symbolCislovan = false;    // cmdVS numbers the contract; the symbol is not typed
    QString m_predvolenyStat;
    QString m_zvolenyStat;
    int m_zvolenyZajezd = 0;
    int m_maxPoradi = 0;
    int m_aktualniRadek = 0;
    QList<PolozkaZajezdu> m_ceny, m_slevy;   // the items the item grids show
    QHash<int, PolozkyCestujiciho> m_zaskrtnuti;      // the ticks of each traveller, by its number Poradi
};
