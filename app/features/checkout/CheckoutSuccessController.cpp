/*
 * Turns a recorded sale into the texts of the success view and drives the printing of its receipt.
 * The figures come from the sale and payment given at construction, while the printer state and
 * the pending count come from live queries opened by the first show(). A change in one of those
 * queries runs _evaluate(), which refreshes the view and decides on the automatic print. The
 * automatic print and the print button meet in _printReceipt(), where _printing lets one job
 * through at a time. Callbacks that arrive later go through a QPointer and check _shown before
 * they act.
 */
#include "features/checkout/CheckoutSuccessController.h"

#include "core/MoneyFormat.h"
#include "core/UiThread.h"
#include "core/printing/ReceiptPrinting.h"
#include "core/receipt/ReceiptText.h"
#include "features/history/SaleReceiptPrinting.h"
#include "ui/feedback/Haptics.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>
#include <QTimer>

namespace varnoq {

namespace {

QVariantMap row(const QString& label, const QString& value, bool strong = false)
{
    return {{"label", label}, {"value", value}, {"strong", strong}};
}

} // namespace

CheckoutSuccessController::CheckoutSuccessController(SaleView sale, Payment payment, std::function<bool()> claimAutoPrint,
                                                     ReceiptSources sources,
                                                     std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _sale(std::move(sale)), _payment(std::move(payment)), _claimAutoPrint(std::move(claimAutoPrint)),
      _sources(std::move(sources)), _strings(std::move(strings))
{
    // Read from the member, since the parameter has been moved from; the pointer must not be null.
    const AppLocalizations& s = *_strings;
    _text = {
        {"checkmark", s.successPaidA11y()},
        {"queue", s.successQueue()},
        {"noteCaption", s.saleOrderNote()},
        {"done", s.successDone()},
    };
}

CheckoutSuccessController::~CheckoutSuccessController() = default;

QString CheckoutSuccessController::queueLabel() const
{
    return saleQueueLabel(_sale.sale()).value_or(QString());
}

QString CheckoutSuccessController::amountCaption() const
{
    return _payment.method == QLatin1String("cash") ? _strings->saleChange() : _strings->saleTotal();
}

QString CheckoutSuccessController::amountText() const
{
    const SaleRow& s = _sale.sale();
    // Cash shows the change: 50000 paid on a total of 47500 gives 2500.
    return _payment.method == QLatin1String("cash") ? money(s.paid - s.total) : money(s.total);
}

QVariantList CheckoutSuccessController::rows() const
{
    const SaleRow& s = _sale.sale();
    const AppLocalizations& t = *_strings;
    const bool cash = _payment.method == QLatin1String("cash");
    const QString rate = MoneyFormat::active().rateText(s.taxRateBp);
    const qint64 addedTax = s.taxInclusive ? 0 : s.taxMinor;
    QVariantList result;
    // Works back from the total to the amount before discount and added tax: a total of 49950 with
    // a discount of 5000 and 4950 of added tax gives 50000. Inclusive tax is already inside the
    // prices, so addedTax is 0 then.
    result << row(t.saleSubtotal(), money(s.total + s.discount - addedTax));
    if (s.discount != 0)
        result << row(t.saleDiscount(), QStringLiteral("- ") + money(s.discount));
    if (!s.taxInclusive && s.taxMinor > 0)
        result << row(t.receiptTaxAdded(rate), money(s.taxMinor));
    if (cash) {
        result << row(t.saleTotal(), money(s.total), true);
        result << row(t.successPaid(), money(s.paid));
    }
    if (s.taxInclusive && s.taxMinor > 0)
        result << row(t.receiptTaxIncluded(rate), money(s.taxMinor));
    result << row(t.successMethod(), cash ? t.paymentCash() : t.paymentNonCash());
    result << row(t.saleCashier(), s.staffName);
    const bool takeaway = s.orderType == QLatin1String("takeaway");
    // Dine-in without a table gets no order rows.
    if (takeaway || s.tableLabel) {
        result << row(t.saleOrderType(), takeaway ? t.orderTakeaway() : t.orderDineIn());
        if (s.tableLabel)
            result << row(t.saleTable(), *s.tableLabel);
    }
    return result;
}

QString CheckoutSuccessController::note() const
{
    return _sale.sale().note.value_or(QString());
}

bool CheckoutSuccessController::printerChosen() const
{
    // Not watching yet, not loaded, no stored value and an empty address all count as no printer.
    return _address && _address->value() && _address->value()->has_value() && !_address->value()->value().isEmpty();
}

QString CheckoutSuccessController::printLabel() const
{
    if (_printing)
        return _strings->successPrinting();
    return printerChosen() ? _strings->successPrint() : _strings->successSetPrinter();
}

QString CheckoutSuccessController::footerText() const
{
    const bool waiting = _pending && _pending->value() && *_pending->value() > 0;
    return waiting ? _strings->successSavedPending() : _strings->successSaved();
}

void CheckoutSuccessController::show()
{
    _shown = true;
    if (!_hapticDone) {
        _hapticDone = true;
        Haptics::instance()->hapticSaleClosed();
    }
    // The queries are opened once and kept through hide(), so a later show() does not connect
    // twice. It calls _evaluate() itself because values that are already loaded need not signal
    // again.
    if (!_address) {
        _address = _sources.system.watchMeta(QString::fromLatin1(SystemDao::keyPrinterAddress));
        _autoPrint = _sources.system.watchMeta(QString::fromLatin1(SystemDao::keyAutoPrint));
        _pending = _sources.dao.watchPendingCount();
        connect(_address.get(), &LiveQueryBase::changed, this, &CheckoutSuccessController::_evaluate);
        connect(_autoPrint.get(), &LiveQueryBase::changed, this, &CheckoutSuccessController::_evaluate);
        connect(_pending.get(), &LiveQueryBase::changed, this, &CheckoutSuccessController::_evaluate);
    }
    _evaluate();
}

void CheckoutSuccessController::hide()
{
    _shown = false;
}

void CheckoutSuccessController::_evaluate()
{
    emit changed();
    if (!_shown || !_address || !_address->value() || !_autoPrint->value())
        return;
    // Automatic printing is on unless the stored text is exactly "0"; a setting that was never
    // stored counts as on.
    const bool autoPrint = *_autoPrint->value() != std::optional<QString>(QStringLiteral("0"));
    if (!printerChosen() || !autoPrint)
        return;
    // The claim comes last, so it is not used up while a printer value is still loading or
    // automatic printing is off.
    if (!_claimAutoPrint || !_claimAutoPrint())
        return;
    // After the frame being built has been drawn, if the view is still shown.
    QPointer<CheckoutSuccessController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->_shown)
            self->_printReceipt();
    });
}

