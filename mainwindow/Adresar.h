#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The registers of customers, companies and partner agencies, which the main window's menu
// opens, with their modes by the numbers they have always had; and the customer card and
// pick list as the other subsystems open them.
namespace Adresar {

// The customer register frmLide: the own customers or the commission-sale customers, each
// for update (under the lock "AZ", "AZp") or to view.
enum class Lide { Aktualizace = 0, Prohlizeni = 1, ProvizniAktualizace = 2, ProvizniProhlizeni = 3 };
// The customer search frmNajdiZakaznika: among the own or the commission-sale customers.
enum class Hledani { Vlastni = 0, Provizni = 1 };
// The customers by contract and tour frmSeznamZak: of the own or the commission-sale tours.
enum class Seznam { Vlastni = 0, Provizni = 1 };
// The registers of companies frmFirmy and of partner agencies frmProvCK.
enum class Organizace { Aktualizace = 0, Prohlizeni = 1 };
// The customer card frmZakaznik: a new person, update or view.
enum class Karta { Novy = 0, Uprava = 1, Prohlizeni = 2 };

// The card of the person Inter in the mode Rezim, shown modal; nothing while it is not
// registered.
void UkazKartu(int Inter, Karta Rezim);

// What a clerk typed where a person goes: a surname, or a birth number (PodleRC); from a
// travel contract also its group leader (0: none yet), whose address a new card offers.
struct Zadani
{
    QString Text;
    bool PodleRC = false;
    std::optional<int> Vedouci;
};
// A new card preset with what was typed, or the pick list of the people whose surname (birth
// number) begins with it, shown modal over Nad (none: as a window of its own); the person the
// card saves or the list picks goes to Vybrano. Nothing while the form is not registered.
void NovyZakaznik(const Zadani &Zadani, QWidget *Nad, std::function<void(int Inter)> Vybrano);
void VyberZakaznika(const Zadani &Zadani, QWidget *Nad, std::function<void(int Inter)> Vybrano);

} // namespace Adresar
