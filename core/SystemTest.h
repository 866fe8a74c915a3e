#pragma once
#include <QWidget>

// The hidden form of the component check: it holds one grid control of the VexEdit library
// and one link label, and on creation measures the title-bar correction App::VyskaTitulku.
// It is created and destroyed, never shown.
class SystemTest : public QWidget
{
    Q_OBJECT
public:
    explicit SystemTest(QWidget *parent = nullptr);

    // The correction in twips from the least outer height (twips) that a form window keeps:
    // that height minus 405; 0 when the height could not be measured.
    static int vyskaTitulku(int nejmensiVyskaTwips);
};

// Creates and destroys SystemTest; false when a control could not be created, which is the
// case of controls that are not registered.
bool KomponentyVPoradku();

// The grid control and the link label are parts of the program on Linux, so there is nothing
// to register: the registration always succeeds, and success shows no message.
void RegistrujKomponentu(const QString &Soubor);
