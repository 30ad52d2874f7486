#pragma once

#include <QString>

#include <optional>

namespace varnoq {

// The service kind of an order: eaten at the shop (the default) or taken
// away. The wire text is what held carts store and what a sale records.
class OrderType
{
public:
    enum Value { dineIn, takeaway };

    constexpr OrderType(Value value = dineIn) : _value(value) {}

    Value value() const { return _value; }
    // "dine_in" or "takeaway".
    QString wire() const;
    // takeaway for exactly "takeaway", dineIn for anything else (none included).
    static OrderType parse(const std::optional<QString>& text);

    friend bool operator==(OrderType a, OrderType b) { return a._value == b._value; }

private:
    Value _value;
};

} // namespace varnoq
