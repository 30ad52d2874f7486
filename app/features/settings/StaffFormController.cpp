#include "features/settings/StaffFormController.h"

#include "core/LocalizedError.h"
#include "data/sync/FutureCoroutine.h"
#include "features/settings/SettingsTexts.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QRegularExpression>

namespace varnoq {

StaffFormController::StaffFormController(PosDao dao, std::optional<StaffRow> member,
                                         std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent), _dao(std::move(dao)), _member(std::move(member)), _strings(std::move(strings)),
      _text(SettingsTexts::all(*_strings)), _name(_member ? _member->name : QString()), _active(_member ? _member->active : true)
{
}

void StaffFormController::setName(const QString& v)
{
    if (v == _name)
        return;
    _name = v;
    emit changed();
}

void StaffFormController::setPin(const QString& v)
{
    if (v == _pin)
        return;
    _pin = v;
    emit changed();
}

void StaffFormController::setActive(bool v)
{
    if (v == _active)
        return;
    _active = v;
    emit changed();
}

QString StaffFormController::title() const
{
    return _member ? SettingsTexts::staffEdit() : SettingsTexts::staffAdd();
}

QString StaffFormController::pinHint() const
{
    return _member ? SettingsTexts::staffPinKeep() : SettingsTexts::staffPinNew();
}

QFuture<void> StaffFormController::saveNow()
{
    const AppLocalizations& s = *_strings;
    const QString name = _name.trimmed();
    if (name.isEmpty()) {
        emit message(s.errorValidationFailed());
        co_return;
    }
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if ((!_pin.isEmpty() && !fourDigits.match(_pin).hasMatch()) || (_pin.isEmpty() && !_member)) {
        emit message(SettingsTexts::staffPinNew());
        co_return;
    }
    if (_saving)
        co_return;
    _saving = true;
    emit changed();
    try {
        co_await _dao.saveStaff(_member ? std::optional<QString>(_member->id) : std::nullopt, name, _active,
                                _pin.isEmpty() ? std::nullopt : std::optional<QString>(_pin));
        emit closeRequested(QVariant(true));
    } catch (...) {
        // The form stays open with its input.
        _saving = false;
        emit changed();
        emit message(localizedError(s, std::current_exception()));
    }
}

} // namespace varnoq
