#pragma once

#include "data/db/ProductPriceUpdate.h"
#include "data/models/IncomingBatch.h"
#include "features/stock/IncomingDraft.h"
#include "features/stock/StockPageController.h"

#include <vector>

namespace varnoq {

class IncomingPriceSheetController;

// The goods-receiving page ("Barang datang"): the draft of received units and
// new prices, supplier and note, saving them as one goods receipt behind the
// cashier's stock permission, and the saved receipts by day.
class IncomingController : public StockPageController
{
    Q_OBJECT
    Q_PROPERTY(QString supplier READ supplier WRITE setSupplier NOTIFY changed)
    Q_PROPERTY(bool canViewProfit READ canViewProfit WRITE setCanViewProfit NOTIFY changed)
    Q_PROPERTY(QString draftSummary READ draftSummary NOTIFY changed)
    Q_PROPERTY(QString metaSummary READ metaSummary NOTIFY changed)
    Q_PROPERTY(bool metaEmpty READ metaEmpty NOTIFY changed)

public:
    explicit IncomingController(StockPageServices services, QObject* parent = nullptr);

    const IncomingDraft& draft() const { return _draft; }
    const QString& supplier() const { return _supplier; }
    void setSupplier(const QString& supplier);
    bool canViewProfit() const { return _canViewProfit; }
    void setCanViewProfit(bool can);
    QString subtitle() const override;
    bool draftEmpty() const override { return _draft.isEmpty(); }
    QString draftSummary() const;
    QString metaSummary() const;
    bool metaEmpty() const;
    const std::vector<IncomingBatch>& batches() const { return _batches; }

    // A quantity field's text as typed: a whole number of 1 to 9999999 is
    // taken at once; anything else changes nothing.
    Q_INVOKABLE void quantityEdited(const QString& id, const QString& text);
    Q_INVOKABLE void setQuantity(const QString& id, qint64 quantity);
    Q_INVOKABLE void removeLine(const QString& id);
    Q_INVOKABLE void resetPrice(const QString& id);
    // The price sheet for a line; owned by this page, gone once closed.
    Q_INVOKABLE QObject* editPrice(const QString& id);
    Q_INVOKABLE void save() override;
    void addScanned(const QStringList& codes) override;

    // The price updates of the draft's new prices that differ from the products.
    std::vector<ProductPriceUpdate> priceUpdates() const;

protected:
    void addTapped(const StockedProduct& product) override;
    void addSearched(const StockedProduct& product) override;
    void addCreated(const QString& id) override;
    StockScanMode scanMode() const override { return StockScanMode::cart; }
    QList<QVariantMap> draftRows() const override;
    QList<QVariantMap> historyRows() const override;
    QVariantMap detailOf(const QString& id) const override;
    qint64 markerOf(const StockedProduct& product) const override;
    QString stockTextOf(const StockedProduct&) const override { return {}; }

private:
    void addOne(const QString& id);
    void saved(int lines, qint64 units);
    void failed(const std::exception_ptr& error);

    IncomingDraft _draft;
    QString _supplier;
    bool _canViewProfit = true;
    std::unique_ptr<LiveQuery<std::vector<IncomingBatch>>> _batchQuery;
    std::vector<IncomingBatch> _batches;
};

} // namespace varnoq
