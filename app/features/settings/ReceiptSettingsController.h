#pragma once

#include "features/auth/SheetController.h"
#include "features/settings/ReceiptSample.h"
#include "features/settings/SettingsServices.h"

#include <QByteArray>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class ReceiptPaperController;
class SheetHost;

// The receipt page: receipt logo, footer (saved 600 ms after the last key,
// and at once when the page closes), paper width, printer, automatic
// printing, test print, and the sample receipt that follows all of them.
class ReceiptSettingsController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString footer READ footer WRITE setFooter NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(bool hasPrinter READ hasPrinter NOTIFY changed)
    Q_PROPERTY(bool autoPrint READ autoPrint NOTIFY changed)
    Q_PROPERTY(QString logoDescription READ logoDescription NOTIFY changed)
    Q_PROPERTY(QString pickLabel READ pickLabel NOTIFY changed)
    Q_PROPERTY(QString removeLabel READ removeLabel NOTIFY changed)
    Q_PROPERTY(QString sampleState READ sampleState NOTIFY changed)
    Q_PROPERTY(QObject* paper READ paper CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    static constexpr int footerDelayMs = 600;
    static constexpr int sampleLimitMs = 8000;

    ReceiptSettingsController(SettingsServices services, SheetHost& host, QObject* parent = nullptr);
    ~ReceiptSettingsController() override;

    QString footer() const { return _footer; }
    // The field changed: the save waits 600 ms for the next key.
    void setFooter(const QString& text);
    int columns() const;
    bool hasPrinter() const { return !_printerAddress.isEmpty(); }
    bool autoPrint() const { return _autoPrint; }
    bool ownLogo() const;
    bool hasShopLogo() const { return !_shopLogo.isEmpty(); }
    QString logoDescription() const;
    QString pickLabel() const;
    // Empty when there is no second button.
    QString removeLabel() const;
    // "loading", "empty" or "ready".
    QString sampleState() const;
    // The history's receipt paper in render mode, drawing the sample with
    // the shown width, the stored profile and footer and the logo receipts
    // carry (or the one just picked here).
    ReceiptPaperController* paperController() const { return _paper; }
    QObject* paper() const;
    bool busy() const { return _busy; }
    const std::optional<ReceiptSample>& sample() const { return _sample; }
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void setColumns(int columns) { (void)setColumnsNow(columns); }
    QFuture<void> setColumnsNow(int columns);
    Q_INVOKABLE void setAutoPrint(bool on) { (void)setAutoPrintNow(on); }
    QFuture<void> setAutoPrintNow(bool on);
    // Runs the pending footer save now (also when the page closes).
    QFuture<void> saveFooter();
    Q_INVOKABLE void pickLogo() { (void)pickLogoNow(); }
    QFuture<void> pickLogoNow();
    Q_INVOKABLE void removeLogo() { (void)removeLogoNow(); }
    QFuture<void> removeLogoNow();
    Q_INVOKABLE void testPrint() { (void)testPrintNow(); }
    QFuture<void> testPrintNow();
    // The page closes: a footer still waiting is saved first.
    Q_INVOKABLE void close();
    // The printer chooser's controller, owned by the sheet that asks.
    Q_INVOKABLE QObject* createPrinterSheet();
    Q_INVOKABLE void openPrinter() { emit printerSheetRequested(); }
    // The tips sheet's controller, owned by the sheet that asks.
    Q_INVOKABLE QObject* createTipsSheet();
    Q_INVOKABLE void openTips() { emit tipsRequested(); }

signals:
    void changed();
    void message(const QString& text);
    void printerSheetRequested();
    void tipsRequested();

private:
    QFuture<void> loadSample();
    // The paper draws the sample again when what it shows has changed.
    void renderSample();
    void cancelFooterTimer();

    SettingsServices _services;
    SheetHost& _host;
    QVariantMap _text;
    QString _footer;
    bool _footerLoaded = false;
    int _footerTimer = 0;
    std::optional<int> _pendingColumns;
    int _storedColumns = 32;
    bool _autoPrint = true;
    QString _printerAddress;
    QString _receiptLogo;
    QString _shopLogo;
    // Set by a pick (the picked bytes) or a removal (empty): shown until the page closes.
    std::optional<QByteArray> _logoPreview;
    ReceiptPaperController* _paper = nullptr;
    std::optional<StoreProfileRow> _profile;
    std::optional<ReceiptSample> _sample;
    bool _sampleDone = false;
    bool _busy = false;
    bool _open = true;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _columnsEntry, _autoPrintEntry, _printerEntry;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _receiptLogoMeta, _shopLogoMeta;
    std::unique_ptr<LiveQuery<StoreProfileRow>> _profileQuery;
    std::unique_ptr<LiveQuery<std::vector<SaleView>>> _sales;
};

} // namespace varnoq
