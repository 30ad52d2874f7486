/*
 * Binds a PictureFolder to the "logo" folder and the "png" fallback and forwards file calls to it,
 * so naming, path checks and background work follow that class's rules.
 */
#include "data/images/LogoStore.h"

namespace varnoq {

namespace {

const QString kLogoExtension = QStringLiteral("png");

} // namespace

LogoStore::LogoStore(std::function<QString()> supportDirectory)
    : _folder(std::move(supportDirectory), QString::fromLatin1(folderName), kLogoExtension)
{
}

QString LogoStore::logoFileExtension(const std::optional<QString>& suffix)
{
    // Static, so it passes the fallback itself; importBytes uses the one given to the folder.
    return PictureFolder::extensionOf(suffix, kLogoExtension);
}

QFuture<QString> LogoStore::importBytes(const QByteArray& bytes, const std::optional<QString>& suffix)
{
    return _folder.importBytes(bytes, suffix);
}

QFuture<std::optional<QByteArray>> LogoStore::bytes(const std::optional<QString>& name)
{
    return _folder.bytes(name);
}

QFuture<void> LogoStore::remove(const std::optional<QString>& name)
{
    return _folder.remove(name);
}

} // namespace varnoq
