#include "PrehledFaktur.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "core/data/ZapisovacRadku.h"
#include "core/data/Session.h"
#include "core/data/ZamkyStanic.h"
#include "helpers/Lib.h"
#include "helpers/Currency.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>

namespace PrehledFaktur {

const SloupecPrehledu Sloupce[PocetSloupcu] = {
    {"Rok", 550, "rok", DruhSloupce::Cislo},
    {"Faktura", 1200, "faktura", DruhSloupce::Text},
    {"Částka", 1300, "kc", DruhSloupce::Castka},
    {"Daň", 1300, "kcdan", DruhSloupce::Castka},
    {"Zaplaceno", 1300, "zaplaceno", DruhSloupce::Castka},
    // The difference of the two amounts as shown, rounded half away from zero to hundredths each
    // (Currency::naSetiny), so that a filter selects by what the cell shows. SQLite keeps amounts
    // as reals: each is counted in whole ten-thousandths first, and rounded in whole numbers.
    {"Zbývá uhradit", 1300,
     "((CAST(round(COALESCE(kc,0)*10000) AS BIGINT)+CASE WHEN kc<0 THEN -50 ELSE 50 END)/100"
     "-(CAST(round(COALESCE(zaplaceno,0)*10000) AS BIGINT)+CASE WHEN zaplaceno<0 THEN -50 ELSE 50 END)/100)/100.0",
     DruhSloupce::Castka},
    {"Skupina", 800, "skupina", DruhSloupce::Text},
    {"Název firmy", 4000, "nazev", DruhSloupce::Text},
    {"Vystavení", 1200, "dvystav", DruhSloupce::Datum},
    {"Splatnost", 1200, "dsplat", DruhSloupce::Datum},
    {"DUZP", 1200, "ddan", DruhSloupce::Datum},
    {"Poznámka", 5500, "pozn", DruhSloupce::Text},
    {"Forma úhrady", 2500, "fuhrady", DruhSloupce::Text},
    {"Objednávka", 1300, "smlouva", DruhSloupce::Text},
    {"KS", 800, "ks", DruhSloupce::Text},
    {"Zp.dopravy", 4000, "zpdopravy", DruhSloupce::Text},
    {"Příjemce", 4000, "prijemce", DruhSloupce::Text},
    {"IČO", 1200, "ico", DruhSloupce::Text},
    {"DIČ", 1500, "dic", DruhSloupce::Text},
    {"Ulice", 4000, "ulice", DruhSloupce::Text},
    {"Město", 4000, "mesto", DruhSloupce::Text},
    {"PSČ", 700, "psc", DruhSloupce::Text},
    {"", 0, "inter", DruhSloupce::Cislo},
    {"", 0, "typfa", DruhSloupce::Text},
};

namespace {

// The condition of the list and its bound year.
QString podminka(const Rozsah &r, QVariantList &Hodnoty)
{
    QStringList casti;
    if (!r.VsechnyRoky) {
        casti << "rok=?";
        Hodnoty << r.RokSeznamu;
    }
    if (!r.Podminka.isEmpty())
        casti << "(" + r.Podminka + ")";
    return casti.isEmpty() ? QString() : " where " + casti.join(" and ");
}

} // namespace

QString Formule(const Rozsah &r)
{
    QStringList casti;
    if (!r.VsechnyRoky)
        casti << "rok=" + QString::number(r.RokSeznamu);
    if (!r.Podminka.isEmpty())
        casti << "(" + r.Podminka + ")";
    return casti.join(" and ");
}

std::shared_ptr<ZdrojVysledku> NactiPrehled(Database &d, const Rozsah &r, const DosavadniRadky &Dosavadni)
{
    // Every column but the computed balance, in the order of Sloupec; the cells of all of them.
    QStringList pole;
    std::vector<BunkaSeznamu> bunky;
    for (int c = 0; c < PocetSloupcu; ++c) {
        if (c == Zbyva) {
            // The balance is the difference of the two amounts as they are shown.
            bunky.push_back({BunkaSeznamu::Rozdil, Kc, Zaplaceno});
            continue;
        }
        const int i = int(pole.size());
        pole << (Sloupce[c].Druh == DruhSloupce::Datum ? d.textDatumu(Sloupce[c].Pole) : QString(Sloupce[c].Pole));
        bunky.push_back({Sloupce[c].Druh == DruhSloupce::Castka ? BunkaSeznamu::Castka : BunkaSeznamu::Text, i});
    }
    QVariantList hodnoty;
    const QString poradi = r.Podminka.isEmpty() ? SeradPodle({"dvystav desc", "inter"}) : SeradPodle({d.cesky("nazev"), "inter"});
    QSqlQuery q = d.OpenSeznam("select " + pole.join(',') + " from F_VyfA" + podminka(r, hodnoty) + poradi, hodnoty);
    return std::make_shared<ZdrojVysledku>(std::move(q), bunky, Dosavadni);
}

bool MaFaktury(Database &d, const Rozsah &r)
{
    QVariantList hodnoty;
    const QString kde = podminka(r, hodnoty);
    return d.OpenRecordset("select 1 from F_VyfA" + kde, hodnoty).next();
}

void SmazFakturu(Database &d, int Inter)
{
    Transakce t(d);
    const QVariant cislo = d.Scalar("select coalesce(faktura,'') from F_VyfA where inter=?", {Inter});
    if (!cislo.isValid())
        throw KelvorError(Chyba::ZadnyRadek, "SmazFakturu", "Faktura již v přehledu není.");
    if (!cislo.toString().trimmed().isEmpty())
        throw KelvorError(Chyba::Neplatne, "SmazFakturu", "Vystavenou fakturu nelze zrušit.");
    d.Execute("delete from F_VyfB where inter=?", {Inter});
    d.Execute("delete from F_VyfA where inter=?", {Inter});
    t.commit();
}

int KopirujFakturu(Database &d, int Inter, const QDate &Dnes)
{
    // The key before the transaction (Citace).
    const int k = NoveInterVPoradi(d);
    Transakce t(d);
    // The header and the lines are read by two statements: the invoice is locked first, so that
    // a deletion or a save at another station cannot come between them and leave a copied
    // header without its lines.
    d.ZamkniRadek("F_VyfA", Inter);
    d.Execute("insert into F_VyfA (Inter,Rok,Faktura,Kc,KcDan,ICO,DIC,Nazev,Jmeno,Ulice,Mesto,PSC,DVystav,DDan,"
              "DSplat,Smlouva,KS,PredUcet,Ucet,KodB,Banka,FUhrady,ZpDopravy,Prijemce,MUrceni,Pozn,Sleva,"
              "Zaplaceno,Skupina,TypFa,Registrace,DruhFa,iban,bic) "
              "select ?,?,' ',Kc,KcDan,ICO,DIC,Nazev,Jmeno,Ulice,Mesto,PSC,?,?,?,Smlouva,KS,PredUcet,Ucet,KodB,"
              "Banka,FUhrady,ZpDopravy,Prijemce,MUrceni,Pozn,Sleva,0,Skupina,TypFa,Registrace,DruhFa,iban,bic "
              "from F_VyfA where inter=?",
              {k, Dnes.year(), Dnes, Dnes, Dnes.addDays(14), Inter});
    if (d.RecordsAffected() < 1)
        throw KelvorError(Chyba::ZadnyRadek, "KopirujFakturu", "Faktura již v přehledu není.");
    d.Execute("insert into F_VyfB (Inter,Radek,Ident,Pozn,Mnozstvi,MJ,KcMJ,KcSleva,ProcDane,KcDan,Kc,Provedeni) "
              "select ?,Radek,Ident,Pozn,Mnozstvi,MJ,KcMJ,KcSleva,ProcDane,KcDan,Kc,Provedeni "
              "from F_VyfB where inter=?",
              {k, Inter});
    t.commit();
    return k;
}

bool SmazFakturuPodZamkem(Database &d, int Inter, QString &Odmitnuti, const std::function<bool()> &OtevrenaZde)
{
    ZamekFunkce zamek;
    if (!zamek.zaber(QString::number(Inter), ZamekFaktury)) {
        Odmitnuti = zamek.odmitnuti();
        return false;
    }
    if (!zamek.vzat() && OtevrenaZde()) {
        Odmitnuti = "S touto funkcí již pracuje uživatel " + CSQL(App::Login) + " na stanici " + CSQL(App::Stanice);
        return false;
    }
    SmazFakturu(d, Inter);
    return true;
}

} // namespace PrehledFaktur
