#include "Obnova.h"
#include "Database.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/Lib.h"
#include "KontrolaDat.h"
#include "KopieTabulek.h"
#include "Schema.h"
#include "Session.h"
#include "Zaloha.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>

// What of the backup d is not the program's data: its other tables and the columns of the
// program's tables that the schema lacks.
static QStringList nejsouData(Database &d)
{
    QStringList out;
    for (const QString &tabulka : TabulkyDat(d)) {
        const TabulkaDef *t = najdiTabulku(tabulka);
        if (!t) {
            out << "tabulka " + tabulka;
            continue;
        }
        for (const Database::Sloupec &s : d.Sloupce(tabulka))
            if (!t->sloupec(s.name))
                out << "sloupec " + t->nazev + "." + s.name;
    }
    return out;
}

QStringList ObnovZeSouboru(const QString &Soubor, Database &Cil, const ZasahyZalohy &Z)
{
    const QString nazev = QDir::toNativeSeparators(Soubor);
    // Opening a missing file would create an empty one.
    if (!QFileInfo(Soubor).isFile())
        throw KelvorError(53, "Zaloha", QString("Soubor %1 nebyl nalezen.").arg(nazev));
    auto zdroj = OtevriZalohu(Soubor, Cil.engine());
    const QStringList vynechane = nejsouData(*zdroj);
    Transakce t(Cil);
    for (const QString &tabulka : TabulkyDat(Cil))
        Cil.Execute("DROP TABLE " + Cil.quoteId(tabulka));
    // The program's own tables: of the backup only its rows come.
    VytvorTabulky(Cil);
    Z.krok("radky tabulek");
    for (const TabulkaDef &tabulka : schema()) {
        try {
            KopirujRadky(*zdroj, Cil, tabulka);
        } catch (const KelvorError &e) {
            // The check named every value it knows the engine refuses; one it missed is named
            // by its table, and retrying would fail the same way.
            if (!e.Description.startsWith(Chyba::DatabazeOdmitla))
                throw;
            // The row and the value refused, when the engine's refusal could name them.
            const QString radek = e.Description.section('\n', 1);
            throw KelvorError(e.Number, "Zaloha",
                              radek.isEmpty() ? QString("Řádky tabulky %1 ze zálohy databáze nepřijala.").arg(tabulka.nazev)
                                              : radek);
        }
    }
    // The key counter is now the backup's, which may lie below keys drawn ahead from the one
    // before; no other station works on the data, and so none holds such keys.
    Cil.ZahodKliceNapred();
    t.commit();
    return vynechane;
}

// A copy and what SQLite keeps beside it while it writes into it.
static void odstranSJournalem(const QString &Soubor)
{
    QFile::remove(Soubor);
    QFile::remove(Soubor + "-journal");
}

QString UlozVynechane(const QString &Kopie)
{
    QStringList tabulky;
    {
        auto d = Database::openSqlite(Kopie);
        for (const QString &t : nejsouData(*d)) {
            const QString tabulka = t.section(' ', 1).section('.', 0, 0);
            if (!tabulky.contains(tabulka, Qt::CaseInsensitive))
                tabulky << tabulka;
        }
        if (tabulky.isEmpty())
            return {};
    }
    const QString jmeno = App::cesta("VexData-vynechano-" + Clock::now().toString("yyyy-MM-dd-HHmmss"));
    const QString novy = jmeno + ".novy";
    try {
        VytvorSoukromy(novy);
        Database::openSqlite(Kopie)->Execute("VACUUM INTO ?", {novy});
        {
            // Of the copy only what the restore leaves out stays.
            auto d = Database::openSqlite(novy);
            QSqlQuery q = d->OpenRecordset("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
                                           "AND name NOT LIKE 'sqlite%'");
            QStringList zahodit;
            while (q.next())
                if (!tabulky.contains(q.value(1).toString(), Qt::CaseInsensitive))
                    zahodit << "DROP " + q.value(0).toString().toUpper() + " " + d->quoteId(q.value(1).toString());
            q.finish();
            for (const QString &sql : zahodit)
                d->Execute(sql);
            d->Execute("VACUUM");
        }
        QFile f(novy);
        if (!f.open(QIODevice::ReadWrite))
            ChybaSouboru(QString("Soubor %1 nelze otevřít.").arg(QDir::toNativeSeparators(novy)), f);
        NaDisk(f);
        return PrejmenujNaVolne(novy, jmeno, ".mdb");
    } catch (...) {
        odstranSJournalem(novy);
        throw;
    }
}

// ---- The sign of restored data ---------------------------------------------------------

QByteArray NovyZnakObnovy()
{
    // A whole number that the header of a data file holds; never 0, which data never signed bear.
    qint32 znak = 0;
    while (znak == 0)
        znak = qint32(QRandomGenerator::system()->generate());
    return QByteArray::number(znak);
}

void OznacObnovu(Database &d, const QByteArray &Znak)
{
    if (d.engine() == Database::SQLite)
        d.Execute("PRAGMA application_id=" + QString::number(Znak.toInt()));
    else
        d.Execute("COMMENT ON TABLE " + d.quoteId("S_Param") + " IS " + CSQL(QString::fromLatin1(Znak)));
}

