/*
 * Converts sales buckets into chart columns in two passes, the first to find the largest quantity
 * and the second to scale each bar against it, then flattens them into maps for QML. Bars keep the
 * order of the buckets.
 */
#include "features/catalog/MenuSalesChart.h"

#include "core/DateTexts.h"
#include "core/MoneyFormat.h"

#include <QVariantMap>

#include <algorithm>

namespace varnoq {

std::vector<MenuSalesChart::Bar> MenuSalesChart::bars(const std::vector<ProductSalesBucket>& buckets, bool hourly,
                                                      int labelEvery, const QString& unreadable)
{
    // A labelEvery of 0 would make the modulo below divide by zero.
    labelEvery = std::max(1, labelEvery);
    qint64 max = 0;
    // An unreadable quantity counts as 0 here, so it does not flatten the other bars.
    for (const ProductSalesBucket& b : buckets)
        max = std::max(max, b.quantity.value_or(0));
    std::vector<Bar> out;
    out.reserve(buckets.size());
    for (size_t i = 0; i < buckets.size(); ++i) {
        const ProductSalesBucket& b = buckets[i];
        Bar bar;
        const QString units = b.quantity ? QString::number(*b.quantity) : unreadable;
        // With a maximum of 100, a quantity of 50 gives 28 px and 1 gives 0.56, raised to 2 px.
        // Zero keeps the default minBar.
        if (!b.quantity)
            bar.height = maxBar;
        else if (*b.quantity > 0 && max > 0)
            bar.height = std::clamp(double(*b.quantity) / double(max) * maxBar, minBar, maxBar);
        bar.positive = !b.quantity || *b.quantity > 0;
        // An empty optional does not equal 0, so an unreadable quantity keeps its text while a
        // zero shows none.
        bar.quantityText = b.quantity == 0 ? QString() : units;
        const QString hour = b.start.toString(QStringLiteral("HH:00"));
        if (int(i) % labelEvery == 0)
            bar.label = hourly ? hour : QStringLiteral("%1/%2").arg(b.start.date().day()).arg(b.start.date().month());
        bar.tooltip = formatDate(b.start) + (hourly ? QStringLiteral(" ") + hour : QString()) + QStringLiteral(" · ")
            + units + QStringLiteral(" · ") + (b.revenue ? money(*b.revenue) : unreadable);
        out.push_back(bar);
    }
    return out;
}

QVariantList MenuSalesChart::toVariant(const std::vector<Bar>& bars)
{
    QVariantList list;
    for (const Bar& b : bars)
        list.append(QVariantMap{{"height", b.height},
                                {"positive", b.positive},
                                {"quantity", b.quantityText},
                                {"label", b.label},
                                {"tooltip", b.tooltip}});
    return list;
}

} // namespace varnoq
