#pragma once

#include <QString>
#include <optional>

namespace varnoq {

// What the row editor hands back: the corrected texts and whether the row
// is to be left out.
struct ImportRowEdit {
    QString name; // trimmed
    QString priceText; // as typed
    std::optional<QString> barcode; // trimmed, none when blank
    std::optional<QString> category; // trimmed, none when blank
    QString stockText; // trimmed, possibly empty
    bool skip = false;
};

} // namespace varnoq
