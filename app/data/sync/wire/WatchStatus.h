#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

namespace varnoq {

// The reply of the change watch.
struct WatchStatus {
    QString epoch;
    // Highest sequence number the server holds; 0 when the reply has none.
    qint64 serverMaxSeq = 0;

    static WatchStatus fromJson(const nlohmann::ordered_json& json);

    bool operator==(const WatchStatus&) const = default;
};

} // namespace varnoq
