/*
 * Takes a new field text only when it passes the digit and length check, then announces the change
 * before the completion.
 */
#include "features/auth/OtpCodeFieldController.h"

#include <algorithm>

namespace varnoq {

OtpCodeFieldController::OtpCodeFieldController(QObject* parent)
    : QObject(parent)
{
}

std::optional<QString> OtpCodeFieldController::accepted(const QString& text)
{
    if (text.size() > kLength)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text;
}

bool OtpCodeFieldController::setText(const QString& text)
{
    const auto next = accepted(text);
    if (!next)
        return false;
    if (*next == _text)
        return true;
    _text = *next;
    const int length = int(_text.size());
    // Going from five digits to six completes; replacing 123456 with 654321 does not, as the last
    // length was already six.
    const bool complete = length == kLength && _lastLength != kLength;
    _lastLength = length;
    emit textChanged();
    if (complete)
        emit completed(_text);
    return true;
}

double OtpCodeFieldController::boxWidth(double availableWidth)
{
    // A width of 350 gives (350 - 50) / 6 = 50, while 200 gives 25, raised to 36.
    return std::clamp((availableWidth - kGap * (kLength - 1)) / kLength, kMinBox, kMaxBox);
}

int OtpCodeFieldController::activeIndex(int length, bool focused)
{
    if (!focused)
        return -1;
    return std::min(length, kLength - 1);
}

} // namespace varnoq
