/*
 * Turns values followed in the container into the settings rows' texts, and runs the flows those
 * rows start. A follow callback stores its value in a member and emits changed, and the getters
 * build their text from those members when read. The flows are coroutines: they build a
 * controller, show it as a sheet, side pane or page, wait for its result, then release it to the
 * host. State can change during a wait, so flows that go on to further work test the host or
 * compare with stored values again. Erasing the data is the strictest flow: sign-in, ownership
 * check, typed confirmation, then the reset.
 */
#include "features/settings/SettingsScreenController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/LocalizedError.h"
#include "core/MoneyFormat.h"
#include "data/session/SessionApi.h"
#include "data/session/TokenStore.h"
#include "data/sync/FutureCoroutine.h"
#include "features/auth/OwnerAuth.h"
#include "features/auth/SheetHost.h"
#include "features/settings/PrinterSheetController.h"
#include "features/settings/BrandColorPaneController.h"
#include "features/settings/CashierAccessSheetController.h"
#include "features/settings/LowStockSheetController.h"
#include "features/settings/ReceiptSettingsController.h"
#include "features/settings/ShopPaneController.h"
#include "features/settings/StaffPaneController.h"
#include "features/settings/TaxPaneController.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace varnoq {

namespace {

QUrl settingsQml(const char* file)
{
    return QUrl(QStringLiteral("qrc:/varnoq/features/settings/qml/") + QString::fromLatin1(file));
}

// The till count of the store meta "usage"; 1 without a readable one.
int tillsOf(const std::optional<QString>& usage)
{
    // Absent text, malformed JSON, a non-object and a "tills" that is not a number all give 1. For
    // example, {"tills":3} gives 3, while {"tills":"3"} gives 1 because the value is a string.
    if (!usage)
        return 1;
    const QJsonDocument doc = QJsonDocument::fromJson(usage->toUtf8());
    if (!doc.isObject())
        return 1;
    const QJsonValue tills = doc.object().value(QStringLiteral("tills"));
    return tills.isDouble() ? tills.toInt() : 1;
}

} // namespace

