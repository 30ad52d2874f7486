/*
 * Keeps the owner token and the per-store till tokens in one flat key space and hands reads,
 * writes and deletes to the entry methods a subclass supplies. The two key functions are the one
 * place where names are built, so a read finds what a write stored. The "till:" prefix keeps a
 * store id from meeting the owner key.
 */
#include "data/session/TokenStore.h"

#include <QPromise>

namespace varnoq {

QString TokenStore::ownerTokenKey()
{
    return QStringLiteral("ownerToken");
}

QString TokenStore::storeTokenKey(const QString& cloudStoreId)
{
    return QStringLiteral("till:") + cloudStoreId;
}

QFuture<std::optional<QString>> TokenStore::readOwnerToken()
{
    return readEntry(ownerTokenKey());
}

QFuture<void> TokenStore::writeOwnerToken(const QString& token)
{
    return writeEntry(ownerTokenKey(), token);
}

QFuture<void> TokenStore::deleteOwnerToken()
{
    return deleteEntry(ownerTokenKey());
}

QFuture<std::optional<QString>> TokenStore::readStoreToken(const QString& cloudStoreId)
{
    return readEntry(storeTokenKey(cloudStoreId));
}

QFuture<void> TokenStore::writeStoreToken(const QString& cloudStoreId, const QString& token)
{
    return writeEntry(storeTokenKey(cloudStoreId), token);
}

QFuture<void> TokenStore::deleteStoreToken(const QString& cloudStoreId)
{
    return deleteEntry(storeTokenKey(cloudStoreId));
}

QFuture<void> TokenStore::finishReset()
{
    // The future is already finished when returned, so a waiting caller goes straight on.
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace varnoq
