// The payments overview of a tour: every contract with its price, deposit, paid sum and
// balance, and beside and under it the receipts paid on it, over as many pages as needed.
#include "core/data/CteniPoli.h"
#include "frmTisk.h"
#include "helpers/Clock.h"
#include "helpers/Currency.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "helpers/Prompt.h"
#include "helpers/SqlText.h"
#include <QHash>
#include <QSqlRecord>

namespace {

// Loads the contracts in print order, hangs each receipt on its contract, and then draws line by
// line. Three lambdas share the current page c and its number: one draws the heading, one the
// footer, and one breaks the page by calling both around DalsiStrana. The break is tested after a
// line is drawn, so the space between this limit and the footer's line at 270 must hold whatever
// the last line needs.
const float Spodek = 262;   // a line that ends below this closes its page

// Filled by position from the receipts query, so the order of the fields must follow its columns.
// The values stay variants so that a null can be told from zero when printed.
struct Prijem
{
    QVariant Jmeno;
    QVariant Doklad;
    QVariant VS;
    QVariant Kc;
};

// Also filled by position, from the second column of the contracts query on; platby starts empty
// and is filled by the receipts query.
struct SmlouvaZajezdu
{
    QVariant Ident;
    QVariant Cena;
    QVariant ZalohaKc;
    QVariant Platba;
    QVariant DoplatekKc;
    QVariant CK;
    QList<Prijem> platby;
};

// "#0.00"; an amount that is not there prints nothing.
QString Castka(const QVariant &v)
{
    return v.isNull() ? QString() : Currency::fromVariant(v).toDisplay();
}

QString Doklad(const QVariant &v)
{
    // Must come first: a null would read as 0 and print as "Var.symb.".
    if (v.isNull())
        return {};
    const int n = v.toInt();
    if (n == -1)
        return QStringLiteral("Bez dokl.");
    if (n == 0)
        return QStringLiteral("Var.symb.");
    // Negative numbers other than -1 print nothing.
    return n > 0 ? QString::number(n) : QString();
}

} // namespace