// The services are moved into _services, so the texts must be read from the member and not from
// the parameter. This relies on _services being declared before _text in the class, since members
// are initialised in declaration order.
SettingsScreenController::SettingsScreenController(Container& container, SettingsServices services, SheetHost& host,
                                                   QObject* parent)
    : QObject(parent), _container(container), _services(std::move(services)), _host(host),
      _text(fixedTextsOf(*_services.strings))
{
    _gate = _services.gate(_host);
    container.follow<bool>(demoModeProvider, this, [this](const bool& on) {
        _demoMode = on;
        emit changed();
    });
    container.follow<AsyncValue<StoreProfileRow>>(profileProvider, this, [this](const AsyncValue<StoreProfileRow>& v) {
        _profile = v.value;
        emit changed();
    });
    container.follow<AsyncValue<std::optional<QByteArray>>>(shopLogoBytesProvider, this,
        [this](const AsyncValue<std::optional<QByteArray>>& v) {
            // Two optionals are nested here: the outer is empty while there is no loaded value,
            // the inner when the shop has no logo. Both end as an empty byte array, so readers
            // need one test.
            _shopLogo = v.value && *v.value ? **v.value : QByteArray();
            emit changed();
        });
    container.follow<QColor>(brandColorProvider, this, [this](const QColor& c) {
        _brandColor = c;
        emit changed();
    });
    container.follow<AsyncValue<std::optional<AuthUser>>>(accountProvider, this,
        [this](const AsyncValue<std::optional<AuthUser>>& v) {
            _account = v.value ? *v.value : std::nullopt;
            emit changed();
        });
    container.follow<AsyncValue<std::vector<StaffRow>>>(staffProvider, this,
        [this](const AsyncValue<std::vector<StaffRow>>& v) {
            // The count is cleared first so that a list without a value does not leave the old
            // number behind. Inactive staff are left out: three rows with one inactive give 2.
            _activeStaff.reset();
            if (v.value) {
                qint64 n = 0;
                for (const StaffRow& row : *v.value)
                    n += row.active ? 1 : 0;
                _activeStaff = n;
            }
            emit changed();
        });
    // A new dao brings a new query on "usage". Replacing _usage drops the query on the former dao,
    // and the count goes back to 1 until the new one reports, so a former store's tills are not
    // shown.
    container.follow<PosDao>(daoProvider, this, [this](const PosDao& dao) {
        _tills = 1;
        _usage = dao.watchMeta(QStringLiteral("usage"));
        _usage->subscribe(this, [this](const std::optional<QString>& text) {
            _tills = tillsOf(text);
            emit changed();
        });
    });
    container.follow<AsyncValue<std::optional<OwnerLockRow>>>(ownerLockProvider, this,
        [this](const AsyncValue<std::optional<OwnerLockRow>>& v) {
            // An empty _ownerLock can mean "not loaded" or "loaded, no lock set". This flag keeps
            // the two apart, and ownerPinRow depends on it.
            _ownerLockLoaded = v.value.has_value();
            _ownerLock = v.value ? *v.value : std::nullopt;
            emit changed();
        });
    container.follow<AsyncValue<CashierAccess>>(cashierAccessProvider, this, [this](const AsyncValue<CashierAccess>& v) {
        _granted = v.value ? v.value->count() : 0;
        emit changed();
    });
    container.follow<AsyncValue<int>>(lowStockThresholdProvider, this, [this](const AsyncValue<int>& v) {
        // The fallback of 5 matches the member's initial value, so the row reads the same before
        // loading and without a value. The receipt columns below do likewise with 32.
        _threshold = v.valueOr(5);
        emit changed();
    });
    container.follow<AsyncValue<std::optional<QString>>>(printerNameProvider, this,
        [this](const AsyncValue<std::optional<QString>>& v) {
            _printerName = v.value && *v.value ? **v.value : QString();
            emit changed();
        });
    container.follow<AsyncValue<std::optional<QString>>>(printerAddressProvider, this,
        [this](const AsyncValue<std::optional<QString>>& v) {
            _printerAddress = v.value && *v.value ? **v.value : QString();
            emit changed();
        });
    container.follow<AsyncValue<int>>(receiptColumnsProvider, this, [this](const AsyncValue<int>& v) {
        _columns = v.valueOr(32);
        emit changed();
    });
}

// A reset may still be waiting for its typed confirmation. It is given an empty answer, which
// resetDataNow treats as a refusal, so the wait ends without erasing anything.
SettingsScreenController::~SettingsScreenController()
{
    if (_confirm) {
        _confirm->addResult(std::nullopt);
        _confirm->finish();
    }
}

// A blank name counts as missing and shows "-". The trim is for the test alone: a usable name is
// returned with its spaces as stored.
QString SettingsScreenController::shopName() const
{
    return _profile && !_profile->name.trimmed().isEmpty() ? _profile->name : QStringLiteral("-");
}

// Joins the address and phone that are not blank, address first. With just a phone the result is
// that phone without a separator; with neither, or without a profile, it is the "incomplete" text
// that shopIncomplete looks for.
QString SettingsScreenController::shopDetails() const
{
    if (!_profile)
        return _services.strings->setShopIncomplete();
    QStringList parts;
    for (const auto& part : {_profile->address, _profile->phone}) {
        if (part && !part->trimmed().isEmpty())
            parts.append(*part);
    }
    return parts.isEmpty() ? _services.strings->setShopIncomplete() : parts.join(QStringLiteral(" · "));
}

// Compares with the fallback text instead of testing the fields again, so shopDetails must keep
// returning exactly that string when nothing is filled in. One of address or phone is enough to
// count as complete, and the name plays no part.
bool SettingsScreenController::shopIncomplete() const
{
    return shopDetails() == _services.strings->setShopIncomplete();
}

QString SettingsScreenController::currencyLabel() const
{
    return MoneyFormat::active().label();
}

QString SettingsScreenController::email() const
{
    return _account && _account->email ? *_account->email : QStringLiteral("-");
}

