/*
 * Runs SQL on one SQLite handle and keeps track of which tables each commit wrote. A call fetches
 * its statement from the cache, binds, steps and resets it through StatementGuard, then notes the
 * written tables. Inside a transaction these wait in _pendingWrites until the outermost commit
 * moves them to _committedWrites, which takeCommittedWrites() hands out. Transactions nest through
 * savepoints counted by _depth. Idle work runs in steps that can be stopped early, through a state
 * guarded by _yieldMutex.
 */
#include "data/db/engine/Connection.h"

#include "data/db/engine/DatabaseException.h"
#include "data/db/engine/SqliteException.h"
#include "data/db/engine/Statement.h"

#include <QStringList>

#include <sqlite3.h>

namespace varnoq {

namespace {
// At this size the whole cache is emptied, not just its oldest entry.
constexpr int kCacheLimit = 200;

} // namespace

// Resets a cached statement when a call leaves it, whatever happens, and
// counts the work it did.
struct StatementGuard
{
    Connection& connection;
    Statement& statement;
    // Runs on exceptions and early returns too. Without the reset, a SELECT left halfway, as in
    // selectOne(), would keep its read open.
    ~StatementGuard()
    {
        connection._stepsRun += statement.takeSteps();
        statement.reset();
    }
};

Connection::Connection(sqlite3* db) : _db(db)
{
    // SQLite keeps this pointer for its callback, so the connection must stay at one address until
    // the destructor removes it.
    sqlite3_set_authorizer(_db, &Connection::authorize, this);
    sqlite3_busy_timeout(_db, 5000);
}

Connection::~Connection()
{
    // Followers may hold statements of their own on this connection.
    _followers.clear();
    clearCache();
    // The callback points at this object, so it goes before the handle is closed. Cached
    // statements are released earlier because they belong to the handle.
    sqlite3_set_authorizer(_db, nullptr, nullptr);
    sqlite3_close_v2(_db);
}

void Connection::setIdleWork(std::function<bool(Connection&)> step)
{
    // The counter lets runIdleStep() see a replacement, as two std::function objects cannot be
    // compared.
    _idleWork = std::move(step);
    ++_idleGeneration;
}

void Connection::runIdleStep()
{
    if (!_idleWork)
        return;
    // The step may replace the work: keep this one alive while it runs, and
    // end only this one.
    const auto step = _idleWork;
    // If the step started at generation 3 installs new work, the counter becomes 4; a false result
    // then ends only the old work. An exception counts as finished.
    const quint64 generation = _idleGeneration;
    bool more = false;
    try {
        more = step(*this);
    } catch (...) {
        more = false;
    }
    if (!more && _idleGeneration == generation)
        _idleWork = nullptr;
}

void Connection::setIdleStepRunning(bool running)
{
    // Either value also clears a stop left over from the previous step.
    std::lock_guard lock(_yieldMutex);
    _yield = running ? Yield::step : Yield::none;
}

void Connection::interruptYielding()
{
    std::lock_guard lock(_yieldMutex);
    // Only code inside yieldingToJobs() may be broken off. In a plain step the stop is just
    // recorded, and the next yieldingToJobs() returns false. Holding the lock keeps that section
    // from closing before the interrupt is sent.
    if (_yield == Yield::yielding)
        sqlite3_interrupt(_db);
    if (_yield != Yield::none)
        _yield = Yield::stopped;
}

bool Connection::yieldingToJobs(const std::function<void()>& fn)
{
    Yield before;
    {
        std::lock_guard lock(_yieldMutex);
        if (_yield == Yield::stopped)
            return false;
        before = _yield;
        _yield = Yield::yielding;
    }
    struct Close
    {
        Connection& c;
        Yield before;
        ~Close()
        {
            // An interrupt that lands after fn's last call is cleared by
            // SQLite when the next statement starts.
            std::lock_guard lock(c._yieldMutex);
            // A recorded stop is kept, so later calls in the same step are refused as well.
            if (c._yield == Yield::yielding)
                c._yield = before;
        }
    } close{*this, before};
    // A statement that starts just after an interrupt clears it; the
    // progress handler sees the stop all the same.
    sqlite3_progress_handler(_db, 1000, &Connection::onYieldProgress, this);
    struct Unwatch
    {
        sqlite3* db;
        ~Unwatch() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } unwatch{_db};
    fn();
    return true;
}

int Connection::onYieldProgress(void* self)
{
    // A non-zero result makes SQLite abort the running statement.
    auto* c = static_cast<Connection*>(self);
    std::lock_guard lock(c->_yieldMutex);
    return c->_yield == Yield::stopped ? 1 : 0;
}

int Connection::authorize(void* self, int action, const char* a1, const char* a2, const char*, const char*)
{
    auto* connection = static_cast<Connection*>(self);
    // SQLite calls this while compiling SQL. It only observes which tables are touched; returning
    // SQLITE_OK denies nothing.
    if (connection->_preparing)
        connection->_preparing->noteAccess(action, a1, a2);
    return SQLITE_OK;
}

void Connection::clearCache()
{
    // Both maps share ownership of the insert statements, so both must be emptied to release them.
    _inserts.clear();
    _cache.clear();
}

Statement& Connection::prepare(const QString& sql)
{
    // The exact SQL text is the key, so passing values as parameters lets one statement serve them
    // all. The returned reference is good only until clearCache().
    auto it = _cache.find(sql);
    if (it != _cache.end())
        return **it;
    if (_cache.size() >= kCacheLimit)
        clearCache();
    auto statement = std::make_shared<Statement>(_db, sql, _preparing);
    return **_cache.insert(sql, statement);
}

void Connection::noteWrites(const Statement& statement)
{
    if (statement.writtenTables().isEmpty())
        return;
    // Writes inside a transaction may still be rolled back, so they wait; outside one the
    // statement has already committed.
    QSet<QString>& into = _depth > 0 ? _pendingWrites : _committedWrites;
    for (const QString& table : statement.writtenTables())
        into.insert(table);
}

void Connection::afterStatement(const Statement& statement)
{
    // The tables are known from preparation, so a DELETE that matches no row still counts as a
    // write. A statement that throws never gets here.
    if (!statement.writtenTables().isEmpty() && !statement.isReadOnly())
        noteWrites(statement);
}

template <class Bind>
int Connection::executeWith(const QString& sql, Bind&& bind)
{
    return run(prepare(sql), std::forward<Bind>(bind));
}

template <class Bind>
int Connection::run(Statement& statement, Bind&& bind)
{
    // Read now, because clearCache() below destroys the statement. The inner block makes the guard
    // reset it first.
    const bool schema = statement.changesSchema();
    {
        StatementGuard guard{*this, statement};
        bind(statement);
        while (statement.step()) {
        }
        afterStatement(statement);
    }
    // SQLite counts only INSERT, UPDATE and DELETE here; after other statements this is still an
    // earlier number.
    const int changed = sqlite3_changes(_db);
    if (schema)
        clearCache();
    return changed;
}

int Connection::execute(const QString& sql, const SqlParams& params)
{
    return executeWith(sql, [&params](Statement& s) { s.bind(params); });
}

SqlRows Connection::select(const QString& sql, const SqlParams& params)
{
    Statement& statement = prepare(sql);
    SqlRows rows;
    {
        StatementGuard guard{*this, statement};
        statement.bind(params);
        while (statement.step())
            rows.push_back(statement.row());
        afterStatement(statement);
    }
    return rows;
}

void Connection::selectEach(const QString& sql, const SqlParams& params, const std::function<void(const SqlRow&)>& fn)
{
    Statement& statement = prepare(sql);
    // fn runs between two steps of this statement, so it must not run the same SQL text here: the
    // cache would return this very statement.
    StatementGuard guard{*this, statement};
    statement.bind(params);
    while (statement.step())
        fn(statement.row());
    afterStatement(statement);
}

void Connection::selectEachStep(const QString& sql, const SqlParams& params,
                                const std::function<void(const Statement&)>& fn)
{
    Statement& statement = prepare(sql);
    StatementGuard guard{*this, statement};
    statement.bind(params);
    while (statement.step())
        fn(statement);
    afterStatement(statement);
}

std::optional<SqlRow> Connection::selectOne(const QString& sql, const SqlParams& params)
{
    Statement& statement = prepare(sql);
    StatementGuard guard{*this, statement};
    statement.bind(params);
    if (!statement.step())
        return std::nullopt;
    SqlRow row = statement.row();
    afterStatement(statement);
    return row;
}

Statement& Connection::insertStatement(const TableInfo& table, const ColumnValues& values, InsertMode mode)
{
    // The present columns come in column order (rowid last), so one pass finds them.
    const auto& columns = table.columns();
    // Builds a cache key from the mode, the column count and one bit per present column. With the
    // first and third columns present, the low bits are 101, or 5.
    quint64 mask = (quint64(mode) << 60) | (quint64(columns.size() & 0x3f) << 52);
    size_t next = 0;
    for (const auto& [name, value] : values) {
        // The search never goes back, so order matters: for columns a, b, c, giving c and then a
        // runs off the end and throws.
        while (next < columns.size() && columns[next].sqlName != name)
            ++next;
        if (next == columns.size()) {
            if (name != QLatin1String("rowid"))
                throw DatabaseException(QStringLiteral("Table %1 has no column %2").arg(table.name(), name));
            mask |= quint64(1) << 59;
            break;
        }
        mask |= quint64(1) << next;
    }
    const auto key = std::make_pair(table.name(), mask);
    auto it = _inserts.constFind(key);
    if (it != _inserts.constEnd())
        return **it;

    QString sql;
    switch (mode) {
    case InsertMode::Insert:
    case InsertMode::Upsert:
        sql = QStringLiteral("INSERT INTO ");
        break;
    case InsertMode::InsertOrIgnore:
        sql = QStringLiteral("INSERT OR IGNORE INTO ");
        break;
    // REPLACE deletes the conflicting row, so columns not given lose their values; an upsert keeps
    // them.
    case InsertMode::InsertOrReplace:
        sql = QStringLiteral("INSERT OR REPLACE INTO ");
        break;
    }
    sql += TableInfo::quote(table.name());
    if (values.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names;
        QStringList marks;
        for (const auto& [name, value] : values) {
            names << TableInfo::quote(name);
            marks << QStringLiteral("?");
        }
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (mode == InsertMode::Upsert) {
        // Only a clash on the primary key turns into an update. Giving id and name, with id as the
        // key, yields ON CONFLICT (id) DO UPDATE SET name = excluded.name; giving id alone leaves
        // nothing to set, hence DO NOTHING.
        QStringList key;
        for (const auto& k : table.primaryKey())
            key << TableInfo::quote(k);
        QStringList sets;
        for (const auto& [name, value] : values) {
            if (!table.primaryKey().contains(name))
                sets << TableInfo::quote(name) + QStringLiteral(" = excluded.") + TableInfo::quote(name);
        }
        sql += QStringLiteral(" ON CONFLICT (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
        sql += sets.isEmpty() ? QStringLiteral(" DO NOTHING") : QStringLiteral(" DO UPDATE SET ") + sets.join(QStringLiteral(", "));
    }
    // Preparing can empty both maps, so the entry in _inserts is added only afterwards.
    prepare(sql);
    return **_inserts.insert(key, _cache.value(sql));
}

qint64 Connection::insertColumns(const TableInfo& table, const ColumnValues& values, InsertMode mode)
{
    run(insertStatement(table, values, mode), [&values](Statement& s) { s.bind(values); });
    return lastInsertRowId();
}

int Connection::updateColumns(const TableInfo& table, const ColumnValues& values, const QString& where,
                              const SqlParams& whereParams)
{
    // UPDATE needs at least one column to set, so an empty record runs no statement.
    if (values.empty())
        return 0;
    QStringList sets;
    for (const auto& [name, value] : values)
        sets << TableInfo::quote(name) + QStringLiteral(" = ?");
    QString sql = QStringLiteral("UPDATE ") + TableInfo::quote(table.name()) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    // A blank condition updates every row. The marks in SET come first, so the values are bound
    // before whereParams.
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return executeWith(sql, [&values, &whereParams](Statement& s) { s.bind(values, whereParams); });
}

void Connection::checkIntegrity(const QString& table, const std::vector<IntegrityFailure>& failures)
{
    if (!failures.empty())
        throw InvalidDataException(table, failures);
}

void Connection::executeRaw(const char* sql)
{
    // This path bypasses afterStatement(), so tables written by such SQL are not noted.
    char* error = nullptr;
    const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqliteException(sqlite3_extended_errcode(_db), message, QString::fromUtf8(sql));
    }
}

void Connection::begin()
{
    if (_depth == 0) {
        // IMMEDIATE takes the write lock at once, so a job that reads first cannot fail later on
        // getting it. _depth rises only after success.
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        _pendingWrites.clear();
    } else {
        // The name comes from the depth: the first nested begin() makes s1, the next s2, and
        // commit() releases them in reverse.
        executeRaw(QStringLiteral("SAVEPOINT s%1").arg(_depth).toUtf8().constData());
    }
    ++_depth;
}

void Connection::commit()
{
    if (_depth == 1) {
        // If COMMIT throws, _depth is still 1, so rollback() can end the transaction.
        execute(QStringLiteral("COMMIT"));
        _depth = 0;
        _committedWrites.unite(_pendingWrites);
        _pendingWrites.clear();
    } else {
        executeRaw(QStringLiteral("RELEASE s%1").arg(_depth - 1).toUtf8().constData());
        --_depth;
    }
}

void Connection::rollback()
{
    if (_depth == 1) {
        _depth = 0;
        _pendingWrites.clear();
        // A failed COMMIT or an error may already have ended the transaction.
        if (!sqlite3_get_autocommit(_db))
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if (_depth > 1) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow.
        // From depth 2 this ends s1 and returns to depth 1.
        --_depth;
        const QByteArray name = QStringLiteral("s%1").arg(_depth).toUtf8();
        sqlite3_exec(_db, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr, nullptr);
    }
}

int Connection::userVersion()
{
    const auto row = selectOne(QStringLiteral("PRAGMA user_version;"));
    return row ? int(row->value(0).toInteger()) : 0;
}

void Connection::setUserVersion(int version)
{
    // PRAGMA takes no parameters; the number is the schema's own constant.
    execute(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(_db);
}

QSet<QString> Connection::tablesReadBy(const QString& sql)
{
    // Preparing is enough to learn the tables; the query is not run.
    return prepare(sql).readTables();
}

QSet<QString> Connection::takeCommittedWrites()
{
    // Taking the set also empties it, so each write is reported once.
    return std::exchange(_committedWrites, {});
}

void Connection::notifyFollowers(const QSet<QString>& written)
{
    // A follower may register another one while it is told.
    const auto followers = _followers;
    for (const auto& entry : followers)
        entry.second->afterCommits(*this, written);
}

} // namespace varnoq
