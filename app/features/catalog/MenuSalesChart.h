#pragma once

#include "data/db/ProductSalesBucket.h"

#include <QString>
#include <QVariantList>

#include <vector>

namespace varnoq {

// The bars of a menu item's sales chart: one column per bucket, a bar of
// quantity ÷ max × 56 px (2 px for none, never outside 2..56), the quantity
// above it, and a label under every labelEvery-th column ("HH:00" by hour,
// "7/3" by day).
class MenuSalesChart
{
public:
    static constexpr double maxBar = 56.0;
    static constexpr double minBar = 2.0;

    struct Bar {
        double height = minBar;
        bool positive = false;
        QString quantityText;
        QString label;
        QString tooltip;
    };

    // unreadable: the text of a figure whose sum left 64 bits; such a bar
    // stands at full height.
    static std::vector<Bar> bars(const std::vector<ProductSalesBucket>& buckets, bool hourly, int labelEvery,
                                 const QString& unreadable);
    static QVariantList toVariant(const std::vector<Bar>& bars);
};

} // namespace varnoq
