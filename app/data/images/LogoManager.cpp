/*
 * Keeps the logo file of a slot in step with the name recorded for it in the database. Each
 * operation reads the recorded name first, then changes the record, and deletes a file only after
 * that, so a failure on the way skips the deletion. The steps are chained with andThen, and they
 * capture copies of the dao and the store instead of the manager, which may therefore be destroyed
 * while a chain is running.
 */
#include "data/images/LogoManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>

namespace varnoq {

namespace {

// Runs the next step on the UI thread once the previous one is done, and
// waits for the future it starts. A failure skips the remaining steps.
template <class T, class F>
auto andThen(QFuture<T> previous, F step)
{
    // The step returns a future of its own; unwrap flattens the nested result, so the next link
    // waits for the inner work as well.
    return previous.then(QCoreApplication::instance(), std::move(step)).unwrap();
}

// Deletes name unless it is none or the file still in use.
QFuture<void> removeUnlessKept(const std::shared_ptr<LogoStore>& store, const std::optional<QString>& name,
                               const std::optional<QString>& kept)
{
    // Covers a slot that had no file and a new file with the same name as the old one, where
    // deleting would remove the logo just recorded.
    if (!name || name == kept)
        return QtFuture::makeReadyFuture();
    return store->remove(name);
}

} // namespace

LogoManager::LogoManager(PosDao dao, std::shared_ptr<LogoStore> store) : _dao(std::move(dao)), _store(std::move(store))
{
}

QString LogoManager::contentKeyOf(const QByteArray& bytes)
{
    // Hex of a SHA-256 digest, 64 lowercase characters; equal bytes give equal keys whatever the
    // file is called.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QFuture<void> LogoManager::save(LogoSlot slot, const StoredPhoto& photo) const
{
    const QString contentKey = contentKeyOf(photo.bytes);
    auto dao = _dao;
    auto store = _store;
    // The new file is stored before the record changes, so the record isn't pointed at a file that
    // failed to import.
    auto named = _store->importBytes(photo.bytes, photo.suffix);
    auto withPrevious = andThen(named, [dao, slot](const QString& name) {
        // Has to be read before saveLogo overwrites it, as the old name is needed for the deletion
        // at the end.
        return dao.readMeta(slot.fileKey()).then([name](const std::optional<QString>& previous) {
            return std::make_pair(name, previous);
        });
    });
    auto recorded = andThen(withPrevious, [dao, slot, contentKey](const std::pair<QString, std::optional<QString>>& names) {
        return dao.saveLogo(slot, names.first, contentKey).then([names] { return names; });
    });
    return andThen(recorded, [store](const std::pair<QString, std::optional<QString>>& names) {
        return removeUnlessKept(store, names.second, names.first);
    });
}

QFuture<void> LogoManager::remove(LogoSlot slot) const
{
    auto dao = _dao;
    auto store = _store;
    // The old name travels through the chain because the record no longer holds it once saveLogo
    // has run.
    auto cleared = andThen(dao.readMeta(slot.fileKey()), [dao, slot](const std::optional<QString>& previous) {
        return dao.saveLogo(slot, std::nullopt, std::nullopt).then([previous] { return previous; });
    });
    return andThen(cleared,
                   [store](const std::optional<QString>& previous) { return removeUnlessKept(store, previous, std::nullopt); });
}

QFuture<bool> LogoManager::adopt(LogoSlot slot, const QString& fileName, const QString& contentKey) const
{
    auto dao = _dao;
    auto store = _store;
    auto decided = andThen(dao.readMeta(slot.fileKey()), [dao, slot, fileName, contentKey](const std::optional<QString>& previous) {
        return dao.adoptLogo(slot, fileName, contentKey).then([previous](bool accepted) {
            return std::make_pair(accepted, previous);
        });
    });
    return andThen(decided, [store, fileName](const std::pair<bool, std::optional<QString>>& outcome) {
        const auto& [accepted, previous] = outcome;
        // The dao decides which file goes: an accepted logo replaces the previous file, a refused
        // one is itself deleted.
        QFuture<void> removed = accepted ? removeUnlessKept(store, previous, fileName)
                                         : store->remove(fileName);
        // The answer is passed on only after the deletion, so a caller that gets it can rely on
        // the file work being over.
        return removed.then([accepted] { return accepted; });
    });
}

QFuture<bool> LogoManager::clearLocal(LogoSlot slot) const
{
    auto dao = _dao;
    auto store = _store;
    auto decided = andThen(dao.readMeta(slot.fileKey()), [dao, slot](const std::optional<QString>& previous) {
        return dao.clearLocalLogo(slot).then([previous](bool cleared) { return std::make_pair(cleared, previous); });
    });
    return andThen(decided, [store](const std::pair<bool, std::optional<QString>>& outcome) {
        const auto& [cleared, previous] = outcome;
        // When the dao clears nothing, the record still names the file, so it stays.
        QFuture<void> removed = cleared ? removeUnlessKept(store, previous, std::nullopt) : QtFuture::makeReadyFuture();
        return removed.then([cleared] { return cleared; });
    });
}

} // namespace varnoq
