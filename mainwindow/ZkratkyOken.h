#pragma once
#include <QHash>
#include <QObject>

class QAction;
class QMdiArea;
class QMenuBar;

// The access keys of the form in front come before those of the main menu bar. While the focus
// is in a child window whose button or label takes a letter, the menu of that letter gives its
// access key up (its caption loses the underline), so that Alt with the letter reaches the form
// and not both at once. The menus take their keys back as soon as no such form is in front.
class ZkratkyOken : public QObject
{
public:
    ZkratkyOken(QMenuBar *Nabidka, QMdiArea *Plocha);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void uprav();

    QMenuBar *m_nabidka;
    QMdiArea *m_plocha;
    QHash<QAction *, QString> m_texty; // the menus' captions with their access keys
};
