/*
 * Turns the signed-in operator into compact JSON text and back. encode() dumps what toJson()
 * builds, and decode() reads such text again under its own rules: an operator built with an empty
 * name encodes, but its text decodes to nothing. There are no setters, so a changed name means a
 * new object from copyWith().
 */
#include "core/ActiveOperator.h"

namespace varnoq {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

ActiveOperator::ActiveOperator(std::optional<QString> staffId, QString name, QString at)
    : _staffId(std::move(staffId))
    , _name(std::move(name))
    , _at(std::move(at))
{
}

nlohmann::ordered_json ActiveOperator::toJson() const
{
    // ordered_json keeps insertion order where plain json sorts its keys, so the assignments below
    // fix the order in the text.
    nlohmann::ordered_json json;
    json["staffId"] = _staffId ? nlohmann::ordered_json(utf8(*_staffId)) : nlohmann::ordered_json(nullptr);
    json["name"] = utf8(_name);
    json["at"] = utf8(_at);
    return json;
}

QString ActiveOperator::encode() const
{
    // Invalid UTF-8 is replaced; the default strict handler would throw.
    return fromUtf8(toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::optional<ActiveOperator> ActiveOperator::decode(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(utf8(*text), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;

    const auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return std::nullopt;

    std::optional<QString> staffId;
    const auto staff = json.find("staffId");
    if (staff != json.end() && staff->is_string() && !staff->get_ref<const std::string&>().empty())
        staffId = fromUtf8(staff->get<std::string>());

    QString at;
    const auto atValue = json.find("at");
    // The result is the word "null", not an empty text; other non-text values keep their JSON
    // form, so the number 5 reads as "5".
    if (atValue == json.end() || atValue->is_null())
        at = QStringLiteral("null");
    else if (atValue->is_string())
        at = fromUtf8(atValue->get<std::string>());
    else
        at = fromUtf8(atValue->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

    return ActiveOperator(std::move(staffId), fromUtf8(name->get<std::string>()), std::move(at));
}

ActiveOperator ActiveOperator::copyWith(const QString& name) const
{
    return ActiveOperator(_staffId, name, _at);
}

} // namespace varnoq
