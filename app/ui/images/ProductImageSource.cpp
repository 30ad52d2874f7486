/*
 * Keeps one process-wide photo source behind a mutex. Readers receive their own shared pointer, so
 * a source being used stays alive when another is installed.
 */
#include "ProductImageSource.h"

#include <QMutex>

namespace varnoq {

namespace {

QMutex& sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<ProductImageSource>& installedSource()
{
    static std::shared_ptr<ProductImageSource> source;
    return source;
}

} // namespace

std::shared_ptr<ProductImageSource> ProductImageSource::current()
{
    QMutexLocker lock(&sourceMutex());
    return installedSource();
}

void ProductImageSource::install(std::shared_ptr<ProductImageSource> source)
{
    QMutexLocker lock(&sourceMutex());
    installedSource() = std::move(source);
}

} // namespace varnoq
