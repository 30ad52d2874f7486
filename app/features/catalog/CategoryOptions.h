#pragma once

#include "data/db/schema/CategoryRow.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;

// The category input of the product forms: its text ("Tanpa kategori", the
// name, or the name with " · Diarsipkan") and the picker's lines: "Tanpa
// kategori", the current category when it is archived, then every active one.
QString categoryFieldLabel(const AppLocalizations& strings, const std::vector<CategoryRow>& categories,
                           const std::optional<QString>& categoryId);
QVariantList categoryPickerOptions(const AppLocalizations& strings, const std::vector<CategoryRow>& categories,
                                   const std::optional<QString>& categoryId);

} // namespace varnoq
