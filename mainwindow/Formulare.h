#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// The forms of the other subsystems, as the main window and other forms reach them.
// Each subsystem registers its forms by name once at start (app/main.cpp); the menus
// create them here, so a menu item whose form is not registered stays disabled.
// A form shown modal is a QDialog; the members that callers set are the small
// interfaces of Clenove.h, which a form implements beside QWidget. A form that the menus
// show is deleted when it closes (a child window when its window closes, a modal form
// when it returns), so a form gives back its function lock in its destructor at the latest.
namespace Formulare {

using Tvurce = std::function<QWidget *()>;

void Registruj(const QString &Jmeno, Tvurce Tvurce);
bool JeRegistrovan(const QString &Jmeno);
// The names of the registered forms, sorted.
QStringList Registrovane();

// A new instance, or nullptr when no such form is registered.
QWidget *Vytvor(const QString &Jmeno);
// The one program-wide instance, created on first use; after it has been deleted
// (its window closed) the next use creates it again.
QWidget *Jedina(const QString &Jmeno);
// The program-wide instance when it exists, without creating it.
QWidget *Existujici(const QString &Jmeno);

// Menu commands that another subsystem carries out (backup and restore of the data).
using Prikaz = std::function<void()>;
void RegistrujPrikaz(const QString &Polozka, Prikaz Prikaz);
bool JePrikaz(const QString &Polozka);
void SpustPrikaz(const QString &Polozka);

// Forgets every registration and instance (tests).
void ZrusVse();

} // namespace Formulare
