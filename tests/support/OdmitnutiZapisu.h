#pragma once
#include <QString>

class Database;

// A write the database refuses while this lives, on either engine, to show what a failing
// statement leaves behind: a statement of the kind Udalost ("insert", "update" or "delete")
// on Tabulka fails with the message Zprava for each row for which Podminka holds (SQL on the
// row's new. or old. columns that both engines read alike; empty: every row).
class OdmitnutiZapisu
{
public:
    OdmitnutiZapisu(Database &d, const QString &Tabulka, const QString &Udalost = QStringLiteral("insert"),
                    const QString &Podminka = {}, const QString &Zprava = QStringLiteral("odmítnuto"));
    ~OdmitnutiZapisu();
    OdmitnutiZapisu(const OdmitnutiZapisu &) = delete;
    OdmitnutiZapisu &operator=(const OdmitnutiZapisu &) = delete;

private:
    Database &m_d;
    QString m_jmeno;
};
