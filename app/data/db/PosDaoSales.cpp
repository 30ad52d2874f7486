/*
 * Stores a sale with its lines and stock movements, voids it and reads it back. checkout first
 * checks the figures, then works out tax, queue number and movements inside a single transaction.
 * voidSale starts from what checkout stored: the sale's own movements say what to give back, and
 * the sale lines step in where a later stock figure already includes the sale. Sale, movements and
 * void are tied together by ids built from the sale id, which saleView relies on when it looks for
 * the void.
 */
#include "data/db/PosDao.h"

#include "core/Amounts.h"
#include "core/Identifiers.h"
#include "core/Tax.h"
#include "data/db/DataFormatException.h"
#include "data/db/engine/Connection.h"
#include "varnoq_l10n/AppLocalizationsId.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <stdexcept>

namespace varnoq {

namespace {

// Key of the local note that records, with "1", that this till puts a code on its queue numbers.
const QString kLocalQueuePrefixed = QStringLiteral("queuePrefixed");
const QString kMethodNonCash = QStringLiteral("non_cash");

// Quantities per catalogue product of a list of lines, in the order in which
// each product first occurs; custom lines are left out.
struct ProductQuantities
{
    // A QHash has no stable order, so the first occurrences are kept in a list beside it; both
    // hold the same product ids.
    QStringList order;
    QHash<QString, qint64> byId;

