#pragma once

#include <QString>
#include <optional>

namespace varnoq {

// The kind of store, chosen once: a retail shop or food and beverage. Stored
// and sent by name.
enum class BusinessMode { retail, fnb };

// "fnb" gives fnb; anything else (absent included) gives retail. Exact, case-sensitive.
BusinessMode parseBusinessMode(const std::optional<QString>& text);
// "retail" or "fnb".
QString nameOf(BusinessMode mode);

} // namespace varnoq
