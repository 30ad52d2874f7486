/*
 * Presents one sale for a detail view and carries out its voiding. The constructor starts two
 * background loads, the lines and the receipt, and the getters derive their texts from the current
 * sale whenever changed tells the view to read again. Voiding must go through requestVoid, the
 * access gate, reasonRequested and confirmVoid in that order, with _awaitingReason and _voiding
 * guarding the steps. Answers that arrive after close() or after destruction leave the controller
 * alone.
 */
#include "features/history/HistorySaleDetailController.h"

#include "core/Amounts.h"

#include "core/DateTexts.h"
#include "core/MoneyFormat.h"
#include "core/receipt/ReceiptText.h"
#include "data/db/DataFormatException.h"
#include "data/sync/SyncTrigger.h"
#include "features/history/ReceiptViewController.h"
#include "features/history/SaleReceiptPrinting.h"
#include "features/session/AccessGate.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QPointer>

namespace varnoq {

HistorySaleDetailController::HistorySaleDetailController(Services services, SaleView sale, bool embedded,
                                                         QObject* parent)
    : QObject(parent), _s(std::move(services)), _sale(std::move(sale)), _embedded(embedded)
{
    const AppLocalizations& s = *_s.strings;
    // The text property is constant, so the table is read once here and a later change to it would
    // not reach the view.
    _text = {
        {"title", s.historyDetailTitle()},
        {"close", s.commonClose()},
        {"queueNumber", s.historyQueueNumber()},
        {"items", s.historyItems()},
        {"itemsFailed", s.errorGeneric()},
        {"retry", s.historyRetry()},
        {"receipt", s.historyReceipt()},
        {"voidSale", s.historyVoidSale()},
        {"voidQuestion", s.historyVoidQuestion()},
        {"voidReason", s.historyVoidReason()},
        {"cancel", s.commonCancel()},
    };
    reloadItems();
    // The continuation runs in the application object's context, which outlives this controller.
    // The guarded pointer is therefore what tells whether there is still something to update.
    QPointer<HistorySaleDetailController> self(this);
    loadSaleReceipt(_s.receipts, _sale).then(QCoreApplication::instance(), [self](QFuture<std::optional<SaleReceipt>> done) {
        if (!self || !self->_open)
            return;
        try {
            self->_receipt = done.result();
            emit self->changed();
        } catch (...) {
            // The receipt view loads again and reports its own failure.
        }
    });
}

HistorySaleDetailController::~HistorySaleDetailController() = default;

QString HistorySaleDetailController::subtitle() const
{
    return formatDateTime(_sale.sale().createdAt) + QStringLiteral(" · #") + _sale.receiptNo();
}

QString HistorySaleDetailController::queue() const
{
    return saleQueueLabel(_sale.sale()).value_or(QString());
}

QString HistorySaleDetailController::total() const
{
    return money(_sale.sale().total);
}

QString HistorySaleDetailController::statusIcon() const
{
    // Voided wins over the sync state: a voided sale shows the prohibit icon whether or not it has
    // been synced.
    if (_sale.voided())
        return QStringLiteral("prohibit");
    return _sale.sale().synced ? QStringLiteral("cloud-check") : QStringLiteral("cloud-arrow-up");
}

QString HistorySaleDetailController::statusText() const
{
    const AppLocalizations& s = *_s.strings;
    if (_sale.voided()) {
        if (_sale.voidAt() && !_sale.voidAt()->isEmpty())
            return s.historyVoided() + QStringLiteral(" · ") + formatDateTime(*_sale.voidAt());
        return s.historyVoided();
    }
    return _sale.sale().synced ? s.syncSynced() : s.syncWaiting();
}

QString HistorySaleDetailController::voidReason() const
{
    return _sale.voided() ? _sale.voidReason().value_or(QString()) : QString();
}

QString HistorySaleDetailController::methodIcon() const
{
    // Only the exact value "cash" counts as cash; any other stored method is shown as non-cash,
    // here and in methodLabel.
    return _sale.sale().method == QLatin1String("cash") ? QStringLiteral("money") : QStringLiteral("credit-card");
}

QString HistorySaleDetailController::methodLabel() const
{
    return _sale.sale().method == QLatin1String("cash") ? _s.strings->paymentCash() : _s.strings->paymentNonCash();
}

QString HistorySaleDetailController::itemCount() const
{
    // No count means that it could not be worked out, which is shown as unreadable rather than as
    // zero.
    const auto count = _sale.itemCount();
    return count ? _s.strings->checkoutItems(*count) : _s.strings->amountUnreadable();
}

QVariantList HistorySaleDetailController::figures() const
{
    const AppLocalizations& s = *_s.strings;
    const SaleRow& sale = _sale.sale();
    // Tax that is not included in the prices is part of the total and has to be taken out again to
    // get the subtotal.
    const bool added = !sale.taxInclusive;
    const QString rate = MoneyFormat::active().rateText(sale.taxRateBp);
    auto row = [](const QString& label, const QString& value, bool strong = false) {
        return QVariantMap{{"label", label}, {"value", value}, {"strong", strong}};
    };
    QVariantList rows;
    // With total 19,800, discount 2,000 and added tax 1,800 the subtotal is 19,800 + 2,000 - 1,800
    // = 20,000. With inclusive tax, a total of 18,000 and the same discount also give 20,000, as
    // the tax is left inside.
    rows << row(s.saleSubtotal(), money(sale.total + sale.discount - (added ? sale.taxMinor : 0)));
    if (sale.discount != 0)
        rows << row(s.saleDiscount(), QStringLiteral("- ") + money(sale.discount));
    if (added && sale.taxMinor > 0)
        rows << row(s.receiptTaxAdded(rate), money(sale.taxMinor));
    rows << row(s.saleTotal(), money(sale.total), true);
    // Included tax comes after the total because it is a part of it, whereas added tax stands
    // above it as a step towards it.
    if (!added && sale.taxMinor > 0)
        rows << row(s.receiptTaxIncluded(rate), money(sale.taxMinor));
    rows << row(s.historyPaid(), money(sale.paid));
    // Change exists only for cash paid above the total: 50,000 paid on 19,800 gives 30,200. An
    // exact payment gets no row.
    if (sale.method == QLatin1String("cash") && sale.total < sale.paid)
        rows << row(s.saleChange(), money(sale.paid - sale.total));
    return rows;
}

QVariantList HistorySaleDetailController::orderRows() const
{
    const AppLocalizations& s = *_s.strings;
    const SaleRow& sale = _sale.sale();
    QVariantList rows;
    // The queue label decides whether there are order details at all; without one, even a stored
    // table or note is not listed.
    if (!saleQueueLabel(sale))
        return rows;
    // Any order type other than "takeaway" reads as dine-in.
    rows << QVariantMap{{"label", s.saleOrderType()},
                        {"value", sale.orderType == QLatin1String("takeaway") ? s.orderTakeaway() : s.orderDineIn()},
                        {"icon", "fork-knife"}};
    if (sale.tableLabel && !sale.tableLabel->isEmpty())
        rows << QVariantMap{{"label", s.saleTable()}, {"value", *sale.tableLabel}, {"icon", "table"}};
    if (sale.note && !sale.note->isEmpty())
        rows << QVariantMap{{"label", s.saleOrderNote()}, {"value", *sale.note}, {"icon", "note"}};
    return rows;
}

void HistorySaleDetailController::setShowReceipt(bool show)
{
    if (_showReceipt == show)
        return;
    _showReceipt = show;
    emit changed();
}

void HistorySaleDetailController::setSale(const SaleView& sale)
{
    // The loaded lines and receipt belong to this id, so data of another sale is ignored instead
    // of being mixed with them. For the same id they are kept and not loaded again.
    if (sale.sale().id != _sale.sale().id)
        return;
    _sale = sale;
    emit changed();
}

void HistorySaleDetailController::reloadItems()
{
    _itemsState = QStringLiteral("loading");
    // Numbers each load so that only the latest may answer. If a retry raises the number to 2
    // while load 1 is still running, the answer of load 1 no longer matches and is dropped.
    const int generation = ++_itemsGeneration;
    emit changed();
    QPointer<HistorySaleDetailController> self(this);
    _s.dao.saleItems(_sale.sale().id).then(QCoreApplication::instance(), [self, generation](QFuture<std::vector<SaleItemRow>> done) {
        if (!self || !self->_open || generation != self->_itemsGeneration)
            return;
        try {
            QVariantList items;
            for (const auto& line : done.result()) {
                const auto amount = checkedMul(line.quantity, line.price);
                items << QVariantMap{
                    {"name", line.name},
                    {"detail", QString::number(line.quantity) + QStringLiteral(" × ") + money(line.price)},
                    // A line stored before the amount bound (or a faulty
                    // peer's) may leave 64 bits: that amount alone is unreadable.
                    {"amount", amount ? money(*amount) : self->_s.strings->amountUnreadable()},
                };
            }
            // The list is replaced only once all lines are built, so a failure halfway leaves the
            // earlier list in place and changes just the state.
            self->_items = items;
            self->_itemsState = QStringLiteral("ready");
        } catch (...) {
            self->_itemsState = QStringLiteral("error");
        }
        emit self->changed();
    });
}

void HistorySaleDetailController::requestVoid()
{
    // A missing gate refuses the void; it does not let it through unchecked. The flags keep a
    // second request from starting while a reason is awaited or a void is being written.
    if (_voiding || _awaitingReason || _sale.voided() || !_s.gate)
        return;
    QPointer<HistorySaleDetailController> self(this);
    _s.gate->requireCashierAccess(CashierPermission::voidSale).then(QCoreApplication::instance(), [self](QFuture<bool> done) {
        // Stays false when the gate fails, so an error counts as a refusal.
        bool yes = false;
        try {
            yes = done.result();
        } catch (...) {
        }
        if (!self || !self->_open || !yes)
            return;
        // Set before the signal, because a view that answers directly from its handler calls
        // confirmVoid, which does nothing without this flag.
        self->_awaitingReason = true;
        emit self->reasonRequested();
    });
}

void HistorySaleDetailController::cancelVoid()
{
    // From here on confirmVoid is ignored until requestVoid has passed the gate again.
    _awaitingReason = false;
}

void HistorySaleDetailController::confirmVoid(const QString& reason)
{
    const QString trimmed = reason.trimmed();
    if (!_awaitingReason || trimmed.isEmpty() || !_open)
        return;
    // Clearing the flag uses up the permission: a second press of the confirm button finds it
    // false and writes nothing.
    _awaitingReason = false;
    _voiding = true;
    emit changed();
    QPointer<HistorySaleDetailController> self(this);
    // A copy of its own lets the continuation give feedback and start the sync even when the
    // controller has gone by then.
    Services services = _s;
    _s.dao.voidSale(_sale.sale().id, trimmed).then(QCoreApplication::instance(), [self, services](QFuture<bool> done) {
        std::optional<QString> failure;
        bool written = false;
        try {
            written = done.result();
        } catch (const DataFormatException& error) {
            // An error that carries only a code is replaced by the general text; otherwise its own
            // message is shown.
            failure = error.isCode() ? services.strings->errorGeneric() : error.message();
        } catch (...) {
            failure = services.strings->errorGeneric();
        }
        // This comes before the check on the controller: the void is already stored, so it has to
        // be synced even if the view was closed meanwhile.
        if (!failure && written) {
            if (services.hapticVoided)
                services.hapticVoided();
            if (services.syncTrigger)
                services.syncTrigger->trigger();
        }
        if (!self || !self->_open)
            return;
        // After a failure the detail stays open with voiding cleared, so the user can request the
        // void again.
        self->_voiding = false;
        emit self->changed();
        if (failure) {
            emit self->snackRequested(*failure, true);
            return;
        }
        // A sale voided meanwhile (on another till) wrote nothing here.
        if (!written)
            emit self->snackRequested((*services.strings).historyAlreadyVoided(), false);
        emit self->closeRequested();
    });
}

QObject* HistorySaleDetailController::createReceiptView(QObject* owner)
{
    return new ReceiptViewController(_s.receipts, _s.strings, _sale, _receipt, owner);
}

} // namespace varnoq
