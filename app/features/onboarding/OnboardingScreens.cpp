/*
 * Ties three screen names to their QML files and to the factories that build their controllers.
 * Each name serves as the URL key, the factory key and the QML file's base name, so a rename has
 * to cover all of them.
 */
#include "features/onboarding/OnboardingScreens.h"

#include "features/auth/OwnerAuth.h"
#include "features/auth/QmlSheetHost.h"
#include "features/onboarding/OnboardingController.h"
#include "features/onboarding/PrepareDataController.h"
#include "features/onboarding/ReconnectController.h"
#include "features/session/SessionContainerServices.h"
#include "features/shell/ShellRoot.h"

#include <QQuickItem>

namespace varnoq {

namespace {

QUrl onboardingQml(const char* file)
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/onboarding/qml/%1.qml").arg(QLatin1String(file)));
}

} // namespace

void registerOnboardingScreens(ShellRoot& shell)
{
    for (const char* name : {"OnboardingScreen", "PrepareDataScreen", "ReconnectScreen"})
        shell.setScreenUrl(QString::fromLatin1(name), onboardingQml(name));

    shell.setControllerFactory(QStringLiteral("OnboardingScreen"), [](ShellRoot& root, QObject* owner) -> QObject* {
        const SignInServices services = signInServicesOf(root.container());
        // The callback keeps this raw pointer, so the host must live as long as the controller can
        // call it; `services` is captured by value because the local ends with the factory call.
        // The cast gives null when `owner` is not a QQuickItem.
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner), owner);
        return new OnboardingController(root.container(), services,
            [host, services] { return showPasswordReset(*host, services); }, owner);
    });
    shell.setControllerFactory(QStringLiteral("PrepareDataScreen"), [](ShellRoot& root, QObject* owner) -> QObject* {
        return new PrepareDataController(root.container(), owner);
    });
    shell.setControllerFactory(QStringLiteral("ReconnectScreen"), [](ShellRoot& root, QObject* owner) -> QObject* {
        const SignInServices services = signInServicesOf(root.container());
        auto* host = new QmlSheetHost(qobject_cast<QQuickItem*>(owner), owner);
        // The sheet callback and `accountChanged` come from the same `services`.
        return new ReconnectController(root.container(),
            [host, services] { return showOwnerAuthSheet(*host, services); }, services.accountChanged, owner);
    });
}

} // namespace varnoq
