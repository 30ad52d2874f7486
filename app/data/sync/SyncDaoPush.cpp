// The pending-rows half of SyncDao: reading the rows that wait for the cloud
// as push items. Marking them is SyncDao::_markPushed (data/db).
#include "data/db/SyncDao.h"

#include "data/db/engine/Connection.h"
#include "data/sync/wire/PushItem.h"

#include <algorithm>

namespace varnoq {

namespace {

// Caps what one table adds to a single result, so that a long backlog in one table leaves room for
// the tables after it when the caller's limit is larger than this.
constexpr std::size_t kRowsPerTable = 250;

// The count is a bound parameter, so a query built here has to be run with rowsLeft as its value.
// A query with placeholders of its own would need them bound ahead of it.
QString limited(const char* sql)
{
    return QString::fromLatin1(sql) + QStringLiteral(" LIMIT ?");
}

// The rows a table may still add: at most 250, and no more than the items
// the caller still takes.
SqlParams rowsLeft(const std::vector<PushItem>& out, std::size_t limit)
{
    // The subtraction is unsigned: with more items in out than limit it would wrap to a huge
    // number and leave 250 as the only cap. dirtyPushItems prevents this by calling a reader only
    // while out is shorter than limit. With limit 300 and 290 items in out, 10 rows are asked for;
    // with 20 items in out, 250.
    return { qint64(std::min(kRowsPerTable, limit - out.size())) };
}

// Reads without a LIMIT, as the table is taken to hold one row. The unnamed parameter has to stay,
// because dirtyPushItems calls the readers through one common function type.
void readProfile(Connection& c, std::vector<PushItem>& out, std::size_t /*one row*/)
{
    for (const auto& r : c.select(QStringLiteral(
             "SELECT name, currency, business_mode, tax_rate_bp, tax_inclusive, address, phone, footer, logo_key, "
             "receipt_logo_key, qris, hlc FROM store_profile WHERE synced = 0"))) {
        WireProfile p;
        p.name = r.text(u"name");
        p.currency = r.text(u"currency");
        p.businessMode = r.text(u"business_mode");
        p.taxRateBp = r.integer(u"tax_rate_bp");
        p.taxInclusive = r.boolean(u"tax_inclusive");
        p.address = r.optionalText(u"address");
        p.phone = r.optionalText(u"phone");
        p.footer = r.optionalText(u"footer");
        p.logoKey = r.optionalText(u"logo_key");
        p.receiptLogoKey = r.optionalText(u"receipt_logo_key");
        p.qris = r.optionalText(u"qris");
        p.hlc = r.text(u"hlc");
        out.emplace_back(ProfilePush { std::move(p) });
    }
}

void readCategories(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r : c.select(limited("SELECT id, name, sort_order, active, hlc FROM categories WHERE synced = 0"),
             rowsLeft(out, limit))) {
        // The values are given by position, so their order must follow the fields of WireCategory;
        // two swapped texts would still compile.
        out.emplace_back(CategoryPush { WireCategory {
            r.text(u"id"), r.text(u"name"), r.integer(u"sort_order"), r.boolean(u"active"), r.text(u"hlc") } });
    }
}

// Ignores the limit like readProfile, so a second waiting row could take the result past it.
void readOwnerLock(Connection& c, std::vector<PushItem>& out, std::size_t /*one row*/)
{
    for (const auto& r : c.select(QStringLiteral("SELECT owner_name, pin_verifier, hlc FROM owner_locks WHERE synced = 0")))
        out.emplace_back(OwnerLockPush { WireOwnerLock { r.text(u"owner_name"), r.text(u"pin_verifier"), r.text(u"hlc") } });
}

void readProducts(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r : c.select(limited("SELECT id, name, barcode, price, cost_price, category_id, image_key, "
                                          "tracked, sold_out, active, hlc FROM products WHERE synced = 0"),
             rowsLeft(out, limit))) {
        WireProduct p;
        p.id = r.text(u"id");
        p.name = r.text(u"name");
        p.barcode = r.optionalText(u"barcode");
        p.price = r.integer(u"price");
        // A product's cost may be missing, which is not the same as a cost of 0.
        p.costPrice = r.optionalInteger(u"cost_price");
        p.categoryId = r.optionalText(u"category_id");
        p.imageKey = r.optionalText(u"image_key");
        p.tracked = r.boolean(u"tracked");
        p.soldOut = r.boolean(u"sold_out");
        p.active = r.boolean(u"active");
        p.hlc = r.text(u"hlc");
        out.emplace_back(ProductPush { std::move(p) });
    }
}

