#pragma once

#include "container/Comparable.h"
#include "container/ProviderBase.h"

#include <concepts>
#include <functional>
#include <utility>

namespace varnoq {

// A value of type T declared under a name. `make` builds it from the
// reference it is given, through which it follows other values and
// registers its close actions.
//
//   const Provider<int> answerProvider("answerProvider", ValueKind::Computed,
//       [](ValueRef& ref) { return ref.watch(baseProvider) * 2; });
template <class T>
class Provider : public ProviderBase {
public:
    using Make = std::function<T(ValueRef&)>;
    using ToVariant = std::function<QVariant(const T&)>;

    struct Options {
        bool transient = false;
        ToVariant toVariant;
    };

    Provider(const char* name, ValueKind kind, Make make, Options options = {})
        : ProviderBase(name, kind, options.transient)
        , _make(std::move(make))
        , _toVariant(std::move(options.toVariant))
    {
    }

    std::any make(ValueRef& ref) const override { return std::any(_make(ref)); }

    bool same(const std::any& a, const std::any& b) const override
    {
        if constexpr (comparable<T>) {
            const T* x = std::any_cast<T>(&a);
            const T* y = std::any_cast<T>(&b);
            return x && y && *x == *y;
        } else {
            return false;
        }
    }

    QVariant toVariant(const std::any& value) const override
    {
        const T* v = std::any_cast<T>(&value);
        if (!v)
            return {};
        if (_toVariant)
            return _toVariant(*v);
        if constexpr (std::is_constructible_v<QVariant, T>)
            return QVariant(*v);
        else
            return {};
    }

private:
    Make _make;
    ToVariant _toVariant;
};

} // namespace varnoq
