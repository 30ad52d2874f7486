#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// What a backup package says about itself: when it was made, which store it
// holds and in which store schema version. Immutable by use.
struct BackupManifest
{
    using Json = nlohmann::ordered_json;

    // The only package format this system writes and reads.
    static constexpr int format = 1;
    // The only store schema version this system writes and accepts.
    static constexpr int supportedSchemaVersion = 26;

    QDateTime createdAt;
    QString storeName;
    QString businessMode = QStringLiteral("retail");
    QString currency = QStringLiteral("IDR");
    QString plan = QStringLiteral("local");
    int schemaVersion = supportedSchemaVersion;
    std::optional<QString> storeId;

    // {"format": 1, "createdAt": UTC ISO-8601, "storeName", "businessMode",
    // "currency", "plan", "schemaVersion", "storeId" (text or null)}, in
    // that key order.
    Json toJson() const;
    // The UTF-8 text of toJson().
    QByteArray toJsonBytes() const;
    // Reads a decoded manifest object. "format" other than the number 1:
    // BackupFormatException "unsupported_format"; a field of the wrong kind:
    // "invalid_manifest".
    static BackupManifest fromJson(const Json& object);
    // "varnoq-" + slug of the store name (or "toko") + "-" + local
    // YYYYMMDD-HHMM of createdAt + ".varnoqbackup"; the slug is cut to
    // maxSlugLength characters, so the name stays far within the 255 bytes
    // that file systems allow.
    QString fileName() const;
    static constexpr int maxSlugLength = 80;

    bool operator==(const BackupManifest&) const = default;
};

} // namespace varnoq
