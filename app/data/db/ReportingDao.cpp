#include "data/db/ReportingDao.h"

#include "core/Amounts.h"
#include "core/LocalDays.h"
#include "data/db/PeriodDetailsBuilder.h"
#include "data/db/PosDao.h"
#include "data/db/SqliteSum.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/Statement.h"

#include <QSet>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace varnoq {

namespace {

using std::chrono::microseconds;

constexpr microseconds kOneDay = std::chrono::hours(24);

// Buckets of a period: the JSON array of [lower, upper) UTC bounds, one per
// bucket, read as rows (i, lo, hi). Each sale falls in the bucket whose
// bounds hold its creation time, so a repeated hour (the day clocks go back)
// or a day of 23 or 25 hours keeps exactly its own sales.
const QString kBuckets = QStringLiteral(
    "WITH buckets(i, lo, hi) AS (SELECT CAST(key AS INTEGER), json_extract(value, '$[0]'),"
    " json_extract(value, '$[1]') FROM json_each(?))");

// A sale is voided when a void names it by sale_id. sale_voids has no index
// on sale_id, but a void written by a till has the key "void:" + sale id:
// each statement finds those by key (its sale_id checked too), and the few
// voids with another key (pulled as another client sent them) by reading
// their sale ids once per statement into a small temporary b-tree.

// The live sales of a window with their discount, materialised once; lines
// are joined to it by the sale_items key.
const QString kWindowed = QStringLiteral(
    "WITH windowed AS MATERIALIZED (SELECT s.id AS id, s.discount AS discount,"
    " (SELECT SUM(x.quantity * x.price) FROM sale_items x WHERE x.sale_id = s.id) AS subtotal"
    " FROM sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
    " WHERE s.created_at >= ? AND s.created_at < ? AND v.id IS NULL"
    " AND s.id NOT IN (SELECT sale_id FROM sale_voids WHERE id <> 'void:' || sale_id))");

// sum += term; the sum stays unreadable (nothing) once a term is, or once
// it leaves 64 bits.
void addChecked(std::optional<qint64>& sum, std::optional<qint64> term)
{
    sum = sum && term ? checkedAdd(*sum, *term) : std::nullopt;
}

// A sum as a whole number, a real one cut toward zero; nothing when it is
// NULL (past 64 bits) or a real beyond them.
std::optional<qint64> wholeOrNothing(const SqlValue& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.kind() == SqlValue::Kind::Real) {
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        const double d = value.toReal();
        if (!(d < kLimit && d >= -kLimit))
            return std::nullopt;
    }
    return value.toInteger();
}

// A line's share of its sale's discount (windowed w, sale_items si).
const QString kShare = QStringLiteral(
    "(CASE WHEN w.subtotal > 0 THEN w.discount * 1.0 * si.quantity * si.price / w.subtotal ELSE 0 END)");

} // namespace

// One chart bucket: its [lower, upper) bounds as the UTC texts (UTF-8) the
// statements compare creation times with.
struct ReportingDao::Bucket
{
    QByteArray lower;
    QByteArray upper;
};

// A sale of the window as periodReport() reads it: what the details take,
// and its creation time, payment, tax and order type for the buckets.
struct ReportingDao::WindowSale
{
    PeriodDetailsBuilder::Sale sale;
    QByteArray createdAt;
    bool cash = false;
    bool takeaway = false;
    qint64 tax = 0;
    // The discount, total and tax were stored as integers.
    bool integers = true;
};

// Where a reading of a window stands between two parts: what it read so
// far and what comes next. The parts read what one pass would, in the same
// order, so the figures do not depend on where the reading gave way.
struct ReportingDao::WindowRead
{
    WindowRead(QString fromText, QString toText, std::vector<Bucket> windowBuckets, std::optional<int> top, int part)
        : from(std::move(fromText))
        , to(std::move(toText))
        , buckets(std::move(windowBuckets))
        , rangeWanted(true)
        , topLimit(top.value_or(0))
        , detailsWanted(top.has_value())
        , partRows(std::max(part, 1))
    {
    }

    QString from;
    QString to;
    std::vector<Bucket> buckets;
    bool rangeWanted;
    int topLimit;
    bool detailsWanted;
    // A failure of the details leaves them out (else it fails the reading).
    bool detailsMayFail = true;
    int partRows;

    enum class Step { voids, sales, range, lineRowids, lines, products, figures, done };
    Step step = Step::voids;

    // The sale ids that a void names.
    QSet<QByteArray> voided;
    // The window's sales so far, and where the next part goes on: after
    // the sale of that creation time and rowid.
    std::vector<WindowSale> windowSales;
    bool salesStarted = false;
    QString lastCreatedAt;
    qint64 lastRowid = 0;

    RangeSales sales;
    std::optional<PeriodDetails> details;

