/*
 * Keeps the failure's name as a string member, so the pointer from what() stays valid as long as
 * the exception lives.
 */
#include "core/printing/PrinterException.h"

namespace varnoq {

PrinterException::PrinterException(PrinterFailure failure)
    : _failure(failure)
    , _what(printerFailureName(failure).toStdString())
{
}

} // namespace varnoq
