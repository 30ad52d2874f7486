#pragma once

#include "data/db/SaleView.h"
#include "data/db/engine/LiveQuery.h"
#include "features/history/ReceiptSources.h"
#include "features/history/SaleReceipt.h"

#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class ReceiptPaperController;

// The receipt of one sale inside the sale detail: the paper (adopting the
// loaded receipt), a failure or the missing-printer hint, and the reprint
// on the chosen printer (one at a time).
class ReceiptViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool printing READ printing NOTIFY changed)
    Q_PROPERTY(bool hasPrinter READ hasPrinter NOTIFY changed)
    Q_PROPERTY(QObject* paper READ paper CONSTANT)

public:
    ReceiptViewController(ReceiptSources sources, std::shared_ptr<const AppLocalizations> strings, SaleView sale,
                          std::optional<SaleReceipt> receipt, QObject* parent = nullptr);
    ~ReceiptViewController() override;

    QVariantMap text() const { return _text; }
    bool ready() const { return _receipt.has_value(); }
    QString message() const { return _message; }
    bool printing() const { return _printing; }
    bool hasPrinter() const;
    QObject* paper() const;
    ReceiptPaperController& paperController() const { return *_paper; }
    const std::optional<SaleReceipt>& receipt() const { return _receipt; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void print();
    Q_INVOKABLE void close() { _open = false; }
    // The printer chooser, owned by `owner`.
    Q_INVOKABLE QObject* createPrinterSheet(QObject* owner);

signals:
    void changed();

private:
    void adopt();

    ReceiptSources _sources;
    std::shared_ptr<const AppLocalizations> _strings;
    SaleView _sale;
    std::optional<SaleReceipt> _receipt;
    QVariantMap _text;
    QString _message;
    bool _printing = false;
    bool _open = true;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _printer;
    ReceiptPaperController* _paper;
};

} // namespace varnoq
