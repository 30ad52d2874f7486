#pragma once

#include <QString>

#include <stdexcept>

namespace varnoq {

// A rule of the store data broken by the caller's input (an empty cart, a
// short payment, a receipt without lines...). Raised by PosDao before
// anything is written, or from inside a transaction that is then rolled
// back. The message is either a finished Indonesian sentence that screens
// show unchanged, or a snake_case code (see DataErrorCode) that the calling
// screen turns into text.
class DataFormatException : public std::runtime_error
{
public:
    explicit DataFormatException(const QString& message);

    const QString& message() const { return _message; }
    // True when the message is a code rather than a sentence.
    bool isCode() const;

private:
    QString _message;
};

} // namespace varnoq
