#pragma once

#include "core/printing/PrinterFailure.h"

#include <exception>
#include <string>

namespace varnoq {

// The failure of a print, a printer check or the printer list. Its text form
// is the failure's name alone (for example "connection").
class PrinterException : public std::exception {
public:
    explicit PrinterException(PrinterFailure failure);

    PrinterFailure failure() const { return _failure; }
    const char* what() const noexcept override { return _what.c_str(); }

private:
    PrinterFailure _failure;
    std::string _what;
};

} // namespace varnoq
