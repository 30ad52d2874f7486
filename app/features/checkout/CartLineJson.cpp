/*
 * Turns cart lines into JSON text and back. Writing has two paths that must give the same text:
 * cartLinesJson appends bytes directly, while cartLineToJson builds an object for compactJson to
 * print. Reading goes through cartLineFromJson, which takes id and name through jsonTextForm and
 * the numbers through integerOf, and gives up the whole line when one field fails.
 */
#include "features/checkout/CartLineJson.h"

#include <cstdio>

namespace varnoq {

namespace {

// The library counts unsigned numbers as integers too, so they are tested apart. A parsed 3000 is
// held unsigned and passes the range check, 9223372036854775808 is one too large and gives none,
// and 3000.0 is a float and gives none.
std::optional<qint64> integerOf(const nlohmann::ordered_json& value)
{
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(v);
    }
    return std::nullopt;
}

void appendJsonString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char ch : text.toUtf8()) {
        // Unsigned, because the bytes of a multi-byte UTF-8 character would be negative in a
        // signed char and fall under the 0x20 test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

QString cartLinesJson(const std::vector<CartLine>& lines)
{
    QByteArray out;
    out.reserve(qsizetype(lines.size()) * 80 + 2);
    out += '[';
    bool first = true;
    for (const auto& line : lines) {
        if (!first)
            out += ',';
        first = false;
        // Keys and their order match cartLineToJson; a change here has to be made there as well.
        out += "{\"productId\":";
        appendJsonString(out, line.productId());
        out += ",\"name\":";
        appendJsonString(out, line.name());
        out += ",\"price\":";
        out += QByteArray::number(line.price());
        out += ",\"quantity\":";
        out += QByteArray::number(line.quantity());
        out += '}';
    }
    out += ']';
    return QString::fromUtf8(out);
}

nlohmann::ordered_json cartLineToJson(const CartLine& line)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["productId"] = line.productId().toStdString();
    object["name"] = line.name().toStdString();
    object["price"] = line.price();
    object["quantity"] = line.quantity();
    return object;
}

std::optional<QString> jsonTextForm(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number() || value.is_boolean())
        return QString::fromStdString(value.dump());
    return std::nullopt;
}

std::optional<CartLine> cartLineFromJson(const nlohmann::ordered_json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto id = value.find("productId");
    const auto name = value.find("name");
    const auto price = value.find("price");
    const auto quantity = value.find("quantity");
    if (id == value.end() || name == value.end() || price == value.end() || quantity == value.end())
        return std::nullopt;
    const auto idText = jsonTextForm(*id);
    const auto nameText = jsonTextForm(*name);
    const auto priceValue = integerOf(*price);
    const auto quantityValue = integerOf(*quantity);
    // Price 0 is accepted and quantity 0 is not; the optionals are tested before they are read.
    if (!idText || !nameText || !priceValue || !quantityValue || *priceValue < 0 || *quantityValue < 1)
        return std::nullopt;
    return CartLine(*idText, *nameText, *priceValue, *quantityValue);
}

QString compactJson(const nlohmann::ordered_json& value)
{
    // Indent -1 keeps the text on one line, and the replace handler writes U+FFFD for invalid
    // UTF-8 where the default one would throw.
    return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace varnoq
