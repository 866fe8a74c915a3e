#pragma once
#include <QList>
#include <QWidget>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTimer;

// The 65 positions of a bus plan in 13 rows of 5, as the layout editor and the seating show
// them: at position n the white box pic_n (the empty position; the layout editor only), the
// seat button cmd_n and its number box txtCislo_n; before the first row the driver's button
// "ŘIDIČ" with the focus holder cmd_0 beneath it. The lists are indexed by position; pic and
// txtCislo have no member 0.
class PlanAutobusu : public QWidget
{
    Q_OBJECT
public:
    // PrazdnaMista: the empty positions show as white boxes that can be clicked.
    explicit PlanAutobusu(bool PrazdnaMista, QWidget *parent = nullptr);

    QList<QLabel *> pic;
    QList<QPushButton *> cmd;
    QList<QLabel *> txtCislo;
    QPushButton *cmdRidic;

    bool JeMisto(int n) const;
    // Position n becomes a seat (showing the number its box last held) or stops being one.
    void UkazMisto(int n, bool Ukaz);
    // The layout's seats with their numbers; the other positions hold none.
    void NastavRozlozeni(const QList<int> &Cisla);
    // The seat number of each position, 0 where there is no seat.
    QList<int> Cisla() const;
    void NastavCislo(int n, int Cislo);
    // Takes the focus off the seats, so that no seat keeps a focus mark.
    void UvolniFokus();

    // The plan's size and the place below it, in pixels.
    static QSize Velikost();

signals:
    void PrazdneKliknuto(int n);
    void MistoKliknuto(int n);
    void MistoPravymTlacitkem(int n, const QPoint &Kde);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

// A window of the plan laid out: the plan at the top left, the list of layouts com above its
// first row with the timer tmr of its deferred loads (300 ms, at rest) and, at the bottom right, "&Uložit" (Uloz(false)), "&OK" (Uloz(true), and the window
// closes when it saved) and "&Konec" (reject()); Dole is where the row of buttons stands.
struct OknoPlanu
{
    PlanAutobusu *plan;
    QComboBox *com;
    QTimer *tmr;
    QPushButton *cmdSave, *cmdOK, *cmdEnd;
    int Dole;
};
OknoPlanu RozvrhniOknoPlanu(QDialog *Okno, bool PrazdnaMista, const std::function<bool(bool Zavrit)> &Uloz);
