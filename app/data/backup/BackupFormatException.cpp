#include "data/backup/BackupFormatException.h"

#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

namespace {

std::string sentenceFor(const QString& code)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    if (code == u"too_large")
        return strings->backupTooLarge().toStdString();
    // A package format above ours comes from a newer application.
    if (code == u"unsupported_format")
        return strings->backupNewer().toStdString();
    return strings->backupInvalid().toStdString();
}

} // namespace

BackupFormatException::BackupFormatException(const QString& code) : std::runtime_error(sentenceFor(code)), _code(code)
{
}

} // namespace varnoq
