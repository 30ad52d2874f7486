#pragma once

#include <QStringView>
#include <optional>

namespace varnoq {

// Exact reading of unsigned decimal number text, without floating point.
class DecimalText {
public:
    // Reads text of ASCII digits with at most one "." (either side may be empty,
    // not both) as value × 10^fractionDigits, rounded half away from zero.
    // Nothing for any other text or a result beyond 64 bits.
    static std::optional<qint64> scaled(QStringView text, int fractionDigits);
};

} // namespace varnoq
