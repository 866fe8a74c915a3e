#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>

// The scripts of the source tree, run on a copy of it whose setup and build do nothing.
class TestSkripty : public QObject
{
    Q_OBJECT

    static void zapis(const QString &Soubor, const QByteArray &Obsah)
    {
        QVERIFY(QDir().mkpath(QFileInfo(Soubor).path()));
        QFile f(Soubor);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Obsah);
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }

    // The administrator's guide.
    static QString pruvodce()
    {
        QFile f(QFINDTESTDATA("../../docs/SPRAVA.md"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The guide's block of commands whose first line is Prvni, as typed into a terminal.
    static QString prikazyPruvodce(const QString &Prvni)
    {
        const QString text = pruvodce();
        const qsizetype od = text.indexOf("\n    " + Prvni);
        if (od < 0)
            return {};
        QStringList radky = text.mid(od + 1, text.indexOf("\n\n", od) - od - 1).split('\n');
        for (QString &r : radky)
            r.remove(0, 4);
        return radky.join('\n');
    }

    // The command of the guide's line for /etc/cron.d/kelvorck (after the five times and the
    // user), with the folder, server, role and database of the test put in.
    static QString radekCronu(const QString &Slozka, const QString &Server, int Port)
    {
        const QRegularExpression cron("^    (?:\\S+ +){5}root +(.+)$");
        QStringList radky;
        for (const QString &r : pruvodce().split('\n'))
            if (const QRegularExpressionMatch m = cron.match(r); m.hasMatch())
                radky << m.captured(1);
        if (radky.size() != 1)
            return {};
        QString radek = radky.first();
        const QString databaze = qEnvironmentVariable("KELVOR_PG_DATABASE", "kelvortest");
        const std::pair<QString, QString> nahrady[] = {
            {"/var/backups/kelvorck", Slozka},
            {"-h 127.0.0.1 ", QString("-h %1 -p %2 ").arg(Server).arg(Port)},
            {"-U kelvor ", "-U " + qEnvironmentVariable("KELVOR_PG_USER", "kelvortest") + " "},
            {"\"$d.tmp\" kelvorck ", "\"$d.tmp\" " + databaze + " "},
        };
        for (const auto &[co, cim] : nahrady) {
            if (!radek.contains(co))
                return {};
            radek.replace(co, cim);
        }
        return radek;
    }

    // cron's reading of a command: "\%" is "%", the first other "%" ends the command and what
    // follows (a new line for each further "%") is its standard input.
    static std::pair<QString, QString> jakCteCron(const QString &Radek)
    {
        QString prikaz, vstup;
        QString *cil = &prikaz;
        for (qsizetype i = 0; i < Radek.size(); ++i) {
            if (Radek[i] == '\\' && Radek.mid(i + 1, 1) == "%")
                *cil += Radek[++i];
            else if (Radek[i] == '%' && cil == &prikaz)
                cil = &vstup;
            else
                *cil += Radek[i] == '%' ? QChar('\n') : Radek[i];
        }
        return {prikaz, vstup};
    }

    struct Beh
    {
        int kod = -1;
        QString vystup;
    };

    // The line as cron runs it: under sh, with only what cron sets (PATH, SHELL and the home,
    // where pg_dump finds .pgpass) and what it reads from /etc/environment (Prostredi).
    static Beh spustJakoCron(const QString &Radek, const QString &Domov, const QStringList &Prostredi = {})
    {
        const auto [prikaz, vstup] = jakCteCron(Radek);
        QProcess p;
        p.start("env", QStringList{"-i", "HOME=" + Domov, "SHELL=/bin/sh", "PATH=/usr/bin:/bin"} + Prostredi
                           + QStringList{"/bin/sh", "-c", prikaz});
        p.write(vstup.toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())};
    }

    // The guide's .pgpass in the home Domov: host, port, any database, role, password.
    static void pgpass(const QString &Domov, const QString &Server, const QString &Port, QString Heslo)
    {
        QFile f(Domov + "/.pgpass");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("%1:%2:*:%3:%4\n")
                    .arg(Server, Port, qEnvironmentVariable("KELVOR_PG_USER", "kelvortest"),
                         Heslo.replace("\\", "\\\\").replace(":", "\\:"))
                    .toUtf8());
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }

    // The day as the line's "date" reads it.
    static QString dnes()
    {
        QProcess p;
        p.start("env", {"-i", "date", "+%F"});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // A file of the backups' folder, last written Dni days ago.
    static void zalohaStara(const QString &Soubor, int Dni, const QByteArray &Obsah = "PGDMP")
    {
        QFile s(Soubor);
        QVERIFY(s.open(QIODevice::WriteOnly) && s.write(Obsah) == Obsah.size() && s.flush());
        QVERIFY(s.setFileTime(QDateTime::currentDateTime().addDays(-Dni), QFileDevice::FileModificationTime));
    }

    // A PostgreSQL server of its own (scripts/pgtest) on 127.0.0.1, with the office's authority
    // and the server's certificate that the guide's commands make, less the names Vynech; it
    // runs while this lives. What went wrong, in chyba.
    class OverenyServer
    {
    public:
        explicit OverenyServer(const QString &Vynech = {})
        {
            QString prikazy = prikazyPruvodce("cd /etc/postgresql/15/main");
            if (!prikazy.contains("IP:127.0.0.1,DNS:localhost")) {
                chyba = "the guide's certificate does not name 127.0.0.1 and localhost:\n" + prikazy;
                return;
            }
            // In a folder of the test's; the test server gives the files to its own user.
            prikazy.replace("cd /etc/postgresql/15/main", "cd '" + m_certifikaty.path() + "'");
            prikazy.remove(QRegularExpression("\\n *chown postgres: [^\\n]*"));
            prikazy.remove(Vynech);
            QProcess openssl;
            openssl.setProcessChannelMode(QProcess::MergedChannels);
            openssl.start("sh", {"-ec", prikazy});
            if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
                chyba = QString::fromUtf8(openssl.readAll());
                return;
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("KELVOR_PG_CERT", m_certifikaty.path());
            m_server.setProcessEnvironment(env);
            m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_server.start(QFINDTESTDATA("../../scripts/pgtest"),
                           {"sh", "-c", "echo \"$KELVOR_PG_PORT $KELVOR_PG_PASSWORD\"; read konec"});
            const QStringList pripojeni = m_server.waitForReadyRead(120000)
                ? QString::fromUtf8(m_server.readLine()).trimmed().split(' ')
                : QStringList();
            if (pripojeni.size() != 2) {
                chyba = "the test server did not start";
                return;
            }
            port = pripojeni[0];
            heslo = pripojeni[1];
        }
        ~OverenyServer()
        {
            m_server.closeWriteChannel();
            m_server.waitForFinished(60000);
        }
        QString autorita() const { return m_certifikaty.filePath("ca-kancelare.crt"); }

        QString chyba, port, heslo;

    private:
        QTemporaryDir m_certifikaty;
        QProcess m_server;
    };

    static QStringList soubory(const QString &Slozka)
    {
        QStringList s = QDir(Slozka).entryList(QDir::Files | QDir::Hidden);
        s.sort();
        return s;
    }

private slots:
    // scripts/run starts the program it has just built: in KELVOR_BUILD when that names
    // another build folder, else in build/.
    void runSpustiSvujProgram_data()
    {
        QTest::addColumn<QString>("slozka");
        QTest::addColumn<QString>("spusten");
        QTest::newRow("KELVOR_BUILD") << "jinde" << "jinde -x";
        QTest::newRow("the default") << "" << "build -x";
    }
    void runSpustiSvujProgram()
    {
        QFETCH(QString, slozka);
        QFETCH(QString, spusten);
        const QString run = QFINDTESTDATA("../../scripts/run");
        QVERIFY(!run.isEmpty());
        QTemporaryDir d;
        QFile f(run);
        QVERIFY(f.open(QIODevice::ReadOnly));
        zapis(d.filePath("scripts/run"), f.readAll());
        zapis(d.filePath("scripts/setup"), "#!/bin/sh\nexit 0\n");
        zapis(d.filePath("scripts/build"), "#!/bin/sh\nexit 0\n");
        for (const char *b : {"build", "jinde"})
            zapis(d.filePath(QString(b) + "/bin/KelvorCK7"), QByteArray("#!/bin/sh\necho ") + b + " \"$@\"\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("KELVOR_BUILD");
        if (!slozka.isEmpty())
            env.insert("KELVOR_BUILD", slozka);
        p.setProcessEnvironment(env);
        p.start("bash", {d.filePath("scripts/run"), "-x"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput().trimmed(), spusten.toUtf8());
    }

    // With the server running: the day's dump made; the rotation removes daily dumps after two
    // weeks, those of a month's first day after 400 days, and a part of a dump that a killed
    // run left after a day, while a dump that may still run keeps its part.
    void denniZalohaServeru()
    {
        if (!QFileInfo::exists("/usr/bin/pg_dump"))
            QSKIP("pg_dump is not installed");
        if (qEnvironmentVariableIntValue("KELVOR_PG_PORT") == 0)
            QSKIP("no PostgreSQL test server (scripts/pgtest sets one up)");
        QTemporaryDir domov, zalohy;
        pgpass(domov.path(), qEnvironmentVariable("KELVOR_PG_HOST", "127.0.0.1"), qEnvironmentVariable("KELVOR_PG_PORT"),
               qEnvironmentVariable("KELVOR_PG_PASSWORD"));
        const QString radek = radekCronu(zalohy.path(), qEnvironmentVariable("KELVOR_PG_HOST", "127.0.0.1"),
                                         qEnvironmentVariableIntValue("KELVOR_PG_PORT"));
        QVERIFY(!radek.isEmpty());
        const struct
        {
            const char *soubor;
            int dni;
            bool zustane;
        } pred[] = {
            {"kelvorck-2020-03-02.dump", 10, true},
            {"kelvorck-2020-02-20.dump", 20, false},
            {"kelvorck-2020-02-01.dump", 30, true},
            {"kelvorck-2019-01-01.dump", 500, false},
            {"kelvorck-2020-03-10.dump.tmp", 2, false},
            {"kelvorck-2020-03-11.dump.tmp", 0, true},
        };
        QStringList zustanou{"kelvorck-" + dnes() + ".dump"};
        for (const auto &s : pred) {
            zalohaStara(zalohy.filePath(s.soubor), s.dni);
            if (s.zustane)
                zustanou << s.soubor;
        }
        zustanou.sort();
        const Beh b = spustJakoCron(radek, domov.path());
        QVERIFY2(b.kod == 0, qPrintable(b.vystup));
        QCOMPARE(soubory(zalohy.path()), zustanou);
        QFile dump(zalohy.filePath("kelvorck-" + dnes() + ".dump"));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        QCOMPARE(dump.read(5), QByteArray("PGDMP"));
        QCOMPARE(dump.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    // With the server unreachable: no dump of the day is left, not even an empty one; the older
    // dumps are not rotated; the failure is said on the output that cron passes on, naming what
    // stays of the day: the day's earlier dump, untouched, or none.
    void denniZalohaServeruBezServeru_data()
    {
        QTest::addColumn<bool>("drivejsi");
        QTest::newRow("the first of the day") << false;
        QTest::newRow("after an earlier dump of the day") << true;
    }
    void denniZalohaServeruBezServeru()
    {
        QFETCH(bool, drivejsi);
        if (!QFileInfo::exists("/usr/bin/pg_dump"))
            QSKIP("pg_dump is not installed");
        QTemporaryDir domov, zalohy;
        // A port where nothing listens.
        const QString radek = radekCronu(zalohy.path(), "127.0.0.1", 1);
        QVERIFY(!radek.isEmpty());
        QStringList zustanou{"kelvorck-2020-01-01.dump", "kelvorck-2020-01-02.dump"};
        // Old enough for the rotation that only a dump that succeeded runs.
        zalohaStara(zalohy.filePath("kelvorck-2020-01-01.dump"), 500);
        zalohaStara(zalohy.filePath("kelvorck-2020-01-02.dump"), 30);
        const QString dnesni = zalohy.filePath("kelvorck-" + dnes() + ".dump");
        if (drivejsi) {
            zalohaStara(dnesni, 0, "PGDMP dnes");
            zustanou << QFileInfo(dnesni).fileName();
        }
        const Beh b = spustJakoCron(radek, domov.path());
        QVERIFY2(b.kod > 0, qPrintable(b.vystup));
        QCOMPARE(soubory(zalohy.path()), zustanou);
        const QString veta = drivejsi ? "Zaloha databaze kelvorck se nepovedla, drivejsi zaloha tohoto dne " + dnesni + " zustava."
                                      : "Zaloha databaze kelvorck se nepovedla, soubor " + dnesni + " nevznikl.";
        QVERIFY2(b.vystup.contains(veta), qPrintable(b.vystup));
        if (drivejsi) {
            QFile f(dnesni);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("PGDMP dnes"));
        }
    }

    // On a server whose own station checks the server's certificate (PGSSLMODE=verify-full in
    // /etc/environment, which cron reads too): with a certificate made by the guide's commands,
    // the daily dump connects to 127.0.0.1 over TLS and is made. A certificate that does not name
    // that address is refused, so the check is in force.
    void denniZalohaServeruSOverenymServerem_data()
    {
        QTest::addColumn<QString>("bezAdresy");
        QTest::addColumn<bool>("vznikne");
        QTest::newRow("the guide's certificate") << QString() << true;
        QTest::newRow("a certificate without the server's own address") << ",IP:127.0.0.1,DNS:localhost" << false;
    }
    void denniZalohaServeruSOverenymServerem()
    {
        QFETCH(QString, bezAdresy);
        QFETCH(bool, vznikne);
        if (!QFileInfo::exists("/usr/bin/pg_dump"))
            QSKIP("pg_dump is not installed");
        const OverenyServer server(bezAdresy);
        QVERIFY2(server.chyba.isEmpty(), qPrintable(server.chyba));
        // The authority's name with its diacritics, as written.
        QProcess openssl;
        openssl.start("openssl", {"x509", "-in", server.autorita(), "-noout", "-subject", "-nameopt", "utf8,sep_comma_plus"});
        QVERIFY(openssl.waitForFinished());
        QCOMPARE(QString::fromUtf8(openssl.readAll()).trimmed(), QString("subject=CN=Autorita kanceláře"));

        QTemporaryDir domov, zalohy;
        pgpass(domov.path(), "127.0.0.1", server.port, server.heslo);
        const QString radek = radekCronu(zalohy.path(), "127.0.0.1", server.port.toInt());
        QVERIFY(!radek.isEmpty());
        const Beh b = spustJakoCron(radek, domov.path(), {"PGSSLMODE=verify-full", "PGSSLROOTCERT=" + server.autorita()});
        if (vznikne) {
            QVERIFY2(b.kod == 0, qPrintable(b.vystup));
            QCOMPARE(soubory(zalohy.path()), QStringList{"kelvorck-" + dnes() + ".dump"});
        } else {
            QVERIFY2(b.kod > 0 && b.vystup.contains("does not match host name \"127.0.0.1\""), qPrintable(b.vystup));
            QCOMPARE(soubory(zalohy.path()), QStringList());
        }
    }

    // The guide's check of a station, in a user's session with and without the lines that make
    // the station check the server's certificate: the start against the server's address under a
    // name the certificate does not hold is refused only by the station that checks. The
    // program's start is that of the tests (start_proces), which prints its prompts.
    void zkouskaStanice_data()
    {
        QTest::addColumn<bool>("overuje");
        QTest::newRow("a station that checks the certificate") << true;
        QTest::newRow("a station that checks nothing") << false;
    }
    void zkouskaStanice()
    {
        QFETCH(bool, overuje);
        const QString start = QCoreApplication::applicationDirPath() + "/start_proces";
        QVERIFY2(QFileInfo::exists(start), "start_proces is built with the tests of tests/core");
        const OverenyServer server;
        QVERIFY2(server.chyba.isEmpty(), qPrintable(server.chyba));
        QString zkouska = prikazyPruvodce("d=$(mktemp -d)");
        QVERIFY(zkouska.contains("PGHOSTADDR=192.168.1.10 ") && zkouska.contains(" kelvorck;"));
        zkouska.replace("PGHOSTADDR=192.168.1.10 ", "PGHOSTADDR=127.0.0.1 ").replace(" kelvorck;", " '" + start + "' </dev/null;");

        // The station's own KelvorCK.ini in a home without a station's name yet.
        QTemporaryDir domov, beh;
        QFile ini(domov.filePath(".local/share/KelvorCK/KelvorCK.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(ini).path()) && ini.open(QIODevice::WriteOnly));
        ini.write(QString("[Instalace]\nSitova=true\n[Databaze]\nStroj=postgresql\nServer=127.0.0.1\nPort=%1\n"
                          "Databaze=%2\nUzivatel=%3\nHeslo=%4\n")
                      .arg(server.port, qEnvironmentVariable("KELVOR_PG_DATABASE", "kelvortest"),
                           qEnvironmentVariable("KELVOR_PG_USER", "kelvortest"), server.heslo)
                      .toUtf8());
        ini.close();
        QVERIFY(ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QStringList prostredi{"-i", "HOME=" + domov.path(), "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen",
                              "XDG_RUNTIME_DIR=" + beh.path()};
        if (overuje)
            prostredi << "PGSSLMODE=verify-full" << "PGSSLROOTCERT=" + server.autorita();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("env", prostredi + QStringList{"bash", "-c", zkouska});
        QVERIFY(p.waitForFinished(120000));
        const QString vystup = QString::fromUtf8(p.readAll());
        const bool odmitnuto = vystup.contains("DOTAZ Databázi na serveru nelze otevřít.")
            && vystup.contains("K databázi") && vystup.contains("se nelze připojit.")
            && vystup.contains("does not match host name \"zkouska.invalid\"");
        QVERIFY2(odmitnuto == overuje, qPrintable(vystup));
        // The station that checks nothing is connected: the start goes on to its questions.
        QVERIFY2(overuje || vystup.contains("DOTAZ Chcete provést pravidelnou údržbu dat?"), qPrintable(vystup));
        QVERIFY2(vystup.trimmed().endsWith("KONEC"), qPrintable(vystup));
    }
};

QTEST_GUILESS_MAIN(TestSkripty)
#include "tst_skripty.moc"
