/*
 * Chains the owner's sign-in, the store check and the PIN sheet into futures that screens can wait
 * on. signInAsStoreOwner is the common base: a first setup runs it before opening the sheet, and
 * resetOwnerPin runs it and then opens the sheet in changing mode, which does not ask for a second
 * sign-in. The asking screen can close during any wait, so the steps carry a guard for its host
 * and look at it again before using it. The services are copied into the steps for the same
 * reason.
 */
#include "features/session/OwnerPinSetup.h"

#include "core/LocalizedError.h"
#include "data/session/SessionApi.h"
#include "data/session/TokenStore.h"
#include "features/auth/OwnerAuth.h"
#include "features/session/OwnerPinSetupController.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QTimer>

namespace varnoq {

namespace {

// The context for the continuations. It outlives the screens, so a chain is not cancelled when the
// screen that began it closes.
QObject* app()
{
    return QCoreApplication::instance();
}

// Puts the owner token of before the sign-in back, tells why, answers false.
QFuture<bool> refuseOwner(SheetHostGuard host, const OwnerPinServices& services, const std::optional<QString>& previous,
    const QString& line)
{
    TokenStore& tokens = services.signIn.tokenStore();
    QFuture<void> restored = previous ? tokens.writeOwnerToken(*previous) : tokens.deleteOwnerToken();
    // Copied out because `services` is only a reference and may be gone when the continuation
    // runs.
    const auto accountChanged = services.signIn.accountChanged;
    // Takes the future itself rather than its value, so that it also runs when restoring the token
    // failed. waitForFinished rethrows that failure, which is swallowed here so that the account
    // notice and the message still go out.
    return restored.then(app(), [host, line, accountChanged](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
        }
        if (accountChanged)
            accountChanged();
        // With the host gone or no longer mounted the message is dropped, but the answer is still
        // false.
        if (SheetHost* shown = host.get(); shown && shown->mounted())
            shown->showSnackBar(line, true);
        return false;
    });
}

} // namespace

QUrl sessionQml(const QString& file)
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/session/qml/") + file);
}

QFuture<bool> signInAsStoreOwner(SheetHost& host, const OwnerPinServices& services)
{
    // The asking screen may close during any wait: its host is then gone.
    const SheetHostGuard hostPtr(host);
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    // The old token has to be read before the sign-in sheet opens, because refuseOwner needs it to
    // undo the sign-in.
    return services.signIn.tokenStore()
        .readOwnerToken()
        .then(app(),
            [hostPtr, services](const std::optional<QString>& previous) -> QFuture<std::pair<std::optional<QString>, std::optional<QString>>> {
                SheetHost* shown = hostPtr.get();
                // No sign-in took place, so an empty second value ends the chain with false and
                // there is nothing to put back.
                if (!shown)
                    return QtFuture::makeReadyFuture(std::make_pair(previous, std::optional<QString>()));
                return showOwnerAuthSheet(*shown, services.signIn)
                    .then(app(), [previous](const std::optional<VerifyResult>& signedIn) {
                        // First the token from before, then the new one, which is empty when the
                        // sheet closed without a sign-in.
                        return std::make_pair(previous,
                            signedIn ? std::optional<QString>(signedIn->token) : std::optional<QString>());
                    });
            })
        .unwrap()
        .then(app(),
            [hostPtr, services, strings](
                const std::pair<std::optional<QString>, std::optional<QString>>& tokens) -> QFuture<bool> {
                const auto& [previous, token] = tokens;
                // A sign-in that was given up is not a refusal: no message is shown and no token
                // is touched.
                if (!token)
                    return QtFuture::makeReadyFuture(false);
                const PosDao dao = services.dao();
                const QString newToken = *token;
                // From here on a new sign-in exists, so each way out other than success goes
                // through refuseOwner.
                return dao.readMeta(QStringLiteral("storeId"))
                    .then(app(),
                        [hostPtr, services, strings, previous, newToken](
                            QFuture<std::optional<QString>> read) -> QFuture<bool> {
                            std::optional<QString> storeId;
                            try {
                                // result() rethrows a failed read, which becomes a readable line
                                // in the handler.
                                storeId = read.result();
                            } catch (...) {
                                return refuseOwner(hostPtr, services, previous,
                                    localizedError(*strings, std::current_exception()));
                            }
                            // Without a cloud id there is nothing to compare the account's stores
                            // with, so the owner is refused.
                            if (!storeId || storeId->isEmpty())
                                return refuseOwner(hostPtr, services, previous, strings->errorGeneric());
                            const QString cloudId = *storeId;
                            // Asks with the token just received, so the list belongs to the
                            // account that signed in now.
                            return services.signIn.sessionApi()
                                .accountStores(newToken)
                                .then(app(),
                                    [hostPtr, services, strings, previous, cloudId](
                                        QFuture<std::vector<AccountStore>> listed) -> QFuture<bool> {
                                        std::vector<AccountStore> stores;
                                        try {
                                            stores = listed.result();
                                        } catch (...) {
                                            return refuseOwner(hostPtr, services, previous,
                                                localizedError(*strings, std::current_exception()));
                                        }
                                        for (const AccountStore& store : stores) {
                                            // Both conditions must hold for the same entry. An
                                            // account that owns store A and is staff in store B is
                                            // refused on a till whose cloud id is B.
                                            if (store.id == cloudId && store.role == QStringLiteral("owner"))
                                                return QtFuture::makeReadyFuture(true);
                                        }
                                        // The list was read but no entry fits. Only this case
                                        // shows the not-owner line; failures before it show their
                                        // own error.
                                        return refuseOwner(hostPtr, services, previous, strings->ownerPinNotOwner());
                                    })
                                .unwrap();
                        })
                    .unwrap();
            })
        .unwrap();
}

