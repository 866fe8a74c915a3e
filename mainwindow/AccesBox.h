#pragma once
#include "Oznameni.h"

// "Na tuto funkci nemáte přístup": shown instead of a function the login may not use.
class AccesBox : public Oznameni
{
    Q_OBJECT
public:
    explicit AccesBox(QWidget *parent = nullptr);
    // Shows a fresh notice modal.
    static void Zobraz();
};
