/*
 * Gives the printer plug-in its lookup name and its owner, the engine.
 */
#include "BluetoothPrinterPlugin.h"

#include "../../platform/UiEngine.h"

namespace varnoq::host {

BluetoothPrinterPlugin::BluetoothPrinterPlugin(QObject* engine)
    : NativePlugin(platform::kBluetoothPrinterPlugin, engine)
{
}

} // namespace varnoq::host
