/*
 * Carries a sale from the cart through payment to success and keeps the stored cart in step with
 * it. Edits of the draft travel as closures through _change(), which applies them at once and then
 * either writes the notes concerned or queues the closure until restore() has delivered the stored
 * state. The add methods try an edit on a copy of the draft first and commit it only when the copy
 * is admissible. checkout() chains two asynchronous steps, the store's write and the read-back of
 * the sale, and _afterSale() then clears the sold lines and publishes the outcome. The
 * continuations hold the flow by QPointer, so it may be destroyed while one is pending.
 */
#include "features/checkout/CheckoutFlow.h"

#include "core/Amounts.h"
#include "core/Identifiers.h"
#include "core/UiThread.h"
#include "data/sync/SyncTrigger.h"

#include <QHash>
#include <QPointer>
#include <QPromise>

namespace varnoq {

namespace {

// A clock that only forwards to the system clock (the flow holds a shared one).
class SystemClockRef final : public Clock
{
public:
    QDateTime now() const override { return Clock::system().now(); }
};

} // namespace

CheckoutFlow::CheckoutFlow(PosDao dao, SyncTrigger* syncTrigger, std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent), _dao(std::move(dao)), _syncTrigger(syncTrigger),
      _clock(clock ? std::move(clock) : std::make_shared<SystemClockRef>())
{
}

QString CheckoutFlow::_now() const
{
    return PosDao::isoUtc(_clock->now());
}

void CheckoutFlow::_notify()
{
    if (!_disposed)
        emit changed();
}

void CheckoutFlow::_goTo(CartStage stage)
{
    if (_stage == stage)
        return;
    // The direction has to be taken while _stage still holds the old stage. A move to the same
    // stage has returned above and so keeps the last direction.
    _forward = int(stage) > int(_stage);
    _stage = stage;
}

void CheckoutFlow::_resetStage()
{
    _goTo(CartStage::cart);
    // Without a last sale claimAutoPrint() answers false, so leaving the success stage also ends
    // the right to print automatically.
    _lastSale.reset();
    _lastPayment.reset();
}

void CheckoutFlow::_change(Change change, int notes)
{
    // The edit reaches the draft in memory even during a restore, so the screen shows it at once.
    // The same closure may run a second time on the loaded draft, so it must own what it captures
    // and take nothing from the present _draft.
    change(_draft);
    if (_restoring) {
        _pending.push_back(std::move(change));
        // The masks are merged: an added line (1) and a discarded held cart (2) leave 3, and
        // _restored() then writes each note once, however many changes were queued.
        _pendingNotes |= notes;
        return;
    }
    // The order type and the note text are changed with a mask of 0, so those edits write neither
    // note.
    if (notes & cartNote)
        _draft.persistCart(_dao);
    if (notes & heldNote)
        _draft.persistHeld(_dao);
}

QFuture<void> CheckoutFlow::restore()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    // A call during a running restore starts no second read. Its future is already finished and
    // does not wait for the first one.
    if (_restoring) {
        promise->finish();
        return done;
    }
    _restoring = true;
    QPointer<CheckoutFlow> self(this);
    SaleDraft::read(_dao).then(uiThread(), [self, promise](QFuture<SaleDraft> read) {
        if (!self) {
            // The till closed while the notes were read: nothing to restore into.
            promise->finish();
            return;
        }
        self->_restored(read, *promise);
    });
    return done;
}

void CheckoutFlow::_restored(QFuture<SaleDraft> read, QPromise<void>& promise)
{
    // The flag falls and the queue is taken over before result() can throw, so a failed read
    // leaves no old changes behind for a later restore to replay.
    _restoring = false;
    std::vector<Change> pending = std::move(_pending);
    const int notes = std::exchange(_pendingNotes, 0);
    _pending.clear();
    try {
        // A failed read throws here, so the replay, the swap of the draft and the writes below
        // happen only with the stored draft at hand.
        SaleDraft loaded = read.result();
        for (const auto& change : pending)
            change(loaded);
        _draft = std::move(loaded);
        if (notes & cartNote)
            _draft.persistCart(_dao);
        if (notes & heldNote)
            _draft.persistHeld(_dao);
        _notify();
    } catch (...) {
        // The changes made meanwhile stay in memory; nothing is written
        // over notes that could not be read.
        promise.setException(std::current_exception());
    }
    promise.finish();
}

bool CheckoutFlow::add(const StockedProduct& product)
{
    return addAll({product});
}

void CheckoutFlow::_addLines(const std::vector<StockedProduct>& products)
{
    // The quantity is worked out inside the closure from the draft it is given. With 2 units
    // stored and one added while loading, memory shows 1, and the replay reads 2 and puts 3.
    _change(
        [products](SaleDraft& draft) {
            for (const auto& stocked : products) {
                const ProductRow& product = stocked.product();
                const CartLine* existing = draft.line(product.id);
                const qint64 quantity = (existing ? existing->quantity() : 0) + 1;
                draft.put(CartLine(product.id, product.name, product.price, quantity));
            }
        },
        cartNote);
    // back() needs a list that is not empty; addAll() has turned an empty one away.
    _lastAddedId = products.back().product().id;
    // Counts units and not calls: three products in one call raise it by 3, while only the last id
    // is kept.
    _addCount += qint64(products.size());
}

