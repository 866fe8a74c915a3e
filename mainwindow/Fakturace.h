#pragma once

class QWidget;

// The invoicing forms as the main window and the other subsystems open them, with their
// modes by the numbers they have always had.
namespace Fakturace {

// The invoice editor frmFaktura: a new invoice, an update or a view.
enum class Faktura { Nova = 0, Uprava = 1, Prohlizeni = 2 };

// The analyses frmRozFak: the invoicing of a period, or the contracts by partner agency,
// detailed or summary, of all contracts or of the web contracts not yet processed.
enum class Rozbor {
    Faktury = 0,
    SmlouvyPodrobne = 1,
    SmlouvySouhrnne = 2,
    NezpracovanePodrobne = 3,
    NezpracovaneSouhrnne = 4
};

// The invoice editor on the invoice Inter in the given mode, for the caller to show;
// nullptr while the editor is not registered.
QWidget *Otevri(int Inter, Faktura Rezim);

bool LzeRozbor();
// The analysis Druh of the contracts of the tour Inter (0: every tour), shown modal over Nad;
// nothing while the analyses are not registered.
void UkazRozbor(Rozbor Druh, int Inter, QWidget *Nad);

} // namespace Fakturace
