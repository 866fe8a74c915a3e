#pragma once
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>
#include "helpers/KelvorError.h"

// The declared kind of a column; each engine has its own type name for it (Database::nazevTypu).
enum class TypPole { Integer, Short, Byte, Currency, Single, Float, VarChar, Char, LongChar, Date, Bit };

// A statement with "?" placeholders and its values.
struct PrikazSql
{
    QString Sql;
    QVariantList Hodnoty;
    bool Predem = false; // went to the server in front of the next one, in its round trip
};

// One open database: SQLite for a single workstation, PostgreSQL for a network installation.
// Statements are SQL text; values enter through CSQL or bound parameters (positional "?").
// A failing statement raises KelvorError with a Czech sentence of what happened as its
// description; the engine's own words go to the log.
class Database
{
public:
    enum Engine { SQLite, PostgreSQL };

    struct Sloupec
    {
        QString name;
        QString type;     // the engine's type name as nazevTypu writes it
        bool notNull = false;
    };

    struct Index
    {
        QString name;
        QStringList columns;
        bool unique = false;
    };

    // What an engine does its own way (Spojeni.h): SqliteSpojeni, PgSpojeni.
    class Spojeni;

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (and creates when missing) an SQLite data file; raises KelvorError on failure.
    // The connection gets Czech-aware lower(), upper() and LIKE, and the collation CZ.
    static std::unique_ptr<Database> openSqlite(const QString &file);
    // Connects to a database on a PostgreSQL server; raises KelvorError on failure (the
    // message names the server, never the password). The database must hold Czech text
    // (encoding UTF8); the collation "cs-CZ-x-icu" is created when the server lacks it.
    static std::unique_ptr<Database> openPostgres(const QString &server, int port, const QString &database,
                                                  const QString &user, const QString &password);

    Engine engine() const;
    QSqlDatabase connection() const;
    QString connectionName() const { return m_name; }
    QString fileName() const { return m_file; } // the data file (SQLite)

