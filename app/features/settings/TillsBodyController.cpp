/*
 * Lists the store's tills from the server and carries out renaming, revoking and the owner's
 * sign-in. Booting reads the owner token, store id and till id, then loads; server calls need the
 * first two. Rename and revoke take two steps: a signal puts the question to the view, and the
 * matching answer method starts the call. A finished change loads the list again, except when this
 * till revokes itself. The plain void methods only start the coroutines.
 */
#include "TillsBodyController.h"

#include "core/Clock.h"
#include "core/DateTexts.h"
#include "core/LocalizedError.h"
#include "data/db/PosDao.h"
#include "data/session/SessionApi.h"
#include "data/session/TokenStore.h"
#include "data/sync/FutureCoroutine.h"
#include "features/shell/ShellStrings.h"

#include <QVariantMap>

namespace varnoq {

TillsBodyController::TillsBodyController(Services services, const Clock& clock, QObject* parent)
    : QObject(parent)
    , _services(std::move(services))
    , _clock(clock)
{
}

QString TillsBodyController::cleanName(const QString& typed)
{
    // Trimmed before the cut, so leading spaces do not use up the limit; a name of 45 letters
    // keeps its first 40.
    return typed.trimmed().left(maxNameLength);
}

QString TillsBodyController::subtitleOf(const AppLocalizations& t, const TillInfo& till, const Clock& clock)
{
    // Tested first, so a revoked till reads as revoked even when it has a last-seen time.
    if (till.revokedAt)
        return t.tillsRevoked();
    if (!till.lastSeenAt)
        return t.tillsNeverSynced();
    const QDateTime seen = QDateTime::fromString(*till.lastSeenAt, Qt::ISODateWithMs);
    // A time that cannot be parsed is treated like a missing one.
    if (!seen.isValid())
        return t.tillsNeverSynced();
    // Whole minutes, cut toward zero; a time ahead of the clock counts as now.
    if (seen.msecsTo(clock.now()) / 60000 < 1)
        return t.tillsJustActive();
    // 90 seconds make 1 whole minute and get here; 59 seconds make 0 and count as just active.
    return t.tillsLastSeen(formatRelativeTime(t, seen, clock));
}

QVariantList TillsBodyController::tills() const
{
    QVariantList rows;
    if (!_result)
        return rows;
    const AppLocalizations& t = *appStrings();
    for (const TillInfo& till : _result->tills) {
        QVariantMap row;
        row.insert(QStringLiteral("id"), till.id);
        row.insert(QStringLiteral("name"), till.name);
        row.insert(QStringLiteral("subtitle"), subtitleOf(t, till, _clock));
        row.insert(QStringLiteral("revoked"), till.revokedAt.has_value());
        row.insert(QStringLiteral("isThisTill"), _thisTillId.has_value() && *_thisTillId == till.id);
        rows << row;
    }
    return rows;
}

// Returns a copy, so a caller can keep the till across an await while a reload replaces _result.
std::optional<TillInfo> TillsBodyController::tillById(const QString& id) const
{
    if (_result) {
        for (const TillInfo& till : _result->tills)
            if (till.id == id)
                return till;
    }
    return std::nullopt;
}

void TillsBodyController::fail(std::exception_ptr error)
{
    _error = localizedError(*appStrings(), error);
    emit changed();
}

void TillsBodyController::boot()
{
    // Failures end up in the error line inside the body.
    bootNow();
}

QFuture<void> TillsBodyController::bootNow()
{
    std::optional<QString> owner, storeId, tillId;
    try {
        owner = co_await _services.tokens().readOwnerToken();
    } catch (...) {
        // A token that cannot be read counts as signed out.
        owner.reset();
    }
    try {
        const PosDao dao = _services.dao();
        // If a read throws, the ids not yet read stay unset and booting goes on.
        storeId = co_await dao.readMeta(QStringLiteral("storeId"));
        tillId = co_await dao.readMeta(QStringLiteral("tillId"));
    } catch (...) {
    }
    // The fields change together after all the awaits, so the view never sees a new token beside
    // old ids.
    _ownerToken = owner;
    _storeId = storeId;
    _thisTillId = tillId;
    emit changed();
    co_await loadNow();
}

void TillsBodyController::load()
{
    // Failures end up in the error line inside the body.
    loadNow();
}

QFuture<void> TillsBodyController::loadNow()
{
    // _loading starts as true, so it must be cleared here too, or a signed-out body would appear
    // to load forever.
    if (!_ownerToken || !_storeId) {
        _loading = false;
        emit changed();
        co_return;
    }
    _loading = true;
    // Only the error is cleared. _result stays until a new answer arrives, which keeps the old
    // rows visible during the request and after a failure.
    _error.reset();
    emit changed();
    try {
        _result = co_await _services.api().tills(*_storeId, *_ownerToken);
    } catch (...) {
        _error = localizedError(*appStrings(), std::current_exception());
    }
    _loading = false;
    emit changed();
}

void TillsBodyController::rename(const QString& tillId)
{
    if (const auto till = tillById(tillId))
        emit renameQuestion(till->id, till->name);
}

void TillsBodyController::answerRename(const QString& tillId, const QString& typed)
{
    // Cleaned again here, so the length limit holds whatever the dialog sends; a cancelled
    // dialog's "" ends at the next check.
    const QString name = cleanName(typed);
    if (name.isEmpty() || !_ownerToken || !_storeId)
        return;
    // Failures end up in the error line inside the body.
    renameNow(tillId, name);
}

// Both strings are taken by value, because the coroutine needs them after its awaits, when the
// caller's references may be gone.
QFuture<void> TillsBodyController::renameNow(QString tillId, QString name)
{
    _error.reset();
    emit changed();
    try {
        co_await _services.api().renameTill(*_storeId, tillId, name, *_ownerToken);
        // The local name follows only after the server has accepted the new one, so a refused
        // rename leaves it alone.
        if (_thisTillId && *_thisTillId == tillId)
            co_await _services.updateTillName(name);
        // loadNow() catches its own request failures, so the handler below mainly serves the
        // rename and the local name.
        co_await loadNow();
    } catch (...) {
        fail(std::current_exception());
    }
}

void TillsBodyController::revoke(const QString& tillId)
{
    const auto till = tillById(tillId);
    if (!till || till->revokedAt)
        return;
    // Cutting a till off is the owner's: the gate comes before the question.
    // Failures end up in the error line inside the body.
    askRevoke(*till);
}

QFuture<void> TillsBodyController::askRevoke(TillInfo till)
{
    // Starts as false, so a gate that throws counts as a refusal and no question is asked.
    bool owner = false;
    try {
        owner = co_await _services.requireOwner();
    } catch (...) {
    }
    if (owner)
        emit revokeQuestion(till.id, till.name);
}

void TillsBodyController::answerRevoke(const QString& tillId, bool confirmed)
{
    if (!confirmed || !_ownerToken || !_storeId)
        return;
    // Failures end up in the error line inside the body.
    revokeNow(tillId);
}

QFuture<void> TillsBodyController::revokeNow(QString tillId)
{
    _error.reset();
    emit changed();
    try {
        co_await _services.api().revokeTill(*_storeId, tillId, *_ownerToken);
        // The local mark is written only once the server call has succeeded; a failed revocation
        // leaves this till linked.
        if (_thisTillId && *_thisTillId == tillId) {
            // This very till: the gate shows the reconnect screen.
            co_await _services.dao().writeMeta(QStringLiteral("unlinked"), QStringLiteral("1"));
            co_return;
        }
        co_await loadNow();
    } catch (...) {
        fail(std::current_exception());
    }
}

void TillsBodyController::signIn()
{
    // Failures end up in the error line inside the body.
    signInNow();
}

QFuture<void> TillsBodyController::signInNow()
{
    bool signedIn = false;
    try {
        signedIn = co_await _services.signIn();
    } catch (...) {
    }
    // Boots again instead of just loading, since only bootNow() reads the stored token into
    // _ownerToken. A cancelled or failed sign-in changes nothing.
    if (signedIn)
        co_await bootNow();
}

} // namespace varnoq
