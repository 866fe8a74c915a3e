#include "frmProvCK.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "contracts/data/DataSmlouvy.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/MezPsani.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "gridcontrol/Sloupce.h"
#include <QFrame>
#include <QHash>
#include <QSqlQuery>

using namespace ProvCK;

namespace {

const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "F_ProvCK.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"IČO", 1150, Zarovnani::Vlevo, "F_ProvCK.ico", TypSloupce::Text, 14},
    {"DIČ", 1650, Zarovnani::Vlevo, "F_ProvCK.dic", TypSloupce::Text, 15},
    {"Zkratka", 1500, Zarovnani::Vlevo, "F_ProvCK.zkratka", TypSloupce::Text, 10},
    {"Název CK", 2500, Zarovnani::Vlevo, "F_ProvCK.nazev", TypSloupce::Text, 60},
    {"Jméno", 2000, Zarovnani::Vlevo, "F_ProvCK.jmeno", TypSloupce::Text, 60},
    {"Ulice", 2500, Zarovnani::Vlevo, "F_ProvCK.ulice", TypSloupce::Text, 40},
    {"Město", 2000, Zarovnani::Vlevo, "F_ProvCK.mesto", TypSloupce::Text, 40},
    {"PSČ", 700, Zarovnani::Vlevo, "F_ProvCK.psc", TypSloupce::Text, 5},
    {"Telefon", 2000, Zarovnani::Vlevo, "F_ProvCK.telefon", TypSloupce::Text, 20},
    {"Fax", 2000, Zarovnani::Vlevo, "F_ProvCK.fax", TypSloupce::Text, 20},
    {"E-Mail", 2000, Zarovnani::Vlevo, "F_ProvCK.email", TypSloupce::Text, 40},
    {"WWW", 2000, Zarovnani::Vlevo, "F_ProvCK.www", TypSloupce::Text, 40},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
static_assert(std::size(Sloupce) == PocetSloupcu);

// The cells of a record as stored, without the row state.
QStringList bunky(const QSqlQuery &q)
{
    QStringList r;
    for (const char *pole : {"Inter", "ICO", "DIC", "Zkratka", "Nazev", "Jmeno", "Ulice", "Mesto", "PSC", "Telefon", "Fax",
                             "EMail", "WWW"})
        r << q.value(pole).toString();
    return r;
}

// The postcode is shown without the blanks that pad it.
QString radek(const QSqlQuery &q)
{
    QStringList r = bunky(q);
    r[Psc] = BezMezer(r[Psc]);
    return RadekMrizky(r << StavRadku::Beze);
}

QString pridat()
{
    QStringList r(PocetSloupcu);
    r[Stav] = StavRadku::Novy;
    return RadekMrizky(r);
}

// How contracts compare an abbreviation.
QString klicCK(const QString &Zkratka)
{
    return Zkratka.trimmed().toLower();
}

PrikazSql prikaz(Database &d, const QStringList &r, QLatin1StringView Stav, const QList<int> &Upravene)
{
    if (Stav == StavRadku::Smazany)
        return {"delete from F_ProvCK where inter=?", {r[Inter].toInt()}};
    if (Stav == StavRadku::Zmeneny)
        return UpravaRadku(d, Sloupce, Upravene, [&](int c) { return c == Inter ? QVariant(r[c].toInt()) : QVariant(r[c]); });
    return {"Insert into F_ProvCK (ico,dic,zkratka,nazev,jmeno,ulice,mesto,psc,telefon,fax,email,www,inter) "
            "values (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {r[Ico], r[Dic], r[Zkratka], r[Nazev], r[Jmeno], r[Ulice], r[Mesto], r[Psc], r[Telefon], r[Fax], r[Email],
             r[Www], r[Inter].toInt()}};
}

// Whether the clerk committed cell Sloupec of row i (none given: every cell).
bool upravena(const QList<QList<int>> &Upravene, qsizetype i, int Sloupec)
{
    return i >= Upravene.size() || Upravene[i].contains(Sloupec);
}

QString ulozenaZkratka(Database &d, int Klic)
{
    return d.Scalar("select zkratka from F_ProvCK where inter=?", {Klic}).toString();
}

} // namespace

bool CKNaSmlouvach(Database &d, int Klic)
{
    const QString zkratka = klicCK(ulozenaZkratka(d, Klic));
    return !zkratka.isEmpty() && d.Scalar("select count(*) from K_Smlouva where lower(trim(CK))=?", {zkratka}).toInt() > 0;
}

