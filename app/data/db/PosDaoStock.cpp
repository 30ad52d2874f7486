/*
 * Records stock changes as signed rows of the stock_movements ledger and reads stock back as the
 * sum of a product's rows; no writer here updates a stock figure of its own. Each writer refuses
 * bad input by throwing inside the lambda it hands to the database, then inserts through
 * _insertMovement. The lambdas capture their arguments by value, since they run after the call may
 * have returned. Receipts and counts also write a header row whose id goes into their movements,
 * and the live views join on that id to rebuild each receipt or count with its lines.
 */
#include "data/db/PosDao.h"

#include "core/Amounts.h"
#include "core/Identifiers.h"
#include "data/db/DataErrorCode.h"
#include "data/db/DataFormatException.h"
#include "data/db/LedgerViewSource.h"
#include "data/db/ProductsWithStockSource.h"
#include "data/db/StockTotals.h"
#include "data/db/engine/Connection.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include <QHash>
#include <QSet>

#include <nlohmann/json.hpp>

namespace varnoq {

namespace {

// A product's stock on hand, the sum of its movements; nothing when that sum
// leaves 64 bits. A quantity that is not an integer (only plain SQL stores
// one) leaves it to SQLite's SUM.
std::optional<qint64> onHandOf(Connection& c, const QString& productId)
{
    const LedgerSum sum = ledgerSumOf(c, productId);
    if (!sum.odd)
        return sum.integers;
    // An aggregate without GROUP BY returns one row even when no movement matches, so the result
    // is used without a check. COALESCE turns the NULL that SUM gives for no rows into 0.
    return c.selectOne(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) AS stock FROM stock_movements WHERE product_id = ?"),
                       {productId})
        ->integer(u"stock");
}

// An ordered table of quantities by product id: a product keeps the
// position of its first entry.
struct OrderedQuantities
{
    // Holds each id of byId once, in order of first appearance; QHash alone has no stable order to
    // write the movements in.
    QStringList order;
    QHash<QString, qint64> byId;

    // Merges repeated ids by adding: (A, 2), (B, 1), (A, 3) leaves the order A, B with A = 5 and B
    // = 1.
    void add(const QString& id, qint64 quantity)
    {
        auto it = byId.find(id);
        if (it == byId.end()) {
            order << id;
            byId.insert(id, quantity);
        } else {
            *it += quantity;
        }
    }
};

} // namespace

