/*
 * Computes the figures of PeriodDetails in memory from sales and products, following what SQL
 * statements with SUM and GROUP BY give, down to the order of additions, on which sums of reals
 * depend. build() calls one method per group of figures; each walks the sales on its own, so none
 * needs another's result. Amounts run through FigureSum, so a figure that overflows becomes
 * nothing while the others stay readable. Hashes only find a group's place in a vector, and the
 * vectors are then sorted, so hash order never reaches a result.
 */
#include "data/db/PeriodDetailsBuilder.h"

#include "data/db/SqliteSum.h"

#include <algorithm>
#include <utility>

namespace varnoq {

namespace {

using Sale = PeriodDetailsBuilder::Sale;
using Line = PeriodDetailsBuilder::Line;

SqliteNumber integer(qint64 v)
{
    return SqliteNumber::integer(v);
}

// A sum behind one figure, as the statements' SUM() adds it, that becomes
// unreadable instead of failing: when its integers overflow, or when a term
// was itself unreadable. Only that figure is then shown as unreadable.
class FigureSum
{
public:
    // One unreadable term spoils the sum for good: later terms are still added but cannot make it
    // readable again.
    void add(const std::optional<SqliteNumber>& term)
    {
        if (term)
            _sum.add(*term);
        else
            _unreadable = true;
    }
    void add(qint64 term) { _sum.add(term); }

