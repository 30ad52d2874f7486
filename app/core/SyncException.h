#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace varnoq {

// The failure of a cloud call. `code` is the server's error code, "server_error"
// when its reply carried none, or one of the codes the client makes itself
// ("network", "timeout", "invalid_response", which have no HTTP status).
// `message` is the server's message, else "Server " and the status; may be empty.
class SyncException : public std::exception {
public:
    SyncException(QString code, QString message, std::optional<int> status = std::nullopt)
        : _code(std::move(code))
        , _message(std::move(message))
        , _status(status)
        , _what((_code + QStringLiteral(": ") + _message).toStdString())
    {
    }

    const QString& code() const { return _code; }
    const QString& message() const { return _message; }
    std::optional<int> status() const { return _status; }

    const char* what() const noexcept override { return _what.c_str(); }

private:
    QString _code;
    QString _message;
    std::optional<int> _status;
    std::string _what;
};

} // namespace varnoq
