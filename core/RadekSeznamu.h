#pragma once
#include <QByteArray>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QStringView>

class Currency;
class PgSurovyVysledek;

// A row of a list written straight in UTF-8, as the grids keep their rows: the cells of the
// query's current row joined by tabs, each added in turn; a tab within a text is a blank
// (BunkaMrizky). A text, whole number or date that the
// server sent is copied from its result as it came (a date turned round), with no QVariant or
// QString made of it; any other value is written from its QVariant.
class RadekSeznamu
{
public:
    explicit RadekSeznamu(const QSqlQuery &q);
    const QSqlQuery &q() const { return m_q; }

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
    // Any other cell.
    void bunka(QStringView s);
    // The row at its own length, as the grid keeps it.
    QByteArray radek() const { return QByteArray(m_radek.constData(), m_radek.size()); }

private:
    void dalsi();
    void pridej(QStringView s);
    void bezTabu(qsizetype Od);

    const QSqlQuery &m_q;
    const PgSurovyVysledek *m_pg;
    QByteArray m_radek;
    bool m_prvni = true;
    QStringEncoder m_utf8{QStringEncoder::Utf8};
};
