/*
 * Keeps one snapshot of three container values and derives every shown text from it. A change in
 * any of them runs the same update, which rereads all three, replaces the snapshot, hands the new
 * state to the chip and then signals. Chip visibility has its own signal, because the chip can
 * also change by itself or be dismissed.
 */
#include "SyncStatusDisplay.h"

#include "ShellStrings.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "core/Clock.h"

namespace varnoq {

SyncStatusDisplay::SyncStatusDisplay(Container& container, ShellTimers& timers, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _chip(timers)
{
    _chip.setOnChange([this] { emit chipChanged(); });
    auto again = [this](const auto&, const auto&) { update(); };
    _container.listen<AsyncValue<std::optional<QString>>>(lastSyncProvider, this, again);
    _container.listen<AsyncValue<qint64>>(pendingCountProvider, this, again);
    _container.listen<AsyncValue<SyncStatus>>(syncStatusProvider, this, again);
    update();
}

void SyncStatusDisplay::update()
{
    const auto& last = _container.read(lastSyncProvider);
    const auto& pending = _container.read(pendingCountProvider);
    const auto& status = _container.read(syncStatusProvider);
    SyncSnapshot next;
    // Two layers can be empty: no loaded value yet, or a loaded value without text. Both become no
    // last exchange.
    next.lastSync = parseLastSync(last.value ? *last.value : std::nullopt);
    next.pending = pending.valueOr(0);
    next.status = status.valueOr(SyncStatus{});
    _snapshot = next;
    // Taken before scheduling, so chipChanged follows when the call itself shows or hides the
    // chip.
    const bool wasDrawn = _chip.drawn();
    _chip.schedule(state());
    emit changed();
    if (wasDrawn != _chip.drawn())
        emit chipChanged();
}

QString SyncStatusDisplay::label() const
{
    return syncStatusLabel(*appStrings(), _snapshot);
}

QString SyncStatusDisplay::body() const
{
    return syncStatusBody(*appStrings(), _snapshot);
}

QString SyncStatusDisplay::errorText() const
{
    return syncErrorText(*appStrings(), _snapshot.status);
}

bool SyncStatusDisplay::showsError() const
{
    // In needsAttention this stays false even with a message.
    return state() == SyncPresentation::retrying && _snapshot.status.errorMessage.has_value();
}

QString SyncStatusDisplay::lastSeen() const
{
    return syncLastSeen(*appStrings(), _snapshot.lastSync, Clock::system());
}

void SyncStatusDisplay::dismissChip()
{
    const bool wasDrawn = _chip.drawn();
    _chip.dismiss();
    if (wasDrawn != _chip.drawn())
        emit chipChanged();
}

bool SyncStatusDisplay::footerExpanded(bool hovered, bool focused) const
{
    return syncFooterExpanded(state(), hovered, focused);
}

} // namespace varnoq
