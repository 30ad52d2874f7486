#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// Live sales of one staff member (or of one name, for sales without a staff id).
// The total is nothing when it left 64 bits.
struct StaffSales
{
    QString name;
    qint64 count = 0;
    std::optional<qint64> total = 0;

    bool operator==(const StaffSales&) const = default;
};

} // namespace varnoq
