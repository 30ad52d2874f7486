#include "features/catalog/CatalogScreenController.h"

#include "data/sync/FutureCoroutine.h"
#include "features/catalog/CatalogHost.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

namespace varnoq {

CatalogScreenController::CatalogScreenController(PosDao dao, CatalogHost* host,
                                                 std::shared_ptr<const AppLocalizations> strings,
                                                 HardwareKeyboard* keyboard, QObject* parent)
    : QObject(parent)
    , HardwareScanState(keyboard)
    , _dao(std::move(dao))
    , _host(host)
    , _strings(std::move(strings))
    , _rows(new CatalogRowsModel(_strings, this))
    , _products(std::make_shared<const std::vector<StockedProduct>>())
    , _categories(std::make_shared<const std::vector<CategoryRow>>())
{
    initState();
}

CatalogScreenController::~CatalogScreenController()
{
    dispose();
}

// --- followed values -----------------------------------------------------

void CatalogScreenController::setFnb(bool fnb)
{
    if (_fnb == fnb)
        return;
    _fnb = fnb;
    refreshRows();
    emit changed();
}

void CatalogScreenController::setProducts(std::vector<StockedProduct> products)
{
    _keys = CatalogSearchKeys::of(products);
    _products = std::make_shared<const std::vector<StockedProduct>>(std::move(products));
    _loading = false;
    _error.clear();
    refreshRows();
    emit changed();
}

void CatalogScreenController::setProductsFailed(const QString& error)
{
    _loading = false;
    _error = error;
    emit changed();
}

void CatalogScreenController::setCategories(std::vector<CategoryRow> categories)
{
    _categories = std::make_shared<const std::vector<CategoryRow>>(std::move(categories));
    // A page whose category is gone or archived falls back to "all".
    if (_pageId && !_pageId->isEmpty()) {
        bool live = false;
        for (const CategoryRow& c : *_categories)
            live = live || (c.id == *_pageId && c.active);
        if (!live)
            _pageId.reset();
    }
    refreshRows();
    emit changed();
}

void CatalogScreenController::setThreshold(std::optional<int> threshold)
{
    if (_threshold == threshold)
        return;
    _threshold = threshold;
    refreshRows();
    emit changed();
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
    _rows->setSelectedId(highlightedId());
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
    return _activeTab == 1 && !_creating && !_managing;
}

// --- derived values ------------------------------------------------------

void CatalogScreenController::setStockFilterIndex(int index)
{
    const auto filter = CatalogStockFilter(qBound(0, index, 3));
    if (filter == _filter)
        return;
    _filter = filter;
    refreshRows();
    emit changed();
}

void CatalogScreenController::setStockSortIndex(int index)
{
    const auto sort = CatalogStockSort(qBound(0, index, 2));
    if (sort == _sort)
        return;
    _sort = sort;
    refreshRows();
    emit changed();
}

const StockedProduct* CatalogScreenController::selectedProduct() const
{
    if (!_selectedId || _selectedId->isEmpty())
        return nullptr;
    for (const StockedProduct& p : *_products) {
        if (p.product().id == *_selectedId)
            return &p;
    }
    return nullptr;
}

QString CatalogScreenController::highlightedId() const
{
    const StockedProduct* p = _wide ? selectedProduct() : nullptr;
    return p ? p->product().id : QString();
}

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
    return !_products->empty() || _creating || _managing;
}

QString CatalogScreenController::title() const
{
    return _fnb ? _strings->catalogueMenuTitle() : _strings->catalogueProductsTitle();
}

QString CatalogScreenController::subtitle() const
{
    if (_fnb)
        return _strings->fnbMenuCount(qint64(_products->size()));
    return catalogSubtitle(*_strings, CatalogCounts::of(*_products, threshold()));
}

QVariantList CatalogScreenController::filterOptions() const
{
    const CatalogCounts counts = CatalogCounts::of(*_products, threshold());
    QVariantList options;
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
    if (!_fnb)
        return true;
    for (const StockedProduct& p : *_products) {
        if (p.tracked())
            return true;
    }
    return false;
}

QVariantList CatalogScreenController::pages() const
{
    QVariantList list{QVariantMap{{"id", QString()}, {"all", true}, {"label", _strings->catalogueFilterAll()}}};
    for (const CategoryRow& c : *_categories) {
        if (c.active)
            list.append(QVariantMap{{"id", c.id}, {"all", false}, {"label", c.name}});
    }
    bool uncategorised = false;
    for (const StockedProduct& p : *_products)
        uncategorised = uncategorised || liveCategoryId(p.product(), *_categories).isEmpty();
    if (uncategorised && list.size() > 1)
        list.append(QVariantMap{{"id", QString()}, {"all", false}, {"label", _strings->catalogueOther()}});
    return list;
}