    // The details: the sales, every amount an integer so far.
    bool detailsStarted = false;
    std::vector<PeriodDetailsBuilder::Sale> detailSales;
    bool integersOnly = true;
    // The sale ids in SQLite's order (their UTF-8 bytes) with their sales,
    // and how many have had their line rowids read.
    std::vector<std::pair<QByteArray, size_t>> byId;
    size_t idsRead = 0;
    struct LineOf
    {
        qint64 rowid;
        size_t sale;
    };
    // The lines' rowids with their sales, then by rowid; the next one to read.
    std::vector<LineOf> lineRows;
    size_t nextLine = 0;
    struct Placed
    {
        size_t sale;
        qint64 lineNo;
        PeriodDetailsBuilder::Line line;
    };
    std::vector<Placed> placed;
    // The lines repeat a few product ids and names: each distinct text is
    // made once and shared by its lines.
    QHash<QByteArray, QString> productIds;
    QHash<QByteArray, QString> names;
    QHash<QString, PeriodDetailsBuilder::Product> products;
    // The figures of PeriodDetailsBuilder computed so far.
    int figures = 0;
    PeriodDetails computed;
};

ReportingDao::ReportingDao(PosDatabase database) : _database(std::move(database)) {}

// ---------------------------------------------------------------------------
// Buckets
// ---------------------------------------------------------------------------

std::vector<qint64> ReportingDao::_bucketStartMsecs(const QDateTime& from, const QDateTime& to, microseconds bucket)
{
    if (bucket <= microseconds::zero())
        throw std::invalid_argument("A chart bucket must be longer than zero");
    std::vector<qint64> starts;
    const qint64 toMs = to.toMSecsSinceEpoch();
    if (bucket >= kOneDay) {
        const qint64 days = bucket / kOneDay;
        const QDate first = from.date();
        for (qint64 step = 0;; step += days) {
            const qint64 start = startOfLocalDay(first.addDays(step), from).toMSecsSinceEpoch();
            if (start >= toMs)
                break;
            starts.push_back(start);
        }
        return starts;
    }
    // Cut to the whole hour on the local clock: drop the local minutes,
    // seconds and milliseconds from the instant itself; then step by the
    // exact duration.
    const QTime time = from.time();
    const qint64 startMs =
        from.toMSecsSinceEpoch() - qint64(time.minute() * 60'000 + time.second() * 1000 + time.msec());
    const qint64 stepUs = bucket.count();
    for (qint64 offsetUs = 0;; offsetUs += stepUs) {
        const qint64 start = startMs + offsetUs / 1000;
        if (start >= toMs)
            break;
        starts.push_back(start);
    }
    return starts;
}

QList<QDateTime> ReportingDao::_bucketStarts(const QDateTime& from, const QDateTime& to, microseconds bucket)
{
    QList<QDateTime> starts;
    for (const qint64 ms : _bucketStartMsecs(from, to, bucket)) {
        switch (from.timeSpec()) {
        case Qt::TimeZone:
            starts << QDateTime::fromMSecsSinceEpoch(ms, from.timeZone());
            break;
        case Qt::OffsetFromUTC:
            starts << QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, from.offsetFromUtc());
            break;
        case Qt::UTC:
            starts << QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            break;
        case Qt::LocalTime:
            starts << QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
            break;
        }
    }
    return starts;
}

QString ReportingDao::_bucketBounds(const QDateTime& from, const QDateTime& to, microseconds bucket)
{
    return _boundsOf(_bucketsOf(_bucketStartMsecs(from, to, bucket), from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()));
}

std::vector<ReportingDao::Bucket> ReportingDao::_bucketsOf(const std::vector<qint64>& starts, qint64 fromMs, qint64 toMs)
{
    const auto text = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toUtf8();
    };
    std::vector<Bucket> buckets;
    buckets.reserve(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        const qint64 lo = std::max(starts[i], fromMs);
        const qint64 hi = i + 1 < starts.size() ? std::min(starts[i + 1], toMs) : toMs;
        buckets.push_back(Bucket{text(lo), text(hi)});
    }
    return buckets;
}

QString ReportingDao::_boundsOf(const std::vector<Bucket>& buckets)
{
    nlohmann::json bounds = nlohmann::json::array();
    for (const Bucket& bucket : buckets)
        bounds.push_back({bucket.lower.toStdString(), bucket.upper.toStdString()});
    return QString::fromStdString(bounds.dump());
}

// ---------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------

// (bucket bounds) -> one row per bucket with sales: bucket, count, total,
// cash, cash_count, tax, dine_in, takeaway. The sums of amounts are NULL
// when they leave 64 bits (varnoq_sum).
const QString& ReportingDao::_rangeSalesSql()
{
    static const QString sql = kBuckets + QStringLiteral(
        " SELECT b.i AS bucket, COUNT(*) AS count, varnoq_sum(s.total) AS total,"
        " varnoq_sum(CASE WHEN s.method = 'cash' THEN s.total ELSE 0 END) AS cash,"
        " COALESCE(SUM(CASE WHEN s.method = 'cash' THEN 1 ELSE 0 END), 0) AS cash_count,"
        " varnoq_sum(s.tax_minor) AS tax,"
        " COALESCE(SUM(CASE WHEN s.order_type = 'takeaway' THEN 0 ELSE 1 END), 0) AS dine_in,"
        " COALESCE(SUM(CASE WHEN s.order_type = 'takeaway' THEN 1 ELSE 0 END), 0) AS takeaway"
        " FROM buckets b CROSS JOIN sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
        " WHERE s.created_at >= b.lo AND s.created_at < b.hi AND v.id IS NULL"
        " AND s.id NOT IN (SELECT sale_id FROM sale_voids WHERE id <> 'void:' || sale_id)"
        " GROUP BY b.i");
    return sql;
}

