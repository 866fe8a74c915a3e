#include "EditaceBunek.h"
#include "helpers/CteniBunek.h"
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

namespace {

// Knows the boxes of the editors and watches every command of the program before it reaches
// its button or window: while an edit is open, to commit it first; an access key, to move the
// focus as a click would. Every one-line box it sees made ready keeps its text on one line.
class Straz : public QObject
{
public:
    static Straz &ta()
    {
        static QPointer<Straz> s;
        if (!s) {
            s = new Straz(qApp);
            qApp->installEventFilter(s);
        }
        return *s;
    }

    void sleduj(QWidget *Editor, std::function<bool()> Uloz)
    {
        m_editory.insert(Editor, std::move(Uloz));
        connect(Editor, &QObject::destroyed, this, [this, Editor] {
            m_editory.remove(Editor);
            otevreny(Editor, false);
        });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
            if (auto *t = qobject_cast<QLineEdit *>(o))
                connect(t, &QLineEdit::textEdited, this, &Straz::jedenRadek, Qt::UniqueConnection);
            else if (auto *t = qobject_cast<QPlainTextEdit *>(o))
                bezNul(t->document());
            else if (auto *t = qobject_cast<QTextEdit *>(o))
                bezNul(t->document());
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (m_editory.contains(o))
                otevreny(o, e->type() == QEvent::ShowToParent);
            break;
        case QEvent::KeyPress:
            if (m_editory.contains(o) && EditaceBunek::JeZkratka(static_cast<QKeyEvent *>(e)))
                return true;
            break;
        case QEvent::Shortcut:
            if (!o->isWidgetType())
                break;
            if (!uloz(EditaceBunek::Formular(static_cast<QWidget *>(o))))
                return true;
            if (auto *b = qobject_cast<QAbstractButton *>(o))
                jakoKlik(b);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto *b = qobject_cast<QAbstractButton *>(o); b && !uloz(EditaceBunek::Formular(b)))
                return true;
            break;
        case QEvent::Close:
            if (o->isWidgetType() && !uloz(static_cast<QWidget *>(o))) {
                e->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // A tab or line break typed or pasted into a one-line box is one blank, as the lists show it;
    // a line break that ends what was pasted (a copied cell or line brings one) is dropped, so
    // that it leaves no blank behind the text. A NUL, which no field holds, goes.
    void jedenRadek(const QString &Text)
    {
        auto *t = static_cast<QLineEdit *>(sender());
        const auto radek1 = [](const QString &Text) { return JednoradkovyText(Text).remove(QChar(0)); };
        if (radek1(Text) == Text)
            return;
        QString pred = Text.left(t->cursorPosition());
        if (pred.endsWith(QLatin1String("\r\n")))
            pred.chop(2);
        else if (!pred.isEmpty() && JeZalomeni(pred.back()))
            pred.chop(1);
        const QString radek = radek1(pred + Text.mid(t->cursorPosition()));
        const int kurzor = int(radek1(pred).size());
        t->setText(radek);
        t->setModified(true);
        t->setCursorPosition(kurzor);
    }

    // A NUL that comes into a multi-line box goes as it comes (typed, pasted, dropped or set):
    // no field holds one, and the server's client library would cut the text there. The range
    // of a change is known as it is made, the document may be changed once it has been.
    void bezNul(QTextDocument *Dokument)
    {
        if (Dokument->property("bezNul").toBool())
            return;
        Dokument->setProperty("bezNul", true);
        auto zmena = std::make_shared<std::pair<int, int>>(0, 0);
        connect(Dokument, &QTextDocument::contentsChange, this, [zmena](int Od, int, int Pridano) {
            *zmena = {Od, Pridano};
        });
        connect(Dokument, &QTextDocument::contentsChanged, this, [Dokument, zmena] {
            const auto [od, pridano] = std::exchange(*zmena, {0, 0});
            QTextCursor c(Dokument);
            for (int i = od + pridano - 1; i >= od; --i)
                if (Dokument->characterAt(i) == QChar(0)) {
                    c.setPosition(i);
                    c.setPosition(i + 1, QTextCursor::KeepAnchor);
                    c.joinPreviousEditBlock();
                    c.removeSelectedText();
                    c.endEditBlock();
                }
        });
    }

    void otevreny(QObject *Editor, bool Otevreny)
    {
        if (Otevreny)
            m_otevrene.insert(Editor);
        else
            m_otevrene.remove(Editor);
    }

    // An access key leaves the box that has the focus as a click on its button would: the
    // button takes the focus first, so that the box's own leaving (a text reformatted, a value
    // completed) runs before the button acts, not after it.
    static void jakoKlik(QAbstractButton *b)
    {
        QWidget *f = QApplication::focusWidget();
        if (f && f != b && (b->focusPolicy() & Qt::ClickFocus) && b->isEnabled()
            && EditaceBunek::Formular(f) == EditaceBunek::Formular(b))
            b->setFocus(Qt::ShortcutFocusReason);
    }

    // Commits the open edits inside Rozsah; false at the first value refused.
    bool uloz(QWidget *Rozsah)
    {
        // What a commit asks or opens is no command of the form.
        if (m_bezi || !Rozsah || m_otevrene.isEmpty())
            return true;
        const QScopedValueRollback<bool> bezi(m_bezi, true);
        const QList<QObject *> otevrene(m_otevrene.cbegin(), m_otevrene.cend());
        for (QObject *o : otevrene) {
            auto *editor = static_cast<QWidget *>(o);
            if (!m_otevrene.contains(o) || (editor != Rozsah && !Rozsah->isAncestorOf(editor)))
                continue;
            if (!m_editory.value(o)())
                return false;
        }
        return true;
    }

    QHash<QObject *, std::function<bool()>> m_editory;
    QSet<QObject *> m_otevrene;
    bool m_bezi = false;
};

} // namespace

namespace EditaceBunek {

void Sleduj(QWidget *Editor, std::function<bool()> Uloz)
{
    Straz::ta().sleduj(Editor, std::move(Uloz));
}

void ZkratkyJakoKlik()
{
    Straz::ta();
}

bool OpoustiKTlacitku(const QFocusEvent *e, QWidget *Editor)
{
    if (e->reason() != Qt::MouseFocusReason)
        return false;
    auto *b = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    return b && Formular(b) == Formular(Editor);
}

bool JeZkratka(const QKeyEvent *k)
{
    const QString t = k->text();
    return (k->modifiers() & Qt::AltModifier) && !t.isEmpty() && t.at(0).isPrint();
}

QWidget *Formular(QWidget *w)
{
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

} // namespace EditaceBunek
