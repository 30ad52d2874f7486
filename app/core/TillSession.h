#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace varnoq {

// The open till session: when it was opened or last renewed. It lapses 8
// hours after that. Stored in the store meta "activeSession" as its encoding.
class TillSession {
public:
    static constexpr qint64 lifetimeMillis = 8LL * 60 * 60 * 1000;

    explicit TillSession(const QDateTime& startedAt);

    const QDateTime& startedAt() const { return _startedAt; }

    // startedAt in UTC as ISO-8601 text with milliseconds.
    QString encode() const;
    // The session of a stored text; text that is no ISO-8601 date-time gives a
    // session started at the Unix epoch, which has lapsed.
    static TillSession decode(QStringView text);

    // True once 8 hours or more have passed since startedAt; never for a start in the future.
    bool lapsedAt(const QDateTime& now) const;

private:
    QDateTime _startedAt;
};

} // namespace varnoq
