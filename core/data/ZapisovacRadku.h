#pragma once
#include "gridcontrol/ZdrojRadku.h"
#include <QByteArray>
#include <QList>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QStringView>
#include <memory>
#include <optional>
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

// The rows of a query's result, written by ZapisovacRadku::zapis into blocks (BlokyRadku). The
// server's whole result is kept as it came and a row written when first read; on SQLite, which
// steps through its rows once, every row is written at once, and Prubeh told after each.
class ZdrojVysledku : public ZdrojRadku
{
public:
    // A row written at once that equals the one of Dosavadni (the rows read before) at its place,
    // or just past it, is that text again: a list read again takes no second copy of its rows.
    ZdrojVysledku(QSqlQuery q, std::vector<BunkaSeznamu> Bunky, const QList<QByteArray> &Dosavadni = {},
                  const PrubehCteni &Prubeh = {});
    // Whether the rows of q are written when first read (the server's whole result).
    static bool lzeOdlozit(const QSqlQuery &q);
    // The rows written at once, in the order read; none when they are written when first read.
    const QList<QByteArray> &radky() const { return m_radky; }
    int pocet() const override { return m_pocet; }
    QByteArray radek(int i) override;
    bool odlozeny() const override { return m_odlozeny; }
    std::optional<QByteArrayView> bunka(int i, int c) override;

private:
    QSqlQuery m_q;
    std::vector<BunkaSeznamu> m_bunky;
    std::unique_ptr<ZapisovacRadku> m_radek;
    BlokyRadku m_bloky;
    QList<QByteArray> m_radky;   // written at once
    int m_pocet = 0;
    bool m_odlozeny = false;
};
