#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// Why start-up failed: the active store's id at the time, none when the
// device had no active store or its system database could not be read.
struct BootFailure {
    std::optional<QString> storeId;
};

} // namespace varnoq
