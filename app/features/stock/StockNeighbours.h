#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace varnoq {

// How the new-product wizard is started from the receiving and counting pages.
struct ProductWizardStart {
    std::optional<QString> initialBarcode;
    std::optional<QString> initialName;
    bool initialTracked = true;
    bool hideOpeningStock = true;
};

enum class StockScanMode { cart, count };

// What the receiving and counting pages use of the catalogue (the product
// wizard, the margin label) and of checkout (the scanner route's session). The
// pages hold this interface; the application answers with the real pieces,
// tests with stand-ins that record the calls.
class StockNeighbours
{
public:
    using Lookup = std::function<std::optional<QString>(const QString& code)>;
    using UnknownCode = std::function<QFuture<std::optional<QString>>(const QString& code)>;

    virtual ~StockNeighbours() = default;

    // Whether a product can be created from these pages (the wizard exists).
    virtual bool wizardAvailable() const = 0;
    // Opens the wizard as a page; the new product's id, or none when left.
    virtual QFuture<std::optional<QString>> openProductWizard(const ProductWizardStart& start) = 0;
    // The embedded wizard's address for the wide right pane; empty when
    // there is none.
    virtual QString wizardPaneUrl() const = 0;

    // What the page's QML answers wizard requests through (see
    // StockWizardBridge); null when the wizard is opened some other way.
    virtual QObject* wizardBridge() const { return nullptr; }

    // "Laba {profit} ({percent}%)" for a cost and a selling price.
    virtual QString marginLabel(qint64 cost, qint64 price) const = 0;

    // Whether a scan session can be opened (the scanner route; it reads
    // typed and wedge-scanned codes, not a camera).
    virtual bool scannerAvailable() const = 0;
    // The accepted codes in scan order, or none when closed without a result.
    virtual QFuture<std::optional<QStringList>> scanBarcodeSession(StockScanMode mode, Lookup lookup,
                                                                   UnknownCode onUnknownCode) = 0;
    // What the page's QML shows the scan session through (see
    // StockScanBridge); null when the session is shown some other way.
    virtual QObject* scanBridge() const { return nullptr; }
};

} // namespace varnoq
