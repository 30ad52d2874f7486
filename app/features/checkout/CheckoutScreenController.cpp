/*
 * Joins the checkout screen to the sale: taps, search text and scanned codes become calls on
 * CheckoutFlow, and the flow's state comes back as texts, child models and signals. Store values
 * arrive through the callbacks set up in follow(), which feed the catalogue, the pager, the
 * category bar and an open payment. Changes of the sale arrive in flowChanged(), which updates the
 * lines and in-cart counts and creates or retires the controllers of the payment and success
 * stages. A tapped product passes the catalogue and the oversell question before addNow(), while a
 * payment runs from pay() through the payment controller to complete() and finishComplete(). After
 * close() the flow's signal is silent, and asynchronous answers test _closed before they touch the
 * view.
 */
#include "CheckoutScreenController.h"

#include "CartLineModel.h"
#include "CheckoutCatalogue.h"
#include "CheckoutSuccessController.h"
#include "CustomItemSheetController.h"
#include "OversellQuestion.h"
#include "PaymentController.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "core/Amounts.h"
#include "core/CrashReporter.h"
#include "core/DateTexts.h"
#include "core/MoneyFormat.h"
#include "core/Tax.h"
#include "core/UiThread.h"
#include "data/db/DataFormatException.h"
#include "data/db/LastErrorWriter.h"
#include "features/catalog/CategoryBarState.h"
#include "features/catalog/CategoryPager.h"
#include "features/scanner/BarcodeScanController.h"
#include "features/settings/PrinterSheetController.h"
#include "features/scanner/FeedbackSounds.h"
#include "features/session/SessionAvatarFlight.h"
#include "ui/feedback/Haptics.h"
#include "ui/panels/PanelDrag.h"

#include <QTimer>

#include <stdexcept>

