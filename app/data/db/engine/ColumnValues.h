#pragma once

#include "data/db/engine/SqlValue.h"

#include <QString>

#include <utility>
#include <vector>

namespace varnoq {

// The present fields of an insert/update record, in column order, under
// their SQL column names (names come from the schema, never from data).
using ColumnValues = std::vector<std::pair<QString, SqlValue>>;

} // namespace varnoq
