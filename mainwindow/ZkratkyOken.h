#pragma once
#include <QHash>
#include <QObject>

class QAction;
class QKeySequence;
class QMdiArea;
class QMenuBar;

// The access keys of the form in front come before those of the main menu bar. While the focus
// is in a child window whose button or label takes a letter, the menu of that letter gives its
// access key up (its caption loses the underline), so that Alt with the letter reaches the form
// and not both at once. The menu bar in its keyboard mode (a menu closed with Esc, Alt pressed
// alone) holds the focus for the form in front: Alt with a letter of the form gives the focus
// back to the form, which then takes the letter. The menus take their keys back as soon as no
// form is in front.
class ZkratkyOken : public QObject
{
public:
    ZkratkyOken(QMenuBar *Nabidka, QMdiArea *Plocha);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *formular() const;
    void uprav(const QList<QKeySequence> &Formular);

    QMenuBar *m_nabidka;
    QMdiArea *m_plocha;
    QHash<QAction *, QString> m_texty; // the menus' captions with their access keys
};
