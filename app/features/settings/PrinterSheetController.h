#pragma once

#include "core/printing/PrintSpooler.h"
#include "core/printing/PrinterDevice.h"
#include "data/db/SystemDao.h"
#include "data/db/engine/LiveQuery.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The printer chooser: lists the printers the spooler knows, stores the
// one the user picks once it could be opened (name and address together),
// or forgets it. The choice takes effect through the system entries.
class PrinterSheetController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList printers READ printerItems NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasPrinter READ hasPrinter NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    PrinterSheetController(SystemDao system, PrintSpooler& spooler, std::shared_ptr<const AppLocalizations> strings,
                           QObject* parent = nullptr);
    ~PrinterSheetController() override;

    const QList<PrinterDevice>& printers() const { return _printers; }
    // {name, address, showAddress, chosen} per printer, in the order loaded.
    QVariantList printerItems() const;
    bool loading() const { return _loading; }
    bool connecting() const { return _connecting; }
    QString error() const { return _error; }
    // A printer address is stored and not empty.
    bool hasPrinter() const;
    QString storedAddress() const;
    QVariantMap text() const { return _text; }

    // Loads the list again (after the first frame, and on "Muat ulang").
    Q_INVOKABLE void load();
    // Tests the printer by opening it, then stores it.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void forget();
    // The sheet has closed: later answers touch nothing.
    Q_INVOKABLE void close() { _open = false; }

signals:
    void changed();

private:
    SystemDao _system;
    PrintSpooler& _spooler;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _address;
    QList<PrinterDevice> _printers;
    bool _loading = true;
    bool _connecting = false;
    QString _error;
    bool _open = true;
};

} // namespace varnoq
