#pragma once

#include "data/import/ImportField.h"

#include <map>
#include <optional>

namespace varnoq {

// Which 0-based column feeds each product field; an unmapped field has no
// entry. Two fields may share a column when the user chooses so.
class ImportMapping {
public:
    ImportMapping() = default;
    explicit ImportMapping(std::map<ImportField, int> columns);

    const std::map<ImportField, int>& columns() const { return _columns; }

    std::optional<int> operator[](ImportField field) const;

    // A copy with `field` set to `column`, or unmapped when `column` is empty.
    // Other fields keep their columns even when they use the same one.
    ImportMapping withColumn(ImportField field, std::optional<int> column) const;

    bool hasNameAndPrice() const;

    bool operator==(const ImportMapping&) const = default;

private:
    std::map<ImportField, int> _columns;
};

} // namespace varnoq
