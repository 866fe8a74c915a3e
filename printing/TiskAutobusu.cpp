// The bus occupancy plan of a tour: its header, the driver's box and the 13 rows of five
// seat boxes of its bus layout, each with its seat number, the customer seated there and his
// boarding place.
#include "frmTisk.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "helpers/Prompt.h"
#include <QHash>

namespace {

// Everything is read before anything is drawn: the tour, the customer on each position, the bus
// layout, then names and boarding places keyed by customer number. A position from 1 to Pozic ties
// it together, since it indexes both the layout's seat numbers and the seated customers and gives
// the box its place in the grid. The drawing runs downwards through the shared PosY until the top
// of the grid is fixed, after which each box is placed by its position alone.
const int Pozic = 65;
const int VRade = 5;
// Five boxes with gaps of 1 starting at 2 end at 4 * 37 + 2 + 4 + 37 = 191, the right end of the
// line under the header; change them together.
const float SirkaMista = 37;
const float VyskaMista = 16;
const float Vyrez = 33;   // the widest a name or a boarding place may be

// The longest leading part of the text that fits the seat box, so that it stays centred in it.
QString Vyriznout(const CilTisku &c, const QString &text)
{
    QString s = text.trimmed();
    // The width depends on the font set at the moment, so the seat's font size must be set before
    // the call. A text that is empty or fits is not cut.
    while (!s.isEmpty() && c.TextWidth(s) > Vyrez)
        s.chop(1);
    return s;
}

} // namespace

