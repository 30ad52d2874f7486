#pragma once

#include "NativePlugin.h"

namespace varnoq::host {

// Bluetooth thermal printer bridge. The application never calls it; it is
// registered so that the engine's plug-in list is complete.
class BluetoothPrinterPlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit BluetoothPrinterPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new BluetoothPrinterPlugin(engine); }

};

} // namespace varnoq::host
