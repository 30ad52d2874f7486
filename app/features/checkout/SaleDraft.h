#pragma once

#include "data/db/CartLine.h"
#include "data/db/PosDao.h"
#include "features/checkout/HeldCart.h"
#include "features/checkout/OrderType.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace varnoq {

// The data of the open cart and of the parked carts. Lines are keyed by
// product id and keep the order in which each product was first added;
// replacing a product's line keeps its place. The order context (service
// kind, table, note) belongs to the open cart and is never stored.
class SaleDraft
{
public:
    // The local notes that carry the cart and the held carts across restarts.
    static constexpr const char* cartNote = "cart";
    static constexpr const char* heldNote = "heldCarts";

    const std::vector<CartLine>& lines() const { return _lines; }
    const CartLine* line(const QString& productId) const;
    bool isEmpty() const { return _lines.empty(); }
    // Replaces the line of its product id in place, or appends it.
    void put(const CartLine& line);
    // Removes the line of that product id; false when there is none.
    bool remove(const QString& productId);
    void clearLines();

    const QList<HeldCart>& held() const { return _held; }

    OrderType orderType() const { return _orderType; }
    void setOrderType(OrderType orderType) { _orderType = orderType; }
    const std::optional<QString>& tableLabel() const { return _tableLabel; }
    const std::optional<QString>& note() const { return _note; }
    void setNote(std::optional<QString> note) { _note = std::move(note); }

    // Sum of price x quantity over the lines; none when it does not fit in
    // 64 bits.
    std::optional<qint64> checkedTotal() const;
    // Whether every price, quantity and line total and the cart's total lie
    // within the amount bound (core/Amounts.h).
    bool admissible() const;
    // checkedTotal, saturated at the largest amount.
    qint64 total() const;
    // Sum of the quantities; none when it does not fit in 64 bits.
    std::optional<qint64> checkedQuantity() const;
    // The table when eating in with a non-empty table label; else none.
    std::optional<QString> frozenTable() const;
    // The note when not empty; else none.
    std::optional<QString> frozenNote() const;

    // Parks the open cart as the newest held cart, clears the lines and the
    // context, and gives the held cart.
    HeldCart hold(const QString& at, const QString& id);
    // Makes a held cart the open cart (it leaves the held list).
    void resume(const HeldCart& cart);
    // Removes every held cart with that id.
    void discard(const QString& id);
    void resetContext();

    // The two notes as stored: compact JSON, explicit nulls.
    QString cartJson() const;
    QString heldJson() const;
    // The stored cart text without the lines of those product ids, other
    // elements kept as they stand; none when the text is absent, not a JSON
    // array or holds none of them. Runs on the store's worker inside the
    // sale's transaction.
    static std::optional<QString> cartWithout(const std::optional<QString>& text, const QSet<QString>& productIds);
    // Issue the writes without waiting for them.
    void persistCart(const PosDao& dao) const;
    void persistHeld(const PosDao& dao) const;

    // The stored cart and held carts. The notes are decoded independently:
    // a note that is not JSON, or not an array, gives nothing of its own, and
    // elements of another shape are skipped. Database failures pass on.
    static QFuture<SaleDraft> read(const PosDao& dao);
    // The decoding of each note (absent text gives an empty list).
    static std::vector<CartLine> decodeCart(const std::optional<QString>& text);
    static QList<HeldCart> decodeHeld(const std::optional<QString>& text);
    // The held carts offered and the stored elements that are not: an
    // element that is no held cart, or a held cart without one readable
    // line, is never offered (it would resume as an empty cart) and is
    // written back as it was stored.
    struct HeldNote
    {
        QList<HeldCart> carts;
        std::vector<nlohmann::ordered_json> kept;
    };
    static HeldNote decodeHeldNote(const std::optional<QString>& text);

private:
    void _reindex();

    std::vector<CartLine> _lines;
    QHash<QString, qsizetype> _index;
    QList<HeldCart> _held;
    // Stored held-cart elements that are not offered, kept behind the others.
    std::vector<nlohmann::ordered_json> _keptHeld;
    OrderType _orderType = OrderType::dineIn;
    std::optional<QString> _tableLabel;
    std::optional<QString> _note;
};

} // namespace varnoq
