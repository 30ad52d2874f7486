#pragma once

#include <QString>

#include <stdexcept>

namespace varnoq {

// The updater's one failure, with a code: "network" (feed or installer
// headers unreachable or too slow, a download stalled), "manifest" (feed
// status, content or installer host wrong), "unsupported" (no current
// version or feed), "download" (installer status, length or file wrong, or
// no verified installer), "checksum" (SHA-256 differs) or "install" (the
// installer did not start).
class AppUpdateException : public std::runtime_error
{
public:
    explicit AppUpdateException(const QString& code, const QString& detail = {});

    const QString& code() const { return _code; }

private:
    QString _code;
};

} // namespace varnoq
