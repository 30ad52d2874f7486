#pragma once

#include <QtGlobal>

#include <optional>

namespace varnoq {

// A new selling price (at least 1) and cost (none: the cost is not tracked)
// for one line of a goods receipt, in minor units.
class IncomingPrice
{
public:
    IncomingPrice(qint64 price, std::optional<qint64> costPrice) : _price(price), _costPrice(costPrice) {}

    qint64 price() const { return _price; }
    const std::optional<qint64>& costPrice() const { return _costPrice; }

    bool operator==(const IncomingPrice&) const = default;

private:
    qint64 _price;
    std::optional<qint64> _costPrice;
};

} // namespace varnoq