void frmTisk::TiskniAutobus(CilTisku &pCil)
{
    const QString titulek = QStringLiteral("Tisk obsazení autobusu");
    CilTisku *c = &ZacniDokument(pCil, false);
    try {
        Database &d = db();
        QVariantList zajezd;
        {
            // The fields are kept by their order here and read below as zajezd.at(0) to at(4), so
            // a change of the SELECT must keep the indexes in step.
            QSqlQuery q = d.OpenRecordset(
                QStringLiteral("SELECT Stat, Ident, Nazev, Dopravce, Ridic FROM K_Katalog WHERE Inter = ?"), {m_inter});
            if (!q.next())
                throw KelvorError(Chyba::ZadnyRadek, QStringLiteral("K_Katalog"), QStringLiteral("Žádný aktuální záznam."));
            for (int i = 0; i < 5; ++i)
                zajezd << q.value(i);
        }
        int rozlozeni = 0;
        // One element more than there are positions, so that p from 1 to 65 indexes it directly;
        // element 0 stays unused.
        QList<int> sedi(Pozic + 1, 0);
        {
            QSqlQuery q = d.OpenRecordset(QStringLiteral("SELECT * FROM K_Autobus WHERE InterKat = ?"), {m_inter});
            // A tour with no seating yet is an ordinary case: the document is closed first, then
            // the user is told. A missing tour or layout row throws instead.
            if (!q.next()) {
                KonecDokumentu();
                Prompt::MsgBox(QStringLiteral("Údaje obsazení autobusu nebyly nalezeny"), Prompt::OkOnly,
                               Prompt::Exclamation, titulek);
                return;
            }
            rozlozeni = q.value(QStringLiteral("InterAut")).toInt();
            // A null field reads as 0, which the drawing loop takes for a free seat.
            for (int p = 1; p <= Pozic; ++p)
                sedi[p] = q.value(QStringLiteral("I%1").arg(p)).toInt();
        }
        QVariant typ;
        // The number printed in the box of each position; zero or less means that the layout has
        // no seat there.
        QList<int> sedadla(Pozic + 1, 0);
        {
            QSqlQuery q = d.OpenRecordset(QStringLiteral("SELECT * FROM S_Autobus WHERE Inter = ?"), {rozlozeni});
            if (!q.next())
                throw KelvorError(Chyba::ZadnyRadek, QStringLiteral("S_Autobus"), QStringLiteral("Žádný aktuální záznam."));
            typ = q.value(QStringLiteral("Typ"));
            for (int p = 1; p <= Pozic; ++p)
                sedadla[p] = q.value(QStringLiteral("I%1").arg(p)).toInt();
        }
        // The names of the seated, and their boarding places: each traveller's own on a contract
        // of the tour, else the one of the contract he holds.
        QHash<int, QString> jmena;
        {
            // One query fetches all the names: the IN list is built as a.I1 to a.I65 of the tour's
            // own seating row.
            QSqlQuery q = d.OpenRecordset(QStringLiteral(
                "SELECT z.Inter, z.Prijmeni, z.Jmeno FROM F_Zakaz z, K_Autobus a WHERE a.InterKat = ? AND z.Inter IN (")
                + [] {
                      QStringList sloupce;
                      for (int p = 1; p <= Pozic; ++p)
                          sloupce << QStringLiteral("a.I%1").arg(p);
                      return sloupce.join(QStringLiteral(", "));
                  }() + QLatin1Char(')'), {m_inter});
            while (q.next())
                jmena.insert(q.value(0).toInt(), TextHodnoty(q.value(1)) + QLatin1Char(' ') + TextHodnoty(q.value(2)));
        }
        // A seat whose traveller has left the tour, or its bus, prints empty.
        const QSet<int> autobusem = CestujiciAutobusem(d, m_inter);
        QHash<int, QString> nastupy;
        // The first place found for a customer stays, so the order of the two calls and of their
        // rows decides. A blank place is not stored; it would otherwise keep a later one from
        // being used.
        const auto nastup = [&](const QString &sql) {
            QSqlQuery q = d.OpenRecordset(sql, {m_inter});
            while (q.next()) {
                const QString misto = TextHodnoty(q.value(1)).trimmed();
                if (!misto.isEmpty() && !nastupy.contains(q.value(0).toInt()))
                    nastupy.insert(q.value(0).toInt(), misto);
            }
        };
        // Must run before the query on K_Smlouva alone, as the traveller's own place goes before
        // the contract's. For a traveller on more contracts the lowest s.Inter with a place wins.
        nastup(QStringLiteral("SELECT c.InterZak, c.NastMisto FROM K_SmlouvaCestujici c, K_Smlouva s "
                              "WHERE c.Inter = s.Inter AND s.InterZ = ? ORDER BY s.Inter, c.Poradi"));
        nastup(QStringLiteral("SELECT InterZak, Nastup FROM K_Smlouva WHERE InterZ = ? ORDER BY Inter"));

        c->setFontName(QStringLiteral("Arial"));
        c->setFontSize(15);
        TiskniText(*c, QStringLiteral("OBSAZENÍ AUTOBUSU"), 195 / 2.0f, 0, 5, true, 0, 2);
        c->setFontSize(10);
        const QVariant hlavicka[][2] = {
            {QStringLiteral("Autobus:"), TextHodnoty(typ).trimmed()},
            {QStringLiteral("Dopravce:"), TextHodnoty(zajezd.at(3)).trimmed()},
            {QStringLiteral("Zájezd č.:"), TextHodnoty(zajezd.at(0)).trimmed() + QStringLiteral(" - ")
                                               + TextHodnoty(zajezd.at(1)).trimmed()},
            {QStringLiteral("Místo:"), zajezd.at(2)},
        };
        // The first header line stands 10 under the title and the others 5 apart; the value has a
        // step of 0 to stay on its label's line.
        float krok = 10;
        for (const auto &radek : hlavicka) {
            TiskniText(*c, radek[0], 2, krok, -1, true);
            TiskniText(*c, radek[1], 22, 0, -1, true);
            krok = 5;
        }
        TiskniCaru(*c, 2, PosY + 5, 191, PosY + 5);

        c->setFontSize(9);
        PosY += 7;
        TiskniCaru(*c, 2, PosY, 77, PosY + 17, 0, true);
        // 39.5 is the middle of the driver's box, (2 + 77) / 2.
        TiskniText(*c, QStringLiteral("ŘIDIČ"), 39.5f, 0, PosY + 1, false, 0, 2);
        TiskniText(*c, zajezd.at(4), 39.5f, 7, -1, false, 0, 2);

        // Fixed before the loop, so that the texts printed in the boxes can't shift the rows under
        // them.
        const float G = PosY + 10;
        for (int p = 1; p <= Pozic; ++p) {
            // Nothing is drawn here, but the position keeps its space, so the other seats stay
            // where the layout has them.
            if (sedadla[p] <= 0)
                continue;
            // For p = 7 both column and row are 1: the box starts at 37 + 2 + 1 = 40, its top is G
            // + 18 and its middle 58.5.
            const int sloupec = (p - 1) % VRade;
            const int rada = (p - 1) / VRade;
            const float levy = sloupec * SirkaMista + 2 + sloupec;
            const float horni = rada * (VyskaMista + 1) + G + 1;
            const float stred = levy + SirkaMista / 2;
            TiskniCaru(*c, levy, horni, levy + SirkaMista, horni + VyskaMista, 0, true);
            TiskniText(*c, sedadla[p], stred, 0, horni + 1);
            // Tested only after the box and its number are drawn, so a free seat still shows on
            // the plan.
            const int k = sedi[p];
            if (k <= 0 || !autobusem.contains(k))
                continue;
            if (jmena.contains(k))
                TiskniText(*c, Vyriznout(*c, jmena.value(k)), stred, 0, horni + 7, false, 0, 2);
            if (nastupy.contains(k))
                TiskniText(*c, Vyriznout(*c, nastupy.value(k)), stred, 0, horni + 11, false, 0, 2);
        }
        KonecDokumentu();
    } catch (const std::exception &e) {
        ChybaDokumentu(e, QStringLiteral("Chyba při tisku cestovní smlouvy."));
    }
}
