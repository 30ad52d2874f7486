#pragma once

#include "data/models/OpnameSession.h"
#include "features/stock/OpnameDraft.h"
#include "features/stock/StockPageController.h"

#include <vector>

namespace varnoq {

// The stock-count page ("Stok opname"): the counted products, each with the
// change it books (counted minus the stock when the count was entered), the
// note, saving them as one stock count behind the cashier's stock
// permission, and the saved counts by day.
class OpnameController : public StockPageController
{
    Q_OBJECT
    Q_PROPERTY(QString draftSummary READ draftSummary NOTIFY changed)
    Q_PROPERTY(QString noteSummary READ noteSummary NOTIFY changed)

public:
    explicit OpnameController(StockPageServices services, QObject* parent = nullptr);

    const OpnameDraft& draft() const { return _draft; }
    QString subtitle() const override;
    bool draftEmpty() const override { return _draft.isEmpty(); }
    // "{counted} dihitung · {changed} berubah".
    QString draftSummary() const;
    QString noteSummary() const;
    // Lines of products still listed whose change is not 0.
    int changedCount() const;
    const std::vector<OpnameSession>& sessions() const { return _sessions; }

    // A count field's text as typed: a whole number of up to 7 digits is
    // taken at once against the product's current stock; anything else
    // changes nothing.
    Q_INVOKABLE void countEdited(const QString& id, const QString& text);
    Q_INVOKABLE void setCount(const QString& id, qint64 count);
    Q_INVOKABLE void removeLine(const QString& id);
    Q_INVOKABLE void save() override;
    void addScanned(const QStringList& codes) override;

protected:
    void addTapped(const StockedProduct& product) override;
    void addSearched(const StockedProduct& product) override;
    void addCreated(const QString& id) override;
    StockScanMode scanMode() const override { return StockScanMode::count; }
    QList<QVariantMap> draftRows() const override;
    QList<QVariantMap> historyRows() const override;
    QVariantMap detailOf(const QString& id) const override;
    qint64 markerOf(const StockedProduct& product) const override;
    QString stockTextOf(const StockedProduct& product) const override;

private:
    // The feedback of a product joining the draft.
    void countFeedback(qint64 stock);
    void saved(int counted, int changed);
    void failed(const std::exception_ptr& error);

    OpnameDraft _draft;
    std::unique_ptr<LiveQuery<std::vector<OpnameSession>>> _sessionQuery;
    std::vector<OpnameSession> _sessions;
};

} // namespace varnoq
