#pragma once

#include "core/printing/PrintSpooler.h"

#include <QStringList>

namespace varnoq {

// A spooler in memory: it lists the given printers, keeps a log of every call
// and the bytes of the documents it completed, and fails the step it is told.
class FakePrintSpooler : public PrintSpooler {
public:
    enum class Fail { none, open, startDocument, startPage, write, shortWrite, endPage, endDocument };

    std::optional<QStringList> names = QStringList();
    QStringList installed; // printers that can be opened
    Fail fail = Fail::none;
    QStringList log;
    QList<QByteArray> printed;

    std::optional<QStringList> printerNames() override { return names; }
    std::unique_ptr<OpenPrinter> open(const QString& printerName) override;
};

} // namespace varnoq
