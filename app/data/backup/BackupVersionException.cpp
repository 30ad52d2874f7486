/*
 * Fixes the exception text once, at construction, from how the found schema version compares with
 * the supported one.
 */
#include "data/backup/BackupVersionException.h"

#include "data/backup/BackupManifest.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

namespace {

std::string sentenceFor(int foundVersion)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    // An equal version would get the older sentence, so callers must throw on a mismatch only.
    return (foundVersion > BackupManifest::supportedSchemaVersion ? strings->backupNewer() : strings->backupOlder())
        .toStdString();
}

} // namespace

BackupVersionException::BackupVersionException(int foundVersion)
    : std::runtime_error(sentenceFor(foundVersion)), _foundVersion(foundVersion)
{
}

bool BackupVersionException::isNewer() const
{
    return _foundVersion > BackupManifest::supportedSchemaVersion;
}

} // namespace varnoq
