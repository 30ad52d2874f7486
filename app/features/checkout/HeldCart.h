#pragma once

#include "data/db/CartLine.h"
#include "features/checkout/OrderType.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <vector>

namespace varnoq {

// A parked cart: its id, when it was parked (UTC ISO-8601), its lines in
// cart order and its order context. Immutable.
class HeldCart
{
public:
    HeldCart(QString id, QString at, std::vector<CartLine> items, OrderType orderType,
             std::optional<QString> tableLabel, std::optional<QString> note);

    const QString& id() const { return _id; }
    const QString& at() const { return _at; }
    const std::vector<CartLine>& items() const { return _items; }
    OrderType orderType() const { return _orderType; }
    const std::optional<QString>& tableLabel() const { return _tableLabel; }
    const std::optional<QString>& note() const { return _note; }

    // Sum of price x quantity; none when it does not fit in 64 bits.
    std::optional<qint64> checkedTotal() const;
    // Sum of the quantities; none when it does not fit in 64 bits.
    std::optional<qint64> checkedQuantity() const;

    // {"id","at","orderType","tableLabel","note","items"} in that order,
    // absent values as null.
    nlohmann::ordered_json toJson() const;
    // The held cart of a stored object; none when it is no object, has no
    // text id or has no "items" array. Items of another shape are left out.
    static std::optional<HeldCart> fromJson(const nlohmann::ordered_json& value);

    friend bool operator==(const HeldCart&, const HeldCart&) = default;

private:
    QString _id;
    QString _at;
    std::vector<CartLine> _items;
    OrderType _orderType;
    std::optional<QString> _tableLabel;
    std::optional<QString> _note;
};

} // namespace varnoq
