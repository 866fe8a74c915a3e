#pragma once
#include <QWidget>

// The hidden form of the component check: it holds one grid control of the VexEdit library
// and one link label, and on creation sets the title-bar correction App::VyskaTitulku.
// It is created and destroyed, never shown.
class SystemTest : public QWidget
{
    Q_OBJECT
public:
    explicit SystemTest(QWidget *parent = nullptr);
};

// Creates and destroys SystemTest; false when a control could not be created, which is the
// case of controls that are not registered.
bool KomponentyVPoradku();

// The grid control and the link label are parts of the program on Linux, so there is nothing
// to register: the registration always succeeds, and success shows no message.
void RegistrujKomponentu(const QString &Soubor);
