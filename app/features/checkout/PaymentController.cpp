/*
 * Works out what a sale costs, collects how it is paid and releases the payment once it is
 * complete. The host feeds in subtotal, tax and busy state; the keypad, quick amounts and keyboard
 * edit _tendered, which stays text and is parsed on demand by paidValue(). The amount due is not
 * cached: a read goes from base() through _due(), so a changed() signal is enough to refresh it.
 * confirm() hands over the payment only when valid() agrees and _busy is not set. The discount is
 * edited behind the access gate in a DiscountSheetController and returns through applyDiscount().
 */
#include "features/checkout/PaymentController.h"

#include "core/MoneyFormat.h"
#include "core/Tax.h"
#include "core/UiThread.h"
#include "core/qris/QrisCode.h"
#include "features/checkout/DiscountSheetController.h"
#include "features/session/AccessGate.h"
#include "ui/feedback/Haptics.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QFuture>

#include <stdexcept>

namespace varnoq {

namespace {

const QString kCash = QStringLiteral("cash");
const QString kNonCash = QStringLiteral("non_cash");
const QString kBackspace = QStringLiteral("⌫");

std::optional<QString> digitOfKey(int key)
{
    // The digit keys are consecutive, so Key_7 minus Key_0 added to '0' gives "7".
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    return std::nullopt;
}

} // namespace

PaymentController::PaymentController(AccessGate* gate, std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _gate(gate), _strings(std::move(strings))
{
    const AppLocalizations& s = *_strings;
    _text = {
        {"total", s.saleTotal()},
        {"discount", s.saleDiscount()},
        {"cash", s.paymentCash()},
        {"nonCash", s.paymentNonCash()},
        {"tendered", s.checkoutTendered()},
        {"cancel", s.commonCancel()},
        {"backspace", s.pinBackspace()},
        {"clear", s.checkoutClear()},
        {"qrisHint", s.checkoutQrisHint()},
        {"nonCashTitle", s.checkoutNonCashTitle()},
        {"nonCashBody", s.checkoutNonCashBody()},
    };
}

void PaymentController::setSubtotal(qint64 value)
{
    if (_subtotal == value)
        return;
    _subtotal = value;
    emit changed();
}

void PaymentController::setTaxRateBp(qint64 value)
{
    if (_taxRateBp == value)
        return;
    _taxRateBp = value;
    emit changed();
}

void PaymentController::setTaxInclusive(bool value)
{
    if (_taxInclusive == value)
        return;
    _taxInclusive = value;
    emit changed();
}

void PaymentController::setBusy(bool value)
{
    if (_busy == value)
        return;
    _busy = value;
    emit changed();
}

void PaymentController::setShop(const QString& currency, const std::optional<QString>& qris)
{
    _currency = currency;
    _qris = qris;
    emit changed();
}

void PaymentController::setMethod(const QString& method)
{
    if (_method == method || (method != kCash && method != kNonCash))
        return;
    _method = method;
    emit changed();
}

qint64 PaymentController::base() const
{
    qint64 result = 0;
    // An overflowing difference becomes -1, which valid() refuses like a discount above the
    // subtotal.
    if (__builtin_sub_overflow(_subtotal, _discount, &result))
        return -1;
    return result;
}

PaymentController::Due PaymentController::_due() const
{
    Due due;
    try {
        due.tax = taxFor(base(), _taxRateBp, _taxInclusive);
        due.total = dueFor(base(), _taxRateBp, _taxInclusive);
        due.ok = true;
    } catch (const std::overflow_error&) {
        // Starts afresh so that a tax already stored does not outlive a failure in dueFor().
        due = Due{};
    }
    return due;
}

qint64 PaymentController::tax() const
{
    return _due().tax;
}

qint64 PaymentController::total() const
{
    return _due().total;
}

qint64 PaymentController::paidValue() const
{
    return parseMoney(_tendered).value_or(0);
}

bool PaymentController::valid() const
{
    const Due due = _due();
    // Non-cash needs no entered amount. For cash against 47500, 47000 fails and 50000 passes; a
    // total of 0 passes with an empty field.
    return due.ok && base() >= 0 && (_method == kNonCash || paidValue() >= due.total);
}

QList<qint64> PaymentController::quickAmounts() const
{
    return MoneyFormat::active().cashSuggestions(total());
}

QVariantList PaymentController::quickAmountItems() const
{
    QVariantList items;
    const qint64 due = total();
    const qint64 paid = paidValue();
    for (qint64 amount : quickAmounts()) {
        items.append(QVariantMap{
            {"amount", amount},
            {"label", amount == due ? _strings->checkoutExactCash() : MoneyFormat::active().format(amount)},
            {"selected", amount == paid},
        });
    }
    return items;
}

QStringList PaymentController::keypadKeys() const
{
    // Currencies without minor units have no use for a point, so that key adds three zeros
    // instead.
    const QString extra = MoneyFormat::active().minorUnits() > 0 ? QStringLiteral(".") : QStringLiteral("000");
    return {"1", "2", "3", "4", "5", "6", "7", "8", "9", extra, "0", kBackspace};
}

QString PaymentController::totalText() const
{
    return money(total());
}

QString PaymentController::taxText() const
{
    const qint64 t = tax();
    if (t <= 0)
        return QString();
    const QString rate = MoneyFormat::active().rateText(_taxRateBp);
    return _taxInclusive ? _strings->checkoutTaxIncluded(rate, money(t)) : _strings->checkoutTaxAdded(rate, money(t));
}

QString PaymentController::discountText() const
{
    return _discount > 0 ? QStringLiteral("- ") + money(_discount) : QString();
}

QString PaymentController::tenderedText() const
{
    return money(paidValue());
}

bool PaymentController::changeShort() const
{
    const qint64 paid = paidValue();
    return paid > 0 && paid < total();
}

QString PaymentController::changeLabel() const
{
    return changeShort() ? _strings->checkoutShort() : _strings->saleChange();
}

QString PaymentController::changeText() const
{
    const qint64 paid = paidValue();
    if (paid == 0)
        return QStringLiteral("—");
    const qint64 due = total();
    // Shown without a sign: 20000 against 25000 gives 5000, and changeLabel() says whether that is
    // missing or to be returned.
    return paid < due ? money(due - paid) : money(paid - due);
}

QString PaymentController::qrisPayload() const
{
    // The amount is written into the shop's code only for rupiah; another currency, no stored code
    // or one that does not parse gives an empty text.
    if (_currency != QLatin1String("IDR") || !_qris)
        return QString();
    const auto code = QrisCode::parse(*_qris);
    return code ? code->withAmount(total()) : QString();
}

QString PaymentController::qrisAmountText() const
{
    return _strings->checkoutQrisAmount(money(total()));
}

QString PaymentController::payLabel() const
{
    return _strings->checkoutPayConfirm(money(total()));
}

QString PaymentController::pressed(const QString& text, const QString& key)
{
    if (key == kBackspace)
        return text.isEmpty() ? text : text.left(text.size() - 1);
    // A length below maxTenderedLength - 2 leaves room for all three zeros, so they are added
    // whole or not at all. An empty field takes none, as they would only lead the number.
    if (key == QLatin1String("000"))
        return text.size() > 0 && text.size() < maxTenderedLength - 2 ? text + key : text;
    if (key == QLatin1String(".")) {
        if (text.contains(u'.') || text.size() >= maxTenderedLength)
            return text;
        return text.isEmpty() ? QStringLiteral("0.") : text + key;
    }
    if (key.size() == 1 && key[0].isDigit()) {
        if (text.size() >= maxTenderedLength)
            return text;
        // A lone "0" is replaced, so 0 then 5 reads "5" and not "05".
        return text.isEmpty() || text == QLatin1String("0") ? key : text + key;
    }
    return text;
}

void PaymentController::press(const QString& key)
{
    Haptics::instance()->selectionClick();
    const QString next = pressed(_tendered, key);
    if (next == _tendered)
        return;
    _tendered = next;
    emit changed();
}

void PaymentController::pickAmount(qint64 amount)
{
    Haptics::instance()->selectionClick();
    _tendered = MoneyFormat::active().editText(amount);
    emit changed();
}

void PaymentController::confirm()
{
    if (!valid() || _busy)
        return;
    // Copied before the signal goes out, so listeners that change the controller do not alter what
    // onComplete receives.
    const Payment payment{_discount, _method, _method == kCash ? paidValue() : total()};
    emit completed(payment.discount, payment.method, payment.paid);
    if (onComplete)
        onComplete(payment);
}

void PaymentController::cancel()
{
    if (!_busy)
        emit cancelled();
}

void PaymentController::editDiscount()
{
    if (!_gate)
        return;
    QPointer<PaymentController> self(this);
    // The answer may come after the view was hidden or the controller destroyed, hence both
    // checks. Discount and subtotal are read at that moment, not when the request was made.
    _gate->requireCashierAccess(CashierPermission::discount).then(uiThread(), [self](bool allowed) {
        if (self && allowed && self->_shown)
            emit self->discountSheetRequested(self->_discount, self->_subtotal);
    });
}

void PaymentController::applyDiscount(qint64 amount)
{
    // Drops the -1 that DiscountSheetController::applied() returns for too big an amount. An
    // amount above the subtotal is not refused here, but keeps valid() false.
    if (!_shown || amount < 0)
        return;
    _discount = amount;
    emit changed();
}

QObject* PaymentController::discountSheet() const
{
    // Has no parent, so the caller takes over the new object.
    return new DiscountSheetController(_discount, _subtotal, _strings);
}

void PaymentController::clearDiscount()
{
    _discount = 0;
    emit changed();
}

bool PaymentController::handleKey(int key, bool autoRepeat)
{
    // The result tells whether the key was consumed. Auto-repeat is ignored, so a held Enter
    // cannot confirm more than once and a held digit is entered once.
    if (_busy || autoRepeat)
        return false;
    if (key == Qt::Key_Backspace) {
        press(kBackspace);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!valid())
            return false;
        confirm();
        return true;
    }
    if (const auto digit = digitOfKey(key)) {
        press(*digit);
        return true;
    }
    return false;
}

} // namespace varnoq
