/*
 * Holds the state of the catalogue screen and turns it into rows, options and side pane for QML.
 * Setters take the followed values, store them and rebuild what depends on them; _selection
 * answers which positions a page shows, and the row models receive them. The selected page lives
 * in the pager, while filter, sort, search and selected product live here. Operations that need a
 * permission ask the host first, then either send a signal on a narrow layout or switch the side
 * pane on a wide one. Signals go out after the state is complete.
 */
#include "features/catalog/CatalogScreenController.h"

#include "data/sync/FutureCoroutine.h"
#include "features/catalog/CatalogHost.h"
#include "features/catalog/CategoryBarState.h"
#include "features/catalog/CategoryPager.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QQmlPropertyMap>
#include <QVariantMap>

namespace varnoq {

// _rows and _bar are built from the _strings member, not from the parameter, which has been moved
// from by then. _strings must therefore be declared before them in the class.
CatalogScreenController::CatalogScreenController(PosDao dao, CatalogHost* host,
                                                 std::shared_ptr<const AppLocalizations> strings,
                                                 HardwareKeyboard* keyboard, QObject* parent,
                                                 const Clock& scanClock)
    : QObject(parent)
    , HardwareScanState(keyboard, scanClock)
    , _dao(std::move(dao))
    , _host(host)
    , _strings(std::move(strings))
    , _text(new QQmlPropertyMap(this))
    , _rows(new CatalogRowsModel(_strings, this))
    , _pager(new CategoryPager(this))
    , _bar(new CategoryBarState(_strings, this))
    , _categories(std::make_shared<const std::vector<CategoryRow>>())
{
    // A page chosen by chip or swipe: the rows of the selected page follow.
    connect(_pager, &CategoryPager::changed, this, [this] {
        // Only the main model changes page here. Models made by pageRows belong to a fixed page
        // and keep their rows.
        updateBar();
        _rows->reset(CatalogRowsModel::Source{_selection.list().shared(), _categories, rowsOn(pageId()), threshold(),
                                              highlightedId()});
        emit changed();
    });
    connect(_bar, &CategoryBarState::changed, this, &CatalogScreenController::changed);
    auto* texts = static_cast<QQmlPropertyMap*>(_text);
    // The texts are copied into the property map once. Freezing it afterwards means no key can be
    // added later, so a new text belongs in text().
    const QVariantMap table = text();
    for (auto it = table.begin(); it != table.end(); ++it)
        texts->insert(it.key(), it.value());
    texts->freeze();
    // Comes last, when the members and connections it may rely on are in place.
    initState();
}

CatalogScreenController::~CatalogScreenController()
{
    // Called here because the members still exist in the destructor's body; they are gone by the
    // time the base classes are destroyed.
    dispose();
}

// --- followed values -----------------------------------------------------

void CatalogScreenController::setFnb(bool fnb)
{
    if (_fnb == fnb)
        return;
    _fnb = fnb;
    // The mode decides between menu and retail rows in rowsOn, so each page is worked out anew.
    refreshRows();
    emit changed();
}

void CatalogScreenController::setProducts(std::vector<StockedProduct> products)
{
    setProducts(ProductList(std::move(products)));
}

// The list goes into _selection first, since the counts, the tracked flag, the category bar and
// the rows are all read from there. A new list also ends the loading state and clears an earlier
// error.
void CatalogScreenController::setProducts(ProductList products)
{
    _selection.setList(std::move(products));
    _loading = false;
    _error.clear();
    refreshSelection();
    refreshRows();
    emit changed();
    emit optionsChanged();
}

// Recomputes what depends on the whole list and not on a page. The search for a tracked product
// stops at the first, as one is enough for showStockActions.
void CatalogScreenController::refreshSelection()
{
    _counts = CatalogCounts::of(_selection.products(), threshold());
    _anyTracked = false;
    for (const StockedProduct& p : _selection.products()) {
        if (p.tracked()) {
            _anyTracked = true;
            break;
        }
    }
    updateBar();
}

void CatalogScreenController::updateBar()
{
    _bar->update(*_categories, _pager->selectedId(), _selection.uncategorised());
}

// Leaves the list and rows as they are and records just the error.
void CatalogScreenController::setProductsFailed(const QString& error)
{
    _loading = false;
    _error = error;
    emit changed();
}

void CatalogScreenController::setCategories(std::vector<CategoryRow> categories)
{
    // A new vector is made instead of changing the old one, because the row models share the old
    // one until they are reset.
    _categories = std::make_shared<const std::vector<CategoryRow>>(std::move(categories));
    _selection.setCategories(*_categories);
    // A page whose category is gone or archived falls back to "all" (after
    // the frame, through the pager's change).
    _pager->sync(*_categories);
    updateBar();
    refreshRows();
    emit changed();
}

void CatalogScreenController::setThreshold(std::optional<int> threshold)
{
    if (_threshold == threshold)
        return;
    _threshold = threshold;
    // The parameter hides the method of the same name, hence this->. The low count and the rows'
    // stock states both depend on the threshold, so counts are renewed before the rows.
    _counts = CatalogCounts::of(_selection.products(), this->threshold());
    refreshRows();
    emit changed();
    emit optionsChanged();
}

void CatalogScreenController::setActiveTab(int tab)
{
    if (_activeTab == tab)
        return;
    _activeTab = tab;
    emit changed();
}

void CatalogScreenController::setWide(bool wide)
{
    if (_wide == wide)
        return;
    _wide = wide;
    // The width affects which row is highlighted but not which rows are listed, so the rows are
    // not rebuilt.
    setRowsSelected();
    emit changed();
}

void CatalogScreenController::setRouteCurrent(bool current)
{
    if (_routeCurrent == current)
        return;
    _routeCurrent = current;
    emit changed();
}

bool CatalogScreenController::hardwareScanEnabled() const
{
    // Scans pause while the wizard or the category pane is open; focusProduct closes both, so a
    // scan would otherwise throw away what is being entered there.
    return _activeTab == 1 && !_creating && !_managing;
}

// --- derived values ------------------------------------------------------

void CatalogScreenController::setStockFilterIndex(int index)
{
    // The index is the enumerator's position, as handed out by filterOptions. Clamping keeps the
    // cast on an existing enumerator: 7 becomes 3, which is inactive.
    const auto filter = CatalogStockFilter(qBound(0, index, 3));
    if (filter == _filter)
        return;
    _filter = filter;
    refreshRows();
    emit changed();
    emit optionsChanged();
}

void CatalogScreenController::setStockSortIndex(int index)
{
    // The same clamp for the three sort orders; the index comes from sortOptions.
    const auto sort = CatalogStockSort(qBound(0, index, 2));
    if (sort == _sort)
        return;
    _sort = sort;
    refreshRows();
    emit changed();
    emit optionsChanged();
}

// The id is looked up in the current list each time. A product that vanishes therefore gives null
// while _selectedId stays, and it is selected again if it returns.
const StockedProduct* CatalogScreenController::selectedProduct() const
{
    if (!_selectedId || _selectedId->isEmpty())
        return nullptr;
    return _selection.list().byId(*_selectedId);
}

QString CatalogScreenController::highlightedId() const
{
    // A narrow layout shows details in a sheet, so no row is highlighted there.
    const StockedProduct* p = _wide ? selectedProduct() : nullptr;
    return p ? p->product().id : QString();
}

// The order is the priority: an open wizard or category manager covers the selected product, which
// shows again when they close.
QString CatalogScreenController::sidePane() const
{
    if (_creating)
        return QStringLiteral("wizard");
    if (_managing)
        return QStringLiteral("categories");
    if (selectedProduct())
        return QStringLiteral("detail");
    return QStringLiteral("hint");
}

bool CatalogScreenController::showSidePane() const
{
    if (!_wide)
        return false;
    // With an empty catalogue there is nothing to pick, so the pane appears just for the wizard or
    // the category manager.
    return !_selection.list().empty() || _creating || _managing;
}

QString CatalogScreenController::title() const
{
    return _fnb ? _strings->catalogueMenuTitle() : _strings->catalogueProductsTitle();
}

QString CatalogScreenController::subtitle() const
{
    if (_fnb)
        return _strings->fnbMenuCount(qint64(_selection.list().size()));
    return catalogSubtitle(*_strings, _counts);
}

QVariantList CatalogScreenController::filterOptions() const
{
    const CatalogCounts& counts = _counts;
    QVariantList options;
    // Runs over the four enumerators by number. A new filter needs this bound and the clamp in
    // setStockFilterIndex raised together.
    for (int i = 0; i < 4; ++i) {
        const auto f = CatalogStockFilter(i);
        options.append(QVariantMap{{"index", i},
                                   {"label", catalogFilterLabel(*_strings, f) + QStringLiteral(" · ")
                                                 + QString::number(counts.of(f))},
                                   {"selected", f == _filter}});
    }
    return options;
}

QVariantList CatalogScreenController::sortOptions() const
{
    QVariantList options;
    for (int i = 0; i < 3; ++i) {
        const auto s = CatalogStockSort(i);
        options.append(QVariantMap{{"index", i}, {"label", catalogSortLabel(*_strings, s)}, {"selected", s == _sort}});
    }
    return options;
}

QString CatalogScreenController::sortTooltip() const
{
    return _strings->catalogueSort() + QStringLiteral(": ") + catalogSortLabel(*_strings, _sort);
}

bool CatalogScreenController::showStockActions() const
{
    // In the food and drink mode the stock actions appear once at least one product is tracked.
    return !_fnb || _anyTracked;
}

QObject* CatalogScreenController::pagerObject() const
{
    return _pager;
}

QObject* CatalogScreenController::categoryBarObject() const
{
    return _bar;
}

bool CatalogScreenController::chipBarShown() const
{
    return !_selection.list().empty() && _bar->shown();
}

const CatalogPageId& CatalogScreenController::pageId() const
{
    return _pager->selectedId();
}

// Makes a further model for one fixed page, for views that show several pages side by side. It is
// filled at once and registered in _pageRows, so later refreshes and highlight changes reach it.
// Without an owner it belongs to this controller.
QObject* CatalogScreenController::pageRows(const QVariant& pageId, QObject* owner)
{
    auto* model = new CatalogRowsModel(_strings, owner ? owner : this);
    const CatalogPageId id = CategoryPager::fromValue(pageId);
    // Entries whose model has been destroyed are dropped here, so the registry does not grow as
    // pages come and go.
    std::erase_if(_pageRows, [](const PageRows& page) { return page.model.isNull(); });
    _pageRows.push_back(PageRows{model, id});
    model->reset(CatalogRowsModel::Source{_selection.list().shared(), _categories, rowsOn(id), threshold(),
                                          highlightedId()});
    return model;
}

std::optional<QString> CatalogScreenController::initialCategoryId() const
{
    const CatalogPageId& page = pageId();
    // Both the "all" page and the uncategorised page, whose id is empty, give no category for a
    // new product.
    if (page && !page->isEmpty())
        return page;
    return std::nullopt;
}

// QML reads these texts by key, so a renamed key has to be renamed there as well. The constructor
// copies them once.
QVariantMap CatalogScreenController::text() const
{
    const AppLocalizations& s = *_strings;
    return {
        {"searchHint", s.catalogueSearchHint()},
        {"scanBarcode", s.catalogueScanBarcode()},
        {"clearSearch", s.catalogueClearSearch()},
        {"filter", s.catalogueFilter()},
        {"actions", s.catalogueActions()},
        {"import", s.catalogueImport()},
        {"incoming", s.catalogueIncoming()},
        {"opname", s.catalogueOpname()},
        {"manageCategories", s.catalogueManageCategories()},
        {"addProduct", s.catalogueAddProduct()},
        {"addMenu", s.catalogueAddMenu()},
        {"emptyProductsTitle", s.catalogueEmptyProductsTitle()},
        {"emptyProductsBody", s.catalogueEmptyProductsBody()},
        {"emptyMenuTitle", s.catalogueEmptyMenuTitle()},
        {"emptyMenuBody", s.catalogueEmptyMenuBody()},
        {"noProductMatch", s.catalogueNoProductMatch()},
        {"noProductMatchBody", s.catalogueNoProductMatchBody()},
        {"noMenuMatch", s.catalogueNoMenuMatch()},
        {"noMenuMatchBody", s.catalogueNoMenuMatchBody()},
        {"inactive", s.catalogueInactive()},
        {"markAvailable", s.catalogueMarkAvailable()},
        {"markSoldOut", s.catalogueMarkSoldOut()},
        {"stock", s.catalogueStockColumn()},
        {"pickMenuTitle", s.cataloguePickMenuTitle()},
        {"pickMenuBody", s.cataloguePickMenuBody()},
        {"pickProductTitle", s.cataloguePickProductTitle()},
        {"pickProductBody", s.cataloguePickProductBody()},
        {"errorTitle", s.errorGeneric()},
        {"close", s.catalogueClose()},
        {"stockSection", s.catalogueStockSection()},
        {"sortSection", s.catalogueSort()},
    };
}

std::vector<int> CatalogScreenController::rowsOn(const CatalogPageId& pageId) const
{
    // The menu ignores threshold, sort and stock filter; those belong to the retail list.
    return _fnb ? _selection.menu(pageId) : _selection.retail(pageId, threshold(), _sort, _filter);
}

void CatalogScreenController::refreshRows()
{
    // Each page shown is worked out once, whichever models show it.
    std::erase_if(_pageRows, [](const PageRows& page) { return page.model.isNull(); });
    // Rows already worked out in this refresh, by page. If the main model and a page model both
    // show "c1", rowsOn runs once for it.
    std::vector<std::pair<CatalogPageId, std::vector<int>>> done;
    // Returns a copy of the rows, so a later emplace_back that moves the vector's contents does no
    // harm, and each model gets rows of its own.
    const auto rowsOf = [&](const CatalogPageId& id) {
        for (const auto& [page, rows] : done) {
            if (page == id)
                return rows;
        }
        done.emplace_back(id, rowsOn(id));
        return done.back().second;
    };
    const QString selected = highlightedId();
    const auto source = [&](const CatalogPageId& id) {
        return CatalogRowsModel::Source{_selection.list().shared(), _categories, rowsOf(id), threshold(), selected};
    };
    _rows->reset(source(pageId()));
    // No null check is needed, because dead entries were erased at the top.
    for (const PageRows& page : _pageRows)
        page.model->reset(source(page.pageId));
}

// Moves the highlight without working out rows. Dead entries are not erased here, so each pointer
// is checked.
void CatalogScreenController::setRowsSelected()
{
    const QString selected = highlightedId();
    _rows->setSelectedId(selected);
    for (const PageRows& page : _pageRows) {
        if (page.model)
            page.model->setSelectedId(selected);
    }
}

// --- search and scans ----------------------------------------------------

void CatalogScreenController::setSearchText(const QString& text)
{
    _searchText = text;
    // The field keeps the text as typed, while the search uses it trimmed. Going from "kopi" to
    // "kopi " changes the field but not the query, so the rows are not rebuilt.
    const QString query = text.trimmed();
    if (query != _query) {
        _query = query;
        _selection.setQuery(_query);
        refreshRows();
    }
    emit changed();
}

void CatalogScreenController::clearSearch()
{
    setSearchText(QString());
}

// Treats the entered text as a barcode. A match clears the search and opens the product; a blank
// text does nothing.
void CatalogScreenController::submitSearch(const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return;
    const int index = productIndexByBarcode(products(), code);
    if (index < 0)
        return; // the text stays as the list's filter
    // Copied before clearSearch, which emits changed: whatever that sets off, the product found
    // here stays intact for focusProduct.
    const StockedProduct product = products()[size_t(index)];
    clearSearch();
    focusProduct(product);
}

void CatalogScreenController::scanLookup()
{
    emit scanRequested();
}

void CatalogScreenController::scanned(const QString& code)
{
    if (!code.trimmed().isEmpty())
        focusCode(code.trimmed());
}

// Unlike submitSearch, a miss is reported, since a scan leaves no text in the search field to show
// what was looked for.
void CatalogScreenController::focusCode(const QString& code)
{
    const int index = productIndexByBarcode(products(), code);
    if (index < 0) {
        emit scanMiss(code);
        return;
    }
    focusProduct(products()[size_t(index)]);
}

QString CatalogScreenController::scanMissText(const QString& code) const
{
    return _strings->checkoutBarcodeMissing(code);
}

// On a narrow layout this just asks for the detail sheet and leaves selection and filters alone.
// On a wide one it selects the product, closes the other panes and makes sure filter and search do
// not hide it.
void CatalogScreenController::focusProduct(const StockedProduct& product)
{
    const QString id = product.product().id;
    if (!_wide) {
        emit openDetailSheet(id);
        return;
    }
    _selectedId = id;
    _creating = false;
    _managing = false;
    // Whether the retail list shows it now (whatever the business mode).
    const std::vector<int> visible = _selection.retail(pageId(), threshold(), _sort, _filter);
    // Position in the full list, the same numbering as in visible, so the two can be compared.
    const auto position = _selection.list().index().positionOf(id);
    const bool shown = position && std::find(visible.begin(), visible.end(), *position) != visible.end();
    // Say the filter is low with a threshold of 5 and the scanned product has 50 in stock: it is
    // not among the visible rows, so filter and search are dropped. If it is visible, both stay as
    // the person set them. The page does not change either way.
    if (!shown) {
        _filter = CatalogStockFilter::all;
        _searchText.clear();
        _query.clear();
        _selection.setQuery(_query);
    }
    refreshRows();
    emit changed();
    emit optionsChanged();
}

void CatalogScreenController::selectPage(const QString& id)
{
    _pager->select(id);
}

void CatalogScreenController::selectAllPage()
{
    // None stands for the "all" page; an empty id would select the uncategorised one.
    _pager->select(std::nullopt);
}

// --- operations ----------------------------------------------------------

void CatalogScreenController::openProduct(const QString& productId)
{
    if (!_wide) {
        emit openDetailSheet(productId);
        return;
    }
    _selectedId = productId;
    _creating = false;
    _managing = false;
    // Filter and search stay as they are, unlike in focusProduct, so moving the highlight is
    // enough.
    setRowsSelected();
    emit changed();
}

// Layout and page are read after the permission is answered, so a window resized in the meantime
// gets the form that fits it.
QFuture<void> CatalogScreenController::addProduct()
{
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    if (!_wide) {
        emit openWizardPage(initialCategoryIdText());
        co_return;
    }
    // Set before wizardOpened goes out, so a receiver that reads the category gets the one for
    // this wizard and not the previous one.
    _wizardCategoryId = initialCategoryIdText();
    emit wizardOpened();
    // _creating and _managing exclude each other, because the side pane shows one thing at a time;
    // whoever sets one clears the other.
    _creating = true;
    _managing = false;
    emit changed();
}

// Follows the same path as addProduct: permission first, then a sheet on a narrow layout or the
// side pane on a wide one.
QFuture<void> CatalogScreenController::manageCategories()
{
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    if (!_wide) {
        emit openCategorySheet();
        co_return;
    }
    _managing = true;
    _creating = false;
    emit changed();
}

QFuture<void> CatalogScreenController::openIncoming()
{
    // Goods receiving and stock take ask for the stock permission, not the catalogue one used for
    // products and categories.
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::stock);
    if (!allowed)
        co_return;
    _host->openPage(QStringLiteral("IncomingScreen"));
}

