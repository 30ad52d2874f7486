#pragma once

#include "data/db/engine/CommitFollower.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace varnoq {

class Connection;

// One product's ledger summed in C++: SQLite's SUM fails its whole
// statement when integers leave 64 bits. The sum of the integer quantities
// (none when it leaves 64 bits) and whether a quantity of another kind was
// met (only plain SQL stores one; the caller then leaves it to SQLite).
struct LedgerSum
{
    std::optional<qint64> integers;
    bool odd = false;
};
LedgerSum ledgerSumOf(Connection& connection, const QString& productId);

// The stock on hand of every product of one store database, kept on its
// worker for the live stock views: the sum of each product's
// stock_movements, read from the ledger once, then moved by exactly the
// movements that each commit inserts, deletes or changes, whoever writes
// them (checkout, void, the stock writes, import undo, applied sync data,
// plain SQL). Temporary triggers of the worker's connection note those rows
// (and every other change of a movement row)
// in a temporary table, so a write that is rolled back (a transaction, a
// savepoint or one failed statement) takes its note with it; after every
// job the notes are applied and cleared. Product ids are kept as their
// UTF-8 bytes.
//
// A movement whose quantity is not an integer (only plain SQL can store
// one) makes that product's total the ledger's own SUM again, as the plain
// query would give it. A sum that leaves 64 bits (movements stored before
// the amount bound, a faulty peer's) makes that product's total unreadable,
// read again at each change; every other product keeps its total.
class StockTotals : public CommitFollower
{
public:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    using IdSet = std::unordered_set<std::string, Hash, std::equal_to<>>;
    using Totals = std::unordered_map<std::string, qint64, Hash, std::equal_to<>>;

    // What the commits since the holder last cleared it did to the ledger.
    struct Touched
    {
        IdSet products; // whose movements were inserted, deleted or changed
        bool incoming = false; // a movement of a goods receipt
        bool opname = false; // a movement of a stock count

        void clear()
        {
            products.clear();
            incoming = false;
            opname = false;
        }
    };

    // The totals of the connection's database, made (with their triggers)
    // on first use; on the worker.
    static std::shared_ptr<StockTotals> of(Connection& connection);

    explicit StockTotals(Connection& connection);
    ~StockTotals() override;
    StockTotals(const StockTotals&) = delete;
    StockTotals& operator=(const StockTotals&) = delete;

    // Reads every total from the ledger unless that was done already,
    // running meanwhile() on this thread: while helper threads read a store
    // file, or before the ledger is read here (a database in memory, a
    // small ledger). Fails inside an open transaction.
    void ensureRead(Connection& connection, const std::function<void()>& meanwhile = {});
    // A product's stock on hand: 0 without movements.
    qint64 total(std::string_view productId) const;
    // The same; nothing when it cannot be read: beyond 64 bits, or beyond the
    // amount bound (core/Amounts.h) that no real stock on hand reaches.
    std::optional<qint64> checkedTotal(std::string_view productId) const;
    // Changes whenever every total was read again.
    quint64 generation() const { return _generation; }
    // A record of what later commits do to the ledger, kept up to date
    // until the holder lets it go.
    std::shared_ptr<Touched> subscribe();

    void afterCommits(Connection& connection, const QSet<QString>& written) noexcept override;

    // Ledger rows from which the first read is shared out to helper threads.
    static constexpr qint64 kParallelReadRows = 4096;

private:
    struct Partial
    {
        Totals totals;
        IdSet odd;
    };

    void drain(Connection& connection);
    void recompute(Connection& connection, const IdSet& ids);
    static void scan(sqlite3* db, std::optional<std::pair<qint64, qint64>> rowids, Partial& into);
    static void add(Partial& into, std::string_view id, qint64 quantity);

    sqlite3* _db;
    sqlite3_stmt* _changes = nullptr;
    sqlite3_stmt* _clear = nullptr;
    Totals _totals;
    IdSet _odd; // products whose total is the ledger's SUM, read again at each change
    IdSet _unreadable; // products whose total leaves 64 bits, read again at each change
    bool _read = false;
    bool _drainPending = false;
    quint64 _generation = 0;
    std::vector<std::weak_ptr<Touched>> _subscribers;
};

} // namespace varnoq
