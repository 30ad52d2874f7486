#pragma once

namespace varnoq {

// Replies that answer a call with success but not with what it asked for:
// what a captive portal, a broken proxy or a half-built server sends.
enum class OddReply {
    // No body at all.
    emptyBody,
    // The JSON text [].
    emptyArray,
    // The JSON text null.
    jsonNull,
    // A captive portal's sign-in page (text/html).
    htmlPage,
};

} // namespace varnoq
