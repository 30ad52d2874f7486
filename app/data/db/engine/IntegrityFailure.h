#pragma once

#include <QString>

namespace varnoq {

// One field of an insert/update record that failed the integrity check,
// named by its record field name (e.g. "staffName").
struct IntegrityFailure
{
    QString field;
    QString reason;

    bool operator==(const IntegrityFailure&) const = default;
};

} // namespace varnoq
