#pragma once

#include <QString>

#include <stdexcept>

namespace varnoq {

// A backup package that cannot be used, with the reason as a code:
// "too_large", "invalid", "no_manifest", "invalid_manifest",
// "unsupported_format", "no_database" or "invalid_database". Its text form
// (what()) is the Indonesian sentence the screens show.
class BackupFormatException : public std::runtime_error
{
public:
    explicit BackupFormatException(const QString& code);

    const QString& code() const { return _code; }

private:
    QString _code;
};

} // namespace varnoq
