/*
 * Turns the two counts into JSON text; ordered_json keeps tills ahead of staff, as inserted.
 */
#include "data/models/Usage.h"

namespace varnoq {

nlohmann::ordered_json Usage::toJson() const
{
    nlohmann::ordered_json json;
    json["tills"] = _tills;
    json["staff"] = _staff;
    return json;
}

QString Usage::encode() const
{
    return QString::fromStdString(toJson().dump());
}

} // namespace varnoq
