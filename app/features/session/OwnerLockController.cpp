/*
 * Checks a typed owner PIN against the stored lock and closes the sheet with true when it matches.
 * The QML reads the fields, and a single stateChanged signal covers them all. While a check runs,
 * `_busy` makes the pad, a second unlock and the forgotten-PIN path do nothing. Database work runs
 * on copied values, and its results are brought back to the sheet through whileAlive.
 */
#include "features/session/OwnerLockController.h"

#include "features/auth/WhileAlive.h"
#include "core/PinVerifier.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QDebug>

namespace varnoq {

OwnerLockController::OwnerLockController(OwnerPinServices services,
    std::function<QFuture<bool>(const std::optional<QString>&)> resetOwnerPin, QObject* parent)
    : SheetController(parent)
    , _services(std::move(services))
    , _resetOwnerPin(std::move(resetOwnerPin))
{
}

QVariantMap OwnerLockController::text() const
{
    const auto s = lookupAppLocalizations(QStringLiteral("id"));
    return {
        {QStringLiteral("title"), s->ownerLockTitle()},
        {QStringLiteral("missing"), s->ownerLockMissing()},
        {QStringLiteral("intro"), s->ownerLockIntro()},
        {QStringLiteral("label"), s->ownerPinLabel()},
        {QStringLiteral("hint"), s->ownerPinHint()},
        {QStringLiteral("forgot"), s->ownerLockForgot()},
    };
}

void OwnerLockController::load()
{
    whileAlive(_services.dao().ownerLockOnce(), this, [this](QFuture<std::optional<OwnerLockRow>> done) {
        try {
            // result() rethrows a failed read. The handler returns before `_loaded` is set, so a
            // failure is not shown as a missing lock.
            _hasLock = done.result().has_value();
        } catch (const std::exception& error) {
            qCritical("reading the owner lock failed: %s", error.what());
            return;
        }
        _loaded = true;
        emit stateChanged();
    });
}

void OwnerLockController::padChanged(const QString& value)
{
    // Input during a check is dropped, so the shown PIN stays the one being checked.
    if (_busy)
        return;
    _pin = value;
    _error.reset();
    emit stateChanged();
}

void OwnerLockController::unlock(const QString& pin)
{
    if (_busy)
        return;
    _busy = true;
    _error.reset();
    emit stateChanged();
    // The steps below capture this copy and the PIN, not the sheet, so they do not depend on it
    // staying open.
    const PosDao dao = _services.dao();
    QFuture<bool> matched = dao.ownerLockOnce()
                                .then(QCoreApplication::instance(),
                                    [dao, pin](const std::optional<OwnerLockRow>& lock) {
                                        // The store id is read as well because the verifier is
                                        // made from the store id and the PIN together, as
                                        // OwnerPinSetupController does when saving.
                                        return dao.readMeta(QStringLiteral("storeId"))
                                            .then([lock, pin](const std::optional<QString>& storeId) {
                                                // Without a lock the result is false, the same as
                                                // for a wrong PIN.
                                                return lock
                                                    && pinMatches(lock->pinVerifier, storeId.value_or(QString()), pin);
                                            });
                                    })
                                .unwrap();
    whileAlive(matched, this, [this](QFuture<bool> done) {
        bool ok = false;
        try {
            ok = done.result();
        } catch (const std::exception& error) {
            // Left to the error recorder; the sheet stays.
            qCritical("owner lock check failed: %s", error.what());
            // The flag has to be cleared on this path too, or the pad would stay blocked.
            _busy = false;
            emit stateChanged();
            return;
        }
        _busy = false;
        if (ok) {
            emit stateChanged();
            emit closeRequested(true);
            return;
        }
        // The pad is emptied and the error set before the one signal, so the QML sees both changes
        // together.
        _pin.clear();
        _error = lookupAppLocalizations(QStringLiteral("id"))->sessionWrongOwnerPin();
        emit stateChanged();
    });
}

void OwnerLockController::forgot()
{
    if (_busy || !_resetOwnerPin)
        return;
    // A copy, so that the step after the database read does not reach into the sheet.
    auto reset = _resetOwnerPin;
    auto saved = _services.dao()
                     .ownerLockOnce()
                     .then(QCoreApplication::instance(),
                         [reset](const std::optional<OwnerLockRow>& lock) {
                             return reset(lock ? std::optional<QString>(lock->ownerName) : std::nullopt);
                         })
                     .unwrap();
    whileAlive(saved, this, [this](QFuture<bool> done) {
        try {
            // Only true closes the sheet; after false or a failure the owner can go on typing a
            // PIN.
            if (done.result())
                emit closeRequested(true);
        } catch (...) {
        }
    });
}

} // namespace varnoq
