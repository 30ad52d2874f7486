#pragma once

#include "container/Container.h"

#include <QHash>
#include <QQmlPropertyMap>

#include <functional>

namespace varnoq {

// The container's values that QML may bind to directly, as one object with a
// property (and its change signal) per value, named as the container names
// it ("demoModeProvider" is `demoMode`). Each value is followed from the
// moment this object exists; a value still loading, failed, or absent from
// the container reads as undefined. The settable ones (the active tab, the
// cart panel, the session page, the avatar flight) are written back to the
// container when QML assigns them; QML's assignment to any other property is
// refused and the property keeps the container's value.
class ContainerValues : public QQmlPropertyMap {
    Q_OBJECT

public:
    explicit ContainerValues(Container& container, QObject* parent = nullptr);

    // The name QML sees for a container value ("…Provider" dropped).
    static QString qmlName(const ProviderBase& provider);

protected:
    QVariant updateValue(const QString& key, const QVariant& input) override;

private:
    template <class T>
    void expose(const Provider<T>& provider, std::function<QVariant(const T&)> toVariant);
    template <class T>
    void exposeSettable(const Provider<T>& provider, std::function<T(const QVariant&)> fromVariant);

    Container& _container;
    QHash<QString, std::function<void(const QVariant&)>> _setters;
};

} // namespace varnoq
