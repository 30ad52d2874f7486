#pragma once

#include "core/scanner/HardwareBarcodeBuffer.h"
#include "core/scanner/HardwareKeyboard.h"

#include <QPointer>
#include <QString>

#include <optional>

class QKeyEvent;

namespace varnoq {

// Scans from a keyboard-wedge barcode scanner for a screen that has no text
// field focused. A screen (checkout, catalogue, goods receiving, stock count)
// derives from this, calls initState() when it comes up and dispose() when it
// goes, and answers the hooks below. While registered, every key event of the
// application passes through _onKey; keys meant for something else are left
// alone, the rest feed a HardwareBarcodeBuffer whose finished codes reach
// onHardwareScan().
class HardwareScanState {
public:
    virtual ~HardwareScanState();

    HardwareScanState(const HardwareScanState&) = delete;
    HardwareScanState& operator=(const HardwareScanState&) = delete;

    // Starts listening to the application's keyboard.
    void initState();
    // Stops listening.
    void dispose();

    bool mounted() const { return _mounted; }

protected:
    // `keyboard` defaults to the application's; `clock` (which must outlive
    // the screen) to the system clock.
    explicit HardwareScanState(HardwareKeyboard* keyboard = HardwareKeyboard::instance(),
                               const Clock& clock = Clock::system());

    // Whether the screen takes scans right now (read for every key event).
    virtual bool hardwareScanEnabled() const = 0;
    // Whether the screen is the top-most page: false while a dialog, sheet
    // or another page lies over it.
    virtual bool hardwareScanRouteIsCurrent() const = 0;
    // Receives one scanned code.
    virtual void onHardwareScan(const QString& code) = 0;

    // True when the event was used by a finished scan.
    bool _onKey(const QKeyEvent& event);
    // Hands a finished code to the screen while it is still up.
    void _accept(const QString& code);

private:
    HardwareBarcodeBuffer& buffer();

    QPointer<HardwareKeyboard> _keyboard;
    const Clock* _clock;
    std::optional<HardwareBarcodeBuffer> _buffer;
    int _handlerId = 0;
    bool _mounted = false;
};

} // namespace varnoq
