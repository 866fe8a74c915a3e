/*
 * Redirects the whole process to a temporary folder through environment variables, App::AppDir and
 * the QSettings paths, so fixtures alive together would all follow the latest one.
 */
#include "TestFolder.h"
#include "helpers/Clock.h"
#include "core/data/Session.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

TestFolder::TestFolder()
{
    QVERIFY2(m_dir.isValid(), "no temporary folder");
    qputenv("KELVORCK_DIR", m_dir.path().toUtf8());
    App::AppDir = m_dir.path();
    // Settings of this test stay in its folder.
    const QString cfg = m_dir.filePath(".config");
    QDir().mkpath(cfg);
    qputenv("XDG_CONFIG_HOME", cfg.toUtf8());
    // Affects only QSettings objects created afterwards, so the fixture must precede them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cfg);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cfg);
    // And the private copies of backups.
    qputenv("XDG_CACHE_HOME", m_dir.filePath(".cache").toUtf8());
}

TestFolder::~TestFolder()
{
    App::AppDir.clear();
}

QString TestFolder::file(const QString &name) const
{
    return m_dir.filePath(name);
}

void TestFolder::seedDataFile() const
{
    const QString upg = QDir(buildBinDir()).filePath("VexData.upg");
    // QFile::copy refuses to overwrite, so an earlier data file has to go first.
    QFile::remove(file("VexData.mdb"));
    if (!QFile::copy(upg, file("VexData.mdb")))
        qFatal("cannot copy %s", qPrintable(upg));
    // The copy inherits the source's permissions; a read-only VexData.upg would otherwise give an
    // unwritable database.
    QFile(file("VexData.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

FixedClock::FixedClock(const QDateTime &dt) { Clock::setFixed(dt); }
// Passes a null time, not the previous one, so an outer FixedClock is not restored.
FixedClock::~FixedClock() { Clock::setFixed({}); }

QString buildBinDir()
{
    return QStringLiteral(KELVOR_BIN_DIR);
}
