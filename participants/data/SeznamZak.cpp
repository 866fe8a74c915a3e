/*
 * Queries the list of travellers with their contracts and tours, and turns each row into text for
 * the grid. The list and the existence test share the same joins and the same condition, so they
 * agree on which rows belong. The select list, the column constants and the cells of
 * BunkySeznamuZak must keep one order, because a cell finds its value by column index.
 */
#include "SeznamZak.h"
#include "customers/data/Zakaznici.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>

using namespace SeznamZak;

namespace {

// In the order of the columns.
const char *const Pole =
    "select f_zakaz.inter, k_katalog.inter, f_zakaz.prijmeni, f_zakaz.jmeno, f_zakaz.rcislo, f_zakaz.pas, "
    "k_smlouvacestujici.cena, k_smlouva.vldoprava, k_smlouva.ident, k_smlouvacestujici.skupina, k_katalog.stat, "
    "k_katalog.ident, k_katalog.nazev, k_katalog.od, k_katalog.\"do\", k_katalog.ubytod, k_katalog.ubytdo, "
    "f_zakaz.ulice, f_zakaz.mesto, f_zakaz.psc, f_zakaz.telefon, f_zakaz.rok0, f_zakaz.rok1, f_zakaz.rok2, "
    "f_zakaz.rok3, f_zakaz.rok4, f_zakaz.rok5, f_zakaz.rok6, f_zakaz.rok7, f_zakaz.rok8, f_zakaz.rok9 ";

// Ends in "and ", so a condition has to follow; PodminkaSeznamuZak supplies at least the test of
// the tour's kind.
const char *const Spojeni =
    "from f_zakaz, k_smlouvacestujici, k_smlouva, k_katalog "
    "where f_zakaz.inter=k_smlouvacestujici.interzak and k_smlouvacestujici.inter=k_smlouva.inter and "
    "k_smlouva.interz=k_katalog.inter and ";

} // namespace

// Podminka goes into the SQL as it is, so it must be a valid condition on the tables joined in
// Spojeni. A blank one leaves just the kind.
QString PodminkaSeznamuZak(bool Provizni, const QString &Podminka)
{
    QString p = "k_katalog.typ=" + CSQL(Provizni ? "P" : "Z");
    // The parentheses keep an OR of the grid within the kind.
    if (!Podminka.trimmed().isEmpty())
        p += " AND (" + Podminka + ")";
    return p;
}

// Names sort by the database's Czech ordering; the tour, the contract and the traveller's order on
// it settle equal names.
QSqlQuery OtevriSeznamZak(Database &d, bool Provizni, const QString &Podminka)
{
    return d.OpenRecordset(QString(Pole) + Spojeni + PodminkaSeznamuZak(Provizni, Podminka) +
                           SeradPodle({d.cesky("f_zakaz.prijmeni"), d.cesky("f_zakaz.jmeno"), "k_katalog.ident",
                                       "k_smlouvacestujici.inter", "k_smlouvacestujici.poradi"}));
}

// Needs no sorting or columns, as one fetched row already answers the question.
bool NajdeSeznamZak(Database &d, bool Provizni, const QString &Podminka)
{
    return d.OpenRecordset(QString("select 1 ") + Spojeni + PodminkaSeznamuZak(Provizni, Podminka)).next();
}

std::vector<BunkaSeznamu> BunkySeznamuZak()
{
    // The list has tens of thousands of rows: each is written straight from the engine's row.
    std::vector<BunkaSeznamu> b;
    for (int c = InterZak; c < PocetSloupcu; ++c) {
        switch (c) {
        case Od: case Do: case UbytOd: case UbytDo: b.push_back({BunkaSeznamu::Datum, c}); break;
        case Cena: b.push_back({BunkaSeznamu::CastkaText, c}); break;
        case VlDoprava: b.push_back({BunkaSeznamu::AnoNe, c}); break;
        // Relies on the Rok columns being the last ones: from Rok0 on, each column becomes an Ano
        // cell, and the remaining ones are plain text.
        default: b.push_back({c >= Rok0 ? BunkaSeznamu::Ano : BunkaSeznamu::Text, c});
        }
    }
    return b;
}

// q must stand on a row of OtevriSeznamZak. The writer yields UTF-8, which is decoded here for
// callers that need a QString.
QString RadekSeznamuZak(const QSqlQuery &q)
{
    return QString::fromUtf8(ZapisovacRadku(q).zapis(BunkySeznamuZak()));
}