int CatalogScreenController::pageIndex() const
{
    const QVariantList list = pages();
    for (int i = 0; i < list.size(); ++i) {
        const QVariantMap page = list[i].toMap();
        if (!_pageId && page.value("all").toBool())
            return i;
        if (_pageId && !page.value("all").toBool() && page.value("id").toString() == *_pageId)
            return i;
    }
    return 0;
}

std::optional<QString> CatalogScreenController::initialCategoryId() const
{
    if (_pageId && !_pageId->isEmpty())
        return _pageId;
    return std::nullopt;
}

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

void CatalogScreenController::refreshRows()
{
    CatalogRowsModel::Source source;
    source.products = _products;
    source.categories = _categories;
    source.threshold = threshold();
    source.selectedId = highlightedId();
    source.rows = _fnb ? visibleMenuItems(*_products, *_categories, _pageId, _query, &_keys)
                       : visibleCatalogItems(*_products, *_categories, _pageId, threshold(), _query, _sort, _filter,
                                             &_keys);
    _rows->reset(std::move(source));
}

// --- search and scans ----------------------------------------------------

void CatalogScreenController::setSearchText(const QString& text)
{
    _searchText = text;
    const QString query = text.trimmed();
    if (query != _query) {
        _query = query;
        refreshRows();
    }
    emit changed();
}

void CatalogScreenController::clearSearch()
{
    setSearchText(QString());
}

void CatalogScreenController::submitSearch(const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return;
    const int index = productIndexByBarcode(*_products, code);
    if (index < 0)
        return; // the text stays as the list's filter
    const StockedProduct product = (*_products)[size_t(index)];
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

void CatalogScreenController::focusCode(const QString& code)
{
    const int index = productIndexByBarcode(*_products, code);
    if (index < 0) {
        emit scanMiss(code);
        return;
    }
    focusProduct((*_products)[size_t(index)]);
}

QString CatalogScreenController::scanMissText(const QString& code) const
{
    return _strings->checkoutBarcodeMissing(code);
}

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
    const std::vector<int> visible =
        visibleCatalogItems(*_products, *_categories, _pageId, threshold(), _query, _sort, _filter, &_keys);
    bool shown = false;
    for (int i : visible)
        shown = shown || (*_products)[size_t(i)].product().id == id;
    if (!shown) {
        _filter = CatalogStockFilter::all;
        _searchText.clear();
        _query.clear();
    }
    refreshRows();
    emit changed();
}

void CatalogScreenController::selectPage(const QString& id)
{
    _pageId = id;
    refreshRows();
    emit changed();
}

void CatalogScreenController::selectAllPage()
{
    _pageId.reset();
    refreshRows();
    emit changed();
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
    _rows->setSelectedId(highlightedId());
    emit changed();
}

QFuture<void> CatalogScreenController::addProduct()
{
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    if (!_wide) {
        emit openWizardPage(initialCategoryIdText());
        co_return;
    }
    _wizardCategoryId = initialCategoryIdText();
    emit wizardOpened();
    _creating = true;
    _managing = false;
    emit changed();
}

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

QFuture<void> CatalogScreenController::toggleSoldOut(const QString& productId)
{
    bool soldOut = false;
    bool found = false;
    for (const StockedProduct& p : *_products) {
        if (p.product().id == productId) {
            soldOut = p.product().soldOut;
            found = true;
        }
    }
    if (!found)
        co_return;
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    co_await _dao.setProductSoldOut(productId, !soldOut);
    _host->triggerSync();
}

void CatalogScreenController::wizardCreated(const QString& productId)
{
    _host->triggerSync();
    _creating = false;
    _managing = false;
    _selectedId = productId;
    _filter = CatalogStockFilter::all;
    _searchText.clear();
    _query.clear();
    refreshRows();
    emit changed();
}

void CatalogScreenController::wizardClosed()
{
    _creating = false;
    emit changed();
}

void CatalogScreenController::wizardPageClosed(const QString& productId)
{
    if (!productId.isEmpty())
        _host->triggerSync();
}

void CatalogScreenController::categoriesClosed()
{
    _managing = false;
    emit changed();
}

} // namespace varnoq
