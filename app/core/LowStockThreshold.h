#pragma once

#include <QString>
#include <optional>

namespace varnoq {

// The store's low-stock threshold from its stored text: a decimal integer
// (optional sign, white space around ignored) held to 0..999; 5 when the
// text is absent or not such a number.
int parseLowStockThreshold(const std::optional<QString>& text);

} // namespace varnoq
