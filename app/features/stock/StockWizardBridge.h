#pragma once

#include "features/stock/StockNeighbours.h"

#include <QObject>
#include <QPromise>
#include <QVariantMap>

#include <memory>

namespace varnoq {

// Opens the catalogue's product wizard page from C++: `open` asks the page
// (through `requested`) and its answer comes back through `finish`, which
// QML calls with the new product's id, or "" when the wizard was left.
// A request made while one is open leaves the first one with no product.
class StockWizardBridge : public QObject
{
    Q_OBJECT

public:
    explicit StockWizardBridge(QObject* parent = nullptr) : QObject(parent) {}
    ~StockWizardBridge() override;

    QFuture<std::optional<QString>> open(const ProductWizardStart& start);
    Q_INVOKABLE void finish(const QString& productId);

signals:
    // The wizard's options: initialBarcode, initialName, initialTracked,
    // hideOpeningStock.
    void requested(const QVariantMap& options);

private:
    void settle(std::optional<QString> id);

    std::shared_ptr<QPromise<std::optional<QString>>> _pending;
};

} // namespace varnoq
