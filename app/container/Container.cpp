/*
 * Makes named values on demand, links them to the values they follow and passes changes along
 * those links. A read goes through ensure, which makes the value when needed; while it is being
 * made, its own watches go through ensureFollowed, which records the links. A change goes through
 * replace or invalidate to changed, which marks the followers dirty and remakes them in order.
 * Teardown has to run before a value is made again, because it ends the old making's close
 * actions, links and setters.
 */
#include "container/Container.h"

#include <algorithm>

namespace varnoq {

Container::Container(QObject* parent)
    : QObject(parent)
{
}

Container::~Container()
{
    // Stops teardown from dropping transient values, which would erase from _order while the loop
    // walks it.
    _destroying = true;
    // Close in the reverse order of making, so that a value closes before
    // the values it was made from.
    for (auto it = _order.rbegin(); it != _order.rend(); ++it)
        teardown(**it);
    _order.clear();
}

ContainerNode& Container::node(const ProviderBase& provider)
{
    // Nodes are held by pointer, so their addresses stay valid when the map grows; links, _order
    // and setters keep those addresses.
    auto& slot = _nodes[&provider];
    if (!slot) {
        slot = std::make_unique<ContainerNode>();
        slot->provider = &provider;
    }
    return *slot;
}

ContainerNode& Container::ensure(const ProviderBase& provider)
{
    ContainerNode& n = node(provider);
    refresh(n);
    if (!n.made)
        make(n);
    if (n.error)
        std::rethrow_exception(n.error);
    return n;
}

ContainerNode& Container::ensureFollowed(ContainerNode& follower, const ProviderBase& provider)
{
    ContainerNode& n = node(provider);
    refresh(n);
    if (!n.made)
        make(n);
    // The link is recorded before an error is rethrown, so a follower that failed because of this
    // value is made again once it changes.
    if (std::find(follower.follows.begin(), follower.follows.end(), &n) == follower.follows.end()) {
        follower.follows.push_back(&n);
        n.followers.insert(&follower);
    }
    if (n.error)
        std::rethrow_exception(n.error);
    return n;
}

void Container::refresh(ContainerNode& n)
{
    // A value read while a change is still on its way to it is made again
    // first, so that nobody sees its old form.
    if (n.made && n.dirty && !n.building) {
        n.dirty = false;
        remake(n);
    }
}

void Container::make(ContainerNode& n)
{
    if (n.supplied)
        return;
    if (n.provider->kind() == ValueKind::Supplied) {
        n.made = true;
        n.error = std::make_exception_ptr(ContainerError(n.provider->name() + QStringLiteral(" must be overridden")));
        return;
    }
    // Raised before the value is built, so setters taken during this making carry the new number.
    ++n.generation;
    ++n.timesMade;
    n.building = true;
    n.error = nullptr;
    ValueRef ref(*this, n);
    ref.setPrevious(n.value);
    try {
        // When making throws, the earlier value stays in the node, but ensure throws until a
        // making succeeds or the value is replaced.
        n.value = n.provider->make(ref);
    } catch (...) {
        n.error = std::current_exception();
    }
    n.building = false;
    n.made = true;
    // A remade value keeps its first place; a value made inside another's making is listed before
    // it.
    if (std::find(_order.begin(), _order.end(), &n) == _order.end())
        _order.push_back(&n);
}

void Container::teardown(ContainerNode& n)
{
    // Close actions first (they may still use the context), newest first.
    auto actions = std::move(n.closeActions);
    n.closeActions.clear();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
        }
    }
    n.context.reset();
    // A controller with a parent is left to that parent.
    if (n.controller && n.controller->parent() == nullptr)
        delete n.controller.data();
    n.controller = nullptr;
    ++n.generation;
    for (ContainerNode* followed : n.follows) {
        followed->followers.erase(&n);
        if (!_destroying)
            dropIfUnfollowed(*followed);
    }
    n.follows.clear();
}

void Container::replaceFrom(ContainerNode& n, quint64 generation, std::any value)
{
    // A setter taken at generation 1 is stale after a remake, since teardown raises the number to
    // 2 and make to 3.
    if (n.generation != generation || !n.made)
        return;
    if (n.building) {
        // A stream that answers while its value is being made: the value
        // is simply its first event.
        n.value = std::move(value);
        return;
    }
    replace(n, std::move(value));
}

