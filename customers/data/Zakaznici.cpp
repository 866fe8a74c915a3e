/*
 * Reads, inserts and updates people of F_Zakaz, builds conditions for searching them and completes
 * town names. UlozZakaznika passes a new person on to ZalozZakaznika and collects the changed
 * columns of a stored one in ZmenyRadku; both turn the birth date into a value through
 * datumNarozeni before their transaction opens. NactiMesta and DoplnMesto share the order of
 * porovnej and work only as a pair. Failures that the code itself detects are raised as
 * KelvorError.
 */
#include "Zakaznici.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/ZmenyRadku.h"
#include "helpers/Chyby.h"
#include "helpers/Lib.h"
#include "core/data/Session.h"
#include "helpers/SqlText.h"
#include <QCollator>
#include <QSqlQuery>
#include <algorithm>

// Firma is left null here and is missing from SloupceKarty too, so saving the card of a stored
// person cannot touch the stored value.
std::optional<Zakaznik> NactiZakaznika(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset("select * from F_Zakaz where inter=?", {Inter});
    if (!q.next())
        return std::nullopt;
    auto t = [&q](const char *sloupec) { return q.value(sloupec).toString(); };
    Zakaznik z;
    z.Titul = t("Titul");
    z.Jmeno = t("Jmeno");
    z.Prijmeni = t("Prijmeni");
    z.RCislo = t("RCislo");
    z.DatNarozeni = DatumZDat(q.value("DatNarozeni"));
    z.MistoNarozeni = t("MistoNarozeni");
    z.Pas = t("Pas");
    z.Ulice = t("Ulice");
    z.Mesto = t("Mesto");
    z.Psc = t("PSC");
    z.Telefon = t("Telefon");
    z.Telefon2 = t("Telefon2");
    z.Email = t("Email");
    z.Pozn = t("Pozn");
    return z;
}

// The birth date of the card as a bound value.
static QVariant datumNarozeni(const Zakaznik &z, const char *Kde)
{
    if (z.DatNarozeni.trimmed().isEmpty())
        return Null();
    // A blank date is allowed and becomes NULL, but a text that was typed must parse; Kde names
    // the calling function in the error.
    const QDate dn = TextNaDatum(z.DatNarozeni);
    if (!dn.isValid())
        throw KelvorError(Chyba::Neplatne, Kde, "Datum narození „" + z.DatNarozeni + "“ není platné datum.");
    return dn;
}

int ZalozZakaznika(Database &d, const Zakaznik &z, int Inter)
{
    // Converted before the transaction and before a key is drawn, so a wrong date costs neither.
    const QVariant narozen = datumNarozeni(z, "ZalozZakaznika");
    Transakce t(d);
    if (Inter == 0)
        Inter = NoveInter(d);
    // The eleven literal zeros belong to the ten travel years and vedouci, and the birthplace is
    // bound after them, last of all. Moving a column means moving its mark and its bound value
    // too.
    d.Execute("Insert into F_Zakaz (inter,pas,prijmeni,jmeno,titul,datnarozeni,rcislo,ulice,mesto,psc,telefon,"
              "telefon2,firma,email,pozn,rok1,rok2,rok3,rok4,rok5,rok6,rok7,rok8,rok9,rok0,vedouci,MistoNarozeni,Druh) "
              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,0,0,0,0,0,0,?,'V')",
              {Inter, z.Pas, z.Prijmeni, z.Jmeno, z.Titul, narozen, z.RCislo, z.Ulice, z.Mesto, z.Psc, z.Telefon,
               z.Telefon2, z.Firma, z.Email, z.Pozn, z.MistoNarozeni});
    t.commit();
    return Inter;
}

