#pragma once
#include <QtTest>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <functional>
#include "gridcontrol/KelvorEdit.h"

// Drives a grid's menus with the mouse as a user does. A menu and the modal dialogs its
// items open run their own event loops, so what the user does in them is queued before the
// click that opens them.

// Types a text key by key; a Czech letter comes as a Czech keyboard gives it.
inline void napis(QWidget *w, const QString &text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        const Qt::Key key = Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(ch), Qt::NoModifier);
    }
}

// The point of a cell of the table (row 0 on the header) in the widget it is drawn in.
inline QWidget *mistoBunky(KelvorEdit *g, int row, int col, QPoint &at)
{
    QTableView *flg = g->findChild<QTableView *>("flg");
    if (row == 0) {
        QHeaderView *h = flg->horizontalHeader();
        at = QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        return h->viewport();
    }
    at = flg->visualRect(flg->model()->index(row, col)).center();
    return flg->viewport();
}

// Right-clicks cell (row, col) and chooses the item named `item` of the menu that opens;
// `dialog` then gets the modal window that the item opens. False when no menu opened or
// the item could not be chosen.
inline bool zvolZMenu(KelvorEdit *g, int row, int col, const QString &item,
                      std::function<void(QWidget *)> dialog = {})
{
    bool chosen = false;
    QTimer::singleShot(0, g, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *a = nullptr;
        for (QAction *x : menu->actions())
            if (x->objectName() == item || x->text() == item)
                a = x;
        if (!a || !a->isEnabled() || !a->isVisible()) {
            menu->close();
            return;
        }
        if (dialog)
            QTimer::singleShot(0, g, [&] { dialog(QApplication::activeModalWidget()); });
        chosen = true;
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QPoint at;
    QWidget *w = mistoBunky(g, row, col, at);
    QTest::mousePress(w, Qt::RightButton, {}, at);
    QTest::mouseRelease(w, Qt::RightButton, {}, at);
    // A click that opened no menu leaves the queued step to run here.
    QCoreApplication::processEvents();
    return chosen;
}

// The state of the column menu as it opens over column col: item name -> enabled.
inline QMap<QString, bool> stavMenu(KelvorEdit *g, int col, QString *polozka = nullptr)
{
    QMap<QString, bool> stav;
    QTimer::singleShot(0, g, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *x : menu->actions())
            if (!x->isSeparator() && x->isVisible())
                stav.insert(x->objectName(), x->isEnabled());
        if (polozka)
            *polozka = menu->actions().value(0)->text();
        menu->close();
    });
    QPoint at;
    QWidget *w = mistoBunky(g, 0, col, at);
    QTest::mousePress(w, Qt::RightButton, {}, at);
    QTest::mouseRelease(w, Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    return stav;
}
