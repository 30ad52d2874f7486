#pragma once

namespace varnoq {

// How a value of the container comes to be and when it is made again.
enum class ValueKind {
    Supplied,   // given when the container is built; reading it without fails
    Plain,      // made once on first use from nothing else
    Computed,   // made from the values it follows; made again when one changes
    Live,       // the latest event of a stream, as an AsyncValue
    Deferred,   // the result of one asynchronous computation, as an AsyncValue
    Settable,   // a starting value that callers replace
    Controller, // an object whose state is the value, changed by its own operations
};

} // namespace varnoq
