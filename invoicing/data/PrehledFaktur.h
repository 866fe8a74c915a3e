#pragma once
#include "gridcontrol/ZdrojRadku.h"
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
class ZdrojVysledku;

// What the invoice overview reads and does with whole invoices: its list of F_VyfA, the
// delete of an invoice not yet issued and the copy of an invoice as a new one.
namespace PrehledFaktur {

// The overview's columns in their order; Inter and TypFa are kept out of sight.
enum Sloupec {
    Rok, Faktura, Kc, KcDan, Zaplaceno, Zbyva, Skupina, Nazev, DVystav, DSplat, DDan, Pozn, FUhrady, Smlouva,
    KS, ZpDopravy, Prijemce, ICO, DIC, Ulice, Mesto, PSC, Inter, TypFa, PocetSloupcu
};

// How a column's value is written, sorted and compared in a filter.
enum class DruhSloupce { Text, Cislo, Castka, Datum };

struct SloupecPrehledu
{
    const char *Popis;   // the caption; empty for the hidden columns
    int Sirka;           // twips
    const char *Pole;    // the F_VyfA column or the expression behind the cell
    DruhSloupce Druh;
};

// The columns, in the order of Sloupec.
extern const SloupecPrehledu Sloupce[PocetSloupcu];

// Which invoices the list holds: those of one year or of all years, and within them those
// meeting a filter condition (SQL built of literals only; empty for none).
struct Rozsah
{
    bool VsechnyRoky = false;
    int RokSeznamu = 0;
    QString Podminka;
};

// The list's SQL condition as the list print takes it: "rok=2026", the filter in
// parentheses after it ("rok=2026 and (...)"); empty for all years without a filter.
QString Formule(const Rozsah &r);

// The rows of the list, each the cells of Sloupec joined by tabs, in UTF-8 as the grid holds
// them: amounts "#0.00", dates "dd.mm.yyyy", "Zbývá uhradit" the difference of the two amounts
// as shown. Newest issue date first; under a filter by company name in Czech order. Read as a
// list (Database::OpenSeznam), each row written as it comes (ZdrojVysledku): a row equal to the
// one of Dosavadni (the rows read before) at its place, or just past it, is that text again, so a
// list read again takes no second copy of its rows.
std::shared_ptr<ZdrojVysledku> NactiPrehled(Database &d, const Rozsah &r, const DosavadniRadky &Dosavadni = {});
// Whether the list would hold any invoice.
bool MaFaktury(Database &d, const Rozsah &r);

// Deletes the invoice Inter (lines and header) in one transaction, while it is there and
// not issued; else raises KelvorError saying why, nothing deleted.
void SmazFakturu(Database &d, int Inter);

// Copies the invoice Inter with its lines as a new invoice not yet issued (the number one
// blank) of the year of Dnes: issued and taxable on Dnes, due 14 days later, nothing paid,
// no advance. Returns its key. In one transaction: when the invoice is gone or a statement
// fails, KelvorError is raised and nothing is written.
int KopirujFakturu(Database &d, int Inter, const QDate &Dnes);

// The text of an invoice's record lock between stations (ZaberFunkci), which the overview's
// update, copy and delete and the editor take alike. Its code, the invoice's key, tells the
// invoice; the number stays out of it, as an issue or a number typed and saved changes it while
// the lock is held, and a station that looked the lock up by the number it read would miss it.
inline constexpr const char *ZamekFaktury = "Akt.faktury -";

// Deletes the invoice Inter (SmazFakturu) under its record lock, taken and given back here
// unless this station holds it already, so that no invoice is deleted under an editor. False,
// with nothing deleted, when a station holds it: Odmitnuti says who. OtevrenaZde is asked when
// this station holds the lock already: whether its own editor has the invoice open.
bool SmazFakturuPodZamkem(Database &d, int Inter, QString &Odmitnuti, const std::function<bool()> &OtevrenaZde);

} // namespace PrehledFaktur
