// The agency's road with the Debian package: the package of the build installed, its first start
// as a user of the workstation, a contract saved; the package of the next minor version
// installed over it, whose first start converts the data; the package removed, the data kept. And
// what Debian's checks (lintian) say of the package.
// The packages go into a tree of the test's own (dpkg --root), the program runs offscreen.
#include <QtTest>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <optional>
#include "contracts/data/DataSmlouvy.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Zaloha.h"
#include "helpers/Chyby.h"
#include "printing/KlientDekoderu.h"
#include "printing/Obrazky.h"
#include "Metafily.h"
#include "Procesy.h"

class TestBalicek : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prace;
    QString m_strom, m_domov, m_data;
    QString m_stara, m_nova;              // the program's versions
    QString m_verzeA, m_verzeB, m_a, m_b; // the versions of their packages, and the packages
    std::optional<QString> m_lintian;     // what lintian said of the package, with its pedantic tags

    static QString verze(const QString &soubor)
    {
        QFile f(QStringLiteral(KELVOR_BUILD_DIR) + "/" + soubor);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).trimmed();
    }

    // The version of the package that packaging/verze makes of a program version for a source tree;
    // empty when it makes none.
    static QString verzeBalicku(const QString &zdroj, const QString &verze,
                                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KELVOR_SRC_DIR) + "/packaging/verze", {zdroj, verze});
        p.waitForFinished();
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
    }

    // Whether dpkg orders the version a before b (apt installs b over a).
    static bool pred(const QString &a, const QString &b)
    {
        return QProcess::execute("dpkg", {"--compare-versions", a, "lt", b}) == 0;
    }

    // The version of the package that the tree has installed.
    QString instalovana() const
    {
        return vystup("dpkg-query", {"--admindir=" + m_strom + "/var/lib/dpkg", "-W", "-f=${Version}", "kelvorck"});
    }

    // Runs a command to its end; its output, when it fails.
    static void prikaz(const QString &program, const QStringList &argumenty)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // dpkg looks for ldconfig and its other helpers here, also when run by an ordinary user.
        env.insert("PATH", env.value("PATH") + ":/usr/sbin:/sbin");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, argumenty);
        QVERIFY(p.waitForFinished(300000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(program + " " + argumenty.join(' ') + ":\n" + QString::fromUtf8(p.readAll())));
    }

    // What a command writes on its standard output.
    static QString vystup(const QString &program, const QStringList &argumenty)
    {
        QProcess p;
        p.start(program, argumenty);
        p.waitForFinished(300000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The files of the package, unpacked once.
    QString rozbaleno()
    {
        const QString slozka = m_prace.filePath("rozbaleno");
        if (!QFileInfo::exists(slozka)) {
            prikaz("dpkg-deb", {"-x", m_a, slozka});
            // The program folder is nobody's to write into: the test's end removes it.
            QFile::setPermissions(slozka + "/usr/lib/kelvorck", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return slozka;
    }

    // The tree is the test's own and goes with it: dpkg need not sync each file it unpacks, which
    // beside another program's heavy writing takes most of its time.
    void dpkg(const QStringList &argumenty)
    {
        prikaz("dpkg", QStringList{"--root=" + m_strom, "--force-not-root", "--force-depends", "--force-unsafe-io",
                                   "--log=/dev/null"}
                           + argumenty);
    }

    // The program of the tree as a user starts it from the desktop's menu: no KELVORCK_DIR.
    void spust(QProcess &program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *promenna : {"KELVORCK_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.remove(promenna);
        env.insert("HOME", m_domov);
        env.insert("XDG_RUNTIME_DIR", m_prace.filePath("run"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(m_strom + "/usr/bin/kelvorck");
        QVERIFY(program.waitForStarted());
    }

    // Every file of a folder with its content.
    static QStringList obsah(const QString &slozka)
    {
        QStringList r;
        QDirIterator it(slozka, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            r << QDir(slozka).relativeFilePath(f.fileName()) + " "
                     + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
        r.sort();
        return r;
    }

    QString verzeDat() const
    {
        try {
            return Database::openSqlite(m_data + "/VexData.mdb")->Scalar("select verze from s_param").toString();
        } catch (const KelvorError &) {
            return {}; // the conversion holds the tables
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prace.isValid());
        m_strom = m_prace.filePath("strom");
        m_domov = m_prace.filePath("domov");
        m_data = m_domov + "/.local/share/KelvorCK";
        for (const QString &s : {m_strom + "/var/lib/dpkg/info", m_strom + "/var/lib/dpkg/updates", m_domov,
                                 m_prace.filePath("run")})
            QVERIFY(QDir().mkpath(s));
        QFile status(m_strom + "/var/lib/dpkg/status");
        QVERIFY(status.open(QIODevice::WriteOnly));
        QFile::setPermissions(m_prace.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString balicky = m_prace.filePath("balicky");
        QVERIFY(QDir().mkpath(balicky));
        const QString baleni = QStringLiteral(KELVOR_SRC_DIR) + "/packaging/deb";
        prikaz(baleni, {KELVOR_BUILD_DIR, balicky});
        prikaz(baleni, {KELVOR_BUILD_DIR, balicky, "dalsi"});
        m_stara = verze("verze");
        m_nova = verze("dalsi/verze");
        m_verzeA = verzeBalicku(KELVOR_SRC_DIR, m_stara);
        m_verzeB = verzeBalicku(KELVOR_SRC_DIR, m_nova);
        m_a = balicky + "/kelvorck_" + m_verzeA + "_amd64.deb";
        m_b = balicky + "/kelvorck_" + m_verzeB + "_amd64.deb";
        QVERIFY2(QFile::exists(m_a) && QFile::exists(m_b), qPrintable(QDir(balicky).entryList().join(' ')));
    }
    void cleanupTestCase()
    {
        // A folder of the package that a failure left behind is nobody's to write into.
        QFile::setPermissions(m_strom + "/usr/lib/kelvorck", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // No error, and no warning that packaging/lintian-overrides does not name with its reason.
    // One run of lintian, its heaviest step, also gives the pedantic tags vseZpevnene reads.
    void lintian()
    {
        QVERIFY2(!QStandardPaths::findExecutable("lintian").isEmpty(),
                 "lintian is not installed (scripts/setup installs it)");
        QProcess p;
        p.start("lintian", {"--fail-on", "error,warning", "--display-info", "--pedantic", m_a});
        QVERIFY(p.waitForFinished(-1));
        const QString vystup = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(vystup + QString::fromUtf8(p.readAllStandardError())));
        m_lintian = vystup;
    }

    // The package's version orders the builds of one program version as their commits were made,
    // whatever the time zone of each, after the plain program version the packages had before,
    // and before the next minor version's package, also one built of an older commit. A tree
    // without git's history is dated by SOURCE_DATE_EPOCH, and without it, or with a value that is
    // no number, gets no version.
    void poradiVerzi()
    {
        const QString zdroj = m_prace.filePath("zdroj");
        QVERIFY(QDir().mkpath(zdroj));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("SOURCE_DATE_EPOCH");
        const auto zapis = [&](const QString &cas) {
            QProcessEnvironment e = env;
            e.insert("GIT_COMMITTER_DATE", cas);
            e.insert("GIT_AUTHOR_DATE", cas);
            QProcess git;
            git.setProcessEnvironment(e);
            git.setProcessChannelMode(QProcess::MergedChannels);
            git.setWorkingDirectory(zdroj);
            git.start("sh", {"-c", "git init -q . && git -c user.name=Test -c user.email=test@example.com "
                                   "-c commit.gpgsign=false commit -q --allow-empty -m zmena"});
            QVERIFY(git.waitForFinished());
            QVERIFY2(git.exitCode() == 0, git.readAll().constData());
        };
        // Made earlier, in a time zone east of UTC, where it is already the next day.
        zapis("2026-10-01T00:30:00+02:00");
        const QString starsi = verzeBalicku(zdroj, m_stara, env), dalsi = verzeBalicku(zdroj, m_nova, env);
        zapis("2026-09-30T23:00:00+00:00");
        const QString novejsi = verzeBalicku(zdroj, m_stara, env);
        const QList<std::pair<QString, QString>> poradi{
            {m_stara, starsi}, {starsi, novejsi}, {novejsi, dalsi}, {m_stara, m_verzeA}, {m_verzeA, m_verzeB}};
        for (const auto &[a, b] : poradi)
            QVERIFY2(pred(a, b), qPrintable("'" + a + "' is not before '" + b + "'"));

        const QString archiv = m_prace.filePath("archiv");
        QVERIFY(QDir().mkpath(archiv));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KELVOR_SRC_DIR) + "/packaging/verze", {archiv, m_stara});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(p.readAllStandardError().contains("zadejte SOURCE_DATE_EPOCH"));
        env.insert("SOURCE_DATE_EPOCH", "1790812800");
        QCOMPARE(verzeBalicku(archiv, m_stara, env), m_stara + "+20261001000000");
        // A time that is no whole number of seconds dates no tree, not even one with history.
        for (const char *cas : {"2026-10-01", "1790812800s"}) {
            env.insert("SOURCE_DATE_EPOCH", cas);
            QCOMPARE(verzeBalicku(archiv, m_stara, env), QString());
            QCOMPARE(verzeBalicku(zdroj, m_stara, env), QString());
        }
    }

    // The shipped decoder holds no test hook: not even its name.
    void dekoderBezZkousky()
    {
        QFile dekoder(rozbaleno() + "/usr/lib/kelvorck/kelvorck-obrazky");
        QVERIFY(dekoder.open(QIODevice::ReadOnly));
        QVERIFY(!dekoder.readAll().contains("KELVORCK_ZKOUSKA_DEKODERU"));
    }

    // Every program and library of the package is built hardened: lintian's pedantic checks
    // name no hardening tag for any file (but those the package's overrides give a reason for).
    void vseZpevnene()
    {
        QVERIFY2(m_lintian, "lintian did not pass");
        const QStringList znacky = m_lintian->split('\n')
                                       .filter(QRegularExpression(": hardening-"));
        QVERIFY2(znacky.isEmpty(), qPrintable(znacky.join('\n')));
    }

    // Every program and library of the package loads: each library it needs is found, either
    // shipped beside it or in a package that the package depends on.
    void knihovnyNalezeny()
    {
        QStringList zavislosti;
        for (const QString &z : vystup("dpkg-deb", {"-f", m_a, "Depends"}).split(QRegularExpression("[,|]")))
            zavislosti << z.trimmed().section(' ', 0, 0);
        const QString strom = rozbaleno();
        QStringList chyby, elfy;
        QHash<QString, QStringList> balicky; // a library's packages, by its name
        QDirIterator it(strom, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly) || f.read(4) != "\x7f" "ELF")
                continue;
            const QString soubor = QDir(strom).relativeFilePath(f.fileName());
            elfy << soubor;
            // As the system's loader finds them, with nothing of the test's environment.
            for (const QString &r : vystup("env", {"-i", "ldd", f.fileName()}).split('\n'))
                if (r.contains("not found"))
                    chyby << soubor + ": " + r.trimmed();
            const QRegularExpression potrebuje("\\(NEEDED\\).*\\[(.+)\\]");
            for (const QString &r : vystup("readelf", {"-d", f.fileName()}).split('\n')) {
                const QString knihovna = potrebuje.match(r).captured(1);
                if (knihovna.isEmpty() || QFileInfo::exists(QFileInfo(f).dir().filePath(knihovna)))
                    continue;
                // "libqt6core6:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6"; dpkg reads its
                // whole database for each question, so each library is asked about once.
                if (!balicky.contains(knihovna))
                    for (const QString &b : vystup("dpkg", {"-S", "*/" + knihovna}).split('\n'))
                        if (b.contains(": /") && !b.startsWith("diversion"))
                            for (const QString &jmeno : b.section(": /", 0, 0).split(", "))
                                balicky[knihovna] << jmeno.section(':', 0, 0);
                const QStringList &jeji = balicky[knihovna];
                if (std::none_of(jeji.begin(), jeji.end(), [&](const QString &b) { return zavislosti.contains(b); }))
                    chyby << soubor + ": " + knihovna + " comes from no package it depends on (" + jeji.join(", ") + ")";
            }
        }
        QVERIFY2(elfy.contains("usr/lib/kelvorck/libVexEdit.so"), qPrintable(elfy.join(' ')));
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join('\n')));
    }

    // A WMF with a text is drawn by the decoder installed from the package, with no font but
    // those of the packages it depends on (as a station that has no other sees them): the font
    // files it holds open (libwmf's, opened by name before its filter) and those it has mapped
    // (Qt's) are each of a package it depends on, and none is Ghostscript's.
    void metafileSTextem()
    {
        QStringList zavislosti;
        for (const QString &z : vystup("dpkg-deb", {"-f", m_a, "Depends"}).split(QRegularExpression("[,|]")))
            zavislosti << z.trimmed().section(' ', 0, 0);
        QStringList slozky;
        for (const QString &b : std::as_const(zavislosti))
            for (const QString &f : vystup("dpkg", {"-L", b}).split('\n'))
                if (f.startsWith("/usr/share/fonts/") && QFileInfo(f).isFile())
                    slozky << "<dir>" + QFileInfo(f).path() + "</dir>";
        slozky.removeDuplicates();
        QFile nastaveni(m_prace.filePath("fonts.conf"));
        QVERIFY(nastaveni.open(QIODevice::WriteOnly));
        nastaveni.write(("<?xml version=\"1.0\"?>\n<fontconfig>" + slozky.join("") + "<cachedir>"
                         + m_prace.filePath("fontconfig") + "</cachedir><include ignore_missing=\"yes\">"
                         "/etc/fonts/conf.d</include></fontconfig>\n").toUtf8());
        nastaveni.close();
        const QByteArray puvodni = qgetenv("FONTCONFIG_FILE");
        qputenv("FONTCONFIG_FILE", QFile::encodeName(nastaveni.fileName()));

        dpkg({"-i", m_a});
        NastavDekoder({m_strom + "/usr/lib/kelvorck/kelvorck-obrazky"});
        const QString soubor = m_prace.filePath("text.wmf");
        QVERIFY(Metafily::Zapis(soubor, Metafily::Text(Metafily::TextovyZaznam::WmfExtTextOut,
                                                       QStringLiteral("Žluťoučký kůň"))));
        const Obrazek o(soubor);
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        const QImage i = o.Obraz(o.Velikost());
        QVERIFY(Metafily::HorniOkraj(i, i.rect()) >= 0);
        qputenv("FONTCONFIG_FILE", puvodni);

        QSet<QString> pisma;
        const QList<pid_t> dekodery = DetiProcesu();
        QCOMPARE(dekodery.size(), 1);
        const QString proc = "/proc/" + QString::number(dekodery.constFirst());
        for (const QString &fd : QDir(proc + "/fd").entryList(QDir::System | QDir::Files))
            pisma << QFile::symLinkTarget(proc + "/fd/" + fd);
        QFile mapa(proc + "/maps");
        QVERIFY(mapa.open(QIODevice::ReadOnly));
        for (const QByteArray &r : mapa.readAll().split('\n'))
            if (const qsizetype z = r.indexOf(" /"); z > 0)
                pisma << QString::fromUtf8(r.mid(z + 1));
        UkonciDekodery();
        QStringList chyby, urw;
        for (const QString &f : std::as_const(pisma)) {
            if (f.contains("ghostscript"))
                chyby << f + " is Ghostscript's";
            if (!f.startsWith("/usr/share/fonts/"))
                continue;
            const QString balicek = vystup("dpkg", {"-S", f}).section(':', 0, 0);
            if (!zavislosti.contains(balicek))
                chyby << f + " comes from no package it depends on (" + balicek + ")";
            if (balicek == "fonts-urw-base35")
                urw << f;
        }
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join('\n')));
        QVERIFY2(urw.size() >= 4, qPrintable(QStringList(pisma.values()).join('\n')));
        dpkg({"-r", "kelvorck"});
    }

    // A program that needs a library which neither the package nor the system holds fails the
    // package's build, which names it: no package is written.
    void zasazenaKnihovnaZastaviBaleni()
    {
        const QString build = m_prace.filePath("zasazeny"), balicky = m_prace.filePath("zasazeny-balicky");
        QVERIFY(QDir().mkpath(build) && QDir().mkpath(balicky));
        QFile kopie(build + "/verze");
        QVERIFY(kopie.open(QIODevice::WriteOnly) && kopie.write(verze("verze").toUtf8() + "\n") > 0);
        kopie.close();
        // The build's installation, and the planted program in the program folder.
        QFile instalace(build + "/cmake_install.cmake");
        QVERIFY(instalace.open(QIODevice::WriteOnly));
        instalace.write("include(\"" KELVOR_BUILD_DIR "/cmake_install.cmake\")\n"
                        "file(INSTALL DESTINATION \"${CMAKE_INSTALL_PREFIX}/lib/kelvorck\" TYPE EXECUTABLE FILES \""
                        KELVOR_ZASAZENY "\")\n");
        instalace.close();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(KELVOR_SRC_DIR) + "/packaging/deb", {build, balicky});
        QVERIFY(p.waitForFinished(300000));
        const QString hlaseni = QString::fromUtf8(p.readAll());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() != 0, qPrintable(hlaseni));
        QVERIFY2(hlaseni.contains("cannot find library libbalicek_nikde.so"), qPrintable(hlaseni));
        QCOMPARE(QDir(balicky).entryList(QDir::Files), QStringList());
    }

    void road()
    {
        // The first package; the first start makes the data file in the user's own folder and
        // asks whether to maintain the data: nothing is written beside the program.
        dpkg({"-i", m_a});
        QCOMPARE(instalovana(), m_verzeA);
        const QString program = m_strom + "/usr/lib/kelvorck";
        const QStringList dodane = obsah(program);
        QVERIFY(dodane.filter(QRegularExpression("^sestavy/.*\\.html ")).size() > 10);
        QCOMPARE(dodane.filter(QRegularExpression("^(KelvorCK7|libVexEdit\\.so|libKelvorSvg\\.so|VexData\\.upg|Popis\\.gif) ")).size(), 5);
        {
            QProcess prvni;
            spust(prvni);
            // The data file is given its name once whole; a kill before leaves none.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_data + "/VexData.mdb.lck") && QFile::exists(m_data + "/VexData.mdb"), 60000);
            prvni.kill();
            prvni.waitForFinished();
        }
        QCOMPARE(obsah(program), dodane);
        QCOMPARE(verzeDat(), m_stara);

        // A contract saved on those data; the maintenance is not due until next month.
        int cislo = 0;
        {
            auto d = Database::openSqlite(m_data + "/VexData.mdb");
            d->Execute("update S_Param set Inter=1000, UdrzbaDat=?", {DatumDoDb(QDate::currentDate().addMonths(1))});
            d->Execute("insert into K_Staty (Inter, Stat, Popis) values (1, 'IT', 'Itálie')");
            d->Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, PocetMist, Obsazeno, "
                       "Rezervace, Volne, VlDoprava, Typ) values (100, 'IT', 'IT-01', 'Řím a Florencie', "
                       "'2027-07-01', '2027-07-08', 8, 40, 0, 0, 40, 0, 'Z')");
            d->Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Pas, Telefon, Ulice, Mesto, PSC) values "
                       "(10, 'Novák', 'Jan', '800101/1234', '', '', 'Dlouhá 1', 'Praha', '11000')");
            SmlouvaKUlozeni s;
            s.nova = true;
            s.interZ = 100;
            s.cena = s.doplatekKc = Currency::fromUnits(12000);
            CestujiciSmlouvy c;
            c.interZak = 10;
            c.cena = Currency::fromUnits(12000);
            s.cestujici = {c};
            cislo = ZapisSmlouvu(*d, s).ident;
        }
        QVERIFY(cislo > 0);
        const QStringList data = obsah(m_data);

        // The newer package over it: the program's files replaced, the data untouched.
        dpkg({"-i", m_b});
        QCOMPARE(instalovana(), m_verzeB);
        const QStringList nove = obsah(program);
        QVERIFY(nove != dodane);
        QCOMPARE(obsah(m_data), data);

        // Its first start converts the data, and the program goes on to its main window.
        {
            QProcess druhy;
            spust(druhy);
            QTRY_COMPARE_WITH_TIMEOUT(verzeDat(), m_nova, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(Database::openSqlite(m_data + "/VexData.mdb")
                                             ->Scalar("select count(*) from S_Kont where stanice='PC1'")
                                             .toInt() == 1,
                                     60000);
            QCOMPARE(druhy.state(), QProcess::Running);
            druhy.kill();
            druhy.waitForFinished();
        }
        {
            auto d = Database::openSqlite(m_data + "/VexData.mdb");
            QCOMPARE(d->Scalar("select count(*) from K_Smlouva where ident=? and interz=100 and interzak=10", {cislo})
                         .toInt(),
                     1);
            QCOMPARE(d->Scalar("select count(*) from K_SmlouvaCestujici c join K_Smlouva s on s.inter=c.inter "
                               "where s.ident=?",
                               {cislo})
                         .toInt(),
                     1);
            QCOMPARE(d->Tabulky().filter(QRegularExpression("_old$", QRegularExpression::CaseInsensitiveOption)),
                     QStringList());
        }
        // The conversion's safety copy goes once nothing was left out.
        QVERIFY(!QFile::exists(m_data + "/VexData.kon"));
        QCOMPARE(obsah(program), nove);

        // Removed: the program goes, the data stay as they were.
        const QStringList prevedena = obsah(m_data);
        dpkg({"-r", "kelvorck"});
        QVERIFY(!QFileInfo::exists(program));
        QVERIFY(!QFileInfo::exists(m_strom + "/usr/bin/kelvorck"));
        QCOMPARE(obsah(m_data), prevedena);
    }

    // The guide's removal of a user's own files, run in a home that holds them all: the data,
    // the settings, the menu entry and the private place of the backups' copies, with its lock
    // and a copy that a killed backup left there. Nothing else of the home goes.
    void odebraniDatUzivatele()
    {
        QFile f(QStringLiteral(KELVOR_SRC_DIR) + "/docs/SPRAVA.md");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList rm = QString::fromUtf8(f.readAll()).split('\n').filter(QRegularExpression("^    rm -rf ~/"));
        QCOMPARE(rm.size(), 1);

        const QString domov = m_prace.filePath("odebrani");
        const QString kopie = domov + "/.cache/KelvorCK7-zaloha";
        const QStringList nase{domov + "/.local/share/KelvorCK/VexData.mdb", domov + "/.config/KelvorCK3.conf",
                               domov + "/.local/share/applications/kelvorck.desktop",
                               kopie + "/kopie-zbytek/VexData.mdb"};
        const QStringList cizi{domov + "/.cache/fontconfig/x", domov + "/.config/jiny.conf",
                               domov + "/.local/share/applications/jiny.desktop"};
        for (const QString &s : nase + cizi) {
            QVERIFY(QDir().mkpath(QFileInfo(s).path()));
            QFile z(s);
            QVERIFY(z.open(QIODevice::WriteOnly));
        }
        // The place and its lock as a backup makes them.
        const bool mezipamet = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        const QByteArray byla = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(domov + "/.cache"));
        QString chyba;
        try {
            MistniKopie k;
        } catch (const KelvorError &e) {
            chyba = e.Description;
        }
        if (mezipamet)
            qputenv("XDG_CACHE_HOME", byla);
        else
            qunsetenv("XDG_CACHE_HOME");
        QVERIFY2(chyba.isEmpty(), qPrintable(chyba));
        QVERIFY(QFileInfo::exists(kopie + "/.zamek"));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_CACHE_HOME");
        env.insert("HOME", domov);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("sh", {"-c", rm.first().trimmed()});
        QVERIFY(p.waitForFinished());
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        for (const QString &s : {domov + "/.local/share/KelvorCK", nase[1], nase[2], kopie})
            QVERIFY2(!QFileInfo::exists(s), qPrintable(s));
        for (const QString &s : cizi)
            QVERIFY2(QFileInfo::exists(s), qPrintable(s));
    }
};

QTEST_MAIN(TestBalicek)
#include "tst_balicek.moc"
