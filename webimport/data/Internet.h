#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include "helpers/Currency.h"

class Database;

// The web orders that the outside transfer program leaves in the W_ tables, as the review
// form works on them: a per-user snapshot of those tables, the lists it shows, the matching
// of a web person to customers, and the rejection of an order.
namespace Internet {

// The snapshot tables, copies of the W_ tables taken at each opening of the review form.
enum class Snimek { Objednavky, Osoby, ObjPriplatky, Priplatky, Mista, Terminy, Zajezdy };

// The name of a snapshot for the user's suffix (App::TmpSuffix), e.g. "tmp_wob" + suffix.
QString Tabulka(Snimek S, const QString &Suffix);

// Raises or clears S_Param.WPrenos, the flag that a web transfer or import is under way.
void NastavPrenos(Database &d, bool Probiha);

// Replaces the user's seven snapshots by fresh copies of the W_ tables, in one transaction.
void VytvorSnimky(Database &d, const QString &Suffix);

// The columns of the order list.
namespace Objednavka {
enum Sloupec { Id, Znacka, Vzkaz, Podano, Stornovano, Zpracovano, Vyrizeno, Objednavatel, Zajezd, NastupniMisto,
               Upd, PocetSloupcu };
}
// The orders of the snapshot by Id, unmarked, as rows of the order list.
QList<QStringList> NactiObjednavky(Database &d, const QString &Suffix);

// The tour reference cut by position: the state code, "-", the ident ("ITAX1234" → "ITA-1234").
QString TextZajezdu(const QString &IdZajezd);

// The columns of the persons list.
namespace Osoba {
enum Sloupec { Id, IdOwner, Znacka, Jmeno, Prijmeni, RodneCislo, DatumNarozeni, TelefonDomu, TelefonZamestnani,
               TelefonMobilni, Email, Mesto, Ulice, CisloDomu, PSC, CisloPasu, CisloOP, MistoNarozeni, PocetSloupcu };
}
// The orderer and the persons ordered with them, in Czech order of surname and first name,
// each unmarked; none for an order without an orderer.
QList<QStringList> NactiOsoby(Database &d, const QString &Suffix, std::optional<int> Objednavatel);

// The first surcharge an order asks for.
struct Priplatek
{
    QString Nazev;
    Currency Cena;
    int Pocet = 0;
};
std::optional<Priplatek> PrvniPriplatek(Database &d, const QString &Suffix, int Objednavka);

// The catalogue's tour that an order's tour text (TextZajezdu) names.
struct ZajezdKatalogu
{
    int PocetMist = 0;
    QDate Od, Do;
    QString Nazev;
};
std::optional<ZajezdKatalogu> NajdiZajezd(Database &d, const QString &TextZajezdu);

// The columns of the matching grid: a web person, then customers; Jmeno to MistoNarozeni are
// the fields that a decision may overwrite with the web's values.
namespace Zakaz {
enum Sloupec { Id, IdO, Oznac, Jmeno, Prijmeni, RodneCislo, DatNarozeni, TelDomu, TelZam, Mobil, Email, Mesto, Ulice,
               PSC, Pas, OP, MistoNarozeni, PocetSloupcu };
}

// The customer key of a decision to create a new customer.
inline const QString NovyZakaznik = QStringLiteral("0");

// What the user decided for one web person: the customer to receive the data (its Inter as
// text, NovyZakaznik for a new one) and which fields to overwrite (Prepsat[Zakaz::Email], ...).
struct Rozhodnuti
{
    int Osoba = 0;
    QString Zakaznik;
    std::array<bool, Zakaz::PocetSloupcu> Prepsat{};
};

// The decisions of one opening of the review form, at most one a person, in the order in
// which they were taken: deciding again moves the person to the end.
class Prirazeni
{
public:
    const Rozhodnuti *Najdi(int Osoba) const;
    void Uloz(const Rozhodnuti &R);
    void Vyprazdni()
    {
        m_polozky.clear();
        m_mista.clear();
    }
    const QList<Rozhodnuti> &Polozky() const { return m_polozky; }

private:
    QList<Rozhodnuti> m_polozky;
    // Where each person's decision stands in m_polozky: an import asks for every person's.
    QHash<int, qsizetype> m_mista;
};

// A customer that a search found for a web person; Predvybrat: the search picks it.
struct Kandidat
{
    QStringList Radek;   // Zakaz::Sloupec
    bool Predvybrat = false;
};

// A web person and the customers that may be them.
struct OsobaKPrirazeni
{
    QStringList Radek;   // Zakaz::Sloupec
    QList<Kandidat> Kandidati;
};

// The web person Id of a person snapshot (TabulkaOsob) and the customers found for it: by birth number,
// passport, identity card (in the passport field), name and birth date, exact matches, each
// search its customer with the lowest Inter, each customer once at its first search. Nothing
// when the person is no longer in the snapshot.
std::optional<OsobaKPrirazeni> NajdiKandidaty(Database &d, const QString &TabulkaOsob, int Id);

// Rejects an order: out of the snapshot and of W_Objednavka, and W_Prenos told (Typ 0), in one
// transaction. An order the transfer program has already removed is acknowledged all the same;
// one that another program has imported or rejected meanwhile only leaves the snapshot, and
// the text says so (empty when rejected).
QString ZrusObjednavku(Database &d, const QString &Suffix, int Id);

// What the clerk is told of an order that has left the staging since the snapshot was taken.
QString ObjednavkaVyrizena(int Id);

} // namespace Internet
