/*
 * Chooses the recipients of a printed document and words the greeting and name for each. The label
 * printing runs the query for its selection first, then walks the rows and passes their fields to
 * the two text helpers. Nothing is kept between calls.
 */
#include "Adresy.h"
#include "core/data/Database.h"
#include "helpers/SqlText.h"

namespace {

// A blank filter gives no clause at all, so the whole table is listed.
QString Podminka(const QString &Where)
{
    return Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + Where + QLatin1Char(')');
}

} // namespace

QSqlQuery VyberAdresatu(Database &d, Adresati Vyber, int Inter, const QString &Where)
{
    // Equal names follow their key, so that each engine lists them alike.
    const QString osoby = SeradPodle({d.cesky(QStringLiteral("F_Zakaz.Prijmeni")), d.cesky(QStringLiteral("F_Zakaz.Jmeno")),
                                      QStringLiteral("F_Zakaz.Inter")});
    switch (Vyber) {
    // Inter is the key of a tour here, matched through the contracts' InterZ.
    case Adresati::Cestujici:
        return d.OpenRecordset(QStringLiteral(
            "SELECT F_Zakaz.* FROM F_Zakaz, K_SmlouvaCestujici, K_Smlouva WHERE F_Zakaz.Inter = K_SmlouvaCestujici.InterZak "
            "AND K_SmlouvaCestujici.Inter = K_Smlouva.Inter AND K_Smlouva.InterZ = ?") + osoby, {Inter});
    case Adresati::Drzitele:
        return d.OpenRecordset(QStringLiteral(
            "SELECT F_Zakaz.* FROM F_Zakaz, K_Smlouva WHERE F_Zakaz.Inter = K_Smlouva.InterZak AND K_Smlouva.InterZ = ?")
            + osoby, {Inter});
    case Adresati::Zakaznici:
        return d.OpenRecordset(QStringLiteral("SELECT * FROM F_Zakaz") + Podminka(Where) + osoby);
    case Adresati::Firmy:
        return d.OpenRecordset(QStringLiteral("SELECT * FROM F_Organ") + Podminka(Where)
                               + SeradPodle({d.cesky(QStringLiteral("Nazev")), QStringLiteral("Inter")}));
    case Adresati::PodleRC: {
        // A traveller without a birth number brings only himself.
        const QString cestujici = QStringLiteral(
            "FROM F_Zakaz, K_SmlouvaCestujici, K_Smlouva, K_Katalog WHERE F_Zakaz.Inter = K_SmlouvaCestujici.InterZak "
            "AND K_SmlouvaCestujici.Inter = K_Smlouva.Inter AND K_Smlouva.InterZ = K_Katalog.Inter")
            + (Where.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + Where + QLatin1Char(')'));
        // IN lists a customer once, however many matching contracts he is on. The second branch
        // adds other customers with the same birth number, and TRIM keeps blank numbers from
        // matching each other. The filter stands in both subqueries; its brackets keep an OR
        // inside it from bypassing the joins.
        return d.OpenRecordset(
            QStringLiteral("SELECT z.* FROM F_Zakaz z WHERE z.Inter IN (SELECT F_Zakaz.Inter ") + cestujici
            + QStringLiteral(") OR (TRIM(z.RCislo) <> '' AND z.RCislo IN (SELECT F_Zakaz.RCislo ") + cestujici
            + QStringLiteral("))")
            + SeradPodle({d.cesky(QStringLiteral("z.Prijmeni")), d.cesky(QStringLiteral("z.Jmeno")), QStringLiteral("z.Inter")}));
    }
    // Leaves the switch for the query below it, where Inter is the key of a single F_VyfA row.
    case Adresati::Faktura:
        break;
    }
    return d.OpenRecordset(QStringLiteral("SELECT * FROM F_VyfA WHERE Inter = ?"), {Inter});
}

QString Osloveni(const QVariant &RCislo)
{
    const QString rc = RCislo.toString().trimmed();
    if (rc.size() < 6)
        return {};
    // Birth numbers add 50 to a woman's month, so the third character decides: 905723 has '5' and
    // gives "Vážená paní", 900723 has '0' and gives "Vážený pan".
    const QChar treti = rc.at(2);
    return treti >= QLatin1Char('5') && treti <= QLatin1Char('9') ? QStringLiteral("Vážená paní") : QStringLiteral("Vážený pan");
}

QString JmenoOsoby(const QVariant &Titul, const QVariant &Jmeno, const QVariant &Prijmeni)
{
    const QString titul = Titul.toString().trimmed();
    // The title brings its own space, so a person without one gets no leading gap from it.
    return (titul.isEmpty() ? QString() : titul + QLatin1Char(' ')) + Jmeno.toString().trimmed() + QLatin1Char(' ')
           + Prijmeni.toString().trimmed();
}
