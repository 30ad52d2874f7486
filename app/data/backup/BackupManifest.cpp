/*
 * Turns a backup's manifest into JSON and back, and derives the package's file name from it.
 * Reading checks the format number first, then the fields one after another; the first that does
 * not fit ends the read with a BackupFormatException, so a half-filled manifest is never returned.
 * Text crosses between QString and the JSON library's UTF-8 strings in utf8() and qtext().
 */
#include "data/backup/BackupManifest.h"

#include "data/backup/BackupFormatException.h"

#include <limits>

namespace varnoq {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString qtext(const BackupManifest::Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

[[noreturn]] void invalidManifest()
{
    throw BackupFormatException(QStringLiteral("invalid_manifest"));
}

// A missing key, a null and a number are refused alike, while an empty text passes.
QString requiredText(const BackupManifest::Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        invalidManifest();
    return qtext(*it);
}

// ISO-8601 date-times as other writers produce them too: with "T" or a
// space, with or without fraction and zone (no zone is local time).
std::optional<QDateTime> parseDateTime(QString text)
{
    text = text.trimmed();
    // Index 10 is the place right after "yyyy-MM-dd", so "2024-05-01 10:30:00" becomes
    // "2024-05-01T10:30:00". The size test comes first because at(10) needs at least 11
    // characters.
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace

BackupManifest::Json BackupManifest::toJson() const
{
    Json json = Json::object();
    json["format"] = format;
    json["createdAt"] = utf8(createdAt.toUTC().toString(Qt::ISODateWithMs));
    json["storeName"] = utf8(storeName);
    json["businessMode"] = utf8(businessMode);
    json["currency"] = utf8(currency);
    json["plan"] = utf8(plan);
    json["schemaVersion"] = schemaVersion;
    if (storeId)
        json["storeId"] = utf8(*storeId);
    else
        json["storeId"] = nullptr;
    return json;
}

QByteArray BackupManifest::toJsonBytes() const
{
    return QByteArray::fromStdString(toJson().dump());
}

BackupManifest BackupManifest::fromJson(const Json& object)
{
    if (!object.is_object())
        invalidManifest();
    const auto formatIt = object.find("format");
    // Compared as a double, so 1 and 1.0 pass while 1.5 is refused instead of being cut down to 1.
    if (formatIt == object.end() || !formatIt->is_number() || formatIt->get<double>() != double(format))
        throw BackupFormatException(QStringLiteral("unsupported_format"));

    BackupManifest manifest;
    const std::optional<QDateTime> createdAt = parseDateTime(requiredText(object, "createdAt"));
    if (!createdAt)
        invalidManifest();
    manifest.createdAt = *createdAt;
    manifest.storeName = requiredText(object, "storeName");
    manifest.businessMode = requiredText(object, "businessMode");
    manifest.currency = requiredText(object, "currency");
    manifest.plan = requiredText(object, "plan");

    const auto versionIt = object.find("schemaVersion");
    if (versionIt == object.end() || !versionIt->is_number_integer())
        invalidManifest();
    // Parsed JSON holds non-negative integers as unsigned and negative ones as signed, hence two
    // branches. A number outside int is pinned to the nearest limit rather than wrapped:
    // 3000000000 becomes 2147483647 and cannot turn into some other, plausible version. The value
    // is not compared with supportedSchemaVersion here.
    if (versionIt->is_number_unsigned()) {
        const auto version = versionIt->get<std::uint64_t>();
        manifest.schemaVersion = version > std::uint64_t(std::numeric_limits<int>::max())
                                     ? std::numeric_limits<int>::max()
                                     : int(version);
    } else {
        const auto version = versionIt->get<std::int64_t>();
        manifest.schemaVersion = int(std::clamp<std::int64_t>(version, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    }

    const auto storeIdIt = object.find("storeId");
    // A missing key and a null both mean no store id; a value of another kind than text is
    // refused.
    if (storeIdIt == object.end() || storeIdIt->is_null())
        manifest.storeId = std::nullopt;
    else if (storeIdIt->is_string())
        manifest.storeId = qtext(*storeIdIt);
    else
        invalidManifest();
    return manifest;
}

QString BackupManifest::fileName() const
{
    QString slug;
    bool pendingDash = false;
    for (const QChar ch : storeName.toLower()) {
        const bool kept = (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
        if (!kept) {
            pendingDash = true;
            continue;
        }
        // A run of dropped characters yields one dash, written only when a kept character follows,
        // so the slug neither starts nor ends with one: " Kopi & Teh 88!" becomes "kopi-teh-88".
        if (pendingDash && !slug.isEmpty())
            slug += u'-';
        pendingDash = false;
        slug += ch;
    }
    // A long shop name would make a name that file systems refuse (255
    // bytes): the slug is cut, never in the middle of a dash.
    if (slug.size() > maxSlugLength) {
        slug.truncate(maxSlugLength);
        // The cut can leave a dash as character 80; it goes too, or the name would show two dashes
        // before the date.
        while (slug.endsWith(u'-'))
            slug.chop(1);
    }
    if (slug.isEmpty())
        slug = QStringLiteral("toko");
    const QString date = createdAt.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm"));
    return QStringLiteral("varnoq-") + slug + u'-' + date + QStringLiteral(".varnoqbackup");
}

} // namespace varnoq
