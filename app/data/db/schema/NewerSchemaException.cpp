/*
 * Words the newer-schema error from both versions, stored one first, and keeps the two numbers as
 * fields so a handler need not parse them from the text.
 */
#include "data/db/schema/NewerSchemaException.h"

namespace varnoq {

NewerSchemaException::NewerSchemaException(int storedVersion, int knownVersion)
    : DatabaseException(QStringLiteral("The file has schema version %1, newer than version %2 of this application; "
                                       "it was left unchanged. Update the application to open it.")
                            .arg(storedVersion)
                            .arg(knownVersion)),
      _storedVersion(storedVersion), _knownVersion(knownVersion)
{
}

} // namespace varnoq
