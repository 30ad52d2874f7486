/*
 * Keeps the stock of each product in memory as a running total of the stock_movements ledger.
 * Temporary triggers note the changes to the ledger; ensureRead sums the whole ledger once, and
 * from then on afterCommits has drain apply the notes and tell the subscribers what was touched.
 * Products with odd quantities or overflowing sums are summed again by recompute rather than
 * adjusted. Notes are taken only outside a transaction, so a rollback removes them together with
 * the writes they describe. When a drain after a commit fails, the totals count as unread and the
 * next ensureRead starts over.
 */
#include "data/db/StockTotals.h"

#include "core/Amounts.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/DatabaseException.h"
#include "data/db/engine/SqliteException.h"

#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <thread>

namespace varnoq {

namespace {

const QString kStockMovements = QStringLiteral("stock_movements");

// The notes of the temporary triggers: one row per movement row inserted
// (sign 1) or deleted (sign -1); a row whose product or quantity changes is
// both. `link` tells a movement of a goods receipt (1) or of a stock count
// (2), whose other changes (e.g. synced) get a note without a product.
#define VARNOQ_LINK(row) "(" row ".incoming_id IS NOT NULL) + 2 * (" row ".opname_id IS NOT NULL)"
// Temporary triggers belong to one connection, so writes through another leave no note here. IS
// NOT also catches a change to or from NULL. Moving a movement of 5 from product A to B notes (A,
// 5, -1) and (B, 5, 1). The last trigger joins the old and new link bits, so a movement that loses
// its link is still reported.
const char* const kSetUp[] = {
    "CREATE TEMP TABLE IF NOT EXISTS varnoq_stock_changes"
    " (product_id, quantity, sign INTEGER NOT NULL, link INTEGER NOT NULL)",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_stock_inserted AFTER INSERT ON stock_movements BEGIN"
    " INSERT INTO varnoq_stock_changes VALUES (new.product_id, new.quantity, 1, " VARNOQ_LINK("new") "); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_stock_deleted AFTER DELETE ON stock_movements BEGIN"
    " INSERT INTO varnoq_stock_changes VALUES (old.product_id, old.quantity, -1, " VARNOQ_LINK("old") "); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_stock_moved AFTER UPDATE OF product_id, quantity ON stock_movements"
    " WHEN old.product_id IS NOT new.product_id OR old.quantity IS NOT new.quantity BEGIN"
    " INSERT INTO varnoq_stock_changes VALUES (old.product_id, old.quantity, -1, " VARNOQ_LINK("old") ");"
    " INSERT INTO varnoq_stock_changes VALUES (new.product_id, new.quantity, 1, " VARNOQ_LINK("new") "); END",
    "CREATE TEMP TRIGGER IF NOT EXISTS varnoq_stock_linked AFTER UPDATE ON stock_movements"
    " WHEN " VARNOQ_LINK("old") " + " VARNOQ_LINK("new") " > 0 BEGIN"
    " INSERT INTO varnoq_stock_changes VALUES (NULL, NULL, 0, (" VARNOQ_LINK("old") ") | (" VARNOQ_LINK("new") ")); END",
    // The rows that INSERT OR REPLACE deletes fire delete triggers only so.
    "PRAGMA recursive_triggers = ON",
};
#undef VARNOQ_LINK

// Call it before anything else uses the handle, since the next SQLite call may replace the error
// code and message.
[[noreturn]] void fail(sqlite3* db, int rc)
{
    throw SqliteException(sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc,
                          QString::fromUtf8(sqlite3_errmsg(db)));
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        // A failed prepare leaves the statement null, and finalizing null does nothing.
        sqlite3_finalize(statement);
        fail(db, rc);
    }
    return statement;
}

// Finalizes a statement of the ledger readers when they leave it.
struct Finalize
{
    sqlite3_stmt* statement;
    ~Finalize() { sqlite3_finalize(statement); }
};

// The view points into SQLite's own buffer, which lasts only until the statement is stepped, reset
// or finalized, so an id that is kept must be copied. The text is fetched before the byte count so
// that the count is that of the UTF-8 form.
std::string_view textOf(sqlite3_stmt* statement, int column)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {data ? data : "", size_t(sqlite3_column_bytes(statement, column))};
}

} // namespace

std::shared_ptr<StockTotals> StockTotals::of(Connection& connection)
{
    return connection.follower<StockTotals>(QStringLiteral("stock totals"),
                                            [&connection] { return std::make_shared<StockTotals>(connection); });
}