// (bucket bounds, product id) -> bucket, quantity, revenue, by bucket; a
// sum past 64 bits is NULL (varnoq_sum).
const QString& ReportingDao::_productSalesSql()
{
    static const QString sql = kBuckets + QStringLiteral(
        " SELECT b.i AS bucket, varnoq_sum(si.quantity) AS quantity,"
        " varnoq_sum(si.quantity * si.price) AS revenue"
        " FROM buckets b CROSS JOIN sales s JOIN sale_items si ON si.sale_id = s.id"
        " LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
        " WHERE s.created_at >= b.lo AND s.created_at < b.hi AND v.id IS NULL"
        " AND s.id NOT IN (SELECT sale_id FROM sale_voids WHERE id <> 'void:' || sale_id) AND si.product_id = ?"
        " GROUP BY b.i ORDER BY b.i");
    return sql;
}

// (from, to) -> value.
const QString& ReportingDao::_itemsSoldSql()
{
    static const QString sql = QStringLiteral(
        "SELECT COALESCE(SUM(si.quantity), 0) AS value"
        " FROM sales s JOIN sale_items si ON si.sale_id = s.id LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
        " WHERE s.created_at >= ? AND s.created_at < ? AND v.id IS NULL"
        " AND s.id NOT IN (SELECT sale_id FROM sale_voids WHERE id <> 'void:' || sale_id)");
    return sql;
}

// (from, to) -> revenue, profit, tracked_units, total_units. Per sale: the
// lines with a cost price and their gross profit, each less the sale's
// discount share of them (one pass over the lines, grouped by sale).
const QString& ReportingDao::_salesProfitSql()
{
    static const QString sql = QStringLiteral(
        "WITH windowed AS MATERIALIZED (SELECT s.id AS id, s.discount AS discount"
        " FROM sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
        " WHERE s.created_at >= ? AND s.created_at < ? AND v.id IS NULL"
        " AND s.id NOT IN (SELECT sale_id FROM sale_voids WHERE id <> 'void:' || sale_id)),"
        " per_sale AS (SELECT w.discount AS discount, SUM(si.quantity * si.price) AS subtotal,"
        " SUM(CASE WHEN si.cost_price IS NOT NULL THEN si.quantity * si.price ELSE 0 END) AS costed,"
        " SUM(CASE WHEN si.cost_price IS NOT NULL THEN si.quantity * (si.price - si.cost_price) ELSE 0 END) AS gross,"
        " SUM(CASE WHEN si.cost_price IS NOT NULL THEN si.quantity ELSE 0 END) AS tracked,"
        " SUM(si.quantity) AS units"
        " FROM windowed w JOIN sale_items si ON si.sale_id = w.id GROUP BY w.id),"
        " shared AS (SELECT costed, gross, tracked, units,"
        " (CASE WHEN subtotal > 0 THEN discount * 1.0 * costed / subtotal ELSE 0 END) AS share FROM per_sale)"
        " SELECT CAST(COALESCE(ROUND(SUM(costed - share)), 0) AS INTEGER) AS revenue,"
        " CAST(COALESCE(ROUND(SUM(gross - share)), 0) AS INTEGER) AS profit,"
        " COALESCE(SUM(tracked), 0) AS tracked_units, COALESCE(SUM(units), 0) AS total_units FROM shared");
    return sql;
}

// (from, to, limit) -> name, quantity, revenue, tracked, profit. Lines of a
// catalogue product group by its id, others (custom lines, deleted
// products) by the line's name. The lines are summed per product id and
// name first, so that products are looked up once per group, not per line;
// sums are rounded once, at the end.
const QString& ReportingDao::_topProductsSql()
{
    static const QString sql = kWindowed + QStringLiteral(
        ", grouped AS (SELECT si.product_id AS product_id, si.name AS name, SUM(si.quantity) AS quantity,"
        " SUM(si.quantity * si.price - %1) AS revenue,"
        " SUM(CASE WHEN si.cost_price IS NOT NULL THEN si.quantity ELSE 0 END) AS tracked,"
        " SUM(CASE WHEN si.cost_price IS NOT NULL THEN si.quantity * (si.price - si.cost_price) - %1 ELSE 0 END) AS profit"
        " FROM windowed w JOIN sale_items si ON si.sale_id = w.id GROUP BY si.product_id, si.name)"
        " SELECT MAX(COALESCE(p.name, g.name)) AS name, SUM(g.quantity) AS quantity,"
        " CAST(ROUND(SUM(g.revenue)) AS INTEGER) AS revenue, SUM(g.tracked) AS tracked,"
        " CAST(ROUND(SUM(g.profit)) AS INTEGER) AS profit"
        " FROM grouped g LEFT JOIN products p ON p.id = g.product_id"
        " GROUP BY p.id IS NULL, COALESCE(p.id, g.name)"
        " ORDER BY quantity DESC, revenue DESC, name ASC LIMIT ?").arg(kShare);
    return sql;
}

// (from, to) -> category_name, quantity, revenue. Summed per product id
// first, then per active category of the product.
const QString& ReportingDao::_revenueByCategorySql()
{
    static const QString sql = kWindowed + QStringLiteral(
        ", grouped AS (SELECT si.product_id AS product_id, SUM(si.quantity) AS quantity,"
        " SUM(si.quantity * si.price - %1) AS revenue"
        " FROM windowed w JOIN sale_items si ON si.sale_id = w.id GROUP BY si.product_id)"
        " SELECT c.name AS category_name, COALESCE(SUM(g.quantity), 0) AS quantity,"
        " CAST(COALESCE(ROUND(SUM(g.revenue)), 0) AS INTEGER) AS revenue"
        " FROM grouped g LEFT JOIN products p ON p.id = g.product_id"
        " LEFT JOIN categories c ON c.id = p.category_id AND c.active = 1"
        " GROUP BY c.id, c.name ORDER BY revenue DESC, category_name ASC").arg(kShare);
    return sql;
}