bool CheckoutFlow::addAll(const std::vector<StockedProduct>& products)
{
    if (_stage == CartStage::payment || products.empty())
        return false;
    // The cart these adds would make; one beyond the amount bound (an
    // older cart, a product stored before the bound) changes nothing.
    SaleDraft trial = _draft;
    // Each unit is tried on top of the ones before, so a product listed twice counts twice: with 1
    // in the cart the trial reaches 3.
    for (const auto& stocked : products) {
        const ProductRow& product = stocked.product();
        const CartLine* existing = trial.line(product.id);
        const auto quantity = checkedAdd(existing ? existing->quantity() : 0, 1);
        if (!quantity)
            return false;
        trial.put(CartLine(product.id, product.name, product.price, *quantity));
    }
    if (!trial.admissible())
        return false;
    // The success stage is left only after the trial has passed, so a refused add keeps the
    // finished sale on show.
    if (_stage == CartStage::success)
        _resetStage();
    _addLines(products);
    _notify();
    return true;
}

bool CheckoutFlow::addCustom(const QString& name, qint64 price)
{
    if (_stage == CartStage::payment)
        return false;
    // A price of 0 is accepted; only negative prices stop here.
    if (price < 0)
        return false;
    SaleDraft trial = _draft;
    trial.put(CartLine(QStringLiteral("trial"), name, price, 1));
    if (!trial.admissible())
        return false;
    if (_stage == CartStage::success)
        _resetStage();
    const QString id = customLineId();
    // The id is made outside the closure, so a replay puts the line under the same id that
    // _lastAddedId remembers.
    _change([line = CartLine(id, name, price, 1)](SaleDraft& draft) { draft.put(line); }, cartNote);
    _lastAddedId = id;
    ++_addCount;
    _notify();
    return true;
}

std::pair<int, QStringList> CheckoutFlow::applyCodes(const QStringList& codes,
                                                     const std::vector<StockedProduct>& products)
{
    if (_stage == CartStage::payment || codes.isEmpty())
        return {0, {}};
    QHash<QString, const StockedProduct*> byBarcode;
    for (const auto& stocked : products) {
        const ProductRow& product = stocked.product();
        // insert() replaces an earlier entry, so of several active products with one barcode the
        // last in the list is found. The map points into `products`, which has to stay unchanged
        // during the call.
        if (product.active && product.barcode)
            byBarcode.insert(*product.barcode, &stocked);
    }
    // value() gives a null pointer for an unknown code, which the other overload reports as
    // missing.
    return applyCodes(codes, [&byBarcode](const QString& code) { return byBarcode.value(code); });
}

std::pair<int, QStringList> CheckoutFlow::applyCodes(
    const QStringList& codes, const std::function<const StockedProduct*(const QString&)>& productForCode)
{
    if (_stage == CartStage::payment || codes.isEmpty())
        return {0, {}};
    std::vector<StockedProduct> found;
    QStringList missing;
    // A repeated code is looked up each time: A, A, X with X unknown gives two units of A, a count
    // of 2 and X as missing.
    for (const QString& code : codes) {
        if (const StockedProduct* product = productForCode(code))
            found.push_back(*product);
        else
            missing << code;
    }
    if (!found.empty())
        addAll(found);
    return {int(found.size()), missing};
}

bool CheckoutFlow::setQuantity(const QString& productId, qint64 quantity)
{
    const CartLine* existing = _draft.line(productId);
    if (!existing)
        return false;
    if (quantity > 0) {
        SaleDraft trial = _draft;
        trial.put(existing->copyWith(quantity));
        // Less of a line is always taken: it is how a cart beyond the bound is mended.
        if (quantity > existing->quantity() && !trial.admissible())
            return false;
        // The new line is built as a value for the capture, because `existing` comes from the very
        // draft that the change is about to alter.
        _change([line = existing->copyWith(quantity)](SaleDraft& draft) { draft.put(line); }, cartNote);
    } else {
        _change([productId](SaleDraft& draft) { draft.remove(productId); }, cartNote);
    }
    _notify();
    return true;
}

void CheckoutFlow::setOrderType(OrderType orderType)
{
    _change([orderType](SaleDraft& draft) { draft.setOrderType(orderType); }, 0);
    _notify();
}

void CheckoutFlow::setNote(const std::optional<QString>& note)
{
    _change([note](SaleDraft& draft) { draft.setNote(note); }, 0);
    _notify();
}

void CheckoutFlow::hold()
{
    if (_draft.isEmpty() || _stage == CartStage::payment)
        return;
    // Id and time are fixed outside the closure, so memory and a replay file the cart under the
    // same ones. Emptiness is tested again inside because the replay works on another draft.
    _change([id = newId(), at = _now()](SaleDraft& draft) {
        if (!draft.isEmpty())
            draft.hold(at, id);
    }, cartNote | heldNote);
    _notify();
}

