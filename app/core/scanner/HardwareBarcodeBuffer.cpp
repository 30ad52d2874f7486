#include "core/scanner/HardwareBarcodeBuffer.h"

#include <QKeyEvent>

namespace varnoq {

HardwareBarcodeBuffer::HardwareBarcodeBuffer(ScanHandler onScan, const Clock& clock)
    : _onScan(std::move(onScan))
    , _clock(&clock)
{
}

bool HardwareBarcodeBuffer::handle(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;

    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        const QString code = std::exchange(_buffer, QString());
        _lastKeyAt.reset();
        // Two characters or fewer are ordinary typing, not a scan.
        if (code.size() <= 2)
            return false;
        if (_onScan)
            _onScan(code);
        return true;
    }

    const QString text = event.text();
    if (text.isEmpty())
        return false; // Shift, arrows, function keys: the burst goes on
    const char16_t first = text.front().unicode();
    if (first < 32 || first == 127)
        return false; // tab, escape, backspace and other control keys

    const QDateTime now = _clock->now();
    if (_lastKeyAt && _lastKeyAt->msecsTo(now) > kMaxGapMs)
        _buffer.clear();
    _lastKeyAt = now;
    _buffer.append(text);
    return false;
}

} // namespace varnoq
