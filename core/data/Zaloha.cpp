#include "Zaloha.h"
#include "Database.h"
#include "helpers/Chyby.h"
#include "KontrolaDat.h"
#include "KopieTabulek.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

// ---- Copies in a backup folder ---------------------------------------------------------
// Stations of one data folder may back up into one folder at once: each writes its copy into a
// file of its own beside the target, "<target>.<process>-<random>.novy", and holds a flock on it
// until the copy has replaced the target. Such a file whose lock is free was left by a backup
// that was cut off ("<target>.novy" by an older version, which held none).

void UklidKopieZalohy(const QString &Cil, const ZasahyZalohy &Z)
{
    const QFileInfo cil(Cil);
    const QDir slozka = cil.dir();
    // Names of "Cil.novy" and "Cil.*-*.novy", case ignored, matched by hand: a name filter costs
    // every start more than the folder's listing.
    const QString jmeno = cil.fileName();
    auto zbytek = [&jmeno](const QString &Nazev) {
        if (!Nazev.startsWith(jmeno, Qt::CaseInsensitive) || !Nazev.endsWith(u".novy", Qt::CaseInsensitive))
            return false;
        const QStringView mezi = QStringView(Nazev).mid(jmeno.size(), Nazev.size() - jmeno.size() - 5);
        return mezi.isEmpty() || (mezi.startsWith(u'.') && mezi.indexOf(u'-') > 0);
    };
    for (const QString &nazev : slozka.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!zbytek(nazev))
            continue;
        const QString soubor = slozka.filePath(nazev);
        const int fd = ::open(QFile::encodeName(soubor).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A backup still writes it, or the file system has no such locks (a share): it stays.
        if ((Z.ZamekZbytku ? Z.ZamekZbytku(fd) : ::flock(fd, LOCK_EX | LOCK_NB)) == 0)
            QFile::remove(soubor);
        ::close(fd);
    }
}

// OtevriDatovySoubor; Zaloha: the file is a backup (KontrolaTabulek) whose rows go to the engine Cil.
static std::unique_ptr<Database> otevriSoubor(const QString &Soubor, const QString &Neplatny, bool Zaloha,
                                              Database::Engine Cil = Database::SQLite)
{
    const QString neplatny = Neplatny.isEmpty()
        ? QString("Soubor %1 není platný datový soubor.").arg(QDir::toNativeSeparators(Soubor))
        : Neplatny;
    std::unique_ptr<Database> d;
    NalezDat n = KontrolaSouboru(Soubor, d);
    if (n.ok())
        n = KontrolaParametru(*d);
    if (n.ok())
        n = KontrolaTabulek(*d, Zaloha);
    if (n.ok() && Zaloha)
        n = KontrolaRadku(*d, Cil);
    if (!n.ok())
        throw KelvorError(Chyba::Neplatne, "Zaloha", neplatny + "\n" + n.popis);
    return d;
}

std::unique_ptr<Database> OtevriDatovySoubor(const QString &Soubor, const QString &Neplatny)
{
    return otevriSoubor(Soubor, Neplatny, false);
}

std::unique_ptr<Database> OtevriZalohu(const QString &Soubor, Database::Engine Cil)
{
    return otevriSoubor(Soubor, {}, true, Cil);
}

void KopirujZalohu(const QString &Zaloha, const QString &Cil, const ZasahyZalohy &Z)
{
    KopirujSoukrome(Zaloha, Cil, Z);
    bool denik = false;
    for (const char *pripona : {"-wal", "-journal"})
        if (QFileInfo::exists(Zaloha + pripona)) {
            KopirujSoukrome(Zaloha + pripona, Cil + pripona, Z);
            denik = true;
        }
    // The engine plays the log into the copy, or rolls the cut-off write back, at its first
    // reading; the copy then needs neither.
    if (denik)
        Database::openSqlite(Cil)->Execute("PRAGMA journal_mode=DELETE");
}

