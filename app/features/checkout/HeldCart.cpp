/*
 * Stores a parked cart as JSON, reads it back and adds up its lines. Reading is strict about the
 * frame and lenient inside it: without an object, an id and an "items" array there is no cart,
 * while other damaged values fall back to a default or are dropped. A cart that was read may
 * therefore hold fewer lines than the stored array, even none.
 */
#include "features/checkout/HeldCart.h"

#include "features/checkout/CartLineJson.h"

#include "core/Amounts.h"

#include <limits>

namespace varnoq {

namespace {

nlohmann::ordered_json textOrNull(const std::optional<QString>& text)
{
    // Written as null, so the key is present even without a value.
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
}

std::optional<QString> optionalText(const nlohmann::ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    // A missing key, null and any other type all read as no text.
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

HeldCart::HeldCart(QString id, QString at, std::vector<CartLine> items, OrderType orderType,
                   std::optional<QString> tableLabel, std::optional<QString> note)
    : _id(std::move(id)), _at(std::move(at)), _items(std::move(items)), _orderType(orderType),
      _tableLabel(std::move(tableLabel)), _note(std::move(note))
{
}

std::optional<qint64> HeldCart::checkedTotal() const
{
    // Lines of 15000 x 2 and 8000 x 1 add up to 38000.
    CheckedSum sum;
    for (const auto& line : _items)
        sum.addProduct(line.price(), line.quantity());
    return sum.value();
}

std::optional<qint64> HeldCart::checkedQuantity() const
{
    CheckedSum sum;
    for (const auto& line : _items)
        sum.add(line.quantity());
    return sum.value();
}

nlohmann::ordered_json HeldCart::toJson() const
{
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // stored keys.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["id"] = _id.toStdString();
    object["at"] = _at.toStdString();
    object["orderType"] = _orderType.wire().toStdString();
    object["tableLabel"] = textOrNull(_tableLabel);
    object["note"] = textOrNull(_note);
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& line : _items)
        items.push_back(cartLineToJson(line));
    object["items"] = std::move(items);
    return object;
}

std::optional<HeldCart> HeldCart::fromJson(const nlohmann::ordered_json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto id = value.find("id");
    const auto items = value.find("items");
    if (id == value.end() || items == value.end() || !items->is_array())
        return std::nullopt;
    const auto idText = jsonTextForm(*id);
    if (!idText)
        return std::nullopt;
    const auto at = value.find("at");
    // A cart without a readable time is kept, with an empty text for it.
    const QString atText = at == value.end() ? QString() : jsonTextForm(*at).value_or(QString());
    std::vector<CartLine> lines;
    for (const auto& element : *items) {
        if (auto line = cartLineFromJson(element))
            lines.push_back(std::move(*line));
    }
    return HeldCart(*idText, atText, std::move(lines), OrderType::parse(optionalText(value, "orderType")),
                    optionalText(value, "tableLabel"), optionalText(value, "note"));
}

} // namespace varnoq
