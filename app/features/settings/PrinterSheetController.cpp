/*
 * Joins the spooler's printer list with the stored printer address for the chooser sheet. load
 * fills _printers, and choose opens the picked printer and writes its name and address only if
 * that worked. The chosen mark is not set by hand: it follows from the live query on the address.
 * Continuations run on the UI thread and leave the controller alone once it is closed or
 * destroyed.
 */
#include "features/settings/PrinterSheetController.h"

#include "core/UiThread.h"
#include "core/printing/ReceiptPrinting.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>

namespace varnoq {

PrinterSheetController::PrinterSheetController(SystemDao system, PrintSpooler& spooler,
                                               std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _system(std::move(system)), _spooler(spooler), _strings(std::move(strings))
{
    const AppLocalizations& s = *_strings;
    _text = {
        {"title", s.printerSheetTitle()},
        {"subtitle", s.printerSheetSubtitle()},
        {"close", s.commonClose()},
        {"emptyTitle", s.printerSheetEmptyTitle()},
        {"emptyBody", s.printerSheetEmptyBody()},
        {"hint", s.printerSheetHint()},
        {"reload", s.printerSheetReload()},
        {"forget", s.printerSheetForget()},
    };
    _address = _system.watchMeta(QString::fromLatin1(SystemDao::keyPrinterAddress));
    connect(_address.get(), &LiveQueryBase::changed, this, &PrinterSheetController::changed);
}

PrinterSheetController::~PrinterSheetController() = default;

QString PrinterSheetController::storedAddress() const
{
    // Two levels can be empty: the query may have no value yet, or the entry may be absent. Both
    // read as an empty address.
    return _address->value() ? _address->value()->value_or(QString()) : QString();
}

bool PrinterSheetController::hasPrinter() const
{
    return !storedAddress().isEmpty();
}

QVariantList PrinterSheetController::printerItems() const
{
    const QString stored = storedAddress();
    QVariantList items;
    for (const auto& printer : _printers) {
        // The address is worth showing only where it differs from the name. With nothing stored no
        // row is chosen, not even one with an empty id.
        items.append(QVariantMap{
            {"name", printer.name},
            {"address", printer.id},
            {"showAddress", printer.id != printer.name},
            {"chosen", !stored.isEmpty() && printer.id == stored},
        });
    }
    return items;
}

void PrinterSheetController::load()
{
    _loading = true;
    _error.clear();
    emit changed();
    QPointer<PrinterSheetController> self(this);
    availablePrinters(_spooler).then(uiThread(), [self](QFuture<QList<PrinterDevice>> listed) {
        if (!self || !self->_open)
            return;
        try {
            self->_printers = listed.result();
        } catch (const std::exception& error) {
            // On failure _printers keeps the list from the last successful load, and the error is
            // shown beside it.
            self->_error = printerErrorText(*self->_strings, error);
        }
        self->_loading = false;
        emit self->changed();
    });
}

void PrinterSheetController::choose(int index)
{
    if (_connecting || index < 0 || index >= _printers.size())
        return;
    // Copied because load may replace _printers while the connection is being tried.
    const PrinterDevice printer = _printers.at(index);
    _connecting = true;
    _error.clear();
    emit changed();
    QPointer<PrinterSheetController> self(this);
    auto finish = [self](const QString& failure) {
        if (!self || !self->_open)
            return;
        self->_error = failure;
        self->_connecting = false;
        emit self->changed();
    };
    // If connecting fails, the write is skipped and the exception travels on to the last step.
    // unwrap flattens the nested future, so that step also sees a failed write. The DAO is
    // captured by value, so the write does not depend on this controller still existing.
    connectPrinter(printer.id, _spooler)
        .then(uiThread(), [system = _system, printer] { return system.writePrinter(printer.name, printer.id); })
        .unwrap()
        .then(uiThread(), [self, finish](QFuture<void> stored) {
            QString failure;
            try {
                // The future is already finished here; the call does not block but rethrows a
                // stored exception.
                stored.waitForFinished();
            } catch (const std::exception& error) {
                failure = self ? printerErrorText(*self->_strings, error) : QString();
            }
            finish(failure);
        });
}

void PrinterSheetController::forget()
{
    // A choice under way would store its printer after the removal, so forgetting has to wait.
    if (_connecting)
        return;
    (void)_system.forgetPrinter();
}

} // namespace varnoq