StockTotals::StockTotals(Connection& connection) : _db(connection.handle())
{
    // The notes table must exist before the two statements below are prepared, as they name it.
    for (const char* sql : kSetUp)
        connection.execute(QString::fromLatin1(sql));
    _changes = prepare(_db, "SELECT product_id, quantity, sign, link FROM temp.varnoq_stock_changes");
    _clear = prepare(_db, "DELETE FROM temp.varnoq_stock_changes");
}

StockTotals::~StockTotals()
{
    sqlite3_finalize(_changes);
    sqlite3_finalize(_clear);
}

// The caller owns the set: the list holds it weakly, and drain drops the entry once the caller has
// let go. drain only adds to the set; emptying it is left to the holder.
std::shared_ptr<StockTotals::Touched> StockTotals::subscribe()
{
    auto set = std::make_shared<Touched>();
    _subscribers.push_back(set);
    return set;
}

// 0 stands for a product without movements, but also for one whose integers overflowed;
// checkedTotal tells the two apart.
qint64 StockTotals::total(std::string_view productId) const
{
    const auto it = _totals.find(productId);
    return it == _totals.end() ? 0 : it->second;
}

std::optional<qint64> StockTotals::checkedTotal(std::string_view productId) const
{
    // Only overflowed sums are refused here; a product in _odd still gives the total that SQLite's
    // SUM led to.
    if (_unreadable.contains(productId))
        return std::nullopt;
    const qint64 stock = total(productId);
    if (!amountAdmissible(stock))
        return std::nullopt;
    return stock;
}

void StockTotals::add(Partial& into, std::string_view id, qint64 quantity)
{
    auto it = into.totals.find(id);
    if (it == into.totals.end())
        it = into.totals.emplace(std::string(id), 0).first;
    // On overflow the wrapped sum is stored, which is harmless because an id in odd gets its total
    // replaced by recompute.
    if (__builtin_add_overflow(it->second, quantity, &it->second))
        into.odd.emplace(id);
}

void StockTotals::scan(sqlite3* db, std::optional<std::pair<qint64, qint64>> rowids, Partial& into)
{
    sqlite3_stmt* statement =
        prepare(db, rowids ? "SELECT product_id, quantity FROM stock_movements WHERE rowid BETWEEN ? AND ?"
                           : "SELECT product_id, quantity FROM stock_movements");
    // Finalizes the statement when fail throws as well; the error is read before the unwinding
    // gets here.
    Finalize finalize{statement};
    if (rowids) {
        // Both ends are inclusive, so ranges read side by side must not share a rowid.
        sqlite3_bind_int64(statement, 1, rowids->first);
        sqlite3_bind_int64(statement, 2, rowids->second);
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // A product id that is not text matches no product.
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT)
            continue;
        const std::string_view id = textOf(statement, 0);
        switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER:
            add(into, id, sqlite3_column_int64(statement, 1));
            break;
        case SQLITE_NULL:
            add(into, id, 0); // SUM skips it
            break;
        default:
            // A real, text or blob is not added here; the entry in odd makes recompute sum the
            // product.
            add(into, id, 0);
            into.odd.emplace(id);
            break;
        }
    }
    if (rc != SQLITE_DONE)
        fail(db, rc);
}

