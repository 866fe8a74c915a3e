/*
 * Holds the shared state of the run as plain globals and builds paths inside the program folder.
 */
#include "Session.h"
#include <QCoreApplication>
#include <QDir>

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

QString urciAppDir()
{
    const QString env = qEnvironmentVariable("KELVORCK_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString cesta(const QString &name)
{
    // Until AppDir is set, the folder is worked out anew on each call and not stored.
    return QDir(AppDir.isEmpty() ? urciAppDir() : AppDir).filePath(name);
}

} // namespace App
