#pragma once
#include <QHash>
#include <QSet>
#include <QWidget>
#include <functional>
#include "mainwindow/Clenove.h"
#include "gridcontrol/PuvodniTexty.h"
#include "mainwindow/OknoFormulare.h"
#include "core/data/CteniPoli.h"
#include "core/data/ZamkyStanic.h"
#include "mainwindow/Fakturace.h"

class EditorMrizky;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Navádění faktury", "Aktualizace faktury", "Prohlížení faktury": one issued invoice, its
// header (F_VyfA) and its lines (F_VyfB) in the grid flg, edited in the cells. A child window
// of the main window; every opening is a new instance.
class frmFaktura : public OknoFormulare<QWidget>, public FormFunkce, public FormAktualizace
{
    Q_OBJECT
public:
    using Rezim = Fakturace::Faktura;

    explicit frmFaktura(QWidget *parent = nullptr);

    Rezim Funkce() const { return m_funkce; }
    void setFunkce(int Funkce) override { m_funkce = Rezim(Funkce); }
    // The invoice to load (update and view); loading runs when the form is first shown.
    void Aktualizace(int pInter) override { m_inter = pInter; }
    // The lock its caller took for this invoice: closing gives back exactly this one.
    void setZamek(const QString &Kod, const QString &Aplikace);
    QString ZamekKod() const { return m_zamek.kod(); }
    bool Zmeneno() const override { return m_zmeneno; }
    int SlevaOdb() const { return m_slevaOdb; }
    int Inter() const { return m_inter; }
    int PosledniRadek() const { return m_posledniRadek; }
    // Whether the last save wrote the invoice.
    bool Ulozeno() const { return m_ulozeno; }

    QLineEdit *txtFa, *txtPozn, *txtIcoOdb, *txtDicOdb, *txtNazevOdb, *txtJmenoOdb, *txtUliceOdb, *txtPscOdb,
        *txtMestoOdb, *txtSleva, *txtSkupina, *txtKSmlouva, *txtKSymbol, *txtPrijemce, *txtZpDopr, *txtMUrceni,
        *txtDVystaveni, *txtDUZP, *txtDSplatnosti, *txtZaloha, *txtZalKc, *txtPU, *txtU, *txtKU, *txtUstav,
        *txtIban, *txtBic;
    QComboBox *txtTypFa, *txtDruhFa, *txtFUhrady;
    QLabel *lblICO, *lblDIC, *lblNazev, *lblUlice, *lblPSC, *lblMesto, *lblRegistrace, *lblDUZP;
    QLabel *lblKc, *lblKcDan, *lblS, *lblZD, *lblD, *lblC;
    QGroupBox *fraOdb, *fraDod, *fraObj, *fraPla, *fraRadky;
    QTableWidget *flg;
    QLineEdit *txtedit;
    EditorMrizky *Editor;
    QPushButton *cmdTisk, *cmdVystavit, *cmdUlozit, *cmdOK, *cmdKonec, *cmdAdd, *cmdDel, *cmdIco, *cmdUcet,
        *cmdAddICO;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool Form_Load() override;
    void Form_Activate() override;
    void UvolniZamek() override;

private:
    // The constructor's steps in their order: the bands, the layout, the cells' editor, the handlers.
    void Hlavicka();
    void RamecOdberatele();
    void RamecDodavatele();
    void RamecObjednavky();
    void RamecUhrady();
    void RamecRadku();
    void Tlacitka();
    void Rozvrh();
    void NastavEditor();
    void PropojUdalosti();

    void NactiRadky(const QList<QStringList> &Radky);
    void NastavMrizku();
    void flg_RowColChange();
    void SpoctiCelkem();
    void ZapisBunku(int Radek, int Sloupec, const QString &Text);
    void PrepoctiRadky();
    void SMnozstvimSluzeb(int Radek);   // marks a services line's shown quantity as the clerk's
    void cmdAdd_Click();
    void cmdDel_Click();
    bool txtSleva_LostFocus();
    void UlozFakturu();
    void cmdUlozit_Click();
    void cmdOK_Click();
    void cmdVystavit_Click();
    bool KontrolaDatTisku();
    void cmdTisk_Click();
    bool ZobrazVyber(const std::function<void()> &Ukaz);
    void cmdIco_Click();
    void cmdAddICO_Click();
    void cmdUcet_Click();
    void txtIcoOdb_LostFocus();
    void txtTypFa_Click();
    void txtDruhFa_Click();
    QString Typ() const;
    QString Druh() const;
    QString FormaUhrady() const;
    bool Zive(int Radek) const;
    QList<QStringList> ZiveRadky() const;
    // The header's text fields, each with its column.
    QList<std::pair<QLineEdit *, QString>> TextovaPole() const;

    Rezim m_funkce = Rezim::Nova;
    int m_inter = 0;
    int m_slevaOdb = 0;
    int m_posledniRadek = 0;
    bool m_zmeneno = false;
    bool m_ulozeno = false;
    PuvodniTexty m_puvodni;   // the fields as read
    QHash<int, QSet<int>> m_upraveneBunky;   // the cells committed since loaded or saved, by line number
    bool m_vsechnyRadky = false;   // the type chosen anew: every line as the grid shows it
    QString m_puvodniTyp;     // the type shown before the last choice
    QString m_typUlozeny;     // the stored type: "K" of an older invoice, which the list does not show
    QString m_fUhrady;        // the stored form of payment, which its box shows on one line
    QString m_hledaneIco;     // the registration number loaded or looked up last
    QString m_zaloha;         // the advance as its field showed it when entered: kept when what is typed is refused
    ZamekFunkce m_zamek;
};
