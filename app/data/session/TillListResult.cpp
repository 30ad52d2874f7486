#include "data/session/TillListResult.h"

#include "data/sync/wire/WireJson.h"

#include <QDateTime>
#include <QRegularExpression>

namespace varnoq {

namespace {

// An ISO-8601 time as microseconds since the epoch, the decimals of the
// seconds kept to the microsecond; none when the text is not such a time.
std::optional<qint64> instantOf(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})(?:[.,](\\d+))?(Z|[+-]\\d{2}:?\\d{2})?$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(match.captured(1) + match.captured(3), Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    const qint64 micros = match.captured(2).left(6).leftJustified(6, u'0').toLongLong();
    return at.toMSecsSinceEpoch() * 1000 + micros;
}

} // namespace

bool TillListResult::before(const TillInfo& a, const TillInfo& b)
{
    // 1. Active tills before revoked ones.
    const bool aRevoked = a.revokedAt.has_value();
    const bool bRevoked = b.revokedAt.has_value();
    if (aRevoked != bRevoked)
        return !aRevoked;
    // 2. The same last-seen text (or none on both): by name, then by id.
    if (a.lastSeenAt == b.lastSeenAt) {
        const int byName = QString::compare(a.name.toLower(), b.name.toLower());
        if (byName != 0)
            return byName < 0;
        return QString::compare(a.id, b.id) < 0;
    }
    // 3. Never seen goes after seen.
    if (!a.lastSeenAt || !b.lastSeenAt)
        return a.lastSeenAt.has_value();
    // 4. The most recently seen first. A text that is no time counts as
    // older than every time; two such texts, or two texts of one instant,
    // leave the pair as the server sent it.
    const std::optional<qint64> aSeen = instantOf(*a.lastSeenAt);
    const std::optional<qint64> bSeen = instantOf(*b.lastSeenAt);
    if (aSeen && bSeen)
        return *aSeen > *bSeen;
    return aSeen.has_value() && !bSeen.has_value();
}

TillListResult TillListResult::fromJson(const nlohmann::ordered_json& json)
{
    TillListResult result;
    result.tills = WireJson::records<TillInfo>(json, "tills", &TillInfo::fromJson);
    // The order above need not be a strict weak order (two texts of one
    // instant tie, and each may stand apart from a third by name), so the
    // list is sorted by stable insertion: each till goes just after the
    // last one it does not come before. A store has a handful of tills.
    std::vector<TillInfo>& tills = result.tills;
    for (size_t i = 1; i < tills.size(); ++i) {
        size_t j = i;
        while (j > 0 && before(tills[i], tills[j - 1]))
            --j;
        if (j != i) {
            TillInfo moving = std::move(tills[i]);
            tills.erase(tills.begin() + qsizetype(i));
            tills.insert(tills.begin() + qsizetype(j), std::move(moving));
        }
    }
    return result;
}

} // namespace varnoq
