#pragma once
#include <QFrame>
#include <QList>
#include <functional>

class KelvorEdit;
class KresbaNahledu;
class Registr;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// The picture strip below the grid of the catalogue and of the states register: five frames
// with the pictures of the owner of the grid's current row (its key in column 0), the
// description picture Popis.gif first. A click opens a picture in the viewer or the
// description; a right click a small menu that adds, replaces or deletes a picture through
// the picker. The strip loads 250 ms after the last change of the current row or of the
// grid's rows. The host places the strip (fraImg) and its check box chkPic; the menu lies on the host window.
class PasObrazku : public QFrame
{
    Q_OBJECT
public:
    // What differs between the hosts: the texts, and the states register's refusal of a
    // state not saved yet.
    enum Druh { Katalog, Staty };

    PasObrazku(KelvorEdit *PEdit, Druh Druh, QWidget *Host);
    // A strip under the grid of a register, centred, its check box among the left buttons.
    static PasObrazku *Pridej(Registr *Host, Druh Druh, std::function<bool()> Upravy);

    // Whether the pictures and the description may be changed now (the host's mode and
    // rights); without it the menu only beeps and the description opens read-only.
    void setUpravy(std::function<bool()> Upravy) { m_upravy = std::move(Upravy); }

    // The load: the description picture and the first four pictures of the owner.
    void Nacti();

    int PrvniPoradi() const { return m_prvni; }
    int PocetObrazku() const { return m_pocet; }

    QCheckBox *chkPic;
    QTimer *tmr;
    QList<QLabel *> img;
    QPushButton *cmdZpet, *cmdPrvni, *cmdVpred, *cmdPosledni;
    QPushButton *cmdLst;
    QListWidget *lst = nullptr;

    static constexpr int Ramu = 5;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void img_MouseDown(int Index, Qt::MouseButton Button, QPoint Pozice);
    void lst_MouseMove(int Y);
    void lst_MouseDown();
    void vytvorNabidku();
    void skryjMenu();
    void krok(bool Vpred);
    void cmdVpred_Click();
    void cmdZpet_Click();
    void cmdPrvni_Click();
    void cmdPosledni_Click();
    void tlacitka(bool Zacatek, bool Konec);
    // Frame k shows a file (a picture of "img" or the description picture) under its Tag.
    void nastavRam(int k, const QString &Soubor, const QString &Tag);
    void vycistiRam(int k);
    bool maRadek() const;
    int klic() const;
    bool upravy() const { return !m_upravy || m_upravy(); }
    bool vyberObrazek();

    KelvorEdit *PEdit;
    Druh m_druh;
    QWidget *m_host;
    std::function<bool()> m_upravy;
    int m_prvni = 0;         // PrvniPoradi: the position in frame 0, 0 the description picture
    int m_posledni = 0;      // PosledniPoradi: the position in the last frame filled
    int m_pocet = 0;         // PocetObrazku: the owner's pictures at the last load
    int m_inter = 0;         // the owner whose pictures the frames show
    QList<KresbaNahledu *> m_kresba;   // each frame's picture, drawn off the window's thread
    // The picture the menu was opened on: its frame, owner and position. The grid's row may
    // move and the strip reload before an item is chosen; the menu still acts on this one.
    int m_menuObrazek = 0;   // MenuObrazek
    int m_menuInter = 0;
    int m_menuPoradi = 0;
};
