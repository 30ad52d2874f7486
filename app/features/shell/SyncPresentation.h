#pragma once

#include "data/sync/SyncStatus.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace varnoq {

class Clock;

// The six ways the shell shows the state of sync, in this order.
enum class SyncPresentation { preparing, healthy, queued, syncing, retrying, needsAttention };

QString nameOf(SyncPresentation state);

// What the sync display reads: the time of the last exchange (local time,
// none when missing or unreadable), the sales waiting to be pushed (0 while
// unknown) and the engine's status (idle while unknown).
struct SyncSnapshot {
    std::optional<QDateTime> lastSync;
    qint64 pending = 0;
    SyncStatus status;
};

// The store meta "lastSync" as a local date-time; none for a text that is
// not an ISO-8601 date-time.
std::optional<QDateTime> parseLastSync(const std::optional<QString>& text);

// idle: healthy or queued (by pending sales); syncing; bootstrapping:
// preparing; failed: needsAttention for an actionable code or from the
// second failure in a row, else retrying.
SyncPresentation syncPresentation(const SyncSnapshot& snapshot);
// The codes that need the user: shown as needsAttention at once.
bool isActionableSyncCode(const std::optional<QString>& code);

QString syncStatusLabel(const AppLocalizations& strings, const SyncSnapshot& snapshot);
QString syncStatusBody(const AppLocalizations& strings, const SyncSnapshot& snapshot);
// The failure in words: "Sinkronisasi gagal" without code and message, else
// the error table's sentence for the code, the message, or the generic one.
QString syncErrorText(const AppLocalizations& strings, const SyncStatus& status);
// "Belum pernah", or how long ago.
QString syncLastSeen(const AppLocalizations& strings, const std::optional<QDateTime>& lastSync, const Clock& clock);
QString syncStatusIcon(SyncPresentation state);

// The rail footer shows its label while attention is needed, hovered or focused.
bool syncFooterExpanded(SyncPresentation state, bool hovered, bool focused);

} // namespace varnoq
