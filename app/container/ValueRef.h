#pragma once

#include "container/Provider.h"

#include <QObject>

#include <any>
#include <functional>
#include <memory>

namespace varnoq {

class Container;
struct ContainerNode;

// What a value is given while it is made: it follows other values through
// it, registers close actions and, for streams and controllers, replaces its
// own value later. A reference belongs to one making of the value: after the
// value is made again or dropped, its context object is gone and its setter
// does nothing.
class ValueRef {
public:
    ValueRef(Container& container, ContainerNode& node);

    Container& container() const { return _container; }

    // Reads a value and makes this one again whenever it changes.
    template <class T>
    const T& watch(const Provider<T>& provider);
    // Reads a value once, without following it.
    template <class T>
    const T& read(const Provider<T>& provider);

    // Runs when this making of the value is replaced or dropped.
    void onClose(std::function<void()> action);

    // A QObject that lives exactly as long as this making of the value:
    // connections and future continuations made with it stop by themselves.
    QObject* context() const;

    // The value this one had before it was made again (empty the first time).
    template <class T>
    const T* previous() const
    {
        return std::any_cast<T>(&_previous);
    }
    void setPrevious(std::any previous) { _previous = std::move(previous); }

    // Replaces this value later (a stream's next event, a controller's new
    // state); ignored once this making of the value is gone.
    template <class T>
    std::function<void(T)> setter() const;

    // The controller object of a controller value (owned by the value).
    void setController(QObject* controller);

private:
    Container& _container;
    ContainerNode& _node;
    std::any _previous;
};

} // namespace varnoq
