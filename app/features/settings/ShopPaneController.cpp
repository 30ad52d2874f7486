/*
 * Runs the editing pane for the shop's details, its QRIS and its logo. Typed values live in the
 * pane until a save, which checks them, asks for the owner if the QRIS differs from the stored
 * one, and then writes and asks for a sync. Logo changes take a separate path and are stored at
 * once, without waiting for a save. Two live queries follow the stored logo name and shop name for
 * display and leave the typed fields alone. Failures end as a message signal, and the pane stays
 * open.
 */
#include "features/settings/ShopPaneController.h"

#include "core/LocalizedError.h"
#include "core/qris/QrisCode.h"
#include "data/images/PhotoEncoder.h"
#include "data/sync/FutureCoroutine.h"
#include "features/auth/SheetHost.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

// _text is read from _services, not from the moved-from parameter, and relies on _services being
// declared before it. The strings must be set, and the host must outlive the pane.
ShopPaneController::ShopPaneController(SettingsServices services, SheetHost& host, const StoreProfileRow& opened,
                                       QObject* parent)
    : SheetController(parent), _services(std::move(services)), _host(host), _opened(opened),
      _text(fixedTextsOf(*_services.strings)), _name(opened.name), _address(opened.address.value_or(QString())),
      _phone(opened.phone.value_or(QString())), _qris(opened.qris.value_or(QString())), _shopName(opened.name)
{
    _gate = _services.gate(_host);
    const PosDao dao = _services.pin.dao();
    _logoMeta = dao.watchMeta(QStringLiteral("shopLogo"));
    _logoMeta->subscribe(this, [this](const std::optional<QString>& name) {
        _logoName = name.value_or(QString());
        emit changed();
        (void)loadLogo(name);
    });
    _profile = dao.watchProfile();
    // Updates only the avatar's name. Writing to _name here would overwrite what the person is
    // typing.
    _profile->subscribe(this, [this](const StoreProfileRow& row) {
        _shopName = row.name;
        emit changed();
    });
}

ShopPaneController::~ShopPaneController() = default;

// Takes the name by value: the coroutine can outlast the callback whose reference it was copied
// from. A failed read shows as no picture, without a message.
QFuture<void> ShopPaneController::loadLogo(std::optional<QString> name)
{
    std::optional<QByteArray> bytes;
    try {
        if (_services.logoStore)
            bytes = co_await _services.logoStore()->bytes(name);
    } catch (...) {
    }
    _logoBytes = bytes.value_or(QByteArray());
    emit changed();
}

void ShopPaneController::set(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void ShopPaneController::setQris(const QString& v)
{
    if (_qris == v)
        return;
    _qris = v;
    _qrisError.clear();
    emit changed();
}

void ShopPaneController::clearQris()
{
    _qris.clear();
    _qrisError.clear();
    emit changed();
}

std::optional<QString> ShopPaneController::trimmedOrNone(const QString& text)
{
    const QString t = text.trimmed();
    // Text of blanks only becomes none, so an emptied field is stored as absent and not as an
    // empty string.
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QFuture<void> ShopPaneController::scanNow()
{
    const std::optional<QString> code = co_await _services.scanCode(_host);
    // A scan closed without a code leaves the typed QRIS as it was. A scanned code is not checked
    // here but in saveNow, like a typed one.
    if (code && !code->isEmpty()) {
        _qris = *code;
        _qrisError.clear();
        emit changed();
    }
}

QFuture<void> ShopPaneController::saveNow()
{
    const AppLocalizations& s = *_services.strings;
    const QString name = _name.trimmed();
    if (name.isEmpty()) {
        emit message(_services.strings->setShopNameRequired());
        co_return;
    }
    const std::optional<QString> qris = trimmedOrNone(_qris);
    // An empty QRIS passes, since that is how a stored code is removed.
    if (qris && !QrisCode::parse(*qris)) {
        _qrisError = _services.strings->setQrisInvalid();
        emit changed();
        co_return;
    }
    // Stops a second run while one is under way, for instance while the owner's PIN sheet is open.
    if (_saving)
        co_return;
    _saving = true;
    emit changed();
    try {
        const PosDao dao = _services.pin.dao();
        const std::optional<StoreProfileRow> before = co_await dao.profileOnce();
        const std::optional<QString> storedQris =
            trimmedOrNone(before.value_or(_opened).qris.value_or(QString()));
        // Both sides are trimmed and empty counts as none, so blanks typed over a missing code are
        // no change and ask for no PIN. Removing a stored code is a change and does ask.
        const bool qrisChanged = qris != storedQris;
        if (qrisChanged) {
            const bool owner = co_await _gate->requireOwner();
            if (!owner) {
                // Nothing has been written yet, so a refusal also leaves name, address and phone
                // unsaved.
                _saving = false;
                emit changed();
                co_return;
            }
        }
        // What is stored now, read after the owner's PIN (which may wait
        // long): a change made elsewhere since the pane opened stays, and
        // only the pane's own fields are written.
        const std::optional<StoreProfileRow> stored = co_await dao.profileOnce();
        const StoreProfileRow current = stored.value_or(_opened);
        // A field left as it was opened takes the value stored now. With phone "12" at opening and
        // "34" stored since, an untouched field keeps "34", a typed "56" gives "56", and a cleared
        // field gives none.
        const auto keep = [](const QString& typed, const std::optional<QString>& opened,
                             const std::optional<QString>& now) {
            return typed.trimmed() == opened.value_or(QString()).trimmed() ? now : trimmedOrNone(typed);
        };
        // The name follows the same rule but has no none case, as an empty name was refused above.
        co_await dao.saveShopDetails(name == _opened.name.trimmed() ? current.name : name,
                                     keep(_address, _opened.address, current.address),
                                     keep(_phone, _opened.phone, current.phone));
        if (qrisChanged)
            co_await dao.saveQris(qris);
        if (_services.pin.triggerSync)
            _services.pin.triggerSync();
        // _saving stays true after success, so the closing pane cannot start another save.
        emit closeRequested(QVariant(true));
    } catch (...) {
        // Input stays; the button is usable again.
        _saving = false;
        emit changed();
        emit message(localizedError(s, std::current_exception()));
    }
}

QFuture<void> ShopPaneController::pickLogoNow()
{
    // Picking and removing share this flag, so only one logo change runs at a time. It is separate
    // from _saving.
    if (_busy)
        co_return;
    _busy = true;
    emit changed();
    try {
        const std::optional<QString> path = co_await _services.pickImage();
        if (path) {
            const QByteArray bytes = readPictureFile(*path);
            co_await _services.logos()->save(LogoSlot::shop, shopLogo(bytes));
            if (_services.pin.triggerSync)
                _services.pin.triggerSync();
        }
    } catch (...) {
        // Every failure gets the same photo message, whether the file could not be read or the
        // logo could not be stored.
        emit message(_services.strings->setPhotoFailed());
    }
    // Reached after success, cancel and failure alike, because the catch above takes every
    // exception; otherwise the logo buttons would stay blocked.
    _busy = false;
    emit changed();
}

QFuture<void> ShopPaneController::removeLogoNow()
{
    if (_busy)
        co_return;
    _busy = true;
    emit changed();
    try {
        co_await _services.logos()->remove(LogoSlot::shop);
        if (_services.pin.triggerSync)
            _services.pin.triggerSync();
    } catch (...) {
        // Unlike in pickLogoNow, the message comes from the error itself, as no picked file is
        // involved.
        emit message(localizedError(*_services.strings, std::current_exception()));
    }
    _busy = false;
    emit changed();
}

} // namespace varnoq
