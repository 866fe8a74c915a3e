#include "Database.h"
#include "Spojeni.h"
#include "helpers/Chyby.h"
#include "helpers/SqlText.h"
#include <QAtomicInt>
#include <algorithm>
#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>

// The façade that the forms and data modules call: statements, transactions and their parts,
// the error sentences. What each engine does its own way is its class behind the interface
// Spojeni: SqliteSpojeni and PgSpojeni.

static std::unique_ptr<Database> g_db;

Database &db()
{
    if (!g_db)
        throw KelvorError(3420, "Database", "Databáze není otevřena.");
    return *g_db;
}

bool dbOtevrena() { return bool(g_db); }
void nastavDb(std::unique_ptr<Database> d) { g_db = std::move(d); }
std::unique_ptr<Database> odeberDb() { return std::move(g_db); }

static QString noveSpojeni()
{
    static QAtomicInt counter;
    return QString("kelvor_%1").arg(counter.fetchAndAddRelaxed(1));
}

Database::Database(const QString &file)
    : m_name(noveSpojeni()), m_file(file)
{
}

Database::~Database()
{
    close();
}

void Database::close()
{
    if (m_name.isEmpty())
        return;
    m_spojeni->zavri();
    {
        QSqlDatabase c = QSqlDatabase::database(m_name, false);
        if (c.isOpen())
            c.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

Database &Database::SpojeniKlicu()
{
    return m_spojeni->spojeniKlicu();
}

Database::Engine Database::engine() const
{
    return m_spojeni->engine();
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_name, false);
}

QString TvarPrikazu(const QString &Sql)
{
    static const QRegularExpression literaly(R"('(?:[^']|'')*'?|(?<![\w$.])[0-9]+(?:\.[0-9]*)?(?:[eE][+-]?[0-9]+)?\b)");
    QString tvar = Sql.left(2000);
    return tvar.replace(literaly, "?");
}

// The engine's words for the log: the first line alone (the server's detail lines repeat the
// row), a quoted value as "?"; a quoted name of a relation, column, constraint or type stays.
static QString slovaStroje(const QString &Text)
{
    static const QRegularExpression uvozovky(
        R"x(((?:relation|column|constraint|table|type|index|function|schema) "[^"]*")|"[^"]*"?|'(?:[^']|'')*'?)x");
    const QString radek = Text.section('\n', 0, 0);
    QString slova;
    qsizetype od = 0;
    for (auto i = uvozovky.globalMatch(radek); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        slova += radek.mid(od, m.capturedStart() - od) + (m.hasCaptured(1) ? m.captured() : QString("?"));
        od = m.capturedEnd();
    }
    return slova + radek.mid(od);
}

KelvorError ChybaPrikazu(int Druh, const char *Veta, const QSqlError &e, const QString &sql, bool Ocekavane)
{
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    // The engine's words and the statement's shape are for whoever looks into the failure, not
    // for the clerk; no value of a row goes into the log.
    if (!Ocekavane)
        qWarning().noquote() << "Příkaz databáze selhal:" << slovaStroje(text) << "|" << TvarPrikazu(sql);
    return KelvorError(Druh, "Database", Veta);
}

