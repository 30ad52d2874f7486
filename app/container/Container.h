#pragma once

#include "container/ContainerError.h"
#include "container/ContainerNode.h"
#include "container/Provider.h"
#include "container/ValueRef.h"

#include <QObject>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace varnoq {

// The registry of named values that a root and its screens share. It makes
// each value on first use, keeps it, makes it again (after running the old
// one's close actions) when a value that it follows changes, and runs every
// close action when it is destroyed. Lives on the UI thread.
//
// Operations: read once (read), follow (follow: a callback now and after
// every change), listen (previous and new value on every change), select
// (only when a function of the value changes), set a settable value,
// invalidate a value so that it is made again, and supply a value when the
// container is built.
class Container : public QObject {
    Q_OBJECT

public:
    explicit Container(QObject* parent = nullptr);
    ~Container() override;

    // Gives a supplied value. Call before anything reads it.
    template <class T>
    void supply(const Provider<T>& provider, T value)
    {
        ContainerNode& n = node(provider);
        n.value = std::any(std::move(value));
        n.supplied = true;
        n.made = true;
        n.error = nullptr;
    }

    // The current value, made now when it does not exist yet. The reference
    // stays valid until the value changes. Throws what making it threw.
    template <class T>
    const T& read(const Provider<T>& provider)
    {
        return *std::any_cast<T>(&ensure(provider).value);
    }

    // Replaces a settable (or any) value; followers hear of it unless the
    // new value is the same as the old.
    template <class T>
    void set(const Provider<T>& provider, T value)
    {
        ensure(provider);
        replace(node(provider), std::any(std::move(value)));
    }

    // Makes the value again now when it exists (a deferred value reruns).
    void invalidate(const ProviderBase& provider);

    // Calls fn(previous, next) after every change, for as long as context
    // lives or until unlisten. Makes the value.
    template <class T>
    int listen(const Provider<T>& provider, QObject* context, std::function<void(const T&, const T&)> fn)
    {
        ensure(provider);
        return addListener(node(provider), context, [fn = std::move(fn)](const std::any& a, const std::any& b) {
            const T* previous = std::any_cast<T>(&a);
            const T* next = std::any_cast<T>(&b);
            if (previous && next)
                fn(*previous, *next);
        });
    }

    // Calls fn with the current value now and with every later one.
    template <class T>
    int follow(const Provider<T>& provider, QObject* context, std::function<void(const T&)> fn)
    {
        const T& current = read(provider);
        const int id = listen<T>(provider, context, [fn](const T&, const T& next) { fn(next); });
        fn(current);
        return id;
    }

    // Calls fn with selector(value) now and whenever that part changes.
    template <class T, class R>
    int select(const Provider<T>& provider, QObject* context, std::function<R(const T&)> selector,
               std::function<void(const R&)> fn)
    {
        auto last = std::make_shared<R>(selector(read(provider)));
        const int id = listen<T>(provider, context, [selector, fn, last](const T&, const T& next) {
            R part = selector(next);
            if (part == *last)
                return;
            *last = part;
            fn(part);
        });
        fn(*last);
        return id;
    }

    void unlisten(const ProviderBase& provider, int id);

    // Whether the value exists (has been made and not dropped).
    bool isMade(const ProviderBase& provider) const;
    // How many times the value has been made in this container.
    int timesMade(const ProviderBase& provider) const;
    // Values and listeners that follow it.
    int followerCount(const ProviderBase& provider) const;

    // The controller object of a controller value, made when needed.
    template <class C>
    C* controllerOf(const ProviderBase& provider)
    {
        return qobject_cast<C*>(ensure(provider).controller.data());
    }

    // The value's current form, type-erased (QML's view of the container).
    const std::any& valueOf(const ProviderBase& provider) { return ensure(provider).value; }

    // Internal, for ValueRef.
    ContainerNode& ensure(const ProviderBase& provider);
    ContainerNode& ensureFollowed(ContainerNode& follower, const ProviderBase& provider);
    void replaceFrom(ContainerNode& n, quint64 generation, std::any value);

signals:
    // Any value changed (name of the value); QML's view listens to it.
    void valueChanged(const QString& name);

private:
    ContainerNode& node(const ProviderBase& provider);
    void make(ContainerNode& n);
    void refresh(ContainerNode& n);
    void teardown(ContainerNode& n);
    void replace(ContainerNode& n, std::any value);
    void changed(ContainerNode& n, const std::any& previous);
    void remake(ContainerNode& n);
    void dropIfUnfollowed(ContainerNode& n);
    int addListener(ContainerNode& n, QObject* context, std::function<void(const std::any&, const std::any&)> fn);

    std::unordered_map<const ProviderBase*, std::unique_ptr<ContainerNode>> _nodes;
    // Made values in the order they were made; closed in reverse.
    std::vector<ContainerNode*> _order;
    int _nextListener = 1;
    bool _destroying = false;
};

template <class T>
const T& ValueRef::watch(const Provider<T>& provider)
{
    return *std::any_cast<T>(&_container.ensureFollowed(_node, provider).value);
}

template <class T>
const T& ValueRef::read(const Provider<T>& provider)
{
    return _container.read(provider);
}

template <class T>
std::function<void(T)> ValueRef::setter() const
{
    QPointer<Container> container(&_container);
    ContainerNode* n = &_node;
    const quint64 generation = n->generation;
    return [container, n, generation](T value) {
        if (container)
            container->replaceFrom(*n, generation, std::any(std::move(value)));
    };
}

} // namespace varnoq
