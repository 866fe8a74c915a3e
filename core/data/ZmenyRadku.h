#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>
#include "Database.h"

// What a form's save writes of one stored row. A save names only the columns whose boxes or
// cells the clerk changed, and the columns computed from them; a column he did not change is not
// in the statement, so what another station stored in it meanwhile stays. Changed means edited:
// typed, clicked, chosen or committed, also back to the text the box showed, never that a text
// differs. A new record sets every column.
//
//     ZmenyRadku z("F_Zakaz", "Inter", klic);
//     m_pole.Zapis(z, txtJmeno, txtJmeno->text());            // only when the clerk edited it
//     z.Nastav("DatNarozeni", DatumDoDb(datum));             // a column computed from an edit
//     if (!z.Uloz(d)) throw ...;                            // the row is gone
//
// Tables and columns are names of the schema (Schema.h): any other raises KelvorError.
class ZmenyRadku
{
public:
    // Klic names the key column and its value; a table of one row (S_Param, F_Majitel) has none.
    explicit ZmenyRadku(const QString &Tabulka, const QString &SloupecKlice = QString(), const QVariant &Klic = QVariant());
    // A key of several columns, each with its value.
    ZmenyRadku(const QString &Tabulka, const QList<std::pair<QString, QVariant>> &Klic);

    // Sets a column to Hodnota (a null QString is an empty text); a second call replaces it.
    void Nastav(const QString &Sloupec, const QVariant &Hodnota);
    // The same when Zmeneno, else nothing.
    void Nastav(const QString &Sloupec, const QVariant &Hodnota, bool Zmeneno)
    {
        if (Zmeneno)
            Nastav(Sloupec, Hodnota);
    }

    bool Prazdne() const { return m_sloupce.isEmpty(); }
    bool Nastaveno(const QString &Sloupec) const;
    // The value set for a column, invalid when none is.
    QVariant Hodnota(const QString &Sloupec) const;

    // "UPDATE t SET a=?, b=? WHERE klic=?"; an empty Sql when no column is set.
    PrikazSql Uprava(const Database &d) const;
    // "INSERT INTO t (a, b, klic) VALUES (?, ?, ?)" of the columns set and the key.
    PrikazSql Vlozeni(const Database &d) const;
    // Runs Uprava: nothing is sent when no column is set. False when it was sent and found no
    // row (another station deleted it).
    bool Uloz(Database &d) const;

private:
    QString m_tabulka;
    QList<std::pair<QString, QVariant>> m_klic, m_sloupce;
};
