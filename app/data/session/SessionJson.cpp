/*
 * Reads texts that must be present and not empty, reporting the key in the exception otherwise.
 */
#include "data/session/SessionJson.h"

#include "data/sync/wire/WireFormatException.h"
#include "data/sync/wire/WireJson.h"

namespace varnoq {

QString SessionJson::requiredId(const nlohmann::ordered_json& object, const char* key)
{
    const nlohmann::ordered_json* value = WireJson::find(object, key);
    // The order matters: the pointer is tested before its use, and get_ref would throw a different
    // exception on a value that is not a string.
    if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty())
        throw WireFormatException(QString::fromLatin1(key));
    return WireJson::textOf(*value);
}

} // namespace varnoq