void CheckoutFlow::resume(const HeldCart& cart)
{
    // An open cart is put on hold first, under a fresh id, so its lines are not lost to the cart
    // that takes its place.
    _change([cart, id = newId(), at = _now()](SaleDraft& draft) {
        if (!draft.isEmpty())
            draft.hold(at, id);
        draft.resume(cart);
    }, cartNote | heldNote);
    _notify();
}

void CheckoutFlow::discard(const HeldCart& cart)
{
    _change([id = cart.id()](SaleDraft& draft) { draft.discard(id); }, heldNote);
    _notify();
}

bool CheckoutFlow::startPayment()
{
    if (_draft.isEmpty() || !_draft.admissible())
        return false;
    _goTo(CartStage::payment);
    _notify();
    return true;
}

void CheckoutFlow::backToCart()
{
    // Only the stage moves; unlike _resetStage() this leaves the last sale and payment as they
    // are.
    _goTo(CartStage::cart);
    _notify();
}

void CheckoutFlow::setCompleting(bool value)
{
    if (_completing == value)
        return;
    _completing = value;
    _notify();
}

QFuture<std::optional<SaleView>> CheckoutFlow::checkout(const Payment& payment, const std::optional<QString>& staffId,
                                                        const QString& staffName)
{
    auto promise = std::make_shared<QPromise<std::optional<SaleView>>>();
    promise->start();
    QFuture<std::optional<SaleView>> result = promise->future();

    // The lines sold, the ids struck from the stored cart and the ids removed later all come from
    // this copy, so they agree even if the draft changes while the store works.
    const std::vector<CartLine> lines = _draft.lines();
    CheckoutOptions options;
    options.orderType = _draft.orderType().wire();
    options.tableLabel = _draft.frozenTable();
    options.note = _draft.frozenNote();
    // The stored cart loses the sold lines in the sale's own transaction: a
    // till closed before the answer comes back never finds them again.
    QSet<QString> soldIds;
    for (const auto& line : lines)
        soldIds.insert(line.productId());
    options.noteKey = QString::fromLatin1(SaleDraft::cartNote);
    options.noteEdit = [soldIds](const std::optional<QString>& text) { return SaleDraft::cartWithout(text, soldIds); };

    QPointer<CheckoutFlow> self(this);
    const PosDao dao = _dao;
    _dao.checkout(payment.discount, lines, payment.method, payment.paid, staffId, staffName, options)
        .then(uiThread(), [self, dao, promise, lines, payment](QFuture<QString> stored) {
            QString id;
            try {
                id = stored.result();
            } catch (...) {
                // Refused or failed: nothing was recorded and nothing changes here.
                promise->setException(std::current_exception());
                promise->finish();
                return;
            }
            // From here on the sale is recorded; a failed read-back only
            // skips the success stage.
            QStringList sold;
            for (const auto& line : lines)
                sold << line.productId();
            if (!self) {
                // The till closed while the sale was stored; the stored cart
                // already lost what was sold.
                promise->finish();
                return;
            }
            dao.saleView(id).then(uiThread(), [self, promise, sold, payment](QFuture<std::optional<SaleView>> read) {
                if (!self) {
                    promise->finish();
                    return;
                }
                self->_afterSale(read, sold, payment, *promise);
            });
        });
    return result;
}

void CheckoutFlow::_afterSale(QFuture<std::optional<SaleView>> read, const QStringList& sold, const Payment& payment,
                              QPromise<std::optional<SaleView>>& promise)
{
    std::optional<SaleView> view;
    try {
        view = read.result();
    } catch (...) {
        view.reset();
    }
    // Going through _change() also covers a restore that is still running, as the removal is then
    // replayed on the loaded draft. Lines whose ids were not sold stay in the cart.
    _change([sold](SaleDraft& draft) {
        for (const QString& id : sold)
            draft.remove(id);
        draft.resetContext();
    }, cartNote);
    _lastAddedId.reset();
    if (_syncTrigger)
        _syncTrigger->trigger();
    if (view) {
        _lastSale = view;
        _lastPayment = payment;
        // Lowered before _notify(), because a listener may build the success view and claim the
        // print during that very signal.
        _autoPrintClaimed = false;
        _goTo(CartStage::success);
    }
    _notify();
    // Listeners have seen the new stage by the time the caller gets its answer.
    promise.addResult(view);
    promise.finish();
}

void CheckoutFlow::dismissSuccess()
{
    _resetStage();
    _notify();
}

bool CheckoutFlow::claimAutoPrint()
{
    if (!_lastSale || _autoPrintClaimed)
        return false;
    // The claim is kept in the flow and not in the success view, so a view made again for the same
    // sale cannot print twice.
    _autoPrintClaimed = true;
    return true;
}

void CheckoutFlow::dispose()
{
    // This only silences `changed`; a sale already handed to the store still runs to its end and
    // removes its lines from the draft.
    _disposed = true;
}

} // namespace varnoq
