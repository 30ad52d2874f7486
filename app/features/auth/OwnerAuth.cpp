/*
 * Opens the two sign-in surfaces through the host and settles the device's till name. Each surface
 * gets a fresh controller, and its continuation hands the controller back to the host for release
 * and turns the closing value into a typed answer. The sheet's controller also gets a callback
 * that opens the reset page on the same host. Continuations given the application object run on
 * its thread.
 */
#include "features/auth/OwnerAuth.h"

#include "core/TillNames.h"
#include "data/db/PosDao.h"
#include "data/db/SystemDao.h"
#include "features/auth/OwnerAuthSheetController.h"
#include "features/auth/PasswordResetController.h"

#include <QCoreApplication>
#include <QPointer>

namespace varnoq {

QUrl signInQml(const QString& file)
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/auth/qml/") + file);
}

QFuture<bool> showPasswordReset(SheetHost& host, const SignInServices& services)
{
    auto* controller = new PasswordResetController(services);
    return host.showPage(signInQml(QStringLiteral("PasswordResetScreen.qml")), controller)
        .then(QCoreApplication::instance(), [hostPtr = &host, controller](QFuture<QVariant> done) {
            hostPtr->release(controller);
            try {
                // Reading the result rethrows a failure stored in the future, which then counts as
                // no reset.
                return done.result().toBool();
            } catch (...) {
                return false;
            }
        });
}

QFuture<std::optional<VerifyResult>> showOwnerAuthSheet(SheetHost& host, const SignInServices& services)
{
    SheetHost* hostPtr = &host;
    // The callback runs later, so it holds the host by pointer and its own copy of the services;
    // the host must outlive the sheet.
    auto* controller
        = new OwnerAuthSheetController(services, [hostPtr, services] { return showPasswordReset(*hostPtr, services); });
    return host.showSheet(signInQml(QStringLiteral("OwnerAuthSheet.qml")), controller)
        .then(QCoreApplication::instance(), [hostPtr, controller](QFuture<QVariant> done) -> std::optional<VerifyResult> {
            // A sign-in still running goes on without the sheet; it reports
            // to nobody and stores no token, which no caller has checked.
            controller->form()->close();
            hostPtr->release(controller);
            QVariant result;
            try {
                result = done.result();
            } catch (...) {
                return std::nullopt;
            }
            // The value is the owner token as text; closing without one, or with an empty one,
            // gives no result.
            if (!result.isValid() || result.toString().isEmpty())
                return std::nullopt;
            return VerifyResult{result.toString()};
        });
}

QFuture<QString> ensureTillName(const AppLocalizations& strings, const SystemDao& system, const PosDao& dao,
    double windowWidth)
{
    // The strings are kept by address, so the caller must keep them alive until the future ends;
    // the two DAOs are copied into the chain.
    const auto strings_ = &strings;
    return system.tillName()
        .then(QCoreApplication::instance(),
            [strings_, system, dao, windowWidth](const std::optional<QString>& own) -> QFuture<QString> {
                const QString trimmed = own.value_or(QString()).trimmed();
                // A name already held in the system entries ends the search here, with nothing
                // written.
                if (!trimmed.isEmpty())
                    return QtFuture::makeReadyFuture(trimmed);
                return dao.readMeta(QStringLiteral("tillName"))
                    .then(QCoreApplication::instance(),
                        [strings_, windowWidth](const std::optional<QString>& stored) -> QFuture<QString> {
                            const QString name = stored.value_or(QString()).trimmed();
                            if (!name.isEmpty())
                                return QtFuture::makeReadyFuture(name);
                            return suggestedTillName(*strings_, windowWidth);
                        })
                    .unwrap()
                    .then(QCoreApplication::instance(),
                        [system](const QString& chosen) {
                            return system.writeTillName(chosen).then([chosen] { return chosen; });
                        })
                    .unwrap();
            })
        .unwrap();
}

} // namespace varnoq
