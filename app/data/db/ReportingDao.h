#pragma once

#include "data/db/CategoryRevenue.h"
#include "data/db/PeriodDetails.h"
#include "data/db/PeriodReport.h"
#include "data/db/ProductSalesBucket.h"
#include "data/db/RangeSales.h"
#include "data/db/SalesLeakage.h"
#include "data/db/SalesProfit.h"
#include "data/db/StaffSales.h"
#include "data/db/TopProduct.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/schema/PosDatabase.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class Connection;

// The summary's reports and a product's sales chart, read from the sales of
// a store database. Only live sales count (no row in sale_voids), except in
// leakage(), which reports the voided ones too.
//
// A period is a half-open window [from, to) of sale creation times.
// rangeSales() and watchProductSales() take local date-times; the other
// reports take the bounds already as UTC ISO-8601 texts (PosDao::isoUtc).
// Every report is one job on the database's worker: one query, or for
// rangeSales(), periodDetails() and periodReport() a few that read the
// window's sales (and lines) once and compute the statements' figures.
//
// Wherever revenue is reported per line, product or category, each line
// carries its share of the sale's discount: discount × line amount ÷ sale
// subtotal, in floating point, rounded half away from zero once per sum.
class ReportingDao
{
public:
    explicit ReportingDao(PosDatabase database);

    const PosDatabase& database() const { return _database; }

    // The period's live sales in total and per chart bucket: hour buckets
    // when bucket is shorter than a day, else day buckets (see _bucketStarts).
    QFuture<RangeSales> rangeSales(const QDateTime& from, std::chrono::microseconds bucket,
                                   const QDateTime& to) const;
    // Units sold.
    QFuture<qint64> itemsSold(const QString& from, const QString& to) const;
    QFuture<SalesProfit> salesProfit(const QString& from, const QString& to) const;
    // Best sellers by units, then revenue; at most limit rows.
    QFuture<std::vector<TopProduct>> topProducts(int limit, const QString& from, const QString& to) const;
    // Revenue per active category, highest first; the uncategorised group has no name.
    QFuture<std::vector<CategoryRevenue>> revenueByCategory(const QString& from, const QString& to) const;
    // Discounts of live sales and voids of the sales created in the window.
    QFuture<SalesLeakage> leakage(const QString& from, const QString& to) const;
    // Live sales per staff member (per name when the sale has no staff id),
    // highest total first.
    QFuture<std::vector<StaffSales>> salesByStaff(const QString& from, const QString& to) const;
    // Everything itemsSold, salesProfit, topProducts(topLimit),
    // revenueByCategory, leakage and salesByStaff give for the window, with
    // the same figures, from one read of the window's sales and lines in one
    // job (see PeriodDetailsBuilder).
    QFuture<PeriodDetails> periodDetails(int topLimit, const QString& from, const QString& to) const;
    // rangeSales(from, bucket, to) and periodDetails(topLimit) of the same
    // window, with the same figures, from one read of its sales in one job.
    // A failure to read the sales fails the whole; a failure of the details
    // leaves them out of the report.
    QFuture<PeriodReport> periodReport(const QDateTime& from, std::chrono::microseconds bucket, const QDateTime& to,
                                       int topLimit) const;

    // One product's units and gross revenue per bucket of the window, again
    // after every write to the sales tables. The buckets are fixed when the
    // stream is made.
    std::unique_ptr<LiveQuery<std::vector<ProductSalesBucket>>>
    watchProductSales(const QString& productId, const QDateTime& from, std::chrono::microseconds bucket,
                      const QDateTime& to) const;

    // The local starts of the chart buckets of [from, to), in the zone of
    // from. A bucket of a day or longer starts at local midnight of from's
    // date and steps by its whole number of calendar days (so 23- and
    // 25-hour days stay one bucket each); a shorter one starts at from cut
    // to the whole hour and steps by the exact duration. Starts before to only.
    static QList<QDateTime> _bucketStarts(const QDateTime& from, const QDateTime& to,
                                          std::chrono::microseconds bucket);

    // The statements of the reports, for benchmarks that run them directly.
    // Every parameter is bound; see the .cpp for each one's parameters.
    static const QString& _rangeSalesSql();
    static const QString& _productSalesSql();
    static const QString& _itemsSoldSql();
    static const QString& _salesProfitSql();
    static const QString& _topProductsSql();
    static const QString& _revenueByCategorySql();
    static const QString& _leakageSql();
    static const QString& _salesByStaffSql();
    static const QString& _periodSalesSql();
    static const QString& _voidedSalesSql();
    static const QString& _periodLineRowidsSql();
    static const QString& _periodLinesSql();
    static const QString& _periodProductsSql();

    // The figures of rangeSales as its statement gives them (the reference
    // the figures computed from the window's sales are held to).
    static RangeSales _rangeSalesOf(Connection& c, const QString& bounds, qsizetype bucketCount);

    // The bucket windows as one bound parameter: a JSON array holding, per
    // bucket, its [lower, upper) bounds as UTC texts, clipped to [from, to).
    static QString _bucketBounds(const QDateTime& from, const QDateTime& to, std::chrono::microseconds bucket);

private:
    // The per-figure reports on the worker's connection.
    static qint64 _itemsSold(Connection& c, const QString& from, const QString& to);
    static SalesProfit _salesProfit(Connection& c, const QString& from, const QString& to);
    static std::vector<TopProduct> _topProducts(Connection& c, int limit, const QString& from, const QString& to);
    static std::vector<CategoryRevenue> _revenueByCategory(Connection& c, const QString& from, const QString& to);
    static SalesLeakage _leakage(Connection& c, const QString& from, const QString& to);
    static std::vector<StaffSales> _salesByStaff(Connection& c, const QString& from, const QString& to);
    static PeriodDetails _periodDetails(Connection& c, int topLimit, const QString& from, const QString& to);
    struct WindowSale;
    struct Bucket;
    // Every sale of the window, voided or not, in creation order; its id and
    // staff only forDetails (rangeSales needs neither).
    static std::vector<WindowSale> _windowSales(Connection& c, const QString& from, const QString& to,
                                                bool forDetails);
    // The figures of rangeSales from the window's sales; nullopt when an
    // amount is not stored as an integer (the statement's arithmetic is
    // then left to the statement).
    static std::optional<RangeSales> _rangeSalesFrom(const std::vector<WindowSale>& sales,
                                                     const std::vector<Bucket>& buckets);
    static PeriodDetails _periodDetailsFrom(Connection& c, std::vector<WindowSale> sales, int topLimit,
                                            const QString& from, const QString& to);

    // The bucket starts as milliseconds since the epoch.
    static std::vector<qint64> _bucketStartMsecs(const QDateTime& from, const QDateTime& to,
                                                 std::chrono::microseconds bucket);
    static std::vector<Bucket> _bucketsOf(const std::vector<qint64>& starts, qint64 fromMs, qint64 toMs);
    static QString _boundsOf(const std::vector<Bucket>& buckets);

    PosDatabase _database;
};

} // namespace varnoq
