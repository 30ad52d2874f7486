#pragma once

#include "data/db/engine/Connection.h"

namespace varnoq::test {

// Writes the schema that a store file had at an older version (7 or later):
// the current tables less those created and the columns added by later
// upgrade steps, no indexes of later steps, and that user_version.
void createLegacyStore(Connection& connection, int version);

} // namespace varnoq::test
