#pragma once

#include <QStringList>

namespace varnoq {

class RawSqlite;

// Compares the schema of a store database from outside (a backup package's
// database) with the store schema this version writes: the same tables and
// indexes, each defined as the schema defines it, and nothing else (no
// trigger, view, other table or index). A table that an upgrade gave new
// columns (their definitions appended by ALTER TABLE) matches when it holds
// the schema's column definitions in another order.
//
//   if (!StoreSchemaCheck::differences(RawSqlite(path)).isEmpty())
//       throw BackupFormatException(QStringLiteral("invalid_database"));
class StoreSchemaCheck
{
public:
    // The names of the schema objects that are not the store schema's (an
    // object it lacks, one it does not define, one defined otherwise), in
    // name order; empty when the database holds exactly the store schema.
    // Throws std::runtime_error when the schema cannot be read.
    static QStringList differences(const RawSqlite& database);
};

} // namespace varnoq
