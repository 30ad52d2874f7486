#pragma once

#include "core/Clock.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/schema/StoreRegistryRow.h"
#include "data/db/schema/SystemDatabase.h"

#include <QFuture>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

// The one door to the device's system database: its key/value entries
// (system_entries) and the registry of the stores that have a file on this
// device (store_registry). Holds nothing but the database and a clock, so
// every instance over the same database is equivalent.
//
// Every operation is asynchronous: it runs on the database's worker and its
// result comes back as a QFuture (continue on the UI thread with
// .then(context, ...)). Errors of the query layer reach the caller
// unchanged; a missing row reads as none, and an update or delete of a
// missing row changes nothing.
class SystemDao
{
public:
    // Keys of the system entries; each is read and written only through
    // the operations below or readMeta/writeMeta.
    static constexpr const char* keyActiveStoreId = "activeStoreId";
    static constexpr const char* keyTillRef = "tillRef";
    static constexpr const char* keyTillName = "tillName";
    static constexpr const char* keyReceiptColumns = "receiptColumns";
    static constexpr const char* keyPrinterName = "printerName";
    static constexpr const char* keyPrinterAddress = "printerAddress";
    static constexpr const char* keyAutoPrint = "autoPrint";
    static constexpr const char* keyBrandColor = "brandColor";
    static constexpr const char* keyMenuList = "menuList";
    static constexpr const char* keyCatalogueImportIntroSeen = "catalogueImportIntroSeen";
    static constexpr const char* keyLastError = "lastError";

    // A null clock means the system clock (markOpened reads it).
    explicit SystemDao(SystemDatabase database, std::shared_ptr<const Clock> clock = {});

    const SystemDatabase& database() const { return _database; }

    // --- System entries ---------------------------------------------------

    QFuture<std::optional<QString>> readMeta(const QString& key) const;
    // Inserts the entry, or replaces the value of an existing one.
    QFuture<void> writeMeta(const QString& key, const QString& value) const;
    QFuture<void> deleteMeta(const QString& key) const;
    // The entry's value (none while absent), again after every write to
    // system_entries that changes it.
    std::unique_ptr<LiveQuery<std::optional<QString>>> watchMeta(const QString& key) const;

    // The chosen receipt printer: "printerName" and "printerAddress" are
    // written, or deleted, together in one transaction, so that a name is
    // never paired with another printer's address.
    QFuture<void> writePrinter(const QString& name, const QString& address) const;
    QFuture<void> forgetPrinter() const;

    // 48 when the entry "receiptColumns" is exactly "48", else 32.
    QFuture<int> receiptColumns() const;
    // The entry "tillRef" when the row exists (even when empty), else
    // ensureTillRef().
    QFuture<QString> tillRef() const;
    // The entry "tillRef" when it is not empty; otherwise a new id is stored
    // under it and returned.
    QFuture<QString> ensureTillRef() const;
    QFuture<std::optional<QString>> tillName() const;
    QFuture<void> writeTillName(const QString& name) const;
    QFuture<std::optional<QString>> activeStoreId() const;
    // The registry row of "activeStoreId"; none when the entry or the row is missing.
    QFuture<std::optional<StoreRegistryRow>> activeStore() const;
    // Records the store to open at start and stamps its last opening.
    QFuture<void> setActiveStore(const QString& id) const;

    // --- Store registry ---------------------------------------------------

    QFuture<std::optional<StoreRegistryRow>> storeById(const QString& id) const;
    // A new draft store "local-" + new id, registered and made active.
    // Fails when the row cannot be read back.
    QFuture<StoreRegistryRow> createDraftStore() const;
    // Inserts the id as an unbound owner store (empty name, retail, IDR), or
    // resets an existing row to those values; the times and pending_sync stay.
    QFuture<void> upsertStore(const QString& id) const;
    // Binds the registry row to its cloud store; nothing when the row is missing.
    QFuture<void> bindStore(const QString& id, const QString& serverId, const QString& name,
                            const QString& businessMode, const QString& currency) const;
    // Takes over what a restored backup says about the store; the server id
    // only when one is given.
    QFuture<void> applyRestoredStore(const QString& id, const QString& name, const QString& businessMode,
                                     const QString& currency, const std::optional<QString>& serverId) const;
    // last_opened_at = the local time now, ISO-8601 without a zone.
    QFuture<void> markOpened(const QString& id) const;
    // The server ids of every bound store.
    QFuture<QSet<QString>> storeServerIds() const;
    // Every registry row by name ascending, again after every write to the registry.
    std::unique_ptr<LiveQuery<std::vector<StoreRegistryRow>>> watchStores() const;
    QFuture<void> clearStores() const;

    // The local time as last_opened_at and the crash records write it:
    // YYYY-MM-DDTHH:MM:SS.mmm, then three digits of microseconds when not zero.
    static QString localTimeText(const QDateTime& time);

private:
    SystemDatabase _database;
    std::shared_ptr<const Clock> _clock;
};

} // namespace varnoq
