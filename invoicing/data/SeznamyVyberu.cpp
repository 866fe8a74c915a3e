/*
 * Reads the rows for two pickers from the database as lists of text cells, found by position: the
 * order of each select must match its Sloupec enum in the header.
 */
#include "SeznamyVyberu.h"
#include "helpers/SqlText.h"
#include "core/data/Database.h"
#include <QSqlQuery>

namespace {

// A cell of the row; a fixed-width column (Char) comes padded from the server.
QString bunka(const QSqlQuery &q, int i, bool Pevna)
{
    if (q.value(i).isNull())
        return {};
    const QString t = q.value(i).toString();
    return Pevna ? t.trimmed() : t;
}

} // namespace

QList<QStringList> SeznamFirem(Database &d)
{
    // Inter after the name settles the order of companies that share a name.
    QSqlQuery q = d.OpenRecordset("select ICO, Nazev, Jmeno, DIC, Ulice, Mesto, PSC, Sleva, PredUcet, Ucet, KodB "
                                  "from F_Organ" + SeradPodle({d.cesky("Nazev"), "Inter"}));
    QList<QStringList> radky;
    while (q.next()) {
        QStringList r(VyberFirmy::PocetSloupcu);
        // These columns are trimmed; the others keep their spaces.
        for (int c = 0; c < VyberFirmy::PocetSloupcu; ++c)
            r[c] = bunka(q, c, c == VyberFirmy::PSC || c == VyberFirmy::PredUcet || c == VyberFirmy::KodB);
        radky << r;
    }
    return radky;
}

QList<QStringList> UctyMajitele(Database &d)
{
    QSqlQuery q = d.OpenRecordset("select PredUcet1, Ucet1, KodB1, Banka1, Iban1, Bic1, PredUcet2, Ucet2, KodB2, Banka2, "
                                  "Iban2, Bic2, PredUcet3, Ucet3, KodB3, Banka3, Iban3, Bic3 from F_Majitel");
    QList<QStringList> radky;
    // Without a row the list stays empty, not three blank accounts.
    if (!q.next())
        return radky;
    for (int n = 0; n < 3; ++n) {
        QStringList r(VyberUctu::PocetSloupcu);
        // The single row holds three runs of six columns: Ucet of the second account is 1 * 6 + 1
        // = 7, Ucet2.
        for (int c = 0; c < VyberUctu::PocetSloupcu; ++c)
            r[c] = bunka(q, n * VyberUctu::PocetSloupcu + c, c == VyberUctu::PredUcet || c == VyberUctu::KodB);
        radky << r;
    }
    return radky;
}
