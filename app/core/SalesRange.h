#pragma once

#include <QString>

namespace varnoq {

// The periods of the summary and history screens, in their order.
enum class SalesRange { today, yesterday, last7, last30 };

// "SalesRange.today", ...
QString toString(SalesRange range);

} // namespace varnoq
