#pragma once

#include <exception>
#include <string>

namespace varnoq {

// Raised by parseCsv for a quoted field that is never closed. `line` is the
// 1-based line number reached at the end of the text.
class CsvFormatException : public std::exception {
public:
    explicit CsvFormatException(int line)
        : _line(line)
        , _what("unterminated quoted field at line " + std::to_string(line))
    {
    }

    int line() const { return _line; }
    const char* what() const noexcept override { return _what.c_str(); }

private:
    int _line;
    std::string _what;
};

// Raised by parseCsv for a row of more cells than it was allowed. `line`
// is the 1-based line on which that row ends (or is cut off).
class CsvWidthException : public std::exception {
public:
    explicit CsvWidthException(int line)
        : _line(line)
        , _what("too many columns at line " + std::to_string(line))
    {
    }

    int line() const { return _line; }
    const char* what() const noexcept override { return _what.c_str(); }

private:
    int _line;
    std::string _what;
};

} // namespace varnoq
