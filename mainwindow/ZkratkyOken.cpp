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
    connect(Plocha, &QMdiArea::subWindowActivated, this, [this] {
        QWidget *f = formular();
        uprav(f ? klavesy(f) : QList<QKeySequence>());
    });
    qApp->installEventFilter(this);
}

// The form of the child window that holds the focus, or of the active one while the menu bar
// holds it: only its access keys are live.
QWidget *ZkratkyOken::formular() const
{
    QWidget *fokus = QApplication::focusWidget();
    for (QWidget *w = fokus; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->mdiArea() == m_plocha)
            return sub->widget();
    if (fokus == m_nabidka && m_plocha->currentSubWindow())
        return m_plocha->currentSubWindow()->widget();
    return nullptr;
}

// Before a key can reach a shortcut, the widget with the focus is asked whether it takes the
// key itself: the menus are set to the form in front just then.
bool ZkratkyOken::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(o, e);
    const auto *k = static_cast<QKeyEvent *>(e);
    if (!(k->modifiers() & Qt::AltModifier))
        return QObject::eventFilter(o, e);
    QWidget *f = formular();
    const QList<QKeySequence> klavesyFormulare = f ? klavesy(f) : QList<QKeySequence>();
    uprav(klavesyFormulare);
    // A shortcut of a child window answers only while the focus is in it: the menu bar leaves its
    // keyboard mode, as on a second Esc, and gives the focus back to where it had it from.
    if (f && QApplication::focusWidget() == m_nabidka
        && klavesyFormulare.contains(QKeySequence(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key()))))) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(m_nabidka, &esc);
    }
    return QObject::eventFilter(o, e);
}

void ZkratkyOken::uprav(const QList<QKeySequence> &Formular)
{
    for (QAction *a : m_nabidka->actions()) {
        const QString text = m_texty.value(a, a->text());
        m_texty.insert(a, text);
        const QKeySequence k = QKeySequence::mnemonic(text);
        const QString ma = !k.isEmpty() && Formular.contains(k) ? bezKlavesy(text) : text;
        if (a->text() != ma)
            a->setText(ma);
    }
}
