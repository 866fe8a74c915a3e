#pragma once
#include "gridcontrol/ZdrojRadku.h"
#include <QByteArray>
#include <QList>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QStringView>
#include <span>
#include <vector>

class Currency;
class SurovyRadek;

// How a list writes one of its cells from the columns of its result. A list declares its cells
// once, in the order of its columns, and one writer (ZapisovacRadku::zapis) makes every row of them.
struct BunkaSeznamu
{
    enum Druh {
        Text,        // as QVariant::toString gives it; a null is empty
        Orezany,     // the same, trimmed as QString::trimmed
        Datum,       // a date as DatumZDat writes it, "dd.mm.yyyy"; empty for none
        Castka,      // an amount as Currency::toDisplay writes it; a null is empty
        CastkaText,  // an amount as Currency::toText writes it; a null is empty
        CastkaNula,  // as Castka, a null written as 0
        Storno,      // "S" for a value other than 0, else empty
        AnoNe,       // a tick: Zaskrtnuti::Ano for a value other than 0, else Zaskrtnuti::Ne
        Ano,         // Zaskrtnuti::Ano for a value other than 0, else empty
        Rozdil,      // the amount of Pole less that of Pole2, each rounded to hundredths as shown
                     // (Currency::naSetiny; a null is 0), as Currency::toDisplay writes it
    };
    Druh druh;
    int Pole;        // the result's column
    int Pole2 = -1;  // Rozdil: the column subtracted
};

// A row of a list written straight in UTF-8, as the grids keep their rows: the cells of the
// query's current row joined by tabs, each added in turn; a tab within a text is a blank
// (BunkaMrizky). A text, whole number or date is copied from the engine's row as it holds it
// (SurovyRadek; a date turned round), with no QVariant or QString made of it; any other value is
// written from its QVariant.
class ZapisovacRadku
{
public:
    explicit ZapisovacRadku(const QSqlQuery &q);
    const QSqlQuery &q() const { return m_q; }

    // The row of the query's current record, its cells as Bunky declares them.
    QByteArray zapis(std::span<const BunkaSeznamu> Bunky) { return napis(Bunky).toByteArray(); }
    // The same row in the writer's own buffer, valid until the next write.
    QByteArrayView napis(std::span<const BunkaSeznamu> Bunky);
    // Cell b of the query's current record alone, as zapis writes it; valid until the next write.
    QByteArrayView zapisBunky(const BunkaSeznamu &b);

    // Begins the row of the query's current record.
    void zacni() { m_radek.resize(0); m_prvni = true; }
    // Column i as QVariant::toString gives it, trimmed as QString::trimmed with Orezat; a null is
    // an empty cell.
    void text(int i, bool Orezat = false);
    // Column i, a date, as DatumZDat writes it ("dd.mm.yyyy"); empty for none.
    void datum(int i);
    // Column i as an amount, as Currency::fromVariant reads its value (a null is 0).
    Currency hodnotaCastky(int i) const;
    // An amount as Currency::toDisplay writes it; with Text, as Currency::toText.
    void castka(Currency c, bool Text = false);
    // Whether column i holds a value other than 0, as QVariant::toInt reads it.
    bool nenulova(int i) const;
    // Any other cell.
    void bunka(QStringView s);
    // The row at its own length, as the grid keeps it.
    QByteArray radek() const { return QByteArray(m_radek.constData(), m_radek.size()); }

private:
    void pridejBunku(const BunkaSeznamu &b);
    void dalsi();
    void pridej(QStringView s);
    void pridejAscii(QLatin1StringView s);
    void bezTabu(qsizetype Od);

    const QSqlQuery &m_q;
    const SurovyRadek *m_surovy; // the query's row as its engine holds it, or nullptr
    QByteArray m_radek;
    bool m_prvni = true;
    QStringEncoder m_utf8{QStringEncoder::Utf8};
};

// The rows of a query's result, each written by ZapisovacRadku::zapis into blocks (BlokyRadku) as
// it is read (on the server one at a time, Database::OpenSeznam), Prubeh told after each; the
// query is read to its end, or finished when Prubeh stops it, before the source is made.
class ZdrojVysledku : public ZdrojRadku
{
public:
    // A row that equals the one of Dosavadni (the rows read before) at its place, or just past it,
    // is that text again: a list read again takes no second copy of its rows.
    ZdrojVysledku(QSqlQuery q, const std::vector<BunkaSeznamu> &Bunky, const DosavadniRadky &Dosavadni = {},
                  const PrubehCteni &Prubeh = {});
    int pocet() const override { return int(m_radky.size()); }
    QByteArray radek(int i) override { return m_radky.value(i); }

private:
    BlokyRadku m_bloky;
    QList<QByteArray> m_radky;
};
