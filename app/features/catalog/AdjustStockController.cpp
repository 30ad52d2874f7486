/*
 * Holds the input for one stock adjustment and records it through the DAO. The amount stays as
 * typed text: value parses it, delta gives it a sign or a difference according to the mode, and
 * the result, labels and button state are worked out from these on each read. Setters therefore
 * only store and emit changed. apply runs as a coroutine through the access gate, the write and
 * the sync request, with _busy holding off a second apply or a cancel meanwhile.
 */
#include "features/catalog/AdjustStockController.h"

#include "core/Amounts.h"
#include "data/db/DataFormatException.h"
#include "data/sync/FutureCoroutine.h"
#include "features/catalog/CatalogHost.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>
#include <algorithm>

namespace varnoq {

AdjustStockController::AdjustStockController(PosDao dao, CatalogHost* host,
                                             std::shared_ptr<const AppLocalizations> strings, QString productId,
                                             QString productName, std::optional<qint64> currentStock,
                                             QObject* parent)
    : QObject(parent)
    , _dao(std::move(dao))
    , _host(host)
    , _strings(std::move(strings))
    , _productId(std::move(productId))
    , _productName(std::move(productName))
    , _currentStock(currentStock)
{
}

void AdjustStockController::setCurrentStock(std::optional<qint64> stock)
{
    if (_currentStock == stock)
        return;
    _currentStock = stock;
    emit changed();
}

void AdjustStockController::setAmountText(const QString& text)
{
    if (_amountText == text)
        return;
    _amountText = text;
    emit changed();
}

void AdjustStockController::setNote(const QString& note)
{
    if (_note == note)
        return;
    // A longer note is cut to its first 200 characters, not refused.
    _note = note.left(200);
    emit changed();
}

void AdjustStockController::setModeIndex(int index)
{
    // Clamped so that the cast gives a declared mode: 7 becomes 2, which is set.
    setMode(Mode(qBound(0, index, 2)));
}

void AdjustStockController::setMode(Mode mode)
{
    _mode = mode;
    // The old reason may not exist in the new mode, so each switch goes back to that mode's first
    // option. Choosing the current mode again resets it as well.
    _reason = mode == Mode::remove ? QStringLiteral("damaged") : QStringLiteral("adjustment");
    emit changed();
}

void AdjustStockController::setReason(const QString& reason)
{
    // Takes only a key offered in the current mode. For example, "damaged" in add mode leaves the
    // reason as it was and emits nothing.
    for (const QVariant& option : reasonOptions()) {
        if (option.toMap().value("key").toString() == reason) {
            _reason = reason;
            emit changed();
            return;
        }
    }
}

QVariantList AdjustStockController::reasonOptions() const
{
    const AppLocalizations& s = *_strings;
    auto option = [this](const char* key, const QString& label) {
        return QVariantMap{{"key", QString::fromLatin1(key)}, {"label", label}, {"selected", _reason == QLatin1String(key)}};
    };
    switch (_mode) {
    case Mode::add:
        return {option("adjustment", s.catalogueReasonAdjustment()), option("return", s.catalogueReasonReturn())};
    case Mode::remove:
        return {option("damaged", s.catalogueReasonDamaged()), option("expired", s.catalogueReasonExpired()),
                option("adjustment", s.catalogueReasonAdjustment()), option("return", s.catalogueReasonReturn())};
    case Mode::set:
        break;
    }
    return {option("adjustment", s.catalogueReasonAdjustment())};
}

std::optional<qint64> AdjustStockController::value() const
{
    const QString text = _amountText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (!ok || !amountAdmissible(v))
        return std::nullopt;
    return v;
}

bool AdjustStockController::tooLarge() const
{
    const QString text = _amountText.trimmed();
    // Only text made up of digits can count as too large; "12a" has no value but gets no error
    // line.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    // Twenty nines overflow qint64 and fail to parse, which counts as too large just like a parsed
    // figure beyond the bound.
    return !ok || !amountAdmissible(v);
}

QString AdjustStockController::amountError() const
{
    return tooLarge() ? _strings->amountTooLarge() : QString();
}

QString AdjustStockController::currentStockText() const
{
    return _currentStock ? QString::number(*_currentStock) : _strings->amountUnreadable();
}

// With 10 in stock and 3 typed, add gives 3, remove gives -3 and set gives 3 - 10 = -7.
qint64 AdjustStockController::delta() const
{
    const auto v = value();
    switch (_mode) {
    case Mode::add:
        return v.value_or(0);
    case Mode::remove:
        return -v.value_or(0);
    case Mode::set:
        break;
    }
    // No typed figure is no count: nothing changes. Both lie within the
    // bound, so the difference fits.
    return v && _currentStock ? checkedSub(*v, *_currentStock).value_or(0) : 0;
}

std::optional<qint64> AdjustStockController::checkedResultStock() const
{
    // A counted figure is itself the result, so set mode has one even when the current stock
    // cannot be read. With no figure typed, delta is 0 and the current stock stands.
    if (_mode == Mode::set && value())
        return value();
    return _currentStock ? checkedAdd(*_currentStock, delta()) : std::nullopt;
}

QString AdjustStockController::resultStockText() const
{
    const auto result = checkedResultStock();
    return result ? QString::number(*result) : _strings->amountUnreadable();
}

QString AdjustStockController::deltaText() const
{
    const qint64 d = delta();
    // Negative numbers bring their own sign, so only the plus is added: +3, -3, 0.
    return d > 0 ? QStringLiteral("+") + QString::number(d) : QString::number(d);
}

bool AdjustStockController::canApply() const
{
    // Three cases allow a press: a movement other than 0, a refused amount that apply must
    // explain, and a count typed while the current stock is unreadable. In the last one delta is 0
    // although there is a figure to store.
    return !_busy && (delta() != 0 || tooLarge() || (_mode == Mode::set && value() && !_currentStock));
}

QString AdjustStockController::applyLabel() const
{
    return _busy ? _strings->catalogueWorking() : _strings->catalogueApply();
}

QVariantMap AdjustStockController::text() const
{
    const AppLocalizations& s = *_strings;
    return {
        {"title", s.catalogueAdjustTitle()},
        {"back", s.catalogueBack()},
        {"currentStock", s.catalogueCurrentStock()},
        {"modeAdd", s.catalogueModeAdd()},
        {"modeRemove", s.catalogueModeRemove()},
        {"modeSet", s.catalogueModeSet()},
        {"amount", s.catalogueAmount()},
        {"reason", s.catalogueReason()},
        {"note", s.catalogueNote()},
        {"noteHint", s.catalogueNoteHint()},
        {"cancel", s.catalogueCancel()},
    };
}

void AdjustStockController::setAmount(qint64 amount)
{
    setAmountText(QString::number(qMax<qint64>(0, amount)));
}

void AdjustStockController::increment()
{
    // Text without a value counts as 0, so the first step gives 1; the limit caps the top.
    setAmount(std::min(value().value_or(0) + 1, kAmountLimit));
}

void AdjustStockController::decrement()
{
    // At 0, or with text that has no value, the field stays as typed.
    if (canDecrement())
        setAmount(value().value_or(0) - 1);
}

void AdjustStockController::cancel()
{
    if (!_busy)
        emit cancelled();
}

QFuture<void> AdjustStockController::apply()
{
    if (!canApply())
        co_return;
    if (tooLarge()) {
        emit notice(_strings->amountTooLarge());
        co_return;
    }
    // Busy before the gate: a second press while the owner PIN is asked for
    // records nothing more.
    _busy = true;
    emit changed();
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::stock);
    if (!allowed) {
        // Denied access writes nothing and keeps the typed input, so apply can be pressed again.
        _busy = false;
        emit changed();
        co_return;
    }
    std::optional<QString> refusal;
    bool failed = false;
    try {
        if (_mode == Mode::set)
            co_await _dao.setStockTo(_productId, *value(), _reason, _note);
        else
            co_await _dao.adjustStock(_productId, delta(), _reason, _note);
    } catch (const DataFormatException& e) {
        // This exception brings its own sentence for the user; any other ends in the generic one.
        // Both paths release _busy and ask for no sync.
        refusal = e.message();
    } catch (...) {
        failed = true;
    }
    if (refusal || failed) {
        _busy = false;
        emit changed();
        if (refusal)
            emit notice(*refusal);
        else
            emit notice(_strings->errorGeneric());
        co_return;
    }
    _host->triggerSync();
    // _busy is still set here, so a slot connected directly to done sees canApply() as false. The
    // members are used again afterwards, so such a slot must not delete the controller on the
    // spot.
    emit done(true);
    _busy = false;
    emit changed();
}

} // namespace varnoq
