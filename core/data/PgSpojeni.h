#pragma once
#include "PgDotaz.h"
#include "Spojeni.h"
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <optional>

// A database on a PostgreSQL server: the statements in one round trip each (PgDotaz), kept
// prepared on the server, what waits to go in front of the next one (a part's savepoint and
// its release, a batch), the advisory locks (PgSpojeni.cpp).
class PgSpojeni : public Database::Spojeni, private PgVlastnikCteni
{
public:
    explicit PgSpojeni(Database &d) : Spojeni(d) {}
    ~PgSpojeni() override;
    // Checks the connection's Czech text and makes the Czech collation when the server lacks it.
    void priprav();
    // The Czech sentence (helpers/Chyby.h) of a failed statement's SQLSTATE.
    static const char *vetaChyby(const QString &Kod);
    // The class of a failed statement's SQLSTATE (Chyba::Zamek, ...).
    static int druhChyby(const QString &Kod);

    Database::Engine engine() const override { return Database::PostgreSQL; }
    int proved(const QString &sql, const QVariantList &params) override;
    QSqlQuery otevri(const QString &sql, const QVariantList &params) override { return provedNaServeru(sql, params); }
    // Row by row (PgDotazPoRadcich); while its rows are on the connection, the watch is off and
    // any other statement first takes them off it (uvolniSpojeni).
    QSqlQuery otevriSeznam(const QString &sql, const QVariantList &params) override;
    QVariant hodnota(const QString &sql, const QVariantList &params) override;
    int zmenenoCekajicim() override;

    // Its waits for other stations' locks bounded all together by two thirds of the commit's
    // bound (NastavCekaniNaPotvrzeni), from BEGIN to the commit's answer; those of a statement
    // outside a transaction by the same, from its start.
    void zacniTransakci() override;
    // The row locks ended with the transaction before.
    bool zmenenoJinde() override { return true; }
    void zacniCast(const QString &Bod) override;
    void potvrdCast(const QString &Bod) override;
    void zrusCast(const QString &Bod) override;
    qsizetype zacniDavku() override;
    void odesliDavku() override;
    void zrusDavku(qsizetype Od) override;
    void zahodPredem() override;
    qsizetype radkuNaPrikaz() const override { return 50; }
    bool cekaJinaStanice() const override { return false; }
    bool zamykaRadky() const override { return true; }
    // A connection of its own, opened when first asked for, each draw committed at once.
    Database &spojeniKlicu() override;
    // The answer is waited for within the station's bound (Database::NastavCekaniNaPotvrzeni).
    QList<QVariantList> potvrdTransakci(const PrikazSql *Posledni) override;

    QString uvozeny(const QString &Nazev) const override { return '"' + Nazev.toLower() + '"'; }
    QString cesky(const QString &expr) const override;
    QString vSeznamu(const QString &expr) const override;
    QString vSeznamuKlicu(const QString &expr) const override;
    QString mimoVyberu(const QString &expr, const QString &Vyber) const override;
    QString rok(const QString &expr) const override;
    QString rokMesic(const QString &expr) const override;
    QString textDatumu(const QString &expr) const override;
    QString typDatumu() const override { return "TIMESTAMP(0)"; }
    QVariant seznam(const QVariantList &Hodnoty) const override;

    bool zkusZamek(const QString &klic, bool Sdileny) override;
    void uvolniZamek(const QString &klic) override;
    void zamkniRadek(const QString &Tabulka, int Klic) override;
    void zamkniTabulku(const QString &Tabulka) override;

    QString sqlTabulky() const override;
    QString sqlExistujeTabulka() const override;
    QString sqlExistujePole() const override;
    QList<Database::Sloupec> sloupce(const QString &table) override;
    QHash<QString, QList<Database::Sloupec>> sloupceTabulek(const QList<std::pair<QString, QStringList>> &Tabulky) override;
    Database::Index primarniKlic(const QString &table) override;
    QList<Database::Index> indexy(const QString &table) override;

    void zavri() override;

    // Watches the connection between statements: PriZtrate is called once, from the event loop,
    // when the server ended it or the system gave it up, unless a statement has told of the loss
    // already. The connection is then lost for good.
    void hlidej(std::function<void()> PriZtrate);
    bool ztraceno() const { return m_ztraceno; }

private:
    // Reads what the server sent to the idle connection; a notice leaves it as it was.
    void zkontrolujSpojeni();
    // The connection is gone: nothing more goes to it.
    void ztratSpojeni();

    // Runs a statement on the server in one round trip (PgDotaz); its result comes whole, so
    // statements run while it is read leave it as it is.
    // Mez: the longest wait for the answer in ms (PgDotaz), -1 for none.
    QSqlQuery provedNaServeru(const QString &sql, const QVariantList &params, qint64 Mez = -1);
    // The statement with Predem in front of it in one round trip; raises the first failure.
    // Vysledek: the index in Predem whose rows are returned in place of the statement's.
    QSqlQuery naServer(const QString &sql, const QVariantList &params, const PgPredem &Predem, qint64 Mez = -1,
                       qsizetype Vysledek = -1);
    // The statements waiting to go in front of the next one sent to the server.
    void odesliPredem();
    // Predem with what bounds the round trip's waits for locks in front of it, when the bound
    // set on the server must change: in a transaction what is left of the save's bound, outside
    // one the bound of a statement (mezCekani, the keys' connection its own).
    PgPredem predemSMezi(const PgPredem &Predem);
    // The statement running on the connection is stopped if it waits for a lock.
    void zastavCekaniNaZamek();

    void zacatekCteni(PgCteni *Cteni) override;
    void konecCteni(PgCteni *Cteni) override;
    [[noreturn]] void chybaCteni(const QSqlError &e) override;
    // The failure of a statement as KelvorError; a lost connection is lost for good.
    KelvorError chybaNaServeru(const QSqlError &e, const QString &sql, bool Ocekavane);

    // What goes to the server in front of the next statement, in its round trip (a part's
    // savepoint and its release, a batch); m_odeslano counts what went before them.
    PgPredem m_predem;
    qsizetype m_odeslano = 0;
    int m_davka = 0; // batches open
    qsizetype m_cekajici = -1;               // the last statement of Execute that waits, counted as m_odeslano
    std::optional<int> m_zmenenoCekajicim;   // the rows it changed, once it went
    QHash<QString, bool> m_zamky; // keys of the locks this connection holds: shared or not
    PgPripravene m_pripravene;    // statements prepared once on the server
    std::unique_ptr<Database> m_spojeniKlicu; // the record keys' connection (spojeniKlicu)
    QDeadlineTimer m_konecCekani{QDeadlineTimer::Forever}; // the open transaction's waits end by then
    qint64 m_cekaniVTransakci = 0; // the lock_timeout of the open transaction, as last set
    qint64 m_cekaniRelace = 0;     // the session's lock_timeout, as set (0: the server's default)
    qint64 m_cekaniMimoTransakci = 0; // outside a transaction, when not the bound of a statement
    std::unique_ptr<QSocketNotifier> m_hlidac;
    PgCteni *m_cteni = nullptr;   // a list whose rows are on the connection
    QString m_sqlCteni;           // the last list's statement, for the log of its failure
    std::function<void()> m_priZtrate;
    bool m_ztraceno = false;
};

// A lock of the open transaction on the server keyed by Klic, which the server frees when the
// transaction ends; taken when another transaction holds it, once that one has ended. It goes
// in front of the next statement when a batch is open (DavkaPrikazu).
void ZamkniKlicTransakce(Database &d, const QString &Klic);
