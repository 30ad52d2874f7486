/*
 * Tells whether a filter has a search text or a picked day, and builds changed copies that leave
 * the original as it was; passing nullopt clears the field.
 */
#include "data/db/SalesFilter.h"

namespace varnoq {

bool SalesFilter::isFiltered() const
{
    // Visibility, methods and the from/to bounds do not count here.
    return !query.trimmed().isEmpty() || day.has_value();
}

SalesFilter SalesFilter::withFrom(std::optional<QDateTime> value) const
{
    auto copy = *this;
    copy.from = std::move(value);
    return copy;
}

SalesFilter SalesFilter::withTo(std::optional<QDateTime> value) const
{
    auto copy = *this;
    copy.to = std::move(value);
    return copy;
}

SalesFilter SalesFilter::withDay(std::optional<QDateTime> value) const
{
    auto copy = *this;
    copy.day = std::move(value);
    return copy;
}

} // namespace varnoq
