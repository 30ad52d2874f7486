/*
 * Holds the input for one staff member, new or existing, and writes it through the DAO. The
 * setters emit changed only when a value differs. saveNow() checks the name and PIN, lets one save
 * run at a time through _saving, and closes with true. Whether _member is set decides between
 * editing and adding: the texts, whether an empty PIN passes, and the id given to saveStaff.
 */
#include "features/settings/StaffFormController.h"

#include "data/sync/FutureCoroutine.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QRegularExpression>

namespace varnoq {

// The later initialisers read _member and _strings, not the moved-from parameters, so those two
// fields must stay declared before _text, _name and _active.
StaffFormController::StaffFormController(PosDao dao, std::optional<StaffRow> member,
                                         std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent), _dao(std::move(dao)), _member(std::move(member)), _strings(std::move(strings)),
      _text(fixedTextsOf(*_strings)), _name(_member ? _member->name : QString()), _active(_member ? _member->active : true)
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
    return _member ? _strings->staffEdit() : _strings->staffAdd();
}

QString StaffFormController::pinHint() const
{
    return _member ? _strings->staffPinKeep() : _strings->staffPinNew();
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
    // "123" fails for anyone, while an empty PIN fails only for a new member.
    if ((!_pin.isEmpty() && !fourDigits.match(_pin).hasMatch()) || (_pin.isEmpty() && !_member)) {
        emit message(_strings->staffPinNew());
        co_return;
    }
    if (_saving)
        co_return;
    // No await lies between the check and this line, so a second tap cannot start another save.
    // After a success the flag stays set while the form closes.
    _saving = true;
    emit changed();
    // The arguments are made before the await (no temporaries inside it).
    std::optional<QString> id;
    if (_member)
        id = _member->id;
    // An empty field travels as no value, not as an empty PIN.
    std::optional<QString> pin;
    if (!_pin.isEmpty())
        pin = _pin;
    const bool active = _active;
    try {
        QFuture<QString> saved = _dao.saveStaff(id, name, active, pin);
        co_await saved;
        emit closeRequested(QVariant(true));
    } catch (...) {
        // The form stays open with its input.
        _saving = false;
        emit changed();
        emit message(s.errorGeneric());
    }
}

} // namespace varnoq
