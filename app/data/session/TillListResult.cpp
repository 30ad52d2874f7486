#include "data/session/TillListResult.h"

#include "data/sync/wire/WireJson.h"

#include <QDateTime>
#include <algorithm>

namespace varnoq {

namespace {

// A time that does not parse counts as never seen, so that the order stays
// consistent whatever the server sends.
std::optional<qint64> seenAt(const TillInfo& till)
{
    if (!till.lastSeenAt)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(*till.lastSeenAt, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toMSecsSinceEpoch();
}

} // namespace

bool TillListResult::before(const TillInfo& a, const TillInfo& b)
{
    const bool aRevoked = a.revokedAt.has_value();
    const bool bRevoked = b.revokedAt.has_value();
    if (aRevoked != bRevoked)
        return !aRevoked;
    const std::optional<qint64> aSeen = seenAt(a);
    const std::optional<qint64> bSeen = seenAt(b);
    if (aSeen != bSeen) {
        if (!aSeen || !bSeen)
            return aSeen.has_value();
        return *aSeen > *bSeen;
    }
    const int byName = QString::compare(a.name.toLower(), b.name.toLower());
    if (byName != 0)
        return byName < 0;
    return QString::compare(a.id, b.id) < 0;
}

TillListResult TillListResult::fromJson(const nlohmann::ordered_json& json)
{
    TillListResult result;
    result.tills = WireJson::records<TillInfo>(json, "tills", &TillInfo::fromJson);
    std::stable_sort(result.tills.begin(), result.tills.end(), &TillListResult::before);
    return result;
}

} // namespace varnoq
