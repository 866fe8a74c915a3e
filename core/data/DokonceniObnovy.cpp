/*
 * Finds what a restore killed midway left behind and, where it can, finishes or undoes it, with a
 * sentence for the user. For a data file, DokonciObnovu judges by which of the marker, the copy,
 * the data file and the data set aside exist, and it refuses to run without a held
 * ZamekDatovehoSouboru. For a server, UschovejDataPredObnovou renames the backup instead. Both
 * compare the sign in the marker with that of the data, so the marker must be read before it is
 * removed.
 */
#include "DokonceniObnovy.h"
#include "Database.h"
#include "helpers/Chyby.h"
#include "Obnova.h"
#include "Session.h"
#include "SouboryDat.h"
#include "ZamkyStanic.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ZamekDatovehoSouboru::ZamekDatovehoSouboru(const QString &Mdb, Druh D)
    : m_druh(D)
{
    const QString soubor = Mdb + ".lck";
    // errno is saved first because close may change it; the descriptor is closed here because a
    // throwing constructor runs no destructor.
    const auto selhal = [&](const char *Text) {
        const int e = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        throw KelvorError(e, "Zaloha", QString(Text).arg(QDir::toNativeSeparators(soubor), QString::fromLocal8Bit(std::strerror(e))));
    };
    // With O_CLOEXEC no started program inherits the descriptor, which would keep the lock alive
    // after this object is gone.
    m_fd = ::open(QFile::encodeName(soubor).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        selhal("Soubor %1 nelze otevřít: %2");
    // EWOULDBLOCK only means that another holder is in the way: the object is then built with
    // drzen() false.
    if (!zkusZnovu() && errno != EWOULDBLOCK)
        selhal("Soubor %1 nelze zamknout: %2");
}

bool ZamekDatovehoSouboru::zkusZnovu()
{
    m_drzen = m_drzen || ::flock(m_fd, (m_druh == Vyhradni ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
    return m_drzen;
}

// Closing releases the lock. The .lck file stays, since after its removal two programs could lock
// different files of the same name.
ZamekDatovehoSouboru::~ZamekDatovehoSouboru()
{
    ::close(m_fd);
}

// Whether the data file Mdb bears the sign that the marker holds: the restore's own data.
static bool obnovena(const QString &Mdb)
{
    const QByteArray znak = ZnakZnacky(ZnackaObnovy());
    if (znak.isEmpty())
        return false;
    try {
        return ZnakObnovy(*Database::openSqlite(Mdb)) == znak;
    } catch (const KelvorError &) {
        // Data that cannot be read are no restore's; the start's check names what they are.
        return false;
    }
}

static void odstranZnacku()
{
    QFile::remove(ZnackaObnovy());
    SyncSlozky(ZnackaObnovy());
}

PrerusenaObnova DokonciObnovu(const ZamekDatovehoSouboru &Zamek, const std::function<QString(const QString &Soubor)> &Kontrola)
{
    const QString mdb = App::cesta("VexData.mdb"), zdb = App::cesta("VexData.zdb"), obn = SouborObnovy();
    // A shared lock is enough only while the data file exists, because both branches that rename a
    // file to VexData.mdb require it to be missing.
    if (!Zamek.drzen() || (Zamek.druh() != ZamekDatovehoSouboru::Vyhradni && !QFileInfo::exists(mdb)))
        throw KelvorError(Chyba::Neplatne, "Zaloha", TextDatVyhradne);
    const QString zal = App::cesta("VexData.zal.novy");
    const auto je = [](const QString &f) { return QFileInfo::exists(f); };
    PrerusenaObnova out;
    const bool znacka = je(ZnackaObnovy()), maMdb = je(mdb), maObn = je(obn);
    // A missing data file without leftovers passes here; one with only VexData.zdb beside it goes
    // on and ends in Konec.
    if (!znacka && !maObn && !je(zal) && (maMdb || !je(zdb)))
        return out;
    const QString predObnovou = je(zdb) ? " Data před obnovou jsou uložena v souboru " + QDir::toNativeSeparators(zdb) + "." : QString();
    const QString nezmenena = "Obnova dat ze zálohy byla přerušena dříve, než nahradila data. Data zůstala beze "
                              "změny, jaká byla před obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu.";
    // Cut off between the two renames: the copy becomes the data only when it passes the check.
    const bool meziPrejmenovanim = znacka && maObn && !maMdb;
    // Empty also when no check was made, so the branches below test meziPrejmenovanim too.
    const QString vadnaKopie = meziPrejmenovanim ? Kontrola(obn) : QString();
    if (maMdb && (maObn || je(zal))) {
        // Cut off before the data file was set aside: the copy goes.
        ZahodZnackuAObnovu();
        out.Text = nezmenena;
    } else if (meziPrejmenovanim && vadnaKopie.isEmpty()) {
        // The marker goes last: a start killed after this rename leaves the marker and the data
        // file without the copy, and the next start only removes the marker.
        Prejmenuj(obn, mdb);
        SyncSlozky(mdb);
        odstranZnacku();
        out.Text = "Obnova dat ze zálohy byla přerušena při nahrazování dat a program ji dokončil: pracujete s daty "
                   "obnovenými ze zálohy." + predObnovou;
    } else if (meziPrejmenovanim && je(zdb)) {
        // The data set aside come back.
        Prejmenuj(zdb, mdb);
        // If killed before the copy is dropped, the next start finds it beside the data file and
        // takes the first branch.
        SyncSlozky(mdb);
        ZahodZnackuAObnovu();
        out.Text = "Obnova dat ze zálohy byla přerušena při nahrazování dat a její kopie zálohy neprošla kontrolou, "
                   "proto ji program nedokončil. Data zůstala beze změny, jaká byla před obnovou; chcete-li je obnovit "
                   "ze zálohy, proveďte obnovu znovu.\n\n" + vadnaKopie;
    } else if (znacka && maMdb) {
        // Only the marker was left to go: after the renames, or after a restore undone.
        const bool obnovenaData = obnovena(mdb);
        // Only now, as obnovena() reads the sign from the marker.
        odstranZnacku();
        out.Text = obnovenaData ? "Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s daty obnovenými ze "
                                  "zálohy." + predObnovou
                                : nezmenena;
    } else if (!maMdb) {
        // The data are elsewhere: a new data file would hide them.
        out.Konec = true;
        // vadnaKopie is filled here only when the copy failed and there is no VexData.zdb to put
        // back.
        out.Text = "Datový soubor VexData.mdb chybí a obnova dat ze zálohy byla zřejmě přerušena"
                   + QString(je(zdb) ? ": data před obnovou jsou v souboru " + QDir::toNativeSeparators(zdb)
                                           + ".\nPřejmenujte tento soubor na VexData.mdb, nebo obnovte "
                                             "data ze zálohy podle příručky správce (kapitola 8.1),"
                                     : ".\nObnovte data ze zálohy podle příručky správce (kapitola 8.1),")
                   + " a spusťte aplikaci znovu. Nový prázdný datový soubor aplikace nevytvoří, aby data nepřekryl."
                   + (vadnaKopie.isEmpty() ? QString() : "\nKopie zálohy " + QDir::toNativeSeparators(obn)
                                                             + " neprošla kontrolou: " + vadnaKopie);
    }
    return out;
}

QString UschovejDataPredObnovou(Database &d)
{
    const QString nova = App::cesta("VexData.zdb.nova"), zdb = App::cesta("VexData.zdb");
    const bool maZnacku = QFileInfo::exists(ZnackaObnovy());
    if (!QFileInfo::exists(nova) && !maZnacku)
        return {};
    const QByteArray znak = ZnakZnacky(ZnackaObnovy());
    const bool obnovenaData = !znak.isEmpty() && ZnakObnovy(d) == znak;
    QString cil;
    if (QFileInfo::exists(nova)) {
        try {
            // The name takes the file's own time: last changed on 5 March 2024 at 14:07:09, it
            // becomes VexData.zdb.240305140709 if that is free.
            cil = PrejmenujNaVolne(nova, App::cesta("VexData.zdb." + QFileInfo(nova).lastModified().toString("yyMMddHHmmss")));
        } catch (const KelvorError &e) {
            // Another start has taken it a moment ago.
            if (e.Number != ENOENT)
                throw;
            // The marker is left alone too: the start that moved the file goes on to remove it.
            return {};
        }
    } else if (obnovenaData) {
        // Cut off after the data from before took their name, only the marker was left to go.
        cil = zdb;
    }
    odstranZnacku();
    // A marker without VexData.zdb.nova, whose sign the data do not bear, is dropped without a
    // message.
    if (cil.isEmpty())
        return {};
    const QString soubor = QDir::toNativeSeparators(cil);
    if (obnovenaData)
        return "Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s daty obnovenými ze zálohy. Data "
               "z doby před obnovou jsou uložena v souboru " + soubor + ".";
    return "Obnova dat ze zálohy byla přerušena dříve, než nahradila data: pracujete s daty, jaká byla před obnovou; "
           "chcete-li je obnovit ze zálohy, proveďte obnovu znovu. Kopie těchto dat z doby před přerušenou obnovou je "
           "uložena v souboru " + soubor + ".";
}
