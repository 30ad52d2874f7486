/*
 * Turns loaded figures into the nested maps of ready-made texts, flags and fractions that the
 * report displays. build() fills one map per panel from a single Input, and the two sheet methods
 * reuse the same row builders for the longer lists. No state changes here: results depend on the
 * arguments and the localised strings. An empty optional amount means a sum that could not be held
 * in 64 bits and becomes the "unreadable" text, whereas missing stats or analysis mean that a
 * panel is still loading.
 */
#include "SummaryFigures.h"

#include "SummaryChartMath.h"
#include "core/Amounts.h"
#include "core/MoneyFormat.h"

#include <algorithm>

namespace varnoq {

namespace {

QString digits(qint64 value)
{
    return QString::number(value);
}

QString timesText(qint64 quantity)
{
    return QString::number(quantity) + QStringLiteral("×");
}

QVariantList longList(const std::vector<qint64>& values)
{
    QVariantList list;
    // Counts go out as doubles, the form in which the chart painter reads them back; whole numbers
    // are exact up to 2^53.
    for (const qint64 v : values)
        list.append(QVariant::fromValue(double(v)));
    return list;
}

} // namespace

qint64 SummaryFigures::average(qint64 total, qint64 count)
{
    // No sales gives an average of 0 and avoids a division by zero.
    if (count == 0)
        return 0;
    const __int128 t = total;
    const __int128 c = count;
    const bool negative = (t < 0) != (c < 0);
    // Works on magnitudes in 128 bits, where even the lowest 64-bit value can be negated and the
    // doubled remainder cannot overflow.
    const __int128 at = t < 0 ? -t : t;
    const __int128 ac = c < 0 ? -c : c;
    __int128 q = at / ac;
    // Rounds half away from zero. For 7 / 2 the quotient is 3 and the remainder 1, and 1 * 2 >= 2
    // makes it 4; -7 / 2 takes the same path and becomes -4.
    if ((at % ac) * 2 >= ac)
        ++q;
    return qint64(negative ? -q : q);
}

QString SummaryFigures::moneyOr(const std::optional<qint64>& amount) const
{
    // Only an empty optional is unreadable; an amount of 0 is formatted as money like any other.
    return amount ? money(*amount) : _strings.amountUnreadable();
}

QString SummaryFigures::timesOr(const std::optional<qint64>& quantity) const
{
    return quantity ? timesText(*quantity) : _strings.amountUnreadable();
}

QString SummaryFigures::itemsSoldText(const std::optional<qint64>& units) const
{
    return units ? _strings.summaryItemsSold(*units) : _strings.amountUnreadable();
}

QVariantMap SummaryFigures::build(const Input& in) const
{
    // The right to see profit is not enough: when the details failed there is no profit of this
    // period to show.
    const bool profitShown = in.canViewProfit && !in.statsFailed;
    QVariantMap f;
    f[QStringLiteral("ordersShown")] = in.fnbMode && !in.statsFailed;
    f[QStringLiteral("profitShown")] = profitShown;
    f[QStringLiteral("topRow")] = profitShown && in.wide;
    f[QStringLiteral("wide")] = in.wide;
    f[QStringLiteral("topShown")] = !in.statsFailed;
    f[QStringLiteral("errorShown")] = in.statsFailed;
    f[QStringLiteral("analysisShown")] = in.showAnalysis;
    f[QStringLiteral("revenue")] = revenuePanel(in);
    f[QStringLiteral("profit")] = profitPanel(in.stats);
    f[QStringLiteral("chart")] = chartPanel(in);
    f[QStringLiteral("payment")] = paymentPanel(in.sales);
    f[QStringLiteral("orders")] = ordersPanel(in);
    f[QStringLiteral("top")] = topProductsPanel(in.stats, in.canViewProfit);
    f[QStringLiteral("leakage")] = leakagePanel(in.analysis);
    f[QStringLiteral("staff")] = staffPanel(in.analysis);
    return f;
}

QVariantMap SummaryFigures::revenuePanel(const Input& in) const
{
    QVariantMap p;
    p[QStringLiteral("total")] = moneyOr(in.sales.total);
    p[QStringLiteral("periodLabel")] = in.periodLabel;
    p[QStringLiteral("count")] = digits(in.sales.count);
    p[QStringLiteral("tax")] = moneyOr(in.sales.tax);
    p[QStringLiteral("narrow")] = in.wide && in.canViewProfit;
    // A percentage of 0 still gets a line if there is a direction. From 100,000 to 100,400 the
    // change rounds to 0, yet the direction is higher, so the text reports a rise of 0.
    const bool line = in.comparison && in.comparison->percent
        && in.comparison->direction != SummaryComparison::Direction::none;
    p[QStringLiteral("comparisonShown")] = line;
    if (line) {
        const bool higher = in.comparison->direction == SummaryComparison::Direction::higher;
        p[QStringLiteral("comparisonIcon")] = higher ? QStringLiteral("caret-up") : QStringLiteral("caret-down");
        p[QStringLiteral("comparisonText")] = higher ? _strings.summaryCompareHigher(*in.comparison->percent)
                                                     : _strings.summaryCompareLower(*in.comparison->percent);
    }
    return p;
}

QVariantMap SummaryFigures::profitPanel(const std::optional<SummaryRangeStats>& stats) const
{
    QVariantMap p;
    p[QStringLiteral("loading")] = !stats.has_value();
    // Until the stats arrive the map holds only the loading flag, so a reader has to test that
    // flag before the other keys.
    if (!stats)
        return p;
    const SalesProfit& profit = stats->profit;
    // A figure whose sum left 64 bits reads "Tidak terbaca" alone; without
    // any costed unit there is no profit to show, as with readable units.
    const bool noneCosted = profit.trackedUnits && *profit.trackedUnits <= 0;
    if (!noneCosted && (!profit.trackedUnits || !profit.totalUnits)) {
        const auto margin = profit.marginPercent();
        p[QStringLiteral("value")] = moneyOr(profit.profit);
        p[QStringLiteral("hint")] = _strings.amountUnreadable();
        p[QStringLiteral("margin")] =
            margin ? QString::number(*margin) + QStringLiteral("%") : _strings.amountUnreadable();
        p[QStringLiteral("loss")] = profit.profit && *profit.profit < 0;
        return p;
    }
    // Safe to read: without tracked units noneCosted is false, and the branch above has already
    // returned.
    const qint64 tracked = *profit.trackedUnits;
    // Unreadable units are units sold all the same.
    const qint64 total = profit.totalUnits.value_or(1);
    if (tracked > 0) {
        const auto margin = profit.marginPercent();
        p[QStringLiteral("value")] = moneyOr(profit.profit);
        // With 10 units sold and 7 costed the hint names 3 without a cost. The subtraction is
        // checked, and an overflow reads as unreadable.
        const auto untracked = checkedSub(total, tracked);
        p[QStringLiteral("hint")] = tracked == total ? _strings.summaryAllCosted()
                                    : untracked      ? _strings.summaryProfitUntracked(*untracked)
                                                     : _strings.amountUnreadable();
        p[QStringLiteral("margin")] =
            margin ? QString::number(*margin) + QStringLiteral("%") : _strings.amountUnreadable();
        p[QStringLiteral("loss")] = profit.profit && *profit.profit < 0;
    } else {
        // No unit has a cost, so a profit of 0 would mislead; value and margin show the "no
        // figure" text instead.
        p[QStringLiteral("value")] = _strings.summaryNoFigure();
        p[QStringLiteral("hint")] = total != 0 ? _strings.summaryNeedCost() : _strings.summaryNoSales();
        p[QStringLiteral("margin")] = _strings.summaryNoFigure();
        p[QStringLiteral("loss")] = false;
    }
    return p;
}

QVariantMap SummaryFigures::chartPanel(const Input& in) const
{
    const std::vector<qint64>& values = in.sales.bucketCounts;
    const bool hourly = in.shown.hourly();
    QVariantMap p;
    p[QStringLiteral("title")] = hourly ? _strings.summaryChartHourly() : _strings.summaryChartDaily();
    // Also true for a list without buckets, so that case counts as an empty chart.
    const bool empty = std::all_of(values.begin(), values.end(), [](qint64 v) { return v == 0; });
    p[QStringLiteral("empty")] = empty;

    const std::vector<qint64> previous = in.comparison ? in.comparison->previousBuckets : std::vector<qint64>{};
    // Needs the switch and previous buckets, so the switch shows as off while there is nothing to
    // compare with.
    const bool showComparison = in.compare && !previous.empty();
    p[QStringLiteral("compareSelected")] = showComparison;
    // An empty current period hides the second series, although the switch stays selected.
    p[QStringLiteral("showComparison")] = showComparison && !empty;

    QStringList labels = in.shown.bucketLabels();
    // Padded to one label per bucket, because the loops below index labels by bucket.
    while (labels.size() < qsizetype(values.size()))
        labels.append(QString());
    const int every = summaryLabelEvery(hourly, int(values.size()));
    QVariantList labelCells;
    // Skipped labels become empty cells instead of being left out, so cells and bars stay aligned.
    // With a step of 3, buckets 0, 3 and 6 keep their text. The step must not be 0.
    for (qsizetype i = 0; i < qsizetype(values.size()); ++i)
        labelCells.append(i % every == 0 ? labels.at(i) : QString());
    p[QStringLiteral("labels")] = labelCells;

    qint64 max = 0;
    for (const qint64 v : values)
        max = std::max(max, v);
    // Both series share one axis, so the previous one has to count too: with a peak of 12 now and
    // 40 before, the ticks must reach 40. Without the comparison the axis fits the current series
    // alone.
    if (showComparison) {
        for (const qint64 v : previous)
            max = std::max(max, v);
    }
    const QList<qint64> ticks = summaryChartTicks(max);
    // The first tick is taken as the top of the axis. Tick positions and bar fractions are both
    // measured against it, which keeps bars and grid in step.
    const qint64 top = ticks.first();
    p[QStringLiteral("top")] = double(top);
    QVariantList tickList;
    QVariantList tickValues;
    for (const qint64 t : ticks) {
        tickList.append(QVariantMap{{QStringLiteral("text"), digits(t)},
                                    {QStringLiteral("y"), summaryTickLabelTop(t, top)}});
        tickValues.append(double(t));
    }
    p[QStringLiteral("ticks")] = tickList;
    p[QStringLiteral("tickValues")] = tickValues;

    QVariantList bars;
    for (qsizetype i = 0; i < qsizetype(values.size()); ++i) {
        const qint64 v = values[size_t(i)];
        // The tooltip takes its text from the full label list, so buckets whose axis label was
        // skipped still name their time.
        bars.append(QVariantMap{
            {QStringLiteral("fraction"), summaryBarFraction(v, top)},
            {QStringLiteral("zero"), v == 0},
            {QStringLiteral("last"), i == qsizetype(values.size()) - 1},
            {QStringLiteral("tooltip"), labels.at(i) + QStringLiteral(" · ") + digits(v)},
        });
    }
    p[QStringLiteral("bars")] = bars;
    p[QStringLiteral("values")] = longList(values);
    // Left empty when the comparison is off, which makes the painter skip the dashed line.
    p[QStringLiteral("previousValues")] = showComparison ? longList(previous) : QVariantList{};
    p[QStringLiteral("currentLabel")] = in.periodLabel;
    p[QStringLiteral("previousLabel")] = in.comparison ? in.comparison->label : QString();
    return p;
}

QVariantMap SummaryFigures::paymentPanel(const RangeSales& sales) const
{
    // An unreadable sum (past 64 bits) shows alone as such; the bar needs
    // both parts.
    const std::optional<qint64> nonCash =
        sales.total && sales.cash ? checkedSub(*sales.total, *sales.cash) : std::nullopt;
    const qint64 nonCashCount = sales.count - sales.cashCount;
    QVariantMap p;
    // An empty total compares as less than 0, so this test also hides the bar for an unreadable
    // total.
    p[QStringLiteral("barShown")] = sales.total > 0 && sales.cash && nonCash;
    // Negative parts count as 0 in the bar, which keeps both fractions between 0 and 1. Cash 75 of
    // a total of 100 gives 0.75 and 0.25; cash 80 of a total of 50 gives 1 and 0, while the text
    // still shows -30 for non-cash.
    const double cash = sales.cash ? double(std::max<qint64>(0, *sales.cash)) : 0.0;
    const double other = nonCash ? double(std::max<qint64>(0, *nonCash)) : 0.0;
    const double whole = cash + other;
    p[QStringLiteral("cashPart")] = whole > 0 ? cash / whole : 0.0;
    p[QStringLiteral("nonCashPart")] = whole > 0 ? other / whole : 0.0;
    p[QStringLiteral("cashLabel")] = _strings.summaryCash() + QStringLiteral(" · ") + digits(sales.cashCount);
    p[QStringLiteral("cashValue")] = moneyOr(sales.cash);
    p[QStringLiteral("nonCashLabel")] = _strings.summaryNonCash() + QStringLiteral(" · ") + digits(nonCashCount);
    p[QStringLiteral("nonCashValue")] = moneyOr(nonCash);
    p[QStringLiteral("total")] = moneyOr(sales.total);
    return p;
}

QVariantMap SummaryFigures::ordersPanel(const Input& in) const
{
    QVariantMap p;
    p[QStringLiteral("count")] = digits(in.sales.count);
    // Uses the sales only, so count and average are there even while the category rows are still
    // loading.
    p[QStringLiteral("average")] =
        in.sales.total ? money(average(*in.sales.total, in.sales.count)) : _strings.amountUnreadable();
    p[QStringLiteral("dineIn")] = digits(in.sales.dineIn);
    p[QStringLiteral("takeaway")] = digits(in.sales.takeaway);
    p[QStringLiteral("loading")] = !in.stats.has_value();
    QVariantList rows;
    bool more = false;
    if (in.stats) {
        const auto& categories = in.stats->categories;
        // The panel stops at six rows. A seventh category sets "more", and categoriesSheet() lists
        // them all.
        for (size_t i = 0; i < categories.size() && i < 6; ++i)
            rows.append(categoryRow(categories[i]));
        more = categories.size() > 6;
    }
    // False while the stats are missing, so a panel that is loading is not taken for one without
    // categories.
    p[QStringLiteral("empty")] = in.stats && in.stats->categories.empty();
    p[QStringLiteral("categories")] = rows;
    p[QStringLiteral("more")] = more;
    return p;
}

QVariantMap SummaryFigures::categoryRow(const CategoryRevenue& category) const
{
    // Sales without a category name are listed under the "other" text.
    return QVariantMap{
        {QStringLiteral("name"), category.categoryName.value_or(_strings.summaryOtherCategory())},
        {QStringLiteral("quantity"), timesOr(category.quantity)},
        {QStringLiteral("revenue"), moneyOr(category.revenue)},
    };
}

QVariantMap SummaryFigures::topProductsPanel(const std::optional<SummaryRangeStats>& stats, bool showProfit) const
{
    QVariantMap p;
    p[QStringLiteral("loading")] = !stats.has_value();
    p[QStringLiteral("subtitle")] = stats ? itemsSoldText(stats->itemsSold) : QString();
    QVariantList rows;
    if (stats) {
        // Five rows in the order given, ranked from 1. The sheet builds its rows with the same
        // function, so a product keeps its rank there.
        for (size_t i = 0; i < stats->topProducts.size() && i < 5; ++i)
            rows.append(topRow(int(i) + 1, stats->topProducts[i], showProfit));
    }
    p[QStringLiteral("rows")] = rows;
    p[QStringLiteral("empty")] = stats && stats->topProducts.empty();
    p[QStringLiteral("more")] = stats && stats->topProducts.size() > 5;
    return p;
}

QVariantMap SummaryFigures::topRow(int rank, const TopProduct& product, bool showProfit) const
{
    QString subtitle;
    // Tested before the profit itself, so that an unreadable profit is named as such and does not
    // leave the subtitle blank. The subtitle stays empty when profit is not to be shown or the
    // product has none.
    if (showProfit && product.profitUnreadable) {
        // Without a readable profit there is no margin either.
        subtitle = _strings.summaryTopProfitOnly(_strings.amountUnreadable());
    } else if (showProfit && product.profit) {
        // A profit can exist without a margin; the text then gives the amount alone.
        const auto margin = product.marginPercent();
        subtitle = margin ? _strings.summaryTopProfit(money(*product.profit), QString::number(*margin))
                          : _strings.summaryTopProfitOnly(money(*product.profit));
    }
    return QVariantMap{
        {QStringLiteral("rank"), rank},
        {QStringLiteral("strong"), rank <= 3},
        {QStringLiteral("name"), product.name},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("revenue"), moneyOr(product.revenue)},
        {QStringLiteral("quantity"), timesOr(product.quantity)},
    };
}

