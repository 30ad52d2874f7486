#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace varnoq {

// Reading rules of the session results beyond the shared wire rules.
class SessionJson {
public:
    // A text the till cannot work without (a token, a store id, a till id):
    // it must be a JSON text that is not empty. Anything else, absent
    // included, throws WireFormatException, so that a login never yields the
    // token "null".
    static QString requiredId(const nlohmann::ordered_json& object, const char* key);
};

} // namespace varnoq
