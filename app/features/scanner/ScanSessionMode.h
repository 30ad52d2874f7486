#pragma once

namespace varnoq {

// How a scan session counts: in a cart every scan of a known code is one
// more entry; in a count each known code is chosen once.
enum class ScanSessionMode { cart, count };

} // namespace varnoq
