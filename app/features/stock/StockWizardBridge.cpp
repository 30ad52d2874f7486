/*
 * Asks for the product wizard and turns its answer into a future. open() first settles a request
 * still waiting, then signals the options; finish() or the destructor completes the promise
 * through settle(), which does nothing when no request is pending.
 */
#include "features/stock/StockWizardBridge.h"

namespace varnoq {

StockWizardBridge::~StockWizardBridge()
{
    settle(std::nullopt);
}

QFuture<std::optional<QString>> StockWizardBridge::open(const ProductWizardStart& start)
{
    settle(std::nullopt);
    _pending = std::make_shared<QPromise<std::optional<QString>>>();
    _pending->start();
    QFuture<std::optional<QString>> answer = _pending->future();
    QVariantMap options{{QStringLiteral("embedded"), false},
                        {QStringLiteral("initialTracked"), start.initialTracked},
                        {QStringLiteral("hideOpeningStock"), start.hideOpeningStock}};
    // A start value that is not given leaves its key out of the map altogether.
    if (start.initialBarcode)
        options.insert(QStringLiteral("initialBarcode"), *start.initialBarcode);
    if (start.initialName)
        options.insert(QStringLiteral("initialName"), *start.initialName);
    emit requested(options);
    return answer;
}

void StockWizardBridge::finish(const QString& productId)
{
    settle(productId.isEmpty() ? std::nullopt : std::optional<QString>(productId));
}

void StockWizardBridge::settle(std::optional<QString> id)
{
    if (!_pending)
        return;
    // Emptied before finishing, so code run by the completion may open the wizard again.
    const auto promise = std::move(_pending);
    _pending.reset();
    promise->addResult(std::move(id));
    promise->finish();
}

} // namespace varnoq
