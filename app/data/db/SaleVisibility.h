#pragma once

#include <QString>

namespace varnoq {

// Which sales a list shows by void state.
enum class SaleVisibility {
    all,    // every sale
    live,   // sales without a void
    voided, // voided sales only
};

// "SaleVisibility.all", ...
QString toString(SaleVisibility visibility);

} // namespace varnoq
