#pragma once

#include "data/db/PosDao.h"
#include "data/db/SaleView.h"
#include "features/history/ReceiptSources.h"
#include "features/history/SaleReceipt.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class AccessGate;
class AppLocalizations;
class SyncTrigger;

// One sale of the history: its figures, lines, queue and order details, its
// sync or void state, the receipt (loaded in the background for the receipt
// view) and voiding: the cashier-access gate, a reason (asked by the view
// through reasonRequested, answered with confirmVoid or cancelVoid), then
// the void itself. The view closes the detail on closeRequested and shows
// snackRequested's message.
class HistorySaleDetailController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(QString saleId READ saleId NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString queue READ queue NOTIFY changed)
    Q_PROPERTY(QString total READ total NOTIFY changed)
    Q_PROPERTY(bool voided READ voided NOTIFY changed)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString voidReason READ voidReason NOTIFY changed)
    Q_PROPERTY(QString staffName READ staffName NOTIFY changed)
    Q_PROPERTY(QString methodIcon READ methodIcon NOTIFY changed)
    Q_PROPERTY(QString methodLabel READ methodLabel NOTIFY changed)
    Q_PROPERTY(QString itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(QString itemsState READ itemsState NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QVariantList figures READ figures NOTIFY changed)
    Q_PROPERTY(QVariantList orderRows READ orderRows NOTIFY changed)
    Q_PROPERTY(bool showReceipt READ showReceipt WRITE setShowReceipt NOTIFY changed)
    Q_PROPERTY(bool voiding READ voiding NOTIFY changed)
    Q_PROPERTY(bool embedded READ embedded CONSTANT)

public:
    struct Services {
        PosDao dao;
        std::shared_ptr<SyncTrigger> syncTrigger;
        std::shared_ptr<AccessGate> gate;
        ReceiptSources receipts;
        std::shared_ptr<const AppLocalizations> strings;
        // Plays the "sale voided" feedback.
        std::function<void()> hapticVoided = {};
    };

    HistorySaleDetailController(Services services, SaleView sale, bool embedded, QObject* parent = nullptr);
    ~HistorySaleDetailController() override;

    QVariantMap text() const { return _text; }
    const SaleView& sale() const { return _sale; }
    QString saleId() const { return _sale.sale().id; }
    // "05 Feb 2024 14:07 · #1A2B3C4D"
    QString subtitle() const;
    QString queue() const;
    QString total() const;
    bool voided() const { return _sale.voided(); }
    QString statusIcon() const;
    QString statusText() const;
    QString voidReason() const;
    QString staffName() const { return _sale.sale().staffName; }
    QString methodIcon() const;
    QString methodLabel() const;
    QString itemCount() const;
    // "loading", "error" or "ready".
    QString itemsState() const { return _itemsState; }
    // {name, detail ("2 × Rp 5.000"), amount} per line.
    QVariantList items() const { return _items; }
    // {label, value, strong} rows: subtotal, discount, tax, total, paid, change.
    QVariantList figures() const;
    // {label, value, icon}: order type, table, note; empty without a queue.
    QVariantList orderRows() const;
    bool showReceipt() const { return _showReceipt; }
    void setShowReceipt(bool show);
    bool voiding() const { return _voiding; }
    bool embedded() const { return _embedded; }
    const std::optional<SaleReceipt>& receipt() const { return _receipt; }

    // The pane follows fresh data of the same sale.
    void setSale(const SaleView& sale);

    Q_INVOKABLE void reloadItems();
    // Asks the gate, then the reason (reasonRequested).
    Q_INVOKABLE void requestVoid();
    // The reason dialog's answer; a blank reason voids nothing.
    Q_INVOKABLE void confirmVoid(const QString& reason);
    Q_INVOKABLE void cancelVoid();
    // The receipt view of this sale, with the receipt loaded so far.
    Q_INVOKABLE QObject* createReceiptView(QObject* owner);
    // The view is gone: later answers touch nothing.
    Q_INVOKABLE void close() { _open = false; }

    // Whether the dialog's confirm button is enabled for this reason.
    Q_INVOKABLE static bool canConfirm(const QString& reason) { return !reason.trimmed().isEmpty(); }

signals:
    void changed();
    void reasonRequested();
    void closeRequested();
    void snackRequested(const QString& message, bool error);

private:
    Services _s;
    SaleView _sale;
    bool _embedded;
    QVariantMap _text;
    QString _itemsState = QStringLiteral("loading");
    QVariantList _items;
    int _itemsGeneration = 0;
    std::optional<SaleReceipt> _receipt;
    bool _showReceipt = false;
    bool _voiding = false;
    bool _awaitingReason = false;
    bool _open = true;
};

} // namespace varnoq
