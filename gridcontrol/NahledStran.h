#pragma once
#include <QList>
#include <QPicture>
#include <QSize>
#include <QWidget>
#include <functional>
#include "helpers/VexExport.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace VexEdit {

class StrankaNahledu;

// The hourglass pointer for as long as it lives.
class VEXEDIT_EXPORT Presypaci
{
public:
    Presypaci();
    ~Presypaci();
    Presypaci(const Presypaci &) = delete;
    Presypaci &operator=(const Presypaci &) = delete;
};

// The pages of a print preview and the buttons that page through them: the frame `fra`
// with the page `pic` and its scroll bars `hsb` and `vsb`, below it the group `fraLBtn`
// with `cmdFirst` "|<", `cmdBefore` "<", the label `lbl`, `cmdNext` ">" and `cmdLast` ">|".
// A page is a recorded drawing in twips, shown at its real size on white paper. A button
// with nowhere to go beeps; paging keeps the scroll position. Every preview uses it.
class VEXEDIT_EXPORT NahledStran : public QWidget
{
    Q_OBJECT
public:
    explicit NahledStran(QWidget *parent = nullptr);

    // The pages and their size in twips; shows the first and sets the label to "1/n".
    void NastavStranky(const QList<QPicture> &stranky, QSize velikost);
    // The same for n pages, each drawn by Stranka when it is shown.
    void NastavStranky(int n, QSize velikost, std::function<QPicture(int)> Stranka);
    // Shows the page of that index and writes "n/m" into the label.
    void Listuj(int index);

    int PocetStran() const { return m_pocet; }
    int AktStrana() const { return m_strana; }
    QPicture Strana(int index) const { return m_kresli(index); }
    QSize Velikost() const { return m_velikost; }

    // Puts the host's own buttons at the right of the button row.
    void PridejVpravo(QWidget *skupina);

private:
    void Ukaz(int index);

    int m_pocet = 1;
    std::function<QPicture(int)> m_kresli;
    QPicture m_ukazana;   // the page shown
    QSize m_velikost;
    int m_strana = 0;

    QScrollArea *fra;
    StrankaNahledu *pic;
    QLabel *lbl;
    QHBoxLayout *m_dole;
};

} // namespace VexEdit
