#pragma once

#include <QString>

#include <stdexcept>

namespace varnoq {

// Base of every failure of the query layer: SQLite errors, invalid data,
// a closed database, a file whose schema version cannot be handled.
class DatabaseException : public std::runtime_error
{
public:
    explicit DatabaseException(const QString& message)
        : std::runtime_error(message.toStdString()), _message(message)
    {
    }

    const QString& message() const { return _message; }

private:
    QString _message;
};

} // namespace varnoq
