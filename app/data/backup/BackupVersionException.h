#pragma once

#include <stdexcept>

namespace varnoq {

// A backup made with another store schema version than this application's.
// Carries the version found; its text form (what()) is the Indonesian
// sentence for a newer or an older package.
class BackupVersionException : public std::runtime_error
{
public:
    explicit BackupVersionException(int foundVersion);

    int foundVersion() const { return _foundVersion; }
    // True when the package comes from a newer application.
    bool isNewer() const;

private:
    int _foundVersion;
};

} // namespace varnoq
