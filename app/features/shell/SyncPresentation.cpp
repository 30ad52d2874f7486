/*
 * Reduces a sync snapshot to one of six display states and derives the label, body text and icon
 * from it. syncPresentation() makes that choice, and both text functions call it, so label and
 * body agree for the same snapshot. The functions keep no changing state: string table and clock
 * are passed in by the caller.
 */
#include "SyncPresentation.h"

#include "core/Clock.h"
#include "core/DateTexts.h"
#include "core/LocalizedError.h"
#include "core/SyncException.h"

namespace varnoq {

QString nameOf(SyncPresentation state)
{
    // There is no default case, so a compiler can warn when a new state is left out. The empty
    // string after the switch covers values outside the enum.
    switch (state) {
    case SyncPresentation::preparing:
        return QStringLiteral("preparing");
    case SyncPresentation::healthy:
        return QStringLiteral("healthy");
    case SyncPresentation::queued:
        return QStringLiteral("queued");
    case SyncPresentation::syncing:
        return QStringLiteral("syncing");
    case SyncPresentation::retrying:
        return QStringLiteral("retrying");
    case SyncPresentation::needsAttention:
        return QStringLiteral("needsAttention");
    }
    return QString();
}

std::optional<QDateTime> parseLastSync(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
    // Text that parses in neither ISO form counts as no known last sync, the same as absent text.
    if (!time.isValid())
        time = QDateTime::fromString(*text, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    // An offset in the text is taken into account: 08:00 UTC becomes 15:00 on a device at UTC+7.
    return time.toLocalTime();
}

bool isActionableSyncCode(const std::optional<QString>& code)
{
    // One of these codes is enough to ask for attention at the first failure. The match is exact
    // and case-sensitive, and a missing code does not count.
    static const QStringList actionable = {
        QStringLiteral("unauthorized"), QStringLiteral("forbidden"),       QStringLiteral("not_found"),
        QStringLiteral("conflict"),     QStringLiteral("validation_failed"), QStringLiteral("invalid_json"),
        QStringLiteral("store_suspended"), QStringLiteral("till_revoked"), QStringLiteral("store_deleted"),
    };
    return code && actionable.contains(*code);
}

SyncPresentation syncPresentation(const SyncSnapshot& snapshot)
{
    switch (snapshot.status.phase) {
    case SyncPhase::idle:
        // A pending count of zero or below is healthy; a single waiting change is enough for
        // queued.
        return snapshot.pending <= 0 ? SyncPresentation::healthy : SyncPresentation::queued;
    case SyncPhase::syncing:
        return SyncPresentation::syncing;
    case SyncPhase::bootstrapping:
        return SyncPresentation::preparing;
    case SyncPhase::failed:
        // A listed code such as forbidden needs attention at once. With another code, or none, the
        // first failure shows as retrying and the second as needing attention.
        return isActionableSyncCode(snapshot.status.errorCode) || snapshot.status.failures > 1
            ? SyncPresentation::needsAttention
            : SyncPresentation::retrying;
    }
    return SyncPresentation::healthy;
}

QString syncErrorText(const AppLocalizations& strings, const SyncStatus& status)
{
    // With neither a message nor a code there is nothing to localize, so the general failure label
    // is used.
    if (!status.errorMessage && !status.errorCode)
        return strings.syncFailedLabel();
    // A missing half is filled in: a message without a code goes in under the code "unknown", and
    // a code without a message goes in with an empty message.
    return localizedError(strings, SyncException(status.errorCode.value_or(QStringLiteral("unknown")),
                                                 status.errorMessage.value_or(QString())));
}

QString syncStatusLabel(const AppLocalizations& strings, const SyncSnapshot& snapshot)
{
    // The label for needsAttention is the general failure text; the specific error appears in
    // syncStatusBody().
    switch (syncPresentation(snapshot)) {
    case SyncPresentation::preparing:
        return strings.syncPreparingLabel();
    case SyncPresentation::healthy:
        return strings.syncSynced();
    case SyncPresentation::queued:
        // The queued text is built from the pending count, which syncPresentation() has already
        // found to be above zero.
        return strings.syncPending(snapshot.pending);
    case SyncPresentation::syncing:
        return strings.syncSyncingLabel();
    case SyncPresentation::retrying:
        return strings.syncRetryingLabel();
    case SyncPresentation::needsAttention:
        return strings.syncFailedLabel();
    }
    return QString();
}

QString syncStatusBody(const AppLocalizations& strings, const SyncSnapshot& snapshot)
{
    switch (syncPresentation(snapshot)) {
    case SyncPresentation::preparing:
        return strings.syncPreparingBody();
    case SyncPresentation::healthy:
        return strings.syncHealthyBody();
    case SyncPresentation::queued:
        return strings.syncPendingBody(snapshot.pending);
    case SyncPresentation::syncing:
        return strings.syncSyncingBody();
    case SyncPresentation::retrying:
        return strings.syncRetryingBody();
    case SyncPresentation::needsAttention:
        // This is the one state whose body depends on the status, through its error code and
        // message.
        return syncErrorText(strings, snapshot.status);
    }
    return QString();
}

QString syncLastSeen(const AppLocalizations& strings, const std::optional<QDateTime>& lastSync, const Clock& clock)
{
    // Also reached when parseLastSync() could not read the stored text.
    if (!lastSync)
        return strings.syncNever();
    // The current time comes from the clock argument, so a fixed clock gives a repeatable text.
    return formatRelativeTime(strings, *lastSync, clock);
}

QString syncStatusIcon(SyncPresentation state)
{
    // These are icon names, not file paths. A new state needs an entry here as well as in the
    // label and body switches, or it gets an empty name.
    switch (state) {
    case SyncPresentation::preparing:
        return QStringLiteral("download-simple");
    case SyncPresentation::healthy:
        return QStringLiteral("cloud-check");
    case SyncPresentation::queued:
        return QStringLiteral("cloud-arrow-up");
    case SyncPresentation::syncing:
        return QStringLiteral("arrows-clockwise");
    case SyncPresentation::retrying:
        return QStringLiteral("cloud");
    case SyncPresentation::needsAttention:
        return QStringLiteral("cloud-slash");
    }
    return QString();
}

bool syncFooterExpanded(SyncPresentation state, bool hovered, bool focused)
{
    // A state that needs attention keeps the footer open without hover or focus; the other states
    // open it for either one.
    return state == SyncPresentation::needsAttention || hovered || focused;
}

} // namespace varnoq
