#pragma once
#include <QLineEdit>

// The box of a new amount in the payment dialogs. When the focus leaves it, an amount is shown
// with its thousands blanks; what is no amount stays as typed, for the save to refuse.
class PoleCastky : public QLineEdit
{
public:
    PoleCastky(const QString &Jmeno, QWidget *parent);

    // The amount as the box shows it once the focus has left.
    void Uprav();
    // The focus in the box with its text selected, so that typing replaces it.
    void Vyber();
    // An amount the save refuses: the message, then the box selected for a new one.
    void Odmitni(const QString &Zprava, int Ikona, const QString &Titulek);

protected:
    void focusOutEvent(QFocusEvent *e) override;
};
