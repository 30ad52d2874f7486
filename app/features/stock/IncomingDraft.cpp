/*
 * Keeps received units and new prices by product id. Lines sit in a vector searched from the
 * front, which preserves the order of joining, and prices sit in a hash beside it. The methods
 * together hold two rules: no line below 1 unit, and no price without a line.
 */
#include "features/stock/IncomingDraft.h"

#include <algorithm>

namespace varnoq {

std::vector<IncomingDraft::Line>::iterator IncomingDraft::find(const QString& id)
{
    return std::find_if(_lines.begin(), _lines.end(), [&](const Line& line) { return line.first == id; });
}

std::vector<IncomingDraft::Line>::const_iterator IncomingDraft::find(const QString& id) const
{
    return std::find_if(_lines.begin(), _lines.end(), [&](const Line& line) { return line.first == id; });
}

void IncomingDraft::add(const QString& id)
{
    const auto line = find(id);
    if (line != _lines.end())
        ++line->second;
    else
        _lines.emplace_back(id, 1);
}

void IncomingDraft::setQuantity(const QString& id, qint64 quantity)
{
    if (quantity <= 0) {
        remove(id);
        return;
    }
    const auto line = find(id);
    if (line != _lines.end())
        line->second = quantity;
    else
        _lines.emplace_back(id, quantity);
}

void IncomingDraft::remove(const QString& id)
{
    const auto line = find(id);
    if (line != _lines.end())
        _lines.erase(line);
    // Dropping the price too means a product added again later starts from its own price.
    _prices.remove(id);
}

void IncomingDraft::setPrice(const QString& id, const IncomingPrice& price)
{
    // Without a line the price is dropped silently, with no sign to the caller.
    if (find(id) != _lines.end())
        _prices.insert(id, price);
}

void IncomingDraft::clearPrice(const QString& id)
{
    _prices.remove(id);
}

std::optional<IncomingPrice> IncomingDraft::priceOf(const QString& id) const
{
    const auto price = _prices.constFind(id);
    if (price == _prices.cend())
        return std::nullopt;
    return *price;
}

qint64 IncomingDraft::quantityOf(const QString& id) const
{
    const auto line = find(id);
    // No stored line has 0 units, so 0 tells callers the product is absent.
    return line != _lines.end() ? line->second : 0;
}

void IncomingDraft::clear()
{
    _lines.clear();
    _prices.clear();
}

qint64 IncomingDraft::units() const
{
    qint64 sum = 0;
    for (const Line& line : _lines)
        sum += line.second;
    return sum;
}

} // namespace varnoq
