/*
 * Holds the JSON rules that the wire records share. Parsing feeds the library's events to
 * DocumentBuilder, which assembles the tree from the innermost values outward and hands over the
 * root once the text is accepted. The readers look values up through find, so a missing key and a
 * non-object parent look alike to them; textOf and integerOf then convert texts and numbers. What
 * sets the readers apart is the meaning of absence: none, a default, the text "null" or an
 * exception.
 */
#include "data/sync/wire/WireJson.h"

#include "data/sync/wire/WireFormatException.h"

#include <cmath>
#include <limits>

namespace varnoq {

namespace {

// Builds the document from the parser's events. The members of every open
// object and the elements of every open array wait in two shared stacks;
// a value is made whole, at its exact size, when it closes.
class DocumentBuilder {
public:
    using Json = WireJson::Json;

    // Moves the root out, so call it once, after a successful parse.
    Json take() { return std::move(_root); }

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return put(Json(value)); }
    bool string(Json::string_t& value) { return put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t)
    {
        // The object's own key is saved in the frame because its members will overwrite _key.
        _frames.push_back(Frame { true, _members.size(), std::move(_key) });
        return true;
    }
    bool key(Json::string_t& value)
    {
        _key = std::move(value);
        return true;
    }
    bool end_object()
    {
        Frame frame = std::move(_frames.back());
        _frames.pop_back();
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(_members.size() - frame.start);
        for (std::size_t i = frame.start; i < _members.size(); ++i)
            members.emplace_back(std::move(_members[i].first), std::move(_members[i].second));
        // Drops the moved-from slots, leaving the enclosing object's members on top again.
        _members.resize(frame.start);
        // Must come before put, which files the finished object under _key in its parent.
        _key = std::move(frame.key);
        return put(std::move(object));
    }
    bool start_array(std::size_t)
    {
        _frames.push_back(Frame { false, _items.size(), std::move(_key) });
        return true;
    }
    bool end_array()
    {
        // For [1,[2,3]] the stack holds 1, 2, 3 when the inner array closes. Its start is 1, so 2
        // and 3 move into it, the stack shrinks to just 1, and put appends the inner array after
        // that.
        Frame frame = std::move(_frames.back());
        _frames.pop_back();
        Json array(Json::value_t::array);
        auto& items = array.get_ref<Json::array_t&>();
        items.reserve(_items.size() - frame.start);
        for (std::size_t i = frame.start; i < _items.size(); ++i)
            items.push_back(std::move(_items[i]));
        _items.resize(frame.start);
        _key = std::move(frame.key);
        return put(std::move(array));
    }
    // Returning false makes sax_parse fail, which parse reports as none.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // One open container. Its `start` separates its own entries from those of the enclosing
    // containers, which lie lower in the same stack.
    struct Frame {
        bool object;
        std::size_t start; // where its members or elements begin in the stack
        Json::string_t key; // the key it sits under in the enclosing object
    };

    // Files a finished value with the innermost open container, or as the root when none is open.
    bool put(Json&& value)
    {
        if (_frames.empty()) {
            _root = std::move(value);
        } else if (!_frames.back().object) {
            _items.push_back(std::move(value));
        } else {
            // A repeated key keeps its first place and takes the last value.
            for (std::size_t i = _frames.back().start; i < _members.size(); ++i) {
                // The search begins at the current object's start, so equal keys in enclosing
                // objects are not touched. For {"a":1,"b":2,"a":3} the result is a = 3, then b =
                // 2.
                if (_members[i].first == _key) {
                    _members[i].second = std::move(value);
                    return true;
                }
            }
            _members.emplace_back(std::move(_key), std::move(value));
        }
        return true;
    }

    Json _root;
    // Key of the member whose value comes next; it has no meaning for array elements.
    Json::string_t _key;
    std::vector<Frame> _frames;
    std::vector<std::pair<Json::string_t, Json>> _members;
    std::vector<Json> _items;
};

} // namespace

std::optional<WireJson::Json> WireJson::parse(const char* begin, const char* end)
{
    DocumentBuilder builder;
    // The parser is strict by default, so extra text after the document also fails.
    if (!Json::sax_parse(begin, end, &builder))
        return std::nullopt;
    return builder.take();
}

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
        // Floats come here as well, so 2.0 gives "2.0" and not "2". Invalid UTF-8 is replaced,
        // since a strict dump would throw.
        return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// The pointer leads into the given document, so it holds only while that document lives unchanged.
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
    // Only an absent key or a JSON null throws; an empty text or the string "null" passes.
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
    // The parser stores non-negative integers as unsigned, so ordinary counts and cursors take
    // this branch. Values above 9223372036854775807 give none, as the cast would otherwise turn
    // them negative.
    case Json::value_t::number_unsigned: {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(n);
    }
    case Json::value_t::number_float: {
        // Truncation drops the fraction, so 2.7 gives 2 and -2.7 gives -2. The range test has to
        // precede the cast, because converting a double that does not fit is undefined behaviour.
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
    // A missing key and a value of the wrong type both end as none here, so the exception names
    // the key but not which of the two happened.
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
    // Numbers and texts do not count as flags: 1 and "true" both read as false.
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

bool WireJson::flagDefaultTrue(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    // Written as "not an explicit false", so absent, null and the text "false" all read as true.
    return !(value != nullptr && value->is_boolean() && !value->get<bool>());
}

WireJson::Json WireJson::nestedObject(const Json& object, const char* key)
{
    // Returns a copy of the object; use find to read it in place.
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
    // None becomes an explicit null, so the key stays in the written object.
    return value ? Json(value->toStdString()) : Json(nullptr);
}

WireJson::Json WireJson::writeOptionalInt(const std::optional<qint64>& value)
{
    return value ? Json(static_cast<std::int64_t>(*value)) : Json(nullptr);
}

} // namespace varnoq
