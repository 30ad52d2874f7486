#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace varnoq {

// Reading and writing rules shared by every record exchanged with the cloud.
// Readers accept any JSON value as the enclosing object (a non-object reads
// like an empty one) and fail only where a required number or object is
// missing or of another type (WireFormatException).
class WireJson {
public:
    using Json = nlohmann::ordered_json;

    // The text form of any JSON value: texts as they are, numbers in decimal,
    // "true"/"false", "null", and objects or arrays as compact JSON.
    static QString textOf(const Json& value);

    // Absent or null gives the text "null".
    static QString requiredText(const Json& object, const char* key);
    // The text form of a value that must be there: absent or null throws.
    static QString presentText(const Json& object, const char* key);
    // Absent or null gives none.
    static std::optional<QString> optionalText(const Json& object, const char* key);
    // Absent or null gives the fallback; anything else its text form.
    static QString textOr(const Json& object, const char* key, const QString& fallback);

    // A JSON number truncated toward zero; anything else throws.
    static qint64 requiredInt(const Json& object, const char* key);
    // A JSON number truncated toward zero; anything else gives none.
    static std::optional<qint64> optionalInt(const Json& object, const char* key);

    // True only for the literal true.
    static bool flagDefaultFalse(const Json& object, const char* key);
    // False only for the literal false.
    static bool flagDefaultTrue(const Json& object, const char* key);

    // The value when it is an object, else an empty object.
    static Json nestedObject(const Json& object, const char* key);
    // The value when it is an object; anything else throws.
    static Json requiredObject(const Json& object, const char* key);

    // The object elements of an array value, in order, each read with `read`;
    // other elements are skipped; a value that is not an array gives none.
    template <typename Record, typename Reader>
    static std::vector<Record> records(const Json& object, const char* key, Reader read)
    {
        std::vector<Record> out;
        const Json* value = find(object, key);
        if (value == nullptr || !value->is_array())
            return out;
        for (const Json& element : *value) {
            if (element.is_object())
                out.push_back(read(element));
        }
        return out;
    }

    // Writers.
    static Json writeText(const QString& value);
    static Json writeOptionalText(const std::optional<QString>& value);
    static Json writeOptionalInt(const std::optional<qint64>& value);

    // The JSON text in [begin, end) read as Json::parse reads it (the same
    // values, keys in the same order, a repeated key keeping its first place
    // and its last value), or none where Json::parse would throw a parse
    // error. Built without growing each object one member at a time, which
    // was most of the cost of reading a large sync page.
    static std::optional<Json> parse(const char* begin, const char* end);

    // The value under `key` of an object, or nullptr (also for non-objects).
    static const Json* find(const Json& object, const char* key);

private:
    static std::optional<qint64> integerOf(const Json& value);
};

} // namespace varnoq
