/*
 * Reads one store of an account from its JSON object, with IDR as the currency when the reply
 * gives none.
 */
#include "data/session/AccountStore.h"

#include "data/session/SessionJson.h"
#include "data/sync/wire/WireJson.h"

namespace varnoq {

AccountStore AccountStore::fromJson(const nlohmann::ordered_json& json)
{
    AccountStore result;
    // The id follows the stricter session rule: an empty text is refused too.
    result.id = SessionJson::requiredId(json, "id");
    result.name = WireJson::requiredText(json, "name");
    result.role = WireJson::requiredText(json, "role");
    result.businessMode = WireJson::requiredText(json, "businessMode");
    result.currency = WireJson::textOr(json, "currency", QStringLiteral("IDR"));
    return result;
}

} // namespace varnoq
