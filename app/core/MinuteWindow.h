#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace varnoq {

// A half-open span of minutes since local midnight.
struct MinuteWindow {
    int startMinute;
    int endMinute;

    friend bool operator==(const MinuteWindow&, const MinuteWindow&) = default;
};

// The time of day typed in the sales-history search: "9:05" or "0905" is that
// one minute, "9" or "21" the whole hour. Nothing for any other text.
std::optional<MinuteWindow> clockWindowOf(QStringView text);

} // namespace varnoq
