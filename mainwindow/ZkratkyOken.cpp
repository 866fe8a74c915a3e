#include "ZkratkyOken.h"
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabBar>

namespace {

// The child window of the area that holds the focus, if any: only its access keys are live.
QWidget *formularSFokusem(QMdiArea *Plocha)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->mdiArea() == Plocha)
            return sub->widget();
    return nullptr;
}

// The access keys that the shown and enabled widgets of a form take.
QList<QKeySequence> klavesy(QWidget *Formular)
{
    QList<QKeySequence> k;
    auto pridej = [&k](const QString &Text) {
        const QKeySequence s = QKeySequence::mnemonic(Text);
        if (!s.isEmpty())
            k << s;
    };
    for (QWidget *w : Formular->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(Formular) || !w->isEnabled())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            pridej(b->text());
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            pridej(l->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            pridej(g->title());
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i))
                    pridej(t->tabText(i));
    }
    return k;
}

// The caption without its access key ("&&" stays a plain "&").
QString bezKlavesy(const QString &Text)
{
    QString t;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text.at(i) == u'&' && i + 1 < Text.size() && Text.at(i + 1) != u'&')
            continue;
        t += Text.at(i);
        if (Text.at(i) == u'&')
            t += Text.at(++i);
    }
    return t;
}

} // namespace

ZkratkyOken::ZkratkyOken(QMenuBar *Nabidka, QMdiArea *Plocha)
    : QObject(Nabidka), m_nabidka(Nabidka), m_plocha(Plocha)
{
    connect(Plocha, &QMdiArea::subWindowActivated, this, &ZkratkyOken::uprav);
    qApp->installEventFilter(this);
}

// Before a key can reach a shortcut, the widget with the focus is asked whether it takes the
// key itself: the menus are set to the form in front just then.
bool ZkratkyOken::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && (static_cast<QKeyEvent *>(e)->modifiers() & Qt::AltModifier))
        uprav();
    return QObject::eventFilter(o, e);
}

void ZkratkyOken::uprav()
{
    QWidget *f = formularSFokusem(m_plocha);
    const QList<QKeySequence> formular = f ? klavesy(f) : QList<QKeySequence>();
    for (QAction *a : m_nabidka->actions()) {
        const QString text = m_texty.value(a, a->text());
        m_texty.insert(a, text);
        const QKeySequence k = QKeySequence::mnemonic(text);
        const QString ma = !k.isEmpty() && formular.contains(k) ? bezKlavesy(text) : text;
        if (a->text() != ma)
            a->setText(ma);
    }
}