    bool readable() const { return !_unreadable && !_sum.overflowed(); }
    // The sum (0 over no terms); nothing when unreadable.
    std::optional<SqliteNumber> number() const
    {
        return readable() ? std::optional<SqliteNumber>(_sum.valueOrZero()) : std::nullopt;
    }
    // As an integer, a real cut toward zero (SqlRow::integer).
    std::optional<qint64> integer() const
    {
        // _unreadable is tested first, because _sum knows nothing of a term that never reached it.
        return _unreadable ? std::nullopt : _sum.checkedIntegerOrZero();
    }
    // CAST(ROUND(sum) AS INTEGER), 0 over no terms.
    std::optional<qint64> rounded() const
    {
        // Used for money that carries discount shares and is therefore real: a sum of 7499.6 gives
        // 7500 here, but 7499 from integer().
        return _unreadable ? std::nullopt : _sum.checkedRoundedOrZero();
    }

private:
    SqliteSum _sum;
    bool _unreadable = false;
};

// SUM(quantity * price) over the sale's lines: NULL (nothing inside) for a
// sale without any; nothing at all when it cannot be read.
struct Subtotal
{
    std::optional<SqliteNumber> value;
    bool readable = true;
};

Subtotal subtotalOf(const Sale& sale)
{
    SqliteSum subtotal;
    for (const Line& line : sale.lines)
        subtotal.add(integer(line.quantity) * integer(line.price));
    // An overflow must not look like a sale without lines: lineShare takes a missing value as a
    // share of 0, but an unreadable subtotal as no share at all.
    if (subtotal.overflowed())
        return Subtotal{std::nullopt, false};
    return Subtotal{subtotal.value(), true};
}

// A line's share of its sale's discount:
// CASE WHEN subtotal > 0 THEN discount * 1.0 * quantity * price / subtotal ELSE 0 END;
// nothing when the subtotal is unreadable.
std::optional<SqliteNumber> lineShare(const Sale& sale, const Subtotal& subtotal, const Line& line)
{
    if (!subtotal.readable)
        return std::nullopt;
    // There is nothing to divide by when the subtotal is missing or 0, and a negative one would
    // turn the shares around, so the line bears no discount.
    if (!subtotal.value || !subtotal.value->isPositive())
        return integer(0);
    // The factor 1.0 comes right after the discount so that the long product is real and not bound
    // to 64-bit integers. A discount of 5000 on lines of 2 x 15000 and 1 x 20000 has the subtotal
    // 50000, so the shares are 5000 * 30000 / 50000 = 3000 and 2000.
    const SqliteNumber scaled =
        integer(sale.discount) * SqliteNumber::real(1.0) * integer(line.quantity) * integer(line.price);
    return SqliteNumber::real(scaled.dividedBy(*subtotal.value));
}

// a - b, nothing when b is.
std::optional<SqliteNumber> minus(const SqliteNumber& a, const std::optional<SqliteNumber>& b)
{
    return b ? std::optional<SqliteNumber>(a - *b) : std::nullopt;
}

bool binaryLess(const QString& a, const QString& b)
{
    return PeriodDetailsBuilder::compareBinary(a, b) < 0;
}

// The greater of the texts, as MAX() gives it.
void keepGreatest(std::optional<QString>& greatest, const QString& candidate)
{
    if (!greatest || binaryLess(*greatest, candidate))
        greatest = candidate;
}


} // namespace

PeriodDetailsBuilder::PeriodDetailsBuilder(const std::vector<Sale>& sales, const QHash<QString, Product>& products)
    : _sales(sales), _products(products)
{
}

// Orders texts as their UTF-8 bytes would be ordered, which is how SQLite's BINARY collation
// compares UTF-8 text, without encoding them. The first differing unit decides; when one text
// starts with the other, the shorter comes first, so "Teh" precedes "Teh Manis".
int PeriodDetailsBuilder::compareBinary(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // UTF-16 units follow code point order, except that the surrogates
        // (code points from U+10000) come before U+E000-U+FFFF: lift them
        // above.
        const auto rank = [](char16_t u) { return u < 0xD800 ? int(u) : u < 0xE000 ? int(u) + 0x2000 : int(u) - 0x800; };
        // U+FF01 ranks 0xFF01 - 0x800 = 0xF701 and the surrogate 0xD83D ranks 0xD83D + 0x2000 =
        // 0xF83D, so the character above U+FFFF sorts last although its unit is smaller. Different
        // units get different ranks, so the result here is never 0.
        return rank(x) - rank(y);
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

PeriodDetails PeriodDetailsBuilder::build(int topLimit) const
{
    PeriodDetails details;
    details.itemsSold = itemsSold();
    details.profit = profit();
    details.topProducts = topProducts(topLimit);
    details.categories = categories();
    details.leakage = leakage();
    details.staff = staff();
    return details;
}

// Adds up the units of the live sales. Without any line the result is 0; nothing is kept for a sum
// that overflowed.
std::optional<qint64> PeriodDetailsBuilder::itemsSold() const
{
    FigureSum units;
    for (const Sale& sale : _sales) {
        if (sale.voided)
            continue;
        for (const Line& line : sale.lines)
            units.add(line.quantity);
    }
    return units.integer();
}

// Only lines with a cost price count towards revenue and profit, and they bear only their part of
// the sale's discount. With a discount of 5000, a line of 2 x 15000 at cost 10000 and a line of 1
// x 20000 without a cost, the subtotal is 50000, the costed amount 30000, the gross profit 10000
// and the share 3000. That gives revenue 27000, profit 7000 and 2 tracked units out of 3.
SalesProfit PeriodDetailsBuilder::profit() const
{
    // Per sale with lines, in sale id order (the order of GROUP BY w.id:
    // the ids' UTF-8 bytes).
    std::vector<std::pair<QByteArray, const Sale*>> live;
    for (const Sale& sale : _sales) {
        if (!sale.voided && !sale.lines.empty())
            live.emplace_back(sale.id.toUtf8(), &sale);
    }
    // The pairs compare by id first. The order counts because revenue and profit add real numbers,
    // whose rounding errors depend on it.
    std::sort(live.begin(), live.end());

    FigureSum revenue, profit, tracked, units;
    for (const auto& [id, sale] : live) {
        FigureSum subtotal, costed, gross, saleTracked, saleUnits;
        for (const Line& line : sale->lines) {
            const SqliteNumber amount = integer(line.quantity) * integer(line.price);
            subtotal.add(amount);
            if (line.costPrice) {
                costed.add(amount);
                gross.add(integer(line.quantity) * (integer(line.price) - integer(*line.costPrice)));
                saleTracked.add(line.quantity);
            } else {
                costed.add(0);
                gross.add(0);
                saleTracked.add(0);
            }
            saleUnits.add(line.quantity);
        }
        // A sale whose subtotal or costed amount cannot be read leaves its
        // share, and so revenue and profit, unreadable.
        const auto saleSubtotal = subtotal.number();
        const auto saleCosted = costed.number();
        std::optional<SqliteNumber> share;
        if (saleSubtotal && saleCosted) {
            share = saleSubtotal->isPositive()
                        ? SqliteNumber::real((integer(sale->discount) * SqliteNumber::real(1.0) * *saleCosted)
                                                 .dividedBy(*saleSubtotal))
                        : integer(0);
        }
        // An unreadable amount is handed on as a term rather than skipped; leaving the sale out
        // would show an incomplete sum as if it were whole.
        revenue.add(saleCosted ? minus(*saleCosted, share) : std::nullopt);
        const auto saleGross = gross.number();
        profit.add(saleGross ? minus(*saleGross, share) : std::nullopt);
        // The unit counts do not use the share, so they can stay readable when the money does not.
        tracked.add(saleTracked.number());
        units.add(saleUnits.number());
    }
    return SalesProfit{revenue.rounded(), profit.rounded(), tracked.integer(), units.integer()};
}

// Sums the lines per product id and line name, then merges these sums into one group per existing
// product, or per line name where the product is not in _products. Ranking and cutting come last,
// on the finished figures.
std::vector<TopProduct> PeriodDetailsBuilder::topProducts(int limit) const
{
    // The lines summed per product id and line name, in the order they come.
    struct Named
    {
        QString productId;
        QString name;
        FigureSum quantity, revenue, tracked, profit;
    };
    std::vector<Named> named;
    QHash<std::pair<QString, QString>, size_t> namedIndex;
    for (const Sale& sale : _sales) {
        if (sale.voided)
            continue;
        const auto subtotal = subtotalOf(sale);
        for (const Line& line : sale.lines) {
            const auto key = std::make_pair(line.productId, line.name);
            auto found = namedIndex.constFind(key);
            if (found == namedIndex.constEnd()) {
                // The stored index is the place the new entry is about to take, so it must be read
                // before push_back.
                found = namedIndex.insert(key, named.size());
                named.push_back(Named{line.productId, line.name, {}, {}, {}, {}});
            }
            // Taken only now, because push_back may move the entries.
            Named& g = named[*found];
            const auto share = lineShare(sale, subtotal, line);
            g.quantity.add(line.quantity);
            g.revenue.add(minus(integer(line.quantity) * integer(line.price), share));
            // Units with a known cost price are counted beside all units; comparing the two later
            // tells whether the profit covers the whole product.
            g.tracked.add(line.costPrice ? line.quantity : 0);
            g.profit.add(line.costPrice
                             ? minus(integer(line.quantity) * (integer(line.price) - integer(*line.costPrice)), share)
                             : std::optional<SqliteNumber>(integer(0)));
        }
    }
    // Fixes the order in which the second stage adds its sums and creates its groups.
    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
        const int byId = compareBinary(a.productId, b.productId);
        return byId != 0 ? byId < 0 : binaryLess(a.name, b.name);
    });

