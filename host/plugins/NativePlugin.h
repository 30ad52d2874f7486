#pragma once

#include <QObject>
#include <QVariant>

namespace varnoq::host {

// Base of the native plug-ins: each is an object of the engine, named after
// the plug-in, that the application looks up by that name.
class NativePlugin : public QObject {
    Q_OBJECT
public:
    NativePlugin(const char* name, QObject* engine)
        : QObject(engine)
    {
        setObjectName(QString::fromLatin1(name));
        setProperty("varnoqPlugin", true);
    }
};

} // namespace varnoq::host
