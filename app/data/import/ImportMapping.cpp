/*
 * Holds the field-to-column map as a value: a change is made on a copy, so existing mappings stay
 * as they were.
 */
#include "data/import/ImportMapping.h"

namespace varnoq {

ImportMapping::ImportMapping(std::map<ImportField, int> columns)
    : _columns(std::move(columns))
{
}

std::optional<int> ImportMapping::operator[](ImportField field) const
{
    // A lookup with find adds no entry, so an unmapped field is not mistaken for column 0.
    const auto it = _columns.find(field);
    if (it == _columns.end())
        return std::nullopt;
    return it->second;
}

ImportMapping ImportMapping::withColumn(ImportField field, std::optional<int> column) const
{
    std::map<ImportField, int> columns = _columns;
    if (column)
        columns[field] = *column;
    else
        columns.erase(field);
    return ImportMapping(std::move(columns));
}

bool ImportMapping::hasNameAndPrice() const
{
    return _columns.contains(ImportField::name) && _columns.contains(ImportField::price);
}

} // namespace varnoq
