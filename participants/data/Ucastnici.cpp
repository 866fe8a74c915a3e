#include "Ucastnici.h"
#include "core/data/HodnotyDb.h"
#include "core/data/ZapisovacRadku.h"
#include "customers/data/Zakaznici.h"
#include "helpers/CteniBunek.h"
#include "helpers/Currency.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>
#include <QTextBoundaryFinder>

using namespace Ucastnici;

QSqlQuery OtevriUcastniky(Database &d, int Zajezd, const QString &Podminka)
{
    // Left joins keep a contract without travellers, or whose customer is gone, in every list;
    // the condition in parentheses keeps an OR of the grid within the tour.
    QString sql = "select S.Inter, S.InterZak, S.Ident, S.VS, "
                  "coalesce(A.Prijmeni, '') || ' ' || coalesce(A.Jmeno, ''), S.Cena, S.ZalohaKc, S.Platba, S.DoplatekKc, "
                  "case when C.Inter is null then '' else coalesce(B.Prijmeni, '') || ' ' || coalesce(B.Jmeno, '') end, "
                  "B.RCislo, C.Skupina, C.InterZak, C.Poradi, B.Ulice, B.Mesto, B.Psc, B.Pas, B.Telefon "
                  "from ((K_Smlouva S left join K_SmlouvaCestujici C on S.Inter=C.Inter) "
                  "left join F_Zakaz A on S.InterZak=A.Inter) left join F_Zakaz B on C.InterZak=B.Inter "
                  "where S.InterZ=?";
    if (!Podminka.isEmpty())
        sql += " and (" + Podminka + ")";
    sql += SeradPodle({"S.Inter", "C.Poradi"});
    return d.OpenRecordset(sql, {Zajezd});
}

std::vector<BunkaSeznamu> BunkyUcastniku()
{
    std::vector<BunkaSeznamu> b;
    for (int c = 0; c < PocetSloupcu; ++c) {
        if (c >= Cena && c <= Doplatek)
            b.push_back({BunkaSeznamu::CastkaText, c});
        else
            // A leader or traveller without a customer row shows no name.
            b.push_back({c == Vedouci || c == Cestujici ? BunkaSeznamu::Orezany : BunkaSeznamu::Text, c});
    }
    return b;
}

QList<CestujiciSeznamu> NactiCestujiciSeznamu(Database &d, int Zajezd)
{
    QSqlQuery q = d.OpenRecordset("select Z.Prijmeni, Z.Jmeno, Z.DatNarozeni, Z.RCislo from K_Smlouva S "
                                  "join K_SmlouvaCestujici C on C.Inter=S.Inter join F_Zakaz Z on Z.Inter=C.InterZak "
                                  "where S.InterZ=?" + SeradPodle({d.cesky("Z.Prijmeni"), d.cesky("Z.Jmeno"), "Z.Inter"}),
                                  {Zajezd});
    QList<CestujiciSeznamu> out;
    while (q.next())
        out << CestujiciSeznamu{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), DatumZDb(q.value(2)),
                                q.value(3).toString().trimmed()};
    return out;
}

QString NazevCestovniKancelare(Database &d)
{
    return d.Scalar("select Nazev from F_Majitel").toString().trimmed();
}

namespace {

// A value in a column of Sirka characters: on one line, trimmed, cut to the width and filled with
// blanks. Characters are counted as code points, so a character outside the Basic Multilingual
// Plane (two UTF-16 units) takes one place; the cut falls at the end of a character as the clerk
// sees it, so a letter keeps its combining marks and is never cut in two.
QString sloupec(const QString &Text, int Sirka)
{
    const QString t = JednoradkovyText(Text).trimmed();
    QTextBoundaryFinder hranice(QTextBoundaryFinder::Grapheme, t);
    qsizetype konec = 0;
    int znaku = 0;
    for (qsizetype dalsi = hranice.toNextBoundary(); dalsi > 0; dalsi = hranice.toNextBoundary()) {
        const int kolik = int(QStringView(t).sliced(konec, dalsi - konec).toUcs4().size());
        if (znaku + kolik > Sirka)
            break;
        znaku += kolik;
        konec = dalsi;
    }
    return t.left(konec) + QString(Sirka - znaku, u' ');
}

} // namespace

QString TextSeznamuUcastniku(const QString &NazevCK, const HlavickaZajezdu &Hlavicka,
                             const QList<CestujiciSeznamu> &Cestujici)
{
    const QString konec = "\r\n";
    QString t = JednoradkovyText(NazevCK).trimmed() + konec + konec;
    t += "SEZNAM ÚČASTNÍKŮ ZÁJEZDU " + Hlavicka.stat + "-" + Hlavicka.kod + "    " + JednoradkovyText(Hlavicka.nazev)
         + konec;
    t += "Termín od " + Hlavicka.od + " do " + Hlavicka.do_ + konec + konec;
    t += sloupec("Příjmení", 30) + sloupec("Jméno", 20) + sloupec("Dat.narození", 14) + sloupec("Rodné číslo", 13) + konec;
    t += QString(75, '-') + konec;
    for (const CestujiciSeznamu &c : Cestujici)
        t += sloupec(c.prijmeni, 30) + sloupec(c.jmeno, 20) + sloupec(c.datNarozeni.toString("dd.MM.yyyy"), 14)
             + sloupec(c.rcislo, 16) + konec;
    return t;
}

bool MaUbytovani(Database &d, int Zajezd)
{
    return d.Scalar("select count(*) from K_Ubytovani where InterKat=?", {Zajezd}).toInt() > 0;
}
