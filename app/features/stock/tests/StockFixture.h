#pragma once

#include "CheckoutStore.h"
#include "StandIns.h"

#include "features/stock/IncomingController.h"
#include "features/stock/OpnameController.h"
#include "features/stock/StockPageServices.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace varnoq::testing {

// The catalogue's wizard and checkout's camera session as a test wants them;
// every call is recorded.
class RecordingNeighbours : public StockNeighbours
{
public:
    bool wizardAvailable() const override { return true; }
    QFuture<std::optional<QString>> openProductWizard(const ProductWizardStart& start) override
    {
        wizardStarts.push_back(start);
        std::optional<QString> id;
        if (wizardMakes)
            id = wizardMakes(start);
        return QtFuture::makeReadyFuture(id);
    }
    QString wizardPaneUrl() const override { return paneUrl; }
    QString marginLabel(qint64 cost, qint64 price) const override
    {
        marginAsked.append({cost, price});
        return QStringLiteral("Laba %1").arg(price - cost);
    }
    bool scannerAvailable() const override { return true; }
    QFuture<std::optional<QStringList>> scanBarcodeSession(StockScanMode mode, Lookup lookup,
                                                           UnknownCode onUnknownCode) override
    {
        scanModes.append(mode);
        this->lookup = lookup;
        this->onUnknownCode = onUnknownCode;
        return QtFuture::makeReadyFuture(scanResult);
    }

    std::function<std::optional<QString>(const ProductWizardStart&)> wizardMakes;
    std::vector<ProductWizardStart> wizardStarts;
    QString paneUrl;
    mutable QList<QPair<qint64, qint64>> marginAsked;
    QList<StockScanMode> scanModes;
    std::optional<QStringList> scanResult;
    Lookup lookup;
    UnknownCode onUnknownCode;
};

// Haptics and sounds in the order given, as "medium", "heavy",
// "selection", "click", "alert".
class RecordingFeedback : public StockFeedback
{
public:
    void haptic(Haptic kind) override
    {
        events.append(kind == Haptic::mediumImpact  ? QStringLiteral("medium")
                      : kind == Haptic::heavyImpact ? QStringLiteral("heavy")
                                                    : QStringLiteral("selection"));
    }
    void clickSound() override { events.append(QStringLiteral("click")); }
    void alertSound() override { events.append(QStringLiteral("alert")); }
    QStringList events;
};

class CountingSync : public SyncTrigger
{
public:
    void trigger() override { ++calls; }
    int calls = 0;
};

// A real store file, the pages' services with stand-ins, and products with stock.
class StockFixture : public CheckoutStore
{
protected:
    StockFixture();

    // A product with its stock (as movements) and cost.
    void product(const QString& id, const QString& name, qint64 price, std::optional<QString> barcode = std::nullopt,
                 bool tracked = true, qint64 stock = 0, bool active = true,
                 std::optional<qint64> cost = std::nullopt);
    qint64 stock(const QString& id);
    StockPageServices services();
    // Waits until the page has its product list (and the history).
    template <class Page>
    std::unique_ptr<Page> page(bool wide = true)
    {
        auto made = std::make_unique<Page>(services());
        made->setWide(wide);
        settleUntil([&] { return made->productList().loaded(); });
        return made;
    }
    bool settleUntil(const std::function<bool()>& done, int timeoutMs = 30000);
    // A wedge scanner's keys through the application's keyboard filter.
    static void wedge(const QString& code);
    // The snack bars a page showed: "message|error|action".
    static QStringList* recordSnackBars(StockPageController& page);

    std::shared_ptr<AnsweringGate> gate = std::make_shared<AnsweringGate>(true);
    std::shared_ptr<RecordingNeighbours> neighbours = std::make_shared<RecordingNeighbours>();
    std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>();
    std::shared_ptr<CountingSync> sync = std::make_shared<CountingSync>();
    std::shared_ptr<const AppLocalizations> strings;
};

} // namespace varnoq::testing
