#pragma once
#include "Spojeni.h"
#include "UchovanePrikazy.h"
#include <QElapsedTimer>

struct PripravenyPrikaz;
struct sqlite3_stmt;

// A data file on SQLite: Czech text, the writers' turns, the statements kept prepared and the
// result sets that step through them in place (SqliteSpojeni.cpp).
class SqliteSpojeni : public Database::Spojeni
{
public:
    explicit SqliteSpojeni(Database &d) : Spojeni(d) {}
    // Registers Czech text and the writers' turns on the open connection.
    void priprav();
    // The Czech sentence (helpers/Chyby.h) of a failed statement's result code.
    static const char *vetaChyby(const QString &Kod);
    // The class of a failure with SQLite's result code Kod (Chyba::Zamek, ...), else the code.
    static int druhChyby(const QString &Kod);

    Database::Engine engine() const override { return Database::SQLite; }
    int proved(const QString &sql, const QVariantList &params) override;
    QSqlQuery otevri(const QString &sql, const QVariantList &params) override;
    QVariant hodnota(const QString &sql, const QVariantList &params) override;
    int zmenenoCekajicim() override { return 0; } // never asked: no statement waits here

    // A write transaction from the start, so that two stations never interleave a read and an update.
    void zacniTransakci() override { ZacniZapis(); }
    // Holding the whole data file, the transactions before held everything: only another
    // connection's commit since, or a rollback here, changed what they saw.
    bool zmenenoJinde() override;
    void zacniCast(const QString &Bod) override;
    void potvrdCast(const QString &Bod) override;
    void zrusCast(const QString &Bod) override;
    // No round trips: each statement of a batch runs at once.
    qsizetype zacniDavku() override { return 0; }
    void odesliDavku() override {}
    void zrusDavku(qsizetype) override {}
    void zahodPredem() override {}
    // No round trips to save: a row a statement, the one kept prepared.
    qsizetype radkuNaPrikaz() const override { return 1; }
    bool cekaJinaStanice() const override;
    // The write transaction holds the whole data file.
    bool zamykaRadky() const override { return false; }
    // The write transaction holds the whole file: keys are drawn in it, on this connection.
    Database &spojeniKlicu() override { return m_db; }
    QList<QVariantList> potvrdTransakci(const PrikazSql *Posledni) override;

    QString uvozeny(const QString &Nazev) const override { return '"' + Nazev + '"'; }
    QString cesky(const QString &expr) const override;
    QString vSeznamu(const QString &expr) const override;
    // json_each is a table already, which the statement joins.
    QString vSeznamuKlicu(const QString &expr) const override { return vSeznamu(expr); }
    QString mimoVyberu(const QString &expr, const QString &Vyber) const override { return expr + " not in (" + Vyber + ")"; }
    QString rok(const QString &expr) const override;
    QString rokMesic(const QString &expr) const override;
    QString textDatumu(const QString &expr) const override;
    QString typDatumu() const override { return "TEXT"; }
    QVariant seznam(const QVariantList &Hodnoty) const override;

    bool zkusZamek(const QString &klic, bool Sdileny) override;
    void uvolniZamek(const QString &) override {}
    // The write transaction keeps every other station out by itself.
    void zamkniRadek(const QString &, int) override {}
    void zamkniTabulku(const QString &) override {}

    QString sqlTabulky() const override;
    QString sqlExistujeTabulka() const override;
    QString sqlExistujePole() const override;
    QList<Database::Sloupec> sloupce(const QString &table) override;
    QHash<QString, QList<Database::Sloupec>> sloupceTabulek(const QList<std::pair<QString, QStringList>> &Tabulky) override;
    Database::Index primarniKlic(const QString &table) override;
    QList<Database::Index> indexy(const QString &table) override;

    void zavri() override;

private:
    // Runs a statement, its text prepared once per connection: the kept statement, or one of
    // its own while a result set of the kept one is still read. The caller finishes it.
    std::shared_ptr<PripravenyPrikaz> provedPripraveny(const QString &sql, const QVariantList &params);
    // BEGIN IMMEDIATE in turn with the other connections that wait (see SqliteSpojeni.cpp).
    void ZacniZapis();
    // Ends the transaction of one statement that provedPripraveny began for a write: commits
    // it, or rolls it back.
    void dokonciZapis(bool Potvrdit);
    // The busy handler of the connection: waits for a lock in steps and marks a write that waits.
    static int cekejNaZamek(void *Data, int Pokus);
    // Marks (or unmarks) on the waiting file that this connection waits to write.
    void oznacCekani(bool Ceka);
    // Whether the connection waits to write: a BEGIN IMMEDIATE, or a statement that writes.
    bool chceZapsat() const;
    // The number that every change of the schema by any connection moves.
    int verzeSchematu();

    UchovanePrikazy<QString, std::shared_ptr<PripravenyPrikaz>> m_pripravene; // statements prepared once, by their text
    int m_fronta = -1;                       // the file where waiting for the write lock is marked
    QElapsedTimer m_cekani;                  // since when a statement waits for a lock
    bool m_oznacena = false;                 // the waiting file marks this connection
    bool m_zacinaZapis = false;              // BEGIN IMMEDIATE is under way
    bool m_jedenZapis = false;               // a write outside a transaction runs in one of its own
    sqlite3_stmt *m_verzeSchematu = nullptr; // PRAGMA schema_version, kept prepared
    sqlite3_stmt *m_verzeDat = nullptr;      // PRAGMA data_version, kept prepared
    qint64 m_videnaVerzeDat = -1;            // what it said as the last transaction began
    bool m_zrusena = false;                  // a transaction was rolled back since
};
