#pragma once

#include "data/db/engine/SqlValue.h"

#include <QString>

namespace varnoq {

// The condition of a sales-list query over the sales s joined left to their
// void v (one row per voided sale, found by sale_id):
// "" or " WHERE ..." with ? placeholders, and the values they bind, in order.
struct SalesWhere
{
    QString condition;
    SqlParams params;

    bool operator==(const SalesWhere&) const = default;
};

} // namespace varnoq
