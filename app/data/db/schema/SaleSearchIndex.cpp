#include "data/db/schema/SaleSearchIndex.h"

#include "varnoq_l10n/TextFold.h"
#include "data/db/engine/Connection.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>
#include <limits>

namespace varnoq {

namespace {

// The companion's own format; another one is made again. 2: the entries are
// folded by foldedText (format 1 lower-cased ASCII letters only).
constexpr int kFormat = 2;
// built_to of a whole index: every sale, also those still to come.
constexpr qint64 kAll = std::numeric_limits<qint64>::max();
// Characters of the search text that the index phrase uses: a longer text
// finds the same entries or fewer, and the caller checks the whole text.
constexpr int kPhraseChars = 48;

// The entry of the sale `s` (a table alias or new/old in a trigger).
QString entryOf(const char* s)
{
    return QStringLiteral("varnoq_fold(%1.id) || char(10) || varnoq_fold(%1.staff_name) || COALESCE((SELECT"
                          " group_concat(char(10) || varnoq_fold(i.name), '') FROM main.sale_items i"
                          " WHERE i.sale_id = %1.id), '')")
        .arg(QLatin1String(s));
}

// varnoq_fold(text): the text folded as foldedText folds it; NULL stays
// NULL. Text of ASCII only (nearly every id, name and staff name) is folded
// byte by byte into one buffer, as cheaply as SQLite's own lower().
void foldSql(sqlite3_context* context, int, sqlite3_value** argv)
{
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const int size = sqlite3_value_bytes(argv[0]);
    char* out = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(size) + 1));
    if (!out) {
        sqlite3_result_error_nomem(context);
        return;
    }
    for (int i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        if (c >= 0x80) {
            sqlite3_free(out);
            const QByteArray folded =
                foldedText(QString::fromUtf8(reinterpret_cast<const char*>(text), size)).toUtf8();
            sqlite3_result_text64(context, folded.constData(), sqlite3_uint64(folded.size()), SQLITE_TRANSIENT,
                                  SQLITE_UTF8);
            return;
        }
        out[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : char(c);
    }
    out[size] = '\0';
    sqlite3_result_text(context, out, size, sqlite3_free);
}

// The companion's tables. sale_text_state holds how far the build got
// (built_to: sales up to that rowid are indexed) and, for the check at
// open, the row counts and highest rowids of sales and sale_items as the
// companion saw them.
const char* const kCreate[] = {
    "CREATE VIRTUAL TABLE search.sale_text USING fts5(body, tokenize = 'trigram')",
    "CREATE TABLE search.sale_text_state (id INTEGER PRIMARY KEY CHECK (id = 1), built_to INTEGER NOT NULL,"
    " sales INTEGER NOT NULL, sales_max INTEGER NOT NULL, lines INTEGER NOT NULL, lines_max INTEGER NOT NULL)",
    "INSERT INTO search.sale_text_state VALUES (1, 0, -1, -1, -1, -1)",
};

// The triggers only note, in temporary tables of this connection, which
// sales a statement touched (new, changed or deleted, or whose lines
// changed) and how the row counts moved; the notes commit or roll back with
// the store's transaction, and afterCommits makes the entries of the noted
// sales again once it committed. Statements inside triggers name the notes
// without their database (SQLite allows no other).
const char* const kNotes[] = {
    "CREATE TEMP TABLE IF NOT EXISTS varnoq_search_touched (sale INTEGER PRIMARY KEY)",
    "CREATE TEMP TABLE IF NOT EXISTS varnoq_search_moved (id INTEGER PRIMARY KEY CHECK (id = 1),"
    " sales INTEGER NOT NULL, sales_max INTEGER NOT NULL, lines INTEGER NOT NULL, lines_max INTEGER NOT NULL)",
    "INSERT OR IGNORE INTO temp.varnoq_search_moved VALUES (1, 0, 0, 0, 0)",
};

#define VARNOQ_TOUCH_SALE_OF(row) \
    " INSERT OR IGNORE INTO varnoq_search_touched SELECT rowid FROM main.sales WHERE id = " row ".sale_id;"
const char* const kTriggers[] = {
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_search_sale_added AFTER INSERT ON main.sales BEGIN"
    " INSERT OR IGNORE INTO varnoq_search_touched VALUES (new.rowid);"
    " UPDATE varnoq_search_moved SET sales = sales + 1, sales_max = max(sales_max, new.rowid); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_search_sale_removed AFTER DELETE ON main.sales BEGIN"
    " INSERT OR IGNORE INTO varnoq_search_touched VALUES (old.rowid);"
    " UPDATE varnoq_search_moved SET sales = sales - 1; END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_search_sale_changed AFTER UPDATE OF id, staff_name ON main.sales BEGIN"
    " INSERT OR IGNORE INTO varnoq_search_touched VALUES (new.rowid); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_search_line_added AFTER INSERT ON main.sale_items BEGIN"
    VARNOQ_TOUCH_SALE_OF("new")
    " UPDATE varnoq_search_moved SET lines = lines + 1, lines_max = max(lines_max, new.rowid); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_search_line_removed AFTER DELETE ON main.sale_items BEGIN"
    VARNOQ_TOUCH_SALE_OF("old")
    " UPDATE varnoq_search_moved SET lines = lines - 1; END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_search_line_changed AFTER UPDATE OF sale_id, name ON main.sale_items"
    " BEGIN" VARNOQ_TOUCH_SALE_OF("old") VARNOQ_TOUCH_SALE_OF("new") " END",
};
#undef VARNOQ_TOUCH_SALE_OF

const char* const kTriggerNames[] = {"varnoq_search_sale_added", "varnoq_search_sale_removed",
                                     "varnoq_search_sale_changed", "varnoq_search_line_added",
                                     "varnoq_search_line_removed", "varnoq_search_line_changed"};

const QString kStoreCounts = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM main.sales) AS sales, (SELECT COALESCE(MAX(rowid), 0) FROM main.sales) AS sales_max,"
    " (SELECT COUNT(*) FROM main.sale_items) AS lines,"
    " (SELECT COALESCE(MAX(rowid), 0) FROM main.sale_items) AS lines_max");

