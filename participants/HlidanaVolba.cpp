/*
 * Guards a combo box whose choice would replace unsaved work, asking first and putting the old
 * item back on refusal.
 */
#include "HlidanaVolba.h"
#include "helpers/Prompt.h"
#include <QComboBox>

static QString klic(const QComboBox *Seznam, int i)
{
    const QVariant data = Seznam->itemData(i);
    return data.isValid() ? data.toString() : Seznam->itemText(i);
}

void Hlidej(QComboBox *Seznam, const HlidanaVolba &Volba)
{
    // activated comes only from the user, so the setCurrentIndex below does not start this handler
    // again. Picking the shown item again skips the question but still runs Vybrano.
    QObject::connect(Seznam, &QComboBox::activated, Volba.Okno, [Seznam, Volba](int i) {
        const QString zobrazeno = Volba.Zobrazeno();
        if (klic(Seznam, i) != zobrazeno && Volba.Zmeneno()
            && Prompt::MsgBox(Volba.Otazka, Prompt::YesNo, Prompt::NoIcon, Volba.Okno->windowTitle()) != Prompt::Yes) {
            // Without a matching item j ends at -1, which leaves the list with nothing selected.
            int j = Seznam->count() - 1;
            while (j >= 0 && klic(Seznam, j) != zobrazeno)
                --j;
            Seznam->setCurrentIndex(j);
            Volba.Navrat->setFocus();
            return;
        }
        Volba.Vybrano();
    });
}
