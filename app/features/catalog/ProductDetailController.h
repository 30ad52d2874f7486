#pragma once

#include "core/Clock.h"
#include "core/SalesRange.h"
#include "data/db/PosDao.h"
#include "data/db/ReportingDao.h"

#include <QFuture>
#include <QObject>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;
class CatalogHost;

// One product (retail) or menu item (food and beverage) and what can be done
// to it: the figures and lines of its summary, the footer's actions, archive
// and restore, sold out, and the sub-view shown in its place (adjust, edit,
// log). In food-and-beverage mode it keeps the live sales of the chosen range
// for the chart.
class ProductDetailController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString productId READ productId CONSTANT)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(bool fnb READ fnb NOTIFY changed)
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(QString loadingTitle READ loadingTitle NOTIFY changed)
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
    Q_PROPERTY(int salesRange READ salesRangeIndex WRITE setSalesRangeIndex NOTIFY salesChanged)
    Q_PROPERTY(bool salesWaiting READ salesWaiting NOTIFY salesChanged)
    Q_PROPERTY(QString salesSubtitle READ salesSubtitle NOTIFY salesChanged)
    Q_PROPERTY(QVariantList salesBars READ salesBars NOTIFY salesChanged)
    Q_PROPERTY(bool hasSales READ hasSales NOTIFY salesChanged)
    Q_PROPERTY(QVariantList rangeOptions READ rangeOptions NOTIFY salesChanged)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    ProductDetailController(PosDao dao, ReportingDao reporting, CatalogHost* host,
                            std::shared_ptr<const AppLocalizations> strings, std::shared_ptr<const Clock> clock,
                            QString productId, QObject* parent = nullptr);
    ~ProductDetailController() override;

    void setProducts(std::shared_ptr<const std::vector<StockedProduct>> products);
    void setFnb(bool fnb);
    void setCategories(std::vector<CategoryRow> categories);
    void setThreshold(std::optional<int> threshold);
    void setCanViewProfit(bool canView);

    QString productId() const { return _productId; }
    const StockedProduct* product() const;
    bool found() const { return product() != nullptr; }
    bool fnb() const { return _fnb; }
    QString view() const { return _view; }
    QString loadingTitle() const;
    QVariantMap summary() const;
    SalesRange salesRange() const { return _range; }
    int salesRangeIndex() const { return int(_range); }
    void setSalesRangeIndex(int index);
    bool salesWaiting() const;
    QString salesSubtitle() const;
    QVariantList salesBars() const;
    bool hasSales() const;
    QVariantList rangeOptions() const;
    QVariantMap text() const;

    Q_INVOKABLE QFuture<void> edit();
    Q_INVOKABLE void adjust();
    Q_INVOKABLE void viewLog();
    Q_INVOKABLE void back();
    // The switch in the header; archiving asks confirmDeactivate first.
    Q_INVOKABLE QFuture<void> toggleActive(bool active);
    Q_INVOKABLE QFuture<void> deactivateConfirmed();
    Q_INVOKABLE QFuture<void> toggleSoldOut(bool soldOut);
    // The edit form saved.
    Q_INVOKABLE void editDone();

signals:
    void changed();
    void salesChanged();
    // Ask "Nonaktifkan produk?"; answer with deactivateConfirmed().
    void confirmDeactivate();

private:
    void watchSales();

    PosDao _dao;
    ReportingDao _reporting;
    CatalogHost* _host;
    std::shared_ptr<const AppLocalizations> _strings;
    std::shared_ptr<const Clock> _clock;
    QString _productId;
    std::shared_ptr<const std::vector<StockedProduct>> _products;
    std::vector<CategoryRow> _categories;
    std::optional<int> _threshold;
    bool _fnb = false;
    bool _canViewProfit = true;
    QString _view = QStringLiteral("detail");
    SalesRange _range = SalesRange::last7;
    std::unique_ptr<LiveQuery<std::vector<ProductSalesBucket>>> _sales;
    std::vector<ProductSalesBucket> _lastSales;
};

} // namespace varnoq
