#pragma once

#include "NativePlugin.h"

namespace varnoq::host {

// URL launcher. The application never calls it.
class UrlLauncherPlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit UrlLauncherPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new UrlLauncherPlugin(engine); }

    Q_INVOKABLE bool launch(const QString& url);
};

} // namespace varnoq::host