QFuture<std::optional<bool>> showOwnerPinSetupSheet(SheetHost& host, const OwnerPinServices& services,
    bool changing, const std::optional<QString>& ownerName)
{
    const SheetHostGuard hostPtr(host);
    // Captures everything by value, since it may run at once or only after the sign-in, when the
    // caller's references are no longer valid.
    auto openSheet = [hostPtr, services, changing, ownerName]() -> QFuture<std::optional<bool>> {
        SheetHost* shown = hostPtr.get();
        if (!shown)
            return QtFuture::makeReadyFuture(std::optional<bool>());
        auto* controller = new OwnerPinSetupController(services, changing, ownerName);
        // The continuation takes the future rather than the value, so the controller is also
        // disposed of when the sheet ended with an error.
        return shown->showSheet(sessionQml(QStringLiteral("OwnerPinSetupSheet.qml")), controller)
            .then(app(), [hostPtr, controller](QFuture<QVariant> done) -> std::optional<bool> {
                // A living host takes the controller back through release; otherwise it is deleted
                // here after a delay.
                if (SheetHost* h = hostPtr.get())
                    h->release(controller);
                else // the host went with its screen; the sheet may still slide away
                    QTimer::singleShot(1000, controller, &QObject::deleteLater);
                try {
                    const QVariant result = done.result();
                    // Closing without a save, false and an error all become none, so callers get
                    // either true or none.
                    if (result.isValid() && result.toBool())
                        return true;
                } catch (...) {
                }
                return std::nullopt;
            });
    };
    // Changing needs no sign-in here. resetOwnerPin relies on this, having done the sign-in
    // itself.
    if (changing)
        return openSheet();
    return signInAsStoreOwner(host, services)
        .then(app(),
            [hostPtr, openSheet](bool owner) -> QFuture<std::optional<bool>> {
                // The sign-in may have taken long, so the screen is checked again before a second
                // sheet opens over it.
                if (!owner || !hostPtr.get() || !hostPtr.get()->mounted())
                    return QtFuture::makeReadyFuture(std::optional<bool>());
                return openSheet();
            })
        .unwrap();
}

QFuture<bool> resetOwnerPin(SheetHost& host, const OwnerPinServices& services, const std::optional<QString>& ownerName)
{
    const SheetHostGuard hostPtr(host);
    return signInAsStoreOwner(host, services)
        .then(app(),
            [hostPtr, services, ownerName](bool owner) -> QFuture<bool> {
                SheetHost* shown = hostPtr.get();
                if (!owner || !shown || !shown->mounted())
                    return QtFuture::makeReadyFuture(false);
                // Passing true for `changing` skips another sign-in and keeps the given owner
                // name. None, meaning the sheet closed without a save, is turned into false.
                return showOwnerPinSetupSheet(*shown, services, true, ownerName)
                    .then(app(), [](const std::optional<bool>& saved) { return saved.value_or(false); });
            })
        .unwrap();
}

} // namespace varnoq