bool attached(Connection& c)
{
    return c.selectOne(QStringLiteral("SELECT 1 AS found FROM pragma_database_list WHERE name = 'search'")).has_value();
}

// Leaves the store connection as it was without the index.
void takeDown(Connection& c)
{
    sqlite3_wal_hook(c.handle(), nullptr, nullptr);
    for (const char* name : kTriggerNames) {
        try {
            c.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(name)));
        } catch (...) {
        }
    }
    try {
        if (attached(c))
            c.execute(QStringLiteral("DETACH DATABASE search"));
    } catch (...) {
    }
}

} // namespace

const QString& SaleSearchIndex::fileSuffix()
{
    static const QString suffix = QStringLiteral(".search");
    return suffix;
}

std::shared_ptr<SaleSearchIndex> SaleSearchIndex::of(Connection& connection)
{
    return connection.follower<SaleSearchIndex>(QStringLiteral("sale search index"),
                                                [] { return std::make_shared<SaleSearchIndex>(); });
}

void SaleSearchIndex::registerFold(Connection& connection)
{
    registerFold(connection.handle());
}

void SaleSearchIndex::registerFold(sqlite3* db)
{
    sqlite3_create_function_v2(db, "varnoq_fold", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &foldSql, nullptr,
                               nullptr, nullptr);
}

void SaleSearchIndex::open(Connection& connection)
{
    // The search compares folded text with or without the index.
    registerFold(connection);
    const auto index = of(connection);
    const char* store = sqlite3_db_filename(connection.handle(), "main");
    const bool onDisk = store && *store;
    const QString file = onDisk ? QString::fromUtf8(store) + fileSuffix() : QStringLiteral(":memory:");
    try {
        index->setUp(connection, file);
        return;
    } catch (...) {
        takeDown(connection);
    }
    // An unreadable companion is only a copy: start it over.
    try {
        if (onDisk) {
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                          QStringLiteral("-journal")})
                QFile::remove(file + suffix);
        }
        index->setUp(connection, file);
    } catch (...) {
        takeDown(connection);
        index->_state = State::off;
    }
}