// (from, to) -> discount, discount_count, void_count, void_value.
const QString& ReportingDao::_leakageSql()
{
    static const QString sql = QStringLiteral(
        "WITH other_voids AS MATERIALIZED (SELECT DISTINCT sale_id FROM sale_voids WHERE id <> 'void:' || sale_id)"
        " SELECT COALESCE(SUM(CASE WHEN v.id IS NULL AND o.sale_id IS NULL THEN s.discount ELSE 0 END), 0) AS discount,"
        " COALESCE(SUM(CASE WHEN v.id IS NULL AND o.sale_id IS NULL AND s.discount > 0 THEN 1 ELSE 0 END), 0)"
        " AS discount_count,"
        " COALESCE(SUM(CASE WHEN v.id IS NULL AND o.sale_id IS NULL THEN 0 ELSE 1 END), 0) AS void_count,"
        " COALESCE(SUM(CASE WHEN v.id IS NULL AND o.sale_id IS NULL THEN 0 ELSE s.total END), 0) AS void_value"
        " FROM sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
        " LEFT JOIN other_voids o ON o.sale_id = s.id"
        " WHERE s.created_at >= ? AND s.created_at < ?");
    return sql;
}

// (from, to) -> name, count, total.
const QString& ReportingDao::_salesByStaffSql()
{
    static const QString sql = QStringLiteral(
        "SELECT COALESCE(MAX(s.staff_name), '') AS name, COUNT(*) AS count, COALESCE(SUM(s.total), 0) AS total"
        " FROM sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
        " WHERE s.created_at >= ? AND s.created_at < ? AND v.id IS NULL"
        " AND s.id NOT IN (SELECT sale_id FROM sale_voids WHERE id <> 'void:' || sale_id)"
        " GROUP BY s.staff_id IS NULL, COALESCE(s.staff_id, s.staff_name)"
        " ORDER BY total DESC, name ASC");
    return sql;
}

// (from, to) -> every sale of the window, voided or not, in the order the
// reports' own statements read them: creation time, then rowid (the
// sales_created_at index). id, discount, total, staff_id, staff_name,
// created_at, method, tax_minor, order_type.
const QString& ReportingDao::_periodSalesSql()
{
    static const QString sql = QStringLiteral(
        "SELECT id, discount, total, staff_id, staff_name, created_at, method, tax_minor, order_type"
        " FROM sales WHERE created_at >= ? AND created_at < ?"
        " ORDER BY created_at, rowid");
    return sql;
}

// (lower bound, to, first part, last rowid, rows) -> the sales of
// _periodSalesSql and their rowid, a part at a time: from the lower bound
// on in the first part; in the next ones, after the sale of that creation
// time (the lower bound) and rowid, where the last part ended. The
// sales_created_at index gives them in that order without a sort.
const QString& ReportingDao::_periodSalesPartSql()
{
    static const QString sql = QStringLiteral(
        "SELECT id, discount, total, staff_id, staff_name, created_at, method, tax_minor, order_type, rowid"
        " FROM sales WHERE created_at >= ?1 AND created_at < ?2 AND (?3 OR created_at > ?1 OR rowid > ?4)"
        " ORDER BY created_at, rowid LIMIT ?5");
    return sql;
}

// () -> sale_id of every void. The statements take a sale as voided when a
// void names it (by the key "void:" + sale id or by another key), so when
// any void's sale_id equals its id as text.
const QString& ReportingDao::_voidedSalesSql()
{
    static const QString sql = QStringLiteral("SELECT sale_id FROM sale_voids WHERE id IS NOT NULL");
    return sql;
}

// (JSON array of sale ids) -> sale (the position of the id in the array),
// line (the rowid of one of its lines). Sale ids are random, so looking
// their lines up in creation order would jump all over the sale_items key;
// given in id order, the key is read once through, and the key alone. The
// rows are then read in rowid order (_periodLinesSql), where the lines of a
// period lie close together.
const QString& ReportingDao::_periodLineRowidsSql()
{
    static const QString sql = QStringLiteral(
        "SELECT j.key AS sale, si.rowid AS line FROM json_each(?) j JOIN sale_items si ON si.sale_id = j.value");
    return sql;
}

// (first rowid, last rowid) -> line, line_no, product_id, name, price,
// cost_price, quantity of the sale lines in that rowid range.
const QString& ReportingDao::_periodLinesSql()
{
    static const QString sql = QStringLiteral(
        "SELECT rowid AS line, line_no, product_id, name, price, cost_price, quantity"
        " FROM sale_items WHERE rowid BETWEEN ? AND ?");
    return sql;
}

// (JSON array of product ids) -> id, name, category_id, category_name of the
// existing ones; the category only when it is active.
const QString& ReportingDao::_periodProductsSql()
{
    static const QString sql = QStringLiteral(
        "SELECT p.id AS id, p.name AS name, c.id AS category_id, c.name AS category_name"
        " FROM json_each(?) j JOIN products p ON p.id = j.value"
        " LEFT JOIN categories c ON c.id = p.category_id AND c.active = 1");
    return sql;
}