QByteArray ZnakObnovy(Database &d)
{
    const QVariant znak = d.engine() == Database::SQLite
        ? d.Scalar("PRAGMA application_id")
        : d.Scalar("SELECT obj_description(to_regclass('s_param'), 'pg_class')");
    const QByteArray out = znak.toString().toLatin1();
    return out == "0" ? QByteArray() : out;
}

QByteArray ZnakZnacky(const QString &Znacka)
{
    QFile f(Znacka);
    return f.open(QIODevice::ReadOnly) ? f.read(64).trimmed() : QByteArray();
}

void ZapisZnacku(const QString &Znacka, const QByteArray &Znak)
{
    QFile znacka(Znacka);
    if (!znacka.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner)
        || znacka.write(Znak) < 0)
        ChybaSouboru(QString("Soubor %1 nelze vytvořit.").arg(Znacka), znacka);
    NaDisk(znacka);
}

// ---- The restore of a data file --------------------------------------------------------

QString SouborObnovy()
{
    return App::cesta("VexData.obn");
}

QString ZnackaObnovy()
{
    return App::cesta("VexData.obnova");
}

// VexData.zal while it is written.
static QString novaZal()
{
    return App::cesta("VexData.zal.novy");
}

void ZahodObnovu()
{
    odstranSJournalem(SouborObnovy());
    QFile::remove(novaZal());
}

void ZahodZnackuAObnovu()
{
    QFile::remove(ZnackaObnovy());
    SyncSlozky(ZnackaObnovy());
    ZahodObnovu();
}

QStringList VytvorObnovu(const QString &Kopie, const ZasahyZalohy &Z)
{
    ZahodObnovu();
    const QString obn = SouborObnovy();
    try {
        Z.krok("vytvoreni VexData.obn");
        VytvorSoukromy(obn);
        auto d = Database::openSqlite(obn);
        Z.krok("radky VexData.obn");
        const QStringList vynechane = ObnovZeSouboru(Kopie, *d, Z);
        OznacObnovu(*d, NovyZnakObnovy());
        return vynechane;
    } catch (...) {
        ZahodObnovu();
        throw;
    }
}

void NahradData(const QString &Zaloha, const ZasahyZalohy &Z)
{
    const QString mdb = App::cesta("VexData.mdb"), zdb = App::cesta("VexData.zdb"), obn = SouborObnovy();
    // A journal beside a data file is played into whatever file bears its name next.
    for (const QString &journal : {mdb + "-journal", obn + "-journal"})
        if (QFileInfo::exists(journal))
            throw KelvorError(Chyba::Soubor, "Zaloha", QString("Vedle datového souboru zůstal soubor %1 rozepsaných "
                                                               "změn; data nelze nahradit.")
                                                           .arg(QDir::toNativeSeparators(journal)));
    try {
        // The backup as it came, whole or not at all; a new file, its owner's only.
        {
            QFile zdroj(Zaloha), zal(novaZal());
            OtevriProCteni(zdroj);
            if (!zal.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
                ChybaSouboru(QString("Soubor %1 nelze vytvořit.").arg(zal.fileName()), zal);
            Z.krok("kopie VexData.zal.novy");
            PrenesObsah(zdroj, zal, Z);
            Z.krok("fsync VexData.zal");
            NaDisk(zal);
        }
        Z.krok("prejmenovani VexData.zal");
        Prejmenuj(novaZal(), App::cesta("VexData.zal"));
        // Stations of other users open the data file as they opened the one it replaces.
        if (!QFile::setPermissions(obn, QFile::permissions(mdb)))
            throw KelvorError(Chyba::Soubor, "Zaloha", QString("Souboru %1 nelze nastavit oprávnění.").arg(obn));
        Z.krok("fsync VexData.obn");
        QByteArray znak;
        {
            QFile f(obn);
            if (!f.open(QIODevice::ReadWrite))
                ChybaSouboru(QString("Soubor %1 nelze otevřít.").arg(obn), f);
            NaDisk(f);
            znak = ZnakObnovy(*Database::openSqlite(obn));
        }
        Z.krok("znacka");
        // It holds the copy's sign, so that the start tells the restored data from the old.
        ZapisZnacku(ZnackaObnovy(), znak);
        Z.krok("fsync slozky se znackou");
        SyncSlozky(mdb);
    } catch (...) {
        ZahodZnackuAObnovu();
        throw;
    }
    // From here on the start finishes what a killed restore began: whichever of the two renames
    // it stopped before, a whole data file is VexData.mdb or VexData.obn.
    try {
        Z.krok("prejmenovani VexData.mdb");
        Prejmenuj(mdb, zdb);
    } catch (...) {
        ZahodZnackuAObnovu();
        throw;
    }
    try {
        Z.krok("prejmenovani VexData.obn");
        Prejmenuj(obn, mdb);
    } catch (...) {
        // The data set aside come back.
        if (std::rename(QFile::encodeName(zdb).constData(), QFile::encodeName(mdb).constData()) == 0)
            ZahodZnackuAObnovu();
        SyncSlozky(mdb);
        throw;
    }
    Z.krok("fsync slozky po nahrazeni");
    SyncSlozky(mdb);
    Z.krok("odstraneni znacky");
    QFile::remove(ZnackaObnovy());
    SyncSlozky(mdb);
}

void VratData()
{
    NahradSoubor(App::cesta("VexData.zdb"), App::cesta("VexData.mdb"), PravaSouboru::Soukrome);
}
