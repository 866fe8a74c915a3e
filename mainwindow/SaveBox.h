#pragma once
#include "Oznameni.h"

// "Změny byly uloženy": shown after a successful save, closes itself after a second.
class SaveBox : public Oznameni
{
    Q_OBJECT
public:
    explicit SaveBox(QWidget *parent = nullptr);
    // Another text; the notice widens when the text needs it.
    void Message(const QString &cMess);
    // Shows a fresh notice modal, with its design text unless another is given.
    static void Zobraz(const QString &cMess = QString());
};
