#pragma once

#include "data/db/engine/SqlValue.h"

#include <QString>

namespace varnoq {

// The condition of a sales-list query over "sales s LEFT JOIN sale_voids v":
// "" or " WHERE ..." with ? placeholders, and the values they bind, in order.
struct SalesWhere
{
    QString condition;
    SqlParams params;

    bool operator==(const SalesWhere&) const = default;
};

} // namespace varnoq
