#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// Wire form of the owner lock: the owner PIN verifier.
struct WireOwnerLock {
    QString ownerName;
    QString pinVerifier;
    QString hlc;

    static constexpr const char* pushKind = "owner_lock";
    static constexpr const char* pushKey = "ownerLock";

    nlohmann::ordered_json toJson() const;
    // Throws WireFormatException when a required number is unreadable.
    static WireOwnerLock fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WireOwnerLock&) const = default;
};

} // namespace varnoq
