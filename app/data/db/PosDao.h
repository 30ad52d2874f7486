#pragma once

#include "core/ActiveOperator.h"
#include "core/Clock.h"
#include "data/db/CartLine.h"
#include "data/db/CheckoutOptions.h"
#include "data/db/DayTotals.h"
#include "data/db/LogoSlot.h"
#include "data/db/MovementLinks.h"
#include "data/db/OpnameCount.h"
#include "data/db/ProductDraft.h"
#include "data/db/ProductList.h"
#include "data/db/ProductPriceUpdate.h"
#include "data/db/ProfileUpdate.h"
#include "data/db/SaleView.h"
#include "data/db/SalesFilter.h"
#include "data/db/SalesRevision.h"
#include "data/db/SalesWhere.h"
#include "data/db/StockAdjustment.h"
#include "data/db/StockedProduct.h"
#include "data/models/IncomingBatch.h"
#include "data/models/OpnameSession.h"
#include "data/models/Usage.h"
#include "data/import/CatalogueImportRow.h"
#include "data/import/ImportField.h"
#include "data/import/ImportResult.h"
#include "data/import/ImportUndo.h"
#include "data/db/engine/LiveQuery.h"
#include "data/db/schema/PosDatabase.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace varnoq {

class Connection;

// The one door to a store database: every read, write and live query of
// store data goes through one of its operations. Made once per open store
// database (by the dependency container, the store manager and the demo
// store) from the database, a clock and this till's reference; immutable
// afterwards, so copies are cheap and equivalent.
//
// Conventions of every operation:
// - Asynchronous: each statement or transaction runs on the database's
//   worker; results come back as QFuture (continue on the UI thread with
//   .then(context, ...)). Live views return a LiveQuery that emits the
//   current value first and again after every committed write to a table
//   it reads.
// - A write of several rows is one transaction: all of it is stored or none.
// - Editable records (store_profile, categories, products, staff,
//   owner_locks) get a fresh stamp from nextHlc and synced = false on every
//   local edit; event rows are inserted with synced = false. Only the sync
//   engine sets synced = true.
// - A rule broken by the caller's input raises DataFormatException (a
//   finished Indonesian sentence or a snake_case code, DataErrorCode) and
//   nothing is written. Database failures reach the caller unchanged.
//
// The declaration is split by topic; the definitions live in PosDao.cpp
// (frame) and PosDao<Topic>.cpp.
class PosDao
{
public:
    // ===================================================================
    // Frame: construction, store meta and local notes, clock stamps,
    // local identity, till session, store state (PosDao.cpp)
    // ===================================================================

    // A null clock means the system clock. tillRef is this device's till
    // reference, none while the demo store starts and seeds.
    explicit PosDao(PosDatabase database, std::shared_ptr<const Clock> clock = {},
                    std::optional<QString> tillRef = std::nullopt);

    const PosDatabase& database() const { return _database; }
    const Clock& clock() const { return *_env.clock; }
    const std::optional<QString>& tillRef() const { return _env.tillRef; }

    // Store meta (meta_entries): store-wide settings and signals.
    QFuture<std::optional<QString>> readMeta(const QString& key) const;
    // Insert, or update the value of an existing key (one upsert).
    QFuture<void> writeMeta(const QString& key, const QString& value) const;
    // The number of rows deleted, 0 or 1.
    QFuture<int> deleteMeta(const QString& key) const;
    // The key's value (none while absent), again after every write to meta_entries.
    std::unique_ptr<LiveQuery<std::optional<QString>>> watchMeta(const QString& key) const;

    // Local notes (local_notes): this till's own working state; never
    // watched, never deleted.
    QFuture<std::optional<QString>> readLocal(const QString& key) const;
    QFuture<void> writeLocal(const QString& key, const QString& value) const;

    // The next clock stamp of this till (Hlc text), kept in the local note
    // "hlc" so that it never goes backwards, even across restarts.
    QFuture<QString> nextHlc() const;

