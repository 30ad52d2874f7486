#pragma once

#include "data/db/PeriodDetails.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace varnoq {

// Computes the figures of PeriodDetails from the sales of a window read
// once, exactly as ReportingDao's per-figure statements compute them: the
// same live and voided sales, the same groups and names, the discount
// shares and sums in SQLite's arithmetic and in the order in which SQLite
// adds them, the same rounding, ordering and limit.
//
// The orders are those of the statements' plans: the window's sales come
// from the sales_created_at index (creation time, then rowid) and each
// sale's lines from the sale_items key (line number); GROUP BY sorts its
// rows by the group key, keeping rows of equal keys in the order they came,
// and ORDER BY keeps groups of equal sort keys in group order.
//
// Where the statements' SUM() would fail on integers past 64 bits (figures
// stored before the amount bound, or a faulty peer's), the figure of that
// sum alone is nothing (unreadable) and every other figure stands.
class PeriodDetailsBuilder
{
public:
    struct Line
    {
        QString productId;
        QString name;
        qint64 price = 0;
        std::optional<qint64> costPrice;
        qint64 quantity = 0;
    };

    struct Sale
    {
        QString id;
        qint64 discount = 0;
        qint64 total = 0;
        std::optional<QString> staffId;
        QString staffName;
        bool voided = false;
        // In line order.
        std::vector<Line> lines;
    };

    // A catalogue product and its category when that category is active.
    struct Product
    {
        QString name;
        std::optional<QString> categoryId;
        std::optional<QString> categoryName;
    };

    // sales: every sale of the window, voided or not, in creation order
    // (created_at, then rowid); products: the existing products among the
    // lines' product ids.
    PeriodDetailsBuilder(const std::vector<Sale>& sales, const QHash<QString, Product>& products);

    PeriodDetails build(int topLimit) const;

    std::optional<qint64> itemsSold() const;
    SalesProfit profit() const;
    std::vector<TopProduct> topProducts(int limit) const;
    std::vector<CategoryRevenue> categories() const;
    SalesLeakage leakage() const;
    std::vector<StaffSales> staff() const;

    // SQLite's BINARY order of two texts (the order of their UTF-8 bytes,
    // which is code point order): < 0, 0 or > 0.
    static int compareBinary(QStringView a, QStringView b);

private:
    const std::vector<Sale>& _sales;
    const QHash<QString, Product>& _products;
};

} // namespace varnoq