    // Then per product (existing products) or per line name (the rest).
    struct Group
    {
        // Part of the key, so that a product id and a line name with the same text never share a
        // group.
        bool byName = false;
        QString key;
        std::optional<QString> name;
        FigureSum quantity, revenue, tracked, profit;
    };
    std::vector<Group> groups;
    QHash<std::pair<bool, QString>, size_t> groupIndex;
    for (const Named& g : named) {
        const auto product = _products.constFind(g.productId);
        const bool byName = product == _products.constEnd();
        const auto key = std::make_pair(byName, byName ? g.name : g.productId);
        auto found = groupIndex.constFind(key);
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(key, groups.size());
            groups.push_back(Group{byName, key.second, std::nullopt, {}, {}, {}, {}});
        }
        Group& group = groups[*found];
        // An existing product goes by its name in _products, so lines sold under different names
        // still end in one row.
        keepGreatest(group.name, byName ? g.name : product->name);
        group.quantity.add(g.quantity.number());
        group.revenue.add(g.revenue.number());
        group.tracked.add(g.tracked.number());
        group.profit.add(g.profit.number());
    }
    // Products come before bare names. This order also settles rows that tie on units, revenue and
    // name, because the last sort is stable.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.byName != b.byName)
            return !a.byName;
        return binaryLess(a.key, b.key);
    });

    struct Row
    {
        TopProduct product;
    };
    std::vector<Row> rows;
    rows.reserve(groups.size());
    for (const Group& group : groups) {
        Row row;
        row.product.name = group.name.value_or(QString());
        row.product.quantity = group.quantity.integer();
        row.product.revenue = group.revenue.rounded();
        const auto tracked = group.tracked.integer();
        // With 3 of 5 units tracked neither branch runs, and both profit fields keep their
        // defaults: the profit is incomplete, not unreadable.
        if (!tracked || !row.product.quantity) {
            // Whether every unit had a cost price cannot be told.
            row.product.profitUnreadable = true;
        } else if (*tracked == *row.product.quantity) {
            // Reached only when the tracked units equal all units, so the profit is complete; if
            // its sum cannot be read, the flag says so.
            row.product.profit = group.profit.rounded();
            row.product.profitUnreadable = !row.product.profit;
        }
        rows.push_back(std::move(row));
    }
    // Ranks by units, then revenue, then name. The optionals also differ when just one of them is
    // readable, so higherFigure decides that case too.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.product.quantity != b.product.quantity)
            return higherFigure(a.product.quantity, b.product.quantity);
        if (a.product.revenue != b.product.revenue)
            return higherFigure(a.product.revenue, b.product.revenue);
        return binaryLess(a.product.name, b.product.name);
    });
    // Cut only after sorting, so the best rows stay. A negative limit keeps them all, and 0 keeps
    // none.
    if (limit >= 0 && rows.size() > size_t(limit))
        rows.resize(size_t(limit));

    std::vector<TopProduct> result;
    result.reserve(rows.size());
    for (Row& row : rows)
        result.push_back(std::move(row.product));
    return result;
}

