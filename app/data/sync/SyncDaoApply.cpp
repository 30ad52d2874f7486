// The applying half of SyncDao: storing what a sync exchange pulled. Editable
// records merge by clock text (last writer wins), events are stored once.
// Every entry is applied as if in a savepoint of its own: one that cannot be
// stored is set aside in the local note "syncRejected" and the rest of the
// reply goes on.
#include "data/db/SyncDao.h"

#include "core/Amounts.h"
#include "core/Hlc.h"
#include "core/SyncException.h"
#include "data/db/PosDao.h"
#include "data/db/engine/Connection.h"
#include "data/db/engine/InvalidDataException.h"
#include "data/db/engine/SqliteException.h"
#include "data/sync/wire/SyncResponse.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace varnoq {

namespace {

const QString kLocalRejected = QStringLiteral("syncRejected");
const QString kLocalHlc = QStringLiteral("hlc");
const QString kLocalCursor = QStringLiteral("cursor");
// While a first full download comes in pages: what its stock figures count.
const QString kLocalOpening = QStringLiteral("openingFigures");

// An entry this till refuses to store; the reason goes with it to the note.
class EntryRefused : public std::runtime_error {
public:
    explicit EntryRefused(const char* reason)
        : std::runtime_error(reason)
    {
    }
};

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Only while the incoming clock text is greater (or the apply is forced).
bool newer(const std::optional<SqlRow>& local, const QString& incoming, bool force)
{
    return force || incoming > local->text(u"hlc");
}

void applyProfile(Connection& c, const WireProfile& p, bool force)
{
    const auto local = c.selectOne(QStringLiteral("SELECT hlc FROM store_profile WHERE id = 1"));
    const SqlParams values { p.name, p.currency, p.businessMode, p.taxRateBp, p.taxInclusive, p.address, p.phone,
        p.footer, p.logoKey, p.receiptLogoKey, p.qris, p.hlc };
    if (!local) {
        c.execute(QStringLiteral("INSERT INTO store_profile (name, currency, business_mode, tax_rate_bp, "
                                 "tax_inclusive, address, phone, footer, logo_key, receipt_logo_key, qris, hlc, id, "
                                 "synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
            values);
    } else if (newer(local, p.hlc, force)) {
        c.execute(QStringLiteral("UPDATE store_profile SET name = ?, currency = ?, business_mode = ?, "
                                 "tax_rate_bp = ?, tax_inclusive = ?, address = ?, phone = ?, footer = ?, "
                                 "logo_key = ?, receipt_logo_key = ?, qris = ?, hlc = ?, synced = 1 WHERE id = 1"),
            values);
    }
}

void applyOwnerLock(Connection& c, const WireOwnerLock& o, bool force)
{
    const auto local = c.selectOne(QStringLiteral("SELECT hlc FROM owner_locks WHERE id = 1"));
    if (!local) {
        c.execute(QStringLiteral("INSERT INTO owner_locks (id, owner_name, pin_verifier, hlc, synced) "
                                 "VALUES (1, ?, ?, ?, 1)"),
            { o.ownerName, o.pinVerifier, o.hlc });
    } else if (newer(local, o.hlc, force)) {
        c.execute(QStringLiteral("UPDATE owner_locks SET owner_name = ?, pin_verifier = ?, hlc = ?, synced = 1 "
                                 "WHERE id = 1"),
            { o.ownerName, o.pinVerifier, o.hlc });
    } else {
        return;
    }
    SyncDao::_followOperator(c, true, std::nullopt, o.ownerName);
}

void applyStaff(Connection& c, const WireStaff& s, bool force)
{
    const auto local = c.selectOne(QStringLiteral("SELECT hlc FROM staff WHERE id = ?"), { s.id });
    if (!local) {
        c.execute(QStringLiteral("INSERT INTO staff (id, name, pin_verifier, active, hlc, synced) "
                                 "VALUES (?, ?, ?, ?, ?, 1)"),
            { s.id, s.name, s.pinVerifier, s.active, s.hlc });
    } else if (newer(local, s.hlc, force)) {
        c.execute(QStringLiteral("UPDATE staff SET name = ?, pin_verifier = ?, active = ?, hlc = ?, synced = 1 "
                                 "WHERE id = ?"),
            { s.name, s.pinVerifier, s.active, s.hlc, s.id });
    } else {
        return;
    }
    SyncDao::_followOperator(c, s.active, s.id, s.name);
}

void applyCategory(Connection& c, const WireCategory& k, bool force)
{
    const auto local = c.selectOne(QStringLiteral("SELECT hlc FROM categories WHERE id = ?"), { k.id });
    if (!local) {
        c.execute(QStringLiteral("INSERT INTO categories (id, name, sort_order, active, hlc, synced) "
                                 "VALUES (?, ?, ?, ?, ?, 1)"),
            { k.id, k.name, k.sortOrder, k.active, k.hlc });
    } else if (newer(local, k.hlc, force)) {
        c.execute(QStringLiteral("UPDATE categories SET name = ?, sort_order = ?, active = ?, hlc = ?, synced = 1 "
                                 "WHERE id = ?"),
            { k.name, k.sortOrder, k.active, k.hlc, k.id });
    }
}

// A figure beyond the amount bound (core/Amounts.h) is refused as an overflow.
void requireAdmissible(qint64 value)
{
    if (!amountAdmissible(value))
        throw EntryRefused("overflow");
}

void applyProduct(Connection& c, const WireProduct& p, bool force)
{
    requireAdmissible(p.price);
    requireAdmissible(p.costPrice.value_or(0));
    const auto local = c.selectOne(QStringLiteral("SELECT hlc FROM products WHERE id = ?"), { p.id });
    if (!local) {
        c.execute(QStringLiteral("INSERT INTO products (id, name, barcode, price, cost_price, category_id, "
                                 "image_key, tracked, sold_out, active, hlc, image_file, image_uploaded, synced) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, 1, 1)"),
            { p.id, p.name, p.barcode, p.price, p.costPrice, p.categoryId, p.imageKey, p.tracked, p.soldOut,
                p.active, p.hlc });
    } else if (newer(local, p.hlc, force)) {
        // The local photo stays only while it shows the same cloud image;
        // otherwise the photo download of the run fetches the new one.
        c.execute(QStringLiteral("UPDATE products SET name = ?, barcode = ?, price = ?, cost_price = ?, "
                                 "category_id = ?, tracked = ?, sold_out = ?, active = ?, hlc = ?, "
                                 "image_file = CASE WHEN image_key IS NOT NULL AND image_key IS ? THEN image_file "
                                 "ELSE NULL END, image_key = ?, image_uploaded = 1, synced = 1 WHERE id = ?"),
            { p.name, p.barcode, p.price, p.costPrice, p.categoryId, p.tracked, p.soldOut, p.active, p.hlc,
                p.imageKey, p.imageKey, p.id });
    }
}

qint64 checkedTotal(const WireSale& s)
{
    qint64 total = 0;
    for (const auto& item : s.items) {
        qint64 line = 0;
        requireAdmissible(item.price);
        requireAdmissible(item.quantity);
        requireAdmissible(item.cost.value_or(0));
        if (__builtin_mul_overflow(item.price, item.quantity, &line) || __builtin_add_overflow(total, line, &total))
            throw EntryRefused("overflow");
        requireAdmissible(line);
    }
    requireAdmissible(total);
    requireAdmissible(s.discount);
    if (!s.taxInclusive && __builtin_add_overflow(total, s.taxMinor, &total))
        throw EntryRefused("overflow");
    if (__builtin_sub_overflow(total, s.discount, &total))
        throw EntryRefused("overflow");
    return total;
}

void applySale(Connection& c, const WireSale& s)
{
    c.execute(QStringLiteral("INSERT OR IGNORE INTO sales (id, created_at, total, discount, method, paid, queue_no, "
                             "queue_code, order_type, table_label, note, tax_rate_bp, tax_inclusive, tax_minor, "
                             "staff_id, staff_name, synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        { s.id, s.createdAt, checkedTotal(s), s.discount, s.method, s.paid, s.queueNo, s.queueCode, s.orderType,
            s.tableLabel, s.note, s.taxRateBp, s.taxInclusive, s.taxMinor, s.staffId, s.staffName });
    qint64 lineNo = 0;
    for (const auto& item : s.items) {
        c.execute(QStringLiteral("INSERT OR IGNORE INTO sale_items (sale_id, line_no, product_id, name, price, "
                                 "cost_price, quantity) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { s.id, lineNo++, item.productId, item.name, item.price, item.cost, item.quantity });
    }
}

void applyVoid(Connection& c, const WireVoid& v)
{
    const QString id = v.id.value_or(QStringLiteral("void:") + v.saleId);
    c.execute(QStringLiteral("INSERT OR IGNORE INTO sale_voids (id, sale_id, reason, at, synced) "
                             "VALUES (?, ?, ?, ?, 1)"),
        { id, v.saleId, v.reason, v.at });
}

void applyIncoming(Connection& c, const WireIncoming& i)
{
    c.execute(QStringLiteral("INSERT OR IGNORE INTO incoming_receipts (id, at, supplier, note, synced) "
                             "VALUES (?, ?, ?, ?, 1)"),
        { i.id, i.at, i.supplier, i.note });
}

void applyOpname(Connection& c, const WireOpname& o)
{
    c.execute(QStringLiteral("INSERT OR IGNORE INTO opname_sessions (id, at, note, synced) VALUES (?, ?, ?, 1)"),
        { o.id, o.at, o.note });
    for (const auto& line : o.lines) {
        requireAdmissible(line.counted);
        requireAdmissible(line.quantity);
    }
    qint64 lineNo = 0;
    for (const auto& line : o.lines) {
        c.execute(QStringLiteral("INSERT OR IGNORE INTO opname_lines (opname_id, product_id, line_no, counted, "
                                 "quantity, synced) VALUES (?, ?, ?, ?, ?, 1)"),
            { o.id, line.productId, lineNo++, line.counted, line.quantity });
    }
}

void applyMovement(Connection& c, const WireMovement& m)
{
    requireAdmissible(m.quantity);
    c.execute(QStringLiteral("INSERT OR IGNORE INTO stock_movements (id, product_id, quantity, reason, sale_id, "
                             "incoming_id, opname_id, note, at, synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        { m.id, m.productId, m.quantity, m.reason, m.saleId, m.incomingId, m.opnameId, m.note, m.at });
}

void applyPriceChange(Connection& c, const WirePriceChange& p)
{
    c.execute(QStringLiteral("INSERT OR IGNORE INTO price_changes (id, product_id, price_from, price_to, cost_from, "
                             "cost_to, staff_id, staff_name, at, synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        { p.id, p.productId, p.priceFrom, p.priceTo, p.costFrom, p.costTo, p.staffId, p.staffName, p.at });
}

// The clock text of an editable record, or none for an event.
std::optional<QString> hlcOf(const PushItem& item)
{
    return std::visit(
        [](const auto& push) -> std::optional<QString> {
            if constexpr (requires { push.record.hlc; })
                return push.record.hlc;
            else
                return std::nullopt;
        },
        item.item());
}

PushedRow pushedRowOf(const PushItem& item)
{
    using Kind = PushedRow::Kind;
    return std::visit(Overloaded {
                          [](const ProfilePush& p) { return PushedRow { Kind::profile, QString(), p.record.hlc }; },
                          [](const CategoryPush& p) { return PushedRow { Kind::category, p.record.id, p.record.hlc }; },
                          [](const OwnerLockPush& p) { return PushedRow { Kind::ownerLock, QString(), p.record.hlc }; },
                          [](const ProductPush& p) { return PushedRow { Kind::product, p.record.id, p.record.hlc }; },
                          [](const PriceChangePush& p) { return PushedRow { Kind::priceChange, p.record.id }; },
                          [](const StaffPush& p) { return PushedRow { Kind::staff, p.record.id, p.record.hlc }; },
                          [](const SalePush& p) { return PushedRow { Kind::sale, p.record.id }; },
                          [](const VoidPush& p) {
                              return PushedRow { Kind::saleVoid,
                                  p.record.id.value_or(QStringLiteral("void:") + p.record.saleId) };
                          },
                          [](const IncomingPush& p) { return PushedRow { Kind::incoming, p.record.id }; },
                          [](const OpnamePush& p) { return PushedRow { Kind::opname, p.record.id }; },
                          [](const MovementPush& p) { return PushedRow { Kind::movement, p.record.id }; },
                      },
        item.item());
}

// Failures that belong to one entry (it is set aside); every other failure
// (disk full, I/O, a closed database) ends the whole apply.
std::optional<QString> entryFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EntryRefused& refused) {
        return QString::fromLatin1(refused.what());
    } catch (const InvalidDataException&) {
        return QStringLiteral("constraint");
    } catch (const SqliteException& e) {
        if (e.code() == SQLITE_CONSTRAINT || e.code() == SQLITE_MISMATCH || e.code() == SQLITE_TOOBIG
            || e.code() == SQLITE_RANGE)
            return QStringLiteral("constraint");
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

nlohmann::ordered_json readRejectedNote(Connection& c)
{
    const auto text = SyncDao::_readLocal(c, kLocalRejected);
    if (!text)
        return nlohmann::ordered_json::array();
    auto json = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    return json.is_array() ? json : nlohmann::ordered_json::array();
}

void writeRejectedNote(Connection& c, const nlohmann::ordered_json& note)
{
    if (note.empty())
        c.execute(QStringLiteral("DELETE FROM local_notes WHERE key = ?"), { kLocalRejected });
    else
        SyncDao::_writeLocal(c, kLocalRejected, QString::fromStdString(note.dump()));
}

nlohmann::ordered_json noteEntry(const RejectedEntry& rejected, qint64 cursor)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["entry"] = rejected.raw;
    json["kind"] = rejected.kind.toStdString();
    json["reason"] = rejected.reason.toStdString();
    json["cursor"] = cursor;
    return json;
}

// Refusals that the same entry meets every time (it cannot be read, or its
// figures do not fit): such an entry stays in the note to be looked at, but
// it never counts towards the limit, so that it cannot stop the sync.
bool neverApplies(const nlohmann::ordered_json& held)
{
    static const std::set<std::string> reasons { "unreadable", "missing_key", "invalid_hlc", "overflow" };
    const auto reason = held.is_object() ? held.find("reason") : held.end();
    return reason != held.end() && reason->is_string() && reasons.count(reason->get<std::string>()) > 0;
}

std::string identityOfHeld(const nlohmann::ordered_json& held)
{
    static const nlohmann::ordered_json none;
    const auto entry = held.is_object() ? held.find("entry") : held.end();
    return SyncResponse::entryIdentity(entry != held.end() ? *entry : none);
}

// The note with one record per entry: a record whose entry is already noted
// (pulled again after a regression or a cursor that went back) takes the
// earlier record's place.
std::vector<nlohmann::ordered_json> mergedNote(const nlohmann::ordered_json& note,
    const std::vector<nlohmann::ordered_json>& added)
{
    std::vector<nlohmann::ordered_json> records;
    std::unordered_map<std::string, std::size_t> at;
    const auto add = [&](const nlohmann::ordered_json& held) {
        const auto [found, inserted] = at.emplace(identityOfHeld(held), records.size());
        if (inserted)
            records.push_back(held);
        else
            records[found->second] = held;
    };
    for (const auto& held : note)
        add(held);
    for (const auto& held : added)
        add(held);
    return records;
}

// The note within its bounds: at most maxRejected records. The entries that
// may still apply come first; the room left keeps the latest of those that
// never apply. None when the entries that may still apply exceed the limit.
std::optional<nlohmann::ordered_json> boundedNote(const std::vector<nlohmann::ordered_json>& records)
{
    const std::size_t limit = std::size_t(SyncDao::maxRejected);
    const std::size_t never = std::size_t(std::count_if(records.begin(), records.end(), neverApplies));
    const std::size_t pending = records.size() - never;
    if (pending > limit)
        return std::nullopt;
    std::size_t drop = never > limit - pending ? never - (limit - pending) : 0;
    auto note = nlohmann::ordered_json::array();
    for (const auto& held : records) {
        if (drop > 0 && neverApplies(held)) {
            --drop;
            continue;
        }
        note.push_back(held);
    }
    return note;
}

// Raises this till's clock note to the greatest stamp pulled, so that the
// next local edit is stamped after every version this till has seen.
void absorbStamps(Connection& c, const std::vector<PushItem>& entries)
{
    std::optional<Hlc> greatest;
    for (const auto& entry : entries) {
        if (const auto text = hlcOf(entry)) {
            const auto stamp = Hlc::tryParse(*text);
            if (stamp && (!greatest || *greatest < *stamp))
                greatest = stamp;
        }
    }
    if (!greatest)
        return;
    const auto local = Hlc::tryParse(SyncDao::_readLocal(c, kLocalHlc).value_or(QString()));
    if (!local || *local < *greatest)
        SyncDao::_writeLocal(c, kLocalHlc, greatest->format());
}

// Applies the entries in one savepoint. Returns false, with nothing of them
// stored, when one of them cannot be stored; other failures are thrown.
// The editable record an entry writes ("product:<id>", ...); empty for the
// records that are only ever inserted.
QString editedRecord(const PushItem& entry)
{
    if (const auto* p = entry.as<ProductPush>())
        return QStringLiteral("product:") + p->record.id;
    if (const auto* k = entry.as<CategoryPush>())
        return QStringLiteral("category:") + k->record.id;
    if (const auto* s = entry.as<StaffPush>())
        return QStringLiteral("staff:") + s->record.id;
    if (entry.as<ProfilePush>())
        return QStringLiteral("profile");
    if (entry.as<OwnerLockPush>())
        return QStringLiteral("owner_lock");
    return {};
}

// Which entries replace the stored record whatever its clock. A full
// download replaces what the till held, but the history it carries may hold
// a record several times, and not in the order of their clocks (a till whose
// reply was lost pushes its older version again later): only the first of a
// record is forced, the later ones are compared with it, so the newest
// version wins as on every other till.
std::vector<bool> forcedEntries(const std::vector<PushItem>& entries, bool force)
{
    std::vector<bool> forced(entries.size(), false);
    if (!force)
        return forced;
    QSet<QString> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString record = editedRecord(entries[i]);
        forced[i] = record.isEmpty() || !seen.contains(record);
        if (!record.isEmpty())
            seen.insert(record);
    }
    return forced;
}

bool applyAll(Connection& c, const std::vector<PushItem>& entries, const std::vector<bool>& forced)
{
    try {
        c.transaction([&](Connection& inner) {
            for (size_t i = 0; i < entries.size(); ++i)
                SyncDao::_applyEntry(inner, entries[i], forced[i]);
        });
        return true;
    } catch (...) {
        if (!entryFailure(std::current_exception()))
            throw;
        return false;
    }
}

// Applies the reply's entries, each as if in a savepoint of its own, and
// records what had to be set aside; throws SyncException "rejected_entries"
// beyond the limit. A reply whose entries all store goes in one savepoint
// (a savepoint per entry costs as much as the entry); otherwise that is
// rolled back and each entry gets its own.
void applyEntries(Connection& c, const SyncResponse& reply, bool force)
{
    std::vector<RejectedEntry> rejected = reply.rejected;
    const std::vector<bool> forced = forcedEntries(reply.entries, force);
    if (!applyAll(c, reply.entries, forced)) {
        for (size_t i = 0; i < reply.entries.size(); ++i) {
            const PushItem& entry = reply.entries[i];
            try {
                c.transaction([&](Connection& inner) { SyncDao::_applyEntry(inner, entry, forced[i]); });
            } catch (...) {
                const auto reason = entryFailure(std::current_exception());
                if (!reason)
                    throw;
                rejected.push_back(RejectedEntry { entry.toJson(), entry.kind(), *reason });
            }
        }
    }
    absorbStamps(c, reply.entries);
    if (rejected.empty())
        return;
    std::vector<nlohmann::ordered_json> added;
    for (const auto& r : rejected)
        added.push_back(noteEntry(r, reply.cursor));
    const auto note = boundedNote(mergedNote(readRejectedNote(c), added));
    if (!note) {
        const auto strings = lookupAppLocalizations(QStringLiteral("id"));
        throw SyncException(QStringLiteral("rejected_entries"), strings->syncRejectedEntries());
    }
    writeRejectedNote(c, *note);
}

// A first full download that comes in pages: its stock figures, given with
// the first page, count every movement of the server's sequence up to
// `upTo` (the highest number when the figures were made), also those that
// the following pages bring. Until the pages reach it, each movement they
// bring for a product with a figure is taken off that product's opening
// movement, so that stock is the figure, less the movements held, across
// the pages.
struct OpeningFigures {
    qint64 upTo = 0;
    QString at; // the server's time of the figures
    std::set<QString> products;
};

std::optional<OpeningFigures> readOpening(Connection& c)
{
    const auto text = SyncDao::_readLocal(c, kLocalOpening);
    if (!text)
        return std::nullopt;
    const auto json = nlohmann::json::parse(text->toStdString(), nullptr, false);
    if (!json.is_object() || !json.value("upTo", nlohmann::json()).is_number_integer()
        || !json.value("at", nlohmann::json()).is_string() || !json.value("products", nlohmann::json()).is_array())
        return std::nullopt;
    OpeningFigures figures { json["upTo"].get<qint64>(), QString::fromStdString(json["at"].get<std::string>()), {} };
    for (const auto& id : json["products"]) {
        if (id.is_string())
            figures.products.insert(QString::fromStdString(id.get<std::string>()));
    }
    return figures;
}

void writeOpening(Connection& c, const SyncResponse& reply)
{
    nlohmann::json products = nlohmann::json::array();
    for (const auto& figure : reply.stock)
        products.push_back(figure.productId.toStdString());
    const nlohmann::json json { { "upTo", reply.serverMaxSeq }, { "at", reply.serverTime.toStdString() },
        { "products", std::move(products) } };
    SyncDao::_writeLocal(c, kLocalOpening, QString::fromStdString(json.dump()));
}

void endOpening(Connection& c)
{
    c.execute(QStringLiteral("DELETE FROM local_notes WHERE key = ?"), { kLocalOpening });
}

// The movements of a reply for products with a figure that this till does
// not hold yet, by id.
std::map<QString, const WireMovement*> newMovementsFor(Connection& c, const OpeningFigures& figures,
    const SyncResponse& reply)
{
    std::map<QString, const WireMovement*> found;
    for (const auto& entry : reply.entries) {
        if (const auto* movement = entry.as<MovementPush>(); movement && figures.products.count(movement->record.productId))
            found.emplace(movement->record.id, &movement->record);
    }
    for (auto it = found.begin(); it != found.end();) {
        if (c.selectOne(QStringLiteral("SELECT 1 FROM stock_movements WHERE id = ?"), { it->first }))
            it = found.erase(it);
        else
            ++it;
    }
    return found;
}

// Takes a quantity off the product's opening movement (made, negative, when
// the figure less the movements held was 0 so far); one that comes to 0 goes.
void takeOffOpening(Connection& c, const QString& productId, qint64 quantity, const QString& at)
{
    const QString id = QStringLiteral("snapshot:") + productId;
    const auto opening = c.selectOne(QStringLiteral("SELECT quantity FROM stock_movements WHERE id = ?"), { id });
    qint64 left = 0;
    if (__builtin_sub_overflow(opening ? opening->integer(u"quantity") : 0, quantity, &left))
        return;
    if (left == 0)
        c.execute(QStringLiteral("DELETE FROM stock_movements WHERE id = ?"), { id });
    else if (opening)
        c.execute(QStringLiteral("UPDATE stock_movements SET quantity = ? WHERE id = ?"), { left, id });
    else
        c.execute(QStringLiteral("INSERT INTO stock_movements (id, product_id, quantity, reason, at, synced) "
                                 "VALUES (?, ?, ?, 'opening', ?, 1)"),
            { id, productId, left, at });
}

// After a later page of a first full download is stored: the movements it
// brought that the figures count come off the openings. A page that passes
// the figures' last number may also hold movements made after them: of
// that page, a movement made after the figures' time is not counted.
void settleOpening(Connection& c, const OpeningFigures& figures, const SyncResponse& reply,
    const std::map<QString, const WireMovement*>& brought)
{
    const bool straddles = reply.cursor > figures.upTo;
    const QDateTime figuresAt = QDateTime::fromString(figures.at, Qt::ISODateWithMs);
    for (const auto& [id, movement] : brought) {
        const auto stored = c.selectOne(
            QStringLiteral("SELECT product_id, quantity FROM stock_movements WHERE id = ?"), { id });
        if (!stored)
            continue; // set aside
        if (straddles) {
            const QDateTime at = QDateTime::fromString(movement->at, Qt::ISODateWithMs);
            if (at.isValid() && figuresAt.isValid() && at > figuresAt)
                continue;
        }
        takeOffOpening(c, stored->text(u"product_id"), stored->integer(u"quantity"), figures.at);
    }
    if (reply.cursor >= figures.upTo || !reply.hasMore)
        endOpening(c);
}

void storePosition(Connection& c, const SyncResponse& reply)
{
    SyncDao::_writeLocal(c, kLocalCursor, QString::number(reply.cursor));
    SyncDao::_writeMeta(c, QStringLiteral("epoch"), reply.epoch);
    SyncDao::_writeMeta(c, QStringLiteral("usage"), QString::fromStdString(reply.usage.toJson().dump()));
    SyncDao::_writeMeta(c, QStringLiteral("lastSync"), reply.serverTime);
}

} // namespace

std::optional<QString> SyncDao::_readLocal(Connection& c, const QString& key)
{
    return PosDao::_readLocalIn(c, key);
}

void SyncDao::_writeLocal(Connection& c, const QString& key, const QString& value)
{
    PosDao::_writeLocalIn(c, key, value);
}

void SyncDao::_writeMeta(Connection& c, const QString& key, const QString& value)
{
    PosDao::_writeMetaIn(c, key, value);
}

void SyncDao::_followOperator(Connection& c, bool active, const std::optional<QString>& staffId,
    const std::optional<QString>& name)
{
    PosDao::_followOperatorIn(c, active, staffId, name);
}

void SyncDao::_applyEntry(Connection& c, const PushItem& entry, bool force)
{
    std::visit(Overloaded {
                   [&](const ProfilePush& p) { applyProfile(c, p.record, force); },
                   [&](const CategoryPush& p) { applyCategory(c, p.record, force); },
                   [&](const OwnerLockPush& p) { applyOwnerLock(c, p.record, force); },
                   [&](const ProductPush& p) { applyProduct(c, p.record, force); },
                   [&](const PriceChangePush& p) { applyPriceChange(c, p.record); },
                   [&](const StaffPush& p) { applyStaff(c, p.record, force); },
                   [&](const SalePush& p) { applySale(c, p.record); },
                   [&](const VoidPush& p) { applyVoid(c, p.record); },
                   [&](const IncomingPush& p) { applyIncoming(c, p.record); },
                   [&](const OpnamePush& p) { applyOpname(c, p.record); },
                   [&](const MovementPush& p) { applyMovement(c, p.record); },
               },
        entry.item());
}

QFuture<void> SyncDao::applySyncResponse(const SyncResponse& reply, const std::vector<PushItem>& pushed) const
{
    std::vector<PushedRow> rows;
    rows.reserve(pushed.size());
    for (const auto& item : pushed)
        rows.push_back(pushedRowOf(item));
    return _database.transaction([reply, rows = std::move(rows)](Connection& c) {
        const auto opening = readOpening(c);
        std::map<QString, const WireMovement*> brought;
        if (opening)
            brought = newMovementsFor(c, *opening, reply);
        applyEntries(c, reply, false);
        if (opening)
            settleOpening(c, *opening, reply, brought);
        _markPushed(c, rows);
        storePosition(c, reply);
    });
}

QFuture<void> SyncDao::applyBootstrap(const SyncResponse& reply) const
{
    return _database.transaction([reply](Connection& c) {
        c.execute(QStringLiteral("DELETE FROM stock_movements WHERE id LIKE 'snapshot:%'"));
        applyEntries(c, reply, true);

        // The movements the server already counts in its figures: those
        // stored as synced and those this reply carries.
        nlohmann::json carried = nlohmann::json::array();
        for (const auto& entry : reply.entries) {
            if (const auto* movement = entry.as<MovementPush>())
                carried.push_back(movement->record.id.toStdString());
        }
        const QString carriedIds = QString::fromStdString(carried.dump());
        for (const auto& figure : reply.stock) {
            // A figure beyond the amount bound is no stock on hand; a held
            // sum that leaves 64 bits (SQLite's SUM would fail the whole
            // reply) gives no opening figure.
            if (!amountAdmissible(figure.quantity))
                continue;
            CheckedSum held;
            c.selectEach(QStringLiteral("SELECT quantity FROM stock_movements "
                                        "WHERE product_id = ? AND id NOT LIKE 'snapshot:%' "
                                        "AND (synced = 1 OR id IN (SELECT value FROM json_each(?)))"),
                         { figure.productId, carriedIds }, [&held](const SqlRow& row) {
                             const SqlValue& quantity = row.value(0);
                             if (quantity.kind() == SqlValue::Kind::Integer)
                                 held.add(quantity.toInteger());
                             else if (!quantity.isNull())
                                 held.add(qint64(std::llround(quantity.toReal())));
                         });
            const auto opening = held.value() ? checkedSub(figure.quantity, *held.value()) : std::nullopt;
            if (!opening || *opening == 0)
                continue;
            c.execute(QStringLiteral("INSERT OR IGNORE INTO stock_movements (id, product_id, quantity, reason, at, "
                                     "synced) VALUES (?, ?, ?, 'opening', ?, 1)"),
                { QStringLiteral("snapshot:") + figure.productId, figure.productId, *opening, reply.serverTime });
        }
        // More pages follow: the figures count their movements too.
        if (reply.hasMore && reply.cursor < reply.serverMaxSeq)
            writeOpening(c, reply);
        else
            endOpening(c);
        c.execute(QStringLiteral("DELETE FROM meta_entries WHERE key = ?"), { QStringLiteral("bootstrapPending") });
        storePosition(c, reply);
    });
}

QFuture<void> SyncDao::applyRegression(qint64 cursor, const QString& epoch) const
{
    return _database.transaction([cursor, epoch](Connection& c) {
        PosDao::_markAllDirtyRows(c);
        endOpening(c); // the sequence the figures counted is gone
        SyncDao::_writeLocal(c, kLocalCursor, QString::number(cursor));
        SyncDao::_writeMeta(c, QStringLiteral("epoch"), epoch);
    });
}

QFuture<int> SyncDao::retryRejected() const
{
    return _database.transaction([](Connection& c) {
        const auto note = readRejectedNote(c);
        if (note.empty())
            return 0;
        auto kept = nlohmann::ordered_json::array();
        std::vector<PushItem> applied;
        for (const auto& held : note) {
            std::optional<RejectedEntry> rejected;
            const auto entry = held.is_object() && held.contains("entry")
                ? SyncResponse::readEntry(held["entry"], rejected)
                : std::nullopt;
            if (!entry) {
                if (rejected)
                    kept.push_back(held);
                continue; // a kind nobody knows any more leaves the note
            }
            try {
                c.transaction([&](Connection& inner) { _applyEntry(inner, *entry, false); });
                applied.push_back(*entry);
            } catch (...) {
                if (!entryFailure(std::current_exception()))
                    throw;
                kept.push_back(held);
            }
        }
        absorbStamps(c, applied);
        // A note written before entries were noted once may hold the same
        // entry many times: it is kept once. Within the limit as a whole, it
        // is never refused here.
        const auto records = mergedNote(kept, {});
        auto bounded = boundedNote(records);
        if (!bounded)
            bounded = nlohmann::ordered_json(records);
        writeRejectedNote(c, *bounded);
        return int(bounded->size());
    });
}

} // namespace varnoq