    // Gives an opened store its till reference, usage record and profile row.
    QFuture<void> ensureLocalIdentity() const;
    // Inserts the placeholder profile row when there is none.
    QFuture<void> ensureProfile() const;

    // Till session (store meta "activeOperator" and "activeSession").
    QFuture<void> sessionLapsed() const;
    QFuture<void> endSession() const;
    // Opens a till session for the operator in one step (operator and the
    // session's start = now).
    QFuture<void> writeSession(const ActiveOperator& op) const;
    // Keeps the signed-in operator in step with an edit of the staff member
    // (or, with no staff id, the owner) it stands for.
    QFuture<void> followOperator(bool active, const std::optional<QString>& staffId,
                                 const std::optional<QString>& name = std::nullopt) const;

    QFuture<bool> bootstrapPending() const;
    QFuture<void> clearBootstrap() const;
    // True while the store holds no business data (profile, meta, notes,
    // sale lines, count lines and price changes do not count).
    QFuture<bool> isEmptyStore() const;

    // The till reference chain: this object's reference, else the store meta
    // "tillRef", else "local-till". nextHlc and the queue code use it.
    QFuture<QString> effectiveTillRef() const;

    // The lowest clock text, given to a profile row a till creates by itself.
    static constexpr const char* placeholderHlc = "0000000000000-00000-00000000";

    // Text form of stored times: UTC, ISO-8601 with milliseconds and "Z".
    static QString isoUtc(const QDateTime& time);

    // ===================================================================
    // Store profile, QRIS, staff, owner lock and logos (PosDaoProfile.cpp)
    // ===================================================================

    // The profile row (id 1), or none.
    QFuture<std::optional<StoreProfileRow>> profileOnce() const;
    // The profile row after every write to store_profile; a missing row is
    // an error on the stream (ensureLocalIdentity creates it).
    std::unique_ptr<LiveQuery<StoreProfileRow>> watchProfile() const;
    // Updates row 1 (never inserts); logo keys and QRIS stay as they are.
    QFuture<void> saveProfile(const ProfileUpdate& profile) const;
    // Stores the QRIS payload as given; none clears it.
    QFuture<void> saveQris(const std::optional<QString>& qris) const;
    // Updates only the shop's name, address and phone of row 1 (an absent
    // address or phone clears it): what other pages keep in the profile
    // (footer, tax, currency, QRIS, logos) stays as it is stored.
    QFuture<void> saveShopDetails(const QString& name, const std::optional<QString>& address,
                                  const std::optional<QString>& phone) const;

    // Every staff member, active or not, by name (upper case first).
    std::unique_ptr<LiveQuery<std::vector<StaffRow>>> watchStaff() const;
    // Inserts or updates a member and returns its id (a new one when none is
    // given). A PIN makes a new verifier salted with the store id; without
    // one the stored verifier stays. Deactivating or renaming the signed-in
    // member follows through to the till session.
    QFuture<QString> saveStaff(const std::optional<QString>& id, const QString& name, bool active = true,
                               const std::optional<QString>& pin = std::nullopt) const;
    QFuture<void> setStaffActive(const QString& id, bool active) const;

    QFuture<std::optional<OwnerLockRow>> ownerLockOnce() const;
    // What a PIN sign-in decides on, read in one job so that an edit queued
    // before it is seen whole: the store id (the salt), the staff member's
    // row (none for the owner, or when the row is gone) and the owner lock.
    struct PinCheck {
        std::optional<QString> storeId;
        std::optional<StaffRow> staff;
        std::optional<OwnerLockRow> ownerLock;
    };
    QFuture<PinCheck> pinCheckOnce(const std::optional<QString>& staffId) const;
    std::unique_ptr<LiveQuery<std::optional<OwnerLockRow>>> watchOwnerLock() const;
    // Inserts or replaces row 1 with the owner's name and PIN verifier (made
    // by the caller with pinVerifierOf); a signed-in owner shows the new name.
    QFuture<void> saveOwnerLock(const QString& ownerName, const QString& pinVerifier) const;

