#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// Why start-up failed: the active store's id at the time, none when the
// device had no active store or its system database could not be read;
// newerVersion when its file was written by a newer version of the
// application (kept as it is, to be opened after an update).
struct BootFailure {
    std::optional<QString> storeId;
    bool newerVersion = false;
};

} // namespace varnoq
