/*
 * Gathers column values for one row and turns them into an UPDATE or INSERT with bound values. The
 * constructor resolves the table and key names through the schema, Nastav fills m_sloupce, and
 * Uprava and Vlozeni build their statements from that list and m_klic. Names enter the SQL text
 * only in the schema's spelling, values only as "?", so the list of values must keep the order of
 * the marks.
 */
#include "ZmenyRadku.h"
#include "Schema.h"
#include "helpers/Chyby.h"
#include <QStringList>

// The column's name as the schema declares it; anything else is refused before it reaches SQL.
static QString sloupecTabulky(const QString &Tabulka, const QString &Sloupec)
{
    const TabulkaDef *t = najdiTabulku(Tabulka);
    // An unknown table leaves s null as well, so both cases end in the one error below.
    const SloupecDef *s = t ? t->sloupec(Sloupec) : nullptr;
    if (!s)
        throw KelvorError(Chyba::Neplatne, "ZmenyRadku", QString("Neznámý sloupec: %1.%2").arg(Tabulka, Sloupec));
    return s->nazev;
}

// With an empty SloupecKlice the key list is empty and Klic is ignored; Uprava then writes no
// WHERE and its statement covers every row of the table.
ZmenyRadku::ZmenyRadku(const QString &Tabulka, const QString &SloupecKlice, const QVariant &Klic)
    : ZmenyRadku(Tabulka, SloupecKlice.isEmpty() ? QList<std::pair<QString, QVariant>>()
                                                 : QList<std::pair<QString, QVariant>>{{SloupecKlice, Klic}})
{
}

ZmenyRadku::ZmenyRadku(const QString &Tabulka, const QList<std::pair<QString, QVariant>> &Klic)
{
    const TabulkaDef *t = najdiTabulku(Tabulka);
    if (!t)
        throw KelvorError(Chyba::Neplatne, "ZmenyRadku", "Neznámá tabulka: " + Tabulka);
    // Set before the key is resolved, since sloupecTabulky looks the key columns up in m_tabulka.
    m_tabulka = t->nazev;
    for (const auto &[sloupec, hodnota] : Klic)
        m_klic.append({sloupecTabulky(m_tabulka, sloupec), hodnota});
}

void ZmenyRadku::Nastav(const QString &Sloupec, const QVariant &Hodnota)
{
    const QString s = sloupecTabulky(m_tabulka, Sloupec);
    // Qt would bind a null QString as NULL, so it becomes an empty text here. An invalid QVariant
    // has another type and passes unchanged.
    const bool prazdnyText = Hodnota.typeId() == QMetaType::QString && Hodnota.toString().isNull();
    const QVariant v = prazdnyText ? QVariant(QString("")) : Hodnota;
    // Both names come from the schema, so an exact comparison is enough. Replacing the value in
    // place keeps a column from standing twice in one statement.
    for (auto &[nazev, hodnota] : m_sloupce)
        if (nazev == s) {
            hodnota = v;
            return;
        }
    m_sloupce.append({s, v});
}

bool ZmenyRadku::Nastaveno(const QString &Sloupec) const
{
    // The name asked for is not resolved through the schema here, hence the comparison without
    // regard to case; an unknown name gives false, not an error.
    for (const auto &[nazev, hodnota] : m_sloupce)
        if (nazev.compare(Sloupec, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant ZmenyRadku::Hodnota(const QString &Sloupec) const
{
    for (const auto &[nazev, hodnota] : m_sloupce)
        if (nazev.compare(Sloupec, Qt::CaseInsensitive) == 0)
            return hodnota;
    return QVariant();
}

PrikazSql ZmenyRadku::Uprava(const Database &d) const
{
    if (m_sloupce.isEmpty())
        return {};
    QStringList sady;
    QVariantList hodnoty;
    for (const auto &[nazev, hodnota] : m_sloupce) {
        sady << d.quoteId(nazev) + "=?";
        hodnoty << hodnota;
    }
    // The key's values follow those of the SET part, as their marks do: A set to 1 with the key K
    // = 7 gives "SET A=? WHERE K=?" and the values 1, 7.
    QStringList podminky;
    for (const auto &[nazev, hodnota] : m_klic) {
        podminky << d.quoteId(nazev) + "=?";
        hodnoty << hodnota;
    }
    return {"UPDATE " + m_tabulka + " SET " + sady.join(", ") + (podminky.isEmpty() ? QString() : " WHERE " + podminky.join(" AND ")),
            hodnoty};
}

PrikazSql ZmenyRadku::Vlozeni(const Database &d) const
{
    QStringList nazvy, otazniky;
    QVariantList hodnoty;
    for (const auto &[nazev, hodnota] : m_sloupce) {
        nazvy << d.quoteId(nazev);
        hodnoty << hodnota;
    }
    // A key column that was also set by Nastav keeps the value set and is not named a second time.
    for (const auto &[nazev, hodnota] : m_klic)
        if (!Nastaveno(nazev)) {
            nazvy << d.quoteId(nazev);
            hodnoty << hodnota;
        }
    for (qsizetype i = 0; i < nazvy.size(); ++i)
        otazniky << "?";
    return {"INSERT INTO " + m_tabulka + " (" + nazvy.join(", ") + ") VALUES (" + otazniky.join(", ") + ")", hodnoty};
}

bool ZmenyRadku::Uloz(Database &d) const
{
    const PrikazSql p = Uprava(d);
    if (p.Sql.isEmpty())
        return true;
    d.Execute(p.Sql, p.Hodnoty);
    // Any count other than 0 passes as a row found.
    return d.RecordsAffected() != 0;
}