QVariantMap SummaryFigures::topProductsSheet(const SummaryRangeStats& stats, bool showProfit) const
{
    QVariantList rows;
    const size_t shown = std::min<size_t>(stats.topProducts.size(), 20);
    for (size_t i = 0; i < shown; ++i)
        rows.append(topRow(int(i) + 1, stats.topProducts[i], showProfit));
    // The query asks for up to 21 products. With 21 the sheet shows 20 and the hint names that
    // limit; with exactly 20 nothing was cut and the hint is empty.
    const bool truncated = stats.topProducts.size() > 20;
    return QVariantMap{
        {QStringLiteral("title"), _strings.summaryTopProducts()},
        {QStringLiteral("subtitle"), itemsSoldText(stats.itemsSold)},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("hint"), truncated ? _strings.summaryTopLimitHint(qint64(shown)) : QString()},
    };
}

QVariantMap SummaryFigures::categoriesSheet(const SummaryRangeStats& stats) const
{
    QVariantList rows;
    // Lists every category it is given, unlike the panel with its limit of six.
    for (const CategoryRevenue& c : stats.categories)
        rows.append(categoryRow(c));
    return QVariantMap{
        {QStringLiteral("title"), _strings.summaryCategories()},
        {QStringLiteral("subtitle"), itemsSoldText(stats.itemsSold)},
        {QStringLiteral("rows"), rows},
    };
}

