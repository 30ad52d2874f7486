#pragma once

#include <QStringList>

#include <array>

namespace varnoq {

// The product fields that a column of an import file can feed, in the order
// in which guessMapping assigns columns.
enum class ImportField { name, price, cost, barcode, category, stock };

inline constexpr std::array<ImportField, 6> kImportFields{
    ImportField::name,    ImportField::price,    ImportField::cost,
    ImportField::barcode, ImportField::category, ImportField::stock,
};

// The column-title keys (see columnKey) that name the field.
const QStringList& importFieldWords(ImportField field);

} // namespace varnoq
