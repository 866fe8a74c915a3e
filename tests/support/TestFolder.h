#pragma once
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A fresh program folder for one test: KELVORCK_DIR and App::AppDir point at it, and the
// per-user settings are kept inside it. It holds no report templates and no VexData.upg: the
// program finds them beside itself, as an installation does (the tests run from the build's
// program folder). The folder goes when the fixture does.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;
    // Copies the first-install data file of the build into the folder as VexData.mdb.
    void seedDataFile() const;
private:
    QTemporaryDir m_dir;
};

// Fixes today's date and time while it lives.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &dt);
    explicit FixedClock(const QDate &d) : FixedClock(QDateTime(d, QTime(10, 0))) {}
    ~FixedClock();
};

// The build's program folder (where KelvorCK7 and VexData.upg are).
QString buildBinDir();
