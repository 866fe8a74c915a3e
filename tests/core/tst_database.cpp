#include <QtTest>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <libpq-fe.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <numeric>
#include <optional>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <latch>
#include <thread>
#include <unistd.h>
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "core/data/PgDotaz.h"
#include "core/data/PgSpojeni.h"
#include "core/data/SqliteSpojeni.h"
#include "core/data/ZapisovacRadku.h"
#include "core/data/ZamkyStanic.h"
#include "core/data/Session.h"
#include "core/data/Schema.h"
#include "gridcontrol/GridModel.h"
#include "helpers/Chyby.h"
#include "helpers/CteniBunek.h"
#include "helpers/Currency.h"
#include "helpers/Prompt.h"
#include "helpers/SqlText.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

// Counts the statements that SQLite compiles calling abs(): the engine asks the connection's
// authorizer about every function of a statement while compiling it (setting it makes the
// statements already prepared compile again at their next run). Nothing on the server.
class PrekladyAbs
{
public:
    explicit PrekladyAbs(Database &d)
        : m_spojeni(d.engine() == Database::SQLite ? *static_cast<sqlite3 *const *>(d.connection().driver()->handle().data())
                                                   : nullptr)
    {
        if (m_spojeni)
            sqlite3_set_authorizer(m_spojeni, &PrekladyAbs::autorizace, this);
    }
    ~PrekladyAbs()
    {
        if (m_spojeni)
            sqlite3_set_authorizer(m_spojeni, nullptr, nullptr);
    }
    int pocet = 0;

private:
    static int autorizace(void *ja, int akce, const char *, const char *funkce, const char *, const char *)
    {
        if (akce == SQLITE_FUNCTION && qstricmp(funkce, "abs") == 0)
            ++static_cast<PrekladyAbs *>(ja)->pocet;
        return SQLITE_OK;
    }
    sqlite3 *m_spojeni;
};

// A socket listening for one connection on a free local port (*Port).
static int naslouchej(int *Port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t delka = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), delka) == 0 && ::listen(s, 1) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &delka) == 0)
        *Port = ntohs(a.sin_port);
    return s;
}

// Stands between a client and the test server as a server that writes larger TLS records than
// the test server does: it holds each of the server's answers (up to its ReadyForQuery, or a
// login's request) and sends it whole over TLS in records of 16 KB, the last one full, which the
// client reads in two parts. The server is reached unencrypted. A client that waits for the
// socket while TLS holds the rest of an answer waits for ever: the relay says so (zaseklo) and
// ends the connection once an answer went unanswered for 20 s.
class TlsPrevadec
{
public:
    TlsPrevadec(const QString &Host, int Port)
        : m_host(Host.toLatin1()), m_port(Port)
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        EVP_PKEY *klic = EVP_EC_gen("P-256");
        X509 *cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, klic);
        X509_NAME *jmeno = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(jmeno, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, jmeno);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        for (const auto &[nid, hodnota] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                          std::pair{NID_subject_alt_name, "IP:127.0.0.1"}}) {
            X509_EXTENSION *e = X509V3_EXT_conf_nid(nullptr, &v3, nid, hodnota);
            X509_add_ext(cert, e, -1);
            X509_EXTENSION_free(e);
        }
        X509_sign(cert, klic, EVP_sha256());
        SSL_CTX_use_certificate(m_ctx, cert);
        SSL_CTX_use_PrivateKey(m_ctx, klic);
        BIO *pem = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(pem, cert);
        char *data = nullptr;
        const long delkaPem = BIO_get_mem_data(pem, &data);
        m_certifikat = QByteArray(data, delkaPem);
        BIO_free(pem);
        X509_free(cert);
        EVP_PKEY_free(klic);

        m_naslouchani = naslouchej(&m_naslouchaNa);
        if (::pipe2(m_konec, O_CLOEXEC) == 0)
            m_vlakno = std::thread([this] { prevadej(); });
    }
    ~TlsPrevadec()
    {
        skonci();
        ::close(m_konec[0]);
        ::close(m_konec[1]);
        ::close(m_naslouchani);
        SSL_CTX_free(m_ctx);
    }
    int port() const { return m_naslouchaNa; }
    QByteArray certifikat() const { return m_certifikat; }
    // Ends the relay; then it tells whether a client left an answer unread that TLS held for it,
    // and what else went wrong.
    void skonci()
    {
        if (m_vlakno.joinable()) {
            const char c = 0;
            (void)!::write(m_konec[1], &c, 1);
            m_vlakno.join();
        }
    }
    bool zaseklo() const { return m_zaseklo; }
    QString chyba() const { return m_chyba; }

private:
    static constexpr int Zaznam = 16384;
    static constexpr int Mez = 20000; // ms an answer may go unanswered

    // Waits for one of the descriptors, or for the end; false at the end or after the bound.
    bool cekej(pollfd *f, int n, int Doba)
    {
        pollfd vse[3];
        std::copy(f, f + n, vse);
        vse[n] = {m_konec[0], POLLIN, 0};
        int r;
        do
            r = ::poll(vse, nfds_t(n + 1), Doba);
        while (r < 0 && errno == EINTR);
        std::copy(vse, vse + n, f);
        return r > 0 && !vse[n].revents;
    }

    void prevadej()
    {
        pollfd prijem{m_naslouchani, POLLIN, 0};
        if (!cekej(&prijem, 1, -1))
            return;
        const int klient = ::accept4(m_naslouchani, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(m_port));
        ::inet_pton(AF_INET, m_host.constData(), &a.sin_addr);
        SSL *ssl = nullptr;
        // The client asks for TLS first (8 bytes), and is told yes.
        char zadost[8];
        if (klient < 0 || ::recv(klient, zadost, 8, MSG_WAITALL) != 8 || ::send(klient, "S", 1, MSG_NOSIGNAL) != 1)
            m_chyba = "the client did not ask for TLS";
        else if (::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            m_chyba = "the server cannot be reached";
        else {
            ssl = SSL_new(m_ctx);
            SSL_set_fd(ssl, klient);
            if (SSL_accept(ssl) != 1)
                m_chyba = "TLS handshake failed";
            else
                prevadejSpojeni(ssl, klient, server);
        }
        SSL_free(ssl);
        ::close(server);
        if (klient >= 0)
            ::close(klient);
    }

    void prevadejSpojeni(SSL *ssl, int klient, int server)
    {
        QByteArray odpoved;      // the server's answer so far
        qsizetype celych = 0;    // of it whole messages
        QElapsedTimer odeslano;  // since an answer went to the client unanswered
        char buf[65536];
        for (;;) {
            pollfd f[2] = {{klient, POLLIN, 0}, {server, POLLIN, 0}};
            int doba = -1;
            if (SSL_pending(ssl) > 0)
                doba = 0;
            else if (odeslano.isValid())
                doba = int(std::max<qint64>(0, Mez - odeslano.elapsed()));
            const bool neco = cekej(f, 2, doba);
            if (!neco && doba != 0) {
                if (odeslano.isValid() && odeslano.elapsed() >= Mez)
                    m_zaseklo = true;
                return;
            }
            if (SSL_pending(ssl) > 0 || f[0].revents) {
                const int n = SSL_read(ssl, buf, sizeof buf);
                if (n <= 0 || ::send(server, buf, size_t(n), MSG_NOSIGNAL) != n)
                    return;
                odeslano.invalidate();
            }
            if (f[1].revents) {
                const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                if (n <= 0) {
                    posli(ssl, odpoved);
                    return;
                }
                odpoved.append(buf, n);
                // Whole messages: a type byte and a length that counts itself.
                char typ = 0;
                while (odpoved.size() - celych >= 5) {
                    quint32 delka;
                    memcpy(&delka, odpoved.constData() + celych + 1, 4);
                    delka = ntohl(delka);
                    if (odpoved.size() - celych < 1 + qsizetype(delka))
                        break;
                    typ = odpoved.at(celych);
                    celych += 1 + delka;
                }
                if (celych == odpoved.size() && (typ == 'Z' || typ == 'R')) {
                    if (!posli(ssl, odpoved))
                        return;
                    odpoved.clear();
                    celych = 0;
                    if (typ == 'Z')
                        odeslano.start();
                }
            }
        }
    }

    // Sends an answer in records of 16 KB, the short one first.
    static bool posli(SSL *ssl, const QByteArray &Odpoved)
    {
        qsizetype od = 0;
        for (qsizetype kus = Odpoved.size() % Zaznam ? Odpoved.size() % Zaznam : Zaznam; od < Odpoved.size(); kus = Zaznam) {
            if (SSL_write(ssl, Odpoved.constData() + od, int(kus)) != int(kus))
                return false;
            od += kus;
        }
        return true;
    }

    QByteArray m_host;
    int m_port;
    SSL_CTX *m_ctx = nullptr;
    QByteArray m_certifikat;
    int m_naslouchani = -1;
    int m_naslouchaNa = 0;
    int m_konec[2] = {-1, -1};
    bool m_zaseklo = false;
    QString m_chyba;
    std::thread m_vlakno;
};

// Stands between a client and the test server and passes what each sends to the other, until it
// is told to swallow what the server sends (as a network that loses the server's answers while
// both systems still answer each other). It cuts the client off Odriznuti ms after it began to
// swallow, so that a client that would wait for ever is let go.
class Prevadec
{
public:
    static constexpr int Odriznuti = 30000;

    Prevadec(const QString &Host, int Port) : m_host(Host.toLatin1()), m_port(Port)
    {
        m_naslouchani = naslouchej(&m_naslouchaNa);
        m_vlakno = std::thread([this] { prevadej(); });
    }
    ~Prevadec()
    {
        m_konec = true;
        m_vlakno.join();
        ::close(m_naslouchani);
    }
    int port() const { return m_naslouchaNa; }
    void spolykej() { m_polykat = true; }
    // Swallows from the server's answer to the first message of the client that holds Text on.
    void spolykejPo(const QByteArray &Text)
    {
        m_po = Text;
        m_hlidatPo = true;
    }

private:
    void prevadej()
    {
        pollfd prijem{m_naslouchani, POLLIN, 0};
        while (!m_konec && ::poll(&prijem, 1, 50) <= 0) {
        }
        if (m_konec)
            return;
        const int klient = ::accept4(m_naslouchani, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(m_port));
        ::inet_pton(AF_INET, m_host.constData(), &a.sin_addr);
        if (klient >= 0 && ::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
            QElapsedTimer polyka;
            char buf[65536];
            while (!m_konec && !(polyka.isValid() && polyka.elapsed() >= Odriznuti)) {
                pollfd f[2] = {{klient, POLLIN, 0}, {server, POLLIN, 0}};
                if (::poll(f, 2, 50) <= 0)
                    continue;
                if (f[0].revents) {
                    const ssize_t n = ::recv(klient, buf, sizeof buf, 0);
                    if (n <= 0 || ::send(server, buf, size_t(n), MSG_NOSIGNAL) != n)
                        break;
                    if (m_hlidatPo && QByteArrayView(buf, n).contains(m_po))
                        m_polykat = true;
                }
                if (f[1].revents) {
                    const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                    if (n <= 0)
                        break;
                    if (m_polykat && !polyka.isValid())
                        polyka.start();
                    if (!m_polykat && ::send(klient, buf, size_t(n), MSG_NOSIGNAL) != n)
                        break;
                }
            }
        }
        ::close(server);
        if (klient >= 0)
            ::close(klient);
    }

    QByteArray m_host;
    int m_port;
    int m_naslouchani = -1;
    int m_naslouchaNa = 0;
    QByteArray m_po;
    std::atomic<bool> m_konec = false, m_polykat = false, m_hlidatPo = false;
    std::thread m_vlakno;
};

class TestDatabase : public QObject
{
    Q_OBJECT

    static QStringList sloupec(QSqlQuery q)
    {
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A few surnames to search and sort.
    static void jmena(Database &d)
    {
        d.Execute("CREATE TABLE lide (prijmeni VARCHAR(25))");
        for (const char *p : {"Čermák", "čermáková", "Cermanová", "Hrubý", "Chalupa", "Adámek", "Šťastný", "Zeman",
                              "50% sleva", "500 Kč", "a_b", "axb", "C:\\data", "Ó'Brien"})
            d.Execute("INSERT INTO lide VALUES (?)", {QString::fromUtf8(p)});
    }

    // A list of 50 rows to read half.
    static void dlouha(Database &d)
    {
        d.Execute("CREATE TABLE dlouha (n INTEGER)");
        QList<QVariantList> radky;
        for (int n = 1; n <= 50; ++n)
            radky.append(QVariantList{n});
        d.VlozRadky("dlouha", {"n"}, radky);
    }

    // The test server, as scripts/pgtest hands it over.
    static std::unique_ptr<Database> server(const QString &database, const QString &password)
    {
        return Database::openPostgres(qEnvironmentVariable("KELVOR_PG_HOST"), qEnvironmentVariableIntValue("KELVOR_PG_PORT"),
                                      database, qEnvironmentVariable("KELVOR_PG_USER"), password);
    }

private slots:
    // A table's or column's name goes into a statement only as a plain name.
    void quotedNames_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<bool>("prijat");
        QTest::newRow("plain") << "K_Smlouva" << true;
        QTest::newRow("underscore first") << "_tmp1" << true;
        QTest::newRow("digit first") << "1tab" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "K Smlouva" << false;
        QTest::newRow("quote") << "K\"Smlouva" << false;
        QTest::newRow("diacritics") << "Účet" << false;
        QTest::newRow("line break at the end") << "K_Smlouva\n" << false;
    }
    void quotedNames()
    {
        QFETCH(QString, nazev);
        QFETCH(bool, prijat);
        TestDatabaze t;
        try {
            QVERIFY(t.d().quoteId(nazev).contains(nazev, Qt::CaseInsensitive));
            QVERIFY(prijat);
        } catch (const KelvorError &e) {
            QVERIFY2(!prijat, qPrintable(e.Description));
            QCOMPARE(e.Description, "Neplatný název tabulky nebo sloupce: " + nazev);
        }
    }