bool SettingsScreenController::emailVerified() const
{
    return _account && _account->emailVerifiedAt.has_value();
}

QString SettingsScreenController::phone() const
{
    return _account && _account->phone ? *_account->phone : QString();
}

bool SettingsScreenController::phoneVerified() const
{
    return _account && _account->phoneVerifiedAt.has_value();
}

QString SettingsScreenController::phoneText() const
{
    if (phone().isEmpty())
        return QStringLiteral("-");
    const AppLocalizations& s = *_services.strings;
    return phone() + QStringLiteral(" · ") + (phoneVerified() ? s.setPhoneVerified() : s.setPhoneUnverified());
}

// Tapping starts verification, so it needs a number that exists and is not yet verified.
bool SettingsScreenController::phoneTappable() const
{
    return !phone().isEmpty() && !phoneVerified();
}

QString SettingsScreenController::staffText() const
{
    return _services.strings->settingsStaffCount(_activeStaff.value_or(0));
}

QString SettingsScreenController::tillsText() const
{
    return _services.strings->tillsActiveCount(_tills);
}

QString SettingsScreenController::cashierAccessText() const
{
    return _services.strings->cashierAccessSummary(_granted, 7);
}

// A rate of 0 means tax is off, and the inclusive flag is then ignored. Otherwise the rate is
// followed by whether prices already include the tax or have it added.
QString SettingsScreenController::taxText() const
{
    if (!_profile || _profile->taxRateBp == 0)
        return _services.strings->setTaxOff();
    return MoneyFormat::active().rateText(_profile->taxRateBp) + QStringLiteral("% · ")
        + (_profile->taxInclusive ? _services.strings->setTaxIncluded() : _services.strings->setTaxAdded());
}

QString SettingsScreenController::lowStockText() const
{
    return _services.strings->settingsLowStockValue(_threshold);
}

QString SettingsScreenController::printerTitle() const
{
    return _printerName.isEmpty() ? _services.strings->setNoPrinter() : _printerName;
}

// Tested apart from the name in printerTitle, so a printer with an address but no name shows the
// "no printer" title above its address.
QString SettingsScreenController::printerSubtitle() const
{
    return _printerAddress.isEmpty() ? _services.strings->setPrinterHint() : _printerAddress;
}

// 48 columns select the 80 text; 32 and any other width fall back to the 58 text.
QString SettingsScreenController::receiptSubtitle() const
{
    return _columns == 48 ? _services.strings->setPaper80() : _services.strings->setPaper58();
}

// Gives one future for several ways a surface can end: the controller's own result, its
// destruction, or sidePaneClosed. The promise sits in a shared pointer because the finishing
// lambda is copied into two connections and _closing, and a QPromise cannot be copied.
QFuture<QVariant> SettingsScreenController::closedWith(SheetController* controller)
{
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    QFuture<QVariant> closed = promise->future();
    auto done = std::make_shared<bool>(false);
    auto finish = [promise, done](const QVariant& result) {
        // The first ending wins. If a pane sends its result and is then destroyed, the later empty
        // result stops here and the caller keeps the real one. The flag is shared so that all
        // copies of the lambda see it.
        if (std::exchange(*done, true))
            return;
        promise->addResult(result);
        promise->finish();
    };
    connect(controller, &SheetController::closeRequested, this, finish);
    // By now the controller is being destroyed, so its pointer serves just as the key to remove
    // from _closing. Without the removal, a later object at the same address could meet a stale
    // entry.
    connect(controller, &QObject::destroyed, this, [this, controller, finish] {
        _closing.remove(controller);
        finish(QVariant());
    });
    _closing.insert(controller, [finish] { finish(QVariant()); });
    return closed;
}

QFuture<QVariant> SettingsScreenController::showPage(const QUrl& url, SheetController* page)
{
    // The connections are made before the signal goes out, so a page that closes while the signal
    // is being handled still ends the future.
    QFuture<QVariant> closed = closedWith(page);
    emit pageShown(url, page);
    return closed;
}

