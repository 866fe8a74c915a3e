/*
 * Formats a typed amount as the focus leaves the box and returns the focus, text selected, after a
 * refusal.
 */
#include "PoleCastky.h"
#include "core/data/Castky.h"
#include "core/data/CteniPoli.h"
#include "helpers/Prompt.h"

PoleCastky::PoleCastky(const QString &Jmeno, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(Jmeno);
    setAlignment(Qt::AlignRight);
}

void PoleCastky::Uprav()
{
    if (const std::optional<Currency> c = CastkaPole(text()))
        setText(CastkaSMezerami(*c));
}

void PoleCastky::Vyber()
{
    setFocus();
    selectAll();
}

void PoleCastky::Odmitni(const QString &Zprava, int Ikona, const QString &Titulek)
{
    Prompt::MsgBox(Zprava, Prompt::OkOnly, Ikona, Titulek);
    Vyber();
}

void PoleCastky::focusOutEvent(QFocusEvent *e)
{
    // Before the base class, which may emit editingFinished, so that its slots read the formatted
    // text.
    Uprav();
    QLineEdit::focusOutEvent(e);
}
