#include "Session.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace App {

QString AppDir;
QString Stanice;
QString Login;
QString TmpSuffix;
QString VerzeProgramu = QStringLiteral(KELVOR_VERSION);
QString VerzeDat;
int VyskaTitulku = 0;
bool SitovaInstalace = false;
QString SelectedPicture;

// Whether the folder's permissions let this user write into it. Root may write anywhere: for it
// the permission of the folder's owner decides, so that an installed program folder, which
// nobody may write into, is not written by root either.
static bool lzeZapsat(const QString &Slozka)
{
    const QFileInfo f(Slozka);
    return f.isWritable() && (geteuid() != 0 || f.permission(QFile::WriteOwner));
}

QString urciAppDir()
{
    const QString env = qEnvironmentVariable("KELVORCK_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    const QString program = QCoreApplication::applicationDirPath();
    if (lzeZapsat(program))
        return program;
    // An installed program: the user's own data folder; its first start makes it.
    const QString slozka = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("KelvorCK");
    QDir().mkpath(slozka);
    return slozka;
}

QString cesta(const QString &name)
{
    return QDir(AppDir.isEmpty() ? urciAppDir() : AppDir).filePath(name);
}

} // namespace App
