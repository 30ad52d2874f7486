#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace varnoq {

// The platform's print spooler, reduced to what receipt printing needs: list
// the printers, open one, write one document of raw bytes, close. The bytes of
// a RAW document reach the printer as given; no filter may touch them.
class PrintSpooler {
public:
    // One opened printer. Calls follow the order: startDocument, startPage,
    // write, endPage, endDocument; close (also from the destructor) ends it.
    // A document whose page was not ended successfully is dropped, not printed.
    class OpenPrinter {
    public:
        virtual ~OpenPrinter() = default;
        virtual bool startDocument(const QString& documentName, const QString& dataType) = 0;
        virtual bool startPage() = 0;
        // The number of bytes the spooler took, or nothing when the call failed.
        virtual std::optional<qint64> write(const QByteArray& bytes) = 0;
        virtual bool endPage() = 0;
        virtual bool endDocument() = 0;
        virtual void close() = 0;
    };

    virtual ~PrintSpooler() = default;

    // The names of the installed printers, or nothing when the spooler
    // refuses to list them.
    virtual std::optional<QStringList> printerNames() = 0;
    // The printer with this name, or nothing when it cannot be opened.
    virtual std::unique_ptr<OpenPrinter> open(const QString& printerName) = 0;

    // The spooler of this machine.
    static PrintSpooler& platform();
};

} // namespace varnoq
