#pragma once

#include "data/session/TokenStore.h"

#include <QHash>

namespace varnoq {

// A token store that keeps its entries in memory, for tests and tools. It can
// be switched to fail like an unavailable platform storage.
class InMemoryTokenStore : public TokenStore {
public:
    // Every entry by key.
    const QHash<QString, QString>& entries() const { return _entries; }
    // While failing, every operation fails with TokenStoreException.
    void setFailing(bool failing) { _failing = failing; }

protected:
    QFuture<std::optional<QString>> readEntry(const QString& key) override;
    QFuture<void> writeEntry(const QString& key, const QString& value) override;
    QFuture<void> deleteEntry(const QString& key) override;

private:
    QHash<QString, QString> _entries;
    bool _failing = false;
};

} // namespace varnoq