std::vector<CategoryRevenue> PeriodDetailsBuilder::categories() const
{
    // The lines summed per product id, in the order they come.
    struct PerProduct
    {
        QString productId;
        FigureSum quantity, revenue;
    };
    std::vector<PerProduct> perProduct;
    QHash<QString, size_t> productIndex;
    for (const Sale& sale : _sales) {
        if (sale.voided)
            continue;
        const auto subtotal = subtotalOf(sale);
        for (const Line& line : sale.lines) {
            auto found = productIndex.constFind(line.productId);
            if (found == productIndex.constEnd()) {
                found = productIndex.insert(line.productId, perProduct.size());
                perProduct.push_back(PerProduct{line.productId, {}, {}});
            }
            PerProduct& p = perProduct[*found];
            p.quantity.add(line.quantity);
            // Lines without a cost price count here, unlike in profit(), so the categories'
            // revenue can differ from the revenue in SalesProfit.
            p.revenue.add(minus(integer(line.quantity) * integer(line.price), lineShare(sale, subtotal, line)));
        }
    }
    std::sort(perProduct.begin(), perProduct.end(),
              [](const PerProduct& a, const PerProduct& b) { return binaryLess(a.productId, b.productId); });

    // Then per active category (id and name); everything else in the group
    // without one, which GROUP BY puts first.
    using Key = std::optional<std::pair<QString, QString>>;
    struct Group
    {
        Key key;
        FigureSum quantity, revenue;
    };
    const auto keyLess = [](const Key& a, const Key& b) {
        // A missing key comes first. Two missing keys count as equal, since the result is then
        // false both ways, as std::sort requires.
        if (!a || !b)
            return !a && b;
        const int byId = compareBinary(a->first, b->first);
        return byId != 0 ? byId < 0 : binaryLess(a->second, b->second);
    };
    std::vector<Group> groups;
    for (const PerProduct& p : perProduct) {
        Key key;
        const auto product = _products.constFind(p.productId);
        // The key stays empty for an unknown product and for one without a category id, so all of
        // these meet in a single group.
        if (product != _products.constEnd() && product->categoryId)
            key = std::make_pair(*product->categoryId, product->categoryName.value_or(QString()));
        // The key holds the id as well as the name, so two categories with the same name stay
        // separate rows.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.key == key; });
        if (group == groups.end()) {
            groups.push_back(Group{key, {}, {}});
            // push_back may have invalidated the iterator, so it is taken anew.
            group = groups.end() - 1;
        }
        group->quantity.add(p.quantity.number());
        group->revenue.add(p.revenue.number());
    }
    std::sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) { return keyLess(a.key, b.key); });

    std::vector<CategoryRevenue> result;
    result.reserve(groups.size());
    for (const Group& group : groups) {
        result.push_back(CategoryRevenue{group.key ? std::optional<QString>(group.key->second) : std::nullopt,
                                         group.quantity.integer(), group.revenue.rounded()});
    }
    // Highest revenue first. On a tie the group without a name leads, and categories that also
    // share a name keep the id order of the sort above.
    std::stable_sort(result.begin(), result.end(), [](const CategoryRevenue& a, const CategoryRevenue& b) {
        if (a.revenue != b.revenue)
            return higherFigure(a.revenue, b.revenue);
        if (!a.categoryName || !b.categoryName)
            return !a.categoryName && b.categoryName;
        return binaryLess(*a.categoryName, *b.categoryName);
    });
    return result;
}

