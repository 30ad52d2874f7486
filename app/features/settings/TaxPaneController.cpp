/*
 * Edits the tax rate and mode and answers with them on save(). The rate stays as typed in
 * _rateText; rate() parses it at each read and effectiveRate() narrows it to one that applies. The
 * message, validity, examples and subtitle follow from these and the switch, so a single changed
 * signal refreshes them all. Nothing is stored here: the listener of closeRequested gets the map.
 */
#include "features/settings/TaxPaneController.h"

#include "core/MoneyFormat.h"
#include "core/Tax.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

namespace {

constexpr qint64 kExampleBase = 100000;

} // namespace

// A rate of 0 opens with an empty field and the switch off; a positive one fills the field,
// switches on and sets focusRate.
TaxPaneController::TaxPaneController(qint64 rateBp, bool inclusive, std::shared_ptr<const AppLocalizations> strings,
                                     QObject* parent)
    : SheetController(parent), _strings(std::move(strings)), _text(fixedTextsOf(*_strings)),
      _rateText(rateBp != 0 ? MoneyFormat::active().rateText(rateBp) : QString()), _enabled(rateBp > 0),
      _inclusive(inclusive), _focusRate(rateBp > 0)
{
}

void TaxPaneController::setRateText(const QString& text)
{
    // Typing "1a0,5%" keeps "10,5".
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(','))
            kept.append(c);
    }
    if (kept == _rateText)
        return;
    _rateText = kept;
    emit changed();
}

void TaxPaneController::setEnabled(bool on)
{
    if (on == _enabled)
        return;
    _enabled = on;
    emit changed();
}

void TaxPaneController::setInclusive(bool on)
{
    if (on == _inclusive)
        return;
    _inclusive = on;
    emit changed();
}

std::optional<qint64> TaxPaneController::rate() const
{
    const QString trimmed = _rateText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // 10000 basis points are 100 percent, so 10001 is refused like unreadable text.
    const auto bp = MoneyFormat::active().parseRate(trimmed);
    if (!bp || *bp < 0 || *bp > 10000)
        return std::nullopt;
    return bp;
}

std::optional<qint64> TaxPaneController::effectiveRate() const
{
    const auto r = rate();
    // A typed 0 is readable for rate() but gives no effective rate.
    if (!_enabled || !r || *r < 1)
        return std::nullopt;
    return r;
}

QString TaxPaneController::message() const
{
    if (!_enabled)
        return {};
    if (_rateText.trimmed().isEmpty())
        return _strings->setTaxRateEmpty();
    if (!rate())
        return _strings->setTaxRateInvalid();
    return {};
}

bool TaxPaneController::valid() const
{
    // While switched off any text passes, because save() then sends 0 without reading it.
    if (!_enabled)
        return true;
    const auto r = rate();
    return r && *r >= 1;
}

QString TaxPaneController::example(bool inclusiveMode) const
{
    const auto r = effectiveRate();
    // Without an effective rate both amounts are the base, 100000.
    const qint64 total = r ? dueFor(kExampleBase, *r, inclusiveMode) : kExampleBase;
    return _strings->taxExample(money(kExampleBase), money(total));
}

QString TaxPaneController::inclusiveDetail() const
{
    const auto r = effectiveRate();
    return r ? _strings->taxExampleIncluded(money(includedTax(kExampleBase, *r))) : QString();
}

QString TaxPaneController::addedDetail() const
{
    const auto r = effectiveRate();
    return r ? _strings->taxExampleAdded(money(exclusiveTax(kExampleBase, *r))) : QString();
}

QString TaxPaneController::switchSubtitle() const
{
    if (!_enabled)
        return _strings->setTaxOffBody();
    const auto r = effectiveRate();
    return r ? MoneyFormat::active().rateText(*r) + QStringLiteral("%") : QString();
}

void TaxPaneController::save()
{
    if (!valid())
        return;
    // The check above guarantees a value in rate() whenever the switch is on. Switched off with
    // "11" still typed, the answer carries 0.
    emit closeRequested(QVariantMap{{"inclusive", _inclusive}, {"rate", _enabled ? *rate() : qint64(0)}});
}

} // namespace varnoq