void CheckoutSuccessController::print()
{
    QPointer<CheckoutSuccessController> self(this);
    // Reads the address afresh, so the button also works before the live query has delivered.
    _sources.system.readMeta(QString::fromLatin1(SystemDao::keyPrinterAddress))
        .then(uiThread(), [self](const std::optional<QString>& address) {
            if (!self || !self->_shown)
                return;
            if (address && !address->isEmpty())
                self->_printReceipt();
            else
                emit self->printerSheetRequested();
        });
}

void CheckoutSuccessController::_printReceipt()
{
    if (_printing)
        return;
    _printing = true;
    emit changed();
    QPointer<CheckoutSuccessController> self(this);
    const auto strings = _strings;
    // The continuation takes the future itself, because one that takes a bool would be skipped
    // when printing throws; result() then rethrows here. strings is captured apart from self,
    // which may be gone by then.
    printSaleReceipt(_sources, _strings, _sale).then(uiThread(), [self, strings](QFuture<bool> printed) {
        QString failure;
        try {
            printed.waitForFinished();
            (void)printed.result();
        } catch (const std::exception& error) {
            failure = printerErrorText(*strings, error);
        } catch (...) {
            failure = strings->errorGeneric();
        }
        if (!self || !self->_shown)
            return;
        if (!failure.isEmpty())
            emit self->message(failure);
        self->_printing = false;
        emit self->changed();
    });
}

void CheckoutSuccessController::done()
{
    if (onDone)
        onDone();
}

} // namespace varnoq