// Runs meanwhile once, unless a check or read before it throws: at once when the totals are there,
// beside the helper threads, or ahead of a plain scan. If it throws, nothing is stored and the
// totals stay unread.
void StockTotals::ensureRead(Connection& connection, const std::function<void()>& meanwhile)
{
    const auto runMeanwhile = [&meanwhile] {
        if (meanwhile)
            meanwhile();
    };
    if (_read) {
        runMeanwhile();
        return;
    }
    // Inside a transaction the ledger holds writes that may still be undone.
    if (!sqlite3_get_autocommit(_db))
        throw DatabaseException(QStringLiteral("The stock totals cannot be read inside an open transaction"));
    // A note left over would be counted twice: a +5 already in the ledger would be added again by
    // the next drain.
    drain(connection); // notes from before the read are part of it

    const auto bounds = connection.selectOne(
        QStringLiteral("SELECT COALESCE(MIN(rowid), 0) AS low, COALESCE(MAX(rowid), -1) AS high FROM stock_movements"));
    // An empty ledger gives 0 and -1, so the width high - low + 1 is 0. Gaps in the rowids count
    // too, so the width is an upper limit of the rows, not their number.
    const qint64 low = bounds->integer(u"low");
    const qint64 high = bounds->integer(u"high");
    const char* file = sqlite3_db_filename(_db, "main");
    const bool onDisk = file && *file;
    // A database in memory has no file for a helper to open. One thread is left for meanwhile: 8
    // ideal threads give 7, cut to 4 helpers, and 1 gives 0, raised to 1.
    const int helpers =
        onDisk && high - low + 1 >= kParallelReadRows ? std::clamp(QThread::idealThreadCount() - 1, 1, 4) : 0;

    // Each helper fills its own part, so no locking is needed; without helpers the plain scan uses
    // the single part.
    std::vector<Partial> parts(static_cast<size_t>(std::max(helpers, 1)));
    bool done = false;
    if (helpers > 0) {
        // No other job runs meanwhile, so the helpers' own read-only
        // connections see exactly what this connection has committed.
        const std::string path(file);
        std::vector<std::exception_ptr> errors(static_cast<size_t>(helpers));
        std::vector<std::thread> threads;
        // Rounded up so that the ranges reach high. Rowids 1 to 10 with 4 helpers give a span of
        // 3: 1-3, 4-6, 7-9 and 10-10. A range that starts past high matches nothing.
        const qint64 span = (high - low + 1 + helpers - 1) / helpers;
        for (int i = 0; i < helpers; ++i) {
            const qint64 from = low + span * i;
            const qint64 to = std::min(high, from + span - 1);
            // i, from and to are copied because the loop moves on; the vectors are shared by
            // reference and must not be resized before the joins.
            threads.emplace_back([&path, &parts, &errors, i, from, to] {
                sqlite3* reader = nullptr;
                try {
                    if (sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
                        SQLITE_OK)
                        fail(reader, SQLITE_CANTOPEN);
                    sqlite3_busy_timeout(reader, 5000);
                    scan(reader, std::make_pair(from, to), parts[size_t(i)]);
                } catch (...) {
                    // An exception that left the thread would end the process, so it is kept for
                    // the check after the joins.
                    errors[size_t(i)] = std::current_exception();
                }
                // SQLite wants the handle closed even when opening it failed; a null handle is
                // ignored.
                sqlite3_close_v2(reader);
            });
        }
        // Held back until the threads are joined: they still use the locals of this method, and
        // destroying a joinable thread ends the process.
        std::exception_ptr failure;
        try {
            runMeanwhile();
        } catch (...) {
            failure = std::current_exception();
        }
        for (auto& thread : threads)
            thread.join();
        if (failure)
            std::rethrow_exception(failure);
        // A helper's error is not passed on. One failure discards all parts, so that no half-read
        // range is counted, and this connection reads the whole ledger itself.
        done = std::none_of(errors.begin(), errors.end(), [](const auto& e) { return bool(e); });
        if (!done)
            parts.assign(1, Partial{});
    } else {
        runMeanwhile();
    }
    if (!done)
        scan(_db, std::nullopt, parts[0]);

    Partial merged = std::move(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        // Adding the parts can overflow as well, and add then puts the id into merged.odd. A part
        // may also overflow although the full sum fits; recompute settles both cases.
        for (const auto& [id, quantity] : parts[i].totals)
            add(merged, id, quantity);
        merged.odd.insert(parts[i].odd.begin(), parts[i].odd.end());
    }
    _totals = std::move(merged.totals);
    _odd.clear();
    _unreadable.clear();
    // The sets are emptied first because recompute fills them only for the ids it gets. _read is
    // set last, so an exception here leads to a fresh read.
    recompute(connection, merged.odd);
    _read = true;
    ++_generation;
}

// Nulls are skipped. Any other quantity that is not an integer sets odd and is left out, so with
// odd set the sum covers only part of the movements.
LedgerSum ledgerSumOf(Connection& connection, const QString& productId)
{
    CheckedSum sum;
    bool odd = false;
    connection.selectEach(QStringLiteral("SELECT quantity FROM stock_movements WHERE product_id = ?"), {productId},
                          [&](const SqlRow& row) {
                              const SqlValue& quantity = row.value(0);
                              if (quantity.kind() == SqlValue::Kind::Integer)
                                  sum.add(quantity.toInteger());
                              else if (!quantity.isNull())
                                  odd = true;
                          });
    return LedgerSum{sum.value(), odd};
}