// The card's columns with their fields.
static const std::pair<const char *, QString Zakaznik::*> SloupceKarty[] = {
    {"Titul", &Zakaznik::Titul},       {"Jmeno", &Zakaznik::Jmeno},       {"Prijmeni", &Zakaznik::Prijmeni},
    {"RCislo", &Zakaznik::RCislo},     {"DatNarozeni", &Zakaznik::DatNarozeni},
    {"MistoNarozeni", &Zakaznik::MistoNarozeni}, {"Pas", &Zakaznik::Pas}, {"Ulice", &Zakaznik::Ulice},
    {"Mesto", &Zakaznik::Mesto},       {"PSC", &Zakaznik::Psc},           {"Telefon", &Zakaznik::Telefon},
    {"Telefon2", &Zakaznik::Telefon2}, {"Email", &Zakaznik::Email},       {"Pozn", &Zakaznik::Pozn}};

int UlozZakaznika(Database &d, int Inter, const Zakaznik &z, const QStringList &Upravene)
{
    // For a new person Upravene plays no part: all the fields are written.
    if (Inter == 0)
        return ZalozZakaznika(d, z);
    ZmenyRadku zmeny("F_Zakaz", "Inter", Inter);
    // Names are matched without regard to case, and a name in Upravene that the table lacks is
    // passed over.
    for (const auto &[sloupec, pole] : SloupceKarty)
        if (Upravene.contains(QLatin1String(sloupec), Qt::CaseInsensitive))
            zmeny.Nastav(sloupec, QLatin1String(sloupec) == QLatin1String("DatNarozeni")
                                      ? datumNarozeni(z, "UlozZakaznika") : QVariant(z.*pole));
    Transakce t(d);
    // Deleted meanwhile at another station: the card keeps what was typed.
    const bool je = zmeny.Prazdne() ? d.Scalar("select count(*) from F_Zakaz where inter=?", {Inter}).toInt() > 0
                                    : zmeny.Uloz(d);
    // When no column changed there is no update whose result could tell, so the row is counted
    // instead. An untouched card of a deleted customer is therefore refused as well.
    if (!je)
        throw KelvorError(Chyba::ZadnyRadek, "UlozZakaznika", "Zákazník již v databázi není.");
    t.commit();
    return Inter;
}

void PrepisZakaznika(Database &d, int Inter, const QList<std::pair<QString, QVariant>> &Pole)
{
    static const QStringList Sloupce{"Jmeno", "Prijmeni", "RCislo", "DatNarozeni", "Telefon", "Firma", "Telefon2",
                                     "Email", "Mesto", "Ulice", "Psc", "Pas", "Pozn", "MistoNarozeni"};
    ZmenyRadku zmeny("F_Zakaz", "Inter", Inter);
    // Names must match exactly here, "Psc" and not "PSC". All are checked before Uloz runs, so one
    // unknown name keeps the others from being written.
    for (const auto &[sloupec, hodnota] : Pole) {
        if (!Sloupce.contains(sloupec))
            throw KelvorError(Chyba::Neplatne, "PrepisZakaznika", "Neznámý údaj zákazníka: " + sloupec);
        zmeny.Nastav(sloupec, hodnota);
    }
    if (!zmeny.Uloz(d))
        throw KelvorError(Chyba::ZadnyRadek, "PrepisZakaznika", "Zákazník již v databázi není.");
}

QString DatumZRodnehoCisla(const QString &RCislo)
{
    // Only the first six characters are read. For one beginning 855412 the year is 85, so 1985,
    // the month 54 - 50 = 4 and the day 12, which gives 12.04.1985.
    if (RCislo.size() < 10)
        return {};
    for (int i = 0; i < 6; ++i)
        if (!RCislo.at(i).isDigit())
            return {};
    const int rok = RCislo.mid(0, 2).toInt();
    int mesic = RCislo.mid(2, 2).toInt();
    const int den = RCislo.mid(4, 2).toInt();
    // A month whose first digit is 3 or more is taken to carry the 50. A month of 31 thus becomes
    // -19, which no date has.
    if (RCislo.at(2).digitValue() > 2)
        mesic -= 50;
    const QDate d(rok < 30 ? 2000 + rok : 1900 + rok, mesic, den);
    return TextData(d);
}

