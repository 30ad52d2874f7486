/*
 * Keeps the open cart as a vector of lines beside a hash from product id to position, and turns it
 * and the held carts into JSON notes and back. put(), remove() and clearLines() keep vector and
 * hash in step, so other methods change lines through them. hold() and resume() move contents
 * between the open cart and the held list in memory only; persistCart() and persistHeld() have to
 * follow for the change to reach the store. read() rebuilds a draft from both notes.
 */
#include "features/checkout/SaleDraft.h"

#include "features/checkout/CartLineJson.h"

#include "core/Amounts.h"

#include <limits>

namespace varnoq {

namespace {

// The array of a note's text; none when it is not JSON or not an array.
std::optional<nlohmann::ordered_json> noteArray(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QByteArray bytes = text->toUtf8();
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value,
    // which is tested next.
    auto value = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (value.is_discarded() || !value.is_array())
        return std::nullopt;
    return value;
}

} // namespace

// The pointer leads into the vector, so it holds only until the lines next change.
const CartLine* SaleDraft::line(const QString& productId) const
{
    const auto it = _index.constFind(productId);
    return it == _index.constEnd() ? nullptr : &_lines[std::size_t(*it)];
}

void SaleDraft::put(const CartLine& line)
{
    const auto it = _index.constFind(line.productId());
    if (it != _index.constEnd()) {
        _lines[std::size_t(*it)] = line;
        return;
    }
    // Taken before the push, the size is the position the new line is about to get.
    _index.insert(line.productId(), qsizetype(_lines.size()));
    _lines.push_back(line);
}

bool SaleDraft::remove(const QString& productId)
{
    const auto it = _index.constFind(productId);
    if (it == _index.constEnd())
        return false;
    _lines.erase(_lines.begin() + *it);
    // Erasing shifts every later line down: removing A from A, B, C moves B from 1 to 0 and C from
    // 2 to 1, so their hash entries must be renewed.
    _reindex();
    return true;
}

void SaleDraft::clearLines()
{
    _lines.clear();
    _index.clear();
}

void SaleDraft::_reindex()
{
    _index.clear();
    for (std::size_t i = 0; i < _lines.size(); ++i)
        _index.insert(_lines[i].productId(), qsizetype(i));
}

std::optional<qint64> SaleDraft::checkedTotal() const
{
    CheckedSum sum;
    for (const auto& line : _lines)
        sum.addProduct(line.price(), line.quantity());
    return sum.value();
}

bool SaleDraft::admissible() const
{
    for (const auto& line : _lines) {
        // Each line is checked as well as the sum, since amounts of opposite sign could cancel out
        // in the total. A product that overflows gives none and is rejected before it is
        // dereferenced.
        const auto lineTotal = checkedMul(line.price(), line.quantity());
        if (!amountAdmissible(line.price()) || !amountAdmissible(line.quantity()) || !lineTotal
            || !amountAdmissible(*lineTotal))
            return false;
    }
    const auto total = checkedTotal();
    return total && amountAdmissible(*total);
}

qint64 SaleDraft::total() const
{
    // The largest value stands in for a sum that does not fit; use checkedTotal() to tell the two
    // apart.
    return checkedTotal().value_or(std::numeric_limits<qint64>::max());
}

std::optional<qint64> SaleDraft::checkedQuantity() const
{
    CheckedSum sum;
    for (const auto& line : _lines)
        sum.add(line.quantity());
    return sum.value();
}

std::optional<QString> SaleDraft::frozenTable() const
{
    // Changing the order type does not clear the label, so a label set while eating in may still
    // be present for another type; it is left out here.
    if (_orderType == OrderType::dineIn && _tableLabel && !_tableLabel->isEmpty())
        return _tableLabel;
    return std::nullopt;
}

std::optional<QString> SaleDraft::frozenNote() const
{
    if (_note && !_note->isEmpty())
        return _note;
    return std::nullopt;
}

HeldCart SaleDraft::hold(const QString& at, const QString& id)
{
    // The held cart is built first, because the calls below wipe the lines, table and note it is
    // made from. Prepending keeps the newest cart at the front.
    HeldCart cart(id, at, _lines, _orderType, frozenTable(), frozenNote());
    _held.prepend(cart);
    clearLines();
    resetContext();
    return cart;
}

void SaleDraft::resume(const HeldCart& cart)
{
    // Whatever lines are open are dropped, not parked; a caller that wants to keep them calls
    // hold() first. Going through put() rebuilds the hash, and if two items share a product id the
    // later one wins in the earlier one's place.
    discard(cart.id());
    clearLines();
    for (const auto& line : cart.items())
        put(line);
    _orderType = cart.orderType();
    _tableLabel = cart.tableLabel();
    _note = cart.note();
}

void SaleDraft::discard(const QString& id)
{
    _held.removeIf([&](const HeldCart& cart) { return cart.id() == id; });
}

void SaleDraft::resetContext()
{
    _orderType = OrderType::dineIn;
    _tableLabel.reset();
    _note.reset();
}

QString SaleDraft::cartJson() const
{
    return cartLinesJson(_lines);
}

QString SaleDraft::heldJson() const
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& cart : _held)
        array.push_back(cart.toJson());
    // Elements that could not be offered are written after the carts: a stored [X, A] with X
    // unreadable is written back as [A, X].
    for (const auto& element : _keptHeld)
        array.push_back(element);
    return compactJson(array);
}

