#pragma once

#include "core/Clock.h"
#include "data/db/PosDao.h"
#include "data/db/SaleView.h"
#include "data/db/StockedProduct.h"
#include "features/checkout/CartStage.h"
#include "features/checkout/HeldCart.h"
#include "features/checkout/OrderType.h"
#include "features/checkout/Payment.h"
#include "features/checkout/SaleDraft.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace varnoq {

class SyncTrigger;

// The sale controller of the checkout tab: the open cart and the held carts
// (kept in the store's local notes "cart" and "heldCarts"), the order
// context, the stage of the sale and its completion through
// PosDao::checkout. Everything runs on the UI thread; `changed` follows
// every change of state until dispose().
//
// Until restore() has read both notes, changes of lines and held carts are
// made in memory and remembered; once the stored state is in, they are
// replayed on top of it in order and both notes are written. No note is
// written before that, so nothing stored is overwritten by a partial state.
class CheckoutFlow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int stage READ stageIndex NOTIFY changed)
    Q_PROPERTY(bool forward READ forward NOTIFY changed)
    Q_PROPERTY(bool completing READ completing NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(qint64 quantity READ quantity NOTIFY changed)

public:
    // `syncTrigger` is asked for a sync after every recorded sale; a null
    // clock means the system clock.
    CheckoutFlow(PosDao dao, SyncTrigger* syncTrigger, std::shared_ptr<const Clock> clock = {},
                 QObject* parent = nullptr);

    const SaleDraft& draft() const { return _draft; }
    CartStage stage() const { return _stage; }
    int stageIndex() const { return int(_stage); }
    bool forward() const { return _forward; }
    const std::optional<SaleView>& lastSale() const { return _lastSale; }
    const std::optional<Payment>& lastPayment() const { return _lastPayment; }
    bool completing() const { return _completing; }
    bool disposed() const { return _disposed; }
    bool restoring() const { return _restoring; }
    const std::optional<QString>& lastAddedId() const { return _lastAddedId; }
    qint64 addCount() const { return _addCount; }
    qint64 total() const { return _draft.total(); }
    // The units in the cart; 0 when their sum does not fit (an older cart note).
    qint64 quantity() const { return _draft.checkedQuantity().value_or(0); }

    // Loads the cart and the held carts from the local notes.
    QFuture<void> restore();
    // One unit of a product; false while paying or beyond the amount bound.
    bool add(const StockedProduct& product);
    // One unit of each product, in order. Nothing while paying; nothing at
    // all (false) when a line or the cart's total would pass the amount
    // bound (core/Amounts.h).
    bool addAll(const std::vector<StockedProduct>& products);
    // A line of its own outside the catalogue; false while paying or beyond
    // the amount bound.
    bool addCustom(const QString& name, qint64 price);
    // Adds the active product of each scanned code; gives the number of
    // codes found and the codes not found.
    std::pair<int, QStringList> applyCodes(const QStringList& codes, const std::vector<StockedProduct>& products);
    // The same, finding each code's product with `productForCode` (the
    // products value's barcode index).
    std::pair<int, QStringList> applyCodes(const QStringList& codes,
                                           const std::function<const StockedProduct*(const QString&)>& productForCode);
    // Sets a line's quantity, or removes the line for 0 or less; false (and
    // nothing changed) for a larger quantity beyond the amount bound.
    bool setQuantity(const QString& productId, qint64 quantity);
    void setOrderType(OrderType orderType);
    void setNote(const std::optional<QString>& note);
    void hold();
    void resume(const HeldCart& cart);
    void discard(const HeldCart& cart);
    // To payment; false for an empty cart or one beyond the amount bound
    // (an older cart note).
    bool startPayment();
    void backToCart();
    void setCompleting(bool value);
    // Records the sale. A refusal of the store passes to the caller with
    // nothing changed here. Once the sale is stored it counts as recorded,
    // even when it cannot be read back (then the result is none and the
    // stage stays at payment).
    QFuture<std::optional<SaleView>> checkout(const Payment& payment, const std::optional<QString>& staffId,
                                              const QString& staffName);
    void dismissSuccess();
    // True exactly once per recorded sale.
    bool claimAutoPrint();
    void dispose();

signals:
    void changed();

private:
    enum Note { cartNote = 1, heldNote = 2 };
    using Change = std::function<void(SaleDraft&)>;

    // Applies a change of the draft; writes the given notes, or, while the
    // stored state is still loading, remembers the change for the replay.
    void _change(Change change, int notes);
    void _restored(QFuture<SaleDraft> read, QPromise<void>& promise);
    void _afterSale(QFuture<std::optional<SaleView>> read, const QStringList& sold, const Payment& payment,
                    QPromise<std::optional<SaleView>>& promise);
    void _addLines(const std::vector<StockedProduct>& products);
    void _goTo(CartStage stage);
    void _resetStage();
    void _notify();
    QString _now() const;

    PosDao _dao;
    SyncTrigger* _syncTrigger;
    std::shared_ptr<const Clock> _clock;
    SaleDraft _draft;
    CartStage _stage = CartStage::cart;
    bool _forward = true;
    std::optional<SaleView> _lastSale;
    std::optional<Payment> _lastPayment;
    bool _autoPrintClaimed = false;
    bool _completing = false;
    bool _disposed = false;
    std::optional<QString> _lastAddedId;
    qint64 _addCount = 0;

    bool _restoring = false;
    std::vector<Change> _pending;
    int _pendingNotes = 0;
};

} // namespace varnoq