    // The accessors are passed in because cart lines offer methods and stored sale items offer
    // fields. Lines of 2 A, 1 B and 3 A give the order A, B with A = 5 and B = 1.
    template <class Line, class Id, class Quantity>
    static ProductQuantities of(const std::vector<Line>& lines, Id id, Quantity quantity)
    {
        ProductQuantities result;
        for (const auto& line : lines) {
            const QString productId = id(line);
            if (productId.startsWith(QStringLiteral("custom:")))
                continue;
            auto it = result.byId.find(productId);
            if (it == result.byId.end()) {
                result.order << productId;
                result.byId.insert(productId, quantity(line));
            } else {
                *it += quantity(line);
            }
        }
        return result;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Checkout
// ---------------------------------------------------------------------------

QFuture<QString> PosDao::checkout(qint64 discount, const std::vector<CartLine>& lines, const QString& method,
                                  qint64 paid, const std::optional<QString>& staffId, const QString& staffName,
                                  const CheckoutOptions& options) const
{
    // The time of the sale: the clock read once, at the start.
    const QDateTime saleTime = _env.now();
    return _database.run([env = _env, saleTime, discount, lines, method, paid, staffId, staffName,
                          options](Connection& c) {
        // Checks of the caller's input, before anything is written.
        const AppLocalizationsId l10n;
        if (lines.empty())
            throw DataFormatException(l10n.dataCartEmpty());
        // Every figure within the amount bound, and their sums within 64
        // bits: the cart refuses them before, but the store holds its own
        // door whatever screen sent the sale.
        const auto tooLarge = [&l10n] { return DataFormatException(l10n.checkoutAmountTooLarge()); };
        CheckedSum lineSum;
        for (const auto& line : lines) {
            if (line.quantity() < 1)
                throw DataFormatException(l10n.dataLineQuantityInvalid());
            if (line.price() < 0)
                throw DataFormatException(l10n.dataLinePriceNegative());
            // Price and quantity can each be within the bound while their product is not, so the
            // product is tested as well. The test for a missing result must come before it is
            // dereferenced.
            const auto lineTotal = checkedMul(line.price(), line.quantity());
            if (!amountAdmissible(line.price()) || !amountAdmissible(line.quantity()) || !lineTotal
                || !amountAdmissible(*lineTotal))
                throw tooLarge();
            lineSum.add(*lineTotal);
        }
        // No value here means that the sum left the 64-bit range, which is why this is asked
        // before the bound.
        if (!lineSum.value() || !amountAdmissible(*lineSum.value()))
            throw tooLarge();
        const qint64 subtotal = *lineSum.value();
        if (discount < 0)
            throw DataFormatException(l10n.dataDiscountNegative());
        if (!amountAdmissible(discount) || !amountAdmissible(paid))
            throw tooLarge();
        // Both figures are non-negative by now, so the subtraction cannot overflow. A discount
        // equal to the subtotal is accepted and gives a net of 0.
        const qint64 net = subtotal - discount;
        if (net < 0)
            throw DataFormatException(l10n.dataDiscountOverTotal());

        // A caller may choose the sale's id beforehand; the ids of the movements are built from
        // it.
        const QString saleId = options.saleId.value_or(newId());
        // The sale and its movements carry this same text as their time.
        const QString createdAt = isoUtc(saleTime);
        const auto quantities =
            ProductQuantities::of(lines, [](const CartLine& l) { return l.productId(); },
                                  [](const CartLine& l) { return l.quantity(); });

        // Everything from here on is one transaction: the queue note, the
        // sale, its lines, its movements and the caller's note edit are
        // stored together or not at all.
        return c.transaction([&](Connection& t) {
            // Read inside the transaction, so that the tax belongs to the profile as it stands
            // when the sale is stored. Without a profile the rate is 0 and prices count as
            // tax-inclusive.
            const auto profile = _profileIn(t);
            const qint64 rate = profile ? profile->taxRateBp : 0;
            const bool inclusive = profile ? profile->taxInclusive : true;
            const qint64 tax = taxFor(net, rate, inclusive);
            const qint64 due = dueFor(net, rate, inclusive);
            // The bound was tested on the figures before tax, so the amounts that come out of the
            // tax calculation are tested again.
            if (!amountAdmissible(due) || !amountAdmissible(tax))
                throw tooLarge();

            std::optional<qint64> queueNo;
            std::optional<QString> queueCode;
            if (profile && profile->businessMode == QStringLiteral("fnb")) {
                // The number is taken in the transaction that stores the sale, so the next
                // checkout's search for the highest number already sees it.
                queueNo = _nextQueueNo(t, saleTime);
                queueCode = _queueCode(t, env);
            }

            // _queueCode may have written its note by now; the throw rolls that back together with
            // the rest.
            if (paid < due)
                throw DataFormatException(l10n.dataPaymentShort());
            // Only other methods may be overpaid: with 45000 due, 50000 passes as cash but is
            // refused as non_cash.
            if (method == kMethodNonCash && paid != due)
                throw DataFormatException(l10n.dataNonCashExact());

            QStringList lineIds;
            for (const auto& line : lines)
                lineIds << line.productId();
            lineIds.removeDuplicates();
            QHash<QString, std::optional<qint64>> costs;
            QSet<QString> tracked;
            // The ids travel as one JSON parameter, so the statement stays the same however many
            // lines the cart has.
            for (const auto& row : t.select(QStringLiteral("SELECT id, cost_price, tracked FROM products"
                                                           " WHERE id IN (SELECT value FROM json_each(?))"),
                                            {_idList(lineIds)})) {
                const QString id = row.text(u"id");
                // The cost is copied into the sale's lines, so a later change of the product's
                // cost leaves this sale as it was.
                costs.insert(id, row.optionalInteger(u"cost_price"));
                if (row.integer(u"tracked") == 1)
                    tracked.insert(id);
            }

            // The stored total is the amount due, tax settled, not the net before it. Rate, mode
            // and tax are kept with the sale, so later profile changes do not alter it.
            t.insert(SalesTable(), SalesCompanion::insert(saleId, createdAt, due, method, paid, staffName)
                                       .withDiscount(discount)
                                       .withQueueNo(Field<qint64>(queueNo))
                                       .withQueueCode(Field<QString>(queueCode))
                                       .withOrderType(options.orderType)
                                       .withTableLabel(Field<QString>(options.tableLabel))
                                       .withNote(Field<QString>(options.note))
                                       .withTaxRateBp(rate)
                                       .withTaxInclusive(inclusive)
                                       .withTaxMinor(tax)
                                       .withStaffId(Field<QString>(staffId))
                                       .withSynced(false));
            // Lines are numbered from 0 in cart order, which _saleItemsIn restores. Two cart lines
            // of the same product stay two rows; only the movements are merged.
            qint64 lineNo = 0;
            for (const auto& line : lines) {
                t.insert(SaleItemsTable(), SaleItemsCompanion::insert(saleId, lineNo++, line.productId(), line.name(),
                                                                      line.price(), line.quantity())
                                               .withCostPrice(Field<qint64>(costs.value(line.productId()))));
            }
            if (options.noteKey && options.noteEdit) {
                // The caller's function gets the current note and returns the new text; when it
                // returns none, the note stays as it is.
                if (const auto edited = options.noteEdit(_readLocalIn(t, *options.noteKey)))
                    _writeLocalIn(t, *options.noteKey, *edited);
            }
            // One movement per tracked product, with the quantities of its lines added up, so the
            // id "sale:<sale>:<product>" occurs once in a sale. Five pieces sold are booked as -5.
            for (const auto& productId : quantities.order) {
                if (!tracked.contains(productId))
                    continue;
                _insertMovement(t, env, QStringLiteral("sale:%1:%2").arg(saleId, productId), productId,
                                -quantities.byId.value(productId), QStringLiteral("sale"),
                                {.saleId = saleId, .at = createdAt});
            }
            return saleId;
        });
    });
}

// Queue numbers start again at 1 with each local day. The day's limits are turned into UTC because
// created_at is stored so: at UTC+7 the day runs from 17:00 UTC of the day before up to, but not
// including, 17:00 UTC.
qint64 PosDao::_nextQueueNo(Connection& c, const QDateTime& saleTime)
{
    const QDate day = saleTime.toLocalTime().date();
    const QDateTime start(day, QTime(0, 0), Qt::LocalTime);
    // Taken as the next local midnight, not as start plus 24 hours, so that a day with a clock
    // change keeps its true length.
    const QDateTime end(day.addDays(1), QTime(0, 0), Qt::LocalTime);
    const auto row = c.selectOne(QStringLiteral("SELECT COALESCE(MAX(queue_no), 0) AS n FROM sales"
                                                " WHERE queue_no IS NOT NULL AND created_at >= ? AND created_at < ?"),
                                 {isoUtc(start), isoUtc(end)});
    // MAX without GROUP BY yields one row even when no sale matches, so the row can be read
    // without a check; COALESCE then gives 0 and the first number is 1.
    return row->integer(u"n") + 1;
}

// Gives none while the store counts a single till. Once the usage has named more than one, the
// note is set and the usage is no longer asked.
std::optional<QString> PosDao::_queueCode(Connection& c, const Env& env)
{
    if (_readLocalIn(c, kLocalQueuePrefixed) != QStringLiteral("1")) {
        const auto usage = _readUsageIn(c);
        qint64 tills = 1;
        // The count may arrive as a float, and 2.0 must read as 2. A missing or non-numeric entry
        // leaves the default of one till.
        if (usage.is_object() && usage.contains("tills") && usage["tills"].is_number())
            tills = usage["tills"].is_number_float() ? qint64(usage["tills"].get<double>()) : usage["tills"].get<qint64>();
        if (tills <= 1)
            return std::nullopt;
        // From now on this till codes every queue number, whatever the usage says later.
        _writeLocalIn(c, kLocalQueuePrefixed, QStringLiteral("1"));
    }
    // The code is the first two hex digits of a hash of the till's reference, from 00 to FF, so it
    // stays the same for as long as the reference does.
    const QByteArray digest = QCryptographicHash::hash(_tillRefIn(c, env).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(2)).toUpper();
}

// The result is an object on every path, so readers only have to test for the keys they need.
// Missing or empty text gives the figures for one till and no staff.
nlohmann::ordered_json PosDao::_readUsageIn(Connection& c)
{
    const auto text = _readMetaIn(c, QStringLiteral("usage"));
    if (!text || text->isEmpty()) {
        nlohmann::ordered_json fallback;
        fallback["tills"] = 1;
        fallback["staff"] = 0;
        return fallback;
    }
    // Text that is not JSON, or JSON of another kind, reads as an empty map.
    auto parsed = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return nlohmann::ordered_json::object();
    return parsed;
}

QFuture<nlohmann::ordered_json> PosDao::readUsage() const
{
    return _database.run([](Connection& c) { return _readUsageIn(c); });
}

// ---------------------------------------------------------------------------
// Void
// ---------------------------------------------------------------------------

QFuture<bool> PosDao::voidSale(const QString& saleId, const QString& reason) const
{
    // Returns false without writing when the sale has a void already, whatever id that void
    // carries, so a repeated call does not give the stock back twice.
    return _database.transaction([env = _env, saleId, reason](Connection& c) {
        if (c.selectOne(QStringLiteral("SELECT 1 AS found FROM sale_voids WHERE sale_id = ?"), {saleId}))
            return false;
        // The sale is recognised by its lines, since checkout refuses to store one without any.
        const auto items = _saleItemsIn(c, saleId);
        if (items.empty())
            throw DataFormatException(AppLocalizationsId().dataSaleNotFound());
        const QString at = env.nowText();

        // What the sale took: its own "sale" movements, whatever the
        // products' tracked flags say now.
        QStringList takenOrder;
        QHash<QString, qint64> taken;
        for (const auto& row : c.select(QStringLiteral("SELECT product_id, quantity FROM stock_movements"
                                                       " WHERE sale_id = ? AND reason = 'sale' ORDER BY id"),
                                        {saleId})) {
            const QString productId = row.text(u"product_id");
            // Must be asked before the sum below, because operator[] creates the entry.
            if (!taken.contains(productId))
                takenOrder << productId;
            taken[productId] += row.integer(u"quantity");
        }
        const auto lineOrder = ProductQuantities::of(items, [](const SaleItemRow& i) { return i.productId; },
                                                     [](const SaleItemRow& i) { return i.quantity; });
        // A till that joined the store holds the stock of each product as one
        // first-download figure and the older sales without their movements:
        // a figure taken after the sale already holds what the sale took.
        const QSet<QString> inFigure = _productsCountedAfterSale(c, saleId, lineOrder.order, taken);

        // Movements come back in the order of the sale's lines.
        QStringList order;
        QHash<QString, qint64> returned;
        // A sale movement of -3 comes back as +3. A product without one that is in a later figure
        // comes back with its line quantity. A product with neither, such as an untracked one,
        // gets no movement.
        for (const auto& productId : lineOrder.order) {
            if (taken.contains(productId)) {
                order << productId;
                returned.insert(productId, -taken.value(productId));
            } else if (inFigure.contains(productId)) {
                order << productId;
                returned.insert(productId, lineOrder.byId.value(productId));
            }
        }
        // Products that have a sale movement but no line among the counted ones follow at the end,
        // so no movement of the sale is left standing.
        for (const auto& productId : takenOrder) {
            if (!order.contains(productId)) {
                order << productId;
                returned.insert(productId, -taken.value(productId));
            }
        }

        // The id is fixed by the sale, and saleView looks for precisely this id first.
        c.insert(SaleVoidsTable(), SaleVoidsCompanion::insert(QStringLiteral("void:") + saleId, saleId, reason, at)
                                       .withSynced(false));
        for (const auto& productId : order) {
            const qint64 quantity = returned.value(productId);
            // Movements that cancel each other out need no counter-entry.
            if (quantity == 0)
                continue;
            _insertMovement(c, env, QStringLiteral("void:%1:%2").arg(saleId, productId), productId, quantity,
                            QStringLiteral("void"), {.saleId = saleId, .at = at});
        }
        return true;
    });
}

// Of the products without a sale movement, finds those whose snapshot figure was taken after the
// sale. Products with a movement are left out at once, as voidSale reverses them from that.
QSet<QString> PosDao::_productsCountedAfterSale(Connection& c, const QString& saleId, const QStringList& productIds,
                                                const QHash<QString, qint64>& taken)
{
    QStringList candidates;
    for (const auto& productId : productIds) {
        if (!taken.contains(productId))
            candidates << productId;
    }
    QSet<QString> counted;
    if (candidates.isEmpty())
        return counted;
    // Without the sale's time nothing can be compared, so no product is reported.
    const auto sale = c.selectOne(QStringLiteral("SELECT created_at FROM sales WHERE id = ?"), {saleId});
    if (!sale)
        return counted;
    const QString createdAt = sale->text(u"created_at");
    for (const auto& row : c.select(QStringLiteral("SELECT product_id, at FROM stock_movements"
                                                   " WHERE product_id IN (SELECT value FROM json_each(?))"
                                                   " AND substr(id, 1, 9) = 'snapshot:'"),
                                    {_idList(candidates)})) {
        // Strictly later: a figure with the very time of the sale does not count as holding it.
        if (_isLaterTime(row.text(u"at"), createdAt))
            counted.insert(row.text(u"product_id"));
    }
    return counted;
}

bool PosDao::_isLaterTime(const QString& time, const QString& than)
{
    // Stored times are ISO-8601 UTC texts, but a server may write them with
    // more or fewer decimals than this till: compare the instants.
    const QDateTime a = QDateTime::fromString(time, Qt::ISODateWithMs);
    const QDateTime b = QDateTime::fromString(than, Qt::ISODateWithMs);
    // As text "10:00:00Z" sorts after "10:00:00.500Z", because 'Z' comes after '.', although it is
    // half a second earlier. Text order is used only when one of the two cannot be parsed.
    if (a.isValid() && b.isValid())
        return a > b;
    return time > than;
}

// ---------------------------------------------------------------------------
// Reading a sale
// ---------------------------------------------------------------------------

SaleView PosDao::_saleViewFromRow(const SqlRow& row)
{
    // Any query mapped here must supply void_id, void_reason, void_at and item_count beside the
    // sale's own columns. A null void_id is what marks a sale as not voided.
    return SaleView(SalesTable().map(row), !row.value(u"void_id").isNull(), row.optionalText(u"void_reason"),
                    row.optionalText(u"void_at"), row.optionalInteger(u"item_count"));
}

// In SQLite, id and reason beside MIN(at) come from the row with that minimum, so the other void
// is read as a whole. CASE tests v.id instead of falling back column by column, so an empty reason
// in the main void is not filled from another one.
QFuture<std::optional<SaleView>> PosDao::saleView(const QString& saleId) const
{
    return _database.run([saleId](Connection& c) -> std::optional<SaleView> {
        // The void under the key "void:" + sale id, else the earliest other
        // void of the sale, as the sales list shows it.
        const auto row = c.selectOne(
            QStringLiteral("SELECT s.*, COALESCE(v.id, o.id) AS void_id,"
                           " CASE WHEN v.id IS NULL THEN o.reason ELSE v.reason END AS void_reason,"
                           " CASE WHEN v.id IS NULL THEN o.at ELSE v.at END AS void_at,"
                           " (SELECT varnoq_sum(i.quantity) FROM sale_items i WHERE i.sale_id = s.id) AS item_count"
                           " FROM sales s LEFT JOIN sale_voids v ON v.id = 'void:' || s.id AND v.sale_id = s.id"
                           " LEFT JOIN (SELECT sale_id, MIN(at) AS at, id, reason FROM sale_voids"
                           " WHERE sale_id = ?1 AND id <> 'void:' || sale_id GROUP BY sale_id) o ON o.sale_id = s.id"
                           " WHERE s.id = ?1"),
            {saleId});
        if (!row)
            return std::nullopt;
        return _saleViewFromRow(*row);
    });
}

std::vector<SaleItemRow> PosDao::_saleItemsIn(Connection& c, const QString& saleId)
{
    // An unknown sale gives an empty list, which voidSale takes as "not found".
    return c.selectMapped(QStringLiteral("SELECT * FROM sale_items WHERE sale_id = ? ORDER BY line_no"), {saleId},
                          [](const SqlRow& row) { return SaleItemsTable().map(row); });
}

QFuture<std::vector<SaleItemRow>> PosDao::saleItems(const QString& saleId) const
{
    return _database.run([saleId](Connection& c) { return _saleItemsIn(c, saleId); });
}

} // namespace varnoq
