#include "Instalace.h"
#include "Database.h"
#include "Schema.h"
#include "Session.h"
#include <QSettings>

Instalace NactiInstalaci(QString *Chyba)
{
    Instalace i;
    Chyba->clear();
    QSettings ini(App::cesta("KelvorCK.ini"), QSettings::IniFormat);
    const QString sitova = ini.value("Instalace/Sitova", "false").toString().trimmed().toLower();
    if (sitova == "true" || sitova == "1")
        i.Sitova = true;
    else if (sitova != "false" && sitova != "0")
        *Chyba = QString("Hodnota Sitova=%1 v souboru KelvorCK.ini není platná (true nebo false).").arg(sitova);

    ini.beginGroup("Databaze");
    i.Stroj = ini.value("Stroj", i.Stroj).toString().trimmed().toLower();
    if (i.Stroj != "sqlite" && i.Stroj != "postgresql")
        *Chyba = QString("Databázový stroj %1 v souboru KelvorCK.ini není podporován (sqlite nebo postgresql).").arg(i.Stroj);
    i.Server = ini.value("Server", i.Server).toString();
    bool ok = true;
    i.Port = ini.value("Port", i.Port).toInt(&ok);
    if (!ok || i.Port <= 0 || i.Port > 65535)
        *Chyba = "Port databázového serveru v souboru KelvorCK.ini není platné číslo.";
    i.Databaze = ini.value("Databaze", i.Databaze).toString();
    i.Uzivatel = ini.value("Uzivatel", i.Uzivatel).toString();
    i.Heslo = ini.value("Heslo", i.Heslo).toString();
    ini.endGroup();
    if (ini.status() == QSettings::FormatError)
        *Chyba = "Soubor KelvorCK.ini nelze přečíst.";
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
