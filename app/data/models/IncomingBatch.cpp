/*
 * Builds a batch from parts it takes over by move, and totals the quantities of its lines.
 */
#include "data/models/IncomingBatch.h"

#include "core/Amounts.h"

namespace varnoq {

IncomingBatch::IncomingBatch(QString id, QString at, std::optional<QString> supplier, std::optional<QString> note,
    bool pending, QList<IncomingLine> lines)
    : _id(std::move(id))
    , _at(std::move(at))
    , _supplier(std::move(supplier))
    , _note(std::move(note))
    , _pending(pending)
    , _lines(std::move(lines))
{
}

// Summed afresh on each call; callers must handle an empty result.
std::optional<qint64> IncomingBatch::units() const
{
    CheckedSum total;
    for (const IncomingLine& line : _lines)
        total.add(line.quantity());
    return total.value();
}

} // namespace varnoq