namespace varnoq {

namespace {

// No note and a note of blanks alone both give an empty string.
QString trimmedNote(const std::optional<QString>& note)
{
    return note ? note->trimmed() : QString();
}

} // namespace

// The scan base reads `services` before the move into _services; bases are initialised ahead of
// members, so this order is certain. scanClock is dereferenced here and must not be null.
CheckoutScreenController::CheckoutScreenController(Services services, QObject* parent)
    : QObject(parent),
      HardwareScanState(services.keyboard, *services.scanClock),
      _services(std::move(services)),
      _strings(lookupAppLocalizations(QStringLiteral("id")))
{
    Container& c = *_services.container;
    SyncTrigger* trigger = _services.syncTrigger;
    // Without a given trigger the container's scheduler is borrowed. get() hands over a bare
    // pointer, so the scheduler has to outlive its use by the flow.
    if (!trigger)
        trigger = c.read(syncSchedulerProvider).get();
    _flow = new CheckoutFlow(c.read(daoProvider), trigger, _services.clock, this);
    _pager = new CategoryPager(this);
    _categoryBar = new CategoryBarState(_strings, this);
    _catalogue = new CheckoutCatalogue(_strings, this);
    _lines = new CartLineModel(_strings, this);
    _panelDrag = new PanelDrag(this);
    // The gate is optional; without a maker the payment controller is built with a null one.
    if (_services.makeGate)
        _gate = _services.makeGate();

    const AppLocalizations& s = *_strings;
    // Filled once, as the strings are chosen at construction. Texts that carry amounts or counts
    // are made on demand instead, in methods such as payLabel() and heldText().
    _text = {
        {"title", s.checkoutTitle()},
        {"searchHint", s.checkoutSearchHint()},
        {"searchHintShort", s.checkoutSearchHintShort()},
        {"scan", s.scannerTitle()},
        {"clear", s.checkoutClear()},
        {"customItem", s.checkoutCustomItem()},
        {"cardView", s.checkoutCardView()},
        {"listView", s.checkoutListView()},
        {"cart", s.checkoutCart()},
        {"cartEmpty", s.checkoutCartEmpty()},
        {"cartEmptyHint", s.checkoutCartEmptyHint()},
        {"addOne", s.scannerAddOne()},
        {"total", s.saleTotal()},
        {"amountUnreadable", s.amountUnreadable()},
        {"hold", s.checkoutHoldAction()},
        {"holdShort", s.checkoutHoldShort()},
        {"dineIn", s.checkoutDineIn()},
        {"takeaway", s.checkoutTakeaway()},
        {"noteTitle", s.checkoutNoteTitle()},
        {"noteAdd", s.checkoutNoteAdd()},
        {"noteHint", s.checkoutNoteHint()},
        {"noteSave", s.checkoutNoteSave()},
        {"heldTitle", s.checkoutHeldTitle()},
        {"heldEmpty", s.checkoutHeldEmpty()},
        {"heldEmptyHint", s.checkoutHeldEmptyHint()},
        {"heldDeleteTitle", s.checkoutHeldDeleteTitle()},
        {"heldDeleteBody", s.checkoutHeldDeleteBody()},
        {"delete", s.checkoutLineRemove()},
        {"cancel", s.commonCancel()},
        {"close", s.commonClose()},
        {"openCatalogue", s.checkoutOpenCatalogue()},
        {"soldOut", s.checkoutSoldOut()},
        {"cashierFace", s.checkoutCashierFace()},
    };

    connect(_flow, &CheckoutFlow::changed, this, [this] { flowChanged(); });
    // A change of page needs only the bar brought up to date; the screen's own signal follows when
    // the bar reports a change.
    connect(_pager, &CategoryPager::changed, this, [this] {
        _categoryBar->update(_catalogue->categories(), _pager->selectedId(), _catalogue->uncategorisedCount());
    });
    connect(_catalogue, &CheckoutCatalogue::productsChanged, this, [this] {
        _categoryBar->update(_catalogue->categories(), _pager->selectedId(), _catalogue->uncategorisedCount());
        emit changed();
    });
    connect(_categoryBar, &CategoryBarState::changed, this, &CheckoutScreenController::changed);

    // The callbacks set up in follow() use the catalogue, the pager and the bar, so those are made
    // first. flowChanged() then shows the cart as it stands, and restore() comes last because its
    // answers arrive later and build on all of this.
    follow();
    flowChanged();
    initState();
    restore();
}

CheckoutScreenController::~CheckoutScreenController()
{
    close();
}

void CheckoutScreenController::close()
{
    // The destructor calls close() again, so a second call has to do nothing.
    if (_closed)
        return;
    _closed = true;
    dispose();
    // From here on the flow no longer reports changes, so a sale that ends after closing does not
    // run flowChanged().
    _flow->dispose();
    // The open state of the panel is shared through the container and would otherwise stay true
    // after the screen is gone. The container itself may have gone first.
    if (_cartOpen && _services.container)
        _services.container->set(cartPanelOpenProvider, false);
}

QObject* CheckoutScreenController::pagerObject() const { return _pager; }
QObject* CheckoutScreenController::categoryBarObject() const { return _categoryBar; }
QObject* CheckoutScreenController::catalogueObject() const { return _catalogue; }
QObject* CheckoutScreenController::linesObject() const { return _lines; }
QObject* CheckoutScreenController::panelDragObject() const { return _panelDrag; }
QObject* CheckoutScreenController::paymentObject() const { return _payment; }
QObject* CheckoutScreenController::successObject() const { return _success; }

PosDao CheckoutScreenController::dao() const
{
    return _services.container->read(daoProvider);
}

void CheckoutScreenController::follow()
{
    Container& c = *_services.container;
    c.follow<BusinessMode>(businessModeProvider, this, [this](const BusinessMode& mode) {
        _fnb = mode == BusinessMode::fnb;
        _catalogue->setFnb(_fnb);
        emit changed();
    });
    c.follow<AsyncValue<std::vector<CategoryRow>>>(categoriesProvider, this, [this](const auto& value) {
        // Without a loaded value the screen works with an empty list. The catalogue takes the
        // categories first, since the bar asks it for the uncategorised count, and the pager
        // before the bar, which shows its selection.
        const std::vector<CategoryRow> categories = value.valueOr({});
        _catalogue->setCategories(categories);
        _pager->sync(categories);
        _categoryBar->update(categories, _pager->selectedId(), _catalogue->uncategorisedCount());
    });
    c.follow<AsyncValue<ProductList>>(productsProvider, this, [this](const auto& value) {
        // The category bar needs no call here: it is updated by the connection to productsChanged
        // made in the constructor.
        _catalogue->setProducts(value);
    });
    c.follow<AsyncValue<StoreProfileRow>>(profileProvider, this, [this](const auto& value) {
        _shopName = value.value ? value.value->name : QString();
        // A tax setting changed during a payment reaches the open payment controller at once,
        // without waiting for the next change of the sale.
        if (_payment) {
            _payment->setTaxRateBp(taxRateBp());
            _payment->setTaxInclusive(taxInclusive());
        }
        emit changed();
    });
    // The operator's name is read from the container on demand, so a signal is enough.
    c.follow<AsyncValue<std::optional<ActiveOperator>>>(activeOperatorProvider, this,
                                                          [this](const auto&) { emit changed(); });
    c.follow<QVariant>(sessionAvatarFlightProvider, this, [this](const QVariant& value) {
        QString from;
        // The provider holds a plain QVariant, and the cast below is valid only once the type
        // matches exactly. A value of another type, an empty one included, leaves the origin
        // empty, meaning no avatar is in flight.
        if (value.metaType() == QMetaType::fromType<SessionAvatarFlight>()) {
            switch (static_cast<const SessionAvatarFlight*>(value.constData())->origin) {
            case SessionAvatarOrigin::tillHeader: from = QStringLiteral("tillHeader"); break;
            case SessionAvatarOrigin::compactHeader: from = QStringLiteral("compactHeader"); break;
            case SessionAvatarOrigin::rail: from = QStringLiteral("rail"); break;
            }
        }
        // Views bound to the origin are told only when it really differs from the last one.
        if (from == _flyingFrom)
            return;
        _flyingFrom = from;
        emit flyingFromChanged();
    });
}

void CheckoutScreenController::restore()
{
    QPointer<CheckoutScreenController> self(this);
    _services.container->read(systemDaoProvider)
        .readMeta(QStringLiteral("menuList"))
        .then(uiThread(), [self](std::optional<QString> value) {
            if (!self || self->_closed)
                return;
            // Only the stored text "1" turns the list on; a missing value or other text leaves it
            // off. A failed read skips this step and keeps the current view.
            self->_menuList = value && *value == QLatin1String("1");
            emit self->changed();
        })
        .onFailed(uiThread(), [] {});
    // A continuation that takes no future runs only on success, so after a failed read the cart in
    // memory simply stays on show.
    _flow->restore().then(uiThread(), [self] {
        if (self && !self->_closed)
            self->flowChanged();
    });
}

void CheckoutScreenController::flowChanged()
{
    if (_closed && !_flow)
        return;
    const SaleDraft& draft = _flow->draft();
    // The add count goes along with the id because adding the same product twice leaves the id
    // unchanged, while the count still moves, say from 4 to 5.
    _lines->sync(draft.lines(), _flow->lastAddedId(), _flow->addCount());
    _catalogue->setCart(draft.lines());
    // The stage controllers are put in place before changed() goes out, so a view that reacts to
    // the new stage finds its controller ready.
    syncStageObjects();
    emit changed();
}

void CheckoutScreenController::syncStageObjects()
{
    bool objectsChanged = false;
    if (stage() == CartStage::payment) {
        // One controller serves the whole payment stage. Later changes of the flow reuse it, so
        // what the cashier has entered is not thrown away by each signal.
        if (!_payment) {
            _payment = new PaymentController(_gate.get(), _strings, this);
            // Currency and qris are handed over at creation, when the profile is loaded; the
            // amounts and tax settings below are refreshed on every pass.
            const auto& profile = _services.container->read(profileProvider);
            if (profile.value)
                _payment->setShop(profile.value->currency, profile.value->qris);
            connect(_payment, &PaymentController::completed, this,
                    [this](qint64 discount, const QString& method, qint64 paid) {
                        complete(Payment{discount, method, paid});
                    });
            // While a sale is being completed a cancel is ignored, as the store may already be
            // recording it.
            connect(_payment, &PaymentController::cancelled, this, [this] {
                if (!completing())
                    _flow->backToCart();
            });
            objectsChanged = true;
        }
        // New and existing controllers alike get the current figures. This is also how
        // setCompleting() reaches the payment view: the flow signals, and the busy state is passed
        // on here.
        _payment->setSubtotal(total());
        _payment->setTaxRateBp(taxRateBp());
        _payment->setTaxInclusive(taxInclusive());
        _payment->setBusy(completing());
    } else if (_payment) {
        retire(_payment);
        _payment = nullptr;
        objectsChanged = true;
    }

    const bool successShown = stage() == CartStage::success && _flow->lastSale() && _flow->lastPayment();
    // The sale's id decides whether the present controller still fits. The same sale keeps it
    // through further signals, and another sale gets a new one.
    if (successShown && (!_success || _success->sale().sale().id != _flow->lastSale()->sale().id)) {
        if (_success)
            retire(_success);
        // The print claim may be made late, so it holds the flow weakly and answers false once the
        // flow is gone.
        QPointer<CheckoutFlow> flow(_flow);
        _success = new CheckoutSuccessController(
            *_flow->lastSale(), *_flow->lastPayment(), [flow] { return flow && flow->claimAutoPrint(); },
            _receiptSources(), _strings, this);
        _success->onDone = [this] { dismissSuccess(); };
        objectsChanged = true;
    } else if (!successShown && _success) {
        retire(_success);
        _success = nullptr;
        objectsChanged = true;
    }
    // Sent once, after both pointers are settled: a step from payment to success shows the old
    // controller gone and the new one present in a single signal.
    if (objectsChanged)
        emit stageObjectsChanged();
}

ReceiptSources CheckoutScreenController::_receiptSources() const
{
    // Sources given from outside are taken whole; nothing from the container is mixed into them.
    if (_services.receipt)
        return *_services.receipt;
    ReceiptSources sources{dao(), _services.container->read(systemDaoProvider)};
    QPointer<Container> container(_services.container);
    // The logo is read when a receipt asks for it and not when the sources are made. One that is
    // not loaded yet counts as no logo, so a receipt never waits for it here.
    sources.logoBytes = [container]() -> QFuture<std::optional<QByteArray>> {
        if (!container)
            return QtFuture::makeReadyFuture(std::optional<QByteArray>());
        const auto& bytes = container->read(receiptLogoBytesProvider);
        return QtFuture::makeReadyFuture(bytes.value ? *bytes.value : std::optional<QByteArray>());
    };
    return sources;
}

QObject* CheckoutScreenController::createPrinterSheet()
{
    const ReceiptSources sources = _receiptSources();
    // Made without a parent, so its owner has to be the caller: releaseSurface() deletes only
    // children of this controller.
    return new PrinterSheetController(sources.system, *sources.spooler, _strings);
}

// The caller must drop or replace its own pointer, as the object is deleted a second later. The
// object is also the timer's context, so nothing runs if it is destroyed sooner.
void CheckoutScreenController::retire(QObject* stageObject)
{
    // The view of a stage that ends slides out for a moment longer.
    QTimer::singleShot(1000, stageObject, &QObject::deleteLater);
}

void CheckoutScreenController::setWide(bool wide)
{
    if (wide == _wide)
        return;
    _wide = wide;
    emit changed();
}

bool CheckoutScreenController::hasOperator() const
{
    const auto& op = _services.container->read(activeOperatorProvider);
    // Two levels are tested: the outer value says that the operator is loaded, the inner one that
    // somebody is signed in.
    return op.value && op.value->has_value();
}

QString CheckoutScreenController::operatorName() const
{
    const auto& op = _services.container->read(activeOperatorProvider);
    return op.value && op.value->has_value() ? (*op.value)->name() : QString();
}

qint64 CheckoutScreenController::taxRateBp() const
{
    const auto& profile = _services.container->read(profileProvider);
    // Until the profile is loaded the rate counts as 0 and, in taxInclusive(), the tax as
    // included, so no tax is put on top of the cart.
    return profile.value ? profile.value->taxRateBp : 0;
}

bool CheckoutScreenController::taxInclusive() const
{
    const auto& profile = _services.container->read(profileProvider);
    return profile.value ? profile.value->taxInclusive : true;
}

QString CheckoutScreenController::itemsText() const
{
    const auto quantity = _flow->draft().checkedQuantity();
    return quantity ? _strings->checkoutItems(*quantity) : _strings->amountUnreadable();
}

std::optional<qint64> CheckoutScreenController::checkedDue() const
{
    // A cart note of before the amount bound may hold a total no sum takes.
    const auto total = _flow->draft().checkedTotal();
    if (!total)
        return std::nullopt;
    // The tax can carry the amount out of range although the total itself fits. That exception
    // becomes none, so callers have one case to handle for both.
    try {
        return dueFor(*total, taxRateBp(), taxInclusive());
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

qint64 CheckoutScreenController::due() const
{
    // 0 also stands for an amount that cannot be shown; dueUnreadable() tells it from a true 0.
    return checkedDue().value_or(0);
}

bool CheckoutScreenController::dueUnreadable() const
{
    return !checkedDue();
}

QString CheckoutScreenController::taxNote() const
{
    const auto total = _flow->draft().checkedTotal();
    // checkedDue() is asked first because taxFor() runs below outside a try block. An amount that
    // cannot be worked out gets no tax note.
    if (!total || !checkedDue())
        return {};
    const qint64 tax = taxFor(*total, taxRateBp(), taxInclusive());
    if (tax <= 0)
        return {};
    const QString rate = MoneyFormat::active().rateText(taxRateBp());
    return taxInclusive() ? _strings->checkoutTaxIncluded(rate, money(tax))
                          : _strings->checkoutTaxAdded(rate, money(tax));
}

QString CheckoutScreenController::payLabel() const
{
    const auto amount = checkedDue();
    // An unreadable amount still gives the button a text; the refusal to pay comes from
    // startPayment().
    return _strings->checkoutPayConfirm(amount ? money(*amount) : _strings->amountUnreadable());
}

QString CheckoutScreenController::heldText() const
{
    return _strings->checkoutHeld(heldCount());
}

QString CheckoutScreenController::heldTotalText() const
{
    // The sum is carried as a checked value, so totals that do not fit together show a text and
    // not a wrong number.
    CheckedSum sum;
    for (const HeldCart& cart : _flow->draft().held())
        sum.add(cart.checkedTotal());
    return sum.value() ? money(*sum.value()) : _strings->amountUnreadable();
}

QVariantList CheckoutScreenController::heldCarts() const
{
    QVariantList list;
    for (const HeldCart& cart : _flow->draft().held()) {
        QStringList parts;
        // Order type and table belong to food and beverage alone; other shops see just the time at
        // which the cart was held.
        if (_fnb) {
            parts << (cart.orderType().value() == OrderType::takeaway ? _strings->checkoutTakeaway()
                                                                      : _strings->checkoutDineIn());
            // A label of blanks alone is left out, but a shown one appears as stored, without
            // trimming.
            if (cart.tableLabel() && !cart.tableLabel()->trimmed().isEmpty())
                parts << _strings->saleTable() + QLatin1Char(' ') + *cart.tableLabel();
        }
        parts << _strings->checkoutHeldAt(formatTime(cart.at()));
        list << QVariantMap{
            {"id", cart.id()},
            {"title", QString::number(cart.items().size()) + QStringLiteral(" \u00b7 ")
                          + (cart.checkedTotal() ? money(*cart.checkedTotal()) : _strings->amountUnreadable())},
            {"subtitle", parts.join(QStringLiteral(" \u00b7 "))},
        };
    }
    return list;
}

QString CheckoutScreenController::orderType() const
{
    return _flow->draft().orderType().wire();
}

QString CheckoutScreenController::note() const
{
    return trimmedNote(_flow->draft().note());
}

QString CheckoutScreenController::contextLabel() const
{
    // The empty label is what makes panelLineText() show the item count on its own, without a
    // leading separator.
    if (!_fnb)
        return {};
    QString label = _flow->draft().orderType().value() == OrderType::takeaway ? _strings->checkoutTakeaway()
                                                                               : _strings->checkoutDineIn();
    const auto& rawNote = _flow->draft().note();
    if (rawNote && !rawNote->isEmpty())
        label += QStringLiteral(" \u00b7 ") + *rawNote;
    return label;
}

QString CheckoutScreenController::panelLineText() const
{
    const QString context = contextLabel();
    return context.isEmpty() ? itemsText() : context + QStringLiteral(" \u00b7 ") + itemsText();
}

bool CheckoutScreenController::chipBarShown() const
{
    return _catalogue->hasProducts() && _categoryBar->shown();
}

// --- Adding ---------------------------------------------------------------

void CheckoutScreenController::add(const QString& productId)
{
    if (stage() == CartStage::payment)
        return;
    const StockedProduct* product = _catalogue->product(productId);
    if (!product)
        return;
    // Units already in the cart count against the stock: with a stock of 3 and 2 in the cart, the
    // question is told that 1 is left.
    const CartLine* line = _flow->draft().line(productId);
    const qint64 inCart = line ? line->quantity() : 0;
    if (OversellQuestion::needed(product->tracked(), product->stock(), inCart)) {
        // The id is kept and not the pointer, because the product list may be replaced before the
        // answer comes. One product can wait at a time, and a later question takes its place.
        _oversellFor = productId;
        auto* question = new OversellQuestion(product->stock() - inCart, product->product().name, _strings, this);
        emit oversellRequested(question);
        return;
    }
    addNow(*product);
}

void CheckoutScreenController::answerOversell(bool yes)
{
    // Taking the id out at once makes a second answer do nothing. After a yes the product is
    // looked up afresh but its stock is not asked about again, and one that has left the catalogue
    // is skipped.
    const std::optional<QString> id = std::exchange(_oversellFor, std::nullopt);
    if (!yes || !id || _closed)
        return;
    if (const StockedProduct* product = _catalogue->product(*id))
        addNow(*product);
}

void CheckoutScreenController::addNow(const StockedProduct& product)
{
    // A refused add is silent during payment. In the other stages the amount bound is what remains
    // as the cause, so that is the message shown.
    if (_flow->add(product))
        Haptics::instance()->hapticAdded();
    else if (stage() != CartStage::payment)
        emit snackBar(_strings->checkoutAmountTooLarge(), true);
}

void CheckoutScreenController::searchEdited(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Compared after trimming, so a space typed at the end starts no new search.
    if (trimmed == _query)
        return;
    _query = trimmed;
    _catalogue->setQuery(trimmed);
    emit changed();
}

bool CheckoutScreenController::submitSearch(const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return false;
    // The whole text is taken as one barcode. When no product has it, the text stays and is
    // selected, so the next input can replace it.
    if (applyScan({code})) {
        clearSearch();
        return true;
    }
    emit searchSelectAll();
    return false;
}

void CheckoutScreenController::clearSearch()
{
    // The view empties its field first. If that already brought the empty text back through
    // searchEdited(), the call below finds nothing new and returns.
    emit searchCleared();
    searchEdited(QString());
}

bool CheckoutScreenController::applyScan(const QStringList& codes)
{
    if (stage() == CartStage::payment || codes.isEmpty())
        return false;
    const auto [added, missing] =
        _flow->applyCodes(codes, [this](const QString& code) { return _catalogue->productForCode(code); });
    // Found codes share one click, while each missing one gets its own alert and message: A, A, X
    // with X unknown gives one click and one alert. A partly known batch still counts as applied.
    if (added > 0) {
        Haptics::instance()->mediumImpact();
        appFeedbackSounds().click();
    }
    for (const QString& code : missing) {
        Haptics::instance()->heavyImpact();
        appFeedbackSounds().alert();
        if (!_closed)
            emit snackBar(_strings->checkoutBarcodeMissing(code), true);
    }
    return added > 0;
}

void CheckoutScreenController::scan()
{
    if (stage() == CartStage::payment)
        return;
    // The route names the product that a code adds: one barcode index
    // serves both.
    QPointer<CheckoutCatalogue> catalogue(_catalogue);
    auto lookup = [catalogue](const QString& code) -> std::optional<QString> {
        if (!catalogue)
            return std::nullopt;
        const StockedProduct* product = catalogue->productForCode(code);
        return product ? std::optional<QString>(product->product().name) : std::nullopt;
    };
    // The session is a child of this controller, which lets releaseSurface() delete it when the
    // scan route is done.
    auto* session = new BarcodeScanController(_strings, lookup, ScanSessionMode::cart, {}, this);
    emit scanRouteRequested(session);
}

void CheckoutScreenController::scanFinished(const QVariant& codes)
{
    const QStringList list = codes.toStringList();
    // A route left without a scan brings an empty list, and nothing sounds or changes.
    if (!list.isEmpty() && !_closed)
        applyScan(list);
}

void CheckoutScreenController::releaseSurface(QObject* controller)
{
    // The parent test spares objects that were not made as children here. deleteLater() lets a
    // signal handler of the surface that is still running finish first.
    if (controller && controller->parent() == this)
        controller->deleteLater();
}

void CheckoutScreenController::onHardwareScan(const QString& code)
{
    applyScan({code});
}

bool CheckoutScreenController::hardwareScanEnabled() const
{
    // All three conditions are read afresh for each question, so a change of tab or stage takes
    // effect without any notice to the scanner.
    return !_closed && _services.container->read(activeShellTabProvider) == 0 && stage() != CartStage::payment;
}

bool CheckoutScreenController::hardwareScanRouteIsCurrent() const
{
    if (_overlays > 0)
        return false;
    // The narrow layout's charge screen lies over the products.
    return _wide || stage() == CartStage::cart;
}

void CheckoutScreenController::overlayOpened()
{
    // A count and not a flag, because overlays may lie on one another: after two openings and one
    // closing, scans are still held back.
    ++_overlays;
}

void CheckoutScreenController::overlayClosed()
{
    // Kept at 0 or above. After a stray close a count of -1 would let the next overlay bring it to
    // 0, and scans would pass beneath it.
    _overlays = std::max(0, _overlays - 1);
}

void CheckoutScreenController::addCustomItem()
{
    if (stage() == CartStage::payment)
        return;
    auto* sheet = new CustomItemSheetController(_strings, this);
    connect(sheet, &CustomItemSheetController::submitted, this, [this](const QString& name, qint64 price) {
        // The stage is asked again when the sheet is submitted, since a payment may have begun
        // while it was open; the refusal is then silent.
        if (!_closed && !_flow->addCustom(name, price) && stage() != CartStage::payment)
            emit snackBar(_strings->checkoutAmountTooLarge(), true);
    });
    emit customItemRequested(sheet);
}

void CheckoutScreenController::setMenuList(bool on)
{
    if (on == _menuList)
        return;
    _menuList = on;
    emit changed();
    // Not awaited: a failed write keeps the view until the screen is made again.
    _services.container->read(systemDaoProvider)
        .writeMeta(QStringLiteral("menuList"), on ? QStringLiteral("1") : QStringLiteral("0"))
        .onFailed([] {});
}

// --- Paying ---------------------------------------------------------------

void CheckoutScreenController::pay()
{
    if (cartEmpty() || stage() == CartStage::payment)
        return;
    // The search field gives up the focus before the stage changes, so that typing does not go on
    // into the search during payment.
    emit searchBlurred();
    Haptics::instance()->mediumImpact();
    // An empty cart and a running payment have been turned away above, so a refusal here means
    // that the amount is beyond the bound.
    if (!_flow->startPayment()) {
        emit snackBar(_strings->checkoutAmountTooLarge(), true);
        return;
    }
    // startPayment() has signalled by now and syncStageObjects() has run, so the charge screen of
    // the narrow layout finds its payment controller ready.
    if (!_wide && stage() == CartStage::payment)
        emit chargeRequested();
}

void CheckoutScreenController::complete(const Payment& payment)
{
    if (completing())
        return;
    // Set in the same turn as the test above and not inside the timer, so two quick confirmations
    // cannot both get through and record the sale twice.
    _flow->setCompleting(true);
    QPointer<CheckoutScreenController> self(this);
    // One turn of the event loop first, so that the busy state is painted.
    QTimer::singleShot(0, this, [self, payment] {
        if (!self)
            return;
        // The screen may close during that turn. Nothing has been handed to the store yet, so the
        // sale is dropped and the busy state lifted.
        if (self->_closed) {
            self->_flow->setCompleting(false);
            return;
        }
        // The operator is read at the moment of the sale. With nobody signed in, the sale goes
        // under the owner's name and without a staff id.
        const auto& op = self->_services.container->read(activeOperatorProvider);
        std::optional<QString> staffId;
        QString staffName = self->_strings->checkoutOwnerName();
        if (op.value && op.value->has_value()) {
            staffId = (*op.value)->staffId();
            staffName = (*op.value)->name();
        }
        QFuture<std::optional<SaleView>> future;
        // Covers what is thrown before there is a future; failures of the store itself come out of
        // result() in the continuation.
        try {
            future = self->_flow->checkout(payment, staffId, staffName);
        } catch (...) {
            self->completeFailed(std::current_exception());
            return;
        }
        future.then(uiThread(), [self](QFuture<std::optional<SaleView>> done) {
            if (!self)
                return;
            try {
                // result() throws again what the store threw. The handler for DataFormatException
                // has to stand before the general one, which would otherwise replace the store's
                // own message with the generic text.
                self->finishComplete(done.result());
            } catch (const DataFormatException& error) {
                // The store refused the sale in words of its own; the
                // payment stays so that the cashier can correct it.
                self->_flow->setCompleting(false);
                if (!self->_closed)
                    emit self->snackBar(error.message(), true);
            } catch (...) {
                self->completeFailed(std::current_exception());
            }
        });
    });
}

void CheckoutScreenController::finishComplete(const std::optional<SaleView>& sale)
{
    // Lifted before the test for closing, so the flow does not stay busy when the screen has gone.
    _flow->setCompleting(false);
    if (_closed)
        return;
    Haptics::instance()->heavyImpact();
    appFeedbackSounds().click();
    // None means stored but not read back. The stage is still at payment then, and dismissing
    // moves it to the cart, so the cashier is not led to charge the same sale again.
    if (!sale) {
        _flow->dismissSuccess();
        emit snackBar(_strings->checkoutSaleSaved(), false);
        return;
    }
    if (!_wide)
        clearSearch();
    _pager->reset();
}

void CheckoutScreenController::completeFailed(std::exception_ptr error)
{
    // Anything unexpected: the cashier is told, the failure is kept.
    _flow->setCompleting(false);
    if (!_closed)
        emit snackBar(_strings->errorGeneric(), true);
    // A given recorder takes the place of the crash reporter. Either way the failure is kept even
    // after closing, when no message is shown.
    if (_services.recordFailure) {
        _services.recordFailure(error);
    } else {
        CrashReporter(LastErrorWriter(_services.container->read(systemDaoProvider))).recordException(error);
    }
}

void CheckoutScreenController::dismissSuccess()
{
    _flow->dismissSuccess();
    // In the wide layout the cursor returns to the search field, ready for the next sale.
    if (_wide)
        emit focusSearchRequested();
}

// --- Held carts and lines ---------------------------------------------------

std::optional<HeldCart> CheckoutScreenController::heldById(const QString& id) const
{
    // The match is returned as a copy, so callers can pass it to the flow although the flow may
    // take the original out of this same list.
    for (const HeldCart& cart : _flow->draft().held()) {
        if (cart.id() == id)
            return cart;
    }
    return std::nullopt;
}

void CheckoutScreenController::hold()
{
    if (cartEmpty() || stage() == CartStage::payment)
        return;
    Haptics::instance()->selectionClick();
    _flow->hold();
}

void CheckoutScreenController::showHeld()
{
    emit heldSheetRequested();
}

void CheckoutScreenController::resume(const QString& heldId)
{
    const auto cart = heldById(heldId);
    // The id may be out of date when the view still shows a cart that was resumed or deleted;
    // nothing happens then.
    if (!cart)
        return;
    Haptics::instance()->mediumImpact();
    _flow->resume(*cart);
    setCartOpen(true);
}

void CheckoutScreenController::discard(const QString& heldId)
{
    const auto cart = heldById(heldId);
    if (!cart)
        return;
    Haptics::instance()->selectionClick();
    _flow->discard(*cart);
}

void CheckoutScreenController::setQuantity(const QString& productId, qint64 quantity)
{
    // A line that is gone is sorted out first, so a false from the flow below can only mean a
    // larger quantity beyond the amount bound.
    if (!_flow->draft().line(productId))
        return;
    Haptics::instance()->selectionClick();
    if (!_flow->setQuantity(productId, quantity))
        emit snackBar(_strings->checkoutAmountTooLarge(), true);
}

void CheckoutScreenController::setOrderType(const QString& wire)
{
    _flow->setOrderType(OrderType::parse(wire));
}

void CheckoutScreenController::editNote()
{
    emit noteSheetRequested(_flow->draft().note().value_or(QString()));
}

void CheckoutScreenController::noteSheetClosed(const QVariant& result)
{
    // An invalid or null result means that the sheet gave no answer, and the note stays. An empty
    // text is an answer and removes the note.
    if (_closed || !result.isValid() || result.isNull())
        return;
    // The length is cut before trimming, so leading blanks use up part of the limit and the stored
    // note may be shorter than it.
    const QString text = result.toString().left(kNoteMaxLength).trimmed();
    _flow->setNote(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

// --- Panel, keys and back ---------------------------------------------------

void CheckoutScreenController::setCartOpen(bool open)
{
    // The test ends loops: _cartOpen is stored before the shared value is set, so a listener that
    // calls back with the same state stops here.
    if (open == _cartOpen)
        return;
    _cartOpen = open;
    _services.container->set(cartPanelOpenProvider, open);
    emit changed();
}

void CheckoutScreenController::endPanelDrag(qreal velocity)
{
    // The drag is settled even on a closed screen; only the resulting state is dropped then.
    const bool open = _panelDrag->settle(_cartOpen, velocity);
    if (!_closed)
        setCartOpen(open);
}

void CheckoutScreenController::panelLeft()
{
    // A panel with lines in it, or one showing payment or success, stays open.
    if (cartEmpty() && stage() == CartStage::cart)
        setCartOpen(false);
}

bool CheckoutScreenController::focusSearch()
{
    // The answer tells the caller whether the key was used; during payment it was not.
    if (stage() == CartStage::payment)
        return false;
    emit focusSearchRequested();
    return true;
}

void CheckoutScreenController::escape()
{
    if (_closed || stage() == CartStage::payment)
        return;
    // Escape works in steps: the first press clears a search, and only a press without one closes
    // the cart panel of the narrow layout.
    if (!_query.isEmpty()) {
        clearSearch();
        return;
    }
    if (!_wide && _cartOpen)
        setCartOpen(false);
}

void CheckoutScreenController::back()
{
    // A sale on its way to the store cannot be called back, so going back waits until its outcome
    // is known.
    if (completing())
        return;
    switch (stage()) {
    case CartStage::success:
        dismissSuccess();
        break;
    case CartStage::payment:
        _flow->backToCart();
        break;
    case CartStage::cart:
        if (!_wide)
            setCartOpen(false);
        break;
    }
}

void CheckoutScreenController::operatorTapped(const QRectF& faceRect, bool compact)
{
    const auto& op = _services.container->read(activeOperatorProvider);
    if (op.value && op.value->has_value()) {
        const auto origin = compact ? SessionAvatarOrigin::compactHeader : SessionAvatarOrigin::tillHeader;
        // start() may give no flight, and the session page then opens without one. The flight is
        // set before the page is opened, so it is in place when the page appears.
        if (const auto flight = SessionAvatarFlight::start(faceRect, **op.value, origin))
            _services.container->set(sessionAvatarFlightProvider, QVariant::fromValue(*flight));
    }
    _services.container->set(sessionPageOpenProvider, true);
}

QString CheckoutScreenController::heldCountText(int count) const
{
    return _strings->checkoutHeldCount(count);
}

void CheckoutScreenController::openCatalogue()
{
    _services.container->set(activeShellTabProvider, 1);
}

} // namespace varnoq
