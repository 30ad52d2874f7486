/*
 * Turns the failures of a refused record into one readable message and keeps the list itself for
 * callers.
 */
#include "data/db/engine/InvalidDataException.h"

#include <QStringList>

namespace varnoq {

namespace {
QString describe(const QString& table, const std::vector<IntegrityFailure>& failures)
{
    QStringList parts;
    for (const auto& f : failures)
        parts << QStringLiteral("%1: %2").arg(f.field, f.reason);
    return QStringLiteral("InvalidDataException: invalid data for %1 (%2)").arg(table, parts.join(QStringLiteral("; ")));
}
} // namespace

// The base class is initialized before the members, so describe() reads failures before the move
// empties it.
InvalidDataException::InvalidDataException(const QString& table, std::vector<IntegrityFailure> failures)
    : DatabaseException(describe(table, failures)), _table(table), _failures(std::move(failures))
{
}

} // namespace varnoq
