#include "data/db/PosDao.h"

#include "varnoq_l10n/TextFold.h"
#include "data/db/SalesListSource.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/SqliteException.h"
#include "data/db/schema/SaleSearchIndex.h"

#include <sqlite3.h>

namespace varnoq {

namespace {

// A sale's void is the one that names it by sale_id. sale_voids has no
// index on sale_id, but a void written by a till has the key "void:" + sale
// id: v is that void, found by key (its sale_id checked too); o is the
// earliest void with another key (pulled as another client sent it), from
// the few such voids read once per statement. A sale is voided when either
// is there, and is listed and counted once even when both are.
const QString kWithVoids = QStringLiteral(
    "WITH other_voids AS MATERIALIZED (SELECT sale_id, MIN(at) AS at, id, reason FROM sale_voids"
    " WHERE id <> 'void:' || sale_id GROUP BY sale_id) ");
const QString kFromSales = QStringLiteral(
    " FROM sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
    " LEFT JOIN other_voids o ON o.sale_id = s.id");
const QString kLive = QStringLiteral("v.id IS NULL AND o.id IS NULL");

// The most sales the index may name for a text to count as rare: their
// rows are then read by rowid. A text with more is common.
constexpr int kCandidateBudget = 300;
// The newest sales of the filter's range that a list with a common text
// reads first: the text fills the page among them sooner than the index
// finds all of its sales.
constexpr int kScanBudget = 2000;

// The candidates of a text the index names for no sale.
const QString kNoCandidates = QStringLiteral("[]");

// The search text as the statements compare it: folded as the stored texts
// are (varnoq_fold, the index's entries).
QString searchTextOf(const SalesFilter& filter)
{
    return foldedText(filter.query.trimmed());
}

// The condition with one more: the sale created at `since` or later.
SalesWhere createdSince(SalesWhere where, const QString& at)
{
    where.condition += where.condition.isEmpty() ? QStringLiteral(" WHERE s.created_at >= ?")
                                                 : QStringLiteral(" AND s.created_at >= ?");
    where.params.emplace_back(at);
    return where;
}

SqlRows selectStatement(Connection& c, const std::pair<QString, SqlParams>& statement)
{
    return c.select(statement.first, statement.second);
}

// The statements of one search read one snapshot of the store and its
// index, and take their locks once rather than per statement. Inside a
// caller's transaction they simply join it.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(Connection& c)
        : _db(sqlite3_get_autocommit(c.handle()) ? c.handle() : nullptr)
    {
        if (_db)
            sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
    }
    ~ReadSnapshot()
    {
        if (_db && !sqlite3_get_autocommit(_db))
            sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    sqlite3* _db;
};

} // namespace

QString PosDao::_likePattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() + 8);
    pattern += QLatin1Char('%');
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += ch;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

