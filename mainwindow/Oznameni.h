#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The design shared by the self-closing notices: a blue bold text, an OK button and a
// timer that closes the notice one second after it was made.
class Oznameni : public QDialog
{
    Q_OBJECT
public:
    QLabel *lbl;
    QPushButton *cmd;
    QTimer *tmr;

protected:
    // The label's design position in twips.
    Oznameni(const QString &Text, int LeftTw, int TopTw, QWidget *parent);
};

// Twips to pixels.
inline int tw(double twips)
{
    return qRound(twips / 15.0);
}
