#pragma once

#include "data/db/LogoSlot.h"
#include "data/db/PosDao.h"
#include "data/images/LogoStore.h"
#include "data/images/StoredPhoto.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <memory>

namespace varnoq {

// Keeps exactly one logo file per slot in step with the current store's
// logo metas: every path that changes a slot's file name deletes the file it
// no longer names. The new file is written before the metas change and the
// old one deleted after, so a failure leaves at worst an orphan file, never
// a meta without its file. Rebuilt whenever the current store's PosDao
// changes. Call from the UI thread (the steps continue there).
class LogoManager
{
public:
    LogoManager(PosDao dao, std::shared_ptr<LogoStore> store);

    // The content key of stored bytes: SHA-256 as 64 lower-case hex digits.
    static QString contentKeyOf(const QByteArray& bytes);

    // Stores a picked logo (already through shopLogo) as the slot's logo.
    QFuture<void> save(LogoSlot slot, const StoredPhoto& photo) const;
    // Removes the slot's logo and its file.
    QFuture<void> remove(LogoSlot slot) const;
    // Takes a downloaded logo file (already in the logo folder) for the slot
    // when the store profile still uses its content key; otherwise deletes
    // it and keeps the old one. True when it was taken.
    QFuture<bool> adopt(LogoSlot slot, const QString& fileName, const QString& contentKey) const;
    // Drops the slot's local logo once the profile has none; true when it did.
    QFuture<bool> clearLocal(LogoSlot slot) const;

private:
    PosDao _dao;
    std::shared_ptr<LogoStore> _store;
};

} // namespace varnoq