QFuture<QVariant> SettingsScreenController::showPane(const QUrl& url, SheetController* pane)
{
    // The width is read once, when the pane opens. Resizing the window later does not move an open
    // pane between sheet and side pane.
    if (!_wide)
        return _host.showSheet(url, pane);
    QFuture<QVariant> closed = closedWith(pane);
    emit sidePaneShown(url, pane);
    return closed;
}

void SettingsScreenController::sidePaneClosed(QObject* pane)
{
    // take removes the entry before it is run, so a second report for the same pane does nothing.
    // An unknown pane yields an empty function, which the test skips.
    if (const auto finish = _closing.take(pane))
        finish();
}

void SettingsScreenController::setWide(bool wide)
{
    if (wide == _wide)
        return;
    _wide = wide;
    emit wideChanged();
}

// Flows may finish after the screen has gone, so messages are dropped once the host is no longer
// mounted.
void SettingsScreenController::say(const QString& text)
{
    if (_host.mounted())
        emit message(text);
}

QFuture<void> SettingsScreenController::openShopSettings()
{
    if (!_profile)
        co_return;
    auto* pane = new ShopPaneController(_services, _host, *_profile);
    connect(pane, &ShopPaneController::message, this, &SettingsScreenController::say);
    co_await showPane(settingsQml("ShopPane.qml"), pane);
    _host.release(pane);
}

QFuture<void> SettingsScreenController::openBrandColorSettings()
{
    // A colour that has not loaded is passed as nullopt, so the pane opens without waiting for it.
    const auto& hex = _container.read(brandColorHexProvider);
    auto* pane = new BrandColorPaneController(_services.system(), hex.value ? *hex.value : std::nullopt,
                                              _services.strings);
    co_await showPane(settingsQml("BrandColorPane.qml"), pane);
    _host.release(pane);
}

QFuture<void> SettingsScreenController::openTaxSettings()
{
    const bool owner = co_await _gate->requireOwner();
    // The owner check suspends, and meanwhile the screen may have gone or the profile may have
    // been cleared. Both are tested again before the profile is dereferenced.
    if (!owner || !_host.mounted() || !_profile)
        co_return;
    auto* pane = new TaxPaneController(_profile->taxRateBp, _profile->taxInclusive, _services.strings);
    const QVariant result = co_await showPane(settingsQml("TaxPane.qml"), pane);
    _host.release(pane);
    // An invalid result means the pane closed without an answer. It must be caught here, because
    // the conversions below would turn it into a rate of 0 and a false flag.
    if (!result.isValid() || !_host.mounted())
        co_return;
    const QVariantMap answer = result.toMap();
    const qint64 rate = answer.value(QStringLiteral("rate")).toLongLong();
    const bool inclusive = answer.value(QStringLiteral("inclusive")).toBool();
    try {
        const PosDao dao = _services.pin.dao();
        // The rest of the profile as stored now, not as it was when the pane opened.
        const std::optional<StoreProfileRow> stored = co_await dao.profileOnce();
        // An answer equal to the stored tax ends the flow without a write or a sync. With 1000 and
        // inclusive stored, answering 1000 and inclusive stops here; changing either one goes on
        // to save.
        if (!stored || (stored->taxRateBp == rate && stored->taxInclusive == inclusive))
            co_return;
        ProfileUpdate update;
        update.name = stored->name;
        update.address = stored->address;
        update.phone = stored->phone;
        update.footer = stored->footer;
        update.currency = stored->currency;
        update.taxRateBp = rate;
        update.taxInclusive = inclusive;
        co_await dao.saveProfile(update);
        // Sync is an optional callback and is asked for after the save has finished, so it does
        // not run ahead of the new profile.
        if (_services.pin.triggerSync)
            _services.pin.triggerSync();
    } catch (...) {
        say(localizedError(*_services.strings, std::current_exception()));
    }
}

QFuture<void> SettingsScreenController::openStaffPage()
{
    // Wide: a side pane whose form replaces its list; else a page whose form is a sheet.
    auto* pane = new StaffPaneController(_services, _host, _wide);
    connect(pane, &StaffPaneController::message, this, &SettingsScreenController::say);
    if (_wide)
        co_await showPane(settingsQml("StaffScreen.qml"), pane);
    else
        co_await showPage(settingsQml("StaffScreen.qml"), pane);
    _host.release(pane);
}