void SaleSearchIndex::setUp(Connection& c, const QString& file)
{
    _state = State::off;
    c.execute(QStringLiteral("ATTACH DATABASE ? AS search"), {file});
    // Its own log and lighter syncing: the store file's commit never
    // waits for it, and the check at open catches what a crash loses.
    c.select(QStringLiteral("PRAGMA search.journal_mode = WAL"));
    c.execute(QStringLiteral("PRAGMA search.synchronous = NORMAL"));
    // Rows that INSERT OR REPLACE deletes fire delete triggers only so.
    c.execute(QStringLiteral("PRAGMA recursive_triggers = ON"));
    // The log's checkpoints are the idle work's (see checkpointPages); this
    // takes the place of SQLite's own, which ran at the end of a commit.
    sqlite3_wal_hook(c.handle(), &SaleSearchIndex::onLogCommit, this);
    _hooked = c.handle();

    const qint64 format = c.selectOne(QStringLiteral("PRAGMA search.user_version"))->value(0).toInteger();
    bool fresh = false;
    if (format != kFormat) {
        c.transaction([](Connection& t) {
            t.execute(QStringLiteral("DROP TABLE IF EXISTS search.sale_text"));
            t.execute(QStringLiteral("DROP TABLE IF EXISTS search.sale_text_state"));
            for (const char* statement : kCreate)
                t.execute(QString::fromLatin1(statement));
            t.execute(QStringLiteral("PRAGMA search.user_version = %1").arg(kFormat));
        });
        fresh = true;
    }
    for (const char* statement : kNotes)
        c.execute(QString::fromLatin1(statement));
    for (const char* trigger : kTriggers)
        c.execute(QString::fromLatin1(trigger));
    if (fresh) {
        rebuild(c);
    } else {
        _state = State::checking;
        scheduleWork(c);
    }
}

SaleSearchIndex::~SaleSearchIndex()
{
    // The connection outlives its followers.
    if (_hooked)
        sqlite3_wal_hook(_hooked, nullptr, nullptr);
}

int SaleSearchIndex::onLogCommit(void* self, sqlite3*, const char* name, int pages)
{
    if (name && std::strcmp(name, "search") == 0)
        static_cast<SaleSearchIndex*>(self)->_logPages = pages;
    return SQLITE_OK;
}

