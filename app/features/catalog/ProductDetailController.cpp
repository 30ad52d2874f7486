/*
 * Builds the detail page's data from rows pushed in by the setters and sends the user's actions to
 * the database and the host. The summary and chart are recomputed on each read, and changed or
 * salesChanged tells QML when to read again. Writes do not touch the stored rows; the new state
 * shows once setProducts delivers it. Sales run apart from this: setFnb starts a live query,
 * watchSales replaces it on a range change, and _lastSales holds the latest result.
 */
#include "features/catalog/ProductDetailController.h"

#include "core/Amounts.h"
#include "core/DateTexts.h"
#include "core/MoneyFormat.h"
#include "core/SalesRangeLabels.h"
#include "data/sync/FutureCoroutine.h"
#include "features/catalog/CatalogHost.h"
#include "features/catalog/Margin.h"
#include "features/catalog/MenuSalesChart.h"
#include "features/catalog/StockState.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

namespace varnoq {

// No sales query starts here; it waits for setFnb(true). A null clock falls back to the system
// clock, wrapped with a deleter that does nothing because the shared pointer must not free it. The
// empty product list lets product() run before the first setProducts.
ProductDetailController::ProductDetailController(PosDao dao, ReportingDao reporting, CatalogHost* host,
                                                 std::shared_ptr<const AppLocalizations> strings,
                                                 std::shared_ptr<const Clock> clock, QString productId,
                                                 QObject* parent)
    : QObject(parent)
    , _dao(std::move(dao))
    , _reporting(std::move(reporting))
    , _host(host)
    , _strings(std::move(strings))
    , _clock(clock ? std::move(clock) : std::shared_ptr<const Clock>(&Clock::system(), [](const Clock*) {}))
    , _productId(std::move(productId))
    , _products(std::make_shared<const std::vector<StockedProduct>>())
{
}

ProductDetailController::~ProductDetailController() = default;

// The pointer must not be null, as product() dereferences it unchecked. Replacing the list can end
// the life of a pointer product() returned earlier.
void ProductDetailController::setProducts(std::shared_ptr<const std::vector<StockedProduct>> products)
{
    _products = std::move(products);
    emit changed();
}

void ProductDetailController::setFnb(bool fnb)
{
    // A repeated value is ignored, except food-and-beverage mode without a query, which still has
    // to start one. Going back to retail leaves the query in place, so a later return reuses it.
    if (_fnb == fnb && (_sales || !fnb))
        return;
    _fnb = fnb;
    if (_fnb && !_sales)
        watchSales();
    emit changed();
}

void ProductDetailController::setCategories(std::vector<CategoryRow> categories)
{
    _categories = std::move(categories);
    emit changed();
}

void ProductDetailController::setThreshold(std::optional<int> threshold)
{
    _threshold = threshold;
    emit changed();
}

void ProductDetailController::setCanViewProfit(bool canView)
{
    _canViewProfit = canView;
    emit changed();
}

// Searches the list by id on each call and gives null when the product is not in it.
const StockedProduct* ProductDetailController::product() const
{
    for (const StockedProduct& p : *_products) {
        if (p.product().id == _productId)
            return &p;
    }
    return nullptr;
}

QString ProductDetailController::loadingTitle() const
{
    return _fnb ? _strings->catalogueMenuTitle() : _strings->catalogueStockSection();
}

// Optional keys such as pillLabel and costText are left out when they do not apply, so the view
// has to test for them. An empty map means the product is not in the list.
QVariantMap ProductDetailController::summary() const
{
    const StockedProduct* sp = product();
    if (!sp)
        return {};
    const AppLocalizations& s = *_strings;
    const ProductRow& p = sp->product();
    QVariantMap out;
    out["name"] = p.name;
    out["active"] = p.active;
    out["activeTooltip"] = p.active ? s.catalogueActiveTooltip() : s.catalogueInactiveTooltip();
    out["tracked"] = sp->tracked();
    out["stockText"] = sp->stockReadable() ? QString::number(sp->stock()) : s.amountUnreadable();
    out["priceText"] = money(p.price);
    out["soldOut"] = p.soldOut;
    out["imageFile"] = p.imageFile.value_or(QString());
    out["menuStatus"] = p.soldOut ? s.catalogueStockOut() : s.catalogueStockOk();

    // The state pill (retail, tracked, low or out).
    if (!_fnb && sp->tracked() && sp->stockReadable()) {
        // A missing threshold counts as 5. Stock in the ok state adds no pill.
        const StockState state = stockStateOf(sp->stock(), _threshold.value_or(5));
        if (state != StockState::ok) {
            out["pillLabel"] = stockStateLabel(s, state);
            out["pillRole"] = stockStateColorRole(state);
        }
    }

    // Cost figures.
    if (p.costPrice && _canViewProfit) {
        const qint64 profit = p.price - *p.costPrice;
        out["costText"] = money(*p.costPrice);
        out["profitText"] = money(profit);
        out["profitHint"] = s.catalogProfitHint(marginPercent(*p.costPrice, p.price));
        out["profitNegative"] = profit < 0;
    }

    // Information lines.
    QString categoryName;
    if (p.categoryId) {
        for (const CategoryRow& c : _categories) {
            // An archived category leaves the name empty, so a menu item falls under the
            // catalogueOther text and a retail product gets no category line.
            if (c.id == *p.categoryId && c.active)
                categoryName = c.name;
        }
    }
    QVariantList lines;
    auto line = [&](const char* icon, const QString& label, const QString& value) {
        lines.append(QVariantMap{{"icon", QString::fromLatin1(icon)}, {"label", label}, {"value", value}});
    };
    if (_fnb)
        line("fork-knife", s.catalogueCategory(), categoryName.isEmpty() ? s.catalogueOther() : categoryName);
    else if (!categoryName.isEmpty())
        line("tag", s.catalogueCategory(), categoryName);
    if (p.barcode && !p.barcode->isEmpty())
        line("qr-code", s.catalogueBarcode(), *p.barcode);
    if (sp->tracked())
        line("list-checks", s.catalogueLastOpname(),
             sp->lastOpnameAt() ? formatDateTime(*sp->lastOpnameAt()) : s.catalogueNeverOpname());
    else if (!_fnb)
        line("package", s.catalogueStockLabel(), s.catalogueStockNotCounted());
    out["lines"] = lines;

    // Footer.
    QVariantMap primary;
    bool secondary = true;
    // Tracking decides the retail action, while for a menu item only soldOut counts, even if it is
    // tracked.
    if (!_fnb && sp->tracked()) {
        primary = {{"label", s.catalogueAdjustTitle()}, {"icon", "sliders-horizontal"}, {"action", "adjust"}};
    } else if (!_fnb) {
        primary = {{"label", s.catalogueHitungStok()}, {"icon", "package"}, {"action", "edit"}};
        // Only this case turns the secondary off, as the main action is already edit.
        secondary = false;
    } else if (p.soldOut) {
        primary = {{"label", s.catalogueMarkAvailable()}, {"icon", "check-circle"}, {"action", "available"}};
    } else {
        primary = {{"label", s.catalogueMarkSoldOut()}, {"icon", "minus-circle"}, {"action", "soldOut"}};
    }
    out["primary"] = primary;
    out["secondary"] = secondary;
    return out;
}

QVariantMap ProductDetailController::text() const
{
    const AppLocalizations& s = *_strings;
    return {
        {"currentStock", s.catalogueCurrentStock()},
        {"sellingPrice", s.catalogueSellingPrice()},
        {"cost", s.catalogueCost()},
        {"profitPerItem", s.catalogueProfitPerItem()},
        {"menuStatus", s.catalogueMenuStatus()},
        {"adjust", s.catalogueAdjustTitle()},
        {"edit", s.catalogueEdit()},
        {"deactivateTitle", s.catalogueDeactivateTitle()},
        {"deactivateBody", s.catalogueDeactivateBody()},
        {"deactivate", s.catalogueDeactivate()},
        {"cancel", s.catalogueCancel()},
        {"sales", s.catalogueSales()},
        {"noSales", s.catalogueNoSales()},
        {"noPhoto", s.catalogueNoPhoto()},
    };
}

// --- sales ---------------------------------------------------------------

void ProductDetailController::watchSales()
{
    // The window is worked out once, from local time at this moment, and stays fixed until the
    // next call.
    const TimeWindow window = SalesRangeLabels::window(_range, _clock->now().toLocalTime());
    // Assigning deletes the previous query, which also drops its connection. _lastSales still
    // holds the old range's buckets until a value arrives, and salesWaiting hides them meanwhile.
    _sales = _reporting.watchProductSales(_productId, window.start, SalesRangeLabels::bucket(_range), window.end);
    connect(_sales.get(), &LiveQueryBase::changed, this, [this] {
        if (_sales->value())
            _lastSales = *_sales->value();
        emit salesChanged();
    });
    // Sent at once so that the chart switches to waiting and the range options show the new
    // selection.
    emit salesChanged();
}

void ProductDetailController::setSalesRangeIndex(int index)
{
    // Indexes follow the four labels in rangeOptions; -1 becomes 0 and 7 becomes 3.
    const auto range = SalesRange(qBound(0, index, 3));
    if (range == _range)
        return;
    _range = range;
    watchSales();
}

bool ProductDetailController::salesWaiting() const
{
    return !_sales || !_sales->value().has_value();
}

bool ProductDetailController::hasSales() const
{
    if (salesWaiting())
        return false;
    for (const ProductSalesBucket& b : _lastSales) {
        // An unreadable quantity is not equal to 0, so it counts as a sale and the chart still
        // appears. Revenue alone does not.
        if (b.quantity != 0)
            return true;
    }
    return false;
}

QString ProductDetailController::salesSubtitle() const
{
    if (!hasSales())
        return QString();
    // Stored sales may add up past 64 bits (lines stored before the amount
    // bound): that figure alone reads unreadable.
    CheckedSum quantity;
    CheckedSum revenue;
    for (const ProductSalesBucket& b : _lastSales) {
        quantity.add(b.quantity);
        revenue.add(b.revenue);
    }
    const AppLocalizations& s = *_strings;
    return (quantity.value() ? s.fnbSalesTotal(*quantity.value()) : s.amountUnreadable()) + QStringLiteral(" · ")
        + (revenue.value() ? money(*revenue.value()) : s.amountUnreadable());
}

QVariantList ProductDetailController::salesBars() const
{
    if (!hasSales())
        return {};
    // This has to agree with the bucket size watchSales asks for, or day buckets would get hour
    // labels.
    const bool hourly = _range == SalesRange::today || _range == SalesRange::yesterday;
    // Hourly charts label columns 0, 4, 8 and so on, seven days label each one, and thirty days
    // label 0, 5, 10 and so on.
    const int labelEvery = hourly ? 4 : _range == SalesRange::last7 ? 1 : 5;
    return MenuSalesChart::toVariant(MenuSalesChart::bars(_lastSales, hourly, labelEvery, _strings->amountUnreadable()));
}

QVariantList ProductDetailController::rangeOptions() const
{
    const AppLocalizations& s = *_strings;
    const QStringList labels{s.salesRangeToday(), s.salesRangeYesterday(), s.salesRangeLast7(), s.salesRangeLast30()};
    QVariantList options;
    for (int i = 0; i < labels.size(); ++i)
        options.append(QVariantMap{{"index", i}, {"label", labels[i]}, {"selected", i == int(_range)}});
    return options;
}

// --- actions -------------------------------------------------------------

QFuture<void> ProductDetailController::edit()
{
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    _view = QStringLiteral("edit");
    emit changed();
}

void ProductDetailController::adjust()
{
    _view = QStringLiteral("adjust");
    emit changed();
}

void ProductDetailController::viewLog()
{
    _view = QStringLiteral("log");
    emit changed();
}

void ProductDetailController::back()
{
    _view = QStringLiteral("detail");
    emit changed();
}

void ProductDetailController::editDone()
{
    back();
    _host->triggerSync();
}

QFuture<void> ProductDetailController::toggleActive(bool active)
{
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    // Archiving stops at the question; the write is left to deactivateConfirmed. Restoring needs
    // no question and writes right away.
    if (!active) {
        emit confirmDeactivate();
        co_return;
    }
    co_await _dao.setProductActive(_productId, true);
    // Follows the awaited write, so the sync comes after the new value is stored.
    _host->triggerSync();
}

QFuture<void> ProductDetailController::deactivateConfirmed()
{
    // Access is not asked for again, as toggleActive passed the gate before the question; call
    // this only as the answer to confirmDeactivate.
    co_await _dao.setProductActive(_productId, false);
    _host->triggerSync();
}

QFuture<void> ProductDetailController::toggleSoldOut(bool soldOut)
{
    const bool allowed = co_await _host->requireCashierAccess(CashierPermission::catalog);
    if (!allowed)
        co_return;
    co_await _dao.setProductSoldOut(_productId, soldOut);
    _host->triggerSync();
}

} // namespace varnoq
