/*
 * Builds the catalogue's controllers on request and wires them to the application's providers. A
 * create method reads what the constructor needs from the container once, then, where the
 * controller shows live data, follows the providers with the new controller as receiver and passes
 * updates to its setters. Values that are read but not followed are snapshots of the moment of
 * creation. Asynchronous values that hold nothing yet become empty lists, are passed on as empty
 * optionals or are skipped. Texts come from one shared table, and the asking item is handed to
 * each controller as its owner.
 */
#include "features/catalog/CatalogControllers.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "features/catalog/AdjustStockController.h"
#include "features/catalog/CatalogScreenController.h"
#include "features/catalog/CategoryFormController.h"
#include "features/catalog/CategoryManagerController.h"
#include "features/catalog/CategoryPickerController.h"
#include "features/catalog/ContainerCatalogHost.h"
#include "features/catalog/ProductDetailController.h"
#include "features/catalog/ProductFormController.h"
#include "features/catalog/ProductHistoryController.h"
#include "features/catalog/ProductWizardController.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

namespace {

using Products = AsyncValue<ProductList>;
using Categories = AsyncValue<std::vector<CategoryRow>>;

// The table is looked up on the first call and kept in a static; later calls hand out another
// reference to the same one, so creating a controller does not look the texts up again.
std::shared_ptr<const AppLocalizations> strings()
{
    static const auto table = lookupAppLocalizations(QStringLiteral("id"));
    return table;
}

std::optional<QString> textOption(const QVariantMap& options, const char* key)
{
    const QVariant v = options.value(QString::fromLatin1(key));
    // A key that is missing from the map gives an invalid QVariant, which is treated like an
    // explicit null: the option was not given.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QString text = v.toString();
    // An empty text counts as not given too, so an initialCategoryId of "" starts the wizard
    // without a category instead of with one whose id is empty.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Null both while the product list has no value yet and when no product has this id. The pointer
// leads into a list that the next update may replace, so callers use it within the create call and
// capture the product id, not the pointer, in their follow callbacks.
const StockedProduct* findProduct(Container& container, const QString& id)
{
    const Products& products = container.read(productsProvider);
    return products.value ? products.value->byId(id) : nullptr;
}

} // namespace

CatalogControllers::CatalogControllers(Container& container, ContainerCatalogHost* host, QObject* parent)
    : QObject(parent), _container(container), _host(host)
{
}

QObject* CatalogControllers::host() const
{
    return _host;
}

QObject* CatalogControllers::createScreen(QObject* owner)
{
    auto* screen = new CatalogScreenController(_container.read(daoProvider), _host, strings(),
                                               HardwareKeyboard::instance(), owner,
                                               *_container.read(scanClockProvider));
    _host->setPageOpener([screen](const QString& name) { emit screen->pageRequested(name); });
    _container.follow<BusinessMode>(businessModeProvider, screen,
                                    [screen](const BusinessMode& mode) { screen->setFnb(mode == BusinessMode::fnb); });
    // Categories that are still loading or failed arrive as an empty list, so the screen shows
    // products without category pages until the real rows come.
    _container.follow<Categories>(categoriesProvider, screen, [screen](const Categories& c) {
        screen->setCategories(c.value.value_or(std::vector<CategoryRow>{}));
    });
    _container.follow<AsyncValue<int>>(lowStockThresholdProvider, screen,
                                       [screen](const AsyncValue<int>& t) { screen->setThreshold(t.value); });
    _container.follow<int>(activeShellTabProvider, screen, [screen](const int& tab) { screen->setActiveTab(tab); });
    // An error counts as a failure only when there is no list at all; an error beside an older
    // list keeps that list on show. With neither an error nor a list nothing is called, and the
    // screen stays in the state it had.
    _container.follow<Products>(productsProvider, screen, [screen](const Products& p) {
        if (p.error && !p.value)
            screen->setProductsFailed(*p.error);
        else if (p.value)
            screen->setProducts(p.value->items());
    });
    return screen;
}

QObject* CatalogControllers::createWizard(QObject* owner, const QVariantMap& options)
{
    ProductWizardController::Options o;
    o.embedded = options.value("embedded", true).toBool();
    o.initialCategoryId = textOption(options, "initialCategoryId");
    o.initialBarcode = textOption(options, "initialBarcode");
    o.initialName = textOption(options, "initialName");
    // Set only when the caller gave a real value, so that "not given" stays distinct from an
    // explicit false and the default of Options holds otherwise.
    if (options.contains("initialTracked") && !options.value("initialTracked").isNull())
        o.initialTracked = options.value("initialTracked").toBool();
    o.hideOpeningStock = options.value("hideOpeningStock", false).toBool();
    // Read once and not followed: a change of business mode does not reach a wizard that is
    // already open, whereas the right to view profit is followed below.
    const bool fnb = _container.read(businessModeProvider) == BusinessMode::fnb;
    ProductSaver::Services services{_container.read(daoProvider), _container.read(productImageStoreProvider),
                                    strings(), [c = QPointer<Container>(&_container)]() -> std::optional<ActiveOperator> {
                                        // The operator is looked up when the saver asks, not when
                                        // the wizard is made, so a change of operator in between
                                        // counts. The QPointer turns null once the container is
                                        // destroyed, and the answer is then "no operator".
                                        if (!c)
                                            return std::nullopt;
                                        // The provider's value is an optional inside an optional;
                                        // value_or folds "not loaded" and "nobody active" into the
                                        // same empty result.
                                        return c->read(activeOperatorProvider).value.value_or(std::nullopt);
                                    }};
    auto* wizard = new ProductWizardController(std::move(services), _host, fnb,
                                               _container.read(canViewProfitProvider), o, owner);
    _container.follow<Categories>(categoriesProvider, wizard, [wizard](const Categories& c) {
        wizard->setCategories(c.value.value_or(std::vector<CategoryRow>{}));
    });
    _container.follow<bool>(canViewProfitProvider, wizard, [wizard](const bool& v) { wizard->setCanViewProfit(v); });
    return wizard;
}

QObject* CatalogControllers::createCategoryManager(QObject* owner, bool embedded)
{
    auto* manager = new CategoryManagerController(_container.read(daoProvider), _host, strings(), embedded, owner);
    _container.follow<Categories>(categoriesProvider, manager, [manager](const Categories& c) {
        manager->setCategories(c.value.value_or(std::vector<CategoryRow>{}));
    });
    return manager;
}

// The form gets a copy of the category as it is now and follows nothing, so later category changes
// do not alter what is being edited. An id that matches no row, such as "", leaves the category
// empty.
QObject* CatalogControllers::createCategoryForm(QObject* owner, const QString& categoryId)
{
    std::optional<CategoryRow> category;
    const Categories& categories = _container.read(categoriesProvider);
    // value_or returns a temporary vector that lives as long as the loop, so the matching row is
    // copied out and not pointed to.
    for (const CategoryRow& c : categories.value.value_or(std::vector<CategoryRow>{})) {
        if (c.id == categoryId)
            category = c;
    }
    return new CategoryFormController(_container.read(daoProvider), _host, strings(), category, owner);
}

QObject* CatalogControllers::createCategoryPicker(QObject* owner, const QString& categoryId)
{
    auto* picker = new CategoryPickerController(strings(), categoryId, owner);
    _container.follow<Categories>(categoriesProvider, picker, [picker](const Categories& c) {
        picker->setCategories(c.value.value_or(std::vector<CategoryRow>{}));
    });
    return picker;
}

QObject* CatalogControllers::createDetail(QObject* owner, const QString& productId)
{
    auto* detail = new ProductDetailController(_container.read(daoProvider), _container.read(reportingDaoProvider),
                                               _host, strings(), {}, productId, owner);
    // While there is no list the detail is given an empty one, so it has to cope with its product
    // being absent.
    _container.follow<Products>(productsProvider, detail, [detail](const Products& p) {
        detail->setProducts(p.value.value_or(ProductList()).shared());
    });
    _container.follow<BusinessMode>(businessModeProvider, detail,
                                    [detail](const BusinessMode& m) { detail->setFnb(m == BusinessMode::fnb); });
    _container.follow<Categories>(categoriesProvider, detail, [detail](const Categories& c) {
        detail->setCategories(c.value.value_or(std::vector<CategoryRow>{}));
    });
    _container.follow<AsyncValue<int>>(lowStockThresholdProvider, detail,
                                       [detail](const AsyncValue<int>& t) { detail->setThreshold(t.value); });
    _container.follow<bool>(canViewProfitProvider, detail, [detail](const bool& v) { detail->setCanViewProfit(v); });
    return detail;
}

// Name and stock are filled in from the current list so the pane has figures at once. A product
// that is not in the list gives an empty name and a stock of 0; one that is there passes on its
// checkedStock, which may be empty.
QObject* CatalogControllers::createAdjust(QObject* owner, const QString& productId)
{
    const StockedProduct* p = findProduct(_container, productId);
    auto* pane = new AdjustStockController(_container.read(daoProvider), _host, strings(), productId,
                                           p ? p->product().name : QString(), p ? p->checkedStock() : std::optional<qint64>(0), owner);
    // The preview follows the stock on hand, as the detail shows it.
    _container.follow<Products>(productsProvider, pane, [pane, productId](const Products& list) {
        // When the product is absent from a new list, the last stock passed in stays instead of
        // dropping to 0.
        if (const StockedProduct* sp = list.value ? list.value->byId(productId) : nullptr)
            pane->setCurrentStock(sp->checkedStock());
    });
    return pane;
}

// Whether stock is tracked is fixed at creation, and an unknown product counts as untracked. A
// pane passes -1 where a section inside another view passes sectionLimit.
QObject* CatalogControllers::createHistory(QObject* owner, const QString& productId, bool pane)
{
    const StockedProduct* p = findProduct(_container, productId);
    return new ProductHistoryController(_container.read(daoProvider), strings(), productId, p && p->tracked(),
                                        pane ? -1 : ProductHistoryController::sectionLimit, owner);
}

QObject* CatalogControllers::createForm(QObject* owner, const QString& productId)
{
    const StockedProduct* p = findProduct(_container, productId);
    // An edit form needs an existing row, so QML gets null when the product is gone or the list
    // has not loaded, and must check for it.
    if (!p)
        return nullptr;
    ProductSaver::Services services{_container.read(daoProvider), _container.read(productImageStoreProvider),
                                    strings(), [c = QPointer<Container>(&_container)]() -> std::optional<ActiveOperator> {
                                        if (!c)
                                            return std::nullopt;
                                        return c->read(activeOperatorProvider).value.value_or(std::nullopt);
                                    }};
    auto* form = new ProductFormController(std::move(services), _host,
                                           _container.read(businessModeProvider) == BusinessMode::fnb,
                                           _container.read(canViewProfitProvider), p->product(), owner);
    _container.follow<Categories>(categoriesProvider, form, [form](const Categories& c) {
        form->setCategories(c.value.value_or(std::vector<CategoryRow>{}));
    });
    // Keeps the form informed of the stored row while it is open. If the product disappears from
    // the list, the form keeps the last row it was given.
    _container.follow<Products>(productsProvider, form, [form, productId](const Products& list) {
        if (const StockedProduct* sp = list.value ? list.value->byId(productId) : nullptr)
            form->setCurrentRow(sp->product());
    });
    return form;
}

} // namespace varnoq
