#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

// A list whose choice replaces the unsaved work of its window (an accommodation's beds, a
// state's templates). Picking another item than the one shown, by mouse, key or wheel, asks
// Otazka (Yes and No, the window's caption as title) while Zmeneno holds; "Ne" shows the item
// of Zobrazeno again, keeps the work and sends the focus to Navrat. Every choice that stands
// runs Vybrano. An item is known by its data where it has any (a name shown trimmed), else by
// its text.
struct HlidanaVolba
{
    QWidget *Okno;
    QString Otazka;
    std::function<bool()> Zmeneno;
    std::function<QString()> Zobrazeno;
    QWidget *Navrat;
    std::function<void()> Vybrano;
};
void Hlidej(QComboBox *Seznam, const HlidanaVolba &Volba);
