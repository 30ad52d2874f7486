#pragma once

#include <map>
#include <optional>
#include <string>

namespace varnoq {

// One request as the test server received it.
struct RecordedRequest {
    std::string method;
    // Path and query exactly as sent, still percent-encoded.
    std::string target;
    // The decoded path, without the query.
    std::string path;
    // Header names in lower case.
    std::multimap<std::string, std::string> headers;
    std::string body;

    bool hasHeader(const std::string& name) const;
    // The first value of a header (any case of its name), if present.
    std::optional<std::string> header(const std::string& name) const;
};

} // namespace varnoq
