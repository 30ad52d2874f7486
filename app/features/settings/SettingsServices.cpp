/*
 * Binds the settings screens to the application's container as a set of callables, so a controller
 * can work without knowing the container itself. Most entries ask the container again on each
 * call, while the PIN services and the strings are taken once when the set is built. Sheets are
 * shown over a host that the caller passes in, and their answers come back as futures whose
 * continuations run on the application object's thread. The helpers below scan one code, pick an
 * image file and check the picked file's content.
 */
#include "features/settings/SettingsServices.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "container/StoreSessionController.h"
#include "data/db/DataFormatException.h"
#include "data/images/PhotoEncoder.h"
#include "data/images/PictureDecoder.h"
#include "data/session/SessionApi.h"
#include "features/auth/OwnerAuth.h"
#include "features/auth/SheetHost.h"
#include "features/session/AccessGateProvider.h"
#include "features/session/OwnerPinSetup.h"
#include "features/session/SessionAccessGate.h"
#include "features/session/SessionContainerServices.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include "../../../platform/UiEngine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace varnoq {

namespace {

// The receipt logo's bytes: the receipt slot's file, else the shop slot's.
QFuture<std::optional<QByteArray>> receiptLogoBytes(PosDao dao, std::shared_ptr<LogoStore> store)
{
    // Used as the context of both continuations, so they run on the application object's thread
    // whichever thread finishes the read.
    QObject* ui = QCoreApplication::instance();
    return dao.readMeta(QStringLiteral("receiptLogo"))
        .then(ui,
              [dao](const std::optional<QString>& receipt) -> QFuture<std::optional<QString>> {
                  // An empty name counts as unset, the same as a missing one: receiptLogo "" with
                  // shopLogo "a.png" gives the bytes of a.png.
                  if (receipt && !receipt->isEmpty())
                      return QtFuture::makeReadyFuture(receipt);
                  return dao.readMeta(QStringLiteral("shopLogo"));
              })
        .unwrap()
        .then(ui, [store](const std::optional<QString>& name) { return store->bytes(name); })
        .unwrap();
}

} // namespace

SettingsServices settingsServicesOf(Container& container, ShellTimers& timers)
{
    // The lambdas keep this bare pointer, and the timers are kept by address too, so both must
    // outlive the returned set and its copies.
    Container* c = &container;
    SettingsServices s;
    s.pin = ownerPinServicesOf(container);
    s.system = [c] { return c->read(systemDaoProvider); };
    s.logos = [c] { return c->read(logoManagerProvider); };
    s.logoStore = [c] { return c->read(logoStoreProvider); };
    s.gate = [c](SheetHost& host) { return c->read(accessGateProvider)(host); };
    s.ownerLockSheet = [c](SheetHost& host) {
        // Shared so that the continuation below can hold the gate until the sheet has answered.
        // Owned by this lambda alone, it would be destroyed on return, with the sheet still open.
        auto gate = std::make_shared<SessionAccessGate>(host, ownerPinServicesOf(*c), accessGateInputsOf(*c));
        return gate->showOwnerLockSheet().then(QCoreApplication::instance(),
                                               [gate](const std::optional<bool>& answer) { return answer; });
    };
    // Copied into the lambda by value. Capturing s by reference would leave it pointing at a local
    // that is gone once this function returns.
    const OwnerPinServices pin = s.pin;
    s.ownerPinSetup = [pin](SheetHost& host, bool changing, std::optional<QString> ownerName) {
        return showOwnerPinSetupSheet(host, pin, changing, ownerName);
    };
    s.strings = appStrings();
    s.pickImage = [] { return pickImageFile(); };
    s.scanCode = [](SheetHost& host) { return scanOneCode(host); };
    const SignInServices signIn = s.pin.signIn;
    s.ownerSignIn = [signIn](SheetHost& host) {
        return showOwnerAuthSheet(host, signIn).then(QCoreApplication::instance(),
            [](const std::optional<VerifyResult>& result) {
                // Only the token is passed on; a sheet closed without a result gives none.
                return result ? std::optional<QString>(result->token) : std::nullopt;
            });
    };
    s.accountStores = [c](const QString& token) { return c->read(sessionApiProvider)->accountStores(token); };
    s.releaseTill = [c](const QString& token) { return c->read(sessionApiProvider)->releaseTill(token); };
    s.resetTerminal = [c] {
        // Without a session controller the caller gets a finished future, so it can wait in the
        // same way in both cases.
        auto* session = c->controllerOf<StoreSessionController>(storeSessionProvider);
        return session ? session->resetTerminal() : QtFuture::makeReadyFuture();
    };
    s.receipts = [c] {
        ReceiptSources sources{c->read(daoProvider), c->read(systemDaoProvider)};
        // The logo callback holds the same dao as the rest of these sources, so logo and receipt
        // data come from one store. It keeps that dao for its lifetime; after a store swap, call
        // receipts again instead of reusing old sources.
        const PosDao dao = sources.dao;
        const auto store = c->read(logoStoreProvider);
        sources.logoBytes = [dao, store] { return receiptLogoBytes(dao, store); };
        return sources;
    };
    s.timers = &timers;
    return s;
}

QFuture<std::optional<QString>> scanOneCode(SheetHost& host)
{
    // The page is only a frame for the route; its controller answers nothing itself.
    auto* route = new SheetController();
    return host.showPage(QUrl(QStringLiteral("qrc:/varnoq/features/settings/qml/QrisScanPage.qml")), route)
        .then(QCoreApplication::instance(), [route](const QVariant& code) {
            // The route has no parent, so it is released here, once its answer has arrived.
            // Deletion waits for the event loop, which lets calls still running in the route
            // finish.
            route->deleteLater();
            // An invalid value, a null value and an empty text all end as none, so callers have
            // one case to test.
            const QString text = code.isValid() && !code.isNull() ? code.toString() : QString();
            return text.isEmpty() ? std::optional<QString>() : std::optional<QString>(text);
        });
}

QFuture<std::optional<QString>> pickImageFile()
{
    QObject* plugin = platform::plugin(platform::kFileSelectorPlugin);
    if (!plugin)
        return QtFuture::makeReadyFuture(std::optional<QString>());
    // The filter goes by file extension only; the content is checked later, in readPictureFile.
    const QVariantList groups{QVariantMap{
        {"label", appStrings()->setImageFiles()},
        {"extensions", QStringList{"png", "jpg", "jpeg", "webp"}},
    }};
    QString path;
    // The method is found by name at run time, so the compiler does not check the argument types
    // or their order against the plug-in. If the call fails, path stays empty and the result is
    // none, as after a cancel. The call returns with the path, so the future is already finished.
    QMetaObject::invokeMethod(plugin, "openFile", Q_RETURN_ARG(QString, path),
                              Q_ARG(QString, appStrings()->setPickImage()),
                              Q_ARG(QVariantList, groups), Q_ARG(QString, appStrings()->setPick()),
                              Q_ARG(QString, appStrings()->commonCancel()));
    return QtFuture::makeReadyFuture(path.isEmpty() ? std::optional<QString>() : std::optional<QString>(path));
}

QByteArray readPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataFormatException(appStrings()->setPhotoFailed());
    const QByteArray bytes = file.readAll();
    // Decoded as it will be stored (scaled while decoding, so a large photo
    // is no refusal); one cut short or damaged is refused.
    if (!PictureDecoder::decode(bytes, PhotoEncoder::maxSide))
        throw DataFormatException(appStrings()->setPhotoFailed());
    // The file's own bytes go back; the decoded picture served only as a check.
    return bytes;
}

} // namespace varnoq