std::optional<QString> SaleDraft::cartWithout(const std::optional<QString>& text, const QSet<QString>& productIds)
{
    auto array = noteArray(text);
    if (!array)
        return std::nullopt;
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    bool removed = false;
    for (auto& element : *array) {
        if (element.is_object()) {
            const auto id = element.find("productId");
            // The id is compared in its text form. An element that is not an object, or has no
            // usable id, cannot match and is kept.
            const auto idText = id == element.end() ? std::nullopt : jsonTextForm(*id);
            if (idText && productIds.contains(*idText)) {
                removed = true;
                continue;
            }
        }
        kept.push_back(std::move(element));
    }
    // None tells the caller that there is nothing to rewrite. Removing every element is different:
    // that gives an empty array.
    if (!removed)
        return std::nullopt;
    return compactJson(kept);
}

void SaleDraft::persistCart(const PosDao& dao) const
{
    (void)dao.writeLocal(QString::fromLatin1(cartNote), cartJson());
}

void SaleDraft::persistHeld(const PosDao& dao) const
{
    (void)dao.writeLocal(QString::fromLatin1(heldNote), heldJson());
}

std::vector<CartLine> SaleDraft::decodeCart(const std::optional<QString>& text)
{
    SaleDraft draft;
    if (const auto array = noteArray(text)) {
        for (const auto& element : *array) {
            auto line = cartLineFromJson(element);
            if (!line)
                continue;
            // A line that would take the total beyond 64 bits could never
            // be sold; it is left out like any other damaged element.
            const CartLine* previous = draft.line(line->productId());
            // A copy is needed because put() overwrites the line that the pointer refers to. If
            // the total then overflows, a repeated product gets its earlier line back, while a new
            // product is removed again.
            const std::optional<CartLine> kept = previous ? std::optional<CartLine>(*previous) : std::nullopt;
            draft.put(*line);
            if (!draft.checkedTotal()) {
                if (kept)
                    draft.put(*kept);
                else
                    draft.remove(line->productId());
            }
        }
    }
    return draft._lines;
}

QList<HeldCart> SaleDraft::decodeHeld(const std::optional<QString>& text)
{
    return decodeHeldNote(text).carts;
}

SaleDraft::HeldNote SaleDraft::decodeHeldNote(const std::optional<QString>& text)
{
    HeldNote note;
    if (const auto array = noteArray(text)) {
        for (const auto& element : *array) {
            auto cart = HeldCart::fromJson(element);
            // A cart without items goes to the kept elements, so heldJson() still writes it back.
            if (cart && !cart->items().empty())
                note.carts.append(std::move(*cart));
            else
                note.kept.push_back(element);
        }
    }
    return note;
}

QFuture<SaleDraft> SaleDraft::read(const PosDao& dao)
{
    // Both reads are queued at once, in this order, on the store's worker.
    auto cart = dao.readLocal(QString::fromLatin1(cartNote));
    auto held = dao.readLocal(QString::fromLatin1(heldNote));
    // The order here fixes the indexes used below: 0 is the cart, 1 the held carts.
    QList<QFuture<std::optional<QString>>> notes{cart, held};
    return QtFuture::whenAll(notes.begin(), notes.end()).then([](const QList<QFuture<std::optional<QString>>>& notes) {
        SaleDraft draft;
        // result() rethrows a failed read, which ends up in the returned future. decodeCart()
        // gives bare lines, so they are put again to fill this draft's hash.
        for (const auto& line : decodeCart(notes.at(0).result()))
            draft.put(line);
        auto held = decodeHeldNote(notes.at(1).result());
        draft._held = std::move(held.carts);
        draft._keptHeld = std::move(held.kept);
        return draft;
    });
}

} // namespace varnoq
