/*
 * Keeps a till session as its start time alone and derives expiry from it. Unreadable stored text
 * decodes to a long lapsed session instead of an error.
 */
#include "core/TillSession.h"

namespace varnoq {

TillSession::TillSession(const QDateTime& startedAt)
    : _startedAt(startedAt)
{
}

QString TillSession::encode() const
{
    return _startedAt.toUTC().toString(Qt::ISODateWithMs);
}

TillSession TillSession::decode(QStringView text)
{
    const QDateTime parsed = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return TillSession(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    return TillSession(parsed);
}

bool TillSession::lapsedAt(const QDateTime& now) const
{
    // At 28,800,000 ms the session has lapsed; one millisecond earlier it is still open.
    return _startedAt.msecsTo(now) >= lifetimeMillis;
}

} // namespace varnoq
