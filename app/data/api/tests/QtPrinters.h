/*
 * Lets gtest print Qt strings as quoted text and byte arrays as hex in its messages.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable gtest output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << "QByteArray(" << bytes.toHex().toStdString() << ')';
}
