#pragma once

namespace varnoq {

// The assistant's status; this build has no assistant, so it is always none.
struct AiStatus {
    bool operator==(const AiStatus&) const = default;
};

} // namespace varnoq
