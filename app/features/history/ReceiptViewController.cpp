/*
 * Shows one sale's receipt and reprints it. The constructor either adopts a given receipt or
 * starts a load; a finished load stores the receipt, hands its text and logo to the paper and
 * emits changed. Printing reuses that stored receipt, so it does nothing until there is one. Load
 * and print both finish in a later turn of the event loop, so they check that the controller still
 * exists and has not been closed before they publish a result.
 */
#include "features/history/ReceiptViewController.h"

#include "core/printing/ReceiptPrinting.h"
#include "data/db/DataFormatException.h"
#include "features/history/ReceiptPaperController.h"
#include "features/history/SaleReceiptPrinting.h"
#include "features/settings/PrinterSheetController.h"
#include "features/history/HistoryTexts.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>

namespace varnoq {

ReceiptViewController::ReceiptViewController(ReceiptSources sources, std::shared_ptr<const AppLocalizations> strings,
                                             SaleView sale, std::optional<SaleReceipt> receipt, QObject* parent)
    : QObject(parent), _sources(std::move(sources)), _strings(std::move(strings)), _sale(std::move(sale)),
      _receipt(std::move(receipt)), _paper(new ReceiptPaperController(std::nullopt, this))
{
    // The parameters were moved from in the initializer list, so the body reads the members
    // instead.
    const AppLocalizations& s = *_strings;
    _text = {
        {"title", htext::historyReceipt(s)},
        {"back", htext::receiptBack(s)},
        {"close", s.commonClose()},
        {"print", htext::receiptPrint(s)},
        {"printing", htext::receiptPrinting(s)},
        {"setupPrinter", htext::receiptSetupPrinter(s)},
    };
    _printer = _sources.system.watchMeta(QString::fromLatin1(SystemDao::keyPrinterAddress));
    // hasPrinter has no signal of its own: a change of the watched entry is passed on as changed,
    // so that bindings read it again.
    connect(_printer.get(), &LiveQueryBase::changed, this, &ReceiptViewController::changed);
    if (_receipt)
        adopt();
    else
        load();
}

ReceiptViewController::~ReceiptViewController() = default;

QObject* ReceiptViewController::paper() const
{
    return _paper;
}

bool ReceiptViewController::hasPrinter() const
{
    // No value yet, no stored entry and an empty address all count as no printer.
    return _printer->value() && _printer->value()->has_value() && !_printer->value()->value().isEmpty();
}

QObject* ReceiptViewController::createPrinterSheet(QObject* owner)
{
    return new PrinterSheetController(_sources.system, *_sources.spooler, _strings, owner);
}

void ReceiptViewController::adopt()
{
    const auto& logo = _receipt->logo();
    _paper->adopt(_receipt->text(*_strings), logo ? std::optional<QImage>(logo->preview) : std::nullopt,
                  _receipt->columns());
}

void ReceiptViewController::load()
{
    QPointer<ReceiptViewController> self(this);
    // The continuation takes the future, not its value, so that it also runs after a failed load;
    // result() then rethrows the failure inside the try.
    loadSaleReceipt(_sources, _sale).then(this, [self](QFuture<std::optional<SaleReceipt>> done) {
        if (!self || !self->_open)
            return;
        // Only a refusal of the data layer is shown as it stands; anything
        // else (a store without profile, a database failure) is the common
        // sentence.
        try {
            auto receipt = done.result();
            if (!receipt) {
                self->_message = self->_strings->errorGeneric();
            } else {
                self->_receipt = std::move(receipt);
                self->_message.clear();
                self->adopt();
            }
        } catch (const DataFormatException& error) {
            self->_message = error.isCode() ? self->_strings->errorGeneric() : error.message();
        } catch (...) {
            self->_message = self->_strings->errorGeneric();
        }
        emit self->changed();
    });
}

void ReceiptViewController::print()
{
    // A press before the receipt is there, or during a running print, is ignored without a
    // message.
    if (!_receipt || _printing)
        return;
    const QString printer = _printer->value() ? _printer->value()->value_or(QString()) : QString();
    if (printer.isEmpty()) {
        _message = htext::receiptNoPrinter(*_strings);
        emit changed();
        return;
    }
    // Set before the call is queued, so a second press that arrives ahead of it is turned away.
    _printing = true;
    _message.clear();
    emit changed();
    QPointer<ReceiptViewController> self(this);
    // The spooler call blocks; let the busy button draw first.
    QMetaObject::invokeMethod(
        this,
        [self, printer] {
            if (!self)
                return;
            QString failure;
            try {
                // waitForFinished rethrows a printing failure, which the handlers turn into a
                // text; after a success the failure text stays empty.
                printReceiptText(self->_receipt->text(*self->_strings), printer, self->_receipt->logo(),
                                 *self->_sources.spooler)
                    .waitForFinished();
            } catch (const std::exception& error) {
                failure = printerErrorText(*self->_strings, error);
            } catch (...) {
                failure = self->_strings->errorGeneric();
            }
            // After close() the outcome is dropped and changed is not emitted.
            if (!self->_open)
                return;
            self->_message = failure;
            self->_printing = false;
            emit self->changed();
        },
        Qt::QueuedConnection);
}

} // namespace varnoq
