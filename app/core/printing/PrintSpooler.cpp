/*
 * Supplies one shared CUPS spooler, built on first use.
 */
#include "core/printing/PrintSpooler.h"

#include "core/printing/CupsPrintSpooler.h"

namespace varnoq {

PrintSpooler& PrintSpooler::platform()
{
    static CupsPrintSpooler spooler;
    return spooler;
}

} // namespace varnoq