// ---------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------

QFuture<RangeSales> ReportingDao::rangeSales(const QDateTime& from, microseconds bucket, const QDateTime& to,
                                             int partRows) const
{
    auto buckets = _bucketsOf(_bucketStartMsecs(from, to, bucket), from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch());
    const QString fromText = PosDao::isoUtc(from);
    const QString toText = PosDao::isoUtc(to);
    // The statement's figures, from the window's sales read once in
    // creation order rather than bucket by bucket.
    return _database.readInSlices<WindowRead, RangeSales>(
        _windowTables(),
        [buckets, fromText, toText, partRows] {
            return WindowRead(fromText, toText, buckets, std::nullopt, partRows);
        },
        [](WindowRead& read, Connection& c, const std::function<bool()>& yield) -> std::optional<RangeSales> {
            if (!_readOn(read, c, yield))
                return std::nullopt;
            return std::move(read.sales);
        });
}

RangeSales ReportingDao::_rangeSalesOf(Connection& c, const QString& bounds, qsizetype bucketCount)
{
    RangeSales result;
    result.bucketCounts.assign(size_t(bucketCount), 0);
    for (const auto& row : c.select(_rangeSalesSql(), {bounds})) {
        const qint64 index = row.integer(u"bucket");
        const qint64 count = row.integer(u"count");
        if (index >= 0 && index < bucketCount)
            result.bucketCounts[size_t(index)] = count;
        result.count += count;
        addChecked(result.total, row.optionalInteger(u"total"));
        addChecked(result.cash, row.optionalInteger(u"cash"));
        result.cashCount += row.integer(u"cash_count");
        addChecked(result.tax, row.optionalInteger(u"tax"));
        result.dineIn += row.integer(u"dine_in");
        result.takeaway += row.integer(u"takeaway");
    }
    return result;
}

QFuture<qint64> ReportingDao::itemsSold(const QString& from, const QString& to) const
{
    return _database.run([from, to](Connection& c) { return _itemsSold(c, from, to); });
}

QFuture<SalesProfit> ReportingDao::salesProfit(const QString& from, const QString& to) const
{
    return _database.run([from, to](Connection& c) { return _salesProfit(c, from, to); });
}

QFuture<std::vector<TopProduct>> ReportingDao::topProducts(int limit, const QString& from, const QString& to) const
{
    return _database.run([limit, from, to](Connection& c) { return _topProducts(c, limit, from, to); });
}

QFuture<std::vector<CategoryRevenue>> ReportingDao::revenueByCategory(const QString& from, const QString& to) const
{
    return _database.run([from, to](Connection& c) { return _revenueByCategory(c, from, to); });
}

QFuture<SalesLeakage> ReportingDao::leakage(const QString& from, const QString& to) const
{
    return _database.run([from, to](Connection& c) { return _leakage(c, from, to); });
}

QFuture<std::vector<StaffSales>> ReportingDao::salesByStaff(const QString& from, const QString& to) const
{
    return _database.run([from, to](Connection& c) { return _salesByStaff(c, from, to); });
}

QFuture<PeriodDetails> ReportingDao::periodDetails(int topLimit, const QString& from, const QString& to) const
{
    return _database.run([topLimit, from, to](Connection& c) { return _periodDetails(c, topLimit, from, to); });
}

QFuture<PeriodReport> ReportingDao::periodReport(const QDateTime& from, microseconds bucket, const QDateTime& to,
                                                 int topLimit, int partRows) const
{
    auto buckets = _bucketsOf(_bucketStartMsecs(from, to, bucket), from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch());
    const QString fromText = PosDao::isoUtc(from);
    const QString toText = PosDao::isoUtc(to);
    return _database.readInSlices<WindowRead, PeriodReport>(
        _windowTables(),
        [buckets, topLimit, fromText, toText, partRows] {
            return WindowRead(fromText, toText, buckets, topLimit, partRows);
        },
        [](WindowRead& read, Connection& c, const std::function<bool()>& yield) -> std::optional<PeriodReport> {
            if (!_readOn(read, c, yield))
                return std::nullopt;
            return PeriodReport{std::move(read.sales), std::move(read.details)};
        });
}

PeriodReport ReportingDao::_periodReportInOneGo(Connection& c, const QDateTime& from, microseconds bucket,
                                                const QDateTime& to, int topLimit)
{
    WindowRead read(PosDao::isoUtc(from), PosDao::isoUtc(to),
                    _bucketsOf(_bucketStartMsecs(from, to, bucket), from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()),
                    topLimit, std::numeric_limits<int>::max());
    _readOn(read, c, [] { return false; });
    return PeriodReport{std::move(read.sales), std::move(read.details)};
}

RangeSales ReportingDao::_rangeSalesInOneGo(Connection& c, const QDateTime& from, microseconds bucket,
                                            const QDateTime& to)
{
    WindowRead read(PosDao::isoUtc(from), PosDao::isoUtc(to),
                    _bucketsOf(_bucketStartMsecs(from, to, bucket), from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()),
                    std::nullopt, std::numeric_limits<int>::max());
    _readOn(read, c, [] { return false; });
    return std::move(read.sales);
}

