#pragma once

#include <QString>

#include <stdexcept>

namespace varnoq {

// A store swap was asked for while another one was still running; nothing
// was done. what() is the Indonesian sentence to show.
class StoreBusyException : public std::runtime_error {
public:
    explicit StoreBusyException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

} // namespace varnoq
