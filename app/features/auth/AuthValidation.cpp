#include "features/auth/AuthValidation.h"

#include <QRegularExpression>

namespace varnoq {

bool isPlausibleEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(text.trimmed()).hasMatch();
}

bool isSixDigitCode(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

} // namespace varnoq
