#pragma once

#include "core/printing/PrintSpooler.h"

namespace varnoq {

// The print spooler of a Linux machine: a CUPS server over IPP. A RAW
// document becomes a job of format "application/vnd.cups-raw", which CUPS
// hands to the printer unfiltered.
class CupsPrintSpooler : public PrintSpooler {
public:
    // The machine's own CUPS server, as the CUPS library finds it.
    CupsPrintSpooler();
    // A CUPS server at this host (or local socket path) and port.
    CupsPrintSpooler(QString host, int port);

    std::optional<QStringList> printerNames() override;
    std::unique_ptr<OpenPrinter> open(const QString& printerName) override;

    // Whether CUPS accepts this as a printer name; other names never reach it.
    static bool isValidPrinterName(const QString& printerName);

private:
    class Printer;

    std::optional<QString> _host;
    int _port = 0;
};

} // namespace varnoq
