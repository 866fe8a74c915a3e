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

    // The command of the guide's line for /etc/cron.d/kelvorck (after the five times and the
    // user), with the folder, server, role and database of the test put in.
    static QString radekCronu(const QString &Slozka, const QString &Server, int Port)
    {
        QFile f(QFINDTESTDATA("../../docs/SPRAVA.md"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpression cron("^    (?:\\S+ +){5}root +(.+)$");
        QStringList radky;
        for (const QString &r : QString::fromUtf8(f.readAll()).split('\n'))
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
        const QString pgtest = QFINDTESTDATA("../../scripts/pgtest");
        QVERIFY(!pgtest.isEmpty());
        QTemporaryDir domov, zalohy, certifikaty;

        // The guide's commands that make the office's authority and the server's certificate,
        // in a folder of the test's; the test server takes the files for its own.
        QFile f(QFINDTESTDATA("../../docs/SPRAVA.md"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString pruvodce = QString::fromUtf8(f.readAll());
        const qsizetype od = pruvodce.indexOf("    cd /etc/postgresql/15/main\n");
        QVERIFY(od >= 0);
        QString prikazy = pruvodce.mid(od, pruvodce.indexOf("\n\n", od) - od);
        prikazy.replace("cd /etc/postgresql/15/main", "cd '" + certifikaty.path() + "'");
        prikazy.remove(QRegularExpression("\\n *chown postgres: [^\\n]*"));
        QVERIFY(prikazy.contains("IP:127.0.0.1,DNS:localhost"));
        prikazy.remove(bezAdresy);
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start("sh", {"-ec", prikazy});
        QVERIFY(openssl.waitForFinished(60000));
        QVERIFY2(openssl.exitCode() == 0, openssl.readAll().constData());
        const QString autorita = certifikaty.filePath("ca-kancelare.crt");
        openssl.start("openssl", {"x509", "-in", autorita, "-noout", "-subject", "-nameopt", "utf8,sep_comma_plus"});
        QVERIFY(openssl.waitForFinished());
        QCOMPARE(QString::fromUtf8(openssl.readAll()).trimmed(), QString("subject=CN=Autorita kanceláře"));

        // A server of its own with that certificate, which stays up until its input ends.
        QProcess server;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELVOR_PG_CERT", certifikaty.path());
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(pgtest, {"sh", "-c", "echo \"$KELVOR_PG_PORT $KELVOR_PG_PASSWORD\"; read konec"});
        QVERIFY(server.waitForReadyRead(120000));
        const QStringList pripojeni = QString::fromUtf8(server.readLine()).trimmed().split(' ');
        QCOMPARE(pripojeni.size(), 2);
        const auto konec = qScopeGuard([&server] {
            server.closeWriteChannel();
            server.waitForFinished(60000);
        });

        pgpass(domov.path(), "127.0.0.1", pripojeni[0], pripojeni[1]);
        const QString radek = radekCronu(zalohy.path(), "127.0.0.1", pripojeni[0].toInt());
        QVERIFY(!radek.isEmpty());
        const Beh b = spustJakoCron(radek, domov.path(), {"PGSSLMODE=verify-full", "PGSSLROOTCERT=" + autorita});
        const QString dump = "kelvorck-" + dnes() + ".dump";
        if (vznikne) {
            QVERIFY2(b.kod == 0, qPrintable(b.vystup));
            QCOMPARE(soubory(zalohy.path()), QStringList{dump});
        } else {
            QVERIFY2(b.kod > 0 && b.vystup.contains("does not match host name \"127.0.0.1\""), qPrintable(b.vystup));
            QCOMPARE(soubory(zalohy.path()), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestSkripty)
#include "tst_skripty.moc"
