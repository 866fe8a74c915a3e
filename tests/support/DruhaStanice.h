#pragma once
#include <QProcess>
#include <QSqlDatabase>
#include <QString>

class Database;
class TestDatabaze;

// Another program on the same data: the test executable started again as station
// `stanice`, signed in as `login`, holding the lock (kod, text) when one is given, until
// the fixture ends. Tests that use it end with KELVOR_TEST_MAIN.
class DruhaStanice
{
public:
    DruhaStanice(const QString &dataFile, const QString &stanice = "PC2", const QString &login = "eva",
                 const QString &kod = QString(), const QString &text = QString());
    // The same on the database of the fixture, on the engine of the run.
    DruhaStanice(TestDatabaze &data, const QString &stanice = "PC2", const QString &login = "eva",
                 const QString &kod = QString(), const QString &text = QString());
    ~DruhaStanice();
    bool ok() const { return m_ok; }   // signed in (and holding the lock)
    // Signs the station out and ends it; true when it ended cleanly. On a server it returns once
    // the server has freed the locks of the station's session too, which it does a moment after
    // the process has ended: until then they still hold the data.
    bool skonci();

    // In main(): runs the second station when the executable was started as one.
    static bool jeToDruhaStanice(int argc, char **argv, int *rc);

private:
    // server: the connection to the database server of the test run; empty for a data file.
    void spust(const QStringList &argumenty, const QSqlDatabase &server);

    QProcess m_p;
    bool m_ok = false;
    Database *m_server = nullptr; // a connection to the server the station works on
    int m_spojeni = 0;            // the station's session there (its backend's process)
};

#define KELVOR_TEST_MAIN(TestClass)                                     \
    int main(int argc, char **argv)                                     \
    {                                                                   \
        int rc = 0;                                                     \
        if (DruhaStanice::jeToDruhaStanice(argc, argv, &rc))            \
            return rc;                                                  \
        QApplication app(argc, argv);                                   \
        TestClass t;                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                      \
        return QTest::qExec(&t, argc, argv);                            \
    }
