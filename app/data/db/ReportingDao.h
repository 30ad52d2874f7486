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
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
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
// rangeSales() and periodReport() read in parts of a few thousand rows and
// give way between two parts to the jobs queued meanwhile (a checkout does
// not wait for a month's report); a write to the tables they read starts
// them again (Database::readInSlices), so their figures are those of one
// reading of the file.
//
// Wherever revenue is reported per line, product or category, each line
// carries its share of the sale's discount: discount × line amount ÷ sale
// subtotal, in floating point, rounded half away from zero once per sum.
class ReportingDao
{
public:
    explicit ReportingDao(PosDatabase database);

    // The rows read in one part of rangeSales() and periodReport(), a few
    // milliseconds of work; tests pass fewer.
    static constexpr int kPartRows = 2000;

    const PosDatabase& database() const { return _database; }

    // The period's live sales in total and per chart bucket: hour buckets
    // when bucket is shorter than a day, else day buckets (see _bucketStarts).
    QFuture<RangeSales> rangeSales(const QDateTime& from, std::chrono::microseconds bucket,
                                   const QDateTime& to, int partRows = kPartRows) const;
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
                                       int topLimit, int partRows = kPartRows) const;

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
    static const QString& _periodSalesPartSql();
    static const QString& _voidedSalesSql();
    static const QString& _periodLineRowidsSql();
    static const QString& _periodLinesSql();
    static const QString& _periodProductsSql();

    // periodReport() and rangeSales() read in one go on the connection,
    // without giving way (one job, for benchmarks and tests).
    static PeriodReport _periodReportInOneGo(Connection& c, const QDateTime& from, std::chrono::microseconds bucket,
                                             const QDateTime& to, int topLimit);
    static RangeSales _rangeSalesInOneGo(Connection& c, const QDateTime& from, std::chrono::microseconds bucket,
                                         const QDateTime& to);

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
    struct WindowRead;
    // The tables the window's reading reads.
    static QSet<QString> _windowTables();
    // Reads on, one part after another, until the read is done (true) or
    // yield() asks, between two parts, to let the queued jobs run (false).
    static bool _readOn(WindowRead& read, Connection& c, const std::function<bool()>& yield);
    // The parts of the reading (see _readOn).
    static void _readVoids(WindowRead& read, Connection& c);
    static bool _readSalesPart(WindowRead& read, Connection& c);
    static void _startDetails(WindowRead& read);
    static bool _readLineRowidsPart(WindowRead& read, Connection& c);
    static bool _readLinesPart(WindowRead& read, Connection& c);
    static void _readProducts(WindowRead& read, Connection& c);
    static bool _computeFigure(WindowRead& read);
    // The figures of rangeSales from the window's sales; nullopt when an
    // amount is not stored as an integer (the statement's arithmetic is
    // then left to the statement).
    static std::optional<RangeSales> _rangeSalesFrom(const std::vector<WindowSale>& sales,
                                                     const std::vector<Bucket>& buckets);

    // The bucket starts as milliseconds since the epoch.
    static std::vector<qint64> _bucketStartMsecs(const QDateTime& from, const QDateTime& to,
                                                 std::chrono::microseconds bucket);
    static std::vector<Bucket> _bucketsOf(const std::vector<qint64>& starts, qint64 fromMs, qint64 toMs);
    static QString _boundsOf(const std::vector<Bucket>& buckets);

    PosDatabase _database;
};

} // namespace varnoq