// Czech order with case ignored.
static int porovnej(const QString &a, const QString &b)
{
    // Built on the first call and then reused, as a sort compares many times.
    static const QCollator cz{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    return cz.compare(a.toLower(), b.toLower());
}

QList<Mesto> NactiMesta(Database &d)
{
    QList<Mesto> mesta;
    QSqlQuery q = d.OpenRecordset("select hodnota, ext1 from S_CisB where ciselnik='mesta'");
    while (q.next())
        mesta.append({q.value(0).toString(), q.value(1).toString()});
    // Sorted with the comparison that DoplnMesto searches by; a different order, such as the
    // database's, would make its binary search miss towns. Names that compare equal keep the order
    // in which they were read.
    std::stable_sort(mesta.begin(), mesta.end(), [](const Mesto &a, const Mesto &b) { return porovnej(a.Nazev, b.Nazev) < 0; });
    return mesta;
}

std::optional<Mesto> DoplnMesto(const QList<Mesto> &Mesta, const QString &Text)
{
    const int n = std::min<int>(int(Text.trimmed().size()), 35);
    if (n == 0)
        return std::nullopt;
    // With Beroun, Brno and Cheb in the list, "br" stops at Brno, whose first two letters match,
    // so Brno is returned. "bz" stops at Cheb, which does not begin with it, and gives nothing.
    const auto it = std::lower_bound(Mesta.cbegin(), Mesta.cend(), Text,
                                     [](const Mesto &m, const QString &t) { return porovnej(m.Nazev, t) < 0; });
    if (it == Mesta.cend() || it->Nazev.left(n).toLower() != Text.toLower())
        return std::nullopt;
    return *it;
}

QString PodminkaZacatku(const QString &Prijmeni, const QString &RCislo)
{
    // Blanks are trimmed only for the test; LikeCz gets the text as it was typed.
    return Prijmeni.trimmed().isEmpty() ? LikeCz("rcislo", RCislo) : LikeCz("prijmeni", Prijmeni);
}

QString FiltrDruhu(bool Provizni)
{
    // The brackets matter: callers append " AND ...", which would otherwise bind to the last kind
    // alone.
    return Provizni ? "(Druh='C')" : "(Druh='V' or Druh='P' or Druh='O')";
}

bool MaZajezdy(Database &d, int Inter, const QString &Typ)
{
    // The way leads from the tour to its contracts (interz) and from each contract to its
    // travellers (interzak).
    return d.Scalar("select count(*) from k_katalog, k_smlouva, k_smlouvacestujici where k_katalog.typ=? and "
                    "k_katalog.inter=k_smlouva.interz and k_smlouva.inter=k_smlouvacestujici.inter and "
                    "k_smlouvacestujici.interzak=?",
                    {Typ, Inter})
               .toInt() > 0;
}

bool JeCestujici(Database &d, int Inter)
{
    return d.Scalar("select count(*) from k_smlouvacestujici where interzak=?", {Inter}).toInt() > 0;
}

void OznacVedouciho(Database &d, int Zakaznik)
{
    d.Execute("update F_Zakaz set Vedouci=1 where Inter=?", {Zakaznik});
}

// The travel-year flags of F_Zakaz, by the last digit of the year.
static const char *const Rocniky[] = {"Rok0", "Rok1", "Rok2", "Rok3", "Rok4", "Rok5", "Rok6", "Rok7", "Rok8", "Rok9"};

void OznacCestu(Database &d, int Zakaznik, int Rok, const QString &Druh)
{
    // 2024 sets Rok4, and so would 2034, as only the last digit is kept. A column name cannot be a
    // bound value, so it comes from the fixed table; Rok must not be negative.
    d.Execute("update F_Zakaz set " + QString(Rocniky[Rok % 10]) + "=1, Druh=? where Inter=?", {Druh, Zakaznik});
}
