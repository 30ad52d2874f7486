/*
 * Mirrors container values into a property map that QML can bind to. expose() follows a provider
 * and inserts each new value under the name from qmlName(), after a converter has decided what
 * loading, failed and empty values look like. exposeSettable() also stores a setter by that name,
 * and updateValue() looks it up when QML assigns the property. A write therefore goes to the
 * container first and returns through the follower.
 */
#include "ContainerValues.h"

#include "container/Providers.h"
#include "core/BusinessMode.h"

namespace varnoq {

namespace {

template <class T>
QVariant plain(const T& value)
{
    return QVariant::fromValue(value);
}

// An invalid QVariant is undefined in QML. A value that carries an error is hidden as well, even
// if it still holds an earlier result.
template <class T>
QVariant settled(const AsyncValue<T>& value)
{
    if (!value.hasValue() || value.hasError())
        return QVariant();
    return QVariant::fromValue(*value.value);
}

// Keeps three states apart: loading or failed gives undefined, loaded without a text gives null,
// and a loaded "abc" gives "abc".
QVariant settledText(const AsyncValue<std::optional<QString>>& value)
{
    if (!value.hasValue() || value.hasError())
        return QVariant();
    // An absent text is null in QML, a value that has loaded as "none".
    return *value.value ? QVariant(**value.value) : QVariant::fromValue(nullptr);
}

} // namespace

// Passing this to the base constructor registers the derived type, which classes derived from
// QQmlPropertyMap need for their own members to be usable from QML.
ContainerValues::ContainerValues(Container& container, QObject* parent)
    : QQmlPropertyMap(this, parent), _container(container)
{
    expose<bool>(demoModeProvider, plain<bool>);
    // The enum goes out as its name, so QML compares texts and not numbers.
    expose<BusinessMode>(businessModeProvider, [](const BusinessMode& m) { return QVariant(nameOf(m)); });
    expose<QColor>(brandColorProvider, plain<QColor>);
    expose<bool>(tillLockedProvider, plain<bool>);
    expose<bool>(canViewProfitProvider, plain<bool>);
    expose<AsyncValue<qint64>>(pendingCountProvider, settled<qint64>);
    expose<AsyncValue<std::optional<QString>>>(lastSyncProvider, settledText);
    expose<AsyncValue<std::optional<QString>>>(brandColorHexProvider, settledText);
    expose<AsyncValue<std::optional<QString>>>(shopLogoNameProvider, settledText);
    expose<AsyncValue<std::optional<QString>>>(receiptLogoNameProvider, settledText);
    expose<AsyncValue<int>>(receiptColumnsProvider, settled<int>);
    expose<AsyncValue<std::optional<QString>>>(printerAddressProvider, settledText);
    expose<AsyncValue<std::optional<QString>>>(printerNameProvider, settledText);
    expose<AsyncValue<bool>>(autoPrintProvider, settled<bool>);
    expose<AsyncValue<int>>(lowStockThresholdProvider, settled<int>);
    expose<AsyncValue<bool>>(ownerPinPromptProvider, settled<bool>);
    expose<AsyncValue<std::optional<QString>>>(onboardedProvider, settledText);
    expose<AsyncValue<std::optional<QString>>>(bootstrapPendingProvider, settledText);
    expose<AsyncValue<std::optional<QString>>>(unlinkedProvider, settledText);
    expose<int>(historyLimitProvider, plain<int>);

    // toInt() gives 0 for input that is not a number, so such an assignment selects tab 0.
    exposeSettable<int>(activeShellTabProvider, [](const QVariant& v) { return v.toInt(); });
    exposeSettable<bool>(cartPanelOpenProvider, [](const QVariant& v) { return v.toBool(); });
    exposeSettable<bool>(sessionPageOpenProvider, [](const QVariant& v) { return v.toBool(); });
    exposeSettable<QVariant>(sessionAvatarFlightProvider, [](const QVariant& v) { return v; });
}

// Cuts the 8 letters of the suffix: "tillLockedProvider", 18 letters, becomes "tillLocked". A name
// without the suffix stays whole.
QString ContainerValues::qmlName(const ProviderBase& provider)
{
    QString name = provider.name();
    if (name.endsWith(QLatin1String("Provider")))
        name.chop(8);
    return name;
}

// The follower writes with insert(), which does not call updateValue(), so a change from the
// container never runs a setter and cannot loop.
template <class T>
void ContainerValues::expose(const Provider<T>& provider, std::function<QVariant(const T&)> toVariant)
{
    const QString name = qmlName(provider);
    try {
        _container.follow<T>(provider, this, [this, name, toVariant](const T& value) { insert(name, toVariant(value)); });
    } catch (const std::exception&) {
        // A container without this value (a reduced or test container):
        // QML reads undefined.
        insert(name, QVariant());
    }
}

// The setter keeps the provider's address, so a provider passed here must outlive this object.
template <class T>
void ContainerValues::exposeSettable(const Provider<T>& provider, std::function<T(const QVariant&)> fromVariant)
{
    expose<T>(provider, plain<T>);
    _setters.insert(qmlName(provider), [this, &provider, fromVariant](const QVariant& input) {
        _container.set(provider, fromVariant(input));
    });
}

// QML's assignment stores whatever is returned here, not the input. For a name without a setter
// that is the current value, which undoes the assignment.
QVariant ContainerValues::updateValue(const QString& key, const QVariant& input)
{
    const auto setter = _setters.constFind(key);
    if (setter == _setters.constEnd())
        return value(key);
    (*setter)(input);
    // The container's answer, which its follower has already put in place.
    return value(key);
}

} // namespace varnoq
