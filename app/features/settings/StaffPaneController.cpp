/*
 * Shows the live staff list and puts each change behind the owner gate. Rows come only from the
 * watchStaff query, whose callback replaces _staff and emits changed, so a save never edits the
 * list itself. openForm() passes the gate, shows the form in the pane or in a sheet, and waits for
 * its answer before asking for a sync. setActiveNow() passes the same gate and writes directly.
 */
#include "features/settings/StaffPaneController.h"

#include "data/sync/FutureCoroutine.h"
#include "features/auth/SheetHost.h"
#include "features/settings/StaffFormController.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPromise>

namespace varnoq {

StaffPaneController::StaffPaneController(SettingsServices services, SheetHost& host, bool side, QObject* parent)
    : SheetController(parent), _services(std::move(services)), _host(host), _side(side),
      _text(fixedTextsOf(*_services.strings))
{
    _gate = _services.gate(_host);
    _query = _services.pin.dao().watchStaff();
    // Fresh rows clear an earlier error. A failure sets only _error, so rows() keeps returning the
    // last list; either outcome ends loading().
    _query->subscribe(this, [this](const std::vector<StaffRow>& rows) {
        _staff = rows;
        _error.clear();
        emit changed();
    });
    connect(_query.get(), &LiveQueryBase::failed, this, [this] {
        _error = _services.strings->errorGeneric();
        emit changed();
    });
}

StaffPaneController::~StaffPaneController() = default;

QVariantList StaffPaneController::rows() const
{
    QVariantList list;
    if (!_staff)
        return list;
    for (const StaffRow& row : *_staff) {
        list.append(QVariantMap{
            {"id", row.id},
            {"name", row.name},
            {"active", row.active},
            {"status", row.active ? _services.strings->staffActive() : _services.strings->staffInactive()},
        });
    }
    return list;
}

QString StaffPaneController::countText() const
{
    // Three members with one inactive give 2; before the first delivery the count is 0.
    qint64 active = 0;
    if (_staff) {
        for (const StaffRow& row : *_staff)
            active += row.active ? 1 : 0;
    }
    return _services.strings->settingsStaffCount(active);
}

QFuture<void> StaffPaneController::openForm(const QString& id)
{
    // Copied out before the first await, because a query update may replace _staff while the gate
    // is open.
    std::optional<StaffRow> member;
    if (!id.isEmpty() && _staff) {
        for (const StaffRow& row : *_staff) {
            if (row.id == id)
                member = row;
        }
        // Without this stop, an id missing from the loaded list would open the form for a new
        // member.
        if (!member)
            co_return;
    }
    const bool owner = co_await _gate->requireOwner();
    // The host may have gone while the gate was waiting, so it is asked only now.
    if (!owner || !_host.mounted())
        co_return;
    // Two calls can wait at the gate together, so this check comes after it. _form is set only in
    // side mode.
    if (_form)
        co_return;
    auto* form = new StaffFormController(_services.pin.dao(), member, _services.strings);
    connect(form, &StaffFormController::message, this, &StaffPaneController::message);
    QVariant result;
    if (_side) {
        // The form replaces the list until it is saved or left; it goes
        // with the pane when the pane is closed first.
        form->setParent(this);
        // The promise turns the closeRequested signal into a future this coroutine can await.
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        connect(form, &SheetController::closeRequested, this, [promise](const QVariant& answer) {
            // Only the first answer counts; a later close request finds the promise finished.
            if (promise->future().isFinished())
                return;
            promise->addResult(answer);
            promise->finish();
        });
        _form = form;
        emit changed();
        result = co_await promise->future();
        // Cleared and announced before the release below, so the view has let go of the form by
        // then.
        _form = nullptr;
        emit changed();
    } else {
        result = co_await _host.showSheet(QUrl(QStringLiteral("qrc:/varnoq/features/settings/qml/StaffForm.qml")), form);
    }
    _host.release(form);
    // Leaving through close() answers an empty QVariant, which reads as false and asks for no
    // sync.
    if (result.toBool() && _services.pin.triggerSync)
        _services.pin.triggerSync();
}

QFuture<void> StaffPaneController::setActiveNow(const QString& id, bool active)
{
    const bool owner = co_await _gate->requireOwner();
    if (!owner) {
        // Nothing was stored, but the user may have flipped the switch already; the signal makes
        // the view read rows() again.
        emit changed();
        co_return;
    }
    try {
        co_await _services.pin.dao().setStaffActive(id, active);
        if (_services.pin.triggerSync)
            _services.pin.triggerSync();
    } catch (...) {
        emit message(_services.strings->errorGeneric());
    }
    // The switch follows the stored value.
    emit changed();
}

} // namespace varnoq
