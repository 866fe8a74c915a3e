/*
 * Carries a cancel from the selected grid row to the refreshed list: it reads the payment, asks
 * the user, and passes the payment as read to ZrusPlatbu. The answers decide between deleting the
 * row and reversing it, and with that the notice shown afterwards.
 */
#include "StornoPlatby.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Prava.h"
#include "helpers/Prompt.h"
#include "mainwindow/SaveBox.h"
#include <QSqlQuery>
#include <QWidget>

void StornoPlatby(QWidget *Form, const KelvorEdit &PEdit, DruhDokladu Druh, const TextyStorna &Texty,
                  const std::function<void()> &Obnov)
{
    const QString titulek = Form->windowTitle();
    if (PEdit.Rows() < 2) {
        Prompt::MsgBox("Žádný záznam", Prompt::OkOnly, Prompt::Exclamation, titulek);
        return;
    }
    if (!Prava::Pristup("mnuAktPD"))
        return;
    auto otazka = [&](const QString &Text, int Tlacitka) {
        return Prompt::MsgBox(Text, Tlacitka, Prompt::Exclamation, titulek, 1);
    };
    QString oznameni;
    try {
        const std::optional<DokladPlatby> p = NactiDoklad(db(), Druh, PEdit.TMatrix(PEdit.Row(), 0).toInt());
        if (!p)
            return;
        bool smazat = false;
        if (p->Doklad < 1) {
            if (otazka("Zrušit platbu na částku " + p->Kc.toDisplay() + " ?", Prompt::YesNo) != Prompt::Yes)
                return;
            smazat = true;
            oznameni = "Platba byla zrušena.";
        } else {
            const QString cislo = QString::number(p->Doklad) + " ?";
            // A higher number in the same year skips the deletion question: with 7 and 8 issued, 7
            // goes straight to the reversal question, while 8 may be deleted, reversed or left
            // alone.
            const int odpoved = JePosledniVRoce(db(), Druh, *p) ? otazka(Texty.Smazani + cislo, Prompt::YesNoCancel)
                                                                 : int(Prompt::No);
            if (odpoved == Prompt::Yes) {
                smazat = true;
                oznameni = "Doklad byl zrušen.";
            } else if (odpoved == Prompt::No) {
                if (otazka(Texty.Storno + cislo, Prompt::YesNo) != Prompt::Yes)
                    return;
                oznameni = "Doklad byl stornován.";
            } else {
                return;
            }
        }
        // ZrusPlatbu compares the row with this copy, so a change made while the questions were
        // open is refused.
        ZrusPlatbu(db(), Druh, *p, smazat);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, titulek);
        return;
    }
    SaveBox::Zobraz(oznameni);
    // The change is already committed here, so a failing refresh is reported apart.
    try {
        Obnov();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly);
    }
}
