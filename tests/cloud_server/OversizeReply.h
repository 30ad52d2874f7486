#pragma once

#include <cstddef>
#include <string>

namespace varnoq {

// A long reply streamed in pieces, so that the server never holds it whole:
// `head` and then blanks up to `totalBytes`.
struct OversizeReply {
    std::string head;
    std::size_t totalBytes = 0;
    std::string contentType = "application/json";
    // Only requests whose decoded path starts with this; any request when empty.
    std::string pathPrefix;
    // Announce the length up front (Content-Length) instead of sending the
    // body in chunks of unknown total.
    bool declareLength = false;
    int status = 200;
};

} // namespace varnoq
