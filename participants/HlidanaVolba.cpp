#include "HlidanaVolba.h"
#include "helpers/Prompt.h"
#include <QComboBox>

void Hlidej(QComboBox *Seznam, const HlidanaVolba &Volba)
{
    QObject::connect(Seznam, &QComboBox::activated, Volba.Okno, [Seznam, Volba](int i) {
        const QString zobrazeno = Volba.Zobrazeno();
        if (Seznam->itemText(i) != zobrazeno && Volba.Zmeneno()
            && Prompt::MsgBox(Volba.Otazka, Prompt::YesNo, Prompt::NoIcon, Volba.Okno->windowTitle()) != Prompt::Yes) {
            Seznam->setCurrentIndex(Seznam->findText(zobrazeno));
            Volba.Navrat->setFocus();
            return;
        }
        Volba.Vybrano();
    });
}
