#pragma once

#include <QFuture>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace varnoq {

// Where product photos come from: the product image store of the open store,
// installed by the application when it builds that store. The kit asks it for
// a photo file at a decode width and never reads files itself.
class ProductImageSource {
public:
    virtual ~ProductImageSource() = default;

    // The photo decoded at most `decodeWidth` pixels wide (never enlarged), or
    // none when the file is missing or cannot be decoded. The image is the
    // caller's own copy.
    virtual QFuture<std::optional<QImage>> image(const QString& fileName, int decodeWidth) = 0;

    // The source that product images use; none until the application installs one.
    static std::shared_ptr<ProductImageSource> current();
    static void install(std::shared_ptr<ProductImageSource> source);
};

} // namespace varnoq
