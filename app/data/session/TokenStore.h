#pragma once

#include <QFuture>
#include <QString>
#include <optional>

namespace varnoq {

// Keeps the bearer tokens of the cloud calls: the owner token of the signed-in
// account under "ownerToken", and per cloud store the till token that this
// till received when it joined that store under "till:" + cloud store id.
// Every operation is asynchronous; a storage failure reaches the caller.
class TokenStore {
public:
    virtual ~TokenStore() = default;

    static QString ownerTokenKey();
    static QString storeTokenKey(const QString& cloudStoreId);

    QFuture<std::optional<QString>> readOwnerToken();
    QFuture<void> writeOwnerToken(const QString& token);
    QFuture<void> deleteOwnerToken();

    QFuture<std::optional<QString>> readStoreToken(const QString& cloudStoreId);
    QFuture<void> writeStoreToken(const QString& cloudStoreId, const QString& token);
    QFuture<void> deleteStoreToken(const QString& cloudStoreId);

    // Called once by the device reset after the owner token is deleted, for
    // any clean-up a platform needs; nothing by default.
    virtual QFuture<void> finishReset();

protected:
    virtual QFuture<std::optional<QString>> readEntry(const QString& key) = 0;
    virtual QFuture<void> writeEntry(const QString& key, const QString& value) = 0;
    // Removing an absent entry succeeds.
    virtual QFuture<void> deleteEntry(const QString& key) = 0;
};

} // namespace varnoq
