/*
 * Turns a receipt into one ESC/POS byte stream and delivers it through a spooler. The
 * future-returning functions wrap the plain spooler steps, which throw, so a caller meets the
 * failure only when it waits on the future or takes its result. Printing builds the stream first
 * and then opens the printer, nests one page in one document, and counts as done only if each of
 * those calls succeeded. Errors caught by the caller can be turned into a localised sentence
 * afterwards.
 */
#include "core/printing/ReceiptPrinting.h"

#include "core/printing/PrinterException.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QStringView>
#include <algorithm>

namespace varnoq {

namespace {

    constexpr qsizetype kMaxLogoBytes = 65536;
    const QString kDocumentName = QStringLiteral("Varnoq receipt");
    const QString kRawDataType = QStringLiteral("RAW");

    // Runs a blocking step now and hands its outcome over as a finished future.
    template <typename Step>
    auto finished(Step step) -> QFuture<decltype(step())>
    {
        using T = decltype(step());
        // The current exception is stored as it is, so waiting on the future rethrows the same
        // type and callers can still catch PrinterException.
        try {
            if constexpr (std::is_void_v<T>) {
                step();
                return QtFuture::makeReadyFuture();
            } else {
                return QtFuture::makeReadyFuture(step());
            }
        } catch (...) {
            return QtFuture::makeExceptionalFuture<T>(std::current_exception());
        }
    }

} // namespace

QFuture<QList<PrinterDevice>> availablePrinters(PrintSpooler& spooler)
{
    return finished([&] { return spoolerPrinters(spooler); });
}

QFuture<void> connectPrinter(const QString& printerName, PrintSpooler& spooler)
{
    return finished([&] { spoolerCheckPrinter(spooler, printerName); });
}

QFuture<void> printReceiptText(
    const QString& text, const QString& printerName, const std::optional<ReceiptLogo>& logo, PrintSpooler& spooler)
{
    return finished([&] {
        QByteArray logoBytes;
        // The limit is inclusive: 65536 bytes still print, 65537 do not. An oversized logo is no
        // failure, as logoBytes just stays empty.
        if (logo && logo->rasterBytes.size() <= kMaxLogoBytes)
            logoBytes = logo->rasterBytes;
        spoolerPrintRaw(spooler, printerName, escPosBytes(text, logoBytes));
    });
}

QByteArray escPosBytes(const QString& text, const QByteArray& logoBytes)
{
    QByteArray out;
    // Each code point becomes one byte and takes at least one UTF-16 unit, so the text needs at
    // most text.size() + 1 bytes, the extra one being the last line's newline. With the 5 bytes
    // before and 7 after, the reserve covers the whole stream.
    out.reserve(5 + logoBytes.size() + text.size() + 8 + 8);
    out.append("\x1B\x40", 2); // ESC @: initialise
    // The length is given because the command ends in a zero byte, which a C string would drop;
    // the cut command below needs the same.
    out.append("\x1B\x74\x00", 3); // ESC t 0: code table 0
    out.append(logoBytes);
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // Going by code points gives one "?" for a character outside the basic plane; going by
        // UTF-16 units would give two. A tab or carriage return also becomes "?", so text can't
        // smuggle in printer commands.
        for (const char32_t codePoint : line.toUcs4())
            out.append(codePoint >= 32 && codePoint <= 126 ? char(codePoint) : '?');
        out.append('\n');
    }
    out.append("\x1B\x64\x03", 3); // ESC d 3: feed three lines
    out.append("\x1D\x56\x42\x00", 4); // GS V 66 0: feed and cut partially
    return out;
}

QString printerErrorText(const AppLocalizations& l10n, const std::exception& error)
{
    // Only a PrinterException carries a failure to translate; the cast yields null for other
    // exceptions, whose own text is used.
    const auto* printerError = dynamic_cast<const PrinterException*>(&error);
    if (!printerError)
        return QString::fromUtf8(error.what());
    switch (printerError->failure()) {
    case PrinterFailure::unsupported:
        return l10n.printerUnsupported();
    case PrinterFailure::bluetoothDenied:
        return l10n.printerBluetoothDenied();
    case PrinterFailure::bluetoothOff:
        return l10n.printerBluetoothOff();
    case PrinterFailure::connection:
        return l10n.printerConnectionFailed();
    case PrinterFailure::send:
        return l10n.printerSendFailed();
    }
    return QString::fromUtf8(error.what());
}

QList<PrinterDevice> spoolerPrinters(PrintSpooler& spooler)
{
    const auto names = spooler.printerNames();
    // No value means that the spooler could not be asked, whereas an empty list is a valid answer
    // and gives an empty result.
    if (!names)
        throw PrinterException(PrinterFailure::connection);
    QList<PrinterDevice> devices;
    for (const QString& name : *names) {
        if (!name.isEmpty())
            devices.append(PrinterDevice { name, name });
    }
    // Names that differ only in case compare equal here, and the stable sort keeps them in the
    // spooler's order.
    std::stable_sort(devices.begin(), devices.end(),
        [](const PrinterDevice& a, const PrinterDevice& b) { return a.name.toLower() < b.name.toLower(); });
    return devices;
}

void spoolerCheckPrinter(PrintSpooler& spooler, const QString& printerName)
{
    auto printer = spooler.open(printerName);
    if (!printer)
        throw PrinterException(PrinterFailure::connection);
    printer->close();
}

void spoolerPrintRaw(PrintSpooler& spooler, const QString& printerName, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        throw PrinterException(PrinterFailure::send);
    // The open printer closes itself (dropping an unfinished job) should a
    // spooler call throw.
    auto printer = spooler.open(printerName);
    if (!printer)
        throw PrinterException(PrinterFailure::connection);

    bool delivered = false;
    // Remembered apart from the page result, because a started document has to be ended even when
    // its page could not be started.
    const bool documentStarted = printer->startDocument(kDocumentName, kRawDataType);
    if (documentStarted && printer->startPage()) {
        const auto written = printer->write(bytes);
        // Success now hangs on endPage; after a failed or short write the page is still ended, but
        // delivered stays false.
        if (written && *written == bytes.size())
            delivered = printer->endPage();
        else
            printer->endPage();
    }
    // A job that the spooler did not take in full is reported, never passed
    // off as printed.
    if (documentStarted && !printer->endDocument())
        delivered = false;
    // Closing comes before the throw, so the failure path closes the printer explicitly as well.
    printer->close();
    if (!delivered)
        throw PrinterException(PrinterFailure::send);
}

} // namespace varnoq
