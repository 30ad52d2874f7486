/*
 * Writes the outcome of a sync exchange into the store tables: pushed rows are flagged as synced,
 * and pulled events are inserted already flagged. The static steps open no transaction and take
 * the caller's connection, so their writes stand or fall with the caller's other work. The
 * bootstrap opens its own transaction and receives the storing of entries as a callback. Inserts
 * skip rows that are already there, which makes a repeated pull harmless.
 */
#include "data/db/SyncDao.h"

#include "data/db/engine/Connection.h"

namespace varnoq {

SyncDao::SyncDao(PosDatabase database) : _database(std::move(database)) {}

void SyncDao::_markPushed(Connection& c, const std::vector<PushedRow>& rows)
{
    using Kind = PushedRow::Kind;
    // Editable records: only the version that was pushed.
    const auto markStamped = [&c](const char* table, const SqlValue& id, const std::optional<QString>& hlc) {
        if (!hlc)
            return; // without the pushed clock text nothing proves this version went out
        // Only the table name is spliced into the text, since SQL cannot bind one; it comes from
        // the literals below. A row pushed with clock text A and since edited to B matches nothing
        // here and keeps its flag.
        c.execute(QStringLiteral("UPDATE %1 SET synced = 1 WHERE id = ? AND hlc = ?").arg(QLatin1String(table)),
                  {id, *hlc});
    };
    const auto markEvent = [&c](const char* table, const QString& id) {
        c.execute(QStringLiteral("UPDATE %1 SET synced = 1 WHERE id = ?").arg(QLatin1String(table)), {id});
    };
    for (const auto& row : rows) {
        switch (row.kind) {
        case Kind::profile:
            // The profile and the owner lock are addressed as row 1 of their tables; row.id is not
            // used for them.
            markStamped("store_profile", qint64(1), row.hlc);
            break;
        case Kind::ownerLock:
            markStamped("owner_locks", qint64(1), row.hlc);
            break;
        case Kind::category:
            markStamped("categories", row.id, row.hlc);
            break;
        case Kind::product:
            markStamped("products", row.id, row.hlc);
            break;
        case Kind::staff:
            markStamped("staff", row.id, row.hlc);
            break;
        case Kind::priceChange:
            markEvent("price_changes", row.id);
            break;
        case Kind::sale:
            markEvent("sales", row.id);
            break;
        case Kind::saleVoid:
            markEvent("sale_voids", row.id);
            break;
        case Kind::incoming:
            markEvent("incoming_receipts", row.id);
            break;
        case Kind::opname:
            markEvent("opname_sessions", row.id);
            // Lines have no kind of their own in this switch, so they are marked through their
            // count's id.
            c.execute(QStringLiteral("UPDATE opname_lines SET synced = 1 WHERE opname_id = ?"), {row.id});
            break;
        case Kind::movement:
            markEvent("stock_movements", row.id);
            break;
        }
    }
}

void SyncDao::_applyEntry(Connection& c, const PulledIncoming& receipt)
{
    c.insert(IncomingReceiptsTable(),
             IncomingReceiptsCompanion::insert(receipt.id, receipt.at)
                 .withSupplier(Field<QString>(receipt.supplier))
                 .withNote(Field<QString>(receipt.note))
                 .withSynced(true),
             InsertMode::InsertOrIgnore);
}

void SyncDao::_applyEntry(Connection& c, const PulledOpname& count)
{
    c.insert(OpnameSessionsTable(),
             OpnameSessionsCompanion::insert(count.id, count.at).withNote(Field<QString>(count.note)).withSynced(true),
             InsertMode::InsertOrIgnore);
    // The number advances for skipped lines too: if the second of three lines is already stored,
    // the third still gets 2.
    qint64 lineNo = 0;
    for (const auto& line : count.lines) {
        c.insert(OpnameLinesTable(),
                 OpnameLinesCompanion::insert(count.id, line.productId, lineNo++, line.counted, line.quantity)
                     .withSynced(true),
                 InsertMode::InsertOrIgnore);
    }
}

void SyncDao::_applyEntry(Connection& c, const StockMovementRow& movement)
{
    // Stock is a sum of movements, so storing one twice would count it twice; the ignored
    // duplicate id prevents that.
    c.insert(StockMovementsTable(),
             StockMovementsCompanion::insert(movement.id, movement.productId, movement.quantity, movement.reason,
                                             movement.at)
                 .withSaleId(Field<QString>(movement.saleId))
                 .withIncomingId(Field<QString>(movement.incomingId))
                 .withOpnameId(Field<QString>(movement.opnameId))
                 .withNote(Field<QString>(movement.note))
                 .withSynced(true),
             InsertMode::InsertOrIgnore);
}

QFuture<void> SyncDao::applyBootstrap(const std::vector<StockFigure>& stock, const QString& serverTime,
                                      std::function<void(Connection&)> applyEntries) const
{
    // Captured by value because the worker may run this after the caller's arguments are gone.
    return _database.transaction([stock, serverTime, applyEntries](Connection& c) {
        // Must precede the inserts below: with an old opening of 5 still stored, a new figure of 8
        // would be ignored as a duplicate id.
        c.execute(QStringLiteral("DELETE FROM stock_movements WHERE id LIKE 'snapshot:%'"));
        if (applyEntries)
            applyEntries(c);
        for (const auto& figure : stock) {
            // A product without movements already totals 0.
            if (figure.quantity == 0)
                continue;
            c.insert(StockMovementsTable(),
                     StockMovementsCompanion::insert(QStringLiteral("snapshot:") + figure.productId, figure.productId,
                                                     figure.quantity, QStringLiteral("opening"), serverTime)
                         .withSynced(true),
                     InsertMode::InsertOrIgnore);
        }
        // Deleted in the same transaction, so a failed bootstrap leaves the entry in place.
        c.execute(QStringLiteral("DELETE FROM meta_entries WHERE key = ?"), {QStringLiteral("bootstrapPending")});
    });
}

} // namespace varnoq
