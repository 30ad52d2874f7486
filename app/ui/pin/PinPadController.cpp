/*
 * Turns taps and key presses into proposed PIN texts. type() and backspace() ask the static rules
 * for the next text and stop silently when it is refused; otherwise they give haptic feedback and
 * emit changed(). They leave _value alone, so the owner must write the new text back to value
 * before the next input, or that input starts from the old text.
 */
#include "PinPadController.h"

#include "Haptics.h"

namespace varnoq {

PinPadController::PinPadController(QObject* parent)
    : QObject(parent)
{
}

void PinPadController::setValue(const QString& value)
{
    if (value == _value)
        return;
    _value = value;
    emit valueChanged();
}

void PinPadController::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    emit enabledChanged();
}

std::optional<QString> PinPadController::typed(const QString& value, const QString& digit, bool enabled)
{
    if (!enabled || value.size() >= kLength)
        return std::nullopt;
    // isDigit() also accepts digits of other scripts; the last test leaves only 0 to 9.
    if (digit.size() != 1 || !digit.at(0).isDigit() || digit.at(0).unicode() > u'9')
        return std::nullopt;
    return value + digit;
}

std::optional<QString> PinPadController::backspaced(const QString& value, bool enabled)
{
    if (!enabled || value.isEmpty())
        return std::nullopt;
    return value.left(value.size() - 1);
}

std::optional<QString> PinPadController::digitOfKey(int key)
{
    // Keypad digits arrive as the same key codes with the keypad modifier.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    return std::nullopt;
}

void PinPadController::type(const QString& digit)
{
    const std::optional<QString> next = typed(_value, digit, _enabled);
    if (!next)
        return;
    Haptics::instance()->selectionClick();
    emit changed(*next);
    // next is a local copy, so completed() carries all four digits even if a changed() handler
    // clears value.
    if (next->size() == kLength)
        emit completed(*next);
}

void PinPadController::backspace()
{
    const std::optional<QString> next = backspaced(_value, _enabled);
    if (!next)
        return;
    Haptics::instance()->lightImpact();
    emit changed(*next);
}

bool PinPadController::key(int key, bool autoRepeat)
{
    if (autoRepeat || !_enabled)
        return false;
    if (key == Qt::Key_Backspace) {
        backspace();
        return true;
    }
    if (const std::optional<QString> digit = digitOfKey(key)) {
        type(*digit);
        // Counts as used even when type() refuses the digit because the pad is full.
        return true;
    }
    return false;
}

} // namespace varnoq
