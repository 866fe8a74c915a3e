// The travel contract: the agency's letterhead beside the partner agency that sold it, the
// travellers four to a page, the tour, every traveller's price items and discounts, the
// total, the deposit and the balance, the agency's note and the signatures.
#include "core/data/CteniPoli.h"
#include "frmTisk.h"
#include "helpers/Clock.h"
#include "helpers/Currency.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/data/Nastaveni.h"
#include "Obrazky.h"
#include "helpers/Chyby.h"
#include "helpers/Prompt.h"
#include <QEventLoop>
#include <QFutureWatcher>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QtConcurrent/qtconcurrentrun.h>
#include <optional>

namespace {

struct Polozka
{
    QVariant Popis;
    Currency Cena1;
};

struct Cestujici
{
    int InterZak = 0;
    Currency Cena;   // the traveller's price less the discount
    QSqlRecord Zakaznik;
    QList<Polozka> Ceny;
    QList<Polozka> Slevy;
};

const int NaStranu = 4;
const float PrvniSloupec = 49;
const float SirkaSloupce = 36;
const float SpodekZajezdu = 141;   // the bottom of the tour box when its first line holds it all
// The letterhead's halves hold a text 85 mm wide; a value after "IČ:" or "Tel.:" 27 mm, up to
// the label beside it, and one after "DIČ:" or "Fax:" 40 mm.
const float Polovina = 85;
const float Udaj = 27;
const float UdajVpravo = 40;
const float VrchPodpisu = 255;     // the top of the signature box
const double NejmensiPismo = 6;    // smaller is not read on paper

QString t(const QVariant &v) { return Sazba::TextHodnoty(v); }
bool prazdne(const QVariant &v) { return t(v).trimmed().isEmpty(); }
QVariant datum(const QVariant &v) { return v.isNull() ? QVariant() : QVariant(DatumZDb(v)); }

std::optional<QSqlRecord> PrvniRadek(const QString &sql, const QVariantList &parametry = {})
{
    QSqlQuery q = db().OpenRecordset(sql, parametry);
    if (!q.next())
        return std::nullopt;
    return q.record();
}

// The contract's logo or stamp, decoded for its place off the window's thread.
QFuture<Obrazek> Cti(const QVariant &Cesta, Misto::Druh Kde)
{
    return QtConcurrent::run([Cesta, Kde] { return NactiObrazek(Cesta, Kde); });
}

// The picture when it is read: the window meanwhile draws itself, and the clerk's input waits
// under the hourglass. A file that is there but cannot be drawn fails the print, named with why.
Obrazek Pockej(const QFuture<Obrazek> &Cteni, const QVariant &Cesta)
{
    if (!Cteni.isFinished()) {
        QEventLoop smycka;
        QFutureWatcher<Obrazek> hlidac;
        QObject::connect(&hlidac, &QFutureWatcherBase::finished, &smycka, &QEventLoop::quit);
        hlidac.setFuture(Cteni);
        if (!Cteni.isFinished())
            smycka.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const Obrazek o = Cteni.result();
    if (o.stav() == Obrazek::Stav::Necitelny || o.stav() == Obrazek::Stav::PrilisVelky)
        throw KelvorError(Chyba::Soubor, QStringLiteral("Obrázky"), t(Cesta).trimmed() + QLatin1Char('\n') + o.Duvod());
    return o;
}

// The items that the tour still has, as the document lists them.
QList<Polozka> PolozkyDokumentu(const QList<PolozkaSmlouvy> &polozky)
{
    QList<Polozka> l;
    for (const PolozkaSmlouvy &p : polozky)
        if (!p.zrusena)
            l.append({p.popis, p.cena});
    return l;
}

class Smlouva
{
public:
    Smlouva(Sazba &s) : s(s) {}

    // Reads the contract; false when the contract, its tour or its travellers are missing.
    bool Nacti(int Inter);
    int PocetStran(bool dalsiStrana) const
    {
        return int((cestujici.size() + NaStranu - 1) / NaStranu) + (dalsiStrana ? 1 : 0);
    }
    QList<const Cestujici *> Strana(int index) const
    {
        QList<const Cestujici *> l;
        for (qsizetype i = index * NaStranu; i < cestujici.size() && i < (index + 1) * NaStranu; ++i)
            l.append(&cestujici.at(i));
        return l;
    }

    void Zahlavi(CilTisku &c, int strana, int pocet);           // A and B
    void Zakaznici(CilTisku &c, const QList<const Cestujici *> &strana);   // C
    void Zajezd(CilTisku &c, const QList<const Cestujici *> &strana);      // D
    float CenyASlevy(CilTisku &c, const QList<const Cestujici *> &strana); // E and F, gives M
    void CenaNaOsobu(CilTisku &c, const QList<const Cestujici *> &strana, float M);  // G
    void Paticka(CilTisku &c, int strana, int pocet);
    void Zaver(CilTisku &c, float M);                           // H to K
    // Whether the total and the payments of the last page would reach the note or the signatures.
    bool Prekryva(CilTisku &c, float M) const;

    Currency celkem;
    float T = SpodekZajezdu;   // the bottom of the tour box, as Zajezd laid it out

private:
    void Text(CilTisku &c, const QVariant &text, float x, float y, double velikost, bool tucne = false,
              int zarovnani = 0)
    {
        c.setFontSize(velikost);
        s.TiskniText(c, text, x, 0, y, tucne, 0, zarovnani);
    }
    // A value in a cell pSirka wide: at its own size when it fits, else smaller, but not
    // under what can be read on paper, and then cut.
    void Hodnota(CilTisku &c, const QVariant &text, float x, float y, double velikost, float sirka, bool tucne = false,
                 int zarovnani = 0)
    {
        HodnotaZa(c, QString(), text, x, y, velikost, sirka, tucne, zarovnani);
    }
    // A value after a leading part that gives way first.
    void HodnotaZa(CilTisku &c, const QString &pred, const QVariant &text, float x, float y, double velikost, float sirka,
                 bool tucne = false, int zarovnani = 0)
    {
        c.setFontBold(tucne);
        const QString hodnota = Sazba::Vejdi(c, pred, t(text), velikost, sirka, NejmensiPismo);
        Text(c, hodnota, x, y, c.FontSize(), tucne, zarovnani);
    }
    void Obdelnik(CilTisku &c, float x1, float y1, float x2, float y2)
    {
        Sazba::TiskniCaru(c, x1, y1, x2, y2, 0, true);
    }
    void Cara(CilTisku &c, float x1, float y1, float x2, float y2) { Sazba::TiskniCaru(c, x1, y1, x2, y2); }
    void Polozky(CilTisku &c, const QList<Polozka> &polozky, float x, float Y1);
    std::optional<float> Poznamka(CilTisku &c, QStringList &radky) const;
    float VrchPoznamky(CilTisku &c) const;

    Sazba &s;
    std::optional<QSqlRecord> majitel;
    QSqlRecord param;
    QSqlRecord smlouva;
    QSqlRecord zajezd;
    std::optional<QSqlRecord> agent;
    QList<Cestujici> cestujici;
    Obrazek logo;
    QFuture<Obrazek> razitko;
};

bool Smlouva::Nacti(int Inter)
{
    majitel = PrvniRadek(QStringLiteral("SELECT * FROM F_Majitel"));
    param = PrvniRadek(QStringLiteral("SELECT * FROM S_Param")).value_or(QSqlRecord());
    const PrectenaSmlouva sml = PrectiSmlouvu(db(), Inter);
    if (sml.smlouva.isEmpty())
        return false;
    smlouva = sml.smlouva;
    const auto zaj = PrvniRadek(QStringLiteral("SELECT Stat, Ident, Nazev, Od, \"do\" FROM K_Katalog WHERE Inter = ?"),
                                {smlouva.value(QStringLiteral("InterZ"))});
    if (!zaj)
        return false;
    zajezd = *zaj;
    // A traveller whose customer is gone is left out.
    for (const CestujiciNaSmlouve &n : sml.cestujici) {
        if (n.zakaznik.isEmpty())
            continue;
        Cestujici c;
        c.InterZak = n.interZak;
        c.Cena = n.cena - n.sleva;
        c.Zakaznik = n.zakaznik;
        c.Ceny = PolozkyDokumentu(n.ceny);
        c.Slevy = PolozkyDokumentu(n.slevy);
        cestujici.append(c);
    }
    if (cestujici.isEmpty())
        return false;
    agent = PrvniRadek(QStringLiteral("SELECT * FROM F_ProvCK WHERE Zkratka = ?"), {smlouva.value(QStringLiteral("CK"))});
    // The logo and the stamp are read together, once a run; the stamp is waited for on the
    // last page.
    razitko = Cti(param.value(QStringLiteral("Razitko")), Misto::Razitko);
    logo = Pockej(Cti(param.value(QStringLiteral("Logo")), Misto::Logo), param.value(QStringLiteral("Logo")));
    return true;
}

void Smlouva::Zahlavi(CilTisku &c, int strana, int pocet)
{
    c.setFontName(QStringLiteral("Arial CE"));
    c.setFontSize(14);
    QString nadpis = QStringLiteral("CESTOVNÍ SMLOUVA č.") + t(smlouva.value(QStringLiteral("Ident")));
    if (pocet > 1)
        nadpis += QLatin1Char('/') + QString::number(strana);
    Text(c, nadpis, 10, 10, 14, true);
    // The variable symbol keeps 3 mm from the end of the title.
    const float zaNadpisem = 10 + float(c.TextWidth(nadpis)) + 3;
    Hodnota(c, QStringLiteral("Variabilní symbol: ") + t(smlouva.value(QStringLiteral("VS"))), 190, 10.5, 13,
            190 - zaNadpisem, false, 1);

    Obdelnik(c, 10, 17, 190, 59);
    Cara(c, 100, 17, 100, 59);
    Cara(c, 10, 31, 190, 31);
    if (!majitel)
        throw KelvorError(3021, QStringLiteral("F_Majitel"), QStringLiteral("Žádný aktuální záznam."));
    const QSqlRecord &m = *majitel;
    auto a = [this](const char *pole) { return agent ? agent->value(QLatin1String(pole)) : QVariant(); };
    const QString zastoupena = QStringLiteral("zastoupená provizním prodejcem");
    if (!logo.isNull()) {
        const QSizeF v = VelikostLoga(logo.VelikostMm());
        c.PaintPicture(logo, 13, 18, v.width(), v.height());
        Text(c, zastoupena, 103, 20, 13, true);
        Hodnota(c, t(m.value(QStringLiteral("Nazev"))) + QStringLiteral(", ") + t(m.value(QStringLiteral("Ulice"))), 13, 33,
                10, Polovina);
    } else {
        Hodnota(c, m.value(QStringLiteral("Nazev")), 13, 22, 13, Polovina, true);
        Text(c, zastoupena, 103, 22, 13, true);
        Hodnota(c, m.value(QStringLiteral("Ulice")), 13, 33, 10, Polovina);
    }
    if (agent)
        Hodnota(c, a("Nazev"), 103, 33, 10, Polovina);

    Hodnota(c, t(m.value(QStringLiteral("Psc"))) + QLatin1Char(' ') + t(m.value(QStringLiteral("Mesto"))), 13, 37, 10,
            Polovina);
    const QVariant predcisli = m.value(QStringLiteral("PredUcet1"));
    Hodnota(c, QStringLiteral("Bank.spojení ") + (prazdne(predcisli) ? QString() : t(predcisli) + QLatin1Char('-'))
                   + t(m.value(QStringLiteral("Ucet1"))) + QLatin1Char('/') + t(m.value(QStringLiteral("KodB1")))
                   + QStringLiteral("   ") + t(m.value(QStringLiteral("Banka1"))),
            13, 41, 10, Polovina);
    Text(c, QStringLiteral("IČ:"), 13, 45, 10);
    Hodnota(c, m.value(QStringLiteral("Ico")), 21, 45, 10, Udaj);
    Text(c, QStringLiteral("DIČ:"), 50, 45, 10);
    Hodnota(c, m.value(QStringLiteral("Dic")), 58, 45, 10, UdajVpravo);
    Text(c, QStringLiteral("Tel.:  "), 13, 49, 10);
    Hodnota(c, m.value(QStringLiteral("Telefon")), 21, 49, 10, Udaj);
    Text(c, QStringLiteral("Fax:  "), 50, 49, 10);
    Hodnota(c, m.value(QStringLiteral("Fax")), 58, 49, 10, UdajVpravo);
    Hodnota(c, QStringLiteral("E-mail: ") + t(m.value(QStringLiteral("Email"))), 13, 53, 10, Polovina);
    if (!agent)
        return;
    Hodnota(c, a("Ulice"), 103, 37, 10, Polovina);
    if (!a("PSC").isNull() && !a("Mesto").isNull())
        Hodnota(c, t(a("PSC")) + QLatin1Char(' ') + t(a("Mesto")), 103, 41, 10, Polovina);
    Text(c, QStringLiteral("IČ:"), 103, 45, 10);
    Hodnota(c, a("ICO"), 111, 45, 10, Udaj);
    Text(c, QStringLiteral("DIČ:"), 140, 45, 10);
    Hodnota(c, a("DIC"), 148, 45, 10, UdajVpravo);
    Text(c, QStringLiteral("Tel.:  "), 103, 49, 10);
    Hodnota(c, a("Telefon"), 111, 49, 10, Udaj);
    Text(c, QStringLiteral("Fax:  "), 140, 49, 10);
    Hodnota(c, a("Fax"), 148, 49, 10, UdajVpravo);
    Hodnota(c, QStringLiteral("E-mail: ") + t(a("EMail")), 103, 53, 10, Polovina);
}

void Smlouva::Zakaznici(CilTisku &c, const QList<const Cestujici *> &strana)
{
    // The heading stands clear of the grid's top line.
    Text(c, QStringLiteral("ZÁKAZNÍK"), 10, 60.5f, 13, true);
    Obdelnik(c, 10, 66, 190, 112);
    for (float x = 46; x <= 154; x += SirkaSloupce)
        Cara(c, x, 66, x, 112);

    struct Radek { float y; double velikost; const char *popis; };
    const Radek radky[] = {
        {67, 10, "Příjmení"}, {71, 10, "Jméno"}, {75, 10, "Datum narození"}, {79, 10, "Rodné číslo"},
        {83, 8, "Adresa"}, {87, 8, ""}, {91, 8, ""}, {95, 8, "E-mail"}, {99, 10, "Telefon"},
        {103, 10, "Mobil"}, {107, 10, "Pas/OP"}};
    for (const Radek &r : radky)
        Text(c, QString::fromUtf8(r.popis), 13, r.y, r.velikost);

    float x = PrvniSloupec;
    for (const Cestujici *cest : strana) {
        const QSqlRecord &z = cest->Zakaznik;
        auto v = [&z](const char *pole) { return z.value(QLatin1String(pole)); };
        const bool bezUlice = prazdne(v("Ulice"));
        const QVariant adresa[] = {bezUlice ? v("Mesto") : v("Ulice"), bezUlice ? v("PSC") : v("Mesto"),
                                   bezUlice ? QVariant() : v("PSC")};
        QVariant hodnoty[] = {v("Prijmeni"), v("Jmeno"), datum(v("DatNarozeni")), v("RCislo"), adresa[0], adresa[1],
                              adresa[2], v("Email"), v("Telefon"), v("Telefon2"), v("Pas")};
        // A value too wide for its column is printed smaller or cut, never into the next column;
        // the surname keeps its place before the title does, a house number (the street's last
        // word, with a digit) before the street's name.
        QString pred[std::size(radky)];
        if (!v("Prijmeni").isNull())
            pred[0] = t(v("Titul"));
        static const QRegularExpression cisloDomu(QStringLiteral("^(.*\\S)\\s+(\\S*\\d\\S*)$"));
        if (const auto m = cisloDomu.match(t(v("Ulice")).trimmed()); !bezUlice && m.hasMatch()) {
            pred[4] = m.captured(1);
            hodnoty[4] = m.captured(2);
        }
        for (int i = 0; i < int(std::size(radky)); ++i)
            HodnotaZa(c, pred[i], hodnoty[i], x, radky[i].y, radky[i].velikost, SirkaSloupce - 4);
        x += SirkaSloupce;
    }
}

void Smlouva::Zajezd(CilTisku &c, const QList<const Cestujici *> &strana)
{
    const auto z = [this](const char *pole) { return zajezd.value(QLatin1String(pole)); };
    const QString od = DatumZDat(z("Od"));
    const QString doDne = DatumZDat(z("do"));
    // The code, the dates and the place stand at 13, 55 and 115 mm, or 3 mm after the text
    // before them where that is longer; the place wraps before the frame, and the box grows
    // by its further lines.
    c.setFontSize(10);
    c.setFontBold(true);
    const QString kod = QStringLiteral("Zájezd č. ") + t(z("Stat")).trimmed() + QStringLiteral(" - ") + t(z("Ident")).trimmed();
    const QString termin = QStringLiteral("Termín: ") + od + (doDne == od ? QString() : QStringLiteral(" - ") + doDne);
    const float xTermin = qMax(55.0f, 13 + float(c.TextWidth(kod)) + 3);
    const float xMisto = qMax(115.0f, xTermin + float(c.TextWidth(termin)) + 3);
    QStringList mistoZajezdu;
    Sazba::ZalomText(QStringLiteral("Místo: ") + t(z("Nazev")), 188 - xMisto, c, mistoZajezdu);
    const float d = 4 * float(qMax<qsizetype>(mistoZajezdu.size(), 1) - 1);
    T = SpodekZajezdu + d;

    Obdelnik(c, 10, 113, 190, T);
    Text(c, kod, 13, 114, 10, true);
    Text(c, termin, xTermin, 114, 10, true);
    for (qsizetype j = 0; j < mistoZajezdu.size(); ++j)
        Text(c, mistoZajezdu.at(j), xMisto, 114 + 4 * float(j), 10, true);
    Cara(c, 10, 119 + d, 190, 119 + d);
    Text(c, QStringLiteral("Místo pro poznámky CK:"), 13, 120 + d, 10);
    Text(c, QStringLiteral("(nejsou předmětem dohody)"), 13, 124 + d, 8);

    c.setFontSize(9);
    c.setFontBold(false);
    QStringList poznamka;
    Sazba::ZalomText(t(smlouva.value(QStringLiteral("Pozn1"))), 133, c, poznamka);
    for (int i = 0; i < qMin<int>(int(poznamka.size()), 4); ++i)
        Text(c, poznamka.at(i), 55, 120 + d + 3.5f * i, 9);

    Cara(c, 10, 135 + d, 190, 135 + d);
    Text(c, QStringLiteral("Nástupní místo:"), 13, 136 + d, 10);
    c.setFontSize(8);
    float x = PrvniSloupec;
    for (const Cestujici *cest : strana) {
        QString misto = t(cest->Zakaznik.value(QStringLiteral("NastMisto")));
        Text(c, Sazba::ZkratText(misto, 33, c), x, 136.5f + d, 8);
        x += SirkaSloupce;
    }
}

// The items of one traveller: each wrapped to its column, its amount on its last line.
void Smlouva::Polozky(CilTisku &c, const QList<Polozka> &polozky, float x, float Y1)
{
    c.setFontSize(8);
    c.setFontBold(false);
    for (qsizetype k = 0; k < polozky.size(); ++k) {
        // The amount ends at x + 27: the description's last line stops 1 mm before it.
        const QString castka = polozky.at(k).Cena1.toText();
        QStringList radky;
        Sazba::ZalomText(t(polozky.at(k).Popis), 26, float(c.TextWidth(castka)), c, radky);
        for (qsizetype j = 0; j < radky.size(); ++j) {
            if (k == 0 && j == 0)
                s.TiskniText(c, radky.at(j), x, 0, Y1);
            else
                s.TiskniText(c, radky.at(j), x, j == 0 ? 4 : 3.5f, -1);
        }
        s.TiskniText(c, castka, x + 27, 0, -1, false, 0, 1);
        s.TiskniText(c, QStringLiteral("Kč"), x + 28, 0, -1);
    }
}

float Smlouva::CenyASlevy(CilTisku &c, const QList<const Cestujici *> &strana)
{
    Text(c, QStringLiteral("Cena zájezdu:"), 13, T + 1, 10);
    float M = 0;
    float x = PrvniSloupec;
    for (const Cestujici *cest : strana) {
        Polozky(c, cest->Ceny, x, T + 1.5f);
        M = qMax(M, s.PosY);
        x += SirkaSloupce;
    }
    Cara(c, 10, M + 5, 190, M + 5);

    Text(c, QStringLiteral("Slevy:"), 13, M + 6, 10);
    const float Y1 = M + 6.5f;
    x = PrvniSloupec;
    for (const Cestujici *cest : strana) {
        s.PosY += 1;
        Polozky(c, cest->Slevy, x, Y1);
        M = qMax(M, s.PosY);
        x += SirkaSloupce;
    }
    return M;
}

void Smlouva::CenaNaOsobu(CilTisku &c, const QList<const Cestujici *> &strana, float M)
{
    Obdelnik(c, 10, T, 190, M + 13);
    Cara(c, 10, M + 5, 190, M + 5);
    for (float x = 46; x <= 154; x += SirkaSloupce)
        Cara(c, x, T - 6, x, M + 13);
    Text(c, QStringLiteral("Cena zájezdu/os"), 13, M + 7, 10);
    float x = PrvniSloupec;
    for (const Cestujici *cest : strana) {
        Text(c, cest->Cena.toText(), x + 27, M + 7, 10, false, 1);
        Text(c, QStringLiteral("Kč"), x + 28, M + 7, 10);
        celkem += cest->Cena;
        x += SirkaSloupce;
    }
}

void Smlouva::Paticka(CilTisku &c, int strana, int pocet)
{
    c.CurrentX = 172;
    c.CurrentY = 277;
    c.Print(QStringLiteral("Strana %1/%2").arg(strana).arg(pocet));
}

// The agency's note wraps into radky; its box ends 1 mm above the signatures, as the boxes
// above stand 1 mm apart, and it gives the top of the heading (Null: no note, no heading).
std::optional<float> Smlouva::Poznamka(CilTisku &c, QStringList &radky) const
{
    const QVariant poznamka = param.value(QStringLiteral("SmlouvaPoznamka"));
    if (poznamka.isNull())
        return std::nullopt;
    c.setFontSize(7);
    Sazba::ZalomText(t(poznamka), 174, c, radky);
    return VrchPodpisu - 1 - 5.5f - 3.5f * float(radky.size());
}

float Smlouva::VrchPoznamky(CilTisku &c) const
{
    QStringList radky;
    const std::optional<float> nadpis = Poznamka(c, radky);
    return nadpis ? *nadpis - 2 : VrchPodpisu;
}

bool Smlouva::Prekryva(CilTisku &c, float M) const
{
    return M + 14 + 43 > VrchPoznamky(c);
}

void Smlouva::Zaver(CilTisku &c, float M)
{
    // H: the total.
    Obdelnik(c, 10, M + 13, 190, M + 20);
    Cara(c, 154, M + 13, 154, M + 20);
    Text(c, QStringLiteral("Cena celkem"), 13, M + 15, 10, true);
    Text(c, celkem.toText(), 174, M + 15, 10, true, 1);
    Text(c, QStringLiteral("Kč"), 175, M + 15, 10, true);

    // I: the deposit and the balance.
    const float B = M + 14;
    Obdelnik(c, 10, B + 7, 190, B + 43);
    for (float y : {B + 13, B + 19, B + 25, B + 31})
        Cara(c, 10, y, 190, y);
    Cara(c, 100, B + 7, 100, B + 43);
    Cara(c, 55, B + 13, 55, B + 43);
    Cara(c, 145, B + 13, 145, B + 43);
    Text(c, QStringLiteral("Záloha"), 50, B + 8, 10, true);
    Text(c, QStringLiteral("Doplatek"), 140, B + 8, 10, true);
    const auto v = [this](const char *pole) { return smlouva.value(QLatin1String(pole)); };
    const auto castka = [&v](const char *pole) {
        return v(pole).isNull() ? QString() : Currency::fromVariant(v(pole)).toText();
    };
    const struct { float y; const char *popis; QVariant zaloha; QVariant doplatek; } radky[] = {
        {B + 14, "Částka", castka("ZalohaKc") + QStringLiteral(" Kč"), castka("DoplatekKc") + QStringLiteral(" Kč")},
        {B + 20, "Splatná dne", datum(v("ZalohaDo")), datum(v("DoplatekDo"))},
        {B + 26, "Zaplacená dne", datum(v("ZalohaZ")), datum(v("DoplatekZ"))},
    };
    for (const auto &r : radky) {
        Text(c, QString::fromUtf8(r.popis), 13, r.y, 10);
        Text(c, r.zaloha, 70, r.y, 10, true);
        Text(c, QString::fromUtf8(r.popis), 103, r.y, 10);
        Text(c, r.doplatek, 160, r.y, 10, true);
    }
    Text(c, QStringLiteral("Podpis pracovníka CK"), 13, B + 38, 10);
    Text(c, QStringLiteral("Podpis pracovníka CK"), 103, B + 38, 10);

    // J: the agency's note.
    QStringList poznamka;
    if (const std::optional<float> Y4 = Poznamka(c, poznamka)) {
        Text(c, QStringLiteral("Zvláštní podmínky, poznámky:"), 13, *Y4, 9, true);
        for (qsizetype i = 0; i < poznamka.size(); ++i)
            Text(c, poznamka.at(i), 13, *Y4 + 1 + 3.5f * float(i + 1), 7);
        Obdelnik(c, 10, *Y4 - 2, 190, VrchPodpisu - 1);
    }

    // K: the signatures.
    const Obrazek razitko = Pockej(this->razitko, param.value(QStringLiteral("Razitko")));
    Obdelnik(c, 10, VrchPodpisu, 190, 280);
    Cara(c, 10, 264, razitko.isNull() ? 190 : 145, 264);
    for (float x : {55.0f, 100.0f, 145.0f})
        Cara(c, x, VrchPodpisu, x, 280);
    const auto stred = [&](const QVariant &text, float x, float y) { Text(c, text, x, y, 9, true, 2); };
    stred(QStringLiteral("Datum uzavření"), 32.5f, 256);
    stred(QStringLiteral("cestovní smlouvy"), 32.5f, 259.5f);
    stred(QStringLiteral("Podpis zákazníka"), 77.5f, 258);
    stred(QStringLiteral("Vystavil"), 122.5f, 258);
    if (razitko.isNull())
        stred(QStringLiteral("Potvrzení CK"), 167.5f, 258);
    // The date and the issuer fill their cells at most, 1 mm from each line.
    Hodnota(c, TextData(Clock::today()), 32.5f, 270, 9, 43, true, 2);
    const QString vystavil = NactiNastaveni(QStringLiteral("SmlouvuVystavil"), QString());
    if (!vystavil.trimmed().isEmpty())
        Hodnota(c, vystavil, 122.5f, 270, 9, 43, true, 2);
    if (!razitko.isNull()) {
        const QRectF r = MistoRazitka(razitko.VelikostMm());
        c.PaintPicture(razitko, r.x(), r.y(), r.width(), r.height());
    }
}

} // namespace

void frmTisk::TiskniSmlouvu(CilTisku &pCil)
{
    const QString chyba = QStringLiteral("Chyba při tisku cestovní smlouvy.");
    CilTisku *c = &ZacniDokument(pCil, false);
    try {
        Smlouva sml(*this);
        if (!sml.Nacti(m_inter)) {
            KonecDokumentu();
            Prompt::MsgBox(QStringLiteral("Pro tisk cestovní smlouvy nejsou všechna potřebná data."), Prompt::OkOnly,
                           Prompt::Exclamation, windowTitle());
            return;
        }
        // Whether the last page's total and payments need a page of their own: laid out on
        // a target that draws nothing.
        const int strany = sml.PocetStran(false);
        CilTisku zkouska(c->Name());
        zkouska.setFontName(QStringLiteral("Arial CE"));
        const float posY = PosY;
        sml.Zajezd(zkouska, sml.Strana(strany - 1));
        const bool dalsiStrana = sml.Prekryva(zkouska, sml.CenyASlevy(zkouska, sml.Strana(strany - 1)));
        PosY = posY;
        const int pocet = sml.PocetStran(dalsiStrana);

        float M = 0;
        for (int i = 0; i < strany; ++i) {
            const auto strana = sml.Strana(i);
            sml.Zahlavi(*c, i + 1, pocet);
            sml.Zakaznici(*c, strana);
            sml.Zajezd(*c, strana);
            M = sml.CenyASlevy(*c, strana);
            sml.CenaNaOsobu(*c, strana, M);
            if (i + 1 < pocet) {
                sml.Paticka(*c, i + 1, pocet);
                c = &DalsiStrana();
            }
        }
        if (dalsiStrana) {
            sml.Zahlavi(*c, pocet, pocet);
            M = 48;   // the total where the travellers would begin
        }
        sml.Zaver(*c, M);
        KonecDokumentu();
    } catch (const std::exception &e) {
        ChybaDokumentu(e, chyba);
    }
}
