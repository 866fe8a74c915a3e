#include "DataSmlouvy.h"
#include "Database.h"
#include "Lib.h"

static ZajezdSmlouvy zajezd(const QSqlQuery &q)
{
    ZajezdSmlouvy z;
    z.inter = q.value("Inter").toInt();
    z.stat = q.value("Stat").toString().trimmed();
    z.ident = q.value("Ident").toString().trimmed();
    z.nazev = q.value("Nazev").toString();
    z.od = q.value("Od").toDate();
    z.do_ = q.value("Do").toDate();
    z.dny = q.value("Dny").toInt();
    z.volne = q.value("Volne").toInt();
    z.vlDoprava = q.value("VlDoprava").toInt() != 0;
    return z;
}

static const char *const SloupceZajezdu = "select Inter, Stat, Ident, Nazev, Od, \"do\", Dny, Volne, VlDoprava from K_Katalog ";

std::optional<ZajezdSmlouvy> NactiZajezd(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset(QString(SloupceZajezdu) + "where Inter=?", {Inter});
    if (!q.next())
        return std::nullopt;
    return zajezd(q);
}

QList<ZajezdSmlouvy> ZajezdyStatu(Database &d, const QString &Stat, const QDate &Od)
{
    QString sql = QString(SloupceZajezdu) + "where Stat=?";
    QVariantList hodnoty{Stat};
    if (Od.isValid()) {
        sql += " and Od>=?";
        hodnoty << Od;
    }
    QSqlQuery q = d.OpenRecordset(sql + " order by Ident", hodnoty);
    QList<ZajezdSmlouvy> out;
    while (q.next())
        out << zajezd(q);
    return out;
}

static QString tabulka(DruhPolozky Druh, bool Smlouvy)
{
    if (Smlouvy)
        return Druh == DruhPolozky::Cena ? "K_SmlouvaCeny" : "K_SmlouvaSlevy";
    return Druh == DruhPolozky::Cena ? "K_Cena" : "K_Sleva";
}

QList<PolozkaZajezdu> PolozkyZajezdu(Database &d, DruhPolozky Druh, int Zajezd)
{
    QSqlQuery q = d.OpenRecordset("select Ident, Popis, Cena1, Zaklad from " + tabulka(Druh, false) +
                                  " where InterKat=? order by Poradi", {Zajezd});
    QList<PolozkaZajezdu> out;
    while (q.next())
        out << PolozkaZajezdu{q.value(0).toInt(), q.value(1).toString(), Currency::fromVariant(q.value(2)),
                              q.value(3).toInt() != 0};
    return out;
}

QMap<int, QList<int>> PolozkySmlouvy(Database &d, DruhPolozky Druh, int Smlouva)
{
    QSqlQuery q = d.OpenRecordset("select InterZak, Ident from " + tabulka(Druh, true) +
                                  " where Inter=? order by Poradi", {Smlouva});
    QMap<int, QList<int>> out;
    while (q.next())
        out[q.value(0).toInt()] << q.value(1).toInt();
    return out;
}

TerminySplatnosti NactiTerminySplatnosti(Database &d)
{
    TerminySplatnosti t;
    QSqlQuery q = d.OpenRecordset("select SmlouvaZalohaS, SmlouvaZalohaSD, SmlouvaDoplatekS, SmlouvaDoplatekSD from S_Param");
    if (!q.next())
        return t;
    if (!q.value(0).isNull())
        t.zalohaDny = q.value(0).toInt();
    if (!q.value(1).isNull())
        t.zalohaPredZacatkem = q.value(1).toInt() != 0;
    if (!q.value(2).isNull())
        t.doplatekDny = q.value(2).toInt();
    if (!q.value(3).isNull())
        t.doplatekPredZacatkem = q.value(3).toInt() != 0;
    return t;
}

QDate NavrhSplatnosti(int Dny, bool PredZacatkem, const QDate &Dnes, const QDate &Zacatek)
{
    if (PredZacatkem)
        return Zacatek.isValid() ? Zacatek.addDays(-Dny) : QDate();
    return Dnes.addDays(Dny);
}

bool NaJineSmlouveZajezdu(Database &d, int Zajezd, int Zakaznik, int Smlouva)
{
    return d.Scalar("select count(*) from K_Smlouva s, K_SmlouvaCestujici c where s.Inter=c.Inter and s.InterZ=? "
                    "and c.InterZak=? and s.Inter<>?", {Zajezd, Zakaznik, Smlouva}).toInt() > 0;
}