SalesLeakage PeriodDetailsBuilder::leakage() const
{
    FigureSum discount, voidValue;
    // Plain sums are enough for the counts: each sale adds 0 or 1, so they cannot leave 64 bits.
    SqliteSum discountCount, voidCount;
    for (const Sale& sale : _sales) {
        // Each sale counts on one side only: a live one with a discount of 2000 adds 2000 and one
        // discount, a voided one with a total of 30000 adds 30000 and one void.
        discount.add(sale.voided ? 0 : sale.discount);
        discountCount.add(!sale.voided && sale.discount > 0 ? 1 : 0);
        voidCount.add(sale.voided ? 1 : 0);
        voidValue.add(sale.voided ? sale.total : 0);
    }
    return SalesLeakage{discount.integer(), discountCount.integerOrZero(), voidCount.integerOrZero(),
                        voidValue.integer()};
}

std::vector<StaffSales> PeriodDetailsBuilder::staff() const
{
    // Per staff id, or per name for sales without one (which GROUP BY puts
    // after those with an id).
    struct Group
    {
        bool byName = false;
        QString key;
        std::optional<QString> name;
        qint64 count = 0;
        FigureSum total;
    };
    std::vector<Group> groups;
    QHash<std::pair<bool, QString>, size_t> index;
    for (const Sale& sale : _sales) {
        if (sale.voided)
            continue;
        const bool byName = !sale.staffId.has_value();
        // byName is in the key so that a staff id never meets a bare name with the same text.
        const auto key = std::make_pair(byName, byName ? sale.staffName : *sale.staffId);
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            found = index.insert(key, groups.size());
            groups.push_back(Group{byName, key.second, std::nullopt, 0, {}});
        }
        Group& group = groups[*found];
        // One id may carry several names across its sales; the row shows the greatest in byte
        // order, so "Ani" and "Budi" under one id appear as "Budi".
        keepGreatest(group.name, sale.staffName);
        // Counted apart from the total, so the number of sales stays known when the total is
        // unreadable.
        ++group.count;
        group.total.add(sale.total);
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.byName != b.byName)
            return !a.byName;
        return binaryLess(a.key, b.key);
    });

    std::vector<StaffSales> result;
    result.reserve(groups.size());
    for (const Group& group : groups)
        result.push_back(StaffSales{group.name.value_or(QString()), group.count, group.total.integer()});
    // Highest total first, then name. Rows equal in both keep the group order, those with an id
    // before those without.
    std::stable_sort(result.begin(), result.end(), [](const StaffSales& a, const StaffSales& b) {
        if (a.total != b.total)
            return higherFigure(a.total, b.total);
        return binaryLess(a.name, b.name);
    });
    return result;
}

} // namespace varnoq
