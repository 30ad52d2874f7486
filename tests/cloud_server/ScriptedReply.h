#pragma once

#include <string>

namespace varnoq {

// A canned reply that the test server gives instead of handling a request.
struct ScriptedReply {
    int status = 200;
    // No content type header when empty.
    std::string contentType;
    std::string body;
    // Only requests whose decoded path starts with this; any request when empty.
    std::string pathPrefix;
};

} // namespace varnoq
