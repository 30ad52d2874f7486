#pragma once

#include "core/scanner/HardwareScanState.h"
#include "data/db/engine/LiveQuery.h"
#include "features/stock/StockPageServices.h"
#include "features/stock/StockProductListModel.h"
#include "features/stock/StockProducts.h"
#include "features/stock/StockRowsModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class PanelDrag;

// What the goods-receiving and the stock-count pages share: the product list
// (every product, tracked ones shown, filtered by name or barcode), the two
// tabs, search, camera and wedge scans, product creation through the wizard,
// the phone panel, the history selection and the leave rules. The drafts,
// their saving and the history rows belong to the two pages.
//
// Every operation runs on the UI thread. After each awaited step (wizard,
// scanner, gate, save) the page checks that it is still shown (dispose()
// has not been called) before it changes anything.
class StockPageController : public QObject, public HardwareScanState
{
    Q_OBJECT
    Q_PROPERTY(int tab READ tab NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool panelOpen READ panelOpen WRITE setPanelOpen NOTIFY changed)
    Q_PROPERTY(bool wizardOpen READ wizardOpen NOTIFY changed)
    Q_PROPERTY(QString wizardBarcode READ wizardBarcode NOTIFY changed)
    Q_PROPERTY(QString wizardName READ wizardName NOTIFY changed)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
    Q_PROPERTY(bool covered READ covered WRITE setCovered NOTIFY changed)
    Q_PROPERTY(bool wizardAvailable READ wizardAvailable CONSTANT)
    Q_PROPERTY(bool scannerAvailable READ scannerAvailable CONSTANT)
    Q_PROPERTY(QString wizardPaneUrl READ wizardPaneUrl CONSTANT)
    Q_PROPERTY(QString productState READ productState NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    Q_PROPERTY(QObject* products READ productModel CONSTANT)
    Q_PROPERTY(QObject* panelDrag READ panelDragObject CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool draftEmpty READ draftEmpty NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(QObject* history READ historyModel CONSTANT)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    Q_PROPERTY(QVariantMap selectedDetail READ selectedDetail NOTIFY changed)
    Q_PROPERTY(QObject* draftRows READ draftModel CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QObject* wizardBridge READ wizardBridge CONSTANT)
    Q_PROPERTY(QObject* scanBridge READ scanBridge CONSTANT)

public:
    enum Tab { draftTab = 0, historyTab = 1 };
    // What a request to leave the page comes to.
    enum Leave { leaveNow = 0, leaveStay = 1, leaveAsk = 2 };
    Q_ENUM(Leave)

    ~StockPageController() override;

    int tab() const { return _tab; }
    const QString& query() const { return _query; }
    bool saving() const { return _saving; }
    QString errorText() const { return _errorText.value_or(QString()); }
    bool hasError() const { return _errorText.has_value(); }
    bool panelOpen() const { return _panelOpen; }
    void setPanelOpen(bool open);
    bool wizardOpen() const { return _wizardOpen; }
    QString wizardBarcode() const { return _wizardBarcode.value_or(QString()); }
    QString wizardName() const { return _wizardName.value_or(QString()); }
    bool wide() const { return _wide; }
    void setWide(bool wide);
    bool covered() const { return _covered; }
    void setCovered(bool covered);
    bool wizardAvailable() const;
    bool scannerAvailable() const;
    QString wizardPaneUrl() const;
    QObject* wizardBridge() const;
    QObject* scanBridge() const;
    QString productState() const;
    QString noMatchText() const;
    StockProductListModel* productModel() { return &_productModel; }
    QObject* panelDragObject() const;
    QVariantMap text() const { return _text; }
    virtual QString subtitle() const = 0;
    virtual bool draftEmpty() const = 0;
    const QString& note() const { return _note; }
    void setNote(const QString& note);
    StockRowsModel* historyModel() { return &_historyModel; }
    StockRowsModel* draftModel() { return &_draftModel; }
    QString selectedId() const { return _selectedId.value_or(QString()); }
    QVariantMap selectedDetail() const;
    const StockProducts& productList() const { return _products; }
    bool shown() const { return _shown; }

    Q_INVOKABLE void setTab(int tab);
    Q_INVOKABLE void setQuery(const QString& text);
    // The search field's Enter: true when a product joined (clear the field).
    Q_INVOKABLE bool submitSearch(const QString& text);
    // A tap on a product of the list.
    Q_INVOKABLE void addProduct(const QString& id);
    Q_INVOKABLE void scan();
    Q_INVOKABLE void createProduct();
    Q_INVOKABLE void acceptCreated(const QString& id);
    Q_INVOKABLE void closeWizard();
    Q_INVOKABLE void pullPanel(qreal delta);
    Q_INVOKABLE void settlePanel(qreal velocity);
    // The emptied panel has left the screen.
    Q_INVOKABLE void panelLeft();
    // A request to leave the page (back button, Escape, platform back).
    Q_INVOKABLE int backRequest();
    Q_INVOKABLE virtual void save() = 0;
    Q_INVOKABLE void showHistory();
    // Opens a history entry: wide, selects it; phone, gives its detail for a sheet.
    Q_INVOKABLE QVariantMap openHistory(const QString& id);
    Q_INVOKABLE void closeDetail();
    // The page has gone: later answers change nothing.
    Q_INVOKABLE void dispose();

    // The hardware scan hook (also reached by the wedge scanner).
    void onHardwareScan(const QString& code) override;
    // Scanned codes join the draft.
    virtual void addScanned(const QStringList& codes) = 0;
    const QHash<QString, QString>& createdIds() const { return _createdIds; }

signals:
    void changed();
    // A snack bar: `action` non-empty offers "Lihat riwayat" (showHistory).
    void snackBar(const QString& message, bool error, const QString& action);
    // The search field is to be emptied.
    void searchCleared();

protected:
    StockPageController(StockPageServices services, QList<QByteArray> draftRoles, QObject* parent);

    // Starts the live product list; call once from the page's constructor.
    void start();

    virtual void addTapped(const StockedProduct& product) = 0;
    // A product found by the search's Enter.
    virtual void addSearched(const StockedProduct& product) = 0;
    virtual void addCreated(const QString& id) = 0;
    virtual StockScanMode scanMode() const = 0;
    virtual QList<QVariantMap> draftRows() const = 0;
    virtual QList<QVariantMap> historyRows() const = 0;
    virtual QVariantMap detailOf(const QString& id) const = 0;
    // The product list's trailing marker (-1 none) and replaced stock line.
    virtual qint64 markerOf(const StockedProduct& product) const = 0;
    virtual QString stockTextOf(const StockedProduct& product) const = 0;

    bool hardwareScanEnabled() const override;
    bool hardwareScanRouteIsCurrent() const override;

    // After a draft change: the rows, the product markers, the panel.
    void draftChanged();
    void historyChanged();
    void setSaving(bool saving);
    void setError(std::optional<QString> text);
    void notify() { emit changed(); }
    QString now() const;
    // Haptic and sound of scanned codes: one for all found, one per unknown.
    void scanFeedback(int added, const QStringList& unknown);
    void requestSync();
    // A save runs from its access check to its end; a second one meanwhile
    // is ignored. Asks the gate for the stock permission and goes on only on
    // yes while the page is shown; otherwise the save ends with nothing changed.
    void saveThroughGate(std::function<void()> proceed);
    void endSave();
    // The text of a save's failure other than a refusal of the data layer;
    // the failure also goes to the error recorder.
    QString unexpectedFailure(const char* what, const std::exception_ptr& error) const;
    // The id a scanned code stands for, or none.
    std::optional<QString> idOfCode(const QString& code) const;
    std::optional<QString> lookupName(const QString& code) const;

    StockPageServices _services;
    const AppLocalizations& _strings;
    StockProducts _products;
    std::optional<QString> _selectedId;
    QString _note;

private:
    void deliverProducts(const std::vector<StockedProduct>& products);
    void refreshProductRows();
    QFuture<std::optional<QString>> createFromUnknown(const QString& code);
    std::optional<QString> wizardBarcodeFor(const QString& text) const;

    std::unique_ptr<LiveQuery<std::vector<StockedProduct>>> _productQuery;
    StockProductListModel _productModel;
    StockRowsModel _historyModel;
    StockRowsModel _draftModel;
    PanelDrag* _panelDrag;
    QVariantMap _text;
    QHash<QString, QString> _createdIds;
    int _tab = draftTab;
    QString _query;
    std::optional<QString> _errorText;
    bool _saving = false;
    bool _panelOpen = false;
    bool _wizardOpen = false;
    std::optional<QString> _wizardBarcode;
    std::optional<QString> _wizardName;
    bool _wide = true;
    bool _covered = false;
    bool _shown = true;
    bool _saveUnderWay = false;
};

} // namespace varnoq
