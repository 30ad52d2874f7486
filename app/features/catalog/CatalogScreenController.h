#pragma once

#include "core/scanner/HardwareScanState.h"
#include "data/db/PosDao.h"
#include "features/catalog/CatalogLists.h"
#include "features/catalog/CatalogRowsModel.h"
#include "features/catalog/CatalogSelection.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;
class CatalogHost;
class CategoryBarState;
class CategoryPager;

// The catalogue tab: the retail product list or the food-and-beverage menu,
// with a side pane (wide layout) that shows the new-product wizard, the
// category manager, the selected product's detail or a hint. Holds the search,
// stock filter and sort, the selected category page and the selection, asks
// the access gate before the protected operations, and brings a product
// forward for a scanned or typed barcode.
class CatalogScreenController : public QObject, public HardwareScanState
{
    Q_OBJECT
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
    Q_PROPERTY(bool fnb READ fnb NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(int stockFilter READ stockFilterIndex WRITE setStockFilterIndex NOTIFY changed)
    Q_PROPERTY(int stockSort READ stockSortIndex WRITE setStockSortIndex NOTIFY changed)
    Q_PROPERTY(QString selectedProductId READ selectedProductIdText NOTIFY changed)
    Q_PROPERTY(QString highlightedId READ highlightedId NOTIFY changed)
    Q_PROPERTY(bool creating READ creating NOTIFY changed)
    Q_PROPERTY(bool managingCategories READ managingCategories NOTIFY changed)
    Q_PROPERTY(QString sidePane READ sidePane NOTIFY changed)
    Q_PROPERTY(bool showSidePane READ showSidePane NOTIFY changed)
    Q_PROPERTY(QObject* rows READ rows CONSTANT)
    Q_PROPERTY(bool catalogueEmpty READ catalogueEmpty NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QVariantList filterOptions READ filterOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions NOTIFY optionsChanged)
    Q_PROPERTY(QString sortTooltip READ sortTooltip NOTIFY optionsChanged)
    Q_PROPERTY(bool showStockActions READ showStockActions NOTIFY changed)
    Q_PROPERTY(QObject* pager READ pagerObject CONSTANT)
    Q_PROPERTY(QObject* categoryBar READ categoryBarObject CONSTANT)
    Q_PROPERTY(bool chipBarShown READ chipBarShown NOTIFY changed)
    Q_PROPERTY(QString initialCategoryId READ initialCategoryIdText NOTIFY changed)
    Q_PROPERTY(QString wizardCategoryId READ wizardCategoryId NOTIFY wizardOpened)
    Q_PROPERTY(bool routeCurrent READ routeCurrent WRITE setRouteCurrent NOTIFY changed)
    Q_PROPERTY(int activeTab READ activeTab WRITE setActiveTab NOTIFY changed)
    // The screen's texts, read by name (an object, so that a binding reads
    // one text instead of converting the whole table).
    Q_PROPERTY(QObject* text READ textObject CONSTANT)

public:
    CatalogScreenController(PosDao dao, CatalogHost* host, std::shared_ptr<const AppLocalizations> strings,
                            HardwareKeyboard* keyboard = HardwareKeyboard::instance(), QObject* parent = nullptr,
                            const Clock& scanClock = Clock::system());
    ~CatalogScreenController() override;

    // --- values the screen follows -------------------------------------
    void setFnb(bool fnb);
    // The products value with its index and orders; the vector form makes
    // them here (lists made away from the store).
    void setProducts(ProductList products);
    void setProducts(std::vector<StockedProduct> products);
    void setProductsFailed(const QString& error);
    void setCategories(std::vector<CategoryRow> categories);
    // None while the value has not arrived (5 is used).
    void setThreshold(std::optional<int> threshold);
    void setActiveTab(int tab);
    void setWide(bool wide);
    // False while a sheet, dialog or page lies over the screen.
    void setRouteCurrent(bool current);

    bool wide() const { return _wide; }
    bool fnb() const { return _fnb; }
    bool loading() const { return _loading; }
    QString errorText() const { return _error; }
    QString searchText() const { return _searchText; }
    QString query() const { return _query; }
    CatalogStockFilter stockFilter() const { return _filter; }
    CatalogStockSort stockSort() const { return _sort; }
    int stockFilterIndex() const { return int(_filter); }
    int stockSortIndex() const { return int(_sort); }
    void setStockFilterIndex(int index);
    void setStockSortIndex(int index);
    const std::optional<QString>& selectedProductId() const { return _selectedId; }
    QString selectedProductIdText() const { return _selectedId.value_or(QString()); }
    // The selected product's id while it exists and the layout is wide.
    QString highlightedId() const;
    bool creating() const { return _creating; }
    bool managingCategories() const { return _managing; }
    // "wizard", "categories", "detail" or "hint".
    QString sidePane() const;
    bool showSidePane() const;
    QObject* rows() { return _rows; }
    CatalogRowsModel& rowsModel() { return *_rows; }
    bool catalogueEmpty() const { return _selection.list().empty(); }
    QString title() const;
    QString subtitle() const;
    QVariantList filterOptions() const;
    QVariantList sortOptions() const;
    QString sortTooltip() const;
    bool showStockActions() const;
    CategoryPager& pager() { return *_pager; }
    CategoryBarState& categoryBar() { return *_bar; }
    // The chip row: not for an empty catalogue, nor without an active category.
    bool chipBarShown() const;
    // The selected category page.
    const CatalogPageId& pageId() const;
    std::optional<QString> initialCategoryId() const;
    QString initialCategoryIdText() const { return initialCategoryId().value_or(QString()); }
    // The category proposed to the side pane's wizard, taken when it opened.
    QString wizardCategoryId() const { return _wizardCategoryId; }
    bool routeCurrent() const { return _routeCurrent; }
    int activeTab() const { return _activeTab; }
    QVariantMap text() const;
    QObject* textObject() const { return _text; }
    const std::vector<StockedProduct>& products() const { return _selection.products(); }
    const std::vector<CategoryRow>& categories() const { return *_categories; }
    // The rows of one category page (null: the all page), kept up to date
    // while `owner` lives; the page view makes one per page it shows.
    Q_INVOKABLE QObject* pageRows(const QVariant& pageId, QObject* owner);

    // --- what the person does --------------------------------------------
    Q_INVOKABLE void setSearchText(const QString& text);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void submitSearch(const QString& text);
    Q_INVOKABLE void scanLookup();
    // The scanner route returned a code (empty: none).
    Q_INVOKABLE void scanned(const QString& code);
    // A chip's page, as the pager takes it: "" for the uncategorised page;
    // selectAllPage for "all".
    Q_INVOKABLE void selectPage(const QString& id);
    Q_INVOKABLE void selectAllPage();
    Q_INVOKABLE void openProduct(const QString& productId);
    Q_INVOKABLE QFuture<void> addProduct();
    Q_INVOKABLE QFuture<void> manageCategories();
    Q_INVOKABLE QFuture<void> openIncoming();
    Q_INVOKABLE QFuture<void> openOpname();
    Q_INVOKABLE void importFromFile();
    Q_INVOKABLE QFuture<void> toggleSoldOut(const QString& productId);
    // The side pane's wizard saved a product / was left.
    Q_INVOKABLE void wizardCreated(const QString& productId);
    Q_INVOKABLE void wizardClosed();
    // The narrow layout's wizard page closed with a product id (or "").
    Q_INVOKABLE void wizardPageClosed(const QString& productId);
    Q_INVOKABLE void categoriesClosed();

    void focusCode(const QString& code);
    // "Barcode "X" tidak ditemukan."
    Q_INVOKABLE QString scanMissText(const QString& code) const;

signals:
    void changed();
    // The filter and sort menus' lines (counts, filter, sort).
    void optionsChanged();
    void wizardOpened();
    // Narrow layout: open the detail sheet of a product.
    void openDetailSheet(const QString& productId);
    // Narrow layout: push the wizard page / open the category manager sheet.
    void openWizardPage(const QString& initialCategoryId);
    void openCategorySheet();
    // Ask the scanner route for one code; answer with scanned().
    void scanRequested();
    // A scanned code matched no product.
    void scanMiss(const QString& code);
    // Open the full page registered under this name over the catalogue.
    void pageRequested(const QString& name);

protected:
    bool hardwareScanEnabled() const override;
    bool hardwareScanRouteIsCurrent() const override { return _routeCurrent; }
    void onHardwareScan(const QString& code) override { focusCode(code); }

private:
    struct PageRows {
        QPointer<CatalogRowsModel> model;
        CatalogPageId pageId;
    };

    QObject* pagerObject() const;
    QObject* categoryBarObject() const;
    void focusProduct(const StockedProduct& product);
    std::vector<int> rowsOn(const CatalogPageId& pageId) const;
    void refreshRows();
    void setRowsSelected();
    void refreshSelection();
    void updateBar();
    const StockedProduct* selectedProduct() const;
    qint64 threshold() const { return _threshold.value_or(5); }

    PosDao _dao;
    CatalogHost* _host;
    std::shared_ptr<const AppLocalizations> _strings;
    QObject* _text;
    CatalogRowsModel* _rows;
    CategoryPager* _pager;
    CategoryBarState* _bar;
    std::vector<PageRows> _pageRows;
    CatalogSelection _selection;
    std::shared_ptr<const std::vector<CategoryRow>> _categories;
    // Made once per products value and threshold.
    CatalogCounts _counts;
    bool _anyTracked = false;
    std::optional<int> _threshold;
    bool _fnb = false;
    bool _loading = true;
    QString _error;
    bool _wide = true;
    bool _routeCurrent = true;
    int _activeTab = 1;
    QString _searchText;
    QString _query;
    CatalogStockFilter _filter = CatalogStockFilter::all;
    CatalogStockSort _sort = CatalogStockSort::name;
    std::optional<QString> _selectedId;
    bool _creating = false;
    bool _managing = false;
    QString _wizardCategoryId;
};

} // namespace varnoq
