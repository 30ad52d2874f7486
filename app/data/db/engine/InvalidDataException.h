#pragma once

#include "data/db/engine/DatabaseException.h"
#include "data/db/engine/IntegrityFailure.h"

#include <vector>

namespace varnoq {

// A write refused before it reached SQLite: the insert/update record failed
// the integrity check (a required field absent, or null for a non-nullable
// column). Lists every failing field.
class InvalidDataException : public DatabaseException
{
public:
    InvalidDataException(const QString& table, std::vector<IntegrityFailure> failures);

    const QString& table() const { return _table; }
    const std::vector<IntegrityFailure>& failures() const { return _failures; }

private:
    QString _table;
    std::vector<IntegrityFailure> _failures;
};

} // namespace varnoq