PeriodDetails ReportingDao::_periodDetails(Connection& c, int topLimit, const QString& from, const QString& to)
{
    // In one go; a failure of the details fails the report.
    WindowRead read(from, to, {}, topLimit, kPartRows);
    read.rangeWanted = false;
    read.detailsMayFail = false;
    _readOn(read, c, [] { return false; });
    return std::move(*read.details);
}

// ---------------------------------------------------------------------------
// The reading of a window
// ---------------------------------------------------------------------------

QSet<QString> ReportingDao::_windowTables()
{
    return {QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("sale_voids"),
            QStringLiteral("products"), QStringLiteral("categories")};
}

bool ReportingDao::_readOn(WindowRead& read, Connection& c, const std::function<bool()>& yield)
{
    using Step = WindowRead::Step;
    for (;;) {
        switch (read.step) {
        case Step::voids:
            _readVoids(read, c);
            read.step = Step::sales;
            break;
        case Step::sales:
            if (!_readSalesPart(read, c))
                read.step = read.rangeWanted ? Step::range : Step::lineRowids;
            break;
        case Step::range:
            // A failure here fails the whole reading.
            if (auto figures = _rangeSalesFrom(read.windowSales, read.buckets))
                read.sales = std::move(*figures);
            else
                read.sales = _rangeSalesOf(c, _boundsOf(read.buckets), qsizetype(read.buckets.size()));
            read.step = Step::lineRowids;
            break;
        default:
            // The details: a failure leaves them out of a report.
            try {
                switch (read.step) {
                case Step::lineRowids:
                    if (!read.detailsWanted) {
                        read.step = Step::done;
                        break;
                    }
                    if (!read.detailsStarted) {
                        read.detailsStarted = true;
                        _startDetails(read);
                    }
                    if (!_readLineRowidsPart(read, c)) {
                        std::sort(read.lineRows.begin(), read.lineRows.end(),
                                  [](const auto& a, const auto& b) { return a.rowid < b.rowid; });
                        read.step = Step::lines;
                    }
                    break;
                case Step::lines:
                    if (!_readLinesPart(read, c))
                        read.step = Step::products;
                    break;
                case Step::products:
                    if (!read.integersOnly) {
                        // A number stored in another form: the per-figure statements.
                        const QString& from = read.from;
                        const QString& to = read.to;
                        read.details = PeriodDetails{_itemsSold(c, from, to),     _salesProfit(c, from, to),
                                                     _topProducts(c, read.topLimit, from, to),
                                                     _revenueByCategory(c, from, to), _leakage(c, from, to),
                                                     _salesByStaff(c, from, to)};
                        read.step = Step::done;
                        break;
                    }
                    _readProducts(read, c);
                    read.step = Step::figures;
                    break;
                case Step::figures:
                    if (!_computeFigure(read)) {
                        read.details = std::move(read.computed);
                        read.step = Step::done;
                    }
                    break;
                default:
                    break;
                }
            } catch (...) {
                if (!read.detailsMayFail)
                    throw;
                // The sales stand; the details are reported as missing.
                read.details.reset();
                read.step = Step::done;
            }
            break;
        }
        if (read.step == Step::done)
            return true;
        if (yield())
            return false;
    }
}

void ReportingDao::_readVoids(WindowRead& read, Connection& c)
{
    // The voided sales found among the few voids read first, not by a
    // look-up per sale.
    c.selectEachStep(_voidedSalesSql(), {}, [&read](const Statement& s) {
        if (s.kind(0) == SqlValue::Kind::Text)
            read.voided.insert(s.utf8(0).toByteArray());
    });
}

bool ReportingDao::_readSalesPart(WindowRead& read, Connection& c)
{
    // Read column by column, without a row object per sale.
    const SqlParams params{read.salesStarted ? read.lastCreatedAt : read.from, read.to, !read.salesStarted,
                           read.lastRowid, read.partRows};
    read.salesStarted = true;
    qint64 rows = 0;
    const bool forDetails = read.detailsWanted;
    c.selectEachStep(_periodSalesPartSql(), params, [&](const Statement& s) {
        ++rows;
        WindowSale w;
        const auto integerAt = [&w, &s](int column) {
            if (s.kind(column) != SqlValue::Kind::Integer) {
                w.integers = false;
                return qint64(0);
            }
            return s.integer(column);
        };
        const auto textIs = [&s](int column, const char* text) {
            return s.kind(column) == SqlValue::Kind::Text && s.utf8(column) == QByteArrayView(text);
        };
        if (s.kind(0) == SqlValue::Kind::Text) {
            const QByteArrayView id = s.utf8(0);
            w.sale.voided = read.voided.contains(QByteArray::fromRawData(id.data(), id.size()));
        }
        w.sale.discount = integerAt(1);
        w.sale.total = integerAt(2);
        if (forDetails) {
            w.sale.id = s.text(0);
            if (s.kind(3) != SqlValue::Kind::Null)
                w.sale.staffId = s.text(3);
            w.sale.staffName = s.text(4);
        }
        w.createdAt = s.utf8(5).toByteArray();
        w.cash = textIs(6, "cash");
        w.tax = integerAt(7);
        w.takeaway = textIs(8, "takeaway");
        read.lastRowid = s.integer(9);
        read.windowSales.push_back(std::move(w));
    });
    if (rows > 0)
        read.lastCreatedAt = QString::fromUtf8(read.windowSales.back().createdAt);
    return rows == read.partRows;
}

