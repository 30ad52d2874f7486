#pragma once

#include "data/db/PosDao.h"
#include "features/auth/SheetController.h"
#include "features/settings/SettingsServices.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class SheetHost;

// The shop pane: name, address, phone and the static QRIS, plus the shop
// logo field. Saving reads the stored profile afresh and changes only what
// was edited here; a new QRIS needs the owner (a cashier's change would
// send every QRIS payment elsewhere).
class ShopPaneController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(int maxNameLength READ maxNameLength CONSTANT)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString qris READ qris WRITE setQris NOTIFY changed)
    Q_PROPERTY(QString qrisError READ qrisError NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY changed)
    Q_PROPERTY(QString logoName READ logoName NOTIFY changed)
    Q_PROPERTY(QByteArray logoBytes READ logoBytes NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    ShopPaneController(SettingsServices services, SheetHost& host, const StoreProfileRow& opened,
                       QObject* parent = nullptr);
    ~ShopPaneController() override;

    // A shop name fits a receipt line or two; what goes beyond is cut.
    static constexpr int kMaxNameLength = 60;
    int maxNameLength() const { return kMaxNameLength; }
    QString name() const { return _name; }
    void setName(const QString& v) { set(_name, v.left(kMaxNameLength)); }
    QString address() const { return _address; }
    void setAddress(const QString& v) { set(_address, v); }
    QString phone() const { return _phone; }
    void setPhone(const QString& v) { set(_phone, v); }
    QString qris() const { return _qris; }
    // Editing the QRIS clears its error.
    void setQris(const QString& v);
    QString qrisError() const { return _qrisError; }
    bool saving() const { return _saving; }
    bool busy() const { return _busy; }
    bool hasLogo() const { return !_logoName.isEmpty(); }
    // The stored shop logo's file name (the avatar's picture).
    QString logoName() const { return _logoName; }
    // The live profile's name, for the avatar.
    QString shopName() const { return _shopName; }
    QByteArray logoBytes() const { return _logoBytes; }
    QVariantMap text() const { return _text; }

    // "Simpan"; the future ends when the run is over (closed or refused).
    Q_INVOKABLE void save() { (void)saveNow(); }
    QFuture<void> saveNow();
    Q_INVOKABLE void clearQris();
    Q_INVOKABLE void scan() { (void)scanNow(); }
    QFuture<void> scanNow();
    Q_INVOKABLE void pickLogo() { (void)pickLogoNow(); }
    QFuture<void> pickLogoNow();
    Q_INVOKABLE void removeLogo() { (void)removeLogoNow(); }
    QFuture<void> removeLogoNow();
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();
    void message(const QString& text);

private:
    void set(QString& field, const QString& value);
    QFuture<void> loadLogo(std::optional<QString> name);
    static std::optional<QString> trimmedOrNone(const QString& text);

    SettingsServices _services;
    SheetHost& _host;
    std::unique_ptr<AccessGate> _gate;
    StoreProfileRow _opened;
    QVariantMap _text;
    QString _name, _address, _phone, _qris;
    QString _qrisError;
    bool _saving = false;
    bool _busy = false;
    QString _logoName;
    QString _shopName;
    QByteArray _logoBytes;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _logoMeta;
    std::unique_ptr<LiveQuery<StoreProfileRow>> _profile;
};

} // namespace varnoq