QFuture<void> SettingsScreenController::ownerPinRow()
{
    // Until the lock has loaded, a missing lock proves nothing. Going on would offer first-time
    // setup to an owner who already has a PIN.
    if (!_ownerLockLoaded)
        co_return;
    if (!_ownerLock) {
        (void)co_await _services.ownerPinSetup(_host, false, std::nullopt);
        co_return;
    }
    // The name is copied before the wait because the follow callback may replace or clear
    // _ownerLock while the unlock sheet is open.
    const QString ownerName = _ownerLock->ownerName;
    const std::optional<bool> unlocked = co_await _services.ownerLockSheet(_host);
    if (unlocked.value_or(false) && _host.mounted())
        (void)co_await _services.ownerPinSetup(_host, true, ownerName);
}

QFuture<void> SettingsScreenController::cashierAccessRow()
{
    const bool owner = co_await _gate->requireOwner();
    if (!owner || !_host.mounted())
        co_return;
    auto* sheet = new CashierAccessSheetController(_services.pin.dao(), _services.strings);
    connect(sheet, &CashierAccessSheetController::message, this, &SettingsScreenController::say);
    co_await showPane(settingsQml("CashierAccessSheet.qml"), sheet);
    _host.release(sheet);
}

QFuture<void> SettingsScreenController::showLowStockSheet()
{
    // Keeps the threshold the sheet opened with, since _threshold can change during the wait. The
    // answer is compared with what the user saw.
    const int current = _threshold;
    auto* sheet = new LowStockSheetController(current, _services.strings);
    const QVariant result = co_await _host.showSheet(settingsQml("LowStockSheet.qml"), sheet);
    _host.release(sheet);
    // A dismissed sheet gives an invalid result, whose toInt is 0. Without the validity test, a
    // dismissal at threshold 5 would be saved as 0.
    if (!result.isValid() || result.toInt() == current)
        co_return;
    try {
        co_await _services.pin.dao().writeMeta(QStringLiteral("lowStockThreshold"), QString::number(result.toInt()));
    } catch (...) {
        say(_services.strings->errorGeneric());
    }
}

QFuture<void> SettingsScreenController::openReceiptSettings()
{
    auto* page = new ReceiptSettingsController(_services, _host);
    co_await showPage(settingsQml("ReceiptSettingsScreen.qml"), page);
    _host.release(page);
}

QFuture<std::optional<bool>> SettingsScreenController::askResetConfirm()
{
    // One question can be open at a time. An earlier one still waiting is ended with an empty
    // answer before its promise is replaced, or its flow would lose the answer it waits for.
    if (_confirm) {
        _confirm->addResult(std::nullopt);
        _confirm->finish();
    }
    _confirm = std::make_shared<QPromise<std::optional<bool>>>();
    _confirm->start();
    // The future is taken before the signal, because a handler that answers at once makes
    // answerReset clear _confirm.
    QFuture<std::optional<bool>> answer = _confirm->future();
    emit resetConfirmRequested(QVariantMap{
        {"title", _services.strings->setReset()},
        {"body", _services.strings->setResetBody()},
        {"fieldLabel", _services.strings->setResetField()},
        {"requiredWord", QStringLiteral("HAPUS")},
        {"confirmLabel", _services.strings->setResetConfirm()},
    });
    return answer;
}

void SettingsScreenController::answerReset(const QVariant& answer)
{
    if (!_confirm)
        return;
    // _confirm is emptied before the answer is delivered, so a repeated answer finds nothing to
    // finish. An invalid or null answer becomes nullopt, distinct from false, though the reset
    // goes ahead on neither.
    auto promise = std::exchange(_confirm, nullptr);
    promise->addResult(answer.isValid() && !answer.isNull() ? std::optional<bool>(answer.toBool()) : std::nullopt);
    promise->finish();
}

