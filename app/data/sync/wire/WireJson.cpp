#include "data/sync/wire/WireJson.h"

#include "data/sync/wire/WireFormatException.h"

#include <cmath>
#include <limits>

namespace varnoq {

QString WireJson::textOf(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    default:
        return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

const WireJson::Json* WireJson::find(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString WireJson::requiredText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value == nullptr ? QStringLiteral("null") : textOf(*value);
}

QString WireJson::presentText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (value == nullptr || value->is_null())
        throw WireFormatException(QString::fromLatin1(key));
    return textOf(*value);
}

std::optional<QString> WireJson::optionalText(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    return textOf(*value);
}

QString WireJson::textOr(const Json& object, const char* key, const QString& fallback)
{
    return optionalText(object, key).value_or(fallback);
}

std::optional<qint64> WireJson::integerOf(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(n);
    }
    case Json::value_t::number_float: {
        const double truncated = std::trunc(value.get<double>());
        // Only values that an integer can hold; 2^63 itself is out of range.
        if (!std::isfinite(truncated) || truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(truncated);
    }
    default:
        return std::nullopt;
    }
}

qint64 WireJson::requiredInt(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    const std::optional<qint64> n = value == nullptr ? std::nullopt : integerOf(*value);
    if (!n)
        throw WireFormatException(QString::fromLatin1(key));
    return *n;
}

std::optional<qint64> WireJson::optionalInt(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value == nullptr ? std::nullopt : integerOf(*value);
}

bool WireJson::flagDefaultFalse(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

bool WireJson::flagDefaultTrue(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return !(value != nullptr && value->is_boolean() && !value->get<bool>());
}

WireJson::Json WireJson::nestedObject(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value != nullptr && value->is_object() ? *value : Json::object();
}

WireJson::Json WireJson::requiredObject(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (value == nullptr || !value->is_object())
        throw WireFormatException(QString::fromLatin1(key));
    return *value;
}

WireJson::Json WireJson::writeText(const QString& value)
{
    return value.toStdString();
}

WireJson::Json WireJson::writeOptionalText(const std::optional<QString>& value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

WireJson::Json WireJson::writeOptionalInt(const std::optional<qint64>& value)
{
    return value ? Json(static_cast<std::int64_t>(*value)) : Json(nullptr);
}

} // namespace varnoq