    // Records a new local logo of the slot (or none): the profile's content
    // key when it changed, and the slot's meta keys; one transaction.
    QFuture<void> saveLogo(LogoSlot slot, const std::optional<QString>& fileName,
                           const std::optional<QString>& contentKey) const;
    // Settles a downloaded logo when the profile uses that content key;
    // false (nothing written) otherwise.
    QFuture<bool> adoptLogo(LogoSlot slot, const QString& fileName, const QString& contentKey) const;
    // Forgets the slot's local logo once the profile no longer has one;
    // false (nothing changed) while it still does.
    QFuture<bool> clearLocalLogo(LogoSlot slot) const;

    // ===================================================================
    // Stock ledger (PosDaoStock.cpp)
    // ===================================================================
    // Stock on hand is never stored: it is the sum of a product's
    // stock_movements, 0 without any, possibly negative.

    // Records one goods receipt with a movement per received product
    // (quantities of one product summed) and the optional new prices;
    // returns the receipt id. Codes: incoming_quantity, no_incoming_lines,
    // incoming_price, incoming_cost.
    QFuture<QString> recordIncoming(const std::vector<StockAdjustment>& adjustments, const QString& note,
                                    const QString& supplier, const std::optional<QString>& id = std::nullopt,
                                    const std::vector<ProductPriceUpdate>& priceUpdates = {}) const;
    // Records one stock count: its lines and a movement for each change
    // other than 0; returns the count id. Codes: no_opname_lines,
    // opname_count, duplicate_opname_product, opname_untracked_product.
    QFuture<QString> recordOpname(const std::vector<OpnameCount>& counts, const QString& note,
                                  const std::optional<QString>& id = std::nullopt) const;
    // One manual movement (reason "adjustment", "damaged", "expired",
    // "return"...); a change of 0 is refused ("Jumlah tidak boleh nol.").
    QFuture<void> adjustStock(const QString& productId, qint64 quantity, const QString& reason,
                              const QString& note) const;
    // Brings a product's stock to `target` with one manual movement of
    // target − on-hand, both read and written in one transaction, so a
    // movement that lands meanwhile (a synced sale) is not overwritten by a
    // stale difference. Returns the recorded change; 0 writes nothing.
    QFuture<qint64> setStockTo(const QString& productId, qint64 target, const QString& reason,
                               const QString& note) const;
    QFuture<qint64> stockOf(const QString& productId) const;

    // Every product (archived and untracked included) with its stock, by name.
    std::unique_ptr<LiveQuery<std::vector<StockedProduct>>> watchProductsWithStock() const;
    // The same products with their search index, both made on the worker.
    std::unique_ptr<LiveQuery<ProductList>> watchProductList() const;
    // A product's movements, newest first.
    std::unique_ptr<LiveQuery<std::vector<StockMovementRow>>> watchMovements(const QString& productId) const;
    // Stock counts with their lines, newest first.
    std::unique_ptr<LiveQuery<std::vector<OpnameSession>>> watchOpnameSessions() const;
    // Goods receipts with their lines, newest first.
    std::unique_ptr<LiveQuery<std::vector<IncomingBatch>>> watchIncomingBatches() const;

    // ===================================================================
    // Sales recording (PosDaoSales.cpp)
    // ===================================================================

