#pragma once

#include "data/import/CatalogueImportRow.h"
#include "data/import/CsvTable.h"
#include "data/import/ImportContext.h"
#include "data/import/ImportMapping.h"
#include "data/import/ImportPreview.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace varnoq {

// The comparison key of a column title or product name: case-folded
// (foldedText), with everything but ASCII letters and digits removed
// ("Harga Jual (Rp)" gives "hargajualrp").
QString columnKey(QStringView text);

// The key under which a product name matches another (in the file or in the
// catalogue): its columnKey, or, for a name without any ASCII letter or
// digit ("茶", "🍵"), the whole name trimmed and case-folded, so that such
// names match only their own text and never each other through an empty
// key. Empty only for an empty name.
QString nameKey(QStringView name);

// Whether a row holds column titles: at least one cell's key is a word of
// some import field.
bool looksLikeHeader(const QStringList& row);

// Maps each field, in field order, to the first free column whose title's key
// is one of the field's words.
ImportMapping guessMapping(const QStringList& titles);

// A stock cell as a non-negative whole count: digits with optional thousands
// groups ("1.250", "12 pcs"); nothing for blank, negative, fractional or
// out-of-range text (beyond the amount bound, core/Amounts.h), scientific
// notation ("1e9") and text holding a control character.
std::optional<qint64> parseImportCount(const std::optional<QString>& text);

// A price or cost cell in minor units, read leniently like parseMoneyLoose.
// Spreadsheets often write whole rupiah with a decimal fraction ("15000.00",
// "15.000,00"): a zero fraction of one or two digits is dropped, any other
// fraction makes the cell unreadable rather than a wrong amount, and so does
// a control character inside the cell, scientific notation ("1e9",
// "1E+05") and an amount beyond the amount bound (core/Amounts.h).
std::optional<qint64> parseImportPrice(const QString& text);

// Classifies one data row, recording its first problem, and adds its barcode
// and name key to the seen sets so later repeats in the same file are
// duplicates even when this row is blocked. The text cells (name, barcode,
// category) lose their control characters; a line break or tab among them
// becomes a blank.
CatalogueImportRow classifyImportRow(int index,
                                     const QString& name,
                                     const QString& price,
                                     const std::optional<QString>& cost,
                                     const std::optional<QString>& barcode,
                                     const QString& category,
                                     const std::optional<QString>& stock,
                                     bool tracked,
                                     const ImportContext& context,
                                     QSet<QString>& seenBarcodes,
                                     QSet<QString>& seenNameKeys);

// Classifies every data row of the table through the mapping.
ImportPreview buildImportPreview(const ImportContext& context,
                                 const ImportMapping& mapping,
                                 const CsvTable& table);

} // namespace varnoq
