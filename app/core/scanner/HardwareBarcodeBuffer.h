#pragma once

#include "core/Clock.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;

namespace varnoq {

// Collects the keystrokes of one keyboard-wedge scan: characters that follow
// each other within 120 ms form a burst, and Enter hands the burst of more
// than two characters to `onScan`.
class HardwareBarcodeBuffer {
public:
    using ScanHandler = std::function<void(const QString& code)>;

    // Longest pause between two characters of one burst.
    static constexpr qint64 kMaxGapMs = 120;

    // `clock` must outlive the buffer; tests pass a ManualClock.
    explicit HardwareBarcodeBuffer(ScanHandler onScan, const Clock& clock = Clock::system());

    // Feeds one key event. True only when the event was an Enter that ended a
    // scan; every other key goes on through the application as usual.
    bool handle(const QKeyEvent& event);

    const QString& buffer() const { return _buffer; }
    const std::optional<QDateTime>& lastKeyAt() const { return _lastKeyAt; }

private:
    ScanHandler _onScan;
    const Clock* _clock;
    QString _buffer;
    std::optional<QDateTime> _lastKeyAt;
};

} // namespace varnoq
