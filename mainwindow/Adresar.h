#pragma once

// The modes of the registers of customers, companies and partner agencies, which the main
// window's menu opens, with the numbers they have always had.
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

} // namespace Adresar