void KontrolaCK(Database &d, const QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    auto odmitni = [](const QString &Text) { throw KelvorError(Chyba::Neplatne, "frmProvCK", Text); };
    // The abbreviations as the save leaves them: the stored ones, then the rows' changes.
    QHash<int, QString> ulozene;
    QSqlQuery q = d.OpenRecordset("select inter, zkratka from F_ProvCK");
    while (q.next())
        ulozene.insert(q.value(0).toInt(), klicCK(q.value(1).toString()));
    const QHash<int, QString> stare = ulozene;
    const QStringList puvodni = stare.values();
    // Only an abbreviation entered is checked: one kept as stored stays, empty or twice.
    const auto zadana = [&](qsizetype i) {
        const QStringList &r = Radky[i];
        const int klic = r[Inter].toInt();
        return r[Stav] == StavRadku::Novy
               || (r[Stav] == StavRadku::Zmeneny && upravena(Upravene, i, Zkratka)
                   && (klic < 1 || stare.value(klic) != klicCK(r[Zkratka])));
    };
    QStringList nove;
    for (qsizetype i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        const QString stav = r[Stav];
        const int klic = r[Inter].toInt();
        if (stav == StavRadku::Smazany) {
            if (klic > 0 && CKNaSmlouvach(d, klic))
                odmitni("CK je uvedena na cestovních smlouvách. Nelze smazat.");
            ulozene.remove(klic);
        } else if (stav == StavRadku::Novy || zadana(i)) {
            if (r[Zkratka].trimmed().isEmpty())
                odmitni("Zkratka CK musí být vyplněna. Údaje nebudou uloženy");
            if (klic > 0) {
                // Old data may hold an abbreviation twice: its contracts then belong to no one agency.
                const QString stara = stare.value(klic);
                if (stav == StavRadku::Zmeneny && puvodni.count(stara) > 1 && CKNaSmlouvach(d, klic))
                    odmitni("Zkratku CK " + ulozenaZkratka(d, klic).trimmed()
                            + " má více cestovních kanceláří a smlouvy s ní nelze převést na jednu z nich. "
                              "Údaje nebudou uloženy");
                ulozene.insert(klic, klicCK(r[Zkratka]));
            } else {
                nove << klicCK(r[Zkratka]);
            }
        }
    }
    QStringList vsechny = ulozene.values() + nove;
    for (qsizetype i = 0; i < Radky.size(); ++i)
        if (zadana(i) && vsechny.count(klicCK(Radky[i][Zkratka])) > 1)
            odmitni("Zkratka CK " + Radky[i][Zkratka].trimmed() + " je uvedena vícekrát. Údaje nebudou uloženy");
}

void UlozCK(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    Transakce t(d);
    // The rows of the agencies renamed or deleted before their contracts are read, as a contract's
    // save holds the agency it writes first: one saved meanwhile is waited for and found here, and
    // one that follows finds the new abbreviation, or no agency, and is refused.
    for (qsizetype i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        const int klic = r[Inter].toInt();
        if (klic > 0 && (r[Stav] == StavRadku::Smazany || (r[Stav] == StavRadku::Zmeneny && upravena(Upravene, i, Zkratka))))
            d.ZamkniRadek("F_ProvCK", klic);
    }
    KontrolaCK(d, Radky, Upravene);
    // The contracts of every renamed agency are found first, so that two agencies that swap
    // their abbreviations keep their contracts.
    QList<QPair<QString, QVariantList>> prejmenovane;
    for (qsizetype i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        const int klic = r[Inter].toInt();
        if (r[Stav] != StavRadku::Zmeneny || klic < 1 || !upravena(Upravene, i, Zkratka))
            continue;
        const QString stara = ulozenaZkratka(d, klic).trimmed();
        if (stara.isEmpty() || stara == r[Zkratka].trimmed())
            continue;
        QVariantList smlouvy;
        QSqlQuery q = d.OpenRecordset("select inter from K_Smlouva where lower(trim(CK))=?", {klicCK(stara)});
        while (q.next())
            smlouvy << q.value(0);
        prejmenovane.append({r[Zkratka].trimmed(), smlouvy});
    }
    // The agencies first: their new rows take the counters, which come before the contracts' locks.
    UlozRadky(d, Radky, Upravene, prikaz);
    for (const auto &[zkratka, smlouvy] : prejmenovane)
        NastavCKSmluv(d, smlouvy, zkratka);
    t.commit();
}

frmProvCK::frmProvCK(QWidget *parent)
    : RegistrOrganizaci({"F_ProvCK", {"Zkratka", "Nazev"}, Zkratka, "Aktualizace cestovních kanceláří",
                         "Prohlížení cestovních kanceláří", "ACK", "Aktualizace CK", Sloupce, radek, pridat()},
                        parent)
{
    setObjectName("frmProvCK");
    setWindowTitle("Aktualizace cestovních kanceláří");
    fraLBtn->hide();
    connect(PEdit, &KelvorEdit::Smazat, this, &frmProvCK::Smazat);
}

bool frmProvCK::Kontrola(const QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    try {
        KontrolaCK(db(), Radky, Upravene);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    return true;
}

void frmProvCK::Uloz(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    UlozCK(d, Radky, Upravene);
}

void frmProvCK::Smazat(bool &Cancel)
{
    HlidejMazani(Cancel, [](int Klic) { return CKNaSmlouvach(db(), Klic); }, "CK je uvedena na cestovních smlouvách. Nelze smazat.");
}
