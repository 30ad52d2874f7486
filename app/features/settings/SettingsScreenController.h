#pragma once

#include "data/session/AuthUser.h"
#include "features/settings/SettingsServices.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class Container;
class SheetHost;

// The settings tab: every row's text from the container's live values, and
// what each row opens. Panes and sheets open through the screen's sheet
// host; pages that other areas build ("TillsPage", "CatalogueImport",
// "PhoneVerificationSheet") are asked of the QML by name.
class SettingsScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool demoMode READ demoMode NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    Q_PROPERTY(QString shopDetails READ shopDetails NOTIFY changed)
    Q_PROPERTY(bool shopIncomplete READ shopIncomplete NOTIFY changed)
    Q_PROPERTY(QByteArray shopLogo READ shopLogo NOTIFY changed)
    Q_PROPERTY(QString currencyLabel READ currencyLabel NOTIFY changed)
    Q_PROPERTY(QColor brandColor READ brandColor NOTIFY changed)
    Q_PROPERTY(bool accountShown READ accountShown NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(bool emailVerified READ emailVerified NOTIFY changed)
    Q_PROPERTY(QString phoneText READ phoneText NOTIFY changed)
    Q_PROPERTY(bool phoneVerified READ phoneVerified NOTIFY changed)
    Q_PROPERTY(bool phoneTappable READ phoneTappable NOTIFY changed)
    Q_PROPERTY(QString staffText READ staffText NOTIFY changed)
    Q_PROPERTY(QString tillsText READ tillsText NOTIFY changed)
    Q_PROPERTY(bool ownerLockLoaded READ ownerLockLoaded NOTIFY changed)
    Q_PROPERTY(bool hasOwnerLock READ hasOwnerLock NOTIFY changed)
    Q_PROPERTY(QString cashierAccessText READ cashierAccessText NOTIFY changed)
    Q_PROPERTY(QString taxText READ taxText NOTIFY changed)
    Q_PROPERTY(QString lowStockText READ lowStockText NOTIFY changed)
    Q_PROPERTY(QString printerTitle READ printerTitle NOTIFY changed)
    Q_PROPERTY(QString printerSubtitle READ printerSubtitle NOTIFY changed)
    Q_PROPERTY(QString receiptSubtitle READ receiptSubtitle NOTIFY changed)
    Q_PROPERTY(bool resetting READ resetting NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged)

public:
    SettingsScreenController(Container& container, SettingsServices services, SheetHost& host,
                             QObject* parent = nullptr);
    ~SettingsScreenController() override;

    bool demoMode() const { return _demoMode; }
    QString shopName() const;
    QString shopDetails() const;
    bool shopIncomplete() const;
    QByteArray shopLogo() const { return _shopLogo; }
    QString currencyLabel() const;
    QColor brandColor() const { return _brandColor; }
    bool accountShown() const { return !_demoMode && _account.has_value(); }
    QString email() const;
    bool emailVerified() const;
    QString phoneText() const;
    bool phoneVerified() const;
    bool phoneTappable() const;
    QString staffText() const;
    QString tillsText() const;
    bool ownerLockLoaded() const { return _ownerLockLoaded; }
    bool hasOwnerLock() const { return _ownerLock.has_value(); }
    QString cashierAccessText() const;
    QString taxText() const;
    QString lowStockText() const;
    QString printerTitle() const;
    QString printerSubtitle() const;
    QString receiptSubtitle() const;
    bool resetting() const { return _resetting; }
    QVariantMap text() const { return _text; }
    // The window is wide (1024 px and more): the shop, colour, tax, cashier
    // access and staff panes open as side panes, else as sheets (staff: a page).
    bool wide() const { return _wide; }
    void setWide(bool wide);

    // What the rows call; each future ends when the flow is over.
    Q_INVOKABLE void openShop() { (void)openShopSettings(); }
    QFuture<void> openShopSettings();
    Q_INVOKABLE void openBrandColor() { (void)openBrandColorSettings(); }
    QFuture<void> openBrandColorSettings();
    Q_INVOKABLE void openTax() { (void)openTaxSettings(); }
    QFuture<void> openTaxSettings();
    Q_INVOKABLE void openStaff() { (void)openStaffPage(); }
    QFuture<void> openStaffPage();
    Q_INVOKABLE void ownerPin() { (void)ownerPinRow(); }
    QFuture<void> ownerPinRow();
    Q_INVOKABLE void cashierAccess() { (void)cashierAccessRow(); }
    QFuture<void> cashierAccessRow();
    Q_INVOKABLE void lowStock() { (void)showLowStockSheet(); }
    QFuture<void> showLowStockSheet();
    Q_INVOKABLE void openReceipt() { (void)openReceiptSettings(); }
    QFuture<void> openReceiptSettings();
    Q_INVOKABLE void resetData() { (void)resetDataNow(); }
    QFuture<void> resetDataNow();
    // The typed confirmation's answer (true, false, or nothing when dismissed).
    Q_INVOKABLE void answerReset(const QVariant& answer);
    Q_INVOKABLE void verifyPhone() { emit phoneVerificationRequested(phone()); }
    // The phone verification sheet's answer.
    Q_INVOKABLE void phoneVerificationDone(const QVariant& verified);
    // The printer chooser's controller, owned by the sheet that asks.
    Q_INVOKABLE QObject* createPrinterSheet();
    Q_INVOKABLE void openPrinter() { emit printerSheetRequested(); }
    Q_INVOKABLE void importProducts() { emit pageRequested(QStringLiteral("CatalogueImport")); }
    Q_INVOKABLE void openTills() { emit pageRequested(QStringLiteral("TillsPage")); }
    // The side pane showing that controller has closed (by its content, the
    // barrier or Escape).
    Q_INVOKABLE void sidePaneClosed(QObject* pane);

signals:
    void changed();
    void message(const QString& text);
    // The QML shows the typed confirmation and answers with answerReset.
    void resetConfirmRequested(const QVariantMap& texts);
    void phoneVerificationRequested(const QString& phone);
    void printerSheetRequested();
    // A page another area registers by name.
    void pageRequested(const QString& name);
    // One of this area's full pages (receipt, staff) over the screen; it
    // goes when its controller asks to close.
    void pageShown(const QUrl& url, QObject* controller);
    // A pane at the right of a wide window; the QML answers sidePaneClosed.
    void sidePaneShown(const QUrl& url, QObject* controller);
    void wideChanged();

private:
    QString phone() const;
    QFuture<QVariant> showPage(const QUrl& url, SheetController* page);
    // A side pane on a wide window, else a bottom sheet.
    QFuture<QVariant> showPane(const QUrl& url, SheetController* pane);
    // The future ends with the controller's result, or none when the
    // surface goes without one.
    QFuture<QVariant> closedWith(SheetController* controller);
    void say(const QString& text);
    QFuture<std::optional<bool>> askResetConfirm();

    Container& _container;
    SettingsServices _services;
    SheetHost& _host;
    std::unique_ptr<AccessGate> _gate;
    QVariantMap _text;
    bool _demoMode = false;
    std::optional<StoreProfileRow> _profile;
    QByteArray _shopLogo;
    QColor _brandColor;
    std::optional<AuthUser> _account;
    std::optional<qint64> _activeStaff;
    int _tills = 1;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _usage;
    bool _ownerLockLoaded = false;
    std::optional<OwnerLockRow> _ownerLock;
    int _granted = 0;
    int _threshold = 5;
    QString _printerName;
    QString _printerAddress;
    int _columns = 32;
    bool _resetting = false;
    bool _wide = false;
    // How each open pane or page ends with no result when it goes.
    QHash<QObject*, std::function<void()>> _closing;
    std::shared_ptr<QPromise<std::optional<bool>>> _confirm;
};

} // namespace varnoq
