/*
 * Records on a value's container node what its making asks for: close actions, a context object
 * and a controller.
 */
#include "container/ValueRef.h"

#include "container/Container.h"

namespace varnoq {

ValueRef::ValueRef(Container& container, ContainerNode& node)
    : _container(container)
    , _node(node)
{
}

void ValueRef::onClose(std::function<void()> action)
{
    _node.closeActions.push_back(std::move(action));
}

QObject* ValueRef::context() const
{
    // Created on the first request and shared by later ones.
    if (!_node.context)
        _node.context = std::make_unique<QObject>();
    return _node.context.get();
}

void ValueRef::setController(QObject* controller)
{
    _node.controller = controller;
}

} // namespace varnoq
