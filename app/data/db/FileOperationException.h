#pragma once

#include <QString>

#include <stdexcept>

namespace varnoq {

// A file operation of the store files or the picture stores failed (a
// write, rename or delete refused by the file system), or a name would
// lead outside its folder. The message names the file and the reason; it
// is meant for the error record, not for the shop.
class FileOperationException : public std::runtime_error
{
public:
    explicit FileOperationException(const QString& message);

    const QString& message() const { return _message; }

private:
    QString _message;
};

} // namespace varnoq
