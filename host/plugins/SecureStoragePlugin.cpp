/*
 * Names the credential storage plug-in and reports its backend as a fixed text, without probing
 * anything.
 */
#include "SecureStoragePlugin.h"

#include "../../platform/UiEngine.h"

namespace varnoq::host {

SecureStoragePlugin::SecureStoragePlugin(QObject* engine)
    : NativePlugin(platform::kSecureStoragePlugin, engine)
{
}

QString SecureStoragePlugin::backend() const
{
    return QStringLiteral("qtkeychain");
}

} // namespace varnoq::host
