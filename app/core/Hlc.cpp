/*
 * Each stamp that nextHlc derives from a previous one sorts after it under compareTo, even when
 * the wall clock stalls or runs back.
 */
#include "core/Hlc.h"

#include <QRegularExpression>

namespace varnoq {

Hlc::Hlc(qint64 wallMillis, int counter, QString node)
    : _wallMillis(wallMillis)
    , _counter(counter)
    , _node(std::move(node))
{
}

QString Hlc::format() const
{
    return QStringLiteral("%1-%2-")
               .arg(_wallMillis, 13, 10, QLatin1Char('0'))
               .arg(_counter, 5, 10, QLatin1Char('0'))
        + _node;
}

std::optional<Hlc> Hlc::tryParse(QStringView text)
{
    // \z is used because $ would also accept a trailing newline. The fixed digit counts keep both
    // number conversions below from overflowing.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{13})-([0-9]{5})-([0-9a-f]{8})\\z"));
    const QRegularExpressionMatch m = pattern.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    return Hlc(m.capturedView(1).toLongLong(), m.capturedView(2).toInt(), m.captured(3));
}

int Hlc::compareTo(const Hlc& other) const
{
    if (_wallMillis != other._wallMillis)
        return _wallMillis < other._wallMillis ? -1 : 1;
    if (_counter != other._counter)
        return _counter < other._counter ? -1 : 1;
    return QString::compare(_node, other._node, Qt::CaseSensitive);
}

Hlc nextHlc(const std::optional<Hlc>& previous, const QDateTime& now, const QString& node)
{
    const qint64 nowMillis = now.toMSecsSinceEpoch();
    if (!previous || previous->wallMillis() < nowMillis)
        return Hlc(nowMillis, 0, node);
    const int counter = previous->counter() + 1;
    // A previous 1000-99999 with now at 1000 gives 1001-00000. The stamp then runs ahead of the
    // clock, but the counter keeps to five digits, which the text order and tryParse depend on.
    if (counter > Hlc::maxCounter)
        return Hlc(previous->wallMillis() + 1, 0, node);
    return Hlc(previous->wallMillis(), counter, node);
}

} // namespace varnoq
