#pragma once

#include <QFuture>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// The most recently used decodes of product photos, by file name and target
// width ("name@width"), oldest first. A decode asked for again while it runs
// is shared; a finished "no file" (none) stays cached like an image; a failed
// decode is dropped and reads as none. Beyond the capacity the least recently
// used entry is dropped (only the cache's reference: images handed out stay
// with their holders). Used from the UI thread; loaders finish anywhere.
class DecodedImages
{
public:
    using Result = std::optional<QImage>;
    using Loader = std::function<QFuture<Result>()>;

    explicit DecodedImages(int capacity = 32);

    int capacity() const;
    // The cached or pending decode of the key, made the newest; otherwise
    // the loader is started at once and its result kept as the newest.
    QFuture<Result> resolve(const QString& name, int width, const Loader& loader);
    // Drops every entry of the name, at every width.
    void forget(const QString& name);
    // The keys held, oldest first.
    QStringList keys() const;

    static QString keyOf(const QString& name, int width);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace varnoq
