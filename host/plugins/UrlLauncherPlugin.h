#pragma once

#include "NativePlugin.h"

#include <QUrl>

namespace varnoq::host {

// URL launcher. The application never calls it; a link it is handed (from a
// server reply, say) opens in the browser only when it is a web address.
class UrlLauncherPlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit UrlLauncherPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new UrlLauncherPlugin(engine); }

    // Opens an https or http address with a host in the user's browser. Any
    // other scheme (file, javascript, a custom handler, an app protocol...)
    // or an address that does not parse is refused with false, untouched.
    Q_INVOKABLE bool launch(const QString& url);

    // Whether `launch` would hand the address on.
    static bool isWebAddress(const QUrl& url);
};

} // namespace varnoq::host
