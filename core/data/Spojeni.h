#pragma once
#include "Database.h"

class QSqlError;

// What an engine does its own way, behind Database: one class an engine (SqliteSpojeni,
// PgSpojeni). Database keeps the levels and parts of a transaction and asks its engine to run
// a statement, to begin, keep or undo a part, for its words of SQL, its locks and its schema.
class Database::Spojeni
{
public:
    explicit Spojeni(Database &d) : m_db(d) {}
    virtual ~Spojeni() = default;
    Spojeni(const Spojeni &) = delete;
    Spojeni &operator=(const Spojeni &) = delete;

    virtual Database::Engine engine() const = 0;

    // A statement run to its end: the rows it changed; -1 when it waits to go with others (a
    // batch on the server).
    virtual int proved(const QString &sql, const QVariantList &params) = 0;
    // The rows that the statement proved left waiting changed: it goes now, with what waits
    // in front of it.
    virtual int zmenenoCekajicim() = 0;
    // A result set positioned before its first row.
    virtual QSqlQuery otevri(const QString &sql, const QVariantList &params) = 0;
    // A list's rows, read forward once (Database::OpenSeznam).
    virtual QSqlQuery otevriSeznam(const QString &sql, const QVariantList &params) { return otevri(sql, params); }
    // The first column of the first row, or an invalid QVariant.
    virtual QVariant hodnota(const QString &sql, const QVariantList &params) = 0;

    // The outermost transaction begins.
    virtual void zacniTransakci() = 0;
    // As it has begun: whether what was learnt under the locks of the transactions before may no
    // longer hold (Database::cisloTransakce).
    virtual bool zmenenoJinde() = 0;
    // A part of the open transaction (the savepoint Bod) begins, is kept, or is undone.
    virtual void zacniCast(const QString &Bod) = 0;
    virtual void potvrdCast(const QString &Bod) = 0;
    virtual void zrusCast(const QString &Bod) = 0;
    // A batch of statements (Database::ZacniDavku): begun (its mark), sent, dropped from Od on.
    virtual qsizetype zacniDavku() = 0;
    virtual void odesliDavku() = 0;
    virtual void zrusDavku(qsizetype Od) = 0;
    // What waits to go is dropped: undone before it went.
    virtual void zahodPredem() = 0;
    // How many rows VlozRadky inserts a statement.
    virtual qsizetype radkuNaPrikaz() const = 0;
    virtual bool cekaJinaStanice() const = 0;
    // A lock taken on a row holds other writers off that row alone (see Database::zamykaRadky).
    virtual bool zamykaRadky() const = 0;
    // The connection on which record keys are drawn during a transaction (Database::SpojeniKlicu).
    virtual Database &spojeniKlicu() = 0;
    // The open transaction is committed, Posledni (when given) run last before it; its rows
    // (Database::CommitTrans).
    virtual QList<QVariantList> potvrdTransakci(const PrikazSql *Posledni) = 0;

    // The engine's words of SQL (see Database).
    virtual QString uvozeny(const QString &Nazev) const = 0; // a name that quoteId has checked
    virtual QString cesky(const QString &expr) const = 0;
    virtual QString vSeznamu(const QString &expr) const = 0;
    virtual QString vSeznamuKlicu(const QString &expr) const = 0;
    virtual QString mimoVyberu(const QString &expr, const QString &Vyber) const = 0;
    virtual QString rok(const QString &expr) const = 0;
    virtual QString rokMesic(const QString &expr) const = 0;
    virtual QString textDatumu(const QString &expr) const = 0;
    virtual QString typDatumu() const = 0; // nazevTypu of a date column
    // A list of values (vSeznamu) as one value that the engine binds.
    virtual QVariant seznam(const QVariantList &Hodnoty) const = 0;

    // The connection's locks and those of a transaction (see Database).
    virtual bool zkusZamek(const QString &klic, bool Sdileny) = 0;
    virtual void uvolniZamek(const QString &klic) = 0;
    virtual void zamkniRadek(const QString &Tabulka, int Klic) = 0;
    virtual void zamkniTabulku(const QString &Tabulka) = 0;

    // What the schema holds (see Database): the statements that read the tables' names in
    // order, that find the table named by "?", and its column named by the second "?"; the
    // questions that read their answers each its own way.
    virtual QString sqlTabulky() const = 0;
    virtual QString sqlExistujeTabulka() const = 0;
    virtual QString sqlExistujePole() const = 0;
    virtual QList<Database::Sloupec> sloupce(const QString &table) = 0;
    virtual QHash<QString, QList<Database::Sloupec>> sloupceTabulek(const QList<std::pair<QString, QStringList>> &Tabulky) = 0;
    virtual Database::Index primarniKlic(const QString &table) = 0;
    virtual QList<Database::Index> indexy(const QString &table) = 0;

    // Lets go of what is kept for the connection, before it closes.
    virtual void zavri() = 0;

protected:
    // The values as the engine binds them: a list (vSeznamu) becomes one value.
    QVariantList navazane(const QVariantList &params) const;
    // The engine of another database (the server's own keys' connection).
    static Spojeni &spojeni(Database &d) { return *d.m_spojeni; }

    Database &m_db;
};

// A failed statement as the clerk is told of it: Veta, the engine's Czech sentence of what
// happened and what to do (helpers/Chyby.h), alone. The engine's own words and the statement
// go to the log only, unless the caller expects the failure (Ocekavane: OcekavaneSelhani). The
// number is Druh, the class of the failure as its engine tells it (druhChyby: Chyba::Zamek, ...).
KelvorError ChybaPrikazu(int Druh, const char *Veta, const QSqlError &e, const QString &sql, bool Ocekavane = false);
// A statement's shape for the log: its literals, a customer's name or birth number among them,
// each as "?".
QString TvarPrikazu(const QString &Sql);

// A text as an engine hands it over in UTF-8, a leading U+FEFF kept as a character of the text
// (QString::fromUtf8 would take it for a byte-order mark and drop it).
QString TextUtf8(const char *Text, qsizetype Delka);
