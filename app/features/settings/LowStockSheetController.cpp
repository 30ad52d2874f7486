/*
 * Holds the text of a threshold field and closes the sheet with the number once it is valid.
 * setInput keeps digits only, and value turns the text into a number from 0 to 999.
 */
#include "features/settings/LowStockSheetController.h"

#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

LowStockSheetController::LowStockSheetController(int threshold, std::shared_ptr<const AppLocalizations> strings,
                                                 QObject* parent)
    : SheetController(parent), _strings(std::move(strings)), _text(fixedTextsOf(*_strings)),
      _input(QString::number(threshold))
{
}

void LowStockSheetController::setInput(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // "12a345" becomes "123".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 3)
            digits.append(c);
    }
    if (digits == _input)
        return;
    _input = digits;
    emit changed();
}

std::optional<int> LowStockSheetController::value() const
{
    bool ok = false;
    const int n = _input.trimmed().toInt(&ok);
    // Empty text fails the conversion. The range still matters, because the constructor's
    // threshold does not pass through setInput: 1500 is refused here.
    if (!ok || n < 0 || n > 999)
        return std::nullopt;
    return n;
}

QString LowStockSheetController::error() const
{
    return valid() ? QString() : _strings->lowStockInvalid();
}

void LowStockSheetController::save()
{
    // Tests that a value is present, so 0 is saved too.
    if (const auto v = value())
        emit closeRequested(*v);
}

} // namespace varnoq