QVariantMap SummaryFigures::leakagePanel(const std::optional<SummaryAnalysis>& analysis) const
{
    QVariantMap p;
    p[QStringLiteral("loading")] = !analysis.has_value();
    // After failed details the analysis is missing as well, but build() then gets showAnalysis as
    // false, so "analysisShown" tells that case apart from loading.
    if (!analysis)
        return p;
    const SalesLeakage& l = analysis->leakage;
    p[QStringLiteral("discount")] = moneyOr(l.discount);
    p[QStringLiteral("discountHint")] = _strings.summaryLeakageDiscountCount(l.discountCount);
    p[QStringLiteral("voidValue")] = moneyOr(l.voidValue);
    p[QStringLiteral("voidHint")] = _strings.summaryLeakageVoidCount(l.voidCount);
    return p;
}

QVariantMap SummaryFigures::staffPanel(const std::optional<SummaryAnalysis>& analysis) const
{
    QVariantMap p;
    p[QStringLiteral("loading")] = !analysis.has_value();
    QVariantList rows;
    if (analysis) {
        // Rows keep the order of the analysis. A total past 64 bits reads as unreadable in its own
        // row and leaves the other rows as they are.
        for (const StaffSales& s : analysis->staff) {
            rows.append(QVariantMap{
                {QStringLiteral("name"), s.name},
                {QStringLiteral("total"), moneyOr(s.total)},
                {QStringLiteral("tickets"), _strings.summaryStaffTickets(s.count)},
            });
        }
    }
    p[QStringLiteral("rows")] = rows;
    // True only once an analysis has arrived without staff; while loading it stays false.
    p[QStringLiteral("empty")] = analysis && analysis->staff.empty();
    return p;
}

} // namespace varnoq
