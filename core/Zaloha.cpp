/*
 * Copies, overwrites and swaps whole files, and names backups by time. Both copying functions open
 * their source before touching the target, then share one loop that writes in blocks and forces
 * the result to disk. Failures leave as KelvorError carrying the system's own error text.
 */
#include "Zaloha.h"
#include "KelvorError.h"
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

[[noreturn]] static void chyba(const QString &text, const QFile &f)
{
    throw KelvorError(int(f.error()), "Zaloha", text + "\n" + f.errorString());
}

static void kopiruj(QFile &zdroj, QFile &cil)
{
    // read() gives an empty block both at the end of the file and on a failure, so the error check
    // after the loop tells a complete copy from a cut-off one.
    QByteArray blok;
    while (!(blok = zdroj.read(1 << 20)).isEmpty())
        if (cil.write(blok) != blok.size())
            chyba(QString("Soubor %1 nelze zapsat.").arg(cil.fileName()), cil);
    if (zdroj.error() != QFile::NoError)
        chyba(QString("Soubor %1 nelze přečíst.").arg(zdroj.fileName()), zdroj);
    // Only a copy that reached the disk is a safety copy.
    if (!cil.flush() || ::fsync(cil.handle()) != 0)
        chyba(QString("Soubor %1 nelze zapsat.").arg(cil.fileName()), cil);
}

static void otevriZdroj(QFile &zdroj)
{
    if (!zdroj.open(QIODevice::ReadOnly))
        chyba(QString("Soubor %1 nelze otevřít.").arg(zdroj.fileName()), zdroj);
}

void KopirujSoukrome(const QString &Zdroj, const QString &Cil)
{
    QFile zdroj(Zdroj), cil(Cil);
    otevriZdroj(zdroj);
    // A new file, so that it is private from its first byte.
    if (cil.exists() && !cil.remove())
        chyba(QString("Soubor %1 nelze nahradit.").arg(Cil), cil);
    if (!cil.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        chyba(QString("Soubor %1 nelze vytvořit.").arg(Cil), cil);
    kopiruj(zdroj, cil);
}

// Opening the existing file, not removing it, is what keeps its permissions. Truncation comes
// after the source has opened, so a missing source leaves Cil as it was.
void PrepisSoubor(const QString &Zdroj, const QString &Cil)
{
    QFile zdroj(Zdroj), cil(Cil);
    otevriZdroj(zdroj);
    if (!cil.open(QIODevice::WriteOnly | QIODevice::Truncate))
        chyba(QString("Soubor %1 nelze zapsat.").arg(Cil), cil);
    kopiruj(zdroj, cil);
}

void NahradSoubor(const QString &Novy, const QString &Cil)
{
    // rename() replaces an existing Cil atomically, but only within one file system; across two it
    // fails and both files stay.
    if (std::rename(QFile::encodeName(Novy).constData(), QFile::encodeName(Cil).constData()) != 0) {
        // Saved at once, since building the message may change errno.
        const int e = errno;
        throw KelvorError(e, "Zaloha", QString("Soubor %1 nelze nahradit souborem %2.\n%3")
                                           .arg(Cil, Novy, QString::fromLocal8Bit(std::strerror(e))));
    }
}

// A backup of 5 March 2024, 14:07:09 is "VexData.mdb.240305140709"; two within the same second get
// the same name.
QString NazevAutZalohy(const QDateTime &Cas)
{
    return "VexData.mdb." + Cas.toString("yyMMddHHmmss");
}
