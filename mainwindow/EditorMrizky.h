#pragma once
#include <QObject>
#include <functional>

class QLineEdit;
class QTableWidget;

// The in-cell editor of a plain grid: a one-line text box laid over the current cell while
// the user types into it; its text goes back into the cell as soon as the user leaves it.
// Nothing reaches the database here: the host saves its rows later by their row states
// ("X" unchanged, "N" new, "U" changed, "D" deleted) kept in a hidden column.
class EditorMrizky : public QObject
{
    Q_OBJECT
public:
    // stavSloupec: the hidden column of the row state, -1 when the grid keeps none.
    EditorMrizky(QTableWidget *flg, QLineEdit *txtedit, int stavSloupec);

    // The host's rule before an edit opens on (row, col); false opens nothing.
    std::function<bool(int row, int col)> Pravidlo;
    // The most characters the box takes in a column; 0 sets no limit.
    std::function<int(int col)> MaxDelka;
    // The host's rule of a commit: writes the box's text into the cell (row, col), and
    // whatever follows from it. Without it the text goes into the cell as typed.
    std::function<void(int row, int col, const QString &Text)> Zapis;
    // The host's check of a committed text before anything is written: false leaves the cell,
    // its row state and the change mark as they were (the host says why).
    std::function<bool(int row, int col, const QString &Text)> Prijmi;
    // Where Enter goes. -1: only the next column is looked at, and a hidden one sends the
    // caret to column 0 of the next row. Otherwise the next column wider than 0 in the row,
    // and when there is none this column of the next row.
    int SloupecDalsihoRadku = -1;

    bool Otevreny() const;                 // an edit is open
    // Opens the box over the current cell; KeyAscii is the key that started the edit
    // (32 for a double click): a printable key replaces the cell's text, others keep it.
    void Edit(int KeyAscii);
    // Writes the box's text into the edited cell and closes the box; false when the host
    // refused the text (the cell keeps its own).
    bool ZapisBunku();

signals:
    void Zmena();                          // a cell was committed: the host's change mark

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void otevri(int KeyAscii);
    bool klavesaEditoru(int key);
    void zpetNaMrizku();
    void zavri();

    QTableWidget *m_flg;
    QLineEdit *m_txt;
    int m_stav;
    int m_row = -1;
    int m_col = -1;
    bool m_otevreny = false;
};
