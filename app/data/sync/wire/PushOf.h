#pragma once

#include <nlohmann/json.hpp>

namespace varnoq {

// A push item of one kind: the record it carries. Its JSON is {"kind": the
// record's push kind, <the record's push key>: the record's JSON}.
template <typename Record>
struct PushOf {
    Record record;

    static constexpr const char* kind = Record::pushKind;
    static constexpr const char* objectKey = Record::pushKey;

    nlohmann::ordered_json toJson() const
    {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["kind"] = kind;
        json[objectKey] = record.toJson();
        return json;
    }

    bool operator==(const PushOf&) const = default;
};

} // namespace varnoq
