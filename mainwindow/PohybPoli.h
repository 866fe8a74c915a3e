#pragma once
#include <QObject>

class QWidget;

// Moving through a form's fields by keyboard: in its text boxes and drop-down lists Enter and
// Down go to the next field and Up to the previous one; other keys act as usual.
class PohybPoli : public QObject
{
    Q_OBJECT
public:
    // Watches every text box and drop-down list that the form holds now.
    static void Nastav(QWidget *Formular);
    // Watches one field of a form whose other fields keep their own keys.
    static void Sleduj(QWidget *Pole);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    using QObject::QObject;
};
