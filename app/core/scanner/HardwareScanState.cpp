/*
 * Keeps one key handler registered with the keyboard between initState and dispose, and turns the
 * key events it receives into calls of onHardwareScan. _onKey runs its checks in order and gives
 * what passes to the buffer, which calls _accept back with a finished code. The destructor
 * disposes too, so a screen may leave that call out.
 */
#include "core/scanner/HardwareScanState.h"

#include <QKeyEvent>
#include <QtDebug>

#include <exception>

namespace varnoq {

HardwareScanState::HardwareScanState(HardwareKeyboard* keyboard, const Clock& clock)
    : _keyboard(keyboard)
    , _clock(&clock)
{
}

HardwareScanState::~HardwareScanState()
{
    dispose();
}

void HardwareScanState::initState()
{
    if (_mounted)
        return;
    _mounted = true;
    if (_keyboard)
        _handlerId = _keyboard->addHandler([this](const QKeyEvent& event) { return _onKey(event); });
}

void HardwareScanState::dispose()
{
    if (!_mounted)
        return;
    _mounted = false;
    // The QPointer reads null if the keyboard was destroyed before the screen.
    if (_keyboard && _handlerId != 0)
        _keyboard->removeHandler(_handlerId);
    _handlerId = 0;
}

bool HardwareScanState::_onKey(const QKeyEvent& event)
{
    if (!_mounted)
        return false;
    if (!hardwareScanEnabled())
        return false;
    if (!hardwareScanRouteIsCurrent())
        return false;
    // Shift is not in the mask, so capitals still reach the buffer.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (_keyboard && _keyboard->textInputHasFocus())
        return false;
    return buffer().handle(event);
}

void HardwareScanState::_accept(const QString& code)
{
    if (!_mounted)
        return;
    try {
        onHardwareScan(code);
    } catch (const std::exception& e) {
        // The scan was taken; its Enter still goes no further.
        qWarning("Scan handler failed: %s", e.what());
    }
}

HardwareBarcodeBuffer& HardwareScanState::buffer()
{
    if (!_buffer)
        _buffer.emplace([this](const QString& code) { _accept(code); }, *_clock);
    return *_buffer;
}

} // namespace varnoq
