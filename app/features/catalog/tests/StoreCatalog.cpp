/*
 * Creates the catalogue's controllers for QML on top of a test store. The constructor opens two
 * live queries, products and categories; controllers that must follow the store subscribe to them,
 * while the category form and the history get values looked up once at creation. fnb and
 * canViewProfit are read when a controller is created, so a test has to set them before the create
 * call; a later change does not reach controllers already made. Each controller is handed the
 * owner that QML passes in.
 */
#include "StoreCatalog.h"

#include "core/scanner/HardwareKeyboard.h"
#include "features/catalog/AdjustStockController.h"
#include "features/catalog/CatalogScreenController.h"
#include "features/catalog/CategoryFormController.h"
#include "features/catalog/CategoryManagerController.h"
#include "features/catalog/CategoryPickerController.h"
#include "features/catalog/ProductDetailController.h"
#include "features/catalog/ProductFormController.h"
#include "features/catalog/ProductHistoryController.h"
#include "features/catalog/ProductWizardController.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq::testing {

namespace {

// The Indonesian table is looked up on the first call and then shared by all controllers made
// here.
std::shared_ptr<const AppLocalizations> strings()
{
    static const auto table = lookupAppLocalizations(QStringLiteral("id"));
    return table;
}

// A missing key and an empty text both give no value: the map returns an invalid QVariant for an
// unknown key, and its toString() is empty.
std::optional<QString> textOption(const QVariantMap& options, const char* key)
{
    const QString text = options.value(QString::fromLatin1(key)).toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The lists returned before a query has its first value. They live at namespace scope because
// products() and categories() return references, which would dangle on a local vector.
const std::vector<StockedProduct> noProducts;
const std::vector<CategoryRow> noCategories;

} // namespace

// The dao argument is moved away first, so the queries are opened on the member _dao. This relies
// on _dao being declared before _products and _categories, as members are initialised in
// declaration order.
StoreCatalog::StoreCatalog(PosDao dao, std::shared_ptr<ProductImageStore> images, RecordingCatalogHost* host,
                           std::shared_ptr<const Clock> clock, bool fnb, QObject* parent)
    : QObject(parent)
    , fnb(fnb)
    , _dao(std::move(dao))
    , _images(std::move(images))
    , _host(host)
    , _clock(std::move(clock))
    , _products(_dao.watchProductList())
    , _categories(_dao.watchCategories())
{
}

StoreCatalog::~StoreCatalog() = default;

// Empty until the query has its first value, so "not loaded yet" and "no products" look the same
// to a caller. The reference points into the query's present value; use it at once and do not keep
// it.
const std::vector<StockedProduct>& StoreCatalog::products() const
{
    return _products->value() ? _products->value()->items() : noProducts;
}

const std::vector<CategoryRow>& StoreCatalog::categories() const
{
    return _categories->value() ? *_categories->value() : noCategories;
}

QObject* StoreCatalog::createScreen(QObject* owner)
{
    auto* screen = new CatalogScreenController(_dao, _host, strings(), HardwareKeyboard::instance(), owner);
    // Set before the subscriptions, so that the first lists already meet the right mode.
    screen->setFnb(fnb);
    _categories->subscribe(screen, [screen](const std::vector<CategoryRow>& c) { screen->setCategories(c); });
    // The value the store worker makes, with its index and orders, as the
    // application's container gives it.
    _products->subscribe(screen, [screen](const ProductList& p) { screen->setProducts(p); });
    return screen;
}

QObject* StoreCatalog::createWizard(QObject* owner, const QVariantMap& options)
{
    ProductWizardController::Options o;
    o.embedded = options.value("embedded", true).toBool();
    o.initialCategoryId = textOption(options, "initialCategoryId");
    o.initialBarcode = textOption(options, "initialBarcode");
    o.initialName = textOption(options, "initialName");
    // An absent key must stay apart from false: without a value the wizard picks its own default,
    // tracked for retail and untracked for food and beverage.
    if (options.contains("initialTracked"))
        o.initialTracked = options.value("initialTracked").toBool();
    o.hideOpeningStock = options.value("hideOpeningStock", false).toBool();
    auto* wizard = new ProductWizardController({_dao, _images, strings(), {}}, _host, fnb, canViewProfit, o, owner);
    _categories->subscribe(wizard, [wizard](const std::vector<CategoryRow>& c) { wizard->setCategories(c); });
    return wizard;
}

QObject* StoreCatalog::createCategoryManager(QObject* owner, bool embedded)
{
    auto* manager = new CategoryManagerController(_dao, _host, strings(), embedded, owner);
    _categories->subscribe(manager, [manager](const std::vector<CategoryRow>& c) { manager->setCategories(c); });
    return manager;
}

QObject* StoreCatalog::createCategoryForm(QObject* owner, const QString& categoryId)
{
    // Stays empty when no category has this id. The form gets a copy of the row and no
    // subscription, so later changes to the category do not reach it.
    std::optional<CategoryRow> category;
    for (const CategoryRow& c : categories()) {
        if (c.id == categoryId)
            category = c;
    }
    return new CategoryFormController(_dao, _host, strings(), category, owner);
}

QObject* StoreCatalog::createCategoryPicker(QObject* owner, const QString& categoryId)
{
    auto* picker = new CategoryPickerController(strings(), categoryId, owner);
    _categories->subscribe(picker, [picker](const std::vector<CategoryRow>& c) { picker->setCategories(c); });
    return picker;
}

QObject* StoreCatalog::createDetail(QObject* owner, const QString& productId)
{
    // The reporting dao is built on the same database, so the detail page's reports and its
    // product data come from one store.
    auto* detail = new ProductDetailController(_dao, ReportingDao(_dao.database()), _host, strings(), _clock,
                                               productId, owner);
    detail->setFnb(fnb);
    detail->setCanViewProfit(canViewProfit);
    _categories->subscribe(detail, [detail](const std::vector<CategoryRow>& c) { detail->setCategories(c); });
    _products->subscribe(detail, [detail](const ProductList& p) { detail->setProducts(p.shared()); });
    return detail;
}

// Name and stock are starting values from the current list, and stay empty and 0 if the product is
// not in it. After that only the stock follows the store.
QObject* StoreCatalog::createAdjust(QObject* owner, const QString& productId)
{
    QString name;
    qint64 stock = 0;
    for (const StockedProduct& p : products()) {
        if (p.product().id == productId) {
            name = p.product().name;
            stock = p.stock();
        }
    }
    auto* pane = new AdjustStockController(_dao, _host, strings(), productId, name, stock, owner);
    // productId is captured by value because the callback outlives this call. If the product
    // leaves the list, the pane keeps the last stock it was given.
    _products->subscribe(pane, [pane, productId](const ProductList& list) {
        if (const StockedProduct* p = list.byId(productId))
            pane->setCurrentStock(p->stock());
    });
    return pane;
}

QObject* StoreCatalog::createHistory(QObject* owner, const QString& productId, bool pane)
{
    // Looked up once; an unknown product counts as untracked.
    bool tracked = false;
    for (const StockedProduct& p : products()) {
        if (p.product().id == productId)
            tracked = p.tracked();
    }
    return new ProductHistoryController(_dao, strings(), productId, tracked,
                                        pane ? -1 : ProductHistoryController::sectionLimit, owner);
}

// Needs the product in the current list, so it returns null for an unknown id and also before the
// first list has arrived. The other create methods return a controller even then.
QObject* StoreCatalog::createForm(QObject* owner, const QString& productId)
{
    for (const StockedProduct& p : products()) {
        if (p.product().id != productId)
            continue;
        auto* form = new ProductFormController({_dao, _images, strings(), {}}, _host, fnb, canViewProfit, p.product(),
                                               owner);
        _categories->subscribe(form, [form](const std::vector<CategoryRow>& c) { form->setCategories(c); });
        return form;
    }
    return nullptr;
}

} // namespace varnoq::testing
