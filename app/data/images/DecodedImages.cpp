/*
 * Keeps decodes in a small vector ordered by use, where a hit moves to the back and the front is
 * evicted first. resolve reserves an entry under the lock, runs the loader without it, then takes
 * the lock again to fill in the future. A token unique to each reservation ties late results and
 * failures to the entry they belong to.
 */
#include "data/images/DecodedImages.h"

#include <QMutex>

#include <vector>

namespace varnoq {

// Held by shared_ptr so that a failing decode can look for it through a weak_ptr after the cache
// itself is destroyed.
struct DecodedImages::State
{
    struct Entry
    {
        QString key;
        // Tells apart two entries made for one key, for example when forget is followed by a new
        // decode while the old one still runs.
        quint64 token = 0;
        QFuture<Result> result;
    };

    explicit State(int capacity) : capacity(capacity) {}

    // Removes the entry that this token made, if it is still there.
    void drop(const QString& key, quint64 token)
    {
        QMutexLocker lock(&mutex);
        std::erase_if(entries, [&](const Entry& e) { return e.key == key && e.token == token; });
    }

    const int capacity;
    mutable QMutex mutex;
    std::vector<Entry> entries; // oldest first
    quint64 nextToken = 0;
};

DecodedImages::DecodedImages(int capacity) : _state(std::make_shared<State>(capacity)) {}

int DecodedImages::capacity() const
{
    return _state->capacity;
}

QString DecodedImages::keyOf(const QString& name, int width)
{
    return name + u'@' + QString::number(width);
}

QFuture<DecodedImages::Result> DecodedImages::resolve(const QString& name, int width, const Loader& loader)
{
    const QString key = keyOf(name, width);
    quint64 token = 0;
    {
        QMutexLocker lock(&_state->mutex);
        auto& entries = _state->entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->key == key) {
                State::Entry entry = std::move(*it);
                entries.erase(it);
                entries.push_back(entry);
                return entry.result;
            }
        }
        // The place is taken before the loader starts, so a failure that
        // arrives at once still finds (and drops) its entry.
        token = ++_state->nextToken;
        entries.push_back({key, token, {}});
        // The size is at most one over the capacity here, so a single removal is enough: with 32
        // places, the 33rd entry pushes out the first.
        if (int(entries.size()) > _state->capacity)
            entries.erase(entries.begin());
    }

    QFuture<Result> started;
    try {
        // Called without the lock, since a loader that fails at once leads to drop, which locks
        // the same non-recursive mutex.
        started = loader();
    } catch (...) {
        started = QtFuture::makeExceptionalFuture<Result>(std::current_exception());
    }
    const std::weak_ptr<State> weak = _state;
    QFuture<Result> result = started.onFailed([weak, key, token]() -> Result {
        if (const auto state = weak.lock())
            state->drop(key, token);
        return std::nullopt;
    });

    QMutexLocker lock(&_state->mutex);
    // The entry may be gone by now through a failure or forget; then nothing is stored and only
    // the caller gets the result.
    for (auto& entry : _state->entries) {
        if (entry.key == key && entry.token == token)
            entry.result = result;
    }
    return result;
}

void DecodedImages::forget(const QString& name)
{
    // The separator belongs to the prefix, so forgetting "logo" leaves "logo2@64" alone.
    const QString prefix = name + u'@';
    QMutexLocker lock(&_state->mutex);
    std::erase_if(_state->entries, [&](const State::Entry& e) { return e.key.startsWith(prefix); });
}

QStringList DecodedImages::keys() const
{
    QMutexLocker lock(&_state->mutex);
    QStringList out;
    for (const auto& entry : _state->entries)
        out << entry.key;
    return out;
}

} // namespace varnoq