QFuture<void> CatalogScreenController::openOpname()
{
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::stock);
    if (!allowed)
        co_return;
    _host->openPage(QStringLiteral("OpnameScreen"));
}

void CatalogScreenController::importFromFile()
{
    // The import flow asks for the catalogue permission itself.
    _host->openPage(QStringLiteral("CatalogueImport"));
}

// The flag is copied before the first co_await, as the list, and with it the pointer, may be
// replaced while the person answers. The target is the opposite of what was shown at the start,
// even if an update arrives meanwhile.
QFuture<void> CatalogScreenController::toggleSoldOut(const QString& productId)
{
    bool soldOut = false;
    bool found = false;
    if (const StockedProduct* p = _selection.list().byId(productId)) {
        soldOut = p->product().soldOut;
        found = true;
    }
    // An unknown product ends here, before anyone is asked for permission.
    if (!found)
        co_return;
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    // The write is awaited before the sync request, so the sync finds the new value. The rows are
    // not touched here; they change when the next product list arrives.
    co_await _dao.setProductSoldOut(productId, !soldOut);
    _host->triggerSync();
}

// Selects the new product and drops filter and search, which might hide it. The list may not
// contain it yet; until setProducts brings it, selectedProduct gives null and the side pane shows
// the hint.
void CatalogScreenController::wizardCreated(const QString& productId)
{
    _host->triggerSync();
    _creating = false;
    _managing = false;
    _selectedId = productId;
    _filter = CatalogStockFilter::all;
    _searchText.clear();
    _query.clear();
    _selection.setQuery(_query);
    refreshRows();
    emit changed();
    emit optionsChanged();
}

void CatalogScreenController::wizardClosed()
{
    // The selection was not touched when the wizard opened, so the pane returns to the product
    // chosen before.
    _creating = false;
    emit changed();
}

void CatalogScreenController::wizardPageClosed(const QString& productId)
{
    // An empty id means the page was closed without creating a product, and there is nothing to
    // sync.
    if (!productId.isEmpty())
        _host->triggerSync();
}

void CatalogScreenController::categoriesClosed()
{
    _managing = false;
    emit changed();
}

} // namespace varnoq
