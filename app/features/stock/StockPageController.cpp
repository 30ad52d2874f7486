/*
 * Runs what the two stock pages share: a live query fills _products, the list model shows the rows
 * matching _query, and the subclass's virtuals turn a tap, a search hit, a scan or a created
 * product into draft lines. changed() tells QML to read the properties again. Awaited steps come
 * back on the UI thread and reach the page through a QPointer and the _shown flag, which dispose()
 * clears for good. A save enters through saveThroughGate() and has to finish in endSave(), which
 * frees the page for the next one.
 */
#include "features/stock/StockPageController.h"

#include "core/CrashReporter.h"
#include "core/UiThread.h"
#include "features/shell/ShellStrings.h"
#include "ui/panels/PanelDrag.h"
#include "ui/theme/LayoutRules.h"

#include <QPromise>
#include <QRegularExpression>
#include <QtDebug>

namespace varnoq {

namespace {
// Takes the services as a parameter because the HardwareScanState base needs the clock before
// _services is constructed.
const Clock& clockOf(const StockPageServices& services)
{
    return services.clock ? *services.clock : Clock::system();
}
} // namespace

// The bases read `services` before it is moved from. _strings refers into _services, not the
// emptied parameter, so _services has to stay declared ahead of _strings.
StockPageController::StockPageController(StockPageServices services, QList<QByteArray> draftRoles, QObject* parent)
    : QObject(parent), HardwareScanState(services.keyboard, clockOf(services)), _services(std::move(services)),
      _strings(*_services.strings),
      _productModel([this](const StockedProduct& p) { return markerOf(p); },
                    [this](const StockedProduct& p) { return stockTextOf(p); }, this),
      _historyModel({"key", "kind", "label", "summary", "time", "syncIcon", "syncLabel", "details", "selected"}, this),
      _draftModel(std::move(draftRoles), this), _panelDrag(new PanelDrag(this)), _text(fixedTextsOf(_strings))
{
}

StockPageController::~StockPageController()
{
    _shown = false;
}

// Belongs in the subclass's constructor, not this one: a delivery reaches draftRows(), markerOf()
// and stockTextOf(), which are pure virtual here.
void StockPageController::start()
{
    _productQuery = _services.dao.watchProductsWithStock();
    _productQuery->subscribe(this, [this](const std::vector<StockedProduct>& products) { deliverProducts(products); });
    initState();
}

void StockPageController::dispose()
{
    if (!_shown)
        return;
    // Nothing sets this back to true. Answers still on their way find it false and leave the page
    // as it is.
    _shown = false;
    HardwareScanState::dispose();
    _productQuery.reset();
}

void StockPageController::deliverProducts(const std::vector<StockedProduct>& products)
{
    _products = StockProducts(products);
    refreshProductRows();
    _draftModel.setRows(draftRows());
    emit changed();
}

void StockPageController::refreshProductRows()
{
    // The model holds on to the address of _products, so the visible rows have to be handed over
    // again whenever the list or the query changes.
    _productModel.show(&_products, _products.visible(_query));
}

void StockPageController::draftChanged()
{
    _draftModel.setRows(draftRows());
    // The filter has not changed, so the visible products are not worked out again; the markers
    // and stock texts are what a draft change can alter.
    _productModel.refresh();
    emit changed();
}

void StockPageController::historyChanged()
{
    _historyModel.setRows(historyRows());
    emit changed();
}

QString StockPageController::productState() const
{
    // Tested ahead of the row count, so a page without tracked products reads "empty" even while a
    // search is typed.
    if (!_products.hasTracked())
        return QStringLiteral("empty");
    return _productModel.rowCount() == 0 ? QStringLiteral("nomatch") : QStringLiteral("list");
}

QString StockPageController::noMatchText() const
{
    return _strings.incomingNoMatchAdd(_query.trimmed());
}

QObject* StockPageController::panelDragObject() const
{
    return _panelDrag;
}

bool StockPageController::wizardAvailable() const
{
    return _services.neighbours && _services.neighbours->wizardAvailable();
}

bool StockPageController::scannerAvailable() const
{
    return _services.neighbours && _services.neighbours->scannerAvailable();
}

QObject* StockPageController::wizardBridge() const
{
    return _services.neighbours ? _services.neighbours->wizardBridge() : nullptr;
}

QObject* StockPageController::scanBridge() const
{
    return _services.neighbours ? _services.neighbours->scanBridge() : nullptr;
}

QString StockPageController::wizardPaneUrl() const
{
    return _services.neighbours ? _services.neighbours->wizardPaneUrl() : QString();
}

void StockPageController::setPanelOpen(bool open)
{
    if (_panelOpen == open)
        return;
    _panelOpen = open;
    emit changed();
}

void StockPageController::setWide(bool wide)
{
    if (_wide == wide)
        return;
    _wide = wide;
    _historyModel.setRows(historyRows());
    emit changed();
}

void StockPageController::setCovered(bool covered)
{
    if (_covered == covered)
        return;
    _covered = covered;
    emit changed();
}

void StockPageController::setNote(const QString& note)
{
    if (_note == note)
        return;
    _note = note;
    emit changed();
}

void StockPageController::setSaving(bool saving)
{
    _saving = saving;
    emit changed();
}

void StockPageController::setError(std::optional<QString> text)
{
    // Emits nothing. The caller has to follow with notify(), setSaving() or another call that
    // emits changed(), or QML goes on showing the old text.
    _errorText = std::move(text);
}

QString StockPageController::now() const
{
    // UTC with milliseconds, the form that the history's day functions try first.
    return clockOf(_services).now().toUTC().toString(Qt::ISODateWithMs);
}

void StockPageController::setTab(int tab)
{
    if (tab != draftTab && tab != historyTab)
        return;
    _tab = tab;
    // Choosing a tab closes the embedded wizard, even when that tab is already the current one.
    _wizardOpen = false;
    if (tab == historyTab)
        _historyModel.setRows(historyRows());
    emit changed();
}

void StockPageController::setQuery(const QString& text)
{
    if (_query == text)
        return;
    _query = text;
    refreshProductRows();
    emit changed();
}

bool StockPageController::submitSearch(const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return false;
    // The trimmed text is matched as a barcode alone. A product name returns false and leaves the
    // filter as typed.
    const StockedProduct* product = _products.byBarcode(code);
    if (!product)
        return false;
    // Copied so that the value stays valid if _products is replaced while the subclass handles it.
    const StockedProduct found = *product;
    _query.clear();
    refreshProductRows();
    addSearched(found);
    emit searchCleared();
    return true;
}

void StockPageController::addProduct(const QString& id)
{
    if (const StockedProduct* product = _products.byId(id)) {
        const StockedProduct tapped = *product;
        addTapped(tapped);
    }
}

std::optional<QString> StockPageController::lookupName(const QString& code) const
{
    if (const StockedProduct* product = _products.byBarcode(code))
        return product->product().name;
    return std::nullopt;
}

std::optional<QString> StockPageController::idOfCode(const QString& code) const
{
    // Products made during the scan session come first, since the live query may not have
    // delivered them to _products yet.
    const auto created = _createdIds.constFind(code);
    if (created != _createdIds.cend())
        return *created;
    if (const StockedProduct* product = _products.byBarcode(code))
        return product->product().id;
    return std::nullopt;
}

void StockPageController::scan()
{
    if (!_services.neighbours)
        return;
    // Emptied when a session starts, not when it ends, so idOfCode() can still resolve the
    // accepted codes handed to addScanned().
    _createdIds.clear();
    QPointer<StockPageController> self(this);
    _services.neighbours
        ->scanBarcodeSession(
            scanMode(), [self](const QString& code) { return self ? self->lookupName(code) : std::nullopt; },
            [self](const QString& code) {
                return self ? self->createFromUnknown(code)
                            : QtFuture::makeReadyFuture(std::optional<QString>());
            })
        .then(uiThread(), [self](std::optional<QStringList> codes) {
            if (self && self->_shown && codes)
                self->addScanned(*codes);
        });
}

QFuture<std::optional<QString>> StockPageController::createFromUnknown(const QString& code)
{
    // QPromise can't be copied, so the continuations share one through a pointer. The future
    // carries the name for the scan session; the new product's id stays behind in _createdIds.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    QFuture<std::optional<QString>> answer = promise->future();
    const auto finish = [promise](std::optional<QString> name) {
        promise->addResult(std::move(name));
        promise->finish();
    };
    ProductWizardStart start;
    start.initialBarcode = code;
    QPointer<StockPageController> self(this);
    PosDao dao = _services.dao;
    _services.neighbours->openProductWizard(start)
        .then(uiThread(),
              [self, dao, code, finish](std::optional<QString> id) {
                  // Leaving the wizard without a product, or the page going away, answers none.
                  if (!id || !self || !self->_shown) {
                      finish(std::nullopt);
                      return;
                  }
                  const QString productId = *id;
                  // Remembered whether or not the product reads back.
                  const auto remember = [self, productId, code, finish](std::optional<QString> name) {
                      if (!self || !self->_shown) {
                          finish(std::nullopt);
                          return;
                      }
                      // Stored before the session gets its answer, so the code already resolves to
                      // an id when it comes back through addScanned().
                      self->_createdIds.insert(code, productId);
                      self->requestSync();
                      // When the product can't be read, the code serves as its name. An answer of
                      // none would look the same as a wizard that was left.
                      finish(name.value_or(code));
                  };
                  dao.productById(productId)
                      .then(uiThread(),
                            [remember](std::optional<ProductRow> row) {
                                remember(row ? std::optional<QString>(row->name) : std::nullopt);
                            })
                      .onFailed(uiThread(), [remember] { remember(std::nullopt); });
              })
        .onFailed(uiThread(), [finish] { finish(std::nullopt); });
    return answer;
}

std::optional<QString> StockPageController::wizardBarcodeFor(const QString& text) const
{
    // Four or more digits and nothing else count as a barcode: "8991" does, while "123" and "Kopi
    // 1000" are taken as a name by createProduct().
    static const QRegularExpression digits(QStringLiteral("^\\d{4,}$"));
    if (digits.match(text).hasMatch())
        return text;
    return std::nullopt;
}

void StockPageController::createProduct()
{
    if (!wizardAvailable())
        return;
    const QString t = _query.trimmed();
    ProductWizardStart start;
    start.initialBarcode = wizardBarcodeFor(t);
    if (!start.initialBarcode && !t.isEmpty())
        start.initialName = t;
    // The wide pane shows the wizard inside the page, so no future is awaited here. Its result
    // arrives through acceptCreated(), the same method that the separately opened wizard ends in.
    if (_wide && !wizardPaneUrl().isEmpty()) {
        if (_wizardOpen)
            return; // the open wizard keeps what it started with
        _wizardOpen = true;
        _wizardBarcode = start.initialBarcode;
        _wizardName = start.initialName;
        emit changed();
        return;
    }
    QPointer<StockPageController> self(this);
    _services.neighbours->openProductWizard(start).then(uiThread(), [self](std::optional<QString> id) {
        if (self && id)
            self->acceptCreated(*id);
    });
}

void StockPageController::acceptCreated(const QString& id)
{
    if (!_shown)
        return;
    _wizardOpen = false;
    _query.clear();
    _errorText.reset();
    // Runs before the rows are refreshed, so the markers are worked out from the draft with the
    // new product taken into account.
    addCreated(id);
    refreshProductRows();
    emit searchCleared();
    emit changed();
    requestSync();
}

void StockPageController::closeWizard()
{
    if (!_wizardOpen)
        return;
    _wizardOpen = false;
    emit changed();
}

void StockPageController::pullPanel(qreal delta)
{
    _panelDrag->pull(delta);
}

void StockPageController::settlePanel(qreal velocity)
{
    setPanelOpen(_panelDrag->settle(_panelOpen, velocity));
}

void StockPageController::panelLeft()
{
    if (draftEmpty())
        setPanelOpen(false);
}

// Peels off one layer per request. On a phone with two draft lines and the panel open, the first
// request closes the panel and returns leaveStay; the next finds it closed and returns leaveAsk.
// During a save the answer is leaveStay, whatever else is open.
int StockPageController::backRequest()
{
    if (draftEmpty() && !_wizardOpen && !_saving)
        return leaveNow;
    if (!_wide && _tab == draftTab && _panelOpen && !draftEmpty() && !_saving) {
        setPanelOpen(false);
        return leaveStay;
    }
    if (_wizardOpen && !_saving) {
        closeWizard();
        return leaveStay;
    }
    if (_saving)
        return leaveStay;
    return draftEmpty() ? leaveNow : leaveAsk;
}

void StockPageController::showHistory()
{
    if (_shown)
        setTab(historyTab);
}

QVariantMap StockPageController::openHistory(const QString& id)
{
    // The phone gets the detail as the return value and no selection is made. The wide layout
    // returns an empty map and shows the entry through selectedDetail.
    if (!_wide)
        return detailOf(id);
    _selectedId = id;
    historyChanged();
    return {};
}

void StockPageController::closeDetail()
{
    _selectedId.reset();
    historyChanged();
}

QVariantMap StockPageController::selectedDetail() const
{
    return _selectedId ? detailOf(*_selectedId) : QVariantMap();
}

void StockPageController::onHardwareScan(const QString& code)
{
    addScanned(QStringList{code});
}

bool StockPageController::hardwareScanEnabled() const
{
    // A scanned code must not alter the draft while it is being saved, nor join it from behind the
    // embedded wizard.
    return _shown && !_saving && !_wizardOpen;
}

bool StockPageController::hardwareScanRouteIsCurrent() const
{
    return !_covered;
}

// With three products added and two codes unknown, this gives one medium haptic with a click, then
// two heavy ones with an alert sound and a snack bar apiece. Without a feedback object the snack
// bars still appear.
void StockPageController::scanFeedback(int added, const QStringList& unknown)
{
    StockFeedback* feedback = _services.feedback.get();
    if (added > 0 && feedback) {
        feedback->haptic(StockFeedback::Haptic::mediumImpact);
        feedback->clickSound();
    }
    for (const QString& code : unknown) {
        if (feedback) {
            feedback->haptic(StockFeedback::Haptic::heavyImpact);
            feedback->alertSound();
        }
        if (_shown)
            emit snackBar(_strings.checkoutBarcodeMissing(code), true, QString());
    }
}

void StockPageController::saveThroughGate(std::function<void()> proceed)
{
    if (_saveUnderWay || draftEmpty() || _saving)
        return;
    // Set before the gate is asked, because _saving is still false while the cashier answers and a
    // second press would otherwise start another save.
    _saveUnderWay = true;
    if (!_services.gate) {
        _saveUnderWay = false;
        return;
    }
    QPointer<StockPageController> self(this);
    // The continuation takes the future itself rather than a bool, so it also runs when the gate
    // fails. The exception then surfaces in result() and counts as a no, and _saveUnderWay is
    // released.
    _services.gate->requireCashierAccess(CashierPermission::stock)
        .then(uiThread(), [self, proceed](QFuture<bool> answer) {
            if (!self)
                return;
            bool yes = false;
            try {
                yes = answer.result();
            } catch (...) {
                yes = false;
            }
            if (!yes || !self->_shown) {
                self->_saveUnderWay = false;
                return;
            }
            // The flag stays set from here on. Whatever proceed starts has to reach endSave() on
            // success and on failure, or later saves are ignored.
            proceed();
        });
}

void StockPageController::endSave()
{
    // Released even after dispose(), while the visible saving state is left alone once the page
    // has gone.
    _saveUnderWay = false;
    if (_shown)
        setSaving(false);
}

QString StockPageController::unexpectedFailure(const char* what, const std::exception_ptr& error) const
{
    // The details go to the log and the user sees a general text. Passing the error through %s
    // keeps percent signs in it from being read as format codes.
    qCritical("%s: %s", what, qPrintable(CrashReporter::textOf(error)));
    return _strings.errorGeneric();
}

void StockPageController::requestSync()
{
    // Sync is optional; without it the change simply stays local for now.
    if (_services.sync)
        _services.sync->trigger();
}

} // namespace varnoq