    void czechLike_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shoda");
        QTest::addColumn<QStringList>("found");
        const int zac = int(LikeShoda::Zacatek), obs = int(LikeShoda::Obsahuje), pre = int(LikeShoda::Presne);
        QTest::newRow("lower case finds capital") << "čer" << zac << QStringList{"Čermák", "čermáková"};
        QTest::newRow("capitals find lower case") << "ČERMÁK" << zac << QStringList{"Čermák", "čermáková"};
        QTest::newRow("c is not č") << "cer" << zac << QStringList{"Cermanová"};
        QTest::newRow("contains") << "OVÁ" << obs << QStringList{"Cermanová", "čermáková"};
        QTest::newRow("equal without case") << "čERMÁK" << pre << QStringList{"Čermák"};
        QTest::newRow("percent typed") << "50%" << zac << QStringList{"50% sleva"};
        QTest::newRow("underscore typed") << "a_" << zac << QStringList{"a_b"};
        QTest::newRow("backslash typed") << "c:\\" << zac << QStringList{"C:\\data"};
        QTest::newRow("apostrophe typed") << "ó'b" << zac << QStringList{"Ó'Brien"};
        QTest::newRow("ch") << "ch" << zac << QStringList{"Chalupa"};
        QTest::newRow("nothing typed") << "" << pre << QStringList{};
    }
    void czechLike()
    {
        QFETCH(QString, typed);
        QFETCH(int, shoda);
        QFETCH(QStringList, found);
        TestDatabaze t;
        jmena(t.d());
        QStringList got = sloupec(t.d().OpenRecordset("SELECT prijmeni FROM lide WHERE " + LikeCz("prijmeni", typed, LikeShoda(shoda))));
        got.sort();
        found.sort();
        QCOMPARE(got, found);
    }

    void czechFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("result");
        // What only the SQLite connection does: its LIKE ignores case, it knows the collation
        // CZ, and a pattern that ends with the escape character matches nothing (the server
        // refuses such a pattern).
        QTest::addColumn<bool>("sqliteOnly");
        QTest::newRow("lower") << "SELECT lower('ŽLUŤOUČKÝ KŮŇ')" << QVariant("žluťoučký kůň") << false;
        QTest::newRow("upper") << "SELECT upper('čáp')" << QVariant("ČÁP") << false;
        QTest::newRow("lower null") << "SELECT lower(NULL) IS NULL" << QVariant(1) << false;
        QTest::newRow("equal") << "SELECT lower('Čermák') = lower('ČERMÁK')" << QVariant(1) << false;
        QTest::newRow("like null") << "SELECT NULL LIKE 'a%' IS NULL" << QVariant(1) << false;
        QTest::newRow("like underscore") << "SELECT 'Řeka' LIKE 'ř_ka'" << QVariant(1) << true;
        QTest::newRow("like percent inside") << "SELECT 'Štěpánková' LIKE 'š%ová'" << QVariant(1) << true;
        QTest::newRow("like no match") << "SELECT 'Štěpán' LIKE 'š%ová'" << QVariant(0) << false;
        QTest::newRow("like escape at end") << "SELECT 'a!' LIKE 'a!' ESCAPE '!'" << QVariant(0) << true;
        QTest::newRow("collation equal") << "SELECT 'čermák' = 'ČERMÁK' COLLATE CZ" << QVariant(1) << true;
        QTest::newRow("collation ch") << "SELECT 'Chalupa' > 'Hrubý' COLLATE CZ" << QVariant(1) << true;
    }
    void czechFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, result);
        QFETCH(bool, sqliteOnly);
        if (sqliteOnly && TestDatabaze::postgres())
            QSKIP("SQLite only");
        TestDatabaze t;
        const QVariant got = t.d().Scalar(sql);
        // The server answers a comparison with a Boolean.
        if (result.typeId() == QMetaType::Int)
            QCOMPARE(got.toInt(), result.toInt());
        else
            QCOMPARE(got.toString(), result.toString());
    }

    void likeEscapeOfTwoCharactersIsRefused()
    {
        TestDatabaze t;
        QVERIFY_THROWS_EXCEPTION(KelvorError, t.d().Scalar("SELECT 'a' LIKE 'a' ESCAPE 'ab'"));
    }

    // Apostrophes and backslashes reach the database as they were typed, in literals and
    // in bound values.
    void textsTravelUnchanged()
    {
        TestDatabaze t;
        Database &d = t.d();
        const QString text = QStringLiteral("O'Brien \\' \\\\ \\n; --");
        QCOMPARE(d.Scalar("SELECT " + CSQL(text)).toString(), text);
        d.Execute("CREATE TABLE texty (t VARCHAR(50))");
        d.Execute("INSERT INTO texty VALUES (?)", {text});
        QCOMPARE(d.Scalar("SELECT count(*) FROM texty WHERE t=" + CSQL(text)).toInt(), 1);
        QCOMPARE(d.Scalar("SELECT t FROM texty").toString(), text);
    }

    // Bound values are stored and read back as the engine's own statements store and read
    // them: a "?" in a quoted text or a comment is no placeholder, NULL stays NULL and an
    // empty text stays empty, numbers keep their type in an expression, money its exact text.
    void boundValuesTravelUnchanged()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE hodnoty (t VARCHAR(50), n INTEGER, c NUMERIC(19,4), f DOUBLE PRECISION, d "
                  + d.nazevTypu(TypPole::Date) + ")");
        const QDateTime cas(QDate(2024, 10, 27), QTime(2, 30, 15));
        d.Execute("INSERT INTO hodnoty VALUES (?, ?, ?, ?, ?) -- jen pět?", {"a?'b", 7, "1234567890.0105", 0.25, cas});
        d.Execute("INSERT INTO hodnoty VALUES (?, ?, ?, ?, ?)", {QString(), Null(), Null(), Null(), QDate()});
        d.Execute("INSERT INTO hodnoty (t) VALUES (?)", {QString("")});
        QCOMPARE(d.Scalar("SELECT count(*) FROM hodnoty WHERE t = 'a?''b' AND n = ? AND d = ?", {7, cas}).toInt(), 1);
        QCOMPARE(d.Scalar("SELECT count(*) FROM hodnoty WHERE t IS NULL AND n IS NULL AND d IS NULL AND c IS NULL").toInt(), 1);
        QCOMPARE(d.Scalar("SELECT count(*) FROM hodnoty WHERE t = ?", {QString("")}).toInt(), 1);
        QSqlQuery q = d.OpenRecordset("SELECT t, n + ?, c, f * ?, d FROM hodnoty WHERE n = ?", {1, 2, 7});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("a?'b"));
        QCOMPARE(q.value(1).toInt(), 8);
        QCOMPARE(Currency::fromVariant(q.value(2)), Currency::fromVariant(QString("1234567890.0105")));
        QCOMPARE(q.value(3).toDouble(), 0.5);
        QCOMPARE(q.value(4).toDateTime(), cas);
        QCOMPARE(q.record().indexOf("t"), 0);
        QVERIFY(!q.next());
        // A 64-bit number and a text where a number stands.
        QCOMPARE(d.Scalar("SELECT CAST(? AS BIGINT) + 1", {qint64(1) << 40}).toLongLong(), (qint64(1) << 40) + 1);
        QCOMPARE(d.Scalar("SELECT count(*) FROM hodnoty WHERE n = ?", {QString("7")}).toInt(), 1);
        QCOMPARE(d.Scalar("SELECT ?", {QString("x")}).toString(), QString("x"));
        QVERIFY(!d.Scalar("SELECT t FROM hodnoty WHERE n = ?", {99}).isValid());
    }

    // A statement without values reads as one with them: the same columns and types, a time
    // that many rows share the same in each.
    void resultWithoutValuesReadsTheSame()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE casy (n INTEGER, c NUMERIC(19,4), d " + d.nazevTypu(TypPole::Date) + ")");
        const QDateTime cas(QDate(2025, 3, 29), QTime(14, 30)), jiny(QDate(2025, 12, 31), QTime());
        for (int n = 1; n <= 4; ++n)
            d.Execute("INSERT INTO casy VALUES (?, ?, ?)", {n, "10.5", n == 3 ? jiny : cas});
        QSqlQuery bez = d.OpenRecordset("SELECT n, c, d FROM casy ORDER BY n");
        QSqlQuery s = d.OpenRecordset("SELECT n, c, d FROM casy WHERE n > ? ORDER BY n", {0});
        QCOMPARE(bez.record(), s.record());
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(bez.next());
            QVERIFY(s.next());
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(bez.value(i).typeId(), s.value(i).typeId());
                QCOMPARE(bez.value(i), s.value(i));
            }
            QCOMPARE(bez.value("d").toDateTime(), n == 3 ? jiny : cas);
        }
        QVERIFY(!bez.next());
    }

    // A kept statement run again with fewer values than its placeholders is refused: it never
    // takes the rest from its last run.
    void fewerValuesThanPlaceholdersRefused()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE dvojice (a INTEGER, b INTEGER)");
        const QString sql = "INSERT INTO dvojice (a, b) VALUES (?, ?)";
        d.Execute(sql, {1, 2});
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.Execute(sql, {3}));
        QCOMPARE(d.Scalar("SELECT count(*) FROM dvojice").toInt(), 1);
        d.Execute(sql, {3, 4});
        QCOMPARE(d.Scalar("SELECT sum(b) FROM dvojice").toInt(), 6);
    }

    // A value that repeats from row to row, changes to one of the same length, goes null and
    // comes back reads right in every row, read forwards, backwards and twice.
    void repeatedValuesReadRight()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE opakovani (n INTEGER, t VARCHAR(20), i INTEGER, c NUMERIC(19,4))");
        const QList<QVariantList> radky = {
            {1, "Beroun", 5, "10.5"}, {2, "Beroun", 5, "10.5"}, {3, QVariant(), QVariant(), QVariant()},
            {4, "Beroun", 5, "10.5"}, {5, "Kladno", 7, "10.7"}, {6, "", 0, "0"}, {7, "Beroun", 5, "10.5"},
        };
        d.VlozRadky("opakovani", {"n", "t", "i", "c"}, radky);
        QSqlQuery q = d.OpenRecordset("SELECT t, i, c FROM opakovani ORDER BY n");
        const auto over = [&](int r) {
            for (int c = 0; c < 3; ++c) {
                const QVariant cekana = radky[r][c + 1];
                QCOMPARE(q.isNull(c), cekana.isNull());
                if (c == 2 && !cekana.isNull())
                    QCOMPARE(Currency::fromVariant(q.value(c)), Currency::fromVariant(cekana));
                else if (!cekana.isNull())
                    QCOMPARE(q.value(c).toString(), cekana.toString());
            }
        };
        for (int r = 0; r < radky.size(); ++r) {
            QVERIFY(q.next());
            over(r);
            over(r);
        }
        if (TestDatabaze::postgres()) {
            for (int r : {4, 3, 5, 0}) {
                QVERIFY(q.seek(r));
                over(r);
            }
            // Dates of the server's DATE type, beyond the plain "yyyy-mm-dd" too.
            QSqlQuery dny = d.OpenRecordset("SELECT CAST(x AS DATE) FROM (VALUES ('2024-03-31'), ('2024-03-31'), "
                                            "('0999-12-31'), (NULL), ('2024-03-31'), ('infinity')) v(x)");
            for (const QDate &den : {QDate(2024, 3, 31), QDate(2024, 3, 31), QDate(999, 12, 31), QDate(),
                                     QDate(2024, 3, 31), QDate()}) {
                QVERIFY(dny.next());
                QCOMPARE(dny.value(0).toDate(), den);
                QCOMPARE(dny.value(0).typeId(), int(QMetaType::QDate));
            }
        }
    }

    // A list's row written straight in UTF-8 is the row its values' texts make, whether the
    // value is copied from the server's result or read through its QVariant.
    void listRowsAsTheirValues()
    {
        TestDatabaze t;
        Database &d = t.d();
        // Dates as the schema makes them (a time on the server), and a plain DATE.
        d.Execute("CREATE TABLE seznam (n INTEGER, t VARCHAR(30), c CHAR(8), i INTEGER, b BIGINT, d "
                  + d.nazevTypu(TypPole::Date) + ", k NUMERIC(19,4), f DOUBLE PRECISION, e DATE)");
        const QString nbsp(QChar(0x00A0));
        d.VlozRadky("seznam", {"n", "t", "c", "i", "b", "d", "k", "f", "e"},
                    {{1, "Příliš žluťoučký kůň", "ab", 5, 9000000000LL, QDate(2024, 3, 31), "1234.565", 0.5,
                      QDate(2024, 3, 31)},
                     {2, "  Beroun\t", "", -7, 0, QDate(999, 12, 31), "-0.004", -2.25, QDate(999, 12, 31)},
                     {3, nbsp + "Kladno" + nbsp, " x ", 2147483647, -1, QDate(2024, 1, 1), "0", 1e10, QDate(2024, 1, 1)},
                     {4, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                     {5, "", "č", 0, 9223372036854775807LL, QDate(1, 1, 1), "-17.5", 0, QDate(1, 1, 1)},
                     // A blank beyond ASCII at one end only, a tab within.
                     {9, nbsp + "Be\troun", "x" + nbsp, 1, 1, QVariant(), "7.124", 1, QVariant()},
                     {10, "čáp", "Čáp", -1, -9223372036854775807LL, QDate(2024, 3, 30), "2.345", 0.004, QDate(2024, 3, 30)}});
        if (TestDatabaze::postgres())
            d.Execute("INSERT INTO seznam (n, t, d, e) VALUES (6, 'Ř', 'infinity', 'infinity'), "
                      "(7, ' ', '0044-03-15 BC', '0044-03-15 BC'), (8, 'x', '2024-03-31 23:59:59', '2024-02-29')");
        QSqlQuery q = d.OpenRecordset("SELECT t, c, i, b, d, k, f, e FROM seznam ORDER BY n");
        // On the server the values are copied from the result.
        QCOMPARE(PgSurovy(q) != nullptr, TestDatabaze::postgres());
        ZapisovacRadku r(q);
        while (q.next()) {
            r.zacni();
            QStringList cekany;
            // A null is an empty cell, whatever its type's zero.
            const auto text = [&](int c) { return q.isNull(c) ? QString() : q.value(c).toString(); };
            for (int c : {0, 1}) {
                r.text(c);
                r.text(c, true);
                cekany << text(c) << text(c).trimmed();
            }
            for (int c : {2, 3, 6}) {
                r.text(c);
                cekany << text(c);
            }
            QCOMPARE(r.hodnotaCastky(5), Currency::fromVariant(q.value(5)));
            QCOMPARE(r.hodnotaCastky(6), Currency::fromVariant(q.value(6)));
            r.datum(4);
            r.datum(7);
            r.castka(Currency::fromVariant(q.value(5)));
            r.castka(Currency::fromVariant(q.value(5)), true);
            r.bunka(u"ž");
            cekany << DatumZDat(q.value(4)) << DatumZDat(q.value(7)) << Currency::fromVariant(q.value(5)).toDisplay()
                   << Currency::fromVariant(q.value(5)).toText() << "ž";
            const QByteArray radek = r.radek();
            // A tab within a text is a blank, as the grid keeps its cells.
            QCOMPARE(QString::fromUtf8(radek), RadekMrizky(cekany));
            QCOMPARE(radek.capacity(), radek.size());
        }

        // The same values through a list's cells declared once, every kind of cell: each row the
        // texts of its values, also when the server's rows are written out of order, as a grid
        // reads them.
        const std::vector<BunkaSeznamu> bunky = {
            {BunkaSeznamu::Text, 0}, {BunkaSeznamu::Orezany, 0}, {BunkaSeznamu::Orezany, 1}, {BunkaSeznamu::Text, 2},
            {BunkaSeznamu::Text, 3}, {BunkaSeznamu::Datum, 4}, {BunkaSeznamu::Datum, 7}, {BunkaSeznamu::Castka, 5},
            {BunkaSeznamu::CastkaText, 5}, {BunkaSeznamu::CastkaNula, 5}, {BunkaSeznamu::Storno, 2},
            {BunkaSeznamu::Rozdil, 5, 6}};
        q = d.OpenRecordset("SELECT t, c, i, b, d, k, f, e FROM seznam ORDER BY n");
        QList<QByteArray> cekane;
        while (q.next()) {
            const auto text = [&](int c) { return q.isNull(c) ? QString() : q.value(c).toString(); };
            const Currency k = Currency::fromVariant(q.value(5));
            const QString castka = q.isNull(5) ? QString() : k.toDisplay();
            cekane << RadekUtf8(RadekMrizky(
                {text(0), text(0).trimmed(), text(1).trimmed(), text(2), text(3), DatumZDat(q.value(4)),
                 DatumZDat(q.value(7)), castka, q.isNull(5) ? QString() : k.toText(), k.toDisplay(),
                 q.value(2).toInt() != 0 ? "S" : "",
                 (k.naSetiny() - Currency::fromVariant(q.value(6)).naSetiny()).toDisplay()}));
        }
        // A list's rows, read as a list is (on the server one at a time).
        auto radky = std::make_shared<ZdrojVysledku>(d.OpenSeznam("SELECT t, c, i, b, d, k, f, e FROM seznam ORDER BY n"),
                                                   bunky);
        QCOMPARE(radky->pocet(), int(cekane.size()));
        for (int i = radky->pocet() - 1; i >= 0; --i)
            QCOMPARE(radky->radek(i), cekane[i]);

        // A grid of those rows sorts as the grid of their texts: every cell the same after each
        // sort, text in Czech order, amounts, dates.
        GridModel seznam, hotovy;
        for (GridModel *m : {&seznam, &hotovy}) {
            m->setCols(int(bunky.size()));
            m->appendRow("hlavička");
        }
        seznam.appendRows(*radky);
        for (const QByteArray &r : cekane)
            QVERIFY(hotovy.appendRowUtf8(r));
        const auto bunkyModelu = [](const GridModel &m) {
            QStringList b;
            for (int r = 0; r < m.rows(); ++r)
                for (int c = 0; c < m.cols(); ++c)
                    b << m.cell(r, c);
            return b;
        };
        QCOMPARE(seznam.rows(), hotovy.rows());
        for (const auto &[sloupec, razeni] : {std::pair{1, GridModel::Razeni::Text}, {2, GridModel::Razeni::Text},
                                             {7, GridModel::Razeni::Cislo}, {11, GridModel::Razeni::Cislo},
                                             {4, GridModel::Razeni::Cislo}, {5, GridModel::Razeni::Datum}}) {
            for (bool vzestupne : {true, false}) {
                seznam.sortRows(1, sloupec, razeni, vzestupne);
                hotovy.sortRows(1, sloupec, razeni, vzestupne);
                QCOMPARE(bunkyModelu(seznam), bunkyModelu(hotovy));
            }
        }
    }

    // SQLite's rows stepped in place read as the engine's driver reads them: each value of every
    // type a column can hold, its QVariant's type, a null, the record, the last row; and a list's
    // row copied from them is the row their values' texts make.
    void rowsReadAsTheDriverReadsThem()
    {
        TestDatabaze t;
        if (TestDatabaze::postgres())
            QSKIP("Qt's SQLite driver is the measure.");
        Database &d = t.d();
        d.Execute("CREATE TABLE smes (n INTEGER, t VARCHAR(30), r REAL, k NUMERIC(19,4), d TEXT, b BLOB, x)");
        // Texts beyond ASCII, with a tab, a no-break space, a zero byte and bytes not in UTF-8;
        // dates that are and are not; numbers, blobs and nulls in columns of any declared type.
        d.Execute("INSERT INTO smes VALUES "
                  "(1, 'Příliš žluťoučký kůň', 0.1, 1234.565, '2024-03-31', x'00ff41', 'čáp'), "
                  "(2, 'a	b', 1e20, 100, '2024-02-30', x'', 42), "
                  "(3, '', -2.25, -17.5, '2024-3-5', -9223372036854775808, 2.5), "
                  "(4, NULL, NULL, NULL, NULL, NULL, NULL), "
                  "(5, CAST(x'ff41' AS TEXT), 3.0, '12,5', '0000-01-01', zeroblob(3), '2024-03-31 10:00:00'), "
                  "(6, char(160) || 'Beroun' || char(160), 9223372036854775807, 0, '0999-12-31', x'41', "
                  "'2024-01-15T10:00:00.000'), "
                  "(7, CAST(x'410042' AS TEXT), -9223372036854775807, 0.004, 20240131, 'text', x'c3a1'), "
                  "(8, '  x ', 1, 7.124, '2024-13-01', 1.5, '2024-01-01')");
        const QString sql = "SELECT n, t, r, k, d, b, x FROM smes ORDER BY n";
        QSqlQuery ovladac(d.connection());
        ovladac.setForwardOnly(true);
        QVERIFY(ovladac.exec(sql));
        QSqlQuery q = d.OpenRecordset(sql);
        QCOMPARE(q.record(), ovladac.record());
        ZapisovacRadku r(q);
        int radku = 0;
        while (ovladac.next()) {
            QVERIFY(q.next());
            ++radku;
            // The row first, as a list writes it, before any value is read.
            QStringList cekany;
            r.zacni();
            for (int c = 0; c < ovladac.record().count(); ++c) {
                r.text(c);
                r.text(c, true);
                r.datum(c);
                const QString text = ovladac.isNull(c) ? QString() : ovladac.value(c).toString();
                cekany << text << text.trimmed() << DatumZDat(ovladac.value(c));
            }
            QCOMPARE(r.radek(), RadekUtf8(RadekMrizky(cekany)));
            QCOMPARE(r.hodnotaCastky(3), Currency::fromVariant(ovladac.value(3)));
            for (int c = 0; c < ovladac.record().count(); ++c) {
                QCOMPARE(q.isNull(c), ovladac.isNull(c));
                QCOMPARE(q.value(c).metaType(), ovladac.value(c).metaType());
                QCOMPARE(q.value(c), ovladac.value(c));
            }
            QCOMPARE(q.record(), ovladac.record());
        }
        QVERIFY(!q.next());
        QCOMPARE(radku, 8);
        // Stepped to its last row past the others.
        q = d.OpenRecordset(sql);
        QVERIFY(q.next());
        QVERIFY(q.last());
        QCOMPARE(q.at(), radku - 1);
        QVERIFY(ovladac.exec(sql + " DESC"));
        QVERIFY(ovladac.next());
        QCOMPARE(q.record(), ovladac.record());
    }

    // A statement with values is prepared on the server once and then only executed, one
    // message a run; a table changed here makes it prepared anew; a failing one says the
    // server's error and its number, also inside a transaction.
    void boundStatementPreparedOnce()
    {
        TestDatabaze t;
        if (t.d().engine() != Database::PostgreSQL)
            QSKIP("a statement of the server");
        Database &d = t.d();
        const QString pripraveno = "SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE ?";
        d.Execute("CREATE TABLE jedinecne (n INTEGER PRIMARY KEY)");
        for (int n = 1; n <= 3; ++n)
            d.Execute("INSERT INTO jedinecne VALUES (?)", {n});
        QCOMPARE(d.Scalar(pripraveno, {"INSERT INTO jedinecne%"}).toInt(), 1);
        // A null value has no type of its own: a statement of its own, the same rows.
        d.Execute("UPDATE jedinecne SET n = coalesce(?, n) WHERE n = ?", {QVariant(), 1});
        d.Execute("UPDATE jedinecne SET n = coalesce(?, n) WHERE n = ?", {4, 1});
        QCOMPARE(d.Scalar("SELECT sum(n) FROM jedinecne WHERE n > ?", {0}).toInt(), 9);

        const QString vse = "SELECT * FROM jedinecne WHERE n = ?";
        QCOMPARE(d.OpenRecordset(vse, {4}).record().count(), 1);
        d.Execute("ALTER TABLE jedinecne ADD COLUMN t VARCHAR(10)");
        QSqlQuery q = d.OpenRecordset(vse, {4});
        QCOMPARE(q.record().count(), 2);
        QVERIFY(q.next());

        Transakce tr(d);
        try {
            d.Execute("INSERT INTO jedinecne VALUES (?)", {2});
            QFAIL("a duplicate key was stored");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Number, Chyba::KlicObsazen);
            QCOMPARE(e.Description, QString(Chyba::DatabazeOdmitla));
        }
        // The failed transaction takes nothing more, a statement not yet prepared neither.
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.Scalar("SELECT n FROM jedinecne WHERE n < ?", {9}));
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.Execute("INSERT INTO jedinecne VALUES (?)", {7}));
    }

    // Another station changes the table of a kept statement between its two runs (a column
    // added, the statement let go on the server): the second run reads the row as it is now.
    // Inside a transaction the failed run spoils the save, rolled back whole; the next runs after it.
    void tableChangedByAnotherStation()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE zmeny (n INTEGER PRIMARY KEY, a VARCHAR(10))");
        d.Execute("INSERT INTO zmeny VALUES (1, 'jedna'), (2, 'dva')");
        const QString vse = "SELECT * FROM zmeny WHERE n = ?";
        QCOMPARE(d.OpenRecordset(vse, {1}).record().count(), 2);
        const auto jina = t.otevri();
        jina->Execute("ALTER TABLE zmeny ADD COLUMN pozn2 VARCHAR(10)");
        jina->Execute("UPDATE zmeny SET pozn2 = 'nova' WHERE n = 2");
        QSqlQuery q = d.OpenRecordset(vse, {2});
        QVERIFY(q.next());
        QCOMPARE(q.record().count(), 3);
        QCOMPARE(q.value("a").toString(), QString("dva"));
        QCOMPARE(q.value("pozn2").toString(), QString("nova"));
        q = d.OpenRecordset("SELECT * FROM zmeny WHERE a = ?", {"dva"}); // a text not run before
        QVERIFY(q.next());
        QCOMPARE(q.value("pozn2").toString(), QString("nova"));
        if (d.engine() != Database::PostgreSQL)
            return;

        d.Execute("DEALLOCATE ALL");
        q = d.OpenRecordset(vse, {1});
        QVERIFY(q.next());
        QCOMPARE(q.value("a").toString(), QString("jedna"));

        jina->Execute("ALTER TABLE zmeny DROP COLUMN pozn2");
        try {
            Transakce ulozeni(d);
            d.Execute("INSERT INTO zmeny (n, a) VALUES (?, ?)", {3, "tri"});
            d.OpenRecordset(vse, {1});
            ulozeni.commit();
            QFAIL("a statement of the old table ran inside the transaction");
        } catch (const KelvorError &) {
        }
        QVERIFY(!d.inTransaction());
        QCOMPARE(d.Scalar("SELECT count(*) FROM zmeny WHERE n = ?", {3}).toInt(), 0);
        q = d.OpenRecordset(vse, {1});
        QVERIFY(q.next());
        QCOMPARE(q.record().count(), 2);
        QCOMPARE(q.value("a").toString(), QString("jedna"));
    }

    // A kept statement is prepared anew after a table change, however its text is written.
    void keptStatementAfterATableChange_data()
    {
        QTest::addColumn<QString>("zmena");
        QTest::newRow("capitals") << "ALTER TABLE";
        QTest::newRow("small letters") << "alter table";
    }
    void keptStatementAfterATableChange()
    {
        QFETCH(QString, zmena);
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE menena (n INTEGER PRIMARY KEY)");
        d.Execute("INSERT INTO menena VALUES (?)", {1});
        const QString vse = "SELECT * FROM menena WHERE n = ?";
        QCOMPARE(d.OpenRecordset(vse, {1}).record().count(), 1);
        // Inside a save, where a statement found stale fails the whole save instead of running again.
        try {
            Transakce ulozeni(d);
            d.Execute(zmena + " menena ADD COLUMN t VARCHAR(10)");
            d.Execute("UPDATE menena SET t = ? WHERE n = ?", {"nový", 1});
            QSqlQuery q = d.OpenRecordset(vse, {1});
            QVERIFY(q.next());
            QCOMPARE(q.record().count(), 2);
            QCOMPARE(q.value(1).toString(), QString("nový"));
            ulozeni.commit();
        } catch (const KelvorError &e) {
            QFAIL(qPrintable(e.Description));
        }
    }

    // A working set of texts run twice: each is prepared once, as the engine counts it (the
    // statements SQLite compiles; the server's statements kept for the connection, each run twice).
    void workingSetPreparedOnce()
    {
        TestDatabaze t;
        Database &d = t.d();
        PrekladyAbs preklady(d);
        for (int kolo = 0; kolo < 2; ++kolo)
            for (int n = 1; n <= 600; ++n)
                QCOMPARE(d.Scalar(QString("SELECT abs(?) + %1").arg(n), {-1}).toInt(), n + 1);
        if (d.engine() == Database::SQLite) {
            QCOMPARE(preklady.pocet, 600);
        } else {
            QCOMPARE(d.Scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'SELECT abs($1) + %'").toInt(), 600);
            QCOMPARE(d.Scalar("SELECT min(generic_plans + custom_plans) FROM pg_prepared_statements "
                              "WHERE statement LIKE 'SELECT abs($1) + %'").toInt(), 2);
        }
    }

    // Past the bound a new text lets go the statement used longest ago, and only that one.
    void leastRecentlyUsedGoesFirst()
    {
        TestDatabaze t;
        Database &d = t.d();
        PrekladyAbs preklady(d);
        const auto text = [](int n) { return QString("SELECT abs(?) + %1").arg(n); };
        for (int n = 1; n <= UchovanychPrikazu; ++n)
            d.Scalar(text(n), {1});
        d.Scalar(text(1), {1});
        d.Scalar(text(UchovanychPrikazu + 1), {1});
        QCOMPARE(d.Scalar(text(1), {2}).toInt(), 3);
        QCOMPARE(d.Scalar(text(3), {2}).toInt(), 5);
        if (d.engine() == Database::SQLite) {
            QCOMPARE(preklady.pocet, UchovanychPrikazu + 1);
            QCOMPARE(d.Scalar(text(2), {2}).toInt(), 4);
            QCOMPARE(preklady.pocet, UchovanychPrikazu + 2);
            return;
        }
        const QString kept = "SELECT count(*) FROM pg_prepared_statements WHERE statement = '%1'";
        QCOMPARE(d.Scalar(kept.arg("SELECT abs($1) + 1")).toInt(), 1);
        QCOMPARE(d.Scalar(kept.arg("SELECT abs($1) + 2")).toInt(), 0);
        QCOMPARE(d.Scalar("SELECT count(*) FROM pg_prepared_statements").toLongLong(), qlonglong(UchovanychPrikazu));
    }

    // A list of keys bound as one value: the rows of lists of any length, texts with quotes
    // and backslashes among them, none for an empty list; one statement for them all.
    void listOfKeysBoundAsOne_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QVariantList>("klice");
        QTest::addColumn<QStringList>("nalezene");
        QTest::newRow("none") << "n" << QVariantList{} << QStringList{};
        QTest::newRow("one") << "n" << QVariantList{3} << QStringList{"3"};
        QTest::newRow("some missing") << "n" << QVariantList{4, 1, 9} << QStringList{"1", "4"};
        QTest::newRow("texts") << "t" << QVariantList{"b", "d\\\"e'", "x"} << QStringList{"2", "4"};
    }
    void listOfKeysBoundAsOne()
    {
        QFETCH(QString, pole);
        QFETCH(QVariantList, klice);
        QFETCH(QStringList, nalezene);
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE klice (n INTEGER, t VARCHAR(10))");
        d.VlozRadky("klice", {"n", "t"}, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d\\\"e'"}, {5, "e"}});
        PrekladyAbs preklady(d);
        const QString sql = "SELECT n FROM klice WHERE abs(n) > ? AND " + d.vSeznamu(pole) + " ORDER BY n";
        for (const QVariantList &jine : {klice.mid(1), klice + klice})
            d.OpenRecordset(sql, {0, jine});
        QCOMPARE(sloupec(d.OpenRecordset(sql, {0, klice})), nalezene);
        if (d.engine() == Database::SQLite)
            QCOMPARE(preklady.pocet, 1);
        else
            QCOMPARE(d.Scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%ANY($2)%'").toInt(), 1);
    }

    // A list of keys joined as a table: the rows of lists of any length, none for an empty list;
    // one statement for them all.
    void listOfKeysJoined_data()
    {
        QTest::addColumn<QVariantList>("klice");
        QTest::addColumn<QStringList>("nalezene");
        QTest::newRow("none") << QVariantList{} << QStringList{};
        QTest::newRow("some missing") << QVariantList{4, 1, 9} << QStringList{"1", "4"};
        QVariantList dlouhy;
        for (int k = 5000; k > 0; k -= 2)
            dlouhy << k;
        QTest::newRow("long") << dlouhy << QStringList{"2", "4"};
    }
    void listOfKeysJoined()
    {
        QFETCH(QVariantList, klice);
        QFETCH(QStringList, nalezene);
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE klice (n INTEGER, t VARCHAR(10))");
        d.VlozRadky("klice", {"n", "t"}, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
        PrekladyAbs preklady(d);
        const QString sql = "SELECT n FROM klice WHERE abs(n) > ? AND " + d.vSeznamuKlicu("n") + " ORDER BY n";
        d.OpenRecordset(sql, {0, QVariantList{3}});
        QCOMPARE(sloupec(d.OpenRecordset(sql, {0, klice})), nalezene);
        if (d.engine() == Database::SQLite)
            QCOMPARE(preklady.pocet, 1);
        else
            QCOMPARE(d.Scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%unnest%'").toInt(), 1);
    }

    // What a transaction learnt holds while its number stays: on the server, whose locks end with
    // the transaction, it moves with each; on SQLite, whose transaction holds the whole file, only
    // after another station's commit or a rollback here.
    void transactionNumberMovesWhenOthersMayHaveWritten()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (Inter INTEGER PRIMARY KEY, t VARCHAR(20))");
        const bool server = d.engine() == Database::PostgreSQL;
        const auto transakce = [&d](bool Potvrdit) {
            Transakce tr(d);
            d.Execute("INSERT INTO radky (Inter, t) VALUES ((SELECT COALESCE(MAX(Inter), 0) + 1 FROM radky), 'zde')");
            const int cislo = d.cisloTransakce();
            if (Potvrdit)
                tr.commit();
            return cislo;
        };
        const int prvni = transakce(true);
        QCOMPARE(transakce(true), server ? prvni + 1 : prvni);
        t.otevri()->Execute("INSERT INTO radky (Inter, t) VALUES (100, 'jinde')");
        const int poJine = transakce(false);
        QVERIFY(poJine > prvni);
        QVERIFY(transakce(true) > poJine);
    }

    // On SQLite another station's commit made while this one waits for the write lock moves the
    // number of the transaction that gets the lock after it: what an earlier transaction learnt may
    // have changed. (The server's number moves with each transaction anyway.)
    void transactionNumberMovesAfterACommitWaitedFor()
    {
        if (TestDatabaze::postgres())
            QSKIP("the server's number moves with each transaction");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER)");
        int pred = 0;
        {
            Transakce tr(d);
            d.Execute("INSERT INTO radky VALUES (1)");
            pred = d.cisloTransakce();
            tr.commit();
        }
        QAtomicInt drzi = 0;
        QString chyba;
        std::unique_ptr<QThread> jina(QThread::create([&] {
            try {
                const auto j = t.otevri();
                Transakce tr(*j);
                j->Execute("INSERT INTO radky VALUES (2)");
                drzi = 1;
                // Committed only once this station waits for the lock.
                if (!QTest::qWaitFor([&] { return j->CekaJinaStanice(); }, 10000))
                    chyba = "nobody came to wait";
                tr.commit();
            } catch (const KelvorError &e) {
                chyba = e.Description;
            }
        }));
        jina->start();
        QTRY_VERIFY(drzi.loadRelaxed());
        Transakce tr(d);
        const int po = d.cisloTransakce();
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 2);
        tr.commit();
        jina->wait();
        QCOMPARE(chyba, QString());
        QVERIFY2(po > pred, "the transaction number stayed after another station's commit");
    }

    // Whether the engine locks single rows, as another station finds it: with a row of a table
    // locked, it writes another row of that table, or waits for the whole transaction.
    void rowLockLeavesOtherRows()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (Inter INTEGER PRIMARY KEY, t VARCHAR(20))");
        d.VlozRadky("radky", {"Inter", "t"}, {{1, "jedna"}, {2, "dvě"}});
        std::unique_ptr<Database> jina = t.otevri();
        Transakce tr(d);
        d.ZamkniRadek("radky", 1);
        Database::NastavCekaniNaZamek(300);
        bool zapsano = true;
        try {
            jina->Execute("UPDATE radky SET t = 'jinde' WHERE Inter = 2");
        } catch (const KelvorError &) {
            zapsano = false;
        }
        Database::NastavCekaniNaZamek(10000);
        QCOMPARE(zapsano, d.zamykaRadky());
    }

    // While a forward-only query of the driver has not read all its rows, the list is never cut
    // short. On SQLite a statement still goes its own way, kept prepared (compiled once), and the
    // query reads on; on the server, which runs one statement at a time on a connection, the
    // statement is refused with the usual error and the query still reads every row.
    void statementBesideAHalfReadResult()
    {
        TestDatabaze t;
        Database &d = t.d();
        dlouha(d);
        PrekladyAbs preklady(d);
        constexpr int Behu = 20;
        for (int i = 1; i <= Behu; ++i) {
            QSqlQuery otevreny(d.connection());
            otevreny.setForwardOnly(true);
            QVERIFY(otevreny.exec("SELECT n FROM dlouha ORDER BY n"));
            QVERIFY(otevreny.next());
            if (d.engine() == Database::SQLite) {
                QCOMPARE(d.Scalar("SELECT abs(?) + count(*) FROM dlouha", {-i}).toInt(), i + 50);
            } else {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz odmítnut"));
                try {
                    d.Scalar("SELECT abs(?) + count(*) FROM dlouha", {-i});
                    QFAIL("the statement beside a half-read list ran");
                } catch (const KelvorError &e) {
                    QVERIFY2(e.Description.startsWith(Chyba::DatabazeOdmitla), qPrintable(e.Description));
                }
            }
            int precteno = 1;
            while (otevreny.next())
                ++precteno;
            QCOMPARE(precteno, 50);
            QVERIFY(!otevreny.lastError().isValid());
        }
        // Once the list is read, the connection runs statements again.
        QCOMPARE(d.Scalar("SELECT abs(?) + count(*) FROM dlouha", {-1}).toInt(), 51);
        if (d.engine() == Database::SQLite)
            QCOMPARE(preklady.pocet, 1);
    }

    // A statement without values beside a half-read forward-only query: on SQLite it runs and
    // the query reads on; on the server it is refused, and the list still reads all its rows.
    void statementWithoutValuesBesideAHalfReadResult()
    {
        TestDatabaze t;
        Database &d = t.d();
        dlouha(d);
        auto otevreny = std::make_unique<QSqlQuery>(d.connection());
        otevreny->setForwardOnly(true);
        QVERIFY(otevreny->exec("SELECT n FROM dlouha ORDER BY n"));
        QVERIFY(otevreny->next());
        if (d.engine() == Database::SQLite) {
            QCOMPARE(d.Scalar("SELECT count(*) FROM dlouha").toInt(), 50);
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz odmítnut"));
            try {
                d.Execute("UPDATE dlouha SET n = n");
                QFAIL("the statement beside a half-read list ran");
            } catch (const KelvorError &e) {
                QVERIFY2(e.Description.startsWith(Chyba::DatabazeOdmitla), qPrintable(e.Description));
            }
        }
        int precteno = 1;
        while (otevreny->next())
            QCOMPARE(otevreny->value(0).toInt(), ++precteno);
        QCOMPARE(precteno, 50);
        QVERIFY(!otevreny->lastError().isValid());
        otevreny.reset();
        QCOMPARE(d.Scalar("SELECT count(*) FROM dlouha").toInt(), 50);
    }

    // A statement run again with new values reads the new ones, holds nothing between its runs
    // (another station writes, the table is dropped) and follows the table made anew.
    void statementRunAgainHoldsNothing()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE opakovane (n INTEGER, t VARCHAR(10))");
        for (int n = 1; n <= 3; ++n)
            d.Execute("INSERT INTO opakovane VALUES (?, ?)", {n, n == 2 ? QVariant() : QVariant(QString::number(n))});
        const QString sql = "SELECT t FROM opakovane WHERE n >= ? ORDER BY n";
        QCOMPARE(d.Scalar(sql, {3}).toString(), QString("3"));
        QVERIFY(d.Scalar(sql, {2}).isNull());
        QVERIFY(!d.Scalar(sql, {4}).isValid());
        QCOMPARE(d.Scalar(sql, {1}).toString(), QString("1"));
        // The last run read one row of three: another station still writes and commits.
        {
            auto druha = t.otevri();
            Transakce tr(*druha);
            druha->Execute("INSERT INTO opakovane VALUES (?, ?)", {0, QString("0")});
            tr.commit();
        }
        QCOMPARE(d.Scalar(sql, {0}).toString(), QString("0"));
        d.Execute("DROP TABLE opakovane");
        d.Execute("CREATE TABLE opakovane (x INTEGER, n INTEGER, t VARCHAR(10))");
        d.Execute("INSERT INTO opakovane (n, t) VALUES (?, ?)", {5, QString("nový")});
        QCOMPARE(d.Scalar(sql, {1}).toString(), QString("nový"));
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.Scalar("SELECT t FROM opakovane WHERE n >= ? AND neni = 1", {1}));
        QCOMPARE(d.Scalar(sql, {5}).toString(), QString("nový"));
    }

    // A result set of a kept statement: the same text opened again while it is read gets a
    // statement of its own; one let go after a row holds nothing (another station writes and
    // commits) and the text reads from the start again; last() steps to the last row.
    void resultSetsOfOneText()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE sada (n INTEGER)");
        for (int n = 1; n <= 3; ++n)
            d.Execute("INSERT INTO sada VALUES (?)", {n});
        const QString sql = "SELECT n FROM sada WHERE n >= ? ORDER BY n";
        QSqlQuery vnejsi = d.OpenRecordset(sql, {1});
        QStringList dvojice;
        while (vnejsi.next()) {
            QSqlQuery vnitrni = d.OpenRecordset(sql, {vnejsi.value(0).toInt()});
            QVERIFY(vnitrni.next());
            dvojice << vnejsi.value(0).toString() + vnitrni.value(0).toString();
            QCOMPARE(d.Scalar(sql, {3}).toInt(), 3);
        }
        QCOMPARE(dvojice, (QStringList{"11", "22", "33"}));
        {
            QSqlQuery q = d.OpenRecordset(sql, {1});
            QVERIFY(q.next());
        }
        {
            auto druha = t.otevri();
            Transakce tr(*druha);
            druha->Execute("INSERT INTO sada VALUES (?)", {4});
            tr.commit();
        }
        QCOMPARE(sloupec(d.OpenRecordset(sql, {2})), (QStringList{"2", "3", "4"}));
        QSqlQuery q = d.OpenRecordset(sql, {1});
        QVERIFY(q.last());
        QCOMPARE(q.value(0).toInt(), 4);
        QCOMPARE(q.record().value(0).toInt(), 4);
        QVERIFY(!d.OpenRecordset(sql, {5}).last());
        d.Execute("DROP TABLE sada");
    }

    // Rows inserted many to a statement arrive whole and in order, nulls and texts as bound,
    // also past a statement's share; none inserts nothing; a row of the wrong width is refused,
    // and a row the table refuses leaves none of its call.
    void rowsInsertedTogether()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20), c NUMERIC(19, 4))");
        QList<QVariantList> radky;
        for (int n = 1; n <= 120; ++n)
            radky.append({n, n % 7 ? QVariant(QString("řádek '%1' ?").arg(n)) : QVariant(QMetaType::fromType<QString>()),
                          QString("%1.25").arg(n)});
        d.VlozRadky("radky", {"n", "t", "c"}, radky);
        d.VlozRadky("radky", {"n", "t", "c"}, {});
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 120);
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky WHERE t IS NULL").toInt(), 17);
        QCOMPARE(d.Scalar("SELECT t FROM radky WHERE n = ?", {101}).toString(), QString("řádek '101' ?"));
        QCOMPARE(d.Scalar("SELECT sum(c) FROM radky").toDouble(), 7260 + 120 * 0.25);
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.VlozRadky("radky", {"n", "t", "c"}, {{121, QString("x")}}));
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.VlozRadky("radky", {"n", "t", "c"}, {{122, QString("x"), 1}, {1, QString("y"), 2}}));
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 120);
    }

    // Around the server's share of rows a statement (50): every row arrives, once.
    void rowsInsertedAroundAShare_data()
    {
        QTest::addColumn<int>("pocet");
        for (const int n : {49, 50, 51, 100, 120})
            QTest::newRow(QByteArray::number(n)) << n;
    }
    void rowsInsertedAroundAShare()
    {
        QFETCH(int, pocet);
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20))");
        QList<QVariantList> radky;
        QStringList cekane;
        for (int n = 1; n <= pocet; ++n) {
            radky.append({n, QString("r%1").arg(n)});
            cekane << QString("%1 r%1").arg(n);
        }
        d.VlozRadky("radky", {"n", "t"}, radky);
        QCOMPARE(sloupec(d.OpenRecordset("SELECT n || ' ' || t FROM radky ORDER BY n")), cekane);
    }

    // A part of a transaction: one that gives up is undone alone, the parts before it and the
    // rest of the transaction stay; with no transaction open it is a transaction of its own.
    void partUndoneAlone()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER)");
        {
            Transakce skupina(d);
            {
                CastTransakce c(d);
                d.Execute("INSERT INTO radky VALUES (1)");
                c.commit();
            }
            {
                CastTransakce c(d);
                d.Execute("INSERT INTO radky VALUES (2)");
            }
            try {
                CastTransakce c(d);
                d.Execute("INSERT INTO radky VALUES (3)");
                {
                    Transakce krok(d);
                    d.Execute("INSERT INTO radky VALUES (4)");
                }
                c.commit();
                QFAIL("a part whose step gave up was kept");
            } catch (const KelvorError &e) {
                QCOMPARE(e.Number, 3034);
            }
            try {
                CastTransakce c(d);
                d.Execute("INSERT INTO radky VALUES (5)");
                d.Execute("INSERT INTO neni VALUES (5)");
                QFAIL("a statement on no table ran");
            } catch (const KelvorError &) {
            }
            // Parts that ended inside a part that gives up go with it; the next part stands.
            try {
                CastTransakce vnejsi(d);
                d.Execute("INSERT INTO radky VALUES (9)");
                for (int n : {10, 11}) {
                    CastTransakce vnitrni(d);
                    d.Execute("INSERT INTO radky VALUES (?)", {n});
                    vnitrni.commit();
                }
                d.Execute("INSERT INTO neni VALUES (5)");
                QFAIL("a statement on no table ran");
            } catch (const KelvorError &) {
            }
            {
                CastTransakce c(d);
                d.Execute("INSERT INTO radky VALUES (12)");
                c.commit();
            }
            // Parts that ran nothing, kept and undone.
            CastTransakce(d).commit();
            { CastTransakce nic(d); }
            QVERIFY(d.inTransaction());
            d.Execute("INSERT INTO radky VALUES (6)");
            skupina.commit();
        }
        QVERIFY(!d.inTransaction());
        QCOMPARE(sloupec(d.OpenRecordset("SELECT n FROM radky ORDER BY n")), (QStringList{"1", "6", "12"}));
        {
            CastTransakce c(d);
            QVERIFY(d.inTransaction());
            d.Execute("INSERT INTO radky VALUES (7)");
        }
        QVERIFY(!d.inTransaction());
        CastTransakce c(d);
        d.Execute("INSERT INTO radky VALUES (8)");
        c.commit();
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 4);
    }

    // A batch goes to the server in one round trip with the part's savepoint: a text new to the
    // connection is prepared in it, a text twice in it prepared once. A failing statement of a
    // batch fails with its own text and its part is undone alone; a batch given up before it went
    // sends nothing.
    void batchInOneRoundTrip()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20))");
        QList<PrikazSql> prikazy;
        d.Zaznam = &prikazy;
        Transakce skupina(d);
        {
            CastTransakce c(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {1, "jedna"});
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {2, "dva"});
            d.Execute("UPDATE radky SET t = ? WHERE n = ?", {"první", 1});
            davka.odesli();
            c.commit();
        }
        try {
            CastTransakce c(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {3, "tři"});
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {1, "znovu"});
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {4, "čtyři"});
            davka.odesli();
            QFAIL("a key twice was stored");
        } catch (const KelvorError &) {
        }
        try {
            CastTransakce c(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {5, "pět"});
            throw KelvorError(3000, "test", "vzdáno");
        } catch (const KelvorError &) {
        }
        QCOMPARE(sloupec(d.OpenRecordset("SELECT n || ' ' || t FROM radky ORDER BY n")), (QStringList{"1 první", "2 dva"}));
        skupina.commit();
        d.Zaznam = nullptr;
        if (d.engine() != Database::PostgreSQL)
            return;
        QStringList kola;
        for (const PrikazSql &p : std::as_const(prikazy))
            if (!p.Predem)
                kola << p.Sql.section(QLatin1Char(';'), 0, 0).left(6);
        // The savepoint with three statements; the next part's with its three; the undoing; the read.
        QCOMPARE(kola, (QStringList{"BEGIN", "UPDATE", "INSERT", "ROLLBA", "SELECT", "COMMIT"}));
        QCOMPARE(d.Scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'INSERT INTO radky%'").toInt(), 1);
    }

    // A statement failing in the middle of a batch says its own error: the Czech sentence and (on
    // the server) its SQLSTATE; the error output holds the engine's text of the duplicate key and
    // names that statement, not the one that sent the batch.
    void batchFailureIsItsStatements()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20))");
        d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {1, "jedna"});
        Transakce skupina(d);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString("^Příkaz databáze selhal: .*")
                                                                  + (TestDatabaze::postgres() ? "radky_pkey" : "UNIQUE")
                                                                  + ".*\\| INSERT INTO radky \\(t, n\\)",
                                                              QRegularExpression::DotMatchesEverythingOption));
        try {
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {2, "dva"});
            d.Execute("INSERT INTO radky (t, n) VALUES (?, ?)", {"znovu", 1});
            d.Execute("UPDATE radky SET t = ? WHERE n = ?", {"druhý", 2});
            d.Scalar("SELECT count(*) FROM radky WHERE n > ?", {0});
            davka.odesli();
            QFAIL("a key twice was stored");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString(Chyba::DatabazeOdmitla));
            QCOMPARE(e.Number, Chyba::KlicObsazen);
        }
    }

    // A batch whose kept statement's table another station changed fails whole inside its
    // transaction; the next batch prepares the statement anew and succeeds.
    void batchAfterAnotherStationChangedATable()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite runs each statement of a batch at once");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20))");
        const QString cti = "SELECT * FROM radky WHERE n = ?";
        QVERIFY(!d.Scalar(cti, {1}).isValid());
        t.otevri()->Execute("ALTER TABLE radky ADD COLUMN x INTEGER");
        const auto davka = [&](int n) {
            Transakce skupina(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {n, "nový"});
            const QVariant v = d.Scalar(cti, {n});
            davka.odesli();
            skupina.commit();
            return v;
        };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal:"));
        QVERIFY_THROWS_EXCEPTION(KelvorError, davka(1));
        try {
            QCOMPARE(davka(2).toInt(), 2);
        } catch (const KelvorError &e) {
            QFAIL(qPrintable("the next batch failed: " + e.Description));
        }
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 1);
    }

    // Forms tell "not found" from the count of changed rows, with and without bound values.
    void recordsAffected()
    {
        TestDatabaze t;
        Database &d = t.d();
        jmena(d);
        d.Execute("UPDATE lide SET prijmeni=prijmeni WHERE " + LikeCz("prijmeni", "čer"));
        QCOMPARE(d.RecordsAffected(), 2);
        d.Execute("DELETE FROM lide WHERE prijmeni=?", {"Zeman"});
        QCOMPARE(d.RecordsAffected(), 1);
        d.Execute("UPDATE lide SET prijmeni=? WHERE prijmeni=?", {"x", "Nikdo"});
        QCOMPARE(d.RecordsAffected(), 0);
    }

    // Inside a batch the count is the statement's own, never -1: on the server the statement
    // goes with those waiting in front of it, and what follows still goes together; the last one
    // of the batch is known once the batch went. Of one that went in front of a read the server
    // tells nothing: asking raises.
    void recordsAffectedInBatch()
    {
        TestDatabaze t;
        Database &d = t.d();
        jmena(d);
        QList<PrikazSql> prikazy;
        d.Zaznam = &prikazy;
        Transakce tr(d);
        DavkaPrikazu davka(d);
        d.Execute("UPDATE lide SET prijmeni=? WHERE prijmeni=?", {"x", "Nikdo"});
        QCOMPARE(d.RecordsAffected(), 0);
        QCOMPARE(d.RecordsAffected(), 0);
        d.Execute("DELETE FROM lide WHERE prijmeni=?", {"Zeman"});
        d.Execute("UPDATE lide SET prijmeni=prijmeni WHERE " + LikeCz("prijmeni", "čer"));
        QCOMPARE(d.RecordsAffected(), 2);
        d.Execute("DELETE FROM lide WHERE prijmeni=?", {"Hrubý"});
        QCOMPARE(d.Scalar("SELECT count(*) FROM lide WHERE prijmeni<>?", {"nikdo"}).toInt(), 12);
        if (d.engine() == Database::PostgreSQL)
            QVERIFY_THROWS_EXCEPTION(KelvorError, d.RecordsAffected());
        else
            QCOMPARE(d.RecordsAffected(), 1);
        d.Execute("DELETE FROM lide WHERE prijmeni=?", {"Chalupa"});
        davka.odesli();
        QCOMPARE(d.RecordsAffected(), 1);
        tr.commit();
        d.Zaznam = nullptr;
        if (d.engine() != Database::PostgreSQL)
            return;
        QStringList kola;
        for (const PrikazSql &p : std::as_const(prikazy))
            if (!p.Predem)
                kola << p.Sql.section(QLatin1Char(';'), 0, 0).left(6);
        // The update alone; the delete in front of the next update; a delete in front of the read;
        // the last delete at the batch's end.
        QCOMPARE(kola, (QStringList{"BEGIN", "UPDATE", "UPDATE", "SELECT", "DELETE", "COMMIT"}));
    }

    // A long result is read whole while other statements run on the same connection between
    // its rows, as a timer's do while a fill processes events.
    void resultSurvivesOtherStatements()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE cisla (n INTEGER)");
        d.Execute("CREATE TABLE pocitadlo (n INTEGER)");
        d.Execute("INSERT INTO pocitadlo VALUES (0)");
        {
            Transakce tr(d);
            for (int i = 1; i <= 3000; ++i)
                d.Execute("INSERT INTO cisla VALUES (?)", {i});
            tr.commit();
        }
        for (const QVariantList &hodnoty : {QVariantList{}, QVariantList{0}}) {
            QSqlQuery q = d.OpenRecordset(hodnoty.isEmpty() ? "SELECT n FROM cisla ORDER BY n"
                                                            : "SELECT n FROM cisla WHERE n > ? ORDER BY n", hodnoty);
            int radku = 0;
            qint64 soucet = 0;
            while (q.next()) {
                ++radku;
                soucet += q.value(0).toInt();
                if (radku % 500 == 0) {
                    QCOMPARE(d.Scalar("SELECT count(*) FROM cisla").toInt(), 3000);
                    Transakce tr(d);
                    d.Execute("UPDATE pocitadlo SET n=n+1");
                    tr.commit();
                }
            }
            QCOMPARE(radku, 3000);
            QCOMPARE(soucet, qint64(3000) * 3001 / 2);
        }
        QCOMPARE(d.Scalar("SELECT n FROM pocitadlo").toInt(), 12);
    }

    // A row that fails after the first rows of a result (a late row's overflow) is raised, never
    // taken for the end of the rows; also when other statements, ours and the driver's, ran on
    // the connection half-way through it. SQLite steps through its rows as they are read, so the
    // rows before it come first; the server's result comes whole, so its statement fails at once.
    void lateFailureIsRaised_data()
    {
        QTest::addColumn<bool>("mezitim");
        QTest::newRow("a late row fails") << false;
        QTest::newRow("statements half-way") << true;
    }
    void lateFailureIsRaised()
    {
        QFETCH(bool, mezitim);
        TestDatabaze t;
        Database &d = t.d();
        // Row 2900 fails: abs() of the lowest whole number overflows on both engines.
        const QString sql = "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
                            "SELECT n, CASE WHEN n = 2900 THEN abs(2899 - n - 9223372036854775807) ELSE n END FROM s";
        int precteno = 0;
        QString popis;
        try {
            QSqlQuery q = d.OpenRecordset(sql);
            while (q.next()) {
                QCOMPARE(q.value(0).toInt(), ++precteno);
                if (precteno == 10 && mezitim) {
                    QSqlQuery ovladac(d.connection());
                    QVERIFY(ovladac.exec("SELECT 7"));
                    QVERIFY(ovladac.next());
                    QCOMPARE(ovladac.value(0).toInt(), 7);
                    QCOMPARE(d.Scalar("SELECT ? + 1", {41}).toInt(), 42);
                }
            }
        } catch (const KelvorError &e) {
            popis = e.Description;
        }
        QVERIFY2(!popis.isEmpty(), qPrintable(QString("%1 rows read, no failure").arg(precteno)));
        QCOMPARE(precteno, TestDatabaze::postgres() ? 0 : 2899);
        QCOMPARE(popis.section('\n', 0, 0), QString(Chyba::DatabazeOdmitla));
        QCOMPARE(d.Scalar("SELECT ? + 1", {1}).toInt(), 2);
    }

    // A long result, which the server sends in thousands of pieces, comes whole by each way a
    // statement goes to it; one whose connection ends halfway ends in that failure.
    void longResultComesWhole_data()
    {
        QTest::addColumn<int>("cesta");
        QTest::addColumn<bool>("konciVPulce");
        QTest::newRow("without values") << 0 << false;
        QTest::newRow("with values") << 1 << false;
        QTest::newRow("behind a batch") << 2 << false;
        QTest::newRow("connection ends halfway") << 1 << true;
        QTest::newRow("connection ends halfway, after a statement") << 3 << true;
    }
    void longResultComesWhole()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite hands each row as it steps to it");
        QFETCH(int, cesta);
        QFETCH(bool, konciVPulce);
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE znacka (n INTEGER)");
        // About 25 MB. The session ends itself at row 50 000, as when the server goes down.
        // Way 3 sends another statement in front, in the same text: its result is not this one's.
        const bool sHodnotou = cesta == 1 || cesta == 2;
        const QString sql = QString("%1SELECT n, repeat('ž', 120) || n, %2 FROM generate_series(1, %3) n ORDER BY n")
                                .arg(cesta == 3 ? "SELECT 1; " : "",
                                     konciVPulce ? "CASE WHEN n = 50000 THEN pg_terminate_backend(pg_backend_pid()) END"
                                                 : "NULL",
                                     sHodnotou ? "?" : "100000");
        const QVariantList hodnoty = sHodnotou ? QVariantList{100000} : QVariantList{};
        std::optional<Transakce> transakce;
        std::optional<DavkaPrikazu> davka;
        if (cesta == 2) {
            transakce.emplace(d);
            davka.emplace(d);
            d.Execute("INSERT INTO znacka (n) VALUES (?)", {7});
        }
        try {
            QSqlQuery q = d.OpenRecordset(sql, hodnoty);
            QVERIFY(!konciVPulce);
            int n = 0;
            while (q.next()) {
                ++n;
                if (q.value(0).toInt() != n || q.value(1).toString() != QString(120, u'ž') + QString::number(n))
                    QFAIL(qPrintable(QString("row %1 came as %2").arg(n).arg(q.value(0).toInt())));
            }
            QCOMPARE(n, 100000);
        } catch (const KelvorError &e) {
            QVERIFY2(konciVPulce, qPrintable(e.Description));
            QCOMPARE(e.Description.section('\n', 0, 0), QString(Chyba::SpojeniPreruseno));
            return;
        }
        if (davka) {
            davka->odesli();
            transakce->commit();
        }
        QCOMPARE(d.Scalar("SELECT count(*) FROM znacka").toInt(), cesta == 2 ? 1 : 0);
    }

    // A connection cut while the second statement of a text runs, with no word from the server:
    // the first statement's result is no success.
    void cutConnectionIsNoSuccess()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        TestDatabaze t;
        Database &d = t.d();
        const int socket = PQsocket(*static_cast<PGconn *const *>(d.connection().driver()->handle().data()));
        std::unique_ptr<QThread> strih(QThread::create([socket] {
            QThread::msleep(300);
            ::shutdown(socket, SHUT_RDWR);
        }));
        strih->start();
        try {
            // The rows before the pause carry the first statement's end out to the program.
            d.OpenRecordset("SELECT 1; SELECT n, repeat('x', 1000), CASE WHEN n = 100 THEN pg_sleep(5) END "
                            "FROM generate_series(1, 100) n");
            QFAIL("the cut connection read as a success");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description.section('\n', 0, 0), QString(Chyba::SpojeniPreruseno));
        }
        strih->wait();
    }

    // The bounds of a vanished peer as the live connection holds them, on the station's socket
    // and in the server's session.
    void connectionBoundsOnBothSides()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        TestDatabaze t;
        Database &d = t.d();
        const int socket = PQsocket(*static_cast<PGconn *const *>(d.connection().driver()->handle().data()));
        const auto volba = [socket](int Uroven, int Nazev) {
            int v = -1;
            socklen_t n = sizeof v;
            return getsockopt(socket, Uroven, Nazev, &v, &n) == 0 ? v : -1;
        };
        QCOMPARE(volba(SOL_SOCKET, SO_KEEPALIVE), 1);
        QCOMPARE(volba(IPPROTO_TCP, TCP_KEEPIDLE), 20);
        QCOMPARE(volba(IPPROTO_TCP, TCP_KEEPINTVL), 5);
        QCOMPARE(volba(IPPROTO_TCP, TCP_KEEPCNT), 5);
        QCOMPARE(volba(IPPROTO_TCP, TCP_USER_TIMEOUT), 45000);
        const QList<std::pair<QString, QString>> server = {
            {"tcp_keepalives_idle", "15"}, {"tcp_keepalives_interval", "5"}, {"tcp_keepalives_count", "4"},
            {"tcp_user_timeout", "35000"}, {"client_connection_check_interval", "5s"}};
        for (const auto &[nastaveni, hodnota] : server)
            QCOMPARE(d.Scalar("SHOW " + nastaveni).toString(), hodnota);
    }

    // A connection is encrypted when the run asks for it (the server of the test run offers TLS),
    // and not when the run refuses it: so a run over TLS really runs the statements over it.
    void connectionEncryptedAsTheRunAsks()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        const QByteArray rezim = qgetenv("PGSSLMODE");
        const bool sifrovat = rezim == "require" || rezim.startsWith("verify-");
        if (!sifrovat && rezim != "disable")
            QSKIP("the run leaves encryption to the server");
        TestDatabaze t;
        const std::unique_ptr<Database> jina = t.otevri();
        for (Database *d : {&t.d(), jina.get()}) {
            QCOMPARE(d->Scalar("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").toBool(), sifrovat);
            QCOMPARE(bool(PQsslInUse(*static_cast<PGconn *const *>(d->connection().driver()->handle().data()))), sifrovat);
        }
    }

    // Over TLS an answer is waited for through libpq, which also sees what TLS read from the socket
    // already: a server that sends its answers in larger records than this one (as newer ones do)
    // leaves the end of one there, and a wait for the socket would never see it. By each way a
    // statement goes to the server, a few lengths, so that an answer's end falls apart from its
    // record's.
    void answerHeldByTlsComes_data()
    {
        QTest::addColumn<int>("cesta");
        QTest::newRow("two statements without values") << 0;
        QTest::newRow("with values") << 1;
        QTest::newRow("behind a batch") << 2;
    }
    void answerHeldByTlsComes()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        QFETCH(int, cesta);
        TestDatabaze t;
        t.d().Execute("CREATE TABLE znacka (n INTEGER)");
        TlsPrevadec prevadec(qEnvironmentVariable("KELVOR_PG_HOST"), qEnvironmentVariableIntValue("KELVOR_PG_PORT"));
        QTemporaryDir slozka;
        QFile certifikat(slozka.filePath("relay.crt"));
        QVERIFY(certifikat.open(QIODevice::WriteOnly) && certifikat.write(prevadec.certifikat()) > 0);
        certifikat.close();
        std::unique_ptr<Database> d;
        {
            // This connection alone asks for TLS and checks the relay's certificate.
            const auto nastav = [](const char *Promenna, const std::optional<QByteArray> &Hodnota) {
                if (Hodnota)
                    qputenv(Promenna, *Hodnota);
                else
                    qunsetenv(Promenna);
            };
            const auto hodnota = [](const char *Promenna) {
                return qEnvironmentVariableIsSet(Promenna) ? std::optional(qgetenv(Promenna)) : std::nullopt;
            };
            const auto rezim = hodnota("PGSSLMODE"), koren = hodnota("PGSSLROOTCERT");
            const auto vrat = qScopeGuard([&] {
                nastav("PGSSLMODE", rezim);
                nastav("PGSSLROOTCERT", koren);
            });
            nastav("PGSSLMODE", "require");
            nastav("PGSSLROOTCERT", QFile::encodeName(certifikat.fileName()));
            d = Database::openPostgres("127.0.0.1", prevadec.port(), t.d().connection().databaseName(),
                                       qEnvironmentVariable("KELVOR_PG_USER"), qEnvironmentVariable("KELVOR_PG_PASSWORD"));
        }
        QVERIFY(PQsslInUse(*static_cast<PGconn *const *>(d->connection().driver()->handle().data())));
        QString chyba;
        try {
            for (int radku : {1500, 1501, 1503}) {
                std::optional<Transakce> transakce;
                std::optional<DavkaPrikazu> davka;
                if (cesta == 2) {
                    transakce.emplace(*d);
                    davka.emplace(*d);
                    d->Execute("INSERT INTO znacka (n) VALUES (?)", {radku});
                }
                const QString radky = QString("n, repeat('x', 1000 + n % 7) FROM generate_series(1, %1) n")
                                          .arg(cesta == 0 ? QString::number(radku) : "?");
                QSqlQuery q = d->OpenRecordset(cesta == 0 ? "SELECT 1; SELECT " + radky : "SELECT " + radky,
                                               cesta == 0 ? QVariantList{} : QVariantList{radku});
                int n = 0;
                while (q.next())
                    QCOMPARE(q.value(0).toInt(), ++n);
                QCOMPARE(n, radku);
                if (davka) {
                    davka->odesli();
                    transakce->commit();
                }
            }
        } catch (const KelvorError &e) {
            chyba = e.Description;
        }
        d.reset();
        prevadec.skonci();
        QVERIFY2(!prevadec.zaseklo(), "the end of an answer stayed unread in TLS");
        QCOMPARE(prevadec.chyba(), QString());
        QCOMPARE(chyba, QString());
        QCOMPARE(t.d().Scalar("SELECT count(*) FROM znacka").toInt(), cesta == 2 ? 3 : 0);
    }

    // Dates and times come back as they were written, whatever the time zone.
    void datesTravelUnchanged()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE terminy (d " + d.nazevTypu(TypPole::Date) + ")");
        const QDate den(2024, 3, 31);
        const QDateTime cas(QDate(2024, 10, 27), QTime(2, 30, 15));
        d.Execute("INSERT INTO terminy VALUES (" + CSQL(den) + ")");
        d.Execute("INSERT INTO terminy VALUES (" + CSQL(cas) + ")");
        d.Execute("INSERT INTO terminy VALUES (?)", {Null()});
        // The engines put NULL at opposite ends of an order.
        QSqlQuery q = d.OpenRecordset("SELECT d FROM terminy WHERE d IS NOT NULL ORDER BY d");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), den);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDateTime(), cas);
        QVERIFY(!q.next());
        QCOMPARE(d.Scalar("SELECT count(*) FROM terminy WHERE d IS NULL").toInt(), 1);
    }

    void czechOrder()
    {
        TestDatabaze t;
        Database *d = &t.d();
        d->Execute("CREATE TABLE lide (prijmeni VARCHAR(25))");
        for (const char *p : {"Zeman", "Chalupa", "čermáková", "Hrubý", "Adámek", "Čermák", "Cermanová", "Šťastný", "Sýkora", "Ó'Brien"})
            d->Execute("INSERT INTO lide VALUES (?)", {QString::fromUtf8(p)});
        QCOMPARE(sloupec(d->OpenRecordset("SELECT prijmeni FROM lide ORDER BY " + d->cesky("prijmeni"))),
                 QStringList({"Adámek", "Cermanová", "Čermák", "čermáková", "Hrubý", "Chalupa", "Ó'Brien", "Sýkora",
                              "Šťastný", "Zeman"}));
    }

    // A wrong password is refused with a message that names the server and user but never
    // the password.
    void connectionFailureHidesThePassword()
    {
        if (!TestDatabaze::postgres())
            QSKIP("PostgreSQL only");
        TestDatabaze t;
        const QString heslo = QStringLiteral("Tajne-Heslo-4711");
        try {
            server(t.nazev(), heslo);
            QFAIL("connected with a wrong password");
        } catch (const KelvorError &e) {
            QVERIFY2(e.Description.contains(qEnvironmentVariable("KELVOR_PG_USER")), qPrintable(e.Description));
            QVERIFY2(!e.Description.contains(heslo), qPrintable(e.Description));
        }
        try {
            server("kt_neni", qEnvironmentVariable("KELVOR_PG_PASSWORD"));
            QFAIL("connected to a database that does not exist");
        } catch (const KelvorError &e) {
            QVERIFY2(e.Description.contains("kt_neni"), qPrintable(e.Description));
            QVERIFY(!e.Description.contains(qEnvironmentVariable("KELVOR_PG_PASSWORD")));
        }
    }

    // A connection's lock: one holder at a time, freed on release and when the connection
    // ends; a key names one lock only.
    void connectionLocks()
    {
        TestDatabaze t;
        if (!TestDatabaze::postgres()) {
            QVERIFY_THROWS_EXCEPTION(KelvorError, t.d().zkusZamek("PC1"));
            return;
        }
        auto druha = t.otevri();
        QVERIFY(t.d().zkusZamek("PC1"));
        QVERIFY(!t.d().zkusZamek("PC1"));
        QVERIFY(!druha->zkusZamek("PC1"));
        QVERIFY(druha->zkusZamek("PC2"));
        QVERIFY(druha->zkusZamek("Příjem"));
        QVERIFY(!t.d().zkusZamek("Příjem"));
        t.d().uvolniZamek("PC1");
        t.d().uvolniZamek("PC2"); // not its lock: nothing happens
        QVERIFY(!t.d().zkusZamek("PC2"));
        QVERIFY(druha->zkusZamek("PC1"));
        const QVariant pid = druha->Scalar("SELECT pg_backend_pid()");
        druha.reset();
        // The server ends the session a moment after the connection closes: wait for it.
        t.d().Scalar("SELECT pg_terminate_backend(?, 10000)", {pid});
        QVERIFY(t.d().zkusZamek("PC1"));
        QVERIFY(t.d().zkusZamek("PC2"));
        QVERIFY(t.d().zkusZamek("Příjem"));
    }

    void keysFollowEachOther()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        const int first = NoveInter();
        QCOMPARE(first, 1);
        QCOMPARE(NoveInter(), 2);
        QCOMPARE(db().Scalar("select inter from s_param").toInt(), 3);
        QCOMPARE(DalsiCislo("Smlouva"), 1);
        QCOMPARE(DalsiCislo("smlouva"), 2);
        QCOMPARE(DalsiCislo("Faktura"), 1);
        QCOMPARE(db().Scalar("select inter from s_param").toInt(), 3);
    }

    // On SQLite a key taken inside a save belongs to it: when the save rolls back, so does the
    // counter. On the server it is drawn apart and committed at once, so that no other station's
    // key waits for the save: a save that rolls back leaves a gap.
    void keyOfASave()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database *d = &t.d();
        {
            Transakce tr(*d);
            QCOMPARE(NoveInter(*d), 1);
            QVERIFY(d->inTransaction());
            QCOMPARE(NoveInter(*d), 2);
        }
        QVERIFY(!d->inTransaction());
        QCOMPARE(NoveInter(*d), TestDatabaze::postgres() ? 3 : 1);
    }

    // A step of a save that gives up (its error handled by the caller) spoils the whole save:
    // what follows still runs inside the transaction, and the commit says that nothing was
    // stored instead of keeping half of it.
    void innerRollbackSpoilsTheSave()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER)");
        try {
            Transakce ulozeni(d);
            d.Execute("INSERT INTO radky VALUES (1)");
            {
                Transakce krok(d);
                d.Execute("INSERT INTO radky VALUES (2)");
            }
            QVERIFY(d.inTransaction());
            d.Execute("INSERT INTO radky VALUES (3)");
            ulozeni.commit();
            QFAIL("the commit reported success");
        } catch (const KelvorError &) {
        }
        QVERIFY(!d.inTransaction());
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 0);

        // The next save starts afresh.
        Transakce dalsi(d);
        d.Execute("INSERT INTO radky VALUES (4)");
        dalsi.commit();
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 1);
    }

    // A write outside a transaction that fails ends its own transaction: the connection is in
    // none, another station writes at once and the next transaction begins.
    void failedWriteLeavesNoTransaction_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("hodnoty");
        QTest::newRow("a key that exists") << "INSERT INTO radky (n, t) VALUES (?, ?)" << QVariantList{1, "znovu"};
        QTest::newRow("NOT NULL") << "UPDATE radky SET t = ? WHERE n = ?" << QVariantList{QVariant(), 1};
    }
    void failedWriteLeavesNoTransaction()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, hodnoty);
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20) NOT NULL)");
        d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {1, "jedna"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal:"));
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.Execute(sql, hodnoty));
        QVERIFY(!d.inTransaction());
        if (d.engine() == Database::SQLite)
            QVERIFY(sqlite3_get_autocommit(*static_cast<sqlite3 *const *>(d.connection().driver()->handle().data())));
        // Another station waits for no lock: with a short bound, a write it had to wait for fails.
        Database::NastavCekaniNaZamek(1000);
        QString chyba;
        try {
            t.otevri()->Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {2, "jinde"});
        } catch (const KelvorError &e) {
            chyba = e.Description;
        }
        Database::NastavCekaniNaZamek(10000);
        QCOMPARE(chyba, QString());
        d.BeginTrans();
        d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {3, "tři"});
        d.CommitTrans();
        QCOMPARE(sloupec(d.OpenRecordset("SELECT t FROM radky ORDER BY n")), (QStringList{"jedna", "jinde", "tři"}));
    }

    // A transaction that could not begin is not taken as open by the saves that follow.
    void failedBeginOpensNothing()
    {
        if (TestDatabaze::postgres())
            QSKIP("the server only warns of a second BEGIN");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER)");
        d.Execute("BEGIN");
        QVERIFY_THROWS_EXCEPTION(KelvorError, Transakce{d});
        QVERIFY(!d.inTransaction());
        d.Execute("ROLLBACK");
        {
            Transakce ulozeni(d);
            d.Execute("INSERT INTO radky VALUES (1)");
        }
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 0);
    }

    void counterNamesAreChecked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("injection") << "Inter=0, Smlouva";
        QTest::newRow("text column") << "Verze";
        QTest::newRow("unknown") << "Neznamy";
        QTest::newRow("empty") << "";
    }
    void counterNamesAreChecked()
    {
        QFETCH(QString, column);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database *d = &t.d();
        QVERIFY_THROWS_EXCEPTION(KelvorError, DalsiCislo(*d, column));
        QCOMPARE(d->Scalar("SELECT Inter FROM S_Param").toInt(), 1);
    }

    // Two stations taking numbers in turns get each number once and in order, whatever the other
    // did to the counters' row between: moved it, took numbers and rolled them back, rewrote it.
    void countersAcrossStations()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        auto druha = t.otevri();
        Database &a = t.d(), &b = *druha;
        QCOMPARE(NoveInter(a), 1);
        QCOMPARE(NoveInter(b), 2);
        QCOMPARE(NoveInter(a), 3);
        {
            // On the server the keys are drawn apart and stay drawn; the contract's number holds the
            // row, so the next key joins the transaction and goes back with it.
            Transakce tr(b);
            QCOMPARE(DalsiCisla(b, {{"Inter", 2}, {"Smlouva", 1}}), (QList<int>{4, 1}));
            QCOMPARE(NoveInter(b), 6);
        }
        const int dalsi = TestDatabaze::postgres() ? 6 : 4;
        QCOMPARE(NoveInter(b), dalsi);
        QCOMPARE(NoveInter(a), dalsi + 1);
        NastavParametry(b, {{"Inter", 10}});
        QCOMPARE(NoveInter(a), 10);
        a.Execute(TestDatabaze::postgres() ? "VACUUM FULL S_Param" : "VACUUM");
        QCOMPARE(NoveInter(b), 11);
        QCOMPARE(NoveInter(a), 12);
        QCOMPARE(DalsiCislo(a, "Smlouva"), 1);
    }

    // Several counters in one update: each gives the first of its numbers and moves by as many;
    // one that is not set moves none of them.
    void countersTogether()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database *d = &t.d();
        NastavParametry(*d, {{"Inter", 100}, {"Smlouva", 41}});
        QCOMPARE(DalsiCisla(*d, {{"Inter", 3}, {"smlouva", 1}}), (QList<int>{100, 41}));
        QCOMPARE(NoveInter(*d), 103);
        QCOMPARE(DalsiCislo(*d, "Smlouva"), 42);
        NastavParametry(*d, {{"Faktura", QVariant(QMetaType::fromType<int>())}});
        QVERIFY_THROWS_EXCEPTION(KelvorError, DalsiCisla(*d, {{"Inter", 2}, {"Faktura", 1}}));
        QCOMPARE(NoveInter(*d), 104);
    }

    // A counter at the top of the server's INTEGER hands out no number, on either engine (SQLite
    // would go on past it, and the program read the number as negative): the draw is refused in
    // Czech, moving none of the counters drawn with it.
    void counterAtItsTopHandsOutNone()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        NastavParametry(d, {{"Inter", NejvyssiCitac - 1}, {"Smlouva", 41}});
        QCOMPARE(NoveInter(d), NejvyssiCitac - 1);
        const QString veta = "Počítadlo Inter v tabulce S_Param dosáhlo hodnoty 2147483647 a další číslo nepřidělí.";
        for (const bool transakce : {false, true}) {
            std::optional<Transakce> tr;
            if (transakce)
                tr.emplace(d);
            try {
                DalsiCisla(d, {{"Inter", 1}, {"Smlouva", 1}});
                QFAIL("a number past the top");
            } catch (const KelvorError &e) {
                QCOMPARE(e.Description, veta);
            }
        }
        QCOMPARE(d.Scalar("SELECT Inter FROM S_Param").toLongLong(), NejvyssiCitac);
        QCOMPARE(DalsiCislo(d, "Smlouva"), 41);
    }

    // The parameters are written as bound values: a text is stored as typed, a null text as an
    // empty one, an empty date as NULL; a name that is no column writes nothing.
    void parametersAreBound()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database *d = &t.d();
        NastavParametry(*d, {{"Smlouva", 41}, {"razitko", "/img/O'Brien; drop.gif"}, {"Logo", QString()},
                             {"UdrzbaDat", QDate(2026, 1, 1)}});
        QCOMPARE(d->RecordsAffected(), 1);
        QCOMPARE(DalsiCislo(*d, "Smlouva"), 41);
        QCOMPARE(d->Scalar("SELECT Razitko FROM S_Param").toString(), QString("/img/O'Brien; drop.gif"));
        QCOMPARE(d->Scalar("SELECT count(*) FROM S_Param WHERE Logo = ''").toInt(), 1);
        QCOMPARE(d->Scalar("SELECT UdrzbaDat FROM S_Param").toDate(), QDate(2026, 1, 1));
        NastavParametry(*d, {{"UdrzbaDat", QVariant()}});
        QVERIFY(d->Scalar("SELECT UdrzbaDat FROM S_Param").isNull());
        QVERIFY_THROWS_EXCEPTION(KelvorError, NastavParametry(*d, {{"Smlouva", 7}, {"Smlouva=0, Inter", 0}}));
        QCOMPARE(d->Scalar("SELECT Smlouva FROM S_Param").toInt(), 42);
        QCOMPARE(d->Scalar("SELECT Inter FROM S_Param").toInt(), 1);
    }

    void missingCounterRowIsAnError()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database *d = &t.d();
        d->Execute("DELETE FROM S_Param");
        QVERIFY_THROWS_EXCEPTION(KelvorError, NoveInter(*d));
        d->Execute("INSERT INTO S_Param (Verze) VALUES ('7.0.0')");
        QVERIFY_THROWS_EXCEPTION(KelvorError, NoveInter(*d));
    }

    // What the clerk reads of a failed statement: what happened and what to do, in Czech; and the
    // class of the failure that a caller tells apart, by the engine's class, not by the digits of
    // its code.
    void engineErrorsOpenInCzech_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("kind");
        const QString unique = QString::number(SQLITE_CONSTRAINT_UNIQUE), key = QString::number(SQLITE_CONSTRAINT_PRIMARYKEY);
        QTest::newRow("SQLite full") << false << "13" << Chyba::PlnyDisk << 13;
        QTest::newRow("SQLite full, extended code") << false << QString::number(13 | (1 << 8)) << Chyba::PlnyDisk << (13 | (1 << 8));
        QTest::newRow("SQLite busy") << false << "5" << Chyba::DrziJinaStanice << Chyba::Zamek;
        QTest::newRow("SQLite busy, extended code") << false << QString::number(SQLITE_BUSY_SNAPSHOT) << Chyba::DrziJinaStanice << Chyba::Zamek;
        QTest::newRow("SQLite table locked") << false << "6" << Chyba::DrziJinaStanice << Chyba::Zamek;
        QTest::newRow("SQLite read only") << false << "8" << Chyba::SouborDat << 8;
        QTest::newRow("SQLite disk I/O") << false << "10" << Chyba::SouborDat << 10;
        QTest::newRow("SQLite damaged") << false << "11" << Chyba::SouborDat << 11;
        QTest::newRow("SQLite cannot open") << false << "14" << Chyba::SouborDat << 14;
        QTest::newRow("SQLite not a database") << false << "26" << Chyba::SouborDat << 26;
        QTest::newRow("SQLite unique key") << false << unique << Chyba::DatabazeOdmitla << Chyba::KlicObsazen;
        QTest::newRow("SQLite primary key") << false << key << Chyba::DatabazeOdmitla << Chyba::KlicObsazen;
        QTest::newRow("SQLite value required") << false << QString::number(SQLITE_CONSTRAINT_NOTNULL) << Chyba::DatabazeOdmitla << SQLITE_CONSTRAINT_NOTNULL;
        QTest::newRow("SQLite without a code") << false << "" << Chyba::DatabazeOdmitla << Chyba::Databaze;
        QTest::newRow("server disk full") << true << "53100" << Chyba::PlnyDisk << Chyba::Databaze;
        QTest::newRow("server lock not granted") << true << "55P03" << Chyba::DrziJinaStanice << Chyba::Zamek;
        QTest::newRow("server deadlock") << true << "40P01" << Chyba::DrziJinaStanice << Chyba::Uvaznuti;
        QTest::newRow("server serialization") << true << "40001" << Chyba::DrziJinaStanice << Chyba::Soubeh;
        QTest::newRow("server statement stopped") << true << "57014" << Chyba::DrziJinaStanice << Chyba::Zamek;
        QTest::newRow("server connection lost") << true << "08006" << Chyba::SpojeniPreruseno << Chyba::Pripojeni;
        QTest::newRow("server shut down") << true << "57P01" << Chyba::SpojeniPreruseno << Chyba::Pripojeni;
        QTest::newRow("server unique key") << true << "23505" << Chyba::DatabazeOdmitla << Chyba::KlicObsazen;
        QTest::newRow("server syntax") << true << "42601" << Chyba::DatabazeOdmitla << Chyba::Databaze;
        QTest::newRow("server without a code") << true << "" << Chyba::DatabazeOdmitla << Chyba::Databaze;
        QTest::newRow("SQLite code on the server") << true << "13" << Chyba::DatabazeOdmitla << Chyba::Databaze;
    }

    void engineErrorsOpenInCzech()
    {
        QFETCH(bool, postgres);
        QFETCH(QString, code);
        QFETCH(QString, firstLine);
        QFETCH(int, kind);
        QCOMPARE(QString(postgres ? PgSpojeni::vetaChyby(code) : SqliteSpojeni::vetaChyby(code)), firstLine);
        QCOMPARE(postgres ? PgSpojeni::druhChyby(code) : SqliteSpojeni::druhChyby(code), kind);
    }

    // The server's failures reached by their causes carry their class: a row changed under a
    // transaction that read it as of its start, and two transactions each waiting for the other.
    void serverFailureClassesByCause()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite's write transaction holds the whole file: neither happens there");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20))");
        d.Execute("INSERT INTO radky (n, t) VALUES (1, 'a'), (2, 'b')");
        const auto jina = t.otevri();
        const auto druh = [](const std::function<void()> &f) {
            try {
                f();
            } catch (const KelvorError &e) {
                return e.Number;
            }
            return 0;
        };
        {
            Transakce snimek(d);
            d.Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
            QCOMPARE(d.Scalar("SELECT t FROM radky WHERE n = ?", {1}).toString(), QString("a"));
            jina->Execute("UPDATE radky SET t = ? WHERE n = ?", {"jinde", 1});
            QCOMPARE(druh([&] { d.Execute("UPDATE radky SET t = ? WHERE n = ?", {"zde", 1}); }), Chyba::Soubeh);
        }
        // Each station on a connection of its own thread; the one undone lets the other go on.
        std::latch zamceno(2);
        const auto stanice = [&](int Prvni, int Druhy, int &Druh) {
            return std::thread([&, Prvni, Druhy] {
                const auto s = t.otevri();
                Transakce tr(*s);
                s->Execute("UPDATE radky SET t = ? WHERE n = ?", {"zde", Prvni});
                zamceno.arrive_and_wait();
                Druh = druh([&] { s->Execute("UPDATE radky SET t = ? WHERE n = ?", {"zde", Druhy}); });
            });
        };
        int druhPrvni = -1, druhDruhe = -1;
        std::thread prvni = stanice(1, 2, druhPrvni), druha = stanice(2, 1, druhDruhe);
        prvni.join();
        druha.join();
        QCOMPARE(QList<int>({druhPrvni, druhDruhe}).count(Chyba::Uvaznuti), 1);
        QCOMPARE(QList<int>({druhPrvni, druhDruhe}).count(0), 1);
    }

    // A text that begins with U+FEFF keeps it: written and read by the program, written again as
    // read (an unchanged save), and as the engine's own client reads the stored bytes.
    void leadingBomKept()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE texty (n INTEGER, t VARCHAR(20))");
        const QChar bom(0xFEFF);
        const QStringList texty{bom + QString("Brno"), QString(2, bom) + "x", QString(bom)};
        for (int i = 0; i < texty.size(); ++i)
            d.Execute("INSERT INTO texty (n, t) VALUES (?, ?)", {i, texty[i]});
        const QStringList prectene = sloupec(d.OpenRecordset("SELECT t FROM texty ORDER BY n"));
        QCOMPARE(prectene, texty);
        for (int i = 0; i < prectene.size(); ++i)
            d.Execute("UPDATE texty SET t = ? WHERE n = ?", {prectene[i], i});
        QCOMPARE(d.Scalar("SELECT t FROM texty WHERE n = ?", {0}).toString(), texty[0]);
        QStringList hex;
        for (const QString &s : texty)
            hex << s.toUtf8().toHex().toUpper();
        QProcess klient;
        if (TestDatabaze::postgres()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PGHOST", qEnvironmentVariable("KELVOR_PG_HOST"));
            env.insert("PGPORT", qEnvironmentVariable("KELVOR_PG_PORT"));
            env.insert("PGUSER", qEnvironmentVariable("KELVOR_PG_USER"));
            env.insert("PGPASSWORD", qEnvironmentVariable("KELVOR_PG_PASSWORD"));
            klient.setProcessEnvironment(env);
            klient.start("psql", {"-X", "-At", "-d", t.nazev(), "-c",
                                  "SELECT upper(encode(convert_to(t, 'UTF8'), 'hex')) FROM texty ORDER BY n"});
        } else {
            klient.start("sqlite3", {t.nazev(), "SELECT hex(t) FROM texty ORDER BY n"});
        }
        QVERIFY(klient.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(klient.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), hex);
    }

    // Another station holds the data: the clerk's box holds the Czech sentence alone, and the
    // engine's own words are in the log. A write that goes with the commit, in its round trip,
    // waits less than the commit's bound, which would end the connection and tell the save as
    // one that may have been stored: nothing is stored, and the connection stays.
    void engineWordsOnlyInTheLog_data()
    {
        QTest::addColumn<int>("stroj");
        QTest::addColumn<QString>("slovaStroje");
        QTest::addColumn<bool>("sCommitem");
        QTest::newRow("SQLite, the data file held") << int(Database::SQLite) << "database is locked" << false;
        QTest::newRow("server, the row held") << int(Database::PostgreSQL) << "lock timeout" << false;
        QTest::newRow("server, the row held at the commit") << int(Database::PostgreSQL) << "lock timeout" << true;
    }
    void engineWordsOnlyInTheLog()
    {
        QFETCH(int, stroj);
        QFETCH(QString, slovaStroje);
        QFETCH(bool, sCommitem);
        if (stroj != TestDatabaze::stroj())
            QSKIP("a row of the other engine");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY, t VARCHAR(20))");
        d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {1, "jedna"});
        const auto jina = t.otevri();
        Transakce drzi(*jina);
        jina->Execute("UPDATE radky SET t = ? WHERE n = ?", {"jinde", 1});
        if (stroj == Database::SQLite)
            Database::NastavCekaniNaZamek(300);
        else if (sCommitem)
            Database::NastavCekaniNaPotvrzeni(3000);
        else
            d.Execute("SET lock_timeout = '300ms'");
        const auto zpet = qScopeGuard([] {
            Database::NastavCekaniNaZamek(10000);
            Database::NastavCekaniNaPotvrzeni(45000);
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*" + slovaStroje));
        QString popis;
        try {
            Transakce ulozeni(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO radky (n, t) VALUES (?, ?)", {2, "dva"});
            d.Execute("UPDATE radky SET t = ? WHERE n = ?", {"zde", 1});
            if (sCommitem) {
                davka.odesliSPotvrzenim(ulozeni);
            } else {
                davka.odesli();
                ulozeni.commit();
            }
        } catch (const KelvorError &e) {
            popis = e.Description;
        }
        QCOMPARE(popis, QString(Chyba::DrziJinaStanice));
        QVERIFY(!d.Ztraceno());
        QCOMPARE(d.Scalar("SELECT count(*) FROM radky").toInt(), 1);
    }

    // A commit whose answer the network loses (the server's system still answering the station's)
    // is given up after the station's bound, the connection ended, and the save told as one that
    // may have been stored: it was. A long read of a live server outlasts the bound. The save's
    // last write may go with the commit, in its round trip (the protocol's pipeline).
    void commitWithoutAnswerToldWithinTheBound_data()
    {
        QTest::addColumn<bool>("sCommitem");
        QTest::newRow("the write before the commit") << false;
        QTest::newRow("the write in the commit's round trip") << true;
    }
    void commitWithoutAnswerToldWithinTheBound()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        QFETCH(bool, sCommitem);
        TestDatabaze t;
        t.d().Execute("CREATE TABLE ulozene (n INTEGER)");
        Prevadec prevadec(qEnvironmentVariable("KELVOR_PG_HOST"), qEnvironmentVariableIntValue("KELVOR_PG_PORT"));
        const auto d = Database::openPostgres("127.0.0.1", prevadec.port(), t.nazev(), qEnvironmentVariable("KELVOR_PG_USER"),
                                              qEnvironmentVariable("KELVOR_PG_PASSWORD"));
        const qint64 mez = 2000;
        Database::NastavCekaniNaPotvrzeni(mez);
        const auto zpet = qScopeGuard([] { Database::NastavCekaniNaPotvrzeni(45000); });
        QCOMPARE(d->Scalar("SELECT count(*) FROM (SELECT pg_sleep(?)) s", {2 * mez / 1000.0}).toInt(), 1);
        QElapsedTimer cas;
        QString popis;
        QTest::ignoreMessage(QtWarningMsg, "Odpověď serveru nepřišla včas, spojení se ukončuje.");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*\\| COMMIT$",
                                                              QRegularExpression::DotMatchesEverythingOption));
        try {
            Transakce ulozeni(*d);
            if (sCommitem) {
                DavkaPrikazu davka(*d);
                d->Execute("INSERT INTO ulozene VALUES (?)", {1});
                prevadec.spolykej();
                cas.start();
                davka.odesliSPotvrzenim(ulozeni);
            } else {
                d->Execute("INSERT INTO ulozene VALUES (1)");
                prevadec.spolykej();
                cas.start();
                ulozeni.commit();
            }
        } catch (const KelvorError &e) {
            popis = e.Description;
        }
        const qint64 trvalo = cas.elapsed();
        QCOMPARE(popis, QString(Chyba::UlozeniNejiste));
        QVERIFY2(trvalo >= mez && trvalo < Prevadec::Odriznuti, qPrintable(QString::number(trvalo)));
        QVERIFY(d->Ztraceno());
        QCOMPARE(t.d().Scalar("SELECT count(*) FROM ulozene").toInt(), 1);
        // A form tells it alone, not as a save that stored nothing.
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        ChybaUkladani(popis, "Faktura");
        QCOMPARE(p.texts(), QStringList{Chyba::UlozeniNejiste});
    }

    // A sign-in whose commit's answer the network loses is told as a lost connection, not as a
    // save that may have been stored: there is no record to open and check.
    void signInWithoutCommitAnswer()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        if (qEnvironmentVariable("PGSSLMODE") == "require")
            QSKIP("on an encrypted connection the proxy cannot see the commit");
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Prevadec prevadec(qEnvironmentVariable("KELVOR_PG_HOST"), qEnvironmentVariableIntValue("KELVOR_PG_PORT"));
        nastavDb(Database::openPostgres("127.0.0.1", prevadec.port(), t.nazev(), qEnvironmentVariable("KELVOR_PG_USER"),
                                        qEnvironmentVariable("KELVOR_PG_PASSWORD")));
        Database::NastavCekaniNaPotvrzeni(2000);
        const auto zpet = qScopeGuard([] {
            Database::NastavCekaniNaPotvrzeni(45000);
            PustData();
            nastavDb(nullptr);
        });
        App::Stanice = "PC7";
        prevadec.spolykejPo("COMMIT");
        QString popis;
        try {
            PrihlasNazevStanice();
        } catch (const KelvorError &e) {
            popis = e.Description;
        }
        QCOMPARE(popis, QString(Chyba::SpojeniPreruseno));
        QVERIFY(db().Ztraceno());
    }

    // A save's writes that wait in its batch go with the commit, in one round trip on the server;
    // inside an outer transaction, whose commit is still to come, they go at once and stay.
    void batchGoesWithTheCommit()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE davka (n INTEGER PRIMARY KEY)");
        QList<PrikazSql> zaznam;
        {
            Transakce ulozeni(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO davka VALUES (?)", {1});
            d.Execute("INSERT INTO davka VALUES (?)", {2});
            d.Zaznam = &zaznam;
            davka.odesliSPotvrzenim(ulozeni);
            d.Zaznam = nullptr;
        }
        QStringList poslano;
        for (const PrikazSql &p : std::as_const(zaznam))
            poslano << (p.Predem ? "+ " : "") + p.Sql;
        QCOMPARE(poslano, d.engine() == Database::PostgreSQL
                              ? QStringList({"+ INSERT INTO davka VALUES (?)", "+ INSERT INTO davka VALUES (?)", "COMMIT"})
                              : QStringList{"COMMIT"});
        {
            Transakce vnejsi(d);
            {
                Transakce ulozeni(d);
                DavkaPrikazu davka(d);
                d.Execute("INSERT INTO davka VALUES (?)", {3});
                davka.odesliSPotvrzenim(ulozeni);
            }
            QCOMPARE(d.Scalar("SELECT count(*) FROM davka").toInt(), 3);
            vnejsi.commit();
        }
        QCOMPARE(t.otevri()->Scalar("SELECT count(*) FROM davka").toInt(), 3);
    }

    // A save's last statement whose rows it needs goes in the commit's round trip too, and its
    // rows are read once the commit is done; when it fails, nothing of the transaction stays.
    // Inside an outer transaction it runs at once.
    void lastStatementsRowsComeWithTheCommit()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE davka (n INTEGER PRIMARY KEY)");
        const PrikazSql posledni{"UPDATE davka SET n = n + 10 WHERE n < ? RETURNING n", {10}};
        QList<PrikazSql> zaznam;
        QList<QVariantList> radky;
        {
            Transakce ulozeni(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO davka VALUES (?)", {1});
            d.Zaznam = &zaznam;
            radky = davka.odesliSPotvrzenim(ulozeni, posledni);
            d.Zaznam = nullptr;
        }
        QCOMPARE(radky, QList<QVariantList>{{11}});
        QStringList poslano;
        for (const PrikazSql &p : std::as_const(zaznam))
            poslano << (p.Predem ? "+ " : "") + p.Sql;
        QCOMPARE(poslano, d.engine() == Database::PostgreSQL
                              ? QStringList({"+ INSERT INTO davka VALUES (?)", "+ " + posledni.Sql, "COMMIT"})
                              : QStringList({posledni.Sql, "COMMIT"}));
        QCOMPARE(t.otevri()->Scalar("SELECT n FROM davka").toInt(), 11);

        // A failing last statement: the writes before it are gone too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*\\| INSERT INTO davka SELECT",
                                                              QRegularExpression::DotMatchesEverythingOption));
        QString popis;
        try {
            Transakce ulozeni(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO davka VALUES (?)", {2});
            davka.odesliSPotvrzenim(ulozeni, {"INSERT INTO davka SELECT n FROM davka WHERE n > ? RETURNING n", {10}});
        } catch (const KelvorError &e) {
            popis = e.Description;
        }
        QCOMPARE(popis, QString(Chyba::DatabazeOdmitla));
        QVERIFY(!d.inTransaction());
        QCOMPARE(t.otevri()->Scalar("SELECT count(*) FROM davka").toInt(), 1);

        {
            Transakce vnejsi(d);
            {
                Transakce ulozeni(d);
                DavkaPrikazu davka(d);
                d.Execute("INSERT INTO davka VALUES (?)", {3});
                QCOMPARE(davka.odesliSPotvrzenim(ulozeni, posledni), QList<QVariantList>{{13}});
            }
            QVERIFY(d.inTransaction());
            vnejsi.commit();
        }
        QCOMPARE(t.otevri()->Scalar("SELECT count(*) FROM davka WHERE n IN (11, 13)").toInt(), 2);
    }

    // A write of the commit's round trip that fails is told as itself, and nothing of the
    // transaction stays; the connection goes on.
    void failingWriteOfTheCommitToldAsItself()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE davka (n INTEGER PRIMARY KEY)");
        d.Execute("INSERT INTO davka VALUES (?)", {1});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*\\| INSERT INTO davka VALUES \\(\\?\\)$",
                                                              QRegularExpression::DotMatchesEverythingOption));
        QString popis;
        try {
            Transakce ulozeni(d);
            DavkaPrikazu davka(d);
            d.Execute("INSERT INTO davka VALUES (?)", {2});
            d.Execute("INSERT INTO davka VALUES (?)", {1});
            davka.odesliSPotvrzenim(ulozeni);
        } catch (const KelvorError &e) {
            popis = e.Description;
        }
        QCOMPARE(popis, QString(Chyba::DatabazeOdmitla));
        QVERIFY(!d.inTransaction());
        QCOMPARE(d.Scalar("SELECT count(*) FROM davka").toInt(), 1);
        QCOMPARE(t.otevri()->Scalar("SELECT count(*) FROM davka").toInt(), 1);
    }

    // A failure the caller expects (a lock that a take without waiting finds held) is raised as
    // ever but leaves no line in the log; one of another code still does.
    void expectedFailureLeavesNoLogLine()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite takes no row lock without waiting");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE radky (n INTEGER PRIMARY KEY)");
        d.Execute("INSERT INTO radky (n) VALUES (?)", {1});
        const auto jina = t.otevri();
        Transakce drzi(*jina);
        jina->Execute("UPDATE radky SET n = n WHERE n = ?", {1});
        const auto zkus = [&d](const QString &Kod) {
            OcekavaneSelhani ocekavane(d, Kod);
            Transakce ulozeni(d);
            try {
                d.Execute("SELECT n FROM radky WHERE n = ? FOR UPDATE NOWAIT", {1});
            } catch (const KelvorError &e) {
                return e.Description;
            }
            return QString();
        };
        QTest::failOnWarning(QRegularExpression("Příkaz databáze selhal"));
        QCOMPARE(zkus("55P03"), QString(Chyba::DrziJinaStanice));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*NOWAIT"));
        QCOMPARE(zkus("40P01"), QString(Chyba::DrziJinaStanice));
    }

    // A real failure of the engine: the Czech sentence alone, neither the engine's text nor the
    // statement.
    void realFailuresOpenInCzech()
    {
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE plny (t TEXT)");
        QString veta;
        QString sql;
        if (d.engine() == Database::SQLite) {
            // The file may not grow: as a disk with no room left.
            d.Execute("PRAGMA max_page_count = " + d.Scalar("PRAGMA page_count").toString());
            sql = "INSERT INTO plny VALUES (?)";
            veta = Chyba::PlnyDisk;
        } else {
            // The server ends the connection, as when the network goes.
            t.otevri()->Scalar("SELECT pg_terminate_backend(CAST(? AS INTEGER))",
                               {d.Scalar("SELECT pg_backend_pid()").toInt()});
            sql = "SELECT count(*) FROM plny WHERE t <> ?";
            veta = Chyba::SpojeniPreruseno;
        }
        try {
            d.Execute(sql, {QString(100000, 'x')});
            QFAIL("the statement did not fail");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, veta);
        }
    }

    // A connection lost in the middle of a save's batch (the protocol's pipeline) is told by the
    // one sentence, without the client library's words of its pipeline; what follows fails at
    // once with the same sentence.
    void lostConnectionInABatchToldAlone()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite has no connection");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE davka (n INTEGER)");
        const int pid = d.Scalar("SELECT pg_backend_pid()").toInt();
        for (int krok = 0; krok < 2; ++krok) {
            try {
                Transakce ulozeni(d);
                if (krok == 0)
                    t.otevri()->Scalar("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {pid});
                DavkaPrikazu davka(d);
                d.Execute("INSERT INTO davka VALUES (?)", {1});
                d.Execute("INSERT INTO davka VALUES (?)", {2});
                davka.odesli();
                ulozeni.commit();
                QFAIL("the save read as a success");
            } catch (const KelvorError &e) {
                QCOMPARE(e.Description, QString(Chyba::SpojeniPreruseno));
            }
        }
        QVERIFY(d.Ztraceno());
    }

    // A connection that begins a transaction lets one that waits for the write lock go first,
    // however soon after its own commit it begins again.
    void waitingStationGoesFirst()
    {
        if (TestDatabaze::postgres())
            QSKIP("the server queues those who wait for a lock itself");
        TestDatabaze t;
        t.d().Execute("CREATE TABLE poradi (n INTEGER PRIMARY KEY AUTOINCREMENT, kdo TEXT)");
        const auto prvni = t.otevri();
        prvni->BeginTrans();
        QString chyba;
        QThread *druha = QThread::create([&] {
            try {
                const auto d = t.otevri();
                Transakce ulozeni(*d);
                d->Execute("INSERT INTO poradi (kdo) VALUES ('druha')");
                ulozeni.commit();
            } catch (const KelvorError &e) {
                chyba = e.Description;
            }
        });
        druha->start();
        QTRY_VERIFY_WITH_TIMEOUT(prvni->CekaJinaStanice(), 10000);
        prvni->CommitTrans();
        {
            Transakce ulozeni(*prvni);
            prvni->Execute("INSERT INTO poradi (kdo) VALUES ('prvni')");
            ulozeni.commit();
        }
        druha->wait();
        delete druha;
        QCOMPARE(chyba, QString());
        QCOMPARE(sloupec(t.d().OpenRecordset("SELECT kdo FROM poradi ORDER BY n")), QStringList({"druha", "prvni"}));
    }

    // Every write takes its turn, in a transaction or not, whoever makes its statement: the
    // agency's data saved through the database, the grid's column widths written by a statement
    // of the driver on the same connection, a layout deleted. Meanwhile another station writes
    // groups in a loop, as the web import does, which never lets go for long: a write that does
    // not get its turn fails after the program's own bound of the wait, however busy the machine.
    void writesOutsideATransactionTakeTurns()
    {
        if (TestDatabaze::postgres())
            QSKIP("the server queues those who wait for a lock itself");
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        d.Execute("CREATE TABLE import (n INTEGER)");
        d.Execute("INSERT INTO S_Grid (tridit, nazev, zarovnani, colwidth, colname, gridname, login) "
                  "VALUES (1, '', 'L', 100, 'Nazev', 'frmPrehled', 'PC1')");
        QAtomicInt konec = 0, skupin = 0;
        QString chybaImportu;
        QThread *import = QThread::create([&] {
            try {
                const auto i = t.otevri();
                while (!konec.loadRelaxed()) {
                    CastTransakce skupina(*i);
                    for (int n = 0; n < 5; ++n)
                        i->Execute("INSERT INTO import VALUES (?)", {n});
                    skupina.commit();
                    skupin.fetchAndAddRelaxed(1);
                }
            } catch (const KelvorError &e) {
                chybaImportu = e.Description;
            }
        });
        import->start();
        QTRY_VERIFY(skupin.loadRelaxed() > 0);
        QStringList chyby;
        constexpr int Pokusu = 30;
        for (int p = 0; p < Pokusu; ++p) {
            try {
                d.Execute("Update f_majitel set ico=?", {QString::number(10000000 + p)});
                d.Execute("Insert into f_majitel (nazev) values (?)", {QString("Pobočka %1").arg(p)});
            } catch (const KelvorError &e) {
                chyby << "majitel: " + e.Description;
            }
            QSqlQuery sirka(d.connection());
            if (!sirka.exec(QString("update S_Grid set colwidth=%1 where gridname='frmPrehled' and colname='Nazev'")
                                .arg(100 + p)))
                chyby << "šířka: " + sirka.lastError().text();
            try {
                d.Execute("delete from S_Grid where gridname='frmCenikDefinice_PEdit'");
            } catch (const KelvorError &e) {
                chyby << "rozvržení: " + e.Description;
            }
        }
        const int behem = skupin.loadRelaxed();
        konec = 1;
        import->wait();
        delete import;
        QCOMPARE(chybaImportu, QString());
        QCOMPARE(chyby, QStringList());
        QVERIFY(behem > 1);
        QCOMPARE(d.Scalar("SELECT count(*) FROM f_majitel WHERE nazev LIKE 'Pobočka %'").toInt(), Pokusu);
        QCOMPARE(d.Scalar("SELECT colwidth FROM S_Grid WHERE gridname='frmPrehled'").toInt(), 100 + Pokusu - 1);
    }

    // A station whose BEGIN IMMEDIATE gave up waiting no longer counts as waiting, while it
    // stays open: another one beginning its transactions does not let it go first.
    void failedBeginReleasesItsMark()
    {
        if (TestDatabaze::postgres())
            QSKIP("the writers' turns are SQLite's");
        TestDatabaze t;
        t.d().Execute("CREATE TABLE radky (n INTEGER)");
        Database::NastavCekaniNaZamek(300);
        const auto drzi = t.otevri();
        drzi->BeginTrans();
        const auto ceka = t.otevri();
        try {
            ceka->BeginTrans();
            QFAIL("the transaction began beside another one");
        } catch (const KelvorError &e) {
            QVERIFY2(e.Description.startsWith(Chyba::DrziJinaStanice), qPrintable(e.Description));
        }
        Database::NastavCekaniNaZamek(10000);
        QVERIFY(!ceka->inTransaction());
        QVERIFY(!drzi->CekaJinaStanice());
        drzi->CommitTrans();
    }

    // The wait for a lock is measured from the statement's own first try: a connection idle
    // longer than the bound since it opened still waits for the lock, and marks its wait.
    void idleConnectionStillWaits()
    {
        if (TestDatabaze::postgres())
            QSKIP("the writers' turns are SQLite's");
        TestDatabaze t;
        t.d().Execute("CREATE TABLE radky (n INTEGER)");
        Database::NastavCekaniNaZamek(300);
        const auto drzi = t.otevri();
        QString chyba;
        QAtomicInt otevrena = 0, pis = 0;
        QThread *ceka = QThread::create([&] {
            try {
                const auto d = t.otevri();
                otevrena = 1;
                // Idle until the other one holds the lock and the bound has passed.
                while (!pis.loadRelaxed())
                    QThread::msleep(5);
                QSqlQuery q(d->connection());
                if (!q.exec("INSERT INTO radky VALUES (1)"))
                    chyba = q.lastError().text();
            } catch (const KelvorError &e) {
                chyba = e.Description;
            }
        });
        ceka->start();
        QTRY_VERIFY(otevrena.loadRelaxed());
        QTest::qSleep(400);
        drzi->BeginTrans();
        pis = 1;
        const bool cekala = QTest::qWaitFor([&] { return drzi->CekaJinaStanice(); }, 5000);
        drzi->CommitTrans();
        ceka->wait();
        delete ceka;
        Database::NastavCekaniNaZamek(10000);
        QVERIFY(cekala);
        QCOMPARE(chyba, QString());
        QCOMPARE(t.d().Scalar("SELECT count(*) FROM radky").toInt(), 1);
    }

    // Two stations taking keys and numbers at the same time never get the same one: the keys
    // each in a transaction of its own, the numbers each at the end of a save's transaction, of
    // which every third fails after it drew its number. The numbers saved have no gap.
    void twoStationsNeverShareAKey()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        const int start = t.d().Scalar("SELECT Inter FROM S_Param").toInt();
        const int perStation = 1000, cisel = 150;
        QList<int> keys[2], numbers[2];
        QString errors[2];
        QList<QThread *> stations;
        for (int s = 0; s < 2; ++s) {
            stations << QThread::create([&, s] {
                try {
                    auto d = t.otevri();
                    for (int i = 0; i < perStation; ++i) {
                        keys[s] << NoveInter(*d);
                        if (i >= cisel)
                            continue;
                        Transakce ulozeni(*d);
                        const int n = DalsiCislo(*d, "Faktura");
                        if (i % 3 == 0)
                            continue;
                        ulozeni.commit();
                        numbers[s] << n;
                    }
                } catch (const KelvorError &e) {
                    errors[s] = e.Description;
                }
            });
        }
        for (QThread *s : stations)
            s->start();
        for (QThread *s : stations) {
            s->wait();
            delete s;
        }
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QSet<int> all;
        for (const QList<int> &k : keys)
            for (int key : k)
                all.insert(key);
        QCOMPARE(all.size(), 2 * perStation);
        QCOMPARE(*std::min_element(all.begin(), all.end()), start);
        // On the server a station that waited for the row took keys ahead: those it did not hand
        // out are a gap, below the counter.
        const int nejvyssi = *std::max_element(all.begin(), all.end());
        const int citac = t.d().Scalar("SELECT Inter FROM S_Param").toInt();
        QVERIFY(nejvyssi < citac);
        if (!TestDatabaze::postgres()) {
            QCOMPARE(nejvyssi, start + 2 * perStation - 1);
            QCOMPARE(citac, start + 2 * perStation);
        }
        QList<int> saved = numbers[0] + numbers[1];
        std::sort(saved.begin(), saved.end());
        QList<int> inARow(saved.size());
        std::iota(inARow.begin(), inARow.end(), 1);
        QCOMPARE(saved, inARow);
        QCOMPARE(t.d().Scalar("SELECT Faktura FROM S_Param").toInt(), int(saved.size()) + 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
