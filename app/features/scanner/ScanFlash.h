#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// What the scanner route's banner says about the last scan.
struct ScanFlash
{
    bool counting = false;
    bool unknown = false;
    std::optional<QString> name;
    std::optional<QString> code;
    int count = 0;
    bool alreadyChosen = false;

    bool operator==(const ScanFlash&) const = default;
};

} // namespace varnoq
