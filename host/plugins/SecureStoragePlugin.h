#pragma once

#include "NativePlugin.h"

namespace varnoq::host {

// Secure credential storage: texts by key in the user's keychain.
class SecureStoragePlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit SecureStoragePlugin(QObject* engine);
    static void registerWith(QObject* engine) { new SecureStoragePlugin(engine); }

    Q_INVOKABLE QString backend() const;
};

} // namespace varnoq::host