    // Records one completed sale in one transaction: the sales row, a line
    // per cart line, a "sale" movement per tracked product and, in a
    // food-and-beverage store, the day's queue number, and the caller's
    // local note edit (CheckoutOptions::noteEdit). Returns the sale id.
    // Refusals (nothing written): "Keranjang masih kosong.", a line with a
    // quantity below 1 or a negative price, a negative discount, "Diskon
    // melebihi total.", "Pembayaran kurang.", "Pembayaran non-tunai harus pas.".
    QFuture<QString> checkout(qint64 discount, const std::vector<CartLine>& lines, const QString& method, qint64 paid,
                              const std::optional<QString>& staffId, const QString& staffName,
                              const CheckoutOptions& options = {}) const;
    // Voids a sale once and gives back exactly the stock its "sale"
    // movements took. False (nothing written) when it already has a void;
    // "Transaksi tidak ditemukan." for a sale without lines.
    QFuture<bool> voidSale(const QString& saleId, const QString& reason) const;
    // The sale with its void and item count, or none.
    QFuture<std::optional<SaleView>> saleView(const QString& saleId) const;
    // The sale's lines by line number; empty when there are none.
    QFuture<std::vector<SaleItemRow>> saleItems(const QString& saleId) const;
    // The store meta "usage": {"tills": 1, "staff": 0} when missing or
    // empty, the stored object, or an empty object for any other JSON.
    QFuture<nlohmann::ordered_json> readUsage() const;

    // ===================================================================
    // Catalogue data (PosDaoCatalogue.cpp)
    // ===================================================================
    // Products and categories are archived (active = false), never deleted
    // here. The photo bookkeeping (image file, upload flag) is local to this
    // till: it takes no stamp and does not mark the row for push.

    // Inserts or updates one product and returns its id. An existing
    // product whose price or cost changes gets a price history row; a
    // product whose tracking starts gets its opening stock as one movement
    // ("open:" + id, or an "adjustment" when it already has movements).
    // The barcode is stored trimmed; one that another product (archived
    // ones included) already has is refused with "barcode_taken".
    QFuture<QString> saveProduct(const ProductDraft& product) const;
    // Archives (false) or restores (true) a product; no such id: nothing.
    QFuture<void> setProductActive(const QString& id, bool active) const;
    QFuture<void> setProductSoldOut(const QString& id, bool soldOut) const;
    QFuture<std::optional<ProductRow>> productById(const QString& id) const;
    QFuture<std::optional<CategoryRow>> categoryById(const QString& id) const;

    // Every category, archived ones included, by sort order, then name.
    std::unique_ptr<LiveQuery<std::vector<CategoryRow>>> watchCategories() const;
    // Inserts (at the end of the order) or renames one category and returns
    // its id; saving an archived category restores it.
    QFuture<QString> saveCategory(const std::optional<QString>& id, const QString& name) const;
    // Gives the listed categories the orders 10, 20, 30...; only rows whose
    // order changes are restamped. Unknown ids keep their position used.
    QFuture<void> reorderCategories(const QStringList& ids) const;
    // Archives a category; its products keep their category id.
    QFuture<void> archiveCategory(const QString& id) const;
    // A product's price history, newest first.
    std::unique_ptr<LiveQuery<std::vector<PriceChangeRow>>> watchPriceChanges(const QString& productId) const;

    // Records the local photo file of a product (none: no local copy).
    QFuture<void> setProductImageFile(const QString& id, const std::optional<QString>& fileName) const;
    // Records that the product's photo reached the cloud image store.
    QFuture<void> markImageUploaded(const QString& id) const;
    // Products with a cloud photo but no local copy (to download).
    QFuture<std::vector<ProductRow>> productsMissingImage() const;
    // Products whose local photo still has to be uploaded.
    QFuture<std::vector<ProductRow>> productsPendingImageUpload() const;

    // ===================================================================
    // Catalogue import and undo (PosDaoImport.cpp)
    // ===================================================================
    // A file is known by its key (the first 16 hexadecimal digits of the
    // SHA-256 of its decoded text); every product and category an import
    // creates carries the key in its id: "import:" + key + ":" + row index,
    // "import:" + key + ":category:" + number.

