/*
 * Builds a stock count record by moving its arguments into place, and counts on request the lines
 * whose stored change is not zero.
 */
#include "data/models/OpnameSession.h"

namespace varnoq {

OpnameSession::OpnameSession(QString id, QString at, std::optional<QString> note, bool pending, QList<OpnameLine> lines)
    : _id(std::move(id))
    , _at(std::move(at))
    , _note(std::move(note))
    , _pending(pending)
    , _lines(std::move(lines))
{
}

int OpnameSession::changedCount() const
{
    int changed = 0;
    for (const OpnameLine& line : _lines) {
        // Tests the applied change, not the counted units, so a reduction counts like an increase.
        if (line.quantity() != 0)
            ++changed;
    }
    return changed;
}

} // namespace varnoq