void SaleSearchIndex::checkpoint(Connection& c)
{
    int rc = SQLITE_OK;
    const auto copy = [&] {
        rc = sqlite3_wal_checkpoint_v2(c.handle(), "search", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    };
    if (_stoppedCheckpoints >= forcedCheckpoints) {
        copyLog(c);
        return;
    }
    if (!c.yieldingToJobs(copy))
        rc = SQLITE_INTERRUPT;
    if (rc == SQLITE_INTERRUPT) {
        ++_stoppedCheckpoints;
        return;
    }
    // Done, or failed for good: either way not tried again until the log
    // has grown by another checkpointPages.
    _stoppedCheckpoints = 0;
    _logPages = 0;
}

void SaleSearchIndex::copyLog(Connection& c)
{
    // Done, or failed for good: either way not tried again until the log
    // has grown by another checkpointPages.
    sqlite3_wal_checkpoint_v2(c.handle(), "search", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    _stoppedCheckpoints = 0;
    _logPages = 0;
}

void SaleSearchIndex::scheduleWork(Connection& c)
{
    std::weak_ptr<SaleSearchIndex> self = of(c);
    c.setIdleWork([self](Connection& connection) {
        const auto index = self.lock();
        return index && index->step(connection);
    });
}

void SaleSearchIndex::rebuild(Connection& c)
{
    c.transaction([](Connection& t) {
        // Dropping the table is far quicker than deleting each entry.
        t.execute(QStringLiteral("DROP TABLE search.sale_text"));
        t.execute(QString::fromLatin1(kCreate[0]));
        t.execute(QStringLiteral("UPDATE search.sale_text_state SET built_to = 0, sales = n.sales,"
                                 " sales_max = n.sales_max, lines = n.lines, lines_max = n.lines_max FROM (")
                  + kStoreCounts + QStringLiteral(") AS n"));
    });
    _state = State::building;
    scheduleWork(c);
}

void SaleSearchIndex::afterCommits(Connection& c, const QSet<QString>& written) noexcept
{
    if (_state == State::off)
        return;
    if (!(written.contains(QStringLiteral("sales")) || written.contains(QStringLiteral("sale_items")))) {
        if (_logPages >= logPagesLimit) // the build's slices fill it too
            copyLog(c);
        return;
    }
    try {
        c.transaction([](Connection& t) {
            // Two statements for all the noted sales, not two per sale:
            // FTS5 writes out the entries it holds in memory at every
            // statement of a transaction that touched it, so a statement
            // per sale made a segment per sale (most of the cost of
            // applying a pulled page of sales).
            t.execute(QStringLiteral("DELETE FROM search.sale_text"
                                     " WHERE rowid IN (SELECT sale FROM temp.varnoq_search_touched)"));
            t.execute(QStringLiteral("INSERT INTO search.sale_text (rowid, body) SELECT s.rowid, %1"
                                     " FROM temp.varnoq_search_touched n JOIN main.sales s ON s.rowid = n.sale"
                                     " WHERE s.rowid <= (SELECT built_to FROM search.sale_text_state)"
                                     " ORDER BY s.rowid")
                          .arg(entryOf("s")));
            t.execute(QStringLiteral("UPDATE search.sale_text_state SET sales = sale_text_state.sales + m.sales,"
                                     " sales_max = max(sale_text_state.sales_max, m.sales_max),"
                                     " lines = sale_text_state.lines + m.lines,"
                                     " lines_max = max(sale_text_state.lines_max, m.lines_max)"
                                     " FROM temp.varnoq_search_moved m"));
            t.execute(QStringLiteral("DELETE FROM temp.varnoq_search_touched"));
            t.execute(QStringLiteral("UPDATE temp.varnoq_search_moved SET sales = 0, sales_max = 0, lines = 0,"
                                     " lines_max = 0"));
        });
        if (_logPages >= logPagesLimit)
            copyLog(c);
        else if (checkpointDue() && !c.hasIdleWork())
            scheduleWork(c);
    } catch (...) {
        // The search reads the sales as before; the next open builds the
        // index again (its counts no longer match).
        takeDown(c);
        _state = State::off;
    }
}

bool SaleSearchIndex::inStep(Connection& c)
{
    const auto row = c.selectOne(
        QStringLiteral("SELECT n.sales = x.sales AND n.sales_max = x.sales_max AND n.lines = x.lines"
                       " AND n.lines_max = x.lines_max AS same FROM (")
        + kStoreCounts + QStringLiteral(") AS n, search.sale_text_state x"));
    return row && row->integer(u"same") == 1;
}

bool SaleSearchIndex::step(Connection& c)
{
    if (_state != State::off && checkpointDue()) {
        checkpoint(c);
        return true; // the next step sees what else remains
    }
    const bool more = buildStep(c);
    return more || (_state != State::off && checkpointDue());
}

bool SaleSearchIndex::buildStep(Connection& c)
{
    try {
        if (_state == State::checking) {
            if (!inStep(c)) {
                rebuild(c);
                return true;
            }
            const qint64 builtTo =
                c.selectOne(QStringLiteral("SELECT built_to FROM search.sale_text_state"))->integer(u"built_to");
            _state = builtTo == kAll ? State::ready : State::building;
            return _state == State::building;
        }
        if (_state != State::building)
            return false;
        const bool done = c.transaction([](Connection& t) {
            const qint64 from =
                t.selectOne(QStringLiteral("SELECT built_to FROM search.sale_text_state"))->integer(u"built_to");
            const auto upto = t.selectOne(QStringLiteral("SELECT MAX(rowid) AS upto FROM (SELECT rowid FROM main.sales"
                                                         " WHERE rowid > ? ORDER BY rowid LIMIT ?)"),
                                          {from, sliceSales})
                                  ->value(u"upto");
            if (upto.isNull()) {
                t.execute(QStringLiteral("UPDATE search.sale_text_state SET built_to = ?"), {kAll});
                return true;
            }
            t.execute(QStringLiteral("INSERT INTO search.sale_text (rowid, body) SELECT s.rowid, %1"
                                     " FROM main.sales s WHERE s.rowid > ? AND s.rowid <= ?")
                          .arg(entryOf("s")),
                      {from, upto});
            t.execute(QStringLiteral("UPDATE search.sale_text_state SET built_to = ?"), {upto});
            return false;
        });
        if (done)
            _state = State::ready;
        return !done;
    } catch (...) {
        // The search reads the sales as before; the next open tries again.
        takeDown(c);
        _state = State::off;
        return false;
    }
}

QString SaleSearchIndex::matchOf(const QString& text)
{
    // A NUL would end the phrase early where FTS5 reads it.
    if (text.contains(QLatin1Char('\n')) || text.contains(QChar(u'\0')))
        return {};
    const QList<uint> chars = text.toUcs4();
    if (chars.size() < 3)
        return {};
    QString phrase = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()),
                                       std::min<qsizetype>(chars.size(), kPhraseChars));
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}

} // namespace varnoq