SalesWhere PosDao::_salesWhere(const SalesFilter& filter, TextLookup lookup, const std::optional<QString>& candidates)
{
    QStringList conditions;
    SqlParams params;
    if (filter.from) {
        conditions << QStringLiteral("s.created_at >= ?");
        params.emplace_back(isoUtc(*filter.from));
    }
    if (filter.to) {
        conditions << QStringLiteral("s.created_at < ?");
        params.emplace_back(isoUtc(*filter.to));
    }
    switch (filter.visibility) {
    case SaleVisibility::all:
        break;
    case SaleVisibility::live:
        conditions << kLive;
        break;
    case SaleVisibility::voided:
        conditions << QStringLiteral("(v.id IS NOT NULL OR o.id IS NOT NULL)");
        break;
    }

    // The search text and what the history derived from it (amount digits,
    // payment methods, a time of day) are alternatives of one condition.
    const QString q = searchTextOf(filter);
    if (!q.isEmpty()) {
        QStringList alternatives;
        const QString pattern = _likePattern(q);
        const QString texts = QStringLiteral(
            "(varnoq_fold(s.id) LIKE ? ESCAPE '\\' OR varnoq_fold(s.staff_name) LIKE ? ESCAPE '\\'"
            " OR EXISTS (SELECT 1 FROM sale_items i WHERE i.sale_id = s.id"
            " AND varnoq_fold(i.name) LIKE ? ESCAPE '\\'))");
        const QString match = lookup == TextLookup::index ? SaleSearchIndex::matchOf(q) : QString();
        if (match.isEmpty()) {
            alternatives << texts;
            params.insert(params.end(), 3, SqlValue(pattern));
        } else if (candidates == kNoCandidates) {
            // The index named no sale: none holds the text. The statement
            // then ends before reading any row unless another alternative
            // (amount, method, time) is left.
            alternatives << QStringLiteral("0");
        } else if (candidates) {
            // The sales the index named, read before.
            alternatives << QStringLiteral("(s.rowid IN (SELECT value FROM json_each(?)) AND ") + texts
                                + QStringLiteral(")");
            params.emplace_back(*candidates);
            params.insert(params.end(), 3, SqlValue(pattern));
        } else {
            // The index names the sales that may hold the text; the text
            // itself is compared as without it.
            alternatives << QStringLiteral("(s.rowid IN (SELECT rowid FROM search.sale_text WHERE sale_text MATCH ?)"
                                           " AND ") + texts + QStringLiteral(")");
            params.emplace_back(match);
            params.insert(params.end(), 3, SqlValue(pattern));
        }
        if (filter.totalQuery && !filter.totalQuery->isEmpty()) {
            alternatives << QStringLiteral("CAST(s.total AS TEXT) LIKE ?");
            params.emplace_back(_likePattern(*filter.totalQuery));
        }
        if (!filter.methods.isEmpty()) {
            QStringList marks;
            for (const auto& method : filter.methods) {
                marks << QStringLiteral("?");
                params.emplace_back(method);
            }
            alternatives << QStringLiteral("s.method IN (%1)").arg(marks.join(QStringLiteral(", ")));
        }
        if (filter.minuteFrom && filter.minuteTo) {
            alternatives << QStringLiteral(
                "(CAST(strftime('%H', s.created_at, 'localtime') AS INTEGER) * 60"
                " + CAST(strftime('%M', s.created_at, 'localtime') AS INTEGER)) BETWEEN ? AND ?");
            params.emplace_back(*filter.minuteFrom);
            params.emplace_back(*filter.minuteTo - 1);
        }
        conditions << QStringLiteral("(") + alternatives.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }

    if (conditions.isEmpty())
        return {};
    return {QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")), std::move(params)};
}

std::pair<QString, SqlParams> PosDao::_salesListStatement(std::optional<int> limit, const SalesFilter& filter,
                                                          TextLookup lookup, const std::optional<QString>& since,
                                                          const std::optional<QString>& candidates)
{
    SalesWhere where = _salesWhere(filter, lookup, candidates);
    if (since)
        where = createdSince(std::move(where), *since);
    QString sql = kWithVoids + QStringLiteral(
        "SELECT s.*, COALESCE(v.id, o.id) AS void_id,"
        " CASE WHEN v.id IS NULL THEN o.reason ELSE v.reason END AS void_reason,"
        " CASE WHEN v.id IS NULL THEN o.at ELSE v.at END AS void_at,"
        " (SELECT varnoq_sum(i.quantity) FROM sale_items i WHERE i.sale_id = s.id) AS item_count")
        + kFromSales + where.condition + QStringLiteral(" ORDER BY s.created_at DESC, s.rowid DESC");
    if (limit) {
        sql += QStringLiteral(" LIMIT ?");
        where.params.emplace_back(*limit);
    }
    return {std::move(sql), std::move(where.params)};
}

std::pair<QString, SqlParams> PosDao::_salesCountStatement(const SalesFilter& filter, TextLookup lookup,
                                                           const std::optional<QString>& candidates)
{
    auto where = _salesWhere(filter, lookup, candidates);
    // Without a void condition every sale counts once: no void is looked up.
    QString sql = filter.visibility == SaleVisibility::all
                      ? QStringLiteral("SELECT COUNT(*) AS n FROM sales s") + where.condition
                      : kWithVoids + QStringLiteral("SELECT COUNT(*) AS n") + kFromSales + where.condition;
    return {std::move(sql), std::move(where.params)};
}

std::pair<QString, SqlParams> PosDao::_dayTotalsStatement(const SalesFilter& filter, TextLookup lookup,
                                                          const std::optional<QString>& candidates)
{
    auto where = _salesWhere(filter, lookup, candidates);
    QString sql = kWithVoids
                  + QStringLiteral("SELECT date(s.created_at, 'localtime') AS day,"
                                   " SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS live,"
                                   " varnoq_sum(CASE WHEN %1 THEN s.total ELSE 0 END) AS total,"
                                   " SUM(CASE WHEN %1 THEN 0 ELSE 1 END) AS voids")
                        .arg(kLive)
                  + kFromSales + where.condition + QStringLiteral(" GROUP BY day");
    return {std::move(sql), std::move(where.params)};
}

PosDao::TextLookup PosDao::_textLookupIn(Connection& c, const SalesFilter& filter)
{
    if (SaleSearchIndex::matchOf(searchTextOf(filter)).isEmpty() || !SaleSearchIndex::of(c)->ready())
        return TextLookup::scan;
    return TextLookup::index;
}

std::optional<QString> PosDao::_searchCandidatesIn(Connection& c, const SalesFilter& filter)
{
    QStringList rowids;
    for (const auto& row : c.select(QStringLiteral("SELECT rowid AS id FROM search.sale_text WHERE sale_text MATCH ?"
                                                   " LIMIT ?"),
                                    {SaleSearchIndex::matchOf(searchTextOf(filter)), kCandidateBudget + 1}))
        rowids << QString::number(row.integer(u"id"));
    if (rowids.size() > kCandidateBudget)
        return std::nullopt;
    if (rowids.isEmpty())
        return kNoCandidates;
    return QLatin1Char('[') + rowids.join(QLatin1Char(',')) + QLatin1Char(']');
}

template <class Statement>
SqlRows PosDao::_searchRowsIn(Connection& c, const Statement& statement, const std::optional<int>& limit,
                              const SalesFilter& filter)
{
    // Built only when the scan answers: most searches go through the index.
    const auto byScan = [&] { return selectStatement(c, statement(TextLookup::scan, std::nullopt)); };
    if (_textLookupIn(c, filter) == TextLookup::scan)
        return byScan();
    const ReadSnapshot snapshot(c);
    try {
        // A rare text: the sales the index names, read by rowid.
        if (const auto candidates = _searchCandidatesIn(c, filter))
            return selectStatement(c, statement(TextLookup::index, candidates));
        if (limit) {
            // A common text on a list: the newest kScanBudget sales of the
            // range first; when they hold a page, it is the page (every
            // other match is older).
            const auto range = _salesWhere(SalesFilter{.from = filter.from, .to = filter.to});
            SqlParams params = range.params;
            params.emplace_back(kScanBudget - 1);
            const auto boundary = c.selectOne(QStringLiteral("SELECT s.created_at AS at FROM sales s")
                                                  + range.condition
                                                  + QStringLiteral(" ORDER BY s.created_at DESC LIMIT 1 OFFSET ?"),
                                              params);
            if (!boundary)
                return byScan();
            SqlRows newest = selectStatement(
                c, _salesListStatement(limit, filter, TextLookup::scan, boundary->text(u"at")));
            if (newest.size() >= size_t(std::max(*limit, 0)))
                return newest;
        }
        return selectStatement(c, statement(TextLookup::index, std::nullopt));
    } catch (const SqliteException& e) {
        if (e.code() == SQLITE_INTERRUPT)
            throw;
        // An index that fails to answer leaves the answer to the scan.
        return byScan();
    }
}

SqlRows PosDao::_salesRowsIn(Connection& c, std::optional<int> limit, const SalesFilter& filter)
{
    return _searchRowsIn(
        c,
        [&](TextLookup lookup, const std::optional<QString>& candidates) {
            return _salesListStatement(limit, filter, lookup, std::nullopt, candidates);
        },
        limit, filter);
}

SqlRows PosDao::_salesCountRowsIn(Connection& c, const SalesFilter& filter)
{
    return _searchRowsIn(
        c,
        [&](TextLookup lookup, const std::optional<QString>& candidates) {
            return _salesCountStatement(filter, lookup, candidates);
        },
        std::nullopt, filter);
}

SqlRows PosDao::_dayTotalsRowsIn(Connection& c, const SalesFilter& filter)
{
    return _searchRowsIn(
        c,
        [&](TextLookup lookup, const std::optional<QString>& candidates) {
            return _dayTotalsStatement(filter, lookup, candidates);
        },
        std::nullopt, filter);
}

std::unique_ptr<LiveQuery<std::vector<SaleView>>> PosDao::watchSales(std::optional<int> limit,
                                                                      const SalesFilter& filter) const
{
    return _database.watchSource<std::vector<SaleView>>(std::make_shared<SalesListSource<std::vector<SaleView>>>(
        [limit, filter](Connection& c) { return _salesRowsIn(c, limit, filter); },
        [](const SqlRows& rows) {
            std::vector<SaleView> sales;
            sales.reserve(rows.size());
            for (const auto& row : rows)
                sales.push_back(_saleViewFromRow(row));
            return sales;
        }));
}

std::unique_ptr<LiveQuery<qint64>> PosDao::watchSalesCount(const SalesFilter& filter) const
{
    return _database.watchSource<qint64>(std::make_shared<SalesListSource<qint64>>(
        [filter](Connection& c) { return _salesCountRowsIn(c, filter); },
        [](const SqlRows& rows) { return rows.front().integer(u"n"); }));
}

std::unique_ptr<LiveQuery<QMap<QString, DayTotals>>> PosDao::_watchDayTotals(const SalesFilter& filter) const
{
    return _database.watchSource<QMap<QString, DayTotals>>(std::make_shared<SalesListSource<QMap<QString, DayTotals>>>(
        [filter](Connection& c) { return _dayTotalsRowsIn(c, filter); },
        [](const SqlRows& rows) {
            QMap<QString, DayTotals> days;
            for (const auto& row : rows) {
                days.insert(row.text(u"day"),
                            DayTotals{row.integer(u"live"), row.optionalInteger(u"total"), row.integer(u"voids")});
            }
            return days;
        }));
}

std::unique_ptr<LiveQuery<QMap<QString, DayTotals>>> PosDao::watchRecentDayTotals(const SalesFilter& filter,
                                                                                    const QDateTime& start) const
{
    return _watchDayTotals(filter.withFrom(start.toUTC()).withTo(std::nullopt).withDay(std::nullopt));
}

std::unique_ptr<LiveQuery<SalesRevision>> PosDao::watchSalesRevision() const
{
    return _database.watch<SalesRevision>(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM sales) AS sales,"
                       " (SELECT COALESCE(MAX(created_at), '') FROM sales) AS latest,"
                       " (SELECT COUNT(*) FROM sale_voids) AS voids"),
        {}, [](const SqlRows& rows) {
            const auto& row = rows.front();
            return SalesRevision{row.integer(u"sales"), row.text(u"latest"), row.integer(u"voids")};
        });
}

} // namespace varnoq
