/*
 * Converts a stock count and its nested lines to and from JSON, leaving the form of each line to
 * WireOpnameLine.
 */
#include "data/sync/wire/WireOpname.h"

#include "data/sync/wire/WireJson.h"

namespace varnoq {

nlohmann::ordered_json WireOpname::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    json["note"] = WireJson::writeOptionalText(note);
    json["at"] = WireJson::writeText(at);
    // Set up as an array first, so a count without lines is written as [] and not null.
    json["lines"] = nlohmann::ordered_json::array();
    for (const auto& record : lines)
        json["lines"].push_back(record.toJson());
    return json;
}

WireOpname WireOpname::fromJson(const nlohmann::ordered_json& json)
{
    WireOpname record;
    record.id = WireJson::requiredText(json, "id");
    record.note = WireJson::optionalText(json, "note");
    record.at = WireJson::requiredText(json, "at");
    // One line with an unreadable number throws and gives up the whole count.
    record.lines = WireJson::records<WireOpnameLine>(json, "lines", &WireOpnameLine::fromJson);
    return record;
}

} // namespace varnoq