// Takes the totals anew from the ledger and leaves each id in at most one of _odd and _unreadable.
// ids must not be one of these two sets, since the loop changes them.
void StockTotals::recompute(Connection& connection, const IdSet& ids)
{
    for (const auto& id : ids) {
        const QString productId = QString::fromUtf8(id.data(), qsizetype(id.size()));
        const LedgerSum sum = ledgerSumOf(connection, productId);
        if (!sum.odd) {
            _odd.erase(id);
            if (sum.integers) {
                _totals[id] = *sum.integers;
                _unreadable.erase(id);
            } else {
                // The 0 is only a placeholder; _unreadable makes checkedTotal give nullopt for it.
                _totals[id] = 0;
                _unreadable.insert(id);
            }
            continue;
        }
        _unreadable.erase(id);
        const auto row = connection.selectOne(
            QStringLiteral("SELECT SUM(quantity) AS stock, SUM(typeof(quantity) NOT IN ('integer', 'null')) AS odd"
                           " FROM stock_movements WHERE product_id = ?"),
            {productId});
        // The same reading as the plain query's: the SUM, 0 when there is none.
        const auto& stock = row->value(u"stock");
        _totals[id] = stock.isNull() ? 0 : stock.toInteger();
        // The count is NULL when the product has no movements, hence the fallback to 0.
        if (row->optionalInteger(u"odd").value_or(0) > 0)
            _odd.insert(id);
        else
            _odd.erase(id);
    }
}

void StockTotals::afterCommits(Connection& connection, const QSet<QString>& written) noexcept
{
    // _drainPending covers notes that had to wait for an open transaction: a later call must take
    // them even if it names only other tables.
    if (!written.contains(kStockMovements) && !_drainPending)
        return;
    try {
        drain(connection);
    } catch (...) {
        // Read the whole ledger again at the next use.
        _read = false;
        // The failure may have left either statement half-way, and a statement must be reset
        // before it is stepped anew. The notes can go because the next read takes the ledger as it
        // stands.
        sqlite3_reset(_changes);
        sqlite3_reset(_clear);
        sqlite3_step(_clear);
        sqlite3_reset(_clear);
    }
}

void StockTotals::drain(Connection& connection)
{
    // The notes of an open transaction wait for its end.
    if (!sqlite3_get_autocommit(_db)) {
        _drainPending = true;
        return;
    }
    _drainPending = false;
    Touched touched;
    IdSet again;
    int rc;
    while ((rc = sqlite3_step(_changes)) == SQLITE_ROW) {
        const qint64 link = sqlite3_column_int64(_changes, 3);
        // A link of 3 sets both flags. Notes without a product serve only these flags and are
        // skipped just below.
        touched.incoming = touched.incoming || (link & 1);
        touched.opname = touched.opname || (link & 2);
        if (sqlite3_column_type(_changes, 0) != SQLITE_TEXT)
            continue;
        const std::string_view id = textOf(_changes, 0);
        // Recorded even before the first read, so subscribers hear of changes whether or not the
        // totals are in use.
        touched.products.emplace(id);
        if (!_read)
            continue; // the first read takes the ledger as it is
        const int type = sqlite3_column_type(_changes, 1);
        if (type == SQLITE_NULL)
            continue;
        // A single step cannot correct such a product: deleting the row that caused an overflow
        // may make the sum readable again, which only the ledger shows.
        if (type != SQLITE_INTEGER || _odd.contains(id) || _unreadable.contains(id)) {
            again.emplace(id);
            continue;
        }
        const qint64 quantity = sqlite3_column_int64(_changes, 1);
        auto it = _totals.find(id);
        if (it == _totals.end())
            it = _totals.emplace(std::string(id), 0).first;
        // A quantity changed from 5 to 3 leaves -5 and +3, taking a total of 12 to 7 and then to
        // 10. An overflow on the way stores a wrapped value, which recompute replaces.
        const bool overflow = sqlite3_column_int64(_changes, 2) < 0
                                  ? __builtin_sub_overflow(it->second, quantity, &it->second)
                                  : __builtin_add_overflow(it->second, quantity, &it->second);
        if (overflow)
            again.emplace(id);
    }
    // Ends the read before the notes are deleted and readies the statement for the next drain; rc
    // still holds the result of the last step.
    sqlite3_reset(_changes);
    if (rc != SQLITE_DONE)
        fail(_db, rc);
    rc = sqlite3_step(_clear);
    sqlite3_reset(_clear);
    if (rc != SQLITE_DONE)
        fail(_db, rc);
    if (touched.products.empty() && !touched.incoming && !touched.opname)
        return;
    // Done before the subscribers are told, so that they find finished totals.
    if (_read)
        recompute(connection, again);
    std::erase_if(_subscribers, [](const auto& subscriber) { return subscriber.expired(); });
    for (const auto& weak : _subscribers) {
        if (auto subscriber = weak.lock()) {
            // Merged into what the set already holds, so several commits add up until the holder
            // empties it.
            subscriber->products.insert(touched.products.begin(), touched.products.end());
            subscriber->incoming = subscriber->incoming || touched.incoming;
            subscriber->opname = subscriber->opname || touched.opname;
        }
    }
}

} // namespace varnoq