// Price changes carry their time in at and have no hlc, unlike products; the voids, incoming
// receipts, opnames and movements below do the same.
void readPriceChanges(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r : c.select(limited("SELECT id, product_id, price_from, price_to, cost_from, cost_to, "
                                          "staff_id, staff_name, at FROM price_changes WHERE synced = 0"),
             rowsLeft(out, limit))) {
        WirePriceChange p;
        p.id = r.text(u"id");
        p.productId = r.text(u"product_id");
        p.priceFrom = r.integer(u"price_from");
        p.priceTo = r.integer(u"price_to");
        p.costFrom = r.optionalInteger(u"cost_from");
        p.costTo = r.optionalInteger(u"cost_to");
        p.staffId = r.optionalText(u"staff_id");
        p.staffName = r.text(u"staff_name");
        p.at = r.text(u"at");
        out.emplace_back(PriceChangePush { std::move(p) });
    }
}

// A staff member may have no pin_verifier, whereas the owner lock reads it as a required text.
void readStaff(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r : c.select(limited("SELECT id, name, pin_verifier, active, hlc FROM staff WHERE synced = 0"),
             rowsLeft(out, limit))) {
        out.emplace_back(StaffPush { WireStaff { r.text(u"id"), r.text(u"name"), r.optionalText(u"pin_verifier"),
            r.boolean(u"active"), r.text(u"hlc") } });
    }
}

// A sale becomes one push item however many lines it has, so the limit counts sales and not lines.
// The lines cost one more query per sale: 250 sales take 251 queries in the same transaction.
void readSales(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    const auto sales = c.select(limited(
        "SELECT id, created_at, queue_no, queue_code, order_type, table_label, note, discount, tax_rate_bp, "
        "tax_inclusive, tax_minor, method, paid, staff_id, staff_name FROM sales WHERE synced = 0"),
        rowsLeft(out, limit));
    for (const auto& r : sales) {
        WireSale s;
        s.id = r.text(u"id");
        s.createdAt = r.text(u"created_at");
        s.queueNo = r.optionalInteger(u"queue_no");
        s.queueCode = r.optionalText(u"queue_code");
        s.orderType = r.text(u"order_type");
        s.tableLabel = r.optionalText(u"table_label");
        s.note = r.optionalText(u"note");
        s.discount = r.integer(u"discount");
        s.taxRateBp = r.integer(u"tax_rate_bp");
        s.taxInclusive = r.boolean(u"tax_inclusive");
        // The tax is sent as stored with the sale and not worked out again from the rate.
        s.taxMinor = r.integer(u"tax_minor");
        s.method = r.text(u"method");
        s.paid = r.integer(u"paid");
        s.staffId = r.optionalText(u"staff_id");
        s.staffName = r.text(u"staff_name");
        // The lines are chosen by sale id alone, with no synced filter, because they travel inside
        // their sale. line_no itself is not sent, so the ORDER BY is what carries the line order,
        // through the order of s.items.
        for (const auto& line : c.select(QStringLiteral("SELECT product_id, name, price, cost_price, quantity "
                                                        "FROM sale_items WHERE sale_id = ? ORDER BY line_no"),
                 { s.id })) {
            s.items.push_back(WireSaleLine { line.text(u"product_id"), line.text(u"name"), line.integer(u"price"),
                line.optionalInteger(u"cost_price"), line.integer(u"quantity") });
        }
        // The move has to come after the line query, which still needs s.id.
        out.emplace_back(SalePush { std::move(s) });
    }
}

