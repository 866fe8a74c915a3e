#include "Instalace.h"
#include "Database.h"
#include "Schema.h"
#include "Session.h"
#include "helpers/Chyby.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace {

// The keys of the installation, each in its own section; a key is written exactly so.
struct Klic
{
    const char *nazev;
    const char *oddil;
};
constexpr Klic Klice[] = {{"Sitova", "Instalace"}, {"Stroj", "Databaze"},  {"Server", "Databaze"},
                          {"Port", "Databaze"},    {"Databaze", "Databaze"}, {"Uzivatel", "Databaze"},
                          {"Heslo", "Databaze"},   {"Disketa", "Archivace"}, {"KodKonzole", "Ciselniky"}};

const Klic *najdi(const QString &nazev, Qt::CaseSensitivity cs)
{
    for (const Klic &k : Klice)
        if (nazev.compare(QLatin1String(k.nazev), cs) == 0)
            return &k;
    return nullptr;
}

QString seznamKlicu()
{
    QStringList out;
    QString oddil;
    for (const Klic &k : Klice) {
        if (oddil != k.oddil) {
            oddil = k.oddil;
            out << "[" + oddil + "] " + k.nazev;
        } else {
            out.last() += QString(", ") + k.nazev;
        }
    }
    return out.join("; ");
}

// The file as its keys and values, each value exactly as written. The file is read here, not
// by QSettings, which takes a value with "," for a list, cuts it at ";" and drops "\": a
// password holding them was misread without a word. Everything that the file says is known:
// a line, a key or a section that this reader would skip would let the installation fall back
// on its defaults (a single workstation on a new local data file) unseen. Empty when sound.
QString precti(const QString &soubor, QHash<QString, QString> &hodnoty)
{
    const QString nazev = QDir::toNativeSeparators(soubor);
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        return QString("Soubor %1 nelze přečíst: %2").arg(nazev, f.errorString());
    QByteArray obsah = f.readAll();
    if (f.error() != QFile::NoError)
        return QString("Soubor %1 nelze přečíst: %2").arg(nazev, f.errorString());
    if (obsah.startsWith("\xEF\xBB\xBF"))
        obsah.remove(0, 3);
    // A line ends with LF, CR LF or CR alone.
    obsah.replace("\r\n", "\n").replace('\r', '\n');
    QHash<QString, int> radky; // the line of each key
    QString oddil;
    int cislo = 0;
    for (const QByteArray &bajty : obsah.split('\n')) {
        ++cislo;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString radek = QString(utf8(bajty)).trimmed();
        if (utf8.hasError())
            return QString("Řádek %1 souboru %2 není zapsán v kódování UTF-8.").arg(cislo).arg(nazev);
        if (bajty.contains('\0'))
            return QString("Řádek %1 souboru %2 obsahuje znak NUL, který v nastavení stát nesmí.").arg(cislo).arg(nazev);
        if (radek.isEmpty() || radek.startsWith(';') || radek.startsWith('#'))
            continue;
        if (radek.startsWith('[') && radek.endsWith(']') && radek.size() > 2) {
            oddil = radek.mid(1, radek.size() - 2).trimmed();
            continue;
        }
        const qsizetype rovnitko = radek.indexOf('=');
        const QString klic = radek.left(rovnitko).trimmed();
        if (rovnitko < 0 || klic.isEmpty())
            return QString("Řádek %1 souboru %2 nelze přečíst: %3").arg(cislo).arg(nazev, radek.left(60));
        if (oddil.isEmpty())
            return QString("Klíč %1 v souboru %2 stojí mimo oddíl (řádek %3).").arg(klic, nazev).arg(cislo);
        const Klic *k = najdi(klic, Qt::CaseSensitive);
        if (!k) {
            const Klic *podobny = najdi(klic, Qt::CaseInsensitive);
            return QString("Klíč %1 v souboru %2 (řádek %3) program nezná. ").arg(klic, nazev).arg(cislo)
                   + (podobny ? QString("Zřejmě má být %1: velká a malá písmena se v názvech klíčů rozlišují.")
                                    .arg(podobny->nazev)
                              : "Soubor smí obsahovat jen tyto klíče: " + seznamKlicu() + ".");
        }
        if (oddil != k->oddil)
            return QString("Klíč %1 v souboru %2 patří do oddílu [%3], ne do oddílu [%4] (řádek %5).")
                .arg(klic, nazev, k->oddil, oddil).arg(cislo);
        if (radky.contains(klic))
            return QString("Klíč %1 je v souboru %2 uveden dvakrát (řádky %3 a %4).")
                .arg(klic, nazev).arg(radky.value(klic)).arg(cislo);
        radky.insert(klic, cislo);
        QString hodnota = radek.mid(rovnitko + 1).trimmed();
        if (hodnota.startsWith('"')) {
            if (hodnota.size() < 2 || !hodnota.endsWith('"'))
                return QString("Hodnota klíče %1 v souboru %2 (řádek %3) začíná uvozovkami, ale nekončí jimi. "
                               "Hodnotu v uvozovkách program bere bez nich; uzavřete ji uvozovkami i na konci.")
                    .arg(klic, nazev).arg(cislo);
            hodnota = hodnota.mid(1, hodnota.size() - 2);
        }
        hodnoty.insert(klic, hodnota);
    }
    // An emptied file would otherwise make a network station a single workstation of its own.
    if (radky.isEmpty())
        return QString("Soubor %1 neobsahuje žádné nastavení. Jednotlivá pracovní stanice tento soubor nepotřebuje "
                       "(smažte jej); síťové instalaci do něj zapište její nastavení.").arg(nazev);
    return {};
}

