#include "data/db/PosDao.h"

#include "data/db/engine/Connection.h"

namespace varnoq {

namespace {

// A sale's void is found by its key, "void:" + sale id, its sale_id checked
// too: sale_voids has no index on sale_id, and SQLite would otherwise build
// a temporary one on every run of every live query.
const QString kFromSales = QStringLiteral(" FROM sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id");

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

SalesWhere PosDao::_salesWhere(const SalesFilter& filter)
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
        conditions << QStringLiteral("v.id IS NULL");
        break;
    case SaleVisibility::voided:
        conditions << QStringLiteral("v.id IS NOT NULL");
        break;
    }

    // The search text and what the history derived from it (amount digits,
    // payment methods, a time of day) are alternatives of one condition.
    const QString q = filter.query.trimmed().toLower();
    if (!q.isEmpty()) {
        QStringList alternatives;
        const QString pattern = _likePattern(q);
        alternatives << QStringLiteral(
            "(lower(s.id) LIKE ? ESCAPE '\\' OR lower(s.staff_name) LIKE ? ESCAPE '\\'"
            " OR EXISTS (SELECT 1 FROM sale_items i WHERE i.sale_id = s.id AND lower(i.name) LIKE ? ESCAPE '\\'))");
        params.insert(params.end(), 3, SqlValue(pattern));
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

std::pair<QString, SqlParams> PosDao::_salesListStatement(std::optional<int> limit, const SalesFilter& filter)
{
    SalesWhere where = _salesWhere(filter);
    QString sql = QStringLiteral(
        "SELECT s.*, v.id AS void_id, v.reason AS void_reason, v.at AS void_at,"
        " COALESCE((SELECT SUM(i.quantity) FROM sale_items i WHERE i.sale_id = s.id), 0) AS item_count")
        + kFromSales + where.condition + QStringLiteral(" ORDER BY s.created_at DESC");
    if (limit) {
        sql += QStringLiteral(" LIMIT ?");
        where.params.emplace_back(*limit);
    }
    return {std::move(sql), std::move(where.params)};
}

std::unique_ptr<LiveQuery<std::vector<SaleView>>> PosDao::watchSales(std::optional<int> limit,
                                                                      const SalesFilter& filter) const
{
    const auto [sql, params] = _salesListStatement(limit, filter);
    return _database.watch<std::vector<SaleView>>(sql, params, [](const SqlRows& rows) {
        std::vector<SaleView> sales;
        sales.reserve(rows.size());
        for (const auto& row : rows)
            sales.push_back(_saleViewFromRow(row));
        return sales;
    });
}

std::unique_ptr<LiveQuery<qint64>> PosDao::watchSalesCount(const SalesFilter& filter) const
{
    const auto where = _salesWhere(filter);
    return _database.watch<qint64>(QStringLiteral("SELECT COUNT(*) AS n") + kFromSales + where.condition,
                                   where.params, [](const SqlRows& rows) { return rows.front().integer(u"n"); });
}

std::unique_ptr<LiveQuery<QMap<QString, DayTotals>>> PosDao::_watchDayTotals(const SalesFilter& filter) const
{
    const auto where = _salesWhere(filter);
    return _database.watch<QMap<QString, DayTotals>>(
        QStringLiteral("SELECT date(s.created_at, 'localtime') AS day,"
                       " SUM(CASE WHEN v.id IS NULL THEN 1 ELSE 0 END) AS live,"
                       " SUM(CASE WHEN v.id IS NULL THEN s.total ELSE 0 END) AS total,"
                       " SUM(CASE WHEN v.id IS NULL THEN 0 ELSE 1 END) AS voids")
            + kFromSales + where.condition + QStringLiteral(" GROUP BY day"),
        where.params, [](const SqlRows& rows) {
            QMap<QString, DayTotals> days;
            for (const auto& row : rows) {
                days.insert(row.text(u"day"),
                            DayTotals{row.integer(u"live"), row.integer(u"total"), row.integer(u"voids")});
            }
            return days;
        });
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