// A void is an item of its own that names its sale; the sale row is not read again for it.
void readVoids(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r :
         c.select(limited("SELECT id, sale_id, reason, at FROM sale_voids WHERE synced = 0"), rowsLeft(out, limit))) {
        out.emplace_back(VoidPush { WireVoid {
            r.text(u"id"), r.text(u"sale_id"), r.text(u"reason"), r.text(u"at") } });
    }
}

// Only the head of the receipt is read here. Stock movements refer to it through their
// incoming_id.
void readIncoming(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r : c.select(limited("SELECT id, supplier, note, at FROM incoming_receipts WHERE synced = 0"),
             rowsLeft(out, limit))) {
        out.emplace_back(IncomingPush { WireIncoming {
            r.text(u"id"), r.optionalText(u"supplier"), r.optionalText(u"note"), r.text(u"at") } });
    }
}

// Works like readSales: one item per session, with its lines nested in line_no order and not
// counted against the limit.
void readOpnames(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r :
         c.select(limited("SELECT id, note, at FROM opname_sessions WHERE synced = 0"), rowsLeft(out, limit))) {
        WireOpname o;
        o.id = r.text(u"id");
        o.note = r.optionalText(u"note");
        o.at = r.text(u"at");
        for (const auto& line : c.select(QStringLiteral("SELECT product_id, counted, quantity FROM opname_lines "
                                                        "WHERE opname_id = ? ORDER BY line_no"),
                 { o.id })) {
            o.lines.push_back(
                WireOpnameLine { line.text(u"product_id"), line.integer(u"counted"), line.integer(u"quantity") });
        }
        out.emplace_back(OpnamePush { std::move(o) });
    }
}

void readMovements(Connection& c, std::vector<PushItem>& out, std::size_t limit)
{
    for (const auto& r : c.select(limited("SELECT id, product_id, quantity, reason, sale_id, incoming_id, "
                                          "opname_id, note, at FROM stock_movements WHERE synced = 0"),
             rowsLeft(out, limit))) {
        WireMovement m;
        m.id = r.text(u"id");
        m.productId = r.text(u"product_id");
        m.quantity = r.integer(u"quantity");
        m.reason = r.text(u"reason");
        // These ids name the sale, receipt or opname a movement belongs to; each may be missing.
        m.saleId = r.optionalText(u"sale_id");
        m.incomingId = r.optionalText(u"incoming_id");
        m.opnameId = r.optionalText(u"opname_id");
        m.note = r.optionalText(u"note");
        m.at = r.text(u"at");
        out.emplace_back(MovementPush { std::move(m) });
    }
}

} // namespace

// Collects waiting rows table by table until limit items are reached. Nothing is marked here, so a
// second call before the rows are marked as pushed reads them again.
QFuture<std::vector<PushItem>> SyncDao::dirtyPushItems(std::size_t limit) const
{
    // One read transaction, so that a sale and its items come from one state.
    return _database.transaction([limit](Connection& c) {
        std::vector<PushItem> out;
        // The order matters: tables that others refer to come first, such as categories before
        // products and sales before voids, and movements come last because they can name a sale, a
        // receipt or an opname.
        for (const auto read : { readProfile, readCategories, readOwnerLock, readProducts, readPriceChanges, readStaff,
                 readSales, readVoids, readIncoming, readOpnames, readMovements }) {
            // Keeps the subtraction in rowsLeft from wrapping, and makes a limit of 0 give an
            // empty result. The test is >= because the two readers without a LIMIT may overshoot.
            if (out.size() >= limit)
                break;
            read(c, out, limit);
        }
        return out;
    });
}

} // namespace varnoq
