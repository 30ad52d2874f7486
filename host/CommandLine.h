#pragma once

#include <string>
#include <vector>

namespace varnoq::host {

// The longest argument taken whole; longer input is cut at this many UTF-16 units.
inline constexpr int kMaxArgumentUnits = 32767;

// One native argument as UTF-8: empty when it is absent or not valid text.
std::string utf8FromNative(const char* argument);

// The arguments after the program name, each through utf8FromNative.
std::vector<std::string> commandLineArguments(int argc, const char* const* argv);

} // namespace varnoq::host
