#pragma once
#include "contracts/PoleZajezdu.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/Tisk.h"
#include "participants/OknoZajezdu.h"
#include "participants/data/Ucastnici.h"

class KelvorEdit;
class KelvorError;
class QFrame;
class QMenu;
class QPushButton;
class frmExportZakazniku;

// "Přehled zákazníků zájezdu": the hub of one tour's participants. The tour's header and place
// counts, and every contract of the tour with its travellers, one row per traveller, the
// contract part merged per contract. From here the user opens the contracts, the customers'
// cards, the seating and rooming of the tour, the fixed-width list and the prints. It only
// reads; it loads afresh at each showing. The catalogue opens it modal under the tour's lock.
class frmZakaznici : public Dialog, public PoleZajezdu, public FormAktualizace
{
    Q_OBJECT
public:
    explicit frmZakaznici(QWidget *parent = nullptr);

    KelvorEdit *PEdit;
    QFrame *fraLBtn, *fraRBtn;
    QPushButton *cmdSmlouva, *cmdAutobus, *cmdUbytovani, *cmdExp, *cmdTisk, *cmdKonec;
    QMenu *Popup_Tisk;

    // The tour to show; set before the window is shown.
    void Aktualizace(int pInterZ) override { m_zajezd = pInterZ; }
    // The header texts that the windows opened from here show.
    HlavickaZajezdu Hlavicka() const;

    // The commands of the record menu, in its order.
    enum PolozkaZaznamu { UpravaSmlouvy, ProhlizeniSmlouvy, TiskSmlouvy, ProhlizeniZakaznika, UpravaZakaznika };
    void PEdit_Record(int Index);
    void cmdAutobus_Click();
    void cmdUbytovani_Click();
    void cmdSmlouva_Click();
    void cmdExp_Click();

    void setVisible(bool visible) override;

private:
    // The report Sablona of the tour, under the heading Nadpis, with its further parameters.
    void TiskSestavy(const char *Sablona, const QString &Nadpis, const ::Tisk::Parametry &Dalsi = {});
    // Reads the tour and its travellers, at each showing.
    void NactiPrehled();
    void ZobrazZajezd();
    void NastavSloupce();
    void NactiUcastniky();
    void ObnovUcastniky();
    void ProsleRezervace();
    void PEdit_RowChange();
    void PEdit_DblClick();
    void PEdit_AfterSort(int Col);
    void PEdit_Vybrano(QString &cWhere);
    void OtevriSmlouvu(int Index);
    // Seating (Kod "Atb_") or rooming ("Uby_"): view or update by the rights, update under lock.
    void OknoZajezdu(Rozmisteni::Okno Okno, const QString &Kod, const QString &Text, const QString &PravoAkt,
                     const QString &PravoPro);
    bool MaCestujici();
    void chyba(const KelvorError &e);

    int m_zajezd = 0;
    int m_posledniRazeni = 1;
    QString m_podminka;   // the grid's condition in force
    frmExportZakazniku *m_export = nullptr;
};