void ReportingDao::_startDetails(WindowRead& read)
{
    // The arithmetic of PeriodDetailsBuilder is SQLite's on integers; a
    // number stored in another form (never written by this application)
    // sends the window to the per-figure statements instead.
    read.detailSales.reserve(read.windowSales.size());
    for (WindowSale& w : read.windowSales) {
        read.integersOnly = read.integersOnly && w.integers;
        read.detailSales.push_back(std::move(w.sale));
    }
    read.windowSales = {};
    read.byId.reserve(read.detailSales.size());
    for (size_t i = 0; i < read.detailSales.size(); ++i)
        read.byId.emplace_back(read.detailSales[i].id.toUtf8(), i);
    std::sort(read.byId.begin(), read.byId.end());
}

bool ReportingDao::_readLineRowidsPart(WindowRead& read, Connection& c)
{
    // The rowids of the lines of the next sale ids, with their sales.
    const size_t first = read.idsRead;
    const size_t end = std::min(read.byId.size(), first + size_t(read.partRows));
    if (first == end)
        return false;
    nlohmann::json ids = nlohmann::json::array();
    for (size_t i = first; i < end; ++i)
        ids.push_back(std::string(read.byId[i].first.constData(), size_t(read.byId[i].first.size())));
    const qint64 count = qint64(end - first);
    c.selectEachStep(_periodLineRowidsSql(), {QString::fromStdString(ids.dump())}, [&](const Statement& s) {
        const qint64 position = s.integer(0);
        if (position >= 0 && position < count)
            read.lineRows.push_back(WindowRead::LineOf{s.integer(1), read.byId[first + size_t(position)].second});
    });
    read.idsRead = end;
    return end < read.byId.size();
}

bool ReportingDao::_readLinesPart(WindowRead& read, Connection& c)
{
    // The rows in runs of near rowids, each read in one range; rows between
    // the wanted ones are passed over. A part reads about partRows lines.
    const auto integerAt = [&read](const Statement& s, int column) {
        if (s.kind(column) != SqlValue::Kind::Integer) {
            read.integersOnly = false;
            return qint64(0);
        }
        return s.integer(column);
    };
    const auto textAt = [](QHash<QByteArray, QString>& texts, const Statement& s, int column) {
        const QByteArrayView bytes = s.utf8(column);
        auto found = texts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (found == texts.constEnd())
            found = texts.insert(bytes.toByteArray(), QString::fromUtf8(bytes.data(), bytes.size()));
        return *found;
    };
    constexpr qint64 kLargestGap = 64;
    const auto& lineRows = read.lineRows;
    const size_t partEnd = std::min(lineRows.size(), read.nextLine + size_t(read.partRows));
    size_t next = read.nextLine;
    while (next < partEnd) {
        size_t last = next;
        while (last + 1 < partEnd && lineRows[last + 1].rowid - lineRows[last].rowid <= kLargestGap)
            ++last;
        size_t wanted = next;
        c.selectEachStep(_periodLinesSql(), {lineRows[next].rowid, lineRows[last].rowid}, [&](const Statement& s) {
            const qint64 rowid = s.integer(0);
            while (wanted <= last && lineRows[wanted].rowid < rowid)
                ++wanted;
            if (wanted > last || lineRows[wanted].rowid != rowid)
                return;
            WindowRead::Placed p{lineRows[wanted].sale, integerAt(s, 1), {}};
            p.line.productId = textAt(read.productIds, s, 2);
            p.line.name = textAt(read.names, s, 3);
            p.line.price = integerAt(s, 4);
            if (s.kind(5) != SqlValue::Kind::Null)
                p.line.costPrice = integerAt(s, 5);
            p.line.quantity = integerAt(s, 6);
            read.placed.push_back(std::move(p));
        });
        next = last + 1;
    }
    read.nextLine = partEnd;
    return partEnd < lineRows.size();
}

void ReportingDao::_readProducts(WindowRead& read, Connection& c)
{
    // Each sale's lines in line order.
    std::sort(read.placed.begin(), read.placed.end(), [](const auto& a, const auto& b) {
        return a.sale != b.sale ? a.sale < b.sale : a.lineNo < b.lineNo;
    });
    for (auto& p : read.placed)
        read.detailSales[p.sale].lines.push_back(std::move(p.line));
    read.placed = {};
    read.lineRows = {};

    if (read.productIds.isEmpty())
        return;
    nlohmann::json productList = nlohmann::json::array();
    for (const QString& id : read.productIds)
        productList.push_back(id.toStdString());
    c.selectEach(_periodProductsSql(), {QString::fromStdString(productList.dump())}, [&read](const SqlRow& row) {
        read.products.insert(row.value(0).toText(),
                             PeriodDetailsBuilder::Product{row.value(1).toText(), row.optionalText(u"category_id"),
                                                           row.optionalText(u"category_name")});
    });
}

bool ReportingDao::_computeFigure(WindowRead& read)
{
    // One figure of PeriodDetailsBuilder per part.
    const PeriodDetailsBuilder builder(read.detailSales, read.products);
    PeriodDetails& d = read.computed;
    switch (read.figures++) {
    case 0:
        d.itemsSold = builder.itemsSold();
        return true;
    case 1:
        d.profit = builder.profit();
        return true;
    case 2:
        d.topProducts = builder.topProducts(read.topLimit);
        return true;
    case 3:
        d.categories = builder.categories();
        return true;
    case 4:
        d.leakage = builder.leakage();
        return true;
    default:
        d.staff = builder.staff();
        return false;
    }
}

