#pragma once

#include "data/db/CartLine.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace varnoq {

// A cart line as stored in the local notes "cart" and "heldCarts":
// {"productId":…,"name":…,"price":…,"quantity":…} in that key order.
nlohmann::ordered_json cartLineToJson(const CartLine& line);
// The line of a stored object; none for an element of another shape (not an
// object, an id or name that is no text or number, a price that is no
// integer or is negative, a quantity that is no integer or is below 1).
std::optional<CartLine> cartLineFromJson(const nlohmann::ordered_json& value);
// The text form of a stored id or name: a string as it stands, a number or
// boolean as written; none for anything else.
std::optional<QString> jsonTextForm(const nlohmann::ordered_json& value);
// Compact JSON text; invalid text never reaches it (QString gives UTF-8).
QString compactJson(const nlohmann::ordered_json& value);
// The compact JSON array of lines, written directly (the cart note is
// written after every tap): the same text as compactJson of the objects.
QString cartLinesJson(const std::vector<CartLine>& lines);

} // namespace varnoq
