#pragma once

#include <QString>

namespace varnoq {

// A printer the user can pick: `id` is the spooler's printer name, which the
// caller stores and later passes to printing; `name` is shown to the user.
struct PrinterDevice {
    QString id;
    QString name;

    bool operator==(const PrinterDevice&) const = default;
};

} // namespace varnoq
