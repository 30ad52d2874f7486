/*
 * Links the till to a cloud store and counts what still has to be pushed. Adopting a connection
 * stores its details, fills in the store profile where allowed, resets the sync position and marks
 * the rows of the synced tables as unsynced. A bootstrap first removes local reference rows that
 * were never pushed. That removal must come before the marking, because both rely on the same
 * synced flag, which the two counts at the end read as well.
 */
#include "data/db/PosDao.h"

#include "data/db/engine/Connection.h"

namespace varnoq {

namespace {

const QString kMetaStoreId = QStringLiteral("storeId");
const QString kMetaTillName = QStringLiteral("tillName");
const QString kMetaOnboarded = QStringLiteral("onboarded");
const QString kMetaUnlinked = QStringLiteral("unlinked");
const QString kMetaEpoch = QStringLiteral("epoch");
const QString kConnectionMetaUsage = QStringLiteral("usage");
const QString kMetaLastSync = QStringLiteral("lastSync");
const QString kConnectionMetaBootstrapPending = QStringLiteral("bootstrapPending");
// Written through _writeLocalIn, while the keys above go through the meta helpers. Reading or
// clearing it has to use the same local store.
const QString kLocalCursor = QStringLiteral("cursor");

// Every table with a synced column, in marking order.
const char* const kSyncedTables[] = {"store_profile",     "categories",      "products",     "staff",
                                     "owner_locks",       "sales",           "sale_voids",   "incoming_receipts",
                                     "opname_sessions",   "opname_lines",    "stock_movements", "price_changes"};

} // namespace

QFuture<void> PosDao::adoptConnection(bool bootstrap, const QString& businessMode, const QString& epoch,
                                      const QString& storeId, const QString& storeName, const QString& tillName,
                                      const Usage& usage) const
{
    // Everything runs in one transaction, so a failure halfway leaves the previous link as it was.
    // The usage is encoded while the lambda is being built, and the other arguments are captured
    // as copies, because the work may run after the caller has returned.
    return _database.transaction([=, usageText = usage.encode()](Connection& c) {
        _writeMetaIn(c, kMetaStoreId, storeId);
        _writeMetaIn(c, kMetaTillName, tillName);
        _writeMetaIn(c, kMetaOnboarded, QStringLiteral("1"));
        _writeMetaIn(c, kMetaUnlinked, QStringLiteral("0"));
        _writeMetaIn(c, kMetaEpoch, epoch);
        _writeMetaIn(c, kConnectionMetaUsage, usageText);

        // The cloud store's name goes only into a profile nobody has named
        // or stamped yet.
        const QString name = storeName.trimmed();
        if (!name.isEmpty()) {
            const auto profile = _profileIn(c);
            if (!profile) {
                // The row gets id 1, the one the updates below address. It carries the placeholder
                // stamp, so it does not count as a profile that somebody has edited.
                c.insert(StoreProfilesTable(),
                         StoreProfilesCompanion::insert(name, QString::fromLatin1(placeholderHlc))
                             .withId(qint64(1))
                             .withBusinessMode(businessMode)
                             .withCurrency(QStringLiteral("IDR"))
                             .withSynced(false));
            } else if (profile->name.isEmpty() && profile->hlc == QLatin1String(placeholderHlc)) {
                c.execute(QStringLiteral("UPDATE store_profile SET name = ? WHERE id = 1"), {name});
            }
        }
        // Unlike the name, the business mode replaces whatever the profile holds. Without a
        // profile, which happens when the cloud name is blank, this matches no row.
        c.execute(QStringLiteral("UPDATE store_profile SET business_mode = ? WHERE id = 1"), {businessMode});

        // Must run before _markAllDirtyRows. Once every row has synced = 0, the deletes would also
        // take rows that had already been pushed.
        if (bootstrap)
            _dropUnsyncedReferences(c);
        _writeLocalIn(c, kLocalCursor, QStringLiteral("0"));
        _deleteMetaIn(c, kMetaLastSync);
        _markAllDirtyRows(c);
        // The flag is removed on an ordinary adoption, so one left by an earlier bootstrap does
        // not linger.
        if (bootstrap)
            _writeMetaIn(c, kConnectionMetaBootstrapPending, QStringLiteral("1"));
        else
            _deleteMetaIn(c, kConnectionMetaBootstrapPending);
    });
}

// A single sale, pushed or not, is enough to stop the cleanup. Otherwise the unpushed products,
// categories, staff and owner locks go, followed by the records that hang on the dropped products.
void PosDao::_dropUnsyncedReferences(Connection& c)
{
    // A store that has sold keeps all of its records.
    if (c.selectOne(QStringLiteral("SELECT 1 AS found FROM sales LIMIT 1")))
        return;

    // The ids are collected before the delete, since afterwards nothing would tell which stock
    // rows and price changes belonged to the dropped products.
    QStringList dropped;
    for (const auto& row : c.select(QStringLiteral("SELECT id FROM products WHERE synced = 0")))
        dropped << row.text(u"id");

    c.execute(QStringLiteral("DELETE FROM products WHERE synced = 0"));
    c.execute(QStringLiteral("DELETE FROM categories WHERE synced = 0"));
    c.execute(QStringLiteral("DELETE FROM staff WHERE synced = 0"));
    c.execute(QStringLiteral("DELETE FROM owner_locks WHERE synced = 0"));
    if (dropped.isEmpty())
        return;

    // The unpushed stock rows and price changes of the dropped products go
    // with them: every row is marked for push next, and the cloud store has
    // no such products. A goods receipt or stock count left without any
    // line by this goes too; rows already pushed stay.
    const QString ids = _idList(dropped);
    // json_each expands one bound JSON array into rows, so a list of any length needs just one
    // placeholder.
    const QString droppedIds = QStringLiteral("(SELECT value FROM json_each(?))");
    // Receipts and counts are looked up before their lines are deleted, because those lines are
    // the only link used here from a product to them.
    QStringList receipts;
    for (const auto& row : c.select(QStringLiteral("SELECT DISTINCT incoming_id FROM stock_movements"
                                                   " WHERE synced = 0 AND incoming_id IS NOT NULL AND product_id IN ")
                                        + droppedIds,
                                    {ids}))
        receipts << row.text(u"incoming_id");
    QStringList counts;
    for (const auto& row : c.select(QStringLiteral("SELECT DISTINCT l.opname_id FROM opname_lines l"
                                                   " JOIN opname_sessions o ON o.id = l.opname_id"
                                                   " WHERE o.synced = 0 AND l.product_id IN ")
                                        + droppedIds,
                                    {ids}))
        counts << row.text(u"opname_id");

    c.execute(QStringLiteral("DELETE FROM stock_movements WHERE synced = 0 AND product_id IN ") + droppedIds, {ids});
    c.execute(QStringLiteral("DELETE FROM price_changes WHERE synced = 0 AND product_id IN ") + droppedIds, {ids});
    // Lines are chosen by the state of their session, not their own flag: counts holds only
    // unpushed sessions, so the lines of a pushed count stay.
    c.execute(QStringLiteral("DELETE FROM opname_lines WHERE product_id IN ") + droppedIds
                  + QStringLiteral(" AND opname_id IN (SELECT value FROM json_each(?))"),
              {ids, _idList(counts)});
    // Runs after the movements are gone. A receipt for dropped product A alone has no movement
    // left and is deleted, while one that also covers a kept product B still has B's movement and
    // stays. The sessions below follow the same rule with their lines.
    c.execute(QStringLiteral("DELETE FROM incoming_receipts WHERE synced = 0 AND id IN (SELECT value FROM json_each(?))"
                             " AND NOT EXISTS (SELECT 1 FROM stock_movements m WHERE m.incoming_id = incoming_receipts.id)"),
              {_idList(receipts)});
    c.execute(QStringLiteral("DELETE FROM opname_sessions WHERE synced = 0 AND id IN (SELECT value FROM json_each(?))"
                             " AND NOT EXISTS (SELECT 1 FROM opname_lines l WHERE l.opname_id = opname_sessions.id)"),
              {_idList(counts)});
}

void PosDao::_markAllDirtyRows(Connection& c)
{
    for (const char* table : kSyncedTables)
        c.execute(QStringLiteral("UPDATE %1 SET synced = 0").arg(QLatin1String(table)));
}

QFuture<qint64> PosDao::pendingPushCount() const
{
    // One statement adds up all the counts, so they describe the same moment. Two unsynced
    // products and one unsynced sale give 3.
    return _database.run([](Connection& c) {
        return c
            .selectOne(QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM store_profile WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM categories WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM owner_locks WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM products WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM price_changes WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM staff WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM sales WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM sale_voids WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM incoming_receipts WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM opname_sessions WHERE synced = 0)"
                " + (SELECT COUNT(*) FROM stock_movements WHERE synced = 0) AS value"))
            ->integer(u"value");
    });
}

std::unique_ptr<LiveQuery<qint64>> PosDao::watchPendingCount() const
{
    // Counts sales alone, so three unsynced products without a sale give 0 here but 3 in
    // pendingPushCount. COUNT returns a row even for an empty table, which is why front can be
    // read without a check.
    return _database.watch<qint64>(QStringLiteral("SELECT COUNT(*) AS value FROM sales WHERE synced = 0"), {},
                                   [](const SqlRows& rows) { return rows.front().integer(u"value"); });
}

} // namespace varnoq
