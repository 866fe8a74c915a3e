#pragma once
#include <QWidget>

class EditorMrizky;
class KelvorEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Aktualizace uživatelů a přístupů": the logins with their passwords (kept only as salted
// hashes, never shown), the functions denied to each login, and the stations signed in,
// from where a dead station is signed off. A child window of the main window.
class frmUzivatele : public QWidget
{
    Q_OBJECT
public:
    explicit frmUzivatele(QWidget *parent = nullptr);

    KelvorEdit *PEdit;               // the stations signed in
    QGroupBox *fraUzivatele, *fraPristupy;
    QTableWidget *flg;               // users: Login, Heslo, Jméno, key, state
    QLineEdit *txtedit;
    QTableWidget *flgF;              // rights: Funkce, Přístup, KodFunkce, Zmena
    QPushButton *cmdAdd, *cmdDel, *cmdSave, *cmdOK, *cmdRef, *cmdEnd;
    EditorMrizky *Editor;

    bool IsLoaded() const { return m_isLoaded; }
    bool UzivateleZmeneni() const { return m_zmenaUzivatelu; }
    bool PristupyZmeneny() const { return m_zmenaPristupu; }
    void cmdRef_Click();
    // The scratch table of the rights editor.
    QString TabulkaPristupu() const;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void NactiStanice();
    void NactiUzivatele();
    void NastavMrizky();
    void NactiPristupy(int Radek);
    bool UlozUzivatele(bool Zprava);
    void cmdAdd_Click();
    void cmdDel_Click();
    void PrepniPristup();
    void Seradit(int Sloupec);
    void ZrusStanici(int Index);
    void zmenaRadku(int Radek, int Sloupec, int Predtim, int SloupecPredtim);
    void ukazPristupy(int Radek, int Zpet, int SloupecZpet);
    int viditelnychUzivatelu() const;

    int m_radekPristupu = -1;   // the users row whose rights are shown
    int m_tridenySloupec = -1;
    bool m_vzestupne = false;
    bool m_zmenaUzivatelu = false;
    bool m_zmenaPristupu = false;
    bool m_isLoaded = false;
    bool m_vraci = false;
};
