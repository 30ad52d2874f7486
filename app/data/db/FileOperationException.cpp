/*
 * Keeps the message as UTF-8 for what() and as a QString.
 */
#include "data/db/FileOperationException.h"

namespace varnoq {

FileOperationException::FileOperationException(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message)
{
}

} // namespace varnoq
