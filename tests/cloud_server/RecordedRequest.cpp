/*
 * Finds a recorded request's headers whatever the case of the asked name; only that name is
 * lowered, so a key stored with capitals is never found.
 */
#include "RecordedRequest.h"

#include <algorithm>
#include <cctype>

namespace varnoq {

namespace {

std::string lowerCopy(std::string text)
{
    // The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative
    // values, which is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

bool RecordedRequest::hasHeader(const std::string& name) const
{
    return headers.find(lowerCopy(name)) != headers.end();
}

std::optional<std::string> RecordedRequest::header(const std::string& name) const
{
    const auto it = headers.find(lowerCopy(name));
    if (it == headers.end())
        return std::nullopt;
    return it->second;
}

} // namespace varnoq
