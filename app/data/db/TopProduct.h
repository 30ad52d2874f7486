#pragma once

#include "data/db/ReportMargin.h"

#include <QString>

#include <optional>

namespace varnoq {

// One best seller: a catalogue product, or the custom lines of one name.
// The profit is known only when every unit sold had a cost price.
struct TopProduct
{
    QString name;
    qint64 quantity = 0;
    qint64 revenue = 0;
    std::optional<qint64> profit = std::nullopt;

    int marginPercent() const { return profit ? marginPercentOf(*profit, revenue) : 0; }

    bool operator==(const TopProduct&) const = default;
};

} // namespace varnoq