void UlozKopii(const QString &Zdroj, const QString &Cil, const ZasahyZalohy &Z)
{
    UklidKopieZalohy(Cil, Z);
    QFile zdroj(Zdroj), novy;
    OtevriProCteni(zdroj);
    NovySouborVedle(Cil, novy);
    try {
        PrenesObsah(zdroj, novy, Z);
        NaDisk(novy);
        // What reached the target is checked, not what was sent.
        OtevriDatovySoubor(novy.fileName(), QString("Kopie dat zapsaná pro soubor %1 není platný datový soubor; "
                                                     "soubor %1 zůstal beze změny.").arg(QDir::toNativeSeparators(Cil)));
        NahradSoubor(novy.fileName(), Cil, PravaSouboru::Soukrome);
    } catch (...) {
        QFile::remove(novy.fileName());
        throw;
    }
}

QString NazevAutZalohy(const QDateTime &Cas)
{
    return "VexData.mdb." + Cas.toString("yyMMddHHmmss");
}

QStringList TabulkyDat(Database &d)
{
    QStringList out;
    for (const QString &t : d.Tabulky())
        if (!t.startsWith("tmp", Qt::CaseInsensitive))
            out << t;
    return out;
}

void ZalohujDoSouboru(Database &Zdroj, const QString &Soubor)
{
    const QString novy = Soubor + ".novy";
    if (QFile::exists(novy) && !QFile::remove(novy))
        throw KelvorError(Chyba::Soubor, "Zaloha", QString("Soubor %1 nelze odstranit.").arg(QDir::toNativeSeparators(novy)));
    try {
        {
            VytvorSoukromy(novy);
            auto cil = Database::openSqlite(novy);
            const bool vlastniCteni = !Zdroj.inTransaction();
            Transakce cteni(Zdroj);
            if (vlastniCteni && Zdroj.engine() == Database::PostgreSQL)
                Zdroj.Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
            Transakce zapis(*cil);
            for (const QString &t : TabulkyDat(Zdroj))
                KopirujTabulku(Zdroj, *cil, t);
            zapis.commit();
            // Within the caller's transaction this only ends the reading.
            cteni.commit();
        }
        NahradSoubor(novy, Soubor, PravaSouboru::Soukrome);
    } catch (...) {
        // With the journal that SQLite leaves beside a data file whose writing failed.
        QFile::remove(novy);
        QFile::remove(novy + "-journal");
        throw;
    }
}

bool ZalohujData(Database &d, const QString &Cil, qint64 Nejvic, const ZasahyZalohy &Z)
{
    const MistniKopie mistni;
    const QString kopie = mistni.soubor("VexData.mdb");
    try {
        if (d.engine() == Database::SQLite) {
            // The data file itself, page by page, inside one read transaction.
            VytvorSoukromy(kopie);
            d.Execute("VACUUM INTO ?", {kopie});
        } else
            // A server's tables go into a data file of the single workstation's kind.
            ZalohujDoSouboru(d, kopie);
    } catch (const KelvorError &e) {
        // The engine says the data's disk is full; it is the copy's place that is.
        if (!e.Description.startsWith(Chyba::PlnyDisk))
            throw;
        // The room the clerk can make use of, without what the failed copy took.
        QFile::remove(kopie);
        struct statvfs misto {};
        ::statvfs(QFile::encodeName(mistni.slozka()).constData(), &misto);
        throw KelvorError(e.Number, "Zaloha",
                          QString("Ve složce %1, kde záloha připravuje kopii dat, není místo (volných %2 MB). "
                                  "Uvolněte místo na tomto disku a zálohu opakujte.")
                              .arg(QDir::toNativeSeparators(SlozkaMistnichKopii()))
                              .arg(QLocale().toString(double(misto.f_bavail) * misto.f_frsize / (1 << 20), 'f', 1)));
    }
    if (QFileInfo(kopie).size() > Nejvic)
        return false;
    UlozKopii(kopie, Cil, Z);
    return true;
}

