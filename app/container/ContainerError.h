#pragma once

#include <QString>

#include <stdexcept>

namespace varnoq {

// A value of the container could not be read: a supplied value that was not
// given ("<name> must be overridden"), or a value whose making failed.
class ContainerError : public std::runtime_error {
public:
    explicit ContainerError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

} // namespace varnoq
