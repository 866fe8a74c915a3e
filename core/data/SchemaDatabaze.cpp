#include "Database.h"
#include <QMap>
#include <QRegularExpression>

// What the schema of the open database holds, asked of either engine.

QStringList Database::Tabulky()
{
    QStringList out;
    // In LIKE a bare underscore matches any character; escaped, it hides only names that really
    // begin with sqlite_, which SQLite keeps for itself.
    QSqlQuery q = OpenRecordset(m_engine == SQLite
        ? "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"
        : "SELECT table_name FROM information_schema.tables WHERE table_schema=current_schema() ORDER BY table_name");
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The two checks ask for the one name, not for the whole list: the start makes both.
bool Database::ExistujeTabulka(const QString &table)
{
    return OpenRecordset(m_engine == SQLite
        ? "SELECT 1 FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"
        : "SELECT 1 FROM information_schema.tables WHERE table_schema=current_schema() AND lower(table_name)=lower(?)",
        {table}).next();
}

QList<Database::Sloupec> Database::Sloupce(const QString &table)
{
    QList<Sloupec> out;
    if (m_engine == SQLite) {
        QSqlQuery q = OpenRecordset("PRAGMA table_info(" + quoteId(table) + ")");
        while (q.next())
            out.append({q.value(1).toString(), q.value(2).toString().toUpper(), q.value(3).toInt() != 0});
    } else {
        // Dropped columns stay in pg_attribute and system columns have negative numbers, hence the
        // two filters. Key columns come back as NOT NULL here even when not declared so; SQLite
        // reports just the declaration.
        QSqlQuery q = OpenRecordset("SELECT a.attname, upper(format_type(a.atttypid, a.atttypmod)), a.attnotnull "
                                    "FROM pg_attribute a JOIN pg_class t ON t.oid=a.attrelid "
                                    "JOIN pg_namespace n ON n.oid=t.relnamespace "
                                    "WHERE n.nspname=current_schema() AND lower(t.relname)=lower(?) "
                                    "AND t.relkind='r' AND a.attnum>0 AND NOT a.attisdropped ORDER BY a.attnum",
                                    {table});
        while (q.next()) {
            // Spelled as nazevTypu writes it.
            QString type = q.value(1).toString();
            // CHARACTER VARYING(30) becomes VARCHAR(30), and TIMESTAMP(0) WITHOUT TIME ZONE
            // becomes TIMESTAMP(0).
            type.replace("CHARACTER VARYING", "VARCHAR").remove(" WITHOUT TIME ZONE");
            out.append({q.value(0).toString(), type, q.value(2).toBool()});
        }
    }
    return out;
}

bool Database::ExistujePole(const QString &table, const QString &column)
{
    return OpenRecordset(m_engine == SQLite
        ? "SELECT 1 FROM pragma_table_info(?) WHERE lower(name)=lower(?)"
        : "SELECT 1 FROM pg_attribute a JOIN pg_class t ON t.oid=a.attrelid "
          "JOIN pg_namespace n ON n.oid=t.relnamespace "
          "WHERE n.nspname=current_schema() AND lower(t.relname)=lower(?) AND t.relkind='r' "
          "AND a.attnum>0 AND NOT a.attisdropped AND lower(a.attname)=lower(?)",
        {table, column}).next();
}

Database::Index Database::PrimarniKlic(const QString &table)
{
    Index pk;
    pk.unique = true;
    if (m_engine == SQLite) {
        // Value 5 is the column's place in the key, counted from 1, or 0 outside it. The map sorts
        // by that place: for columns A, B with PRIMARY KEY (B, A) it holds 1=B, 2=A and yields B,
        // A.
        QMap<int, QString> cols;
        QSqlQuery q = OpenRecordset("PRAGMA table_info(" + quoteId(table) + ")");
        while (q.next())
            if (q.value(5).toInt() > 0)
                cols.insert(q.value(5).toInt(), q.value(1).toString());
        pk.columns = cols.values();
        // SQLite keeps a constraint's name only in the table's creating statement.
        const QString sql = Scalar("SELECT sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)", {table}).toString();
        static const QRegularExpression named("CONSTRAINT\\s+\"?(\\w+)\"?\\s+PRIMARY\\s+KEY", QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = named.match(sql);
        // A key declared without a constraint name leaves pk.name empty; a table without a key
        // returns no columns.
        if (!pk.columns.isEmpty() && m.hasMatch())
            pk.name = m.captured(1);
        return pk;
    }
    // PostgreSQL lets two tables use the same constraint name, so the join compares the table name
    // too.
    QSqlQuery q = OpenRecordset("SELECT tc.constraint_name, k.column_name FROM information_schema.table_constraints tc "
                                "JOIN information_schema.key_column_usage k ON k.constraint_schema=tc.constraint_schema "
                                "AND k.constraint_name=tc.constraint_name AND k.table_name=tc.table_name "
                                "WHERE tc.table_schema=current_schema() AND lower(tc.table_name)=lower(?) "
                                "AND tc.constraint_type='PRIMARY KEY' ORDER BY k.ordinal_position", {table});
    while (q.next()) {
        pk.name = q.value(0).toString();
        pk.columns << q.value(1).toString();
    }
    return pk;
}

QList<Database::Index> Database::Indexy(const QString &table)
{
    QList<Index> out;
    if (m_engine == SQLite) {
        QSqlQuery q = OpenRecordset("PRAGMA index_list(" + quoteId(table) + ")");
        while (q.next()) {
            // The index SQLite makes for the primary key is left out, as NOT x.indisprimary does
            // below.
            if (q.value(3).toString() == "pk")
                continue;
            out.append({q.value(1).toString(), {}, q.value(2).toInt() != 0});
        }
        q.finish();
        for (Index &ix : out) {
            QSqlQuery c = OpenRecordset("PRAGMA index_info(" + quoteId(ix.name) + ")");
            while (c.next())
                ix.columns << c.value(2).toString();
        }
    } else {
        // Unnesting indkey with its ordinality gives one row per indexed column, in index order
        // rather than table order.
        QSqlQuery q = OpenRecordset("SELECT i.relname, a.attname, x.indisunique FROM pg_index x "
                                    "JOIN pg_class t ON t.oid=x.indrelid JOIN pg_class i ON i.oid=x.indexrelid "
                                    "JOIN pg_namespace n ON n.oid=t.relnamespace "
                                    "JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, pos) ON true "
                                    "JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum "
                                    "WHERE n.nspname=current_schema() AND lower(t.relname)=lower(?) AND NOT x.indisprimary "
                                    "ORDER BY i.relname, k.pos", {table});
        while (q.next()) {
            // Rows of one index arrive together, so a changed name starts a new entry: (I1, a),
            // (I1, b), (I2, c) give I1 with a, b and I2 with c.
            if (out.isEmpty() || out.last().name != q.value(0).toString())
                out.append({q.value(0).toString(), {}, q.value(2).toBool()});
            out.last().columns << q.value(1).toString();
        }
    }
    // The server sorts by its own collation and index_list by none asked for here; sorting again
    // gives both engines the same order.
    std::sort(out.begin(), out.end(), [](const Index &a, const Index &b) { return a.name < b.name; });
    return out;
}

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
    // On SQLite a date is therefore declared just like a LongChar, and Sloupce reports TEXT for
    // both.
    case TypPole::Date: return m_engine == SQLite ? "TEXT" : "TIMESTAMP(0)";
    }
    return QString();
}