    // Writes the reviewed rows of one file in one transaction, every written
    // row with the same clock stamp: new products (with their opening stock
    // when includeStock), updates of matched products (when updateExisting)
    // and the categories they name (found by name regardless of case and
    // surrounding spaces, archived ones restored, missing ones created).
    // Rows without a price above 0, or whose product the file already
    // created, are skipped. mappedFields are the fields the file's mapping
    // feeds; only with `category` among them is a product's category set.
    QFuture<ImportResult> importCatalogueFile(const QString& fileKey, bool includeStock,
                                              const std::set<ImportField>& mappedFields,
                                              const QList<CatalogueImportRow>& rows, bool updateExisting) const;
    // Takes the products and categories that imports of this file created
    // back out, in one transaction. A product stays (and counts as kept)
    // once it was pushed, edited since the import, sold, counted or given
    // any stock movement besides its opening stock; a category stays while
    // a product uses it or once it was pushed or edited.
    QFuture<ImportUndo> undoCatalogueImport(const QString& fileKey) const;

    // ===================================================================
    // Connection adoption and sync bookkeeping (PosDaoConnection.cpp)
    // ===================================================================

    // Binds this store to a cloud store and prepares the first exchange, in
    // one transaction: store id, till name, "onboarded" 1, "unlinked" 0,
    // epoch and usage; names a placeholder profile and sets the business
    // mode; when bootstrap (joining or reconnecting: the cloud data must be
    // pulled first), drops the records that were never pushed, unless the
    // store has sales; restarts the sync position (cursor 0, no "lastSync");
    // marks every row for push; sets or clears "bootstrapPending". A failure
    // leaves nothing of the call behind.
    QFuture<void> adoptConnection(bool bootstrap, const QString& businessMode, const QString& epoch,
                                  const QString& storeId, const QString& storeName, const QString& tillName,
                                  const Usage& usage) const;
    // Sets synced = false on every row of the twelve synchronised tables,
    // inside the caller's transaction (also used by the sync engine when the
    // server reports a regression). Clock stamps stay.
    static void _markAllDirtyRows(Connection& c);
    // The number of rows waiting to be pushed (stock-count lines go with
    // their count and do not count).
    QFuture<qint64> pendingPushCount() const;
    // The number of sales waiting to be pushed, again after every write to sales.
    std::unique_ptr<LiveQuery<qint64>> watchPendingCount() const;

    // ===================================================================
    // Sales list queries (PosDaoSalesList.cpp)
    // ===================================================================

