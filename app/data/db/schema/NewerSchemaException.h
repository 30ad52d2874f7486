#pragma once

#include "data/db/engine/DatabaseException.h"

namespace varnoq {

// The file was written by a newer version of the application: its stored
// schema version is above the one this build knows. The file is left exactly
// as it was (nothing is created, upgraded or written down), so that it can
// still be exported or opened again by the newer version.
class NewerSchemaException : public DatabaseException
{
public:
    NewerSchemaException(int storedVersion, int knownVersion);

    int storedVersion() const { return _storedVersion; }
    int knownVersion() const { return _knownVersion; }

private:
    int _storedVersion;
    int _knownVersion;
};

} // namespace varnoq
