#pragma once

// Readable gtest failure output for the Qt texts the import tests compare.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