QString TextUtf8(const char *Text, qsizetype Delka)
{
    if (Delka < 3 || qstrncmp(Text, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(Text, Delka);
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless)
        .decode(QByteArrayView(Text, Delka));
}

QVariantList Database::Spojeni::navazane(const QVariantList &params) const
{
    QVariantList out;
    for (qsizetype i = 0; i < params.size(); ++i)
        if (params[i].typeId() == QMetaType::QVariantList) {
            if (out.isEmpty())
                out = params;
            out[i] = seznam(params[i].toList());
        }
    return out.isEmpty() ? params : out;
}

// Whether a value to bind is a text holding a NUL, or a list holding one.
static bool maNul(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return static_cast<const QString *>(v.constData())->contains(QChar(0));
    if (v.typeId() == QMetaType::QVariantList) {
        const QVariantList seznam = v.toList();
        return std::any_of(seznam.cbegin(), seznam.cend(), maNul);
    }
    return false;
}

void Database::odmitniNul(const QVariantList &params) const
{
    if (!m_nulPovolen && std::any_of(params.cbegin(), params.cend(), maNul))
        throw KelvorError(Chyba::Neplatne, "Database",
                          "Text obsahuje neplatný znak NUL (kód 0), který databáze neuloží. Příkaz nebyl proveden, data "
                          "zůstala beze změny.");
}

void Database::Execute(const QString &sql, const QVariantList &params)
{
    odmitniNul(params);
    m_affected = m_spojeni->proved(sql, params);
}

int Database::RecordsAffected() const
{
    // A statement waiting in a batch goes now, so that a check of "no row changed" holds.
    return m_affected >= 0 ? m_affected : m_spojeni->zmenenoCekajicim();
}

QSqlQuery Database::OpenRecordset(const QString &sql, const QVariantList &params)
{
    odmitniNul(params);
    return m_spojeni->otevri(sql, params);
}

QSqlQuery Database::OpenSeznam(const QString &sql, const QVariantList &params)
{
    return m_spojeni->otevriSeznam(sql, params);
}

QVariant Database::Scalar(const QString &sql, const QVariantList &params)
{
    odmitniNul(params);
    return m_spojeni->hodnota(sql, params);
}

void Database::VlozRadky(const QString &Tabulka, const QStringList &Sloupce, const QList<QVariantList> &Radky)
{
    const QString radek = "(" + QString("?, ").repeated(Sloupce.size() - 1) + "?)";
    const QString zacatek = "insert into " + Tabulka + " (" + Sloupce.join(", ") + ") values ";
    for (qsizetype i = 0; i < Radky.size(); ++i)
        if (Radky[i].size() != Sloupce.size())
            throw KelvorError(Chyba::Neplatne, "Database",
                              QString("Řádek %1 pro tabulku %2 nemá %3 hodnot.").arg(i + 1).arg(Tabulka).arg(Sloupce.size()));
    if (Radky.isEmpty())
        return;
    // All rows or none.
    Transakce t(*this);
    const qsizetype naPrikaz = std::min(m_spojeni->radkuNaPrikaz(), Radky.size());
    const auto text = [&](qsizetype n) { return zacatek + QStringList(n, radek).join(", "); };
    // The text of a full statement is written once; only a shorter last one has its own.
    const QString plny = text(naPrikaz);
    for (qsizetype od = 0; od < Radky.size(); od += naPrikaz) {
        const qsizetype n = std::min(naPrikaz, Radky.size() - od);
        // A statement of one row takes its values as they are, without a copy.
        QVariantList hodnoty = Radky[od];
        if (n > 1) {
            hodnoty.reserve(n * Sloupce.size());
            for (qsizetype i = od + 1; i < od + n; ++i)
                hodnoty += Radky[i];
        }
        Execute(n == naPrikaz ? plny : text(n), hodnoty);
    }
    t.commit();
}

void Database::BeginTrans()
{
    // Nested calls join the outer transaction.
    if (m_depth > 0) {
        ++m_depth;
        return;
    }
    m_spojeni->zahodPredem();
    m_spojeni->zacniTransakci();
    if (m_spojeni->zmenenoJinde())
        ++m_transakce;
    m_depth = 1;
}

void Database::CommitTrans()
{
    potvrd(nullptr);
}

QList<QVariantList> Database::CommitTrans(const PrikazSql &Posledni)
{
    return potvrd(&Posledni);
}

QList<QVariantList> Database::potvrd(const PrikazSql *Posledni)
{
    if (m_depth == 0 || --m_depth > 0) {
        if (!Posledni)
            return {};
        QSqlQuery q = OpenRecordset(Posledni->Sql, Posledni->Hodnoty);
        return VsechnyRadky(q);
    }
    if (m_zrusena) {
        m_zrusena = false;
        m_spojeni->zahodPredem();
        // The engine may have ended the transaction itself already.
        try { Execute("ROLLBACK"); } catch (const KelvorError &) {}
        throw KelvorError(3034, "Database", "Transakce byla zrušena, změny nebyly uloženy.");
    }
    try {
        return m_spojeni->potvrdTransakci(Posledni);
    } catch (const KelvorError &) {
        // A commit that failed (another station's lock) leaves nothing half open.
        try { Execute("ROLLBACK"); } catch (const KelvorError &) {}
        throw;
    }
}

QList<QVariantList> VsechnyRadky(QSqlQuery &q)
{
    QList<QVariantList> out;
    const int sloupcu = q.record().count();
    while (q.next()) {
        QVariantList r;
        r.reserve(sloupcu);
        for (int i = 0; i < sloupcu; ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

void Database::Rollback()
{
    if (m_depth == 0)
        return;
    // An inner step that gives up spoils the whole transaction, which stays open until its
    // outermost level ends: what the caller still runs is rolled back with it.
    if (--m_depth > 0) {
        m_zrusena = true;
        return;
    }
    m_zrusena = false;
    // What waited to go is undone with the rest.
    m_spojeni->zahodPredem();
    Execute("ROLLBACK");
}

void Database::ZacniCast()
{
    if (m_depth == 0) {
        BeginTrans();
        m_casti.append({0, false});
        return;
    }
    m_spojeni->zacniCast(QString("cast%1").arg(m_casti.size()));
    m_casti.append({m_depth, m_zrusena});
    ++m_depth;
}

void Database::PotvrdCast()
{
    const Cast c = m_casti.last();
    // A step inside that gave up spoils the part alone: it is undone, the rest stays.
    if (c.hloubka > 0 && m_zrusena && !c.zrusena) {
        ZrusCast();
        throw KelvorError(3034, "Database", "Transakce byla zrušena, změny nebyly uloženy.");
    }
    m_casti.removeLast();
    if (c.hloubka == 0) {
        CommitTrans();
        return;
    }
    m_depth = c.hloubka;
    m_spojeni->potvrdCast(QString("cast%1").arg(m_casti.size()));
}

void Database::ZrusCast()
{
    const Cast c = m_casti.takeLast();
    if (c.hloubka == 0) {
        Rollback();
        return;
    }
    const QString bod = QString("cast%1").arg(m_casti.size());
    m_depth = c.hloubka;
    m_zrusena = c.zrusena;
    try {
        m_spojeni->zrusCast(bod);
    } catch (const KelvorError &) {
        // The engine ended the whole transaction (a full disk, a lost file): it cannot commit.
        m_zrusena = true;
        throw;
    }
}

qsizetype Database::ZacniDavku()
{
    return m_spojeni->zacniDavku();
}

void Database::OdesliDavku()
{
    m_spojeni->odesliDavku();
}

void Database::ZrusDavku(qsizetype Od)
{
    m_spojeni->zrusDavku(Od);
}

bool Database::CekaJinaStanice() const
{
    return m_spojeni->cekaJinaStanice();
}

bool Database::zamykaRadky() const
{
    return m_spojeni->zamykaRadky();
}

// Read by hand: a regular expression would be compiled at every start.
static bool prostyNazev(const QString &Nazev)
{
    const auto pismeno = [](QChar z) { return (z >= u'A' && z <= u'Z') || (z >= u'a' && z <= u'z') || z == u'_'; };
    return !Nazev.isEmpty() && pismeno(Nazev[0])
           && std::all_of(Nazev.cbegin(), Nazev.cend(), [&](QChar z) { return pismeno(z) || (z >= u'0' && z <= u'9'); });
}

QString Database::quoteId(const QString &name) const
{
    if (!prostyNazev(name))
        throw KelvorError(Chyba::Neplatne, "Database", QString("Neplatný název tabulky nebo sloupce: %1").arg(name));
    return m_spojeni->uvozeny(name);
}

QString Database::cesky(const QString &expr) const { return m_spojeni->cesky(expr); }
QString Database::vSeznamu(const QString &expr) const { return m_spojeni->vSeznamu(expr); }
QString Database::vSeznamuKlicu(const QString &expr) const { return m_spojeni->vSeznamuKlicu(expr); }
QString Database::mimoVyberu(const QString &expr, const QString &Vyber) const { return m_spojeni->mimoVyberu(expr, Vyber); }
QString Database::rok(const QString &expr) const { return m_spojeni->rok(expr); }
QString Database::rokMesic(const QString &expr) const { return m_spojeni->rokMesic(expr); }
QString Database::textDatumu(const QString &expr) const { return m_spojeni->textDatumu(expr); }

QString Database::nazevTypu(TypPole typ, int delka) const
{
    switch (typ) {
    case TypPole::Integer: return "INTEGER";
    case TypPole::Short: case TypPole::Byte: case TypPole::Bit: return "SMALLINT";
    case TypPole::Currency: return "NUMERIC(19,4)";
    case TypPole::Single: return "REAL";
    case TypPole::Float: return "DOUBLE PRECISION";
    // A fixed-width text is kept without padding, so '' and 'Z' compare as they were written.
    case TypPole::VarChar: case TypPole::Char: return QString("VARCHAR(%1)").arg(delka);
    case TypPole::LongChar: return "TEXT";
    case TypPole::Date: return m_spojeni->typDatumu();
    }
    return QString();
}

bool Database::zkusZamek(const QString &klic, bool Sdileny) { return m_spojeni->zkusZamek(klic, Sdileny); }
void Database::uvolniZamek(const QString &klic) { m_spojeni->uvolniZamek(klic); }
void Database::ZamkniRadek(const QString &Tabulka, int Klic) { m_spojeni->zamkniRadek(Tabulka, Klic); }
void Database::ZamkniTabulku(const QString &Tabulka) { m_spojeni->zamkniTabulku(Tabulka); }

QStringList Database::Tabulky()
{
    QStringList out;
    QSqlQuery q = OpenRecordset(m_spojeni->sqlTabulky());
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The start checks both a table and a column: each asks for the one name, not for the whole list.
bool Database::ExistujeTabulka(const QString &table)
{
    return OpenRecordset(m_spojeni->sqlExistujeTabulka(), {table}).next();
}

bool Database::ExistujePole(const QString &table, const QString &column)
{
    return OpenRecordset(m_spojeni->sqlExistujePole(), {table, column}).next();
}

QList<Database::Sloupec> Database::Sloupce(const QString &table) { return m_spojeni->sloupce(table); }
QHash<QString, QList<Database::Sloupec>> Database::SloupceTabulek(const QList<std::pair<QString, QStringList>> &Tabulky)
{
    return m_spojeni->sloupceTabulek(Tabulky);
}
Database::Index Database::PrimarniKlic(const QString &table) { return m_spojeni->primarniKlic(table); }
QList<Database::Index> Database::Indexy(const QString &table)
{
    QList<Index> out = m_spojeni->indexy(table);
    std::sort(out.begin(), out.end(), [](const Index &a, const Index &b) { return a.name < b.name; });
    return out;
}
