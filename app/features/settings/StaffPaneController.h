#pragma once

#include "features/auth/SheetController.h"
#include "features/settings/SettingsServices.h"

#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace varnoq {

class SheetHost;

// The staff page: the live list of members (active and inactive, by name),
// the form for a new or existing member in a sheet, and the active switch.
// Every change first asks for the owner; every saved change asks for a sync.
class StaffPaneController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    StaffPaneController(SettingsServices services, SheetHost& host, QObject* parent = nullptr);
    ~StaffPaneController() override;

    // {id, name, active, status} in list order.
    QVariantList rows() const;
    bool loading() const { return !_staff.has_value() && _error.isEmpty(); }
    QString error() const { return _error; }
    // "{n} karyawan" of the active members.
    QString countText() const;
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void addStaff() { (void)openForm(QString()); }
    Q_INVOKABLE void edit(const QString& id) { (void)openForm(id); }
    // Empty id: a new member. Ends when the form has closed.
    QFuture<void> openForm(const QString& id);
    Q_INVOKABLE void setActive(const QString& id, bool active) { (void)setActiveNow(id, active); }
    QFuture<void> setActiveNow(const QString& id, bool active);
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();
    void message(const QString& text);

private:
    SettingsServices _services;
    SheetHost& _host;
    std::unique_ptr<AccessGate> _gate;
    QVariantMap _text;
    std::unique_ptr<LiveQuery<std::vector<StaffRow>>> _query;
    std::optional<std::vector<StaffRow>> _staff;
    QString _error;
};

} // namespace varnoq
