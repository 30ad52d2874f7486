#include "data/backup/StoreSchemaCheck.h"

#include "data/backup/RawSqlite.h"
#include "data/db/schema/PosDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace varnoq {

namespace {

// One row of sqlite_master: what it is, which table it belongs to and the
// statement SQLite keeps for it (none for the indexes SQLite makes itself).
struct SchemaObject
{
    QString type;
    QString table;
    std::optional<QString> sql;
};

using Schema = QMap<QString, SchemaObject>;

const char* const kSchemaRows = "SELECT json_array(type, name, tbl_name, sql) FROM sqlite_master";

Schema schemaOf(const QStringList& rows)
{
    Schema schema;
    for (const QString& row : rows) {
        const QJsonArray fields = QJsonDocument::fromJson(row.toUtf8()).array();
        if (fields.size() != 4 || !fields.at(0).isString() || !fields.at(1).isString() || !fields.at(2).isString())
            throw std::runtime_error("unreadable sqlite_master row");
        SchemaObject object{fields.at(0).toString(), fields.at(2).toString(), std::nullopt};
        if (fields.at(3).isString())
            object.sql = fields.at(3).toString();
        else if (!fields.at(3).isNull())
            throw std::runtime_error("unreadable sqlite_master row");
        const QString name = fields.at(1).toString();
        if (schema.contains(name))
            throw std::runtime_error("duplicate schema object");
        schema.insert(name, object);
    }
    return schema;
}

// The schema as a fresh store file holds it, written once into an
// in-memory database by SQLite itself, so that each statement is compared
// in the form SQLite keeps.
const Schema& referenceSchema()
{
    static const Schema reference = [] {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close(raw);
            throw std::runtime_error("cannot open an in-memory database");
        }
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
        for (const SchemaEntity& entity : PosDatabase::allSchemaEntities()) {
            if (sqlite3_exec(raw, entity.createStatement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string("store schema: ") + sqlite3_errmsg(raw));
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(raw, kSchemaRows, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("store schema: ") + sqlite3_errmsg(raw));
        QStringList rows;
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return schemaOf(rows);
    }();
    return reference;
}

// A CREATE TABLE statement cut at its outermost parentheses: what comes
// before them, the definitions between them (split at the commas outside
// quotes and inner parentheses, trimmed) and what follows them.
struct TableStatement
{
    QString head;
    QStringList definitions;
    QString tail;
};

std::optional<TableStatement> splitTable(const QString& sql)
{
    TableStatement out;
    int depth = 0;
    bool opened = false;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                // A doubled quote stays inside ('it''s', "a""b"); "]" ends at once.
                if (quote != u']' && i + 1 < sql.size() && sql.at(i + 1) == quote)
                    ++i;
                else
                    quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            if (!opened && depth == 0) {
                opened = true;
                out.head = sql.left(i + 1);
                start = i + 1;
            }
            ++depth;
        } else if (c == u')') {
            if (depth == 0)
                return std::nullopt;
            --depth;
            if (depth == 0 && out.tail.isNull()) {
                out.definitions << sql.mid(start, i - start).trimmed();
                out.tail = sql.mid(i);
                return out;
            }
        } else if (c == u',' && depth == 1) {
            out.definitions << sql.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return std::nullopt;
}

// The same table: the same head and tail, and the same definitions, in any
// order (ALTER TABLE appends a new column's definition after the others).
bool sameTable(const QString& found, const QString& expected)
{
    if (found == expected)
        return true;
    const auto a = splitTable(found);
    const auto b = splitTable(expected);
    if (!a || !b || a->head != b->head || a->tail != b->tail)
        return false;
    QStringList foundDefinitions = a->definitions;
    QStringList expectedDefinitions = b->definitions;
    foundDefinitions.sort();
    expectedDefinitions.sort();
    return foundDefinitions == expectedDefinitions;
}

bool sameObject(const SchemaObject& found, const SchemaObject& expected)
{
    if (found.type != expected.type || found.table != expected.table || found.sql.has_value() != expected.sql.has_value())
        return false;
    if (!found.sql)
        return true; // an index SQLite made for a key of the table, which is compared itself
    if (found.type == QLatin1String("table"))
        return sameTable(*found.sql, *expected.sql);
    return *found.sql == *expected.sql;
}

} // namespace

QStringList StoreSchemaCheck::differences(const RawSqlite& database)
{
    const Schema found = schemaOf(database.column(kSchemaRows));
    const Schema& expected = referenceSchema();
    QStringList names;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const auto wanted = expected.constFind(it.key());
        if (wanted == expected.cend() || !sameObject(it.value(), wanted.value()))
            names << it.key();
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!found.contains(it.key()))
            names << it.key();
    }
    names.sort();
    return names;
}

} // namespace varnoq
