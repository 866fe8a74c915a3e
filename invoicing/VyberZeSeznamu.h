#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QTableWidget;

// A look-up list shaped like a drop-down: a window without frame holding one grid, shown
// modal beside the field that opens it. Enter or a double click chooses the current row,
// Esc leaves without a choice; either hides the list, which stays for the next showing.
class VyberZeSeznamu : public QDialog
{
    Q_OBJECT
public:
    // True after a choice, false after Esc.
    bool Selected() const { return m_selected; }
    // The cells of the row chosen (hidden ones too).
    QStringList Radek() const;
    // Esc: leaves without a choice.
    void reject() override;

    QTableWidget *flg;

protected:
    // Sloupce: the headings; Sirky: the column widths in twips, 0 hides a column.
    VyberZeSeznamu(const char *Jmeno, const QStringList &Sloupce, const QList<int> &Sirky, int SirkaTw, int VyskaTw);
    // Fills the list anew; the row chosen last is current again, else the first.
    void Napln(const QList<QStringList> &Radky);
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Vyber();

    bool m_selected = false;
    int m_posledni = 0;
};
