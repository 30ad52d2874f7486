#pragma once

#include <QString>

namespace varnoq {

// The one-way text stored for a 4-digit PIN: "v2:" + salt + ":" + 64
// lower-case hexadecimal digest characters. The salt is the store's cloud id,
// or the empty text while the store has none. The PIN is used as typed.
QString pinVerifierOf(const QString& salt, const QString& pin);

// Whether a typed PIN matches a stored verifier. The current form carries its
// own salt; the older "v1:" form is checked with `legacySalt` (the store's
// cloud id, the empty text when it has none). Malformed verifiers never match.
bool pinMatches(const QString& verifier, const QString& legacySalt, const QString& pin);

} // namespace varnoq
