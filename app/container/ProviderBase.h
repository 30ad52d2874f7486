#pragma once

#include "container/ValueKind.h"

#include <QString>
#include <QVariant>

#include <any>
#include <vector>

namespace varnoq {

class ValueRef;

// The declaration of one named value of the container: its name (ending in
// "Provider"), its kind and how it is made. Declarations are global
// constants; each container keeps its own instance of every value.
class ProviderBase {
public:
    ProviderBase(const char* name, ValueKind kind, bool transient);
    virtual ~ProviderBase();
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const QString& name() const { return _name; }
    ValueKind kind() const { return _kind; }
    // Discarded as soon as nothing follows it.
    bool isTransient() const { return _transient; }

    // Makes the value (type-erased; Provider<T> holds the typed form).
    virtual std::any make(ValueRef& ref) const = 0;
    // Whether two values are the same, so that replacing one with the other
    // notifies nobody. Values without == are never the same.
    virtual bool same(const std::any& a, const std::any& b) const = 0;
    // The value as QML sees it; an invalid variant when it has no QML form.
    virtual QVariant toVariant(const std::any& value) const = 0;

    // Every declaration by name (for QML, which names values by text).
    static const ProviderBase* byName(const QString& name);
    static std::vector<const ProviderBase*> all();

private:
    QString _name;
    ValueKind _kind;
    bool _transient;
};

} // namespace varnoq