void Container::replace(ContainerNode& n, std::any value)
{
    if (n.provider->same(n.value, value))
        return;
    std::any previous = std::move(n.value);
    n.value = std::move(value);
    n.error = nullptr;
    changed(n, previous);
}

void Container::changed(ContainerNode& origin, const std::any& previous)
{
    // Every made value that follows the origin, directly or not, in an order
    // where each comes after the values it follows (reverse post-order).
    std::vector<ContainerNode*> order;
    std::set<ContainerNode*> seen;
    // If B follows A, and C follows A and B, then C is pushed first, B next and A last; reversed,
    // B is remade before C, and C once.
    std::function<void(ContainerNode*)> visit = [&](ContainerNode* n) {
        for (ContainerNode* f : std::vector<ContainerNode*>(n->followers.begin(), n->followers.end())) {
            if (seen.insert(f).second)
                visit(f);
        }
        order.push_back(n);
    };
    visit(&origin);
    std::reverse(order.begin(), order.end());
    // Marked before the listeners run, so that a listener reading a follower gets it remade by
    // refresh.
    for (ContainerNode* n : order) {
        if (n != &origin)
            n->dirty = true;
    }

    // A copy, because a listener may add or remove listeners; the id check skips one removed
    // meanwhile.
    auto listeners = origin.listeners;
    for (auto& [id, fn] : listeners) {
        if (origin.listeners.count(id))
            fn(previous, origin.value);
    }
    emit valueChanged(origin.provider->name());

    for (ContainerNode* n : order) {
        // Not dirty means that a read has already remade it during this pass.
        if (n == &origin || !n->dirty)
            continue;
        n->dirty = false;
        if (!n->made)
            continue;
        remake(*n);
    }
}

void Container::remake(ContainerNode& n)
{
    std::any previous = n.value;
    const bool hadError = bool(n.error);
    teardown(n);
    n.made = false;
    make(n);
    // Followers are not told from here: changed has already put them in its own order.
    if (!hadError && !n.error && n.provider->same(previous, n.value))
        return;
    auto listeners = n.listeners;
    for (auto& [id, fn] : listeners) {
        if (n.listeners.count(id))
            fn(previous, n.value);
    }
    emit valueChanged(n.provider->name());
}

void Container::invalidate(const ProviderBase& provider)
{
    auto it = _nodes.find(&provider);
    if (it == _nodes.end() || !it->second->made || it->second->supplied)
        return;
    ContainerNode& n = *it->second;
    std::any previous = n.value;
    teardown(n);
    n.made = false;
    make(n);
    // No comparison is made here, so followers are remade even when the new value equals the old.
    changed(n, previous);
}

int Container::addListener(ContainerNode& n, QObject* context, std::function<void(const std::any&, const std::any&)> fn)
{
    const int id = _nextListener++;
    n.listeners.emplace(id, std::move(fn));
    if (context) {
        const ProviderBase* provider = n.provider;
        connect(context, &QObject::destroyed, this, [this, provider, id] { unlisten(*provider, id); });
    }
    return id;
}

void Container::unlisten(const ProviderBase& provider, int id)
{
    auto it = _nodes.find(&provider);
    if (it == _nodes.end())
        return;
    it->second->listeners.erase(id);
    dropIfUnfollowed(*it->second);
}

void Container::dropIfUnfollowed(ContainerNode& n)
{
    if (!n.provider->isTransient() || !n.made || !n.followers.empty() || !n.listeners.empty())
        return;
    teardown(n);
    n.made = false;
    // The node stays with its counters; clearing the value lets the next making start without a
    // previous one.
    n.value.reset();
    n.error = nullptr;
    _order.erase(std::remove(_order.begin(), _order.end(), &n), _order.end());
}

bool Container::isMade(const ProviderBase& provider) const
{
    auto it = _nodes.find(&provider);
    return it != _nodes.end() && it->second->made;
}

int Container::followerCount(const ProviderBase& provider) const
{
    auto it = _nodes.find(&provider);
    if (it == _nodes.end())
        return 0;
    return int(it->second->followers.size() + it->second->listeners.size());
}

} // namespace varnoq

namespace varnoq {

int Container::timesMade(const ProviderBase& provider) const
{
    auto it = _nodes.find(&provider);
    return it == _nodes.end() ? 0 : it->second->timesMade;
}

} // namespace varnoq
