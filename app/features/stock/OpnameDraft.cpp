/*
 * Keeps the count lines in a plain vector searched by product id, so joining order is kept and an
 * id appears at most once.
 */
#include "features/stock/OpnameDraft.h"

#include <algorithm>

namespace varnoq {

void OpnameDraft::startFromStock(const QString& id, qint64 stock)
{
    if (contains(id))
        return;
    // A stock of -3 starts as counted 0 against -3, so the line books +3 from the outset.
    _lines.push_back(Line{id, std::max<qint64>(stock, 0), stock});
}

void OpnameDraft::setCount(const QString& id, qint64 count, qint64 stock)
{
    if (count < 0)
        return;
    for (Line& l : _lines) {
        if (l.productId == id) {
            // Both fields move together, or change() would compare two different moments.
            l.counted = count;
            l.stockAtCount = stock;
            return;
        }
    }
}

void OpnameDraft::remove(const QString& id)
{
    std::erase_if(_lines, [&](const Line& l) { return l.productId == id; });
}

std::optional<qint64> OpnameDraft::countOf(const QString& id) const
{
    const Line* l = line(id);
    return l ? std::optional<qint64>(l->counted) : std::nullopt;
}

const OpnameDraft::Line* OpnameDraft::line(const QString& id) const
{
    for (const Line& l : _lines)
        if (l.productId == id)
            return &l;
    return nullptr;
}

} // namespace varnoq
