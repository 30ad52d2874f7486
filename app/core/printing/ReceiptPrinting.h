#pragma once

#include "core/printing/PrintSpooler.h"
#include "core/printing/PrinterDevice.h"
#include "core/receipt/ReceiptLogo.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <exception>
#include <optional>

namespace varnoq {

class AppLocalizations;

// Receipt printing on a thermal printer known to the spooler. The operations
// are asynchronous in form but do their work at once on the calling thread,
// blocking while the spooler works; failures arrive as PrinterException.

// The installed printers, sorted by lower-cased name.
QFuture<QList<PrinterDevice>> availablePrinters(PrintSpooler& spooler = PrintSpooler::platform());

// Checks that the printer can be opened (opens and closes it; sends nothing).
QFuture<void> connectPrinter(const QString& printerName, PrintSpooler& spooler = PrintSpooler::platform());

// Prints a receipt text with an optional raster logo as one RAW document. A
// logo raster above 65,536 bytes is left out and the text prints alone.
QFuture<void> printReceiptText(const QString& text, const QString& printerName, const std::optional<ReceiptLogo>& logo,
    PrintSpooler& spooler = PrintSpooler::platform());

// The ESC/POS stream: initialise, code table 0, the logo command, the text
// lines (printable ASCII, anything else as "?"), feed three lines, cut.
QByteArray escPosBytes(const QString& text, const QByteArray& logoBytes = QByteArray());

// The message for an error caught while printing: the Indonesian sentence of
// a PrinterException, or the error's own text for anything else.
QString printerErrorText(const AppLocalizations& l10n, const std::exception& error);

// The three spooler steps behind the operations above; each raises
// PrinterException.
QList<PrinterDevice> spoolerPrinters(PrintSpooler& spooler);
void spoolerCheckPrinter(PrintSpooler& spooler, const QString& printerName);
void spoolerPrintRaw(PrintSpooler& spooler, const QString& printerName, const QByteArray& bytes);

} // namespace varnoq