QFuture<void> SettingsScreenController::resetDataNow()
{
    if (_resetting)
        co_return;
    const AppLocalizations& s = *_services.strings;
    const PosDao dao = _services.pin.dao();
    TokenStore& tokens = _services.pin.signIn.tokenStore();
    std::optional<QString> previousToken;
    try {
        // Read before the sign-in below, which may replace the stored owner token. A refused reset
        // needs the earlier one to put back.
        previousToken = co_await tokens.readOwnerToken();
    } catch (...) {
    }
    const std::optional<QString> signedIn = co_await _services.ownerSignIn(_host);
    if (!signedIn || !_host.mounted())
        co_return;
    // Only the owner of this store may erase it: a store bound to the cloud
    // must be listed as the signed-in account's own.
    // A store id that cannot be read leaves the owner unknown: nothing is
    // erased.
    std::optional<QString> storeId;
    QString refusal;
    try {
        storeId = co_await dao.readMeta(QStringLiteral("storeId"));
    } catch (...) {
        refusal = localizedError(s, std::current_exception());
    }
    // An empty refusal means no objection so far. A failed id read skips this lookup, and a failed
    // lookup sets a refusal too, so an error does not pass for ownership. Without a store id there
    // is no account list to match.
    if (refusal.isEmpty() && storeId && !storeId->isEmpty()) {
        try {
            const std::vector<AccountStore> stores =
                co_await _services.accountStores(*signedIn);
            bool owner = false;
            // Both parts must match in the same entry: this store listed with another role, or
            // another store with the role "owner", does not count.
            for (const AccountStore& store : stores)
                owner = owner || (store.id == *storeId && store.role == QStringLiteral("owner"));
            if (!owner)
                refusal = _services.strings->setResetNotOwner();
        } catch (...) {
            refusal = localizedError(s, std::current_exception());
        }
    }
    if (!refusal.isEmpty()) {
        // The other account's sign-in is not kept.
        try {
            // Puts the token state back as it was read: the earlier token is written again, or the
            // new one is deleted if there was none. accountChanged is called afterwards, so its
            // listeners meet the restored state.
            if (previousToken)
                co_await tokens.writeOwnerToken(*previousToken);
            else
                co_await tokens.deleteOwnerToken();
        } catch (...) {
        }
        if (_services.pin.signIn.accountChanged)
            _services.pin.signIn.accountChanged();
        say(refusal);
        co_return;
    }
    const std::optional<bool> confirmed = co_await askResetConfirm();
    if (!confirmed.value_or(false) || !_host.mounted())
        co_return;
    // Set once the user has confirmed, and cleared after success and failure alike. In between,
    // another call to resetDataNow returns at once.
    _resetting = true;
    emit changed();
    // Release this till on the server, best effort.
    if (storeId && !storeId->isEmpty()) {
        // Without a stored till token the server is not called. An exception from reading or
        // releasing is swallowed, so being offline does not block the local reset.
        try {
            const std::optional<QString> tillToken = co_await tokens.readStoreToken(*storeId);
            if (tillToken)
                co_await _services.releaseTill(*tillToken);
        } catch (...) {
        }
    }
    try {
        co_await _services.resetTerminal();
        say(_services.strings->setResetDone());
    } catch (...) {
        say(localizedError(s, std::current_exception()));
    }
    _resetting = false;
    emit changed();
}

void SettingsScreenController::phoneVerificationDone(const QVariant& verified)
{
    // A sheet closed without an answer gives an invalid value, which reads as false, so neither
    // the refresh nor the message happens.
    if (!verified.toBool() || !_host.mounted())
        return;
    // Makes the provider produce the account afresh, so the followed account can pick up the new
    // verified state.
    _container.invalidate(accountProvider);
    say(_services.strings->setPhoneDone());
}

// The controller is created without a parent, so the caller must take ownership. The spooler in
// the receipt sources must not be null, as it is passed by reference.
QObject* SettingsScreenController::createPrinterSheet()
{
    const ReceiptSources sources = _services.receipts();
    return new PrinterSheetController(sources.system, *sources.spooler, _services.strings);
}

} // namespace varnoq
