/*
 * Translates the function codes of S_Prist into denied menu items and answers whether an item is
 * allowed. NactiZakazane only returns the set; Nastav stores it in g_zakazane, which Povoleno and
 * Pristup read. Until Nastav has run, that set is empty and every item counts as allowed.
 */
#include "Prava.h"
#include "AccesBox.h"
#include "core/data/Database.h"
#include <QHash>

namespace Prava {

namespace {

const QHash<QString, QStringList> &kody()
{
    // A login denied the current catalogue is also denied the complete one, and one
    // denied the hard-disk backup or restore also the same on the diskette.
    static const QHash<QString, QStringList> h = {
        {"aktodb", {"mnuAktOdb"}},
        {"proodb", {"mnuProOdb"}},
        {"zajpla", {"mnuZajPla"}},
        {"zajzak", {"mnuZajZak"}},
        {"aktkat", {"mnuAktKat"}},
        {"prokat", {"mnuProKat", "mnuProKatA"}},
        {"proprov", {"mnuProPP", "mnuProPPA"}},
        {"aktdefuby", {"mnuUbytovaniDefiniceA"}},
        {"prodefuby", {"mnuUbytovaniDefiniceP"}},
        {"aktpri", {"mnuAktPD"}},
        {"propri", {"mnuProPD"}},
        {"aktsta", {"mnuAktSta"}},
        {"prosta", {"mnuProSta"}},
        {"navfak", {"mnuNavFak"}},
        {"platbafak", {"mnuPlatbaFak"}},
        {"prehfak", {"mnuPreFak"}},
        {"rozfak", {"mnuRozFak"}},
        {"aktzak", {"mnuAktZak"}},
        {"prozak", {"mnuProZak"}},
        {"cis", {"mnuCis"}},
        {"aktmaj", {"mnuMajitel"}},
        {"uzi", {"mnuUzi"}},
        {"archzal", {"mnuZaloha", "mnuZalohaFD"}},
        {"archobn", {"mnuObnova", "mnuObnovaFD"}},
        {"aktaut", {"mnuAktAut"}},
        {"proaut", {"mnuProAut"}},
        {"aktubyt", {"mnuAktUbyt"}},
        {"proubyt", {"mnuProUbyt"}},
    };
    return h;
}

QSet<QString> g_zakazane;

} // namespace

QStringList Polozky(const QString &KodFunkce)
{
    // A stored code " AktKat " becomes "aktkat" and gives "mnuAktKat"; an unknown code gives an
    // empty list, so its row denies nothing.
    return kody().value(KodFunkce.trimmed().toLower());
}

QStringList VsechnyPolozky()
{
    // The items come in the order of the hash, which is not fixed.
    QStringList all;
    for (const QStringList &p : kody())
        all += p;
    return all;
}

QSet<QString> NactiZakazane(const QString &Login)
{
    QSet<QString> zakazane;
    // The whole table is read and the login compared in code, so that blanks around the stored
    // login do not matter either.
    QSqlQuery q = db().OpenRecordset("SELECT Login, KodFunkce FROM S_Prist");
    while (q.next()) {
        if (q.value(0).toString().trimmed().compare(Login.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &p : Polozky(q.value(1).toString()))
            zakazane.insert(p);
    }
    return zakazane;
}

void Nastav(const QSet<QString> &Zakazane)
{
    // The old set is replaced whole, so nothing denied to an earlier login remains.
    g_zakazane = Zakazane;
}

bool Povoleno(const QString &Polozka)
{
    return !g_zakazane.contains(Polozka);
}

bool Pristup(const QString &Polozka)
{
    if (Povoleno(Polozka))
        return true;
    AccesBox::Zobraz();
    return false;
}

} // namespace Prava
