/*
 * Reads, orders, prints and hashes versions of three numbers and a build. The build counts in
 * order, equality and hash alike, so two builds of one release are distinct values.
 */
#include "core/ReleaseVersion.h"

#include <QHashFunctions>
#include <QRegularExpression>

namespace varnoq {

ReleaseVersion::ReleaseVersion(std::array<int, 3> parts, int build)
    : _parts(parts)
    , _build(build)
{
}

std::optional<ReleaseVersion> ReleaseVersion::tryParse(QStringView text)
{
    // The digit limits keep each captured number well within int, so toInt cannot overflow.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,4})\\.([0-9]{1,4})\\.([0-9]{1,4})(?:\\+([0-9]{1,6}))?\\z"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed().toString());
    if (!m.hasMatch())
        return std::nullopt;
    // "1.2.3" has no fourth capture and gets build 0, which makes it equal to "1.2.3+0".
    const int build = m.capturedLength(4) > 0 ? m.capturedView(4).toInt() : 0;
    return ReleaseVersion({m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt()}, build);
}

int ReleaseVersion::compareTo(const ReleaseVersion& other) const
{
    // The first differing part decides, as a number: 1.10.0 is above 1.9.9.
    for (size_t i = 0; i < _parts.size(); ++i) {
        if (_parts[i] != other._parts[i])
            return _parts[i] < other._parts[i] ? -1 : 1;
    }
    if (_build != other._build)
        return _build < other._build ? -1 : 1;
    return 0;
}

QString ReleaseVersion::toString() const
{
    return QStringLiteral("%1.%2.%3+%4").arg(_parts[0]).arg(_parts[1]).arg(_parts[2]).arg(_build);
}

size_t qHash(const ReleaseVersion& version, size_t seed)
{
    return qHashMulti(seed, version.major(), version.minor(), version.patch(), version.build());
}

} // namespace varnoq
