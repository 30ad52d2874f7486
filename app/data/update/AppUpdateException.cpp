/*
 * Builds the exception's message from its code and optional detail, and keeps the code apart so
 * that callers need not parse the text.
 */
#include "data/update/AppUpdateException.h"

namespace varnoq {

namespace {

std::string textOf(const QString& code, const QString& detail)
{
    // Gives "update failed: download (status 404)", or just "update failed: checksum" without a
    // detail.
    QString text = QStringLiteral("update failed: ") + code;
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + u')';
    return text.toStdString();
}

} // namespace

AppUpdateException::AppUpdateException(const QString& code, const QString& detail)
    : std::runtime_error(textOf(code, detail)), _code(code)
{
}

} // namespace varnoq