void frmTisk::TiskniPlatby(CilTisku &pCil)
{
    CilTisku *c = &ZacniDokument(pCil, true);
    try {
        Database &d = db();
        // The contracts by number, each with its receipts by date and document. A reversed receipt
        // that converted data still link to their contract is not one of its payments.
        QList<SmlouvaZajezdu> smlouvy;
        // From a contract's Inter to its index in smlouvy, which stays valid while the list grows,
        // as a pointer into it might not.
        QHash<int, qsizetype> poradi;
        {
            QSqlQuery q = d.OpenRecordset(QStringLiteral(
                "SELECT Inter, Ident, Cena, ZalohaKc, Platba, DoplatekKc, CK FROM K_Smlouva WHERE InterZ = ?")
                + SeradPodle({QStringLiteral("Ident"), QStringLiteral("Inter")}), {m_inter});
            while (q.next()) {
                // Taken before the append, when the size is still the index the new contract will
                // get.
                poradi.insert(q.value(0).toInt(), smlouvy.size());
                smlouvy.append({q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), {}});
            }
        }
        if (smlouvy.isEmpty()) {
            KonecDokumentu();
            Prompt::MsgBox(QStringLiteral("Nebyly nalezeny potřebné informace pro tisk dokladu"), Prompt::OkOnly,
                           Prompt::Exclamation, windowTitle());
            return;
        }
        {
            // The same condition on InterZ as for the contracts lets each receipt find its
            // contract in poradi. COALESCE keeps the receipts whose Storno is null.
            QSqlQuery q = d.OpenRecordset(QStringLiteral(
                "SELECT p.InterS, p.Jmeno, p.Doklad, p.VS, p.Kc FROM F_PrijDokl p, K_Smlouva s "
                "WHERE p.InterS = s.Inter AND s.InterZ = ? AND COALESCE(p.Storno, 0) = 0")
                + SeradPodle({QStringLiteral("p.InterS"), QStringLiteral("p.Datum"), QStringLiteral("p.Doklad"),
                              QStringLiteral("p.Inter")}), {m_inter});
            while (q.next())
                smlouvy[poradi.value(q.value(0).toInt())].platby.append({q.value(1), q.value(2), q.value(3), q.value(4)});
        }
        QString zajezd;
        {
            QSqlQuery q = d.OpenRecordset(QStringLiteral("SELECT Stat, Ident, Nazev FROM K_Katalog WHERE Inter = ?"), {m_inter});
            if (!q.next())
                throw KelvorError(Chyba::ZadnyRadek, QStringLiteral("K_Katalog"), QStringLiteral("Žádný aktuální záznam."));
            zajezd = TextHodnoty(q.value(0)).trimmed() + QStringLiteral(" - ") + TextHodnoty(q.value(1)).trimmed()
                     + QStringLiteral("      ") + TextHodnoty(q.value(2));
        }
        const QString kancelar = TextHodnoty(d.Scalar(QStringLiteral("SELECT Nazev FROM F_Majitel")));
        // Read once, so that all pages bear the same date even when printing runs past midnight.
        const QString dnes = TextData(Clock::today());

        // Captures c by reference, so after a break it draws on the new page.
        auto zahlavi = [&] {
            c->setFontSize(10);
            TiskniText(*c, QStringLiteral("Přehled plateb zákazníků"), 5, 0, 10, true);
            TiskniText(*c, zajezd, 195, 0, -1, true, 0, 1);
            c->setFontSize(9);
            // The rows below repeat these positions and alignments as plain numbers: an amount
            // ends at its x, as Cena at 35, other texts start there. Move a column in both places.
            const struct { const char *text; float x; int zarovnani; } sloupce[] = {
                {"Smlouva", 5, 0}, {"Cena", 35, 1}, {"Záloha", 55, 1}, {"Platba", 75, 1}, {"Doplatek", 95, 1},
                {"Prov.CK", 97, 0}, {"Jméno", 110, 0}, {"P.doklad", 135, 0}, {"Var.symbol", 155, 0},
                {"Částka", 195, 1}};
            // Only the first caption steps down; the rest stay on its line.
            float krok = 10;
            for (const auto &s : sloupce) {
                TiskniText(*c, QString::fromUtf8(s.text), s.x, krok, -1, false, 0, s.zarovnani);
                krok = 0;
            }
            TiskniCaru(*c, 5, PosY + 4, 195, PosY + 4);
        };
        int strana = 1;
        auto paticka = [&] {
            c->setFontSize(8);
            TiskniCaru(*c, 5, 270, 195, 270);
            TiskniText(*c, QStringLiteral("Strana ") + QString::number(strana), 95, 0, 271, false, 0, 2);
            TiskniText(*c, kancelar, 5, 0, 273);
            TiskniText(*c, dnes, 195, 0, 273, false, 0, 1);
        };
        // The line just drawn ends the page unless it is the document's last.
        auto zlom = [&](bool posledni) {
            // A line ending at exactly 262 still lets another follow. After the last line there is
            // no break, as it would leave a page with a heading and no rows.
            if (posledni || c->CurrentY <= Spodek)
                return;
            // The footer goes first, while c is still the full page and strana its number.
            paticka();
            c = &DalsiStrana();
            ++strana;
            zahlavi();
        };

        zahlavi();
        for (qsizetype i = 0; i < smlouvy.size(); ++i) {
            const SmlouvaZajezdu &s = smlouvy.at(i);
            const bool posledniSmlouva = i + 1 == smlouvy.size();
            c->setFontSize(9);
            // The step of 6 sets a contract apart from the line above; the other values step by 0
            // to stay beside it.
            TiskniText(*c, s.Ident, 5, 6, -1);
            TiskniText(*c, Castka(s.Cena), 35, 0, -1, false, 0, 1);
            TiskniText(*c, Castka(s.ZalohaKc), 55, 0, -1, false, 0, 1);
            TiskniText(*c, Castka(s.Platba), 75, 0, -1, false, 0, 1);
            TiskniText(*c, Castka(s.DoplatekKc), 95, 0, -1, false, 0, 1);
            TiskniText(*c, s.CK, 97, 0, -1);
            // The first receipt stands on the contract's own line and each further one 4 lower, so
            // three receipts take up 8 more. After a break the rest go on under the new heading
            // without the contract's values.
            float krok = 0;
            for (qsizetype j = 0; j < s.platby.size(); ++j) {
                const Prijem &p = s.platby.at(j);
                c->setFontSize(9);
                // The 25 is the room from the name column at 110 to the document column at 135.
                TiskniText(*c, p.Jmeno, 110, krok, -1, false, 0, 0, 25);
                TiskniText(*c, Doklad(p.Doklad), 135, 0, -1);
                TiskniText(*c, p.VS, 155, 0, -1);
                TiskniText(*c, Castka(p.Kc), 195, 0, -1, false, 0, 1);
                krok = 4;
                // Both must be last: the final receipt of an earlier contract may still need a new
                // page for the next one.
                zlom(posledniSmlouva && j + 1 == s.platby.size());
            }
            // The loop above didn't run for this contract, so its line is tested for the page's
            // end here.
            if (s.platby.isEmpty())
                zlom(posledniSmlouva);
        }
        // The last page gets its footer here, since zlom never closes it.
        paticka();
        KonecDokumentu();
    } catch (const std::exception &e) {
        ChybaDokumentu(e, QStringLiteral("Chyba při tisku."));
    }
}
