#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace varnoq {

// A hybrid logical clock stamp: wall time in milliseconds since the Unix
// epoch, a counter for stamps of the same millisecond (0 to 99999) and the
// issuing till's node (8 lower-case hexadecimal characters). Its text form
// "0000000001234-00007-0a1b2c3d" orders the same way as the stamps.
class Hlc {
public:
    static constexpr int maxCounter = 99999;

    Hlc(qint64 wallMillis, int counter, QString node);

    qint64 wallMillis() const { return _wallMillis; }
    int counter() const { return _counter; }
    const QString& node() const { return _node; }

    // Wall time filled to 13 digits, "-", counter filled to 5 digits, "-", node.
    QString format() const;
    // Nothing unless the whole text is exactly in the text form (lower-case node).
    static std::optional<Hlc> tryParse(QStringView text);

    // Negative, zero or positive: by wall time, then counter, then node text.
    int compareTo(const Hlc& other) const;

    friend bool operator==(const Hlc& a, const Hlc& b) { return a.compareTo(b) == 0; }
    friend bool operator<(const Hlc& a, const Hlc& b) { return a.compareTo(b) < 0; }

private:
    qint64 _wallMillis;
    int _counter;
    QString _node;
};

// The stamp after `previous` at `now` for this till's node: the current
// millisecond with counter 0, or, when the previous stamp is not older than
// now (same millisecond, or a clock set back), the previous wall time with the
// counter one higher, moving to the next millisecond when the counter is full.
Hlc nextHlc(const std::optional<Hlc>& previous, const QDateTime& now, const QString& node);

} // namespace varnoq
