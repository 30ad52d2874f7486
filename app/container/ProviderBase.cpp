/*
 * Keeps a process-wide table from value name to declaration, filled by the constructor and read by
 * the lookups.
 */
#include "container/ProviderBase.h"

#include <QHash>

namespace varnoq {

namespace {

QHash<QString, const ProviderBase*>& registry()
{
    // Built on first use, so global declarations can register during static initialization in
    // whatever order they run.
    static QHash<QString, const ProviderBase*> providers;
    return providers;
}

} // namespace

ProviderBase::ProviderBase(const char* name, ValueKind kind, bool transient)
    : _name(QString::fromLatin1(name))
    , _kind(kind)
    , _transient(transient)
{
    registry().insert(_name, this);
}

ProviderBase::~ProviderBase()
{
    auto& providers = registry();
    auto it = providers.find(_name);
    // A later declaration of the same name replaces the entry, so an earlier one must not remove
    // it.
    if (it != providers.end() && it.value() == this)
        providers.erase(it);
}

const ProviderBase* ProviderBase::byName(const QString& name)
{
    return registry().value(name, nullptr);
}

std::vector<const ProviderBase*> ProviderBase::all()
{
    const auto& providers = registry();
    return std::vector<const ProviderBase*>(providers.cbegin(), providers.cend());
}

} // namespace varnoq