    // The matching sales with their voids and item counts, newest first; at
    // most limit of them when one is given.
    std::unique_ptr<LiveQuery<std::vector<SaleView>>> watchSales(std::optional<int> limit,
                                                                 const SalesFilter& filter = {}) const;
    // The number of matching sales.
    std::unique_ptr<LiveQuery<qint64>> watchSalesCount(const SalesFilter& filter) const;
    // Matching sales per local day ("YYYY-MM-DD"); days without any are absent.
    std::unique_ptr<LiveQuery<QMap<QString, DayTotals>>> _watchDayTotals(const SalesFilter& filter) const;
    // The same from start onward (the filter's day and bounds are replaced).
    std::unique_ptr<LiveQuery<QMap<QString, DayTotals>>> watchRecentDayTotals(const SalesFilter& filter,
                                                                              const QDateTime& start) const;
    // Changes whenever a sale or a void is written, here or by applied sync data.
    std::unique_ptr<LiveQuery<SalesRevision>> watchSalesRevision() const;
    // How a statement finds the sales that hold the search text: by
    // reading every sale and its lines, or through the text index
    // (SaleSearchIndex), which names candidates whose texts are then
    // compared as by the scan. Both give the same sales. The index is used
    // only for texts it can answer (three characters or more, no line break).
    enum class TextLookup { scan, index };
    // The filter as a condition over the sales s joined left to their void
    // v (one row per voided sale, found by sale_id) with its bound values;
    // the search text is only ever bound.
    // With the index, candidates (a JSON array of sale rowids the index
    // named before) takes the index's place; an empty array makes the text
    // match no sale.
    static SalesWhere _salesWhere(const SalesFilter& filter, TextLookup lookup = TextLookup::scan,
                                  const std::optional<QString>& candidates = std::nullopt);
    // The statement of watchSales and its bound values, newest first (then
    // by rowid); since limits it to sales created at that stored time or later.
    static std::pair<QString, SqlParams> _salesListStatement(std::optional<int> limit, const SalesFilter& filter,
                                                             TextLookup lookup = TextLookup::scan,
                                                             const std::optional<QString>& since = std::nullopt,
                                                             const std::optional<QString>& candidates = std::nullopt);
    static std::pair<QString, SqlParams> _salesCountStatement(const SalesFilter& filter,
                                                              TextLookup lookup = TextLookup::scan,
                                                              const std::optional<QString>& candidates = std::nullopt);
    static std::pair<QString, SqlParams> _dayTotalsStatement(const SalesFilter& filter,
                                                             TextLookup lookup = TextLookup::scan,
                                                             const std::optional<QString>& candidates = std::nullopt);
    // The rows of watchSales, watchSalesCount and _watchDayTotals, run on
    // the worker, each choosing its way per run: without a usable text or
    // a ready index, the scan. Else the index is asked for at most 300
    // sales: a rare text (no more) reads just those. A common one on a list
    // reads the newest 2,000 sales of the range first and asks the index
    // for all of its sales only when they do not fill the page; its count
    // and day totals go through the index. An index that fails leaves the
    // answer to the scan.
    static SqlRows _salesRowsIn(Connection& c, std::optional<int> limit, const SalesFilter& filter);
    static SqlRows _salesCountRowsIn(Connection& c, const SalesFilter& filter);
    static SqlRows _dayTotalsRowsIn(Connection& c, const SalesFilter& filter);
    // A LIKE pattern that finds text literally anywhere: %text% with "\",
    // "%" and "_" escaped by a backslash (for ESCAPE '\').
    static QString _likePattern(const QString& text);

private:
    // The sync engine applies pulled records inside its own transactions with
    // the same meta, note and operator steps.
    friend class SyncDao;

    // What a job on the worker needs besides its connection. Jobs capture a
    // copy of this, never the database (which must not be released on its
    // own worker thread) nor `this` (the object may be dropped while a job
    // still waits).
    struct Env
    {
        std::shared_ptr<const Clock> clock;
        std::optional<QString> tillRef;

        QDateTime now() const { return clock->now(); }
        QString nowText() const { return isoUtc(clock->now()); }
    };

    // -------------------------------------------------------------------
    // Frame steps run on the worker, usable inside any operation's
    // transaction (PosDao.cpp).
    // -------------------------------------------------------------------
    static std::optional<QString> _readMetaIn(Connection& c, const QString& key);
    static void _writeMetaIn(Connection& c, const QString& key, const QString& value);
    static int _deleteMetaIn(Connection& c, const QString& key);
    static std::optional<QString> _readLocalIn(Connection& c, const QString& key);
    static void _writeLocalIn(Connection& c, const QString& key, const QString& value);
    static QString _tillRefIn(Connection& c, const Env& env);
    static QString _nextHlcIn(Connection& c, const Env& env);
    static void _ensureProfileIn(Connection& c);
    static void _endSessionIn(Connection& c);
    static void _followOperatorIn(Connection& c, bool active, const std::optional<QString>& staffId,
                                  const std::optional<QString>& name);
    // The first 8 hexadecimal digits of the SHA-256 of the till reference.
    static QString _hlcNode(const QString& tillRef);
    // A list of ids as one bound parameter: a JSON array that a statement
    // reads with "id IN (SELECT value FROM json_each(?))".
    static QString _idList(const QStringList& ids);