// Blank text counts as no text: "  " gives nothing and " a " gives "a". An optional note or
// supplier is thus stored without a value rather than as spaces.
std::optional<QString> PosDao::_trimOrNull(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The one place here that writes the ledger. It inserts on the connection it is given, so inside a
// transaction the movement commits or rolls back with the caller's other rows. A caller that
// writes several rows for one event passes links.at to give them the same time; without it the
// movement takes the current time. Each row starts as not synced, which the views below show as
// pending.
void PosDao::_insertMovement(Connection& c, const Env& env, const QString& id, const QString& productId,
                             qint64 quantity, const QString& reason, const MovementLinks& links)
{
    c.insert(StockMovementsTable(),
             StockMovementsCompanion::insert(id, productId, quantity, reason, links.at.value_or(env.nowText()))
                 .withSaleId(Field<QString>(links.saleId))
                 .withIncomingId(Field<QString>(links.incomingId))
                 .withOpnameId(Field<QString>(links.opnameId))
                 .withNote(Field<QString>(_trimOrNull(links.note)))
                 .withSynced(false));
}

// ---------------------------------------------------------------------------
// Goods receipts
// ---------------------------------------------------------------------------

QFuture<QString> PosDao::recordIncoming(const std::vector<StockAdjustment>& adjustments, const QString& note,
                                        const QString& supplier, const std::optional<QString>& id,
                                        const std::vector<ProductPriceUpdate>& priceUpdates) const
{
    // Checks and writes run on the worker, so a refusal arrives in the future
    // like any other failure; nothing is written before every check passed.
    return _database.run([env = _env, adjustments, note, supplier, id, priceUpdates](Connection& c) {
        // Lines of the same product are merged before anything is written, because a movement's id
        // is built from the receipt and the product: two lines of one product would otherwise
        // claim the same id.
        OrderedQuantities received;
        for (const auto& adjustment : adjustments) {
            if (adjustment.quantity() < 1)
                throw DataFormatException(QString::fromLatin1(DataErrorCode::incomingQuantity));
            if (!amountAdmissible(adjustment.quantity()))
                throw DataFormatException(AppLocalizationsId().amountTooLarge());
            received.add(adjustment.productId(), adjustment.quantity());
        }
        // Refused here so that no receipt is written without a movement; watchIncomingBatches
        // starts from the movements and would not list it.
        if (received.order.isEmpty())
            throw DataFormatException(QString::fromLatin1(DataErrorCode::noIncomingLines));

        // A later update of the same product replaces the earlier one in place.
        QStringList priceOrder;
        QHash<QString, ProductPriceUpdate> prices;
        for (const auto& update : priceUpdates) {
            if (update.price() < 1)
                throw DataFormatException(QString::fromLatin1(DataErrorCode::incomingPrice));
            // The cost is optional and may be 0, while the price has to be at least 1. An update
            // without a cost passes this check and is tested as 0 in the next one.
            if (update.cost() && *update.cost() < 0)
                throw DataFormatException(QString::fromLatin1(DataErrorCode::incomingCost));
            if (!amountAdmissible(update.price()) || !amountAdmissible(update.cost().value_or(0)))
                throw DataFormatException(AppLocalizationsId().amountTooLarge());
            // Has to come before the insert below, after which contains is true and the product
            // would never enter the order.
            if (!prices.contains(update.productId()))
                priceOrder << update.productId();
            prices.insert(update.productId(), update);
        }

        // An id given by the caller is kept, and the movement ids follow from it, so the same
        // receipt id and product lead to the same movement id again.
        const QString receiptId = id.value_or(newId());
        // Read once, so the receipt and its movements carry the same time.
        const QString at = env.nowText();
        // The receipt, its movements and the price changes are committed together; an exception in
        // between leaves none of them.
        return c.transaction([&](Connection& t) {
            t.insert(IncomingReceiptsTable(), IncomingReceiptsCompanion::insert(receiptId, at)
                                                  .withSupplier(Field<QString>(_trimOrNull(supplier)))
                                                  .withNote(Field<QString>(_trimOrNull(note)))
                                                  .withSynced(false));
            for (const auto& productId : received.order) {
                // Receipt R1 with product P7 gives the id "incoming:R1:P7". The quantity is the
                // merged one, at least 1, so a receipt only adds stock.
                _insertMovement(t, env, QStringLiteral("incoming:%1:%2").arg(receiptId, productId), productId,
                                received.byId.value(productId), QStringLiteral("incoming"),
                                {.incomingId = receiptId, .at = at});
            }
            for (const auto& productId : priceOrder) {
                // The key is present: priceOrder holds only ids that were also inserted into
                // prices.
                const auto& update = prices.find(productId).value();
                const auto row = t.selectOne(QStringLiteral("SELECT price, cost_price FROM products WHERE id = ?"),
                                             {productId});
                // A price update for a product that is not in the table is skipped without an
                // error, and the rest of the receipt is still written.
                if (!row)
                    continue;
                // An unchanged product is left alone, so it neither takes a new hlc nor becomes
                // unsynced. The costs are compared as optionals: two absent costs are equal, but
                // an absent cost and a cost of 0 differ and lead to a write.
                if (row->integer(u"price") == update.price() && row->optionalInteger(u"cost_price") == update.cost())
                    continue;
                ProductsCompanion record;
                record.price = update.price();
                record.costPrice = Field<qint64>(update.cost());
                // Taken only for a product that really changes, and on the transaction's
                // connection, together with the write that uses it.
                record.hlc = _nextHlcIn(t, env);
                record.synced = false;
                t.update(ProductsTable(), record, QStringLiteral("id = ?"), {productId});
            }
            return receiptId;
        });
    });
}

// ---------------------------------------------------------------------------
// Stock counts
// ---------------------------------------------------------------------------

QFuture<QString> PosDao::recordOpname(const std::vector<OpnameCount>& counts, const QString& note,
                                      const std::optional<QString>& id) const
{
    return _database.run([env = _env, counts, note, id](Connection& c) {
        if (counts.empty())
            throw DataFormatException(QString::fromLatin1(DataErrorCode::noOpnameLines));
        QStringList ids;
        QSet<QString> seen;
        for (const auto& count : counts) {
            if (count.counted() < 0)
                throw DataFormatException(QString::fromLatin1(DataErrorCode::opnameCount));
            if (!amountAdmissible(count.counted()))
                throw DataFormatException(AppLocalizationsId().amountTooLarge());
            // A receipt adds up repeated products, but a count states a product's whole quantity,
            // so a second line is refused. The movement ids below rely on this too, as they name
            // each product once per count.
            if (seen.contains(count.productId()))
                throw DataFormatException(QString::fromLatin1(DataErrorCode::duplicateOpnameProduct));
            seen.insert(count.productId());
            ids << count.productId();
        }
        // One query finds which of the counted products are tracked, with the ids passed as a JSON
        // array in a single parameter. An id that is unknown and one that is not tracked are both
        // absent from the set, so both get the same refusal below.
        QSet<QString> tracked;
        for (const auto& row : c.select(QStringLiteral("SELECT id FROM products"
                                                       " WHERE tracked = 1 AND id IN (SELECT value FROM json_each(?))"),
                                        {_idList(ids)}))
            tracked.insert(row.text(u"id"));
        for (const auto& productId : ids) {
            if (!tracked.contains(productId))
                throw DataFormatException(QString::fromLatin1(DataErrorCode::opnameUntrackedProduct));
        }

        const QString countId = id.value_or(newId());
        // Trimmed once, because the session and each of its movements store the same note.
        const auto trimmedNote = _trimOrNull(note);
        const QString at = env.nowText();
        return c.transaction([&](Connection& t) {
            t.insert(OpnameSessionsTable(), OpnameSessionsCompanion::insert(countId, at)
                                                .withNote(Field<QString>(trimmedNote))
                                                .withSynced(false));
            // Numbers the lines from 0 in the order they were given; watchOpnameSessions sorts by
            // this number to show them in that order.
            qint64 lineNo = 0;
            for (const auto& count : counts) {
                // Each counted product gets a line, also when the count matched the stock. The
                // delta is the one the caller supplied; it is not worked out again from the ledger
                // here.
                t.insert(OpnameLinesTable(), OpnameLinesCompanion::insert(countId, count.productId(), lineNo++,
                                                                          count.counted(), count.delta())
                                                 .withSynced(false));
                // Only a difference moves stock: a count of 7 with a delta of -3 adds a movement
                // of -3, and a delta of 0 adds none. watchOpnameSessions depends on this when it
                // decides whether a line still waits for its movement.
                if (count.delta() != 0) {
                    _insertMovement(t, env, QStringLiteral("opname:%1:%2").arg(countId, count.productId()),
                                    count.productId(), count.delta(), QStringLiteral("opname"),
                                    {.opnameId = countId, .note = trimmedNote, .at = at});
                }
            }
            return countId;
        });
    });
}

// ---------------------------------------------------------------------------
// Manual adjustments and stock on hand
// ---------------------------------------------------------------------------

QFuture<void> PosDao::adjustStock(const QString& productId, qint64 quantity, const QString& reason,
                                  const QString& note) const
{
    // The quantity is signed: a negative one takes stock away. Zero is refused, as it would leave
    // a movement that changes nothing. The single insert needs no explicit transaction, and each
    // call gets a new id, so repeating a call adds a second movement.
    return _database.run([env = _env, productId, quantity, reason, note](Connection& c) {
        if (quantity == 0)
            throw DataFormatException(AppLocalizationsId().dataQuantityZero());
        if (!amountAdmissible(quantity))
            throw DataFormatException(AppLocalizationsId().amountTooLarge());
        _insertMovement(c, env, newId(), productId, quantity, reason, {.note = note});
    });
}

// Reaches the target by adding the difference as a movement, never by rewriting earlier ones, and
// returns that difference. With 12 on hand and a target of 5 it inserts -7 and returns -7. Reading
// the stock and inserting the movement share one transaction, since a movement written between
// them would make the result miss the target.
QFuture<qint64> PosDao::setStockTo(const QString& productId, qint64 target, const QString& reason,
                                   const QString& note) const
{
    return _database.transaction([env = _env, productId, target, reason, note](Connection& c) {
        if (!amountAdmissible(target))
            throw DataFormatException(AppLocalizationsId().amountTooLarge());
        const auto onHand = onHandOf(c, productId);
        // Empty in two cases, both refused below: the ledger's sum left 64 bits, or the
        // subtraction itself would.
        const auto change = onHand ? checkedSub(target, *onHand) : std::nullopt;
        if (!change)
            throw DataFormatException(AppLocalizationsId().stockUnreadableSet());
        // Stock already at the target gets no movement, and the caller receives 0.
        if (*change != 0)
            _insertMovement(c, env, newId(), productId, *change, reason, {.note = note});
        return *change;
    });
}

// A sum that does not fit 64 bits arrives in the future as an error instead of a wrapped number.
QFuture<qint64> PosDao::stockOf(const QString& productId) const
{
    return _database.run([productId](Connection& c) {
        const auto onHand = onHandOf(c, productId);
        if (!onHand)
            throw DataFormatException(AppLocalizationsId().amountUnreadable());
        return *onHand;
    });
}

// ---------------------------------------------------------------------------
// Live views
// ---------------------------------------------------------------------------

std::unique_ptr<LiveQuery<std::vector<StockedProduct>>> PosDao::watchProductsWithStock() const
{
    // The stock comes from the totals the worker keeps (see StockTotals):
    // the same figures as summing the ledger, without reading it again.
    return _database.watchSource<std::vector<StockedProduct>>(std::make_shared<ProductsWithStockSource>());
}

// Uses the same source class as watchProductsWithStock, with the shape argument choosing the
// ProductList result.
std::unique_ptr<LiveQuery<ProductList>> PosDao::watchProductList() const
{
    return _database.watchSource<ProductList>(
        std::make_shared<ProductsWithStockSource>(ProductsWithStockSource::Shape::indexed));
}

// The product id is passed twice: once as the statement's parameter and once to the source, which
// needs it to tell this product's changes from others. Movements come newest first; those with the
// same time have no fixed order among themselves.
std::unique_ptr<LiveQuery<std::vector<StockMovementRow>>> PosDao::watchMovements(const QString& productId) const
{
    // Runs again only when this product's movements change.
    return _database.watchSource<std::vector<StockMovementRow>>(LedgerViewSource::make<std::vector<StockMovementRow>>(
        QStringLiteral("SELECT * FROM stock_movements WHERE product_id = ? ORDER BY at DESC"), {productId},
        {QStringLiteral("stock_movements")}, LedgerViewSource::Part::ProductMovements,
        std::function([](const SqlRows& rows) {
            std::vector<StockMovementRow> movements;
            movements.reserve(rows.size());
            for (const auto& row : rows)
                movements.push_back(StockMovementsTable().map(row));
            return movements;
        }),
        productId));
}

// The statement returns one row per counted line, with the session's columns repeated, and the
// mapper folds the rows into sessions. The joins decide what appears: a session without lines is
// left out, while a line stays when its product is gone or when it has no movement.
std::unique_ptr<LiveQuery<std::vector<OpnameSession>>> PosDao::watchOpnameSessions() const
{
    // Runs again when counts, products or the movements of counts change,
    // not after a sale.
    return _database.watchSource<std::vector<OpnameSession>>(LedgerViewSource::make<std::vector<OpnameSession>>(
        QStringLiteral("SELECT r.id AS session_id, r.at, r.note, r.synced AS session_synced, l.product_id, l.line_no,"
                       " l.counted, l.quantity, l.synced AS line_synced, m.synced AS movement_synced,"
                       " p.name AS product_name"
                       " FROM opname_sessions r"
                       " JOIN opname_lines l ON l.opname_id = r.id"
                       " LEFT JOIN products p ON p.id = l.product_id"
                       " LEFT JOIN stock_movements m ON m.opname_id = r.id AND m.product_id = l.product_id"
                       " ORDER BY r.at DESC, l.line_no ASC"),
        {},
        {QStringLiteral("opname_sessions"), QStringLiteral("opname_lines"), QStringLiteral("products"),
         QStringLiteral("stock_movements")},
        LedgerViewSource::Part::CountMovements, std::function([](const SqlRows& rows) {
            // A session while its rows are still being read: its lines and its pending state are
            // complete only after the last row.
            struct Building
            {
                QString id;
                QString at;
                std::optional<QString> note;
                bool pending = false;
                QList<OpnameLine> lines;
            };
            std::vector<Building> building;
            // Maps a session id to its position in building. Positions stay valid when push_back
            // moves the vector's elements, where pointers would not.
            QHash<QString, qsizetype> index;
            for (const auto& row : rows) {
                const QString productId = row.text(u"product_id");
                const qint64 quantity = row.integer(u"quantity");
                // A line is pending until its session, the line itself and its movement are
                // synced. With quantity 0 no movement is expected, so a missing one does not
                // count; with quantity -3 a missing movement reads as an empty optional, which
                // differs from true, and the line is pending.
                const bool pending = !row.boolean(u"session_synced") || !row.boolean(u"line_synced") ||
                                     (quantity != 0 && row.optionalBoolean(u"movement_synced") != true);
                // A product without a row in products is shown by its id.
                OpnameLine line(row.optionalText(u"product_name").value_or(productId), row.integer(u"counted"), quantity);
                const QString sessionId = row.text(u"session_id");
                // Looked up by id rather than compared with the previous row: sessions with the
                // same time are sorted by line number next, so their rows can alternate. A session
                // keeps the place of its first row, which preserves the newest-first order.
                auto it = index.find(sessionId);
                if (it == index.end()) {
                    index.insert(sessionId, qsizetype(building.size()));
                    building.push_back({sessionId, row.text(u"at"), row.optionalText(u"note"), pending, {line}});
                } else {
                    auto& session = building[*it];
                    session.lines.append(line);
                    // One pending line makes the whole session pending, and later synced lines do
                    // not clear it.
                    session.pending = session.pending || pending;
                }
            }
            std::vector<OpnameSession> sessions;
            sessions.reserve(building.size());
            for (auto& b : building)
                sessions.emplace_back(b.id, b.at, b.note, b.pending, b.lines);
            return sessions;
        })));
}

// Works like watchOpnameSessions, but a receipt has no line table: its movements are its lines. A
// receipt without movements therefore does not appear, nor does a movement whose receipt row is
// absent. Movements written by recordIncoming share their receipt's time, so the lines of such a
// receipt come in the order of their ids, not in the order they were entered.
std::unique_ptr<LiveQuery<std::vector<IncomingBatch>>> PosDao::watchIncomingBatches() const
{
    // Runs again when receipts, products or the movements of receipts
    // change, not after a sale.
    return _database.watchSource<std::vector<IncomingBatch>>(LedgerViewSource::make<std::vector<IncomingBatch>>(
        QStringLiteral("SELECT m.incoming_id AS batch_id, m.product_id, m.quantity, m.synced AS movement_synced,"
                       " r.at AS receipt_at, r.supplier, r.note, r.synced AS receipt_synced, p.name AS product_name"
                       " FROM stock_movements m"
                       " JOIN incoming_receipts r ON r.id = m.incoming_id"
                       " LEFT JOIN products p ON p.id = m.product_id"
                       " WHERE m.incoming_id IS NOT NULL"
                       " ORDER BY r.at DESC, m.at DESC, m.id ASC"),
        {}, {QStringLiteral("stock_movements"), QStringLiteral("incoming_receipts"), QStringLiteral("products")},
        LedgerViewSource::Part::ReceiptMovements, std::function([](const SqlRows& rows) {
            // Collects a receipt's lines and pending state across its rows before the final
            // IncomingBatch is built.
            struct Building
            {
                QString id;
                QString at;
                std::optional<QString> supplier;
                std::optional<QString> note;
                bool pending = false;
                QList<IncomingLine> lines;
            };
            std::vector<Building> building;
            QHash<QString, qsizetype> index;
            for (const auto& row : rows) {
                const QString productId = row.text(u"product_id");
                // Both flags are needed: a synced receipt with one unsynced movement is still
                // pending. Each line here is a movement, so none can be missing as in a count.
                const bool pending = !(row.boolean(u"receipt_synced") && row.boolean(u"movement_synced"));
                IncomingLine line(row.optionalText(u"product_name").value_or(productId), row.integer(u"quantity"));
                const QString batchId = row.text(u"batch_id");
                // The receipt's columns are taken from its first row only; they are the same on
                // its other rows, which add just a line and their pending state.
                auto it = index.find(batchId);
                if (it == index.end()) {
                    index.insert(batchId, qsizetype(building.size()));
                    building.push_back({batchId, row.text(u"receipt_at"), row.optionalText(u"supplier"),
                                        row.optionalText(u"note"), pending, {line}});
                } else {
                    auto& batch = building[*it];
                    batch.lines.append(line);
                    batch.pending = batch.pending || pending;
                }
            }
            std::vector<IncomingBatch> batches;
            batches.reserve(building.size());
            // Building is in order of first appearance, so the batches keep the statement's
            // newest-first order.
            for (auto& b : building)
                batches.emplace_back(b.id, b.at, b.supplier, b.note, b.pending, b.lines);
            return batches;
        })));
}

} // namespace varnoq
