#pragma once

#include "features/auth/SheetController.h"
#include "features/settings/SettingsServices.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace varnoq {

class SheetHost;

// The staff pane: the live list of members (active and inactive, by name),
// the form for a new or existing member, and the active switch. On the page
// the form opens in a sheet; in the side pane of a wide window it takes the
// list's place until it is saved or left. Every change first asks for the
// owner; every saved change asks for a sync.
class StaffPaneController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(bool side READ side CONSTANT)
    Q_PROPERTY(QObject* form READ form NOTIFY changed)

public:
    StaffPaneController(SettingsServices services, SheetHost& host, bool side = false, QObject* parent = nullptr);
    ~StaffPaneController() override;

    // {id, name, active, status} in list order.
    QVariantList rows() const;
    bool loading() const { return !_staff.has_value() && _error.isEmpty(); }
    QString error() const { return _error; }
    // "{n} karyawan" of the active members.
    QString countText() const;
    QVariantMap text() const { return _text; }
    bool side() const { return _side; }
    // The form shown in the side pane, null in list mode.
    QObject* form() const { return _form; }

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
    bool _side = false;
    QPointer<QObject> _form;
    std::unique_ptr<AccessGate> _gate;
    QVariantMap _text;
    std::unique_ptr<LiveQuery<std::vector<StaffRow>>> _query;
    std::optional<std::vector<StaffRow>> _staff;
    QString _error;
};

} // namespace varnoq