    // -------------------------------------------------------------------
    // Profile, staff and logo steps (PosDaoProfile.cpp)
    // -------------------------------------------------------------------
    static std::optional<StoreProfileRow> _profileIn(Connection& c);

    // -------------------------------------------------------------------
    // Stock steps (PosDaoStock.cpp)
    // -------------------------------------------------------------------
    // Inserts one stock movement (plain insert: an existing id fails) inside
    // the caller's transaction; synced false, at = now unless given.
    static void _insertMovement(Connection& c, const Env& env, const QString& id, const QString& productId,
                                qint64 quantity, const QString& reason, const MovementLinks& links = {});
    // The text trimmed, or none when it is none or blank.
    static std::optional<QString> _trimOrNull(const std::optional<QString>& text);

    // -------------------------------------------------------------------
    // Sales steps (PosDaoSales.cpp)
    // -------------------------------------------------------------------
    // Maps a sales row joined with "void_id", "void_reason", "void_at" and
    // "item_count" (the sales list maps its rows through it too).
    static SaleView _saleViewFromRow(const SqlRow& row);
    static std::vector<SaleItemRow> _saleItemsIn(Connection& c, const QString& saleId);
    static nlohmann::ordered_json _readUsageIn(Connection& c);
    // The next queue number of the sale's local day.
    static qint64 _nextQueueNo(Connection& c, const QDateTime& saleTime);
    // This till's two-character queue code, none while the store has one till.
    static std::optional<QString> _queueCode(Connection& c, const Env& env);
    // Of productIds, those without a movement in `taken` whose first-download
    // figure ("snapshot:" movement) is later than the sale's creation: the
    // figure already holds what the sale took.
    static QSet<QString> _productsCountedAfterSale(Connection& c, const QString& saleId, const QStringList& productIds,
                                                   const QHash<QString, qint64>& taken);
    // Whether one ISO-8601 time is later than another, compared as instants
    // (as texts when one does not parse).
    static bool _isLaterTime(const QString& time, const QString& than);

    // -------------------------------------------------------------------
    // Catalogue steps (PosDaoCatalogue.cpp)
    // -------------------------------------------------------------------
    static std::optional<ProductRow> _productIn(Connection& c, const QString& id);
    static std::optional<CategoryRow> _categoryIn(Connection& c, const QString& id);
    // The highest category sort order + 10 (archived categories count), or
    // 10 when there is no category.
    static qint64 _nextCategoryOrder(Connection& c);

    // -------------------------------------------------------------------
    // Import steps (PosDaoImport.cpp)
    // -------------------------------------------------------------------
    // The local note that keeps the clock stamps of every import of a file,
    // so that its undo can tell the rows an import left untouched.
    static QString _importStampsNote(const QString& fileKey);

    // -------------------------------------------------------------------
    // Connection and sync bookkeeping steps (PosDaoConnection.cpp)
    // -------------------------------------------------------------------
    // A store that has never sold drops every editable row not yet pushed
    // (products, categories, staff, owner lock), and with the dropped
    // products the unpushed stock rows and price changes that name them.
    static void _dropUnsyncedReferences(Connection& c);

    // -------------------------------------------------------------------
    // Sales list steps (PosDaoSalesList.cpp)
    // -------------------------------------------------------------------
    static TextLookup _textLookupIn(Connection& c, const SalesFilter& filter);
    // The rowids of the sales the index names for the text, as a JSON
    // array; none when there are more than the rare-text budget.
    static std::optional<QString> _searchCandidatesIn(Connection& c, const SalesFilter& filter);
    // The way choice of _salesRowsIn and its kin; statement(lookup,
    // candidates) makes the statement; limit is the list's, none otherwise.
    template <class Statement>
    static SqlRows _searchRowsIn(Connection& c, const Statement& statement, const std::optional<int>& limit,
                                 const SalesFilter& filter);

    PosDatabase _database;
    Env _env;
};

} // namespace varnoq
