#pragma once

#include <QString>

namespace varnoq {

// Live sales of one staff member (or of one name, for sales without a staff id).
struct StaffSales
{
    QString name;
    qint64 count = 0;
    qint64 total = 0;

    bool operator==(const StaffSales&) const = default;
};

} // namespace varnoq
