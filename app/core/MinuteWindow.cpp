/*
 * Tries hour with minute, four digits and a bare hour in turn, and converts the first form that
 * fits into minutes since midnight.
 */
#include "core/MinuteWindow.h"

#include <QRegularExpression>

namespace varnoq {

std::optional<MinuteWindow> clockWindowOf(QStringView text)
{
    static const QRegularExpression hourMinute(QStringLiteral("^([0-9]{1,2}):([0-9]{2})\\z"));
    static const QRegularExpression fourDigits(QStringLiteral("^([0-9]{2})([0-9]{2})\\z"));
    static const QRegularExpression hourOnly(QStringLiteral("^([0-9]{1,2})\\z"));

    const QString trimmed = text.trimmed().toString();
    QRegularExpressionMatch m = hourMinute.match(trimmed);
    if (!m.hasMatch())
        m = fourDigits.match(trimmed);
    if (m.hasMatch()) {
        const int hour = m.capturedView(1).toInt();
        const int minute = m.capturedView(2).toInt();
        // An impossible time such as "2460" ends here, without trying the hour form.
        if (hour > 23 || minute > 59)
            return std::nullopt;
        // "0905" gives 9 * 60 + 5 = 545, so the window is 545 to 546.
        const int start = hour * 60 + minute;
        return MinuteWindow{start, start + 1};
    }
    m = hourOnly.match(trimmed);
    if (m.hasMatch()) {
        const int hour = m.capturedView(1).toInt();
        if (hour >= 24)
            return std::nullopt;
        // "21" gives 1260 to 1320. The end is exclusive, so "23" may end at 1440.
        return MinuteWindow{hour * 60, hour * 60 + 60};
    }
    return std::nullopt;
}

} // namespace varnoq
