#pragma once

namespace varnoq {

// Where the updater stands, as the about panel words it.
enum class UpdatePhase { idle, checking, upToDate, downloading, ready, installing, failed };

} // namespace varnoq
