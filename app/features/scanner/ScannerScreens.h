#pragma once

namespace varnoq {

class ShellRoot;

// The scanner route's controllers by name: "BarcodeScan" (single-code mode,
// for scanBarcode) and "ScanFeedback" (for showScanMiss).
void registerScannerScreens(ShellRoot& shell);

} // namespace varnoq
