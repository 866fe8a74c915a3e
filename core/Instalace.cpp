#include "Instalace.h"
#include "Database.h"
#include "Schema.h"
#include "Session.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// The keys of the installation and the section each belongs to.
static QString oddilKlice(const QString &klic)
{
    if (klic == QLatin1String("Sitova"))
        return "Instalace";
    static const QStringList databaze = {"Stroj", "Server", "Port", "Databaze", "Uzivatel", "Heslo"};
    return databaze.contains(klic) ? QStringLiteral("Databaze") : QString();
}

// The file's form: comments, [sections] and key=value lines within a section. A line of
// another form, a key before the first section or a key of the installation in a section not
// its own would otherwise be skipped unseen, and the installation would quietly fall back on
// its defaults (a single workstation on a new local data file). Empty when the form is sound.
static QString chybaTvaru(const QString &soubor)
{
    const QString nazev = QDir::toNativeSeparators(soubor);
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString("Soubor %1 nelze přečíst: %2").arg(nazev, f.errorString());
    QString oddil;
    int cislo = 0;
    while (!f.atEnd()) {
        ++cislo;
        const QString radek = QString::fromUtf8(f.readLine()).trimmed();
        if (radek.isEmpty() || radek.startsWith(';') || radek.startsWith('#'))
            continue;
        if (radek.startsWith('[') && radek.endsWith(']') && radek.size() > 2) {
            oddil = radek.mid(1, radek.size() - 2).trimmed();
            continue;
        }
        const QString klic = radek.section('=', 0, 0).trimmed();
        if (!radek.contains('=') || klic.isEmpty())
            return QString("Řádek %1 souboru %2 nelze přečíst: %3").arg(cislo).arg(nazev, radek.left(60));
        if (oddil.isEmpty())
            return QString("Klíč %1 v souboru %2 stojí mimo oddíl (řádek %3).").arg(klic, nazev).arg(cislo);
        const QString patri = oddilKlice(klic);
        if (!patri.isEmpty() && patri != oddil)
            return QString("Klíč %1 v souboru %2 patří do oddílu [%3], ne do oddílu [%4] (řádek %5).")
                .arg(klic, nazev, patri, oddil).arg(cislo);
    }
    return {};
}

Instalace NactiInstalaci(QString *Chyba)
{
    Instalace i;
    Chyba->clear();
    const QString soubor = App::cesta("KelvorCK.ini");
    const QString nazev = QDir::toNativeSeparators(soubor);
    if (QFileInfo::exists(soubor)) {
        *Chyba = chybaTvaru(soubor);
        if (!Chyba->isEmpty())
            return i;
    }
    QSettings ini(soubor, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        *Chyba = QString("Soubor %1 nelze přečíst.").arg(nazev);
        return i;
    }
    const QString sitova = ini.value("Instalace/Sitova", "false").toString().trimmed().toLower();
    if (sitova == "true" || sitova == "1")
        i.Sitova = true;
    else if (sitova != "false" && sitova != "0")
        *Chyba = QString("Hodnota klíče Sitova=%1 v souboru %2 není platná (true nebo false).").arg(sitova, nazev);

    ini.beginGroup("Databaze");
    i.Stroj = ini.value("Stroj", i.Stroj).toString().trimmed().toLower();
    if (i.Stroj != "sqlite" && i.Stroj != "postgresql")
        *Chyba = QString("Databázový stroj %1 (klíč Stroj) v souboru %2 není podporován (sqlite nebo postgresql).")
                     .arg(i.Stroj, nazev);
    // A server has no defaults that could stand for the installation's own.
    if (i.jePostgreSQL())
        for (const char *klic : {"Server", "Databaze", "Uzivatel"})
            if (ini.value(klic).toString().trimmed().isEmpty())
                *Chyba = QString("V souboru %1 chybí klíč %2 v oddílu [Databaze], bez něhož se k databázovému "
                                 "serveru nelze připojit.").arg(nazev, klic);
    i.Server = ini.value("Server", i.Server).toString();
    bool ok = true;
    i.Port = ini.value("Port", i.Port).toInt(&ok);
    if (!ok || i.Port <= 0 || i.Port > 65535)
        *Chyba = QString("Port databázového serveru (klíč Port) v souboru %1 není platné číslo.").arg(nazev);
    i.Databaze = ini.value("Databaze", i.Databaze).toString();
    i.Uzivatel = ini.value("Uzivatel", i.Uzivatel).toString();
    i.HesloVSouboru = ini.contains("Heslo");
    i.Heslo = ini.value("Heslo", i.Heslo).toString();
    ini.endGroup();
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