    // A text value holding a NUL (U+0000) is refused by Execute, OpenRecordset and Scalar with a
    // KelvorError before anything is sent: the server's client library would cut it there, and
    // no field of the program holds one. NulPovolen lets such a text through on this connection
    // while a copy carries stored values as they are into a data file (SQLite keeps them).
    void Execute(const QString &sql, const QVariantList &params = {});
    void NulPovolen(bool Povolen) { m_nulPovolen = Povolen; }
    // The number of rows that the last Execute changed. Inside a batch on the server the
    // statement, with those waiting in front of it, goes now; when it went in front of another
    // statement already (the server tells only the last one's count), it raises KelvorError.
    int RecordsAffected() const;
    // An open result set positioned before its first row. Other statements may run on the
    // connection while it is read. A row that fails while the rows are read (on SQLite a result
    // is stepped through in place) raises KelvorError from next(), never ends the rows early.
    QSqlQuery OpenRecordset(const QString &sql, const QVariantList &params = {});
    // The rows of a long list, read forward once, each as it comes (on the server row by row, so
    // that no whole result is held), to be read to the end before the list does anything else
    // on the connection; next() raises a row that fails. On the server the rows are on the
    // connection while they are read: a statement that must go meanwhile (from an event handled
    // during the reading) first takes the rest off the connection into the query's own copy, and
    // a query finished or let go before its last row stops its statement. On SQLite as
    // OpenRecordset.
    QSqlQuery OpenSeznam(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant Scalar(const QString &sql, const QVariantList &params = {});

    // Inserts rows into the named columns of a table, every value bound; on the server up to 50
    // rows a statement, a round trip for each statement instead of one for each row.
    void VlozRadky(const QString &Tabulka, const QStringList &Sloupce, const QList<QVariantList> &Radky);

    void BeginTrans();
    void CommitTrans();
    // Commits with Posledni run last before the commit, and returns its rows: on the server it
    // goes in the commit's round trip, so the locks it takes are held only while the server runs
    // it and the commit. When this ends only a level of an outer transaction, it runs now.
    QList<QVariantList> CommitTrans(const PrikazSql &Posledni);
    void Rollback();
    bool inTransaction() const { return m_depth > 0; }
    // Whether CommitTrans now ends the outermost transaction, not a level inside it.
    bool konciTransakci() const { return m_depth == 1; }
    // What a caller learnt under a transaction's locks holds, but for this connection's own writes, while
    // this number stays: it moves as one begins, on SQLite only after another station's commit or a rollback.
    int cisloTransakce() const { return m_transakce; }
    // The connection on which record keys are drawn during this connection's transactions
    // (DalsiCisla): on the server one of its own, opened when first asked for, each draw
    // committed at once; on SQLite, whose write transaction holds the whole file, this one.
    Database &SpojeniKlicu();
    // Whether the open transaction has moved a counter of S_Param on the server, and so holds
    // its row until it ends (DalsiCisla marks it).
    bool DrziParametry() const { return inTransaction() && m_parametryVTransakci == m_transakce; }
    void OznacDrziParametry() { m_parametryVTransakci = m_transakce; }
    // Where this connection last saw the one row of S_Param on the server (DalsiCisla).
    QString &RadekParametru() { return m_radekParametru; }
    // Record keys drawn ahead on the server that this connection hands out itself (DalsiCisla):
    // from dalsi up to konec, konec not included. Dropped where the counter may have been set
    // below them (a restore).
    struct KliceNapred
    {
        int dalsi = 0;
        int konec = 0;
    };
    KliceNapred &Napred() { return m_napred; }
    void ZahodKliceNapred() { m_napred = {}; }
    // SQLite: whether another connection to the data file waits for the write lock; a
    // transaction begun here lets it go first.
    bool CekaJinaStanice() const;
    // SQLite: how long a statement waits for a lock that another connection holds before it
    // fails (10 s); tests shorten it.
    static void NastavCekaniNaZamek(qint64 Ms);
    // The server: how long a commit waits for its answer (45 s, the bound of a lost connection)
    // before the connection is given up and the save is told as one that may have been stored
    // (Chyba::UlozeniNejiste); tests shorten it.
    static void NastavCekaniNaPotvrzeni(qint64 Ms);
    // A part of the open transaction that a refusal or a failure undoes alone (a savepoint);
    // with no transaction open, a transaction of its own. Parts nest; each ends once.
    void ZacniCast();
    void PotvrdCast();
    void ZrusCast();
    // Inside a transaction, statements that Execute runs from ZacniDavku on go to the server
    // together, in one round trip with the next statement that reads (or at OdesliDavku); each
    // must be a single statement; RecordsAffected sends them up to the one it asks about. On SQLite, which has
    // no round trips, each runs at once. Batches nest; see DavkaPrikazu.
    qsizetype ZacniDavku();
    void OdesliDavku();
    // The statements of the batch begun at the mark Od that have not gone yet are dropped.
    void ZrusDavku(qsizetype Od);

    bool ExistujeTabulka(const QString &table);
    bool ExistujePole(const QString &table, const QString &column);
    QStringList Tabulky();
    QList<Sloupec> Sloupce(const QString &table);
    // Of each table named, the columns named that it has, each as Sloupce gives it, by the
    // table's name in lower case; a missing table has no entry. Read at once: on the server in
    // one statement (with every column of the tables), on SQLite from the engine's schema.
    QHash<QString, QList<Sloupec>> SloupceTabulek(const QList<std::pair<QString, QStringList>> &Tabulky);
    // The primary key: the constraint's name and its columns in key order (empty when none).
    Index PrimarniKlic(const QString &table);
    // The indexes other than the primary key, by name.
    QList<Index> Indexy(const QString &table);

    // An expression for ORDER BY that sorts text in Czech order ("ch" after "h"), case ignored.
    QString cesky(const QString &expr) const;
    // A condition that the expression is one of a list of values bound as one "?" (a
    // QVariantList): the text stays the same however many values the list holds, so its
    // statement is prepared once. An empty list matches nothing.
    QString vSeznamu(const QString &expr) const;
    // The same for a list of whole-number keys that may be long (the customers of a whole
    // click): the statement joins the list as a table instead of comparing each row with it.
    QString vSeznamuKlicu(const QString &expr) const;
    // A condition that expr is none of the values of Vyber, a select of one column without NULL
    // that depends on no row of the statement: on the server its values are gathered once into
    // an array that each row is compared with, not hashed again for each row.
    QString mimoVyberu(const QString &expr, const QString &Vyber) const;
    // The year (a whole number) and the year and month ("yyyy-mm") of a date expression.
    QString rok(const QString &expr) const;
    QString rokMesic(const QString &expr) const;
    // A date expression as the text "dd.mm.yyyy", written by the database: read as a date,
    // each value would go through the time zone.
    QString textDatumu(const QString &expr) const;
    // The engine's type name for a column of this kind (delka: the length of a text column).
    QString nazevTypu(TypPole typ, int delka = 0) const;

    // A table or column name for a statement; raises KelvorError unless it is an identifier
    // of letters, digits and "_" (names built at run time must pass here).
    QString quoteId(const QString &name) const;

    // A lock held by this connection until uvolniZamek or until the connection ends, even
    // when the process is killed (PostgreSQL: a session advisory lock on a 64-bit hash of
    // the key). True when taken; false when anyone holds it, this connection included.
    // Sdileny: a lock that other holders of the shared lock share, and that only the
    // exclusive one keeps out.
    bool zkusZamek(const QString &klic, bool Sdileny = false);
    void uvolniZamek(const QString &klic);

    // Locks the row of Tabulka whose Inter is Klic until the transaction ends, so that what is
    // read after it is what the station that held it has committed. On SQLite the write
    // transaction keeps every other station out by itself, and this does nothing.
    void ZamkniRadek(const QString &Tabulka, int Klic);
    // Locks a table against every other writer that locks it so until the transaction ends
    // (plain readers still read); nothing on SQLite, for the reason above.
    void ZamkniTabulku(const QString &Tabulka);
    // Whether the engine locks single rows (the server), so that a transaction holding one row
    // lets other stations write the rest; on SQLite a write transaction holds the whole file.
    bool zamykaRadky() const;

    // The server: a connection lost while no statement runs on it is found at once, not only by
    // the next statement. PriZtrate is called once, from the event loop, when the server ended
    // the connection or the system gave it up, unless a failed statement told of it already.
    // Nothing on SQLite.
    void HlidejSpojeni(std::function<void()> PriZtrate);
    // Whether the connection to the server was lost: every statement then fails at once with
    // the sentence that it was (Chyba::SpojeniPreruseno). It is never opened again.
    bool Ztraceno() const;

    void close();

    // While set, every statement run here is added to it with its values (a benchmark replays
    // what a save sends).
    QList<PrikazSql> *Zaznam = nullptr;

    // The engine's code of a failure that the caller expects and handles now (OcekavaneSelhani).
    const QString &ocekavaneSelhani() const { return m_ocekavane; }

private:
    friend class OcekavaneSelhani;
    explicit Database(const QString &file);
    QList<QVariantList> potvrd(const PrikazSql *Posledni);

    std::unique_ptr<Spojeni> m_spojeni; // the engine: SqliteSpojeni or PgSpojeni
    QString m_name;
    QString m_file;
    int m_affected = 0;
    int m_depth = 0;
    int m_transakce = 0;
    QString m_radekParametru;
    KliceNapred m_napred;
    int m_parametryVTransakci = -1;
    bool m_zrusena = false; // an inner level rolled back: the outermost one cannot commit
    bool m_nulPovolen = false;
    void odmitniNul(const QVariantList &params) const;
    QString m_ocekavane;
    struct Cast
    {
        int hloubka;  // the level it started at; 0: a transaction of its own
        bool zrusena; // the transaction was spoiled already before it
    };
    QList<Cast> m_casti;
};

// A transaction that rolls back unless it was committed.
class Transakce
{
public:
    explicit Transakce(Database &d) : m_db(d) { m_db.BeginTrans(); }
    ~Transakce() { if (!m_done) { try { m_db.Rollback(); } catch (...) {} } }
    void commit() { m_db.CommitTrans(); m_done = true; }
    QList<QVariantList> commit(const PrikazSql &Posledni)
    {
        m_done = true;
        return m_db.CommitTrans(Posledni);
    }
private:
    Database &m_db;
    bool m_done = false;
};

// A part of the open transaction that is undone alone unless it was committed (see ZacniCast).
class CastTransakce
{
public:
    explicit CastTransakce(Database &d) : m_db(d) { m_db.ZacniCast(); }
    ~CastTransakce() { if (!m_done) { try { m_db.ZrusCast(); } catch (...) {} } }
    void commit() { m_done = true; m_db.PotvrdCast(); }
private:
    Database &m_db;
    bool m_done = false;
};

// Statements sent together in one round trip (see ZacniDavku), or dropped unless sent.
class DavkaPrikazu
{
public:
    explicit DavkaPrikazu(Database &d) : m_db(d), m_od(d.ZacniDavku()) {}
    ~DavkaPrikazu() { if (!m_done) m_db.ZrusDavku(m_od); }
    void odesli() { m_done = true; m_db.OdesliDavku(); }
    // Commits t with the batch: on the server what of it still waits goes in the COMMIT's round
    // trip. When t only ends a level of an outer transaction, the batch goes now.
    void odesliSPotvrzenim(Transakce &t)
    {
        if (!m_db.konciTransakci())
            odesli();
        t.commit();
        if (!m_done)
            odesli(); // the batch ends: nothing of it waits any more
    }
    // The same with Posledni the last statement before the commit: returns its rows, which on
    // the server come in the commit's round trip (Database::CommitTrans).
    QList<QVariantList> odesliSPotvrzenim(Transakce &t, const PrikazSql &Posledni)
    {
        if (!m_db.konciTransakci())
            odesli();
        const QList<QVariantList> radky = t.commit(Posledni);
        if (!m_done)
            odesli();
        return radky;
    }
private:
    Database &m_db;
    qsizetype m_od;
    bool m_done = false;
};

// While it lives, a failure of d's statements with the engine's code Kod (the server's
// SQLSTATE) is one the caller expects and handles, such as "55P03" of a lock that a take
// without waiting found held: raised as ever, but not written to the log as a fault.
class OcekavaneSelhani
{
public:
    OcekavaneSelhani(Database &d, const QString &Kod) : m_db(d), m_predtim(std::exchange(d.m_ocekavane, Kod)) {}
    ~OcekavaneSelhani() { m_db.m_ocekavane = m_predtim; }
    OcekavaneSelhani(const OcekavaneSelhani &) = delete;
    OcekavaneSelhani &operator=(const OcekavaneSelhani &) = delete;
private:
    Database &m_db;
    QString m_predtim;
};

// Every row of q, each with all its columns.
QList<QVariantList> VsechnyRadky(QSqlQuery &q);

// The one open database of the session. Forms ask for it each time: a restore or a
// repair replaces it.
Database &db();
bool dbOtevrena();
void nastavDb(std::unique_ptr<Database> d);
std::unique_ptr<Database> odeberDb();