std::optional<RangeSales> ReportingDao::_rangeSalesFrom(const std::vector<WindowSale>& sales,
                                                        const std::vector<Bucket>& buckets)
{
    // The statement counts a live sale in each bucket whose bounds hold its
    // creation time, compared as texts byte by byte; the sales come sorted
    // so, which makes each bucket's sales one run of them. Its sums are
    // SQLite's per bucket, added up over the buckets as rangeSales() does.
    const auto firstFrom = [&sales](const QByteArray& bound) {
        return std::lower_bound(sales.begin(), sales.end(), bound,
                                [](const WindowSale& w, const QByteArray& b) { return w.createdAt < b; });
    };
    RangeSales result;
    result.bucketCounts.assign(buckets.size(), 0);
    for (size_t i = 0; i < buckets.size(); ++i) {
        qint64 count = 0;
        SqliteSum total, cash, cashCount, tax, dineIn, takeaway;
        for (auto w = firstFrom(buckets[i].lower), end = firstFrom(buckets[i].upper); w < end; ++w) {
            if (!w->integers)
                return std::nullopt;
            if (w->sale.voided)
                continue;
            ++count;
            total.add(w->sale.total);
            cash.add(w->cash ? w->sale.total : 0);
            cashCount.add(w->cash ? 1 : 0);
            tax.add(w->tax);
            dineIn.add(w->takeaway ? 0 : 1);
            takeaway.add(w->takeaway ? 1 : 0);
        }
        if (count == 0)
            continue;
        result.bucketCounts[i] = count;
        result.count += count;
        addChecked(result.total, total.checkedIntegerOrZero());
        addChecked(result.cash, cash.checkedIntegerOrZero());
        result.cashCount += cashCount.integerOrZero();
        addChecked(result.tax, tax.checkedIntegerOrZero());
        result.dineIn += dineIn.integerOrZero();
        result.takeaway += takeaway.integerOrZero();
    }
    return result;
}

qint64 ReportingDao::_itemsSold(Connection& c, const QString& from, const QString& to)
{
    return c.selectOne(_itemsSoldSql(), {from, to})->integer(u"value");
}

SalesProfit ReportingDao::_salesProfit(Connection& c, const QString& from, const QString& to)
{
    const auto row = c.selectOne(_salesProfitSql(), {from, to});
    return SalesProfit{row->integer(u"revenue"), row->integer(u"profit"), row->integer(u"tracked_units"),
                       row->integer(u"total_units")};
}

std::vector<TopProduct> ReportingDao::_topProducts(Connection& c, int limit, const QString& from, const QString& to)
{
    return c.selectMapped(_topProductsSql(), {from, to, limit}, [](const SqlRow& row) {
        const qint64 quantity = row.integer(u"quantity");
        std::optional<qint64> profit;
        if (row.integer(u"tracked") == quantity)
            profit = row.integer(u"profit");
        return TopProduct{row.text(u"name"), quantity, row.integer(u"revenue"), profit};
    });
}

std::vector<CategoryRevenue> ReportingDao::_revenueByCategory(Connection& c, const QString& from, const QString& to)
{
    return c.selectMapped(_revenueByCategorySql(), {from, to}, [](const SqlRow& row) {
        return CategoryRevenue{row.optionalText(u"category_name"), row.integer(u"quantity"), row.integer(u"revenue")};
    });
}

SalesLeakage ReportingDao::_leakage(Connection& c, const QString& from, const QString& to)
{
    const auto row = c.selectOne(_leakageSql(), {from, to});
    return SalesLeakage{row->integer(u"discount"), row->integer(u"discount_count"), row->integer(u"void_count"),
                        row->integer(u"void_value")};
}

std::vector<StaffSales> ReportingDao::_salesByStaff(Connection& c, const QString& from, const QString& to)
{
    return c.selectMapped(_salesByStaffSql(), {from, to}, [](const SqlRow& row) {
        return StaffSales{row.text(u"name"), row.integer(u"count"), row.integer(u"total")};
    });
}

std::unique_ptr<LiveQuery<std::vector<ProductSalesBucket>>>
ReportingDao::watchProductSales(const QString& productId, const QDateTime& from, microseconds bucket,
                                const QDateTime& to) const
{
    const auto starts = _bucketStarts(from, to, bucket);
    return _database.watch<std::vector<ProductSalesBucket>>(
        _productSalesSql(), {_bucketBounds(from, to, bucket), productId}, [starts](const SqlRows& rows) {
            std::vector<ProductSalesBucket> buckets;
            buckets.reserve(size_t(starts.size()));
            for (const auto& start : starts)
                buckets.push_back(ProductSalesBucket{start, 0, 0});
            for (const auto& row : rows) {
                const qint64 index = row.integer(u"bucket");
                if (index < 0 || index >= qint64(buckets.size()))
                    continue;
                buckets[size_t(index)].quantity = wholeOrNothing(row.value(u"quantity"));
                buckets[size_t(index)].revenue = wholeOrNothing(row.value(u"revenue"));
            }
            return buckets;
        });
}

} // namespace varnoq