// The settings from the file's values; empty when they can be used.
QString nastav(Instalace &i, const QHash<QString, QString> &h, const QString &nazev)
{
    const QString sitova = h.value("Sitova", "false").trimmed().toLower();
    if (sitova == "true" || sitova == "1")
        i.Sitova = true;
    else if (sitova != "false" && sitova != "0")
        return QString("Hodnota klíče Sitova=%1 v souboru %2 není platná (true nebo false).").arg(sitova, nazev);
    i.Stroj = h.value("Stroj", i.Stroj).trimmed().toLower();
    if (i.Stroj != "sqlite" && i.Stroj != "postgresql")
        return QString("Databázový stroj %1 (klíč Stroj) v souboru %2 není podporován (sqlite nebo postgresql).")
            .arg(i.Stroj, nazev);
    // A server has no defaults that could stand for the installation's own.
    if (i.jePostgreSQL())
        for (const char *klic : {"Server", "Databaze", "Uzivatel"})
            if (h.value(klic).trimmed().isEmpty())
                return QString("V souboru %1 chybí klíč %2 v oddílu [Databaze], bez něhož se k databázovému "
                               "serveru nelze připojit.").arg(nazev, klic);
    bool ok = true;
    i.Port = h.value("Port", QString::number(i.Port)).toInt(&ok);
    if (!ok || i.Port <= 0 || i.Port > 65535)
        return QString("Port databázového serveru (klíč Port) v souboru %1 není platné číslo.").arg(nazev);
    i.Server = h.value("Server", i.Server);
    i.Databaze = h.value("Databaze", i.Databaze);
    i.Uzivatel = h.value("Uzivatel", i.Uzivatel);
    i.HesloVSouboru = h.contains("Heslo");
    i.Heslo = h.value("Heslo", i.Heslo);
    i.Disketa = h.value("Disketa", i.Disketa);
    i.KodKonzole = h.value("KodKonzole", i.KodKonzole);
    return {};
}

} // namespace

Instalace NactiInstalaci(QString *Chyba)
{
    Instalace i;
    const QString soubor = App::cesta("KelvorCK.ini");
    QHash<QString, QString> hodnoty;
    *Chyba = QFileInfo::exists(soubor) ? precti(soubor, hodnoty) : QString();
    if (Chyba->isEmpty())
        *Chyba = nastav(i, hodnoty, QDir::toNativeSeparators(soubor));
    return Chyba->isEmpty() ? i : Instalace();
}

Instalace NactiInstalaci()
{
    QString chyba;
    const Instalace i = NactiInstalaci(&chyba);
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, "Instalace", chyba);
    return i;
}

std::unique_ptr<Database> PripojServer(const Instalace &Inst)
{
    auto d = Database::openPostgres(Inst.Server, Inst.Port, Inst.Databaze, Inst.Uzivatel, Inst.Heslo);
    if (d->Tabulky().isEmpty()) {
        // The starting rows carry the version of this program.
        App::VerzeProgramu = QStringLiteral(KELVOR_VERSION);
        Transakce t(*d);
        VytvorTabulky(*d);
        VlozVychoziData(*d);
        t.commit();
    }
    return d;
}
