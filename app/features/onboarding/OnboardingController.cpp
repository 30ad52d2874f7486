/*
 * Drives first-time setup as a small state machine: welcome, account, then either a new shop or a
 * choice among existing stores. Each user action starts a coroutine whose future is kept in
 * _lastRun. Network work goes through run, which owns the busy flag and the error text, and a
 * successful step ends in go, which changes the step and resets what belonged to the old one. The
 * account step also owns a sign-in form, whose main action is passed on to the footer until the
 * account is known; then a retry of the store lookup takes its place.
 */
#include "features/onboarding/OnboardingController.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/LocaleTag.h"
#include "core/TillNames.h"
#include "data/demo/DemoSessionController.h"
#include "data/sync/FutureCoroutine.h"
#include "features/onboarding/OnboardingErrorText.h"
#include "features/onboarding/OnboardingSetupError.h"
#include "features/onboarding/OnboardingStorePath.h"
#include "features/shell/ShellStrings.h"

#include <QVariantMap>

namespace varnoq {

// _lastRun starts as a finished future, so it can be waited on before any action has been started.
OnboardingController::OnboardingController(Container& container, SignInServices signIn,
    std::function<QFuture<bool>()> openPasswordReset, QObject* parent)
    : QObject(parent)
    , _container(container)
    , _signIn(std::move(signIn))
    , _openPasswordReset(std::move(openPasswordReset))
    , _primary(new AuthPrimaryActionHolder(this))
    , _lastRun(QtFuture::makeReadyFuture())
{
}

OnboardingController::~OnboardingController() = default;

QString OnboardingController::stepName() const
{
    switch (_step) {
    case OnboardingStep::welcome:
        return QStringLiteral("welcome");
    case OnboardingStep::account:
        return QStringLiteral("account");
    case OnboardingStep::shop:
        return QStringLiteral("shop");
    case OnboardingStep::gate:
        return QStringLiteral("gate");
    }
    // The switch has no default, so the compiler can warn when a new step is not handled.
    return QString();
}

void OnboardingController::setShopName(const QString& text)
{
    // Unchanged text ends here, so a field bound in both directions does not signal back and
    // forth.
    if (text == _shopName)
        return;
    _shopName = text;
    emit shopNameChanged();
}

// Shop and gate both count as step 2: they are alternatives after the account step, and a user
// passes through one of them.
int OnboardingController::progressStep() const
{
    switch (_step) {
    case OnboardingStep::welcome:
        return 0;
    case OnboardingStep::account:
        return 1;
    default:
        return 2;
    }
}

QString OnboardingController::progressText() const
{
    if (progressStep() == 0)
        return QString();
    return appStrings()->onboardingStepProgress(progressStep(), progressTotal());
}

QVariantList OnboardingController::joinableStoresModel() const
{
    const auto strings = appStrings();
    QVariantList out;
    for (const AccountStore& store : _joinableStores) {
        // Any mode other than fnb is shown as retail. The subtitle joins mode and currency, so a
        // retail store in IDR ends in "· IDR".
        const QString mode = store.businessMode == QLatin1String("fnb") ? strings->onboardingModeFnb()
                                                                         : strings->onboardingModeRetail();
        out.append(QVariantMap {
            {QStringLiteral("id"), store.id},
            {QStringLiteral("name"), store.name},
            {QStringLiteral("subtitle"), mode + QStringLiteral(" · ") + store.currency},
            {QStringLiteral("selected"), _selectedStoreId && *_selectedStoreId == store.id},
        });
    }
    return out;
}

// Built on first use and then reused, so the setup calls of one controller share the same object.
OnboardingStoreSetup& OnboardingController::setup()
{
    if (!_setup)
        _setup.emplace(_container);
    return *_setup;
}

// --- Running a network step -------------------------------------------------

QFuture<void> OnboardingController::run(std::function<QFuture<void>()> action)
{
    // Busy is raised and the old error cleared before the action starts. At the end the error is
    // set before the one signal that also lowers busy, so listeners see both together. A failure
    // of the action does not leave this coroutine: callers find it in _error and need no catch of
    // their own.
    _busy = true;
    _error.reset();
    emit changed();
    try {
        // Called inside the try, so an action that throws before it returns a future is handled
        // like one whose future fails.
        const QFuture<void> work = action();
        co_await work;
    } catch (...) {
        _error = onboardingErrorText(std::current_exception());
    }
    _busy = false;
    emit changed();
}

// Returns the known reference or reads it from the system database. It does not store what it
// read; callers put it in _tillRef themselves.
QFuture<QString> OnboardingController::ensureTillRef()
{
    if (_tillRef)
        co_return *_tillRef;
    const QFuture<QString> read = _container.read(systemDaoProvider).tillRef();
    const QString ref = co_await read;
    co_return ref;
}

// A name of spaces alone counts as empty and gives the default till name.
QString OnboardingController::tillLabel() const
{
    const QString label = _tillName.trimmed();
    return label.isEmpty() ? appStrings()->onboardingDefaultTillName() : label;
}

// --- Prefill ----------------------------------------------------------------

void OnboardingController::prefill(double windowWidth)
{
    _lastRun = prefillStep(windowWidth);
}

// All reads come before the first member is written, so a failed read leaves the fields as they
// were instead of half filled.
QFuture<void> OnboardingController::prefillStep(double windowWidth)
{
    const auto strings = appStrings();
    const QFuture<std::optional<StoreProfileRow>> readProfile = _container.read(daoProvider).profileOnce();
    const std::optional<StoreProfileRow> profile = co_await readProfile;
    const SystemDao system = _container.read(systemDaoProvider);
    const QFuture<std::optional<QString>> readName = system.tillName();
    const std::optional<QString> storedName = co_await readName;
    const QFuture<QString> readRef = system.tillRef();
    const QString ref = co_await readRef;
    QString label;
    // A generated name is replaced by a suggestion based on the window width, while a name
    // somebody chose is kept. The other branch dereferences storedName, so the check must answer
    // true when no name is stored.
    if (isGeneratedTillName(*strings, storedName)) {
        const QFuture<QString> suggestion = suggestedTillName(*strings, windowWidth);
        label = co_await suggestion;
    } else
        label = *storedName;
    _tillRef = ref;
    _currency = profile ? profile->currency : detectCurrency(systemLocale());
    _tillName = label;
    // An empty stored name does not overwrite the field, and the field's own signal is sent only
    // when it is filled here.
    if (profile && !profile->name.isEmpty()) {
        _shopName = profile->name;
        emit shopNameChanged();
    }
    if (profile)
        _businessMode = parseBusinessMode(profile->businessMode);
    emit changed();
}

// --- Welcome ----------------------------------------------------------------

void OnboardingController::start(AuthMode mode)
{
    _lastRun = startStep(mode);
}

QFuture<void> OnboardingController::startStep(AuthMode mode)
{
    // The reference is read before the step changes, so if the read fails the user stays on the
    // welcome step.
    const QFuture<QString> readRef = ensureTillRef();
    const QString ref = co_await readRef;
    _tillRef = ref;
    _authMode = mode;
    go(OnboardingStep::account);
}

void OnboardingController::startDemo()
{
    _lastRun = demoStep();
}

QFuture<void> OnboardingController::demoStep()
{
    bool empty = false;
    // This check runs outside run, so it catches its own failure and does not raise the busy flag.
    try {
        const QFuture<bool> check = _container.read(daoProvider).isEmptyStore();
        empty = co_await check;
    } catch (...) {
        _error = onboardingErrorText(std::current_exception());
        emit changed();
        co_return;
    }
    // The demo starts only over an empty store; existing data gives a message and nothing is
    // changed.
    if (!empty) {
        _error = appStrings()->onboardingDemoNotEmpty();
        emit changed();
        co_return;
    }
    const QFuture<void> demo = run([this] { return demoWork(); });
    co_await demo;
}

// Returns the controller's future as it is; run waits for it and turns a failure into the error
// text.
QFuture<void> OnboardingController::demoWork()
{
    // Demo mode turns on; the gate then shows the home shell over the demo.
    return _container.controllerOf<DemoSessionController>(demoModeProvider)->start(_currency);
}

// --- Account ----------------------------------------------------------------

void OnboardingController::setAuthMode(AuthMode mode)
{
    if (mode == _authMode)
        return;
    // Set before the form is told. If the form answers with modeSwitched, which leads back here,
    // the comparison above ends the loop.
    _authMode = mode;
    if (_form && _form->mode() != mode)
        _form->setCallerMode(mode);
    emit changed();
}

void OnboardingController::makeForm()
{
    // At most one form is current, so the old one is let go before its successor is made.
    dropForm();
    // The form publishes into a holder of its own, which the footer's holder
    // follows unless the step shows its own retry.
    auto* formPrimary = new AuthPrimaryActionHolder(this);
    auto* form = new AuthFormController(_signIn, _authMode, formPrimary, _openPasswordReset, this);
    // The form needs the holder in its constructor, so the holder starts as this object's child
    // and is then handed to the form, to be deleted with it.
    formPrimary->setParent(form);
    connect(formPrimary, &AuthPrimaryActionHolder::changed, this, [this, formPrimary] {
        // A dropped form lives until the event loop deletes it, and dropForm cuts the form's own
        // signals but not this holder's. The comparison keeps an old holder from overwriting the
        // footer.
        if (formPrimary == _formPrimary)
            publishPrimary();
    });
    // Fields are filled before fieldsChanged is connected. Otherwise a signal from setting the
    // email could copy the form's still empty password over the kept one.
    form->setEmail(_email);
    form->setPassword(_password);
    connect(form, &AuthFormController::fieldsChanged, this, [this, form] {
        _email = form->email();
        _password = form->password();
    });
    connect(form, &AuthFormController::busyChanged, this, [this](bool busy) {
        if (_busy == busy)
            return;
        _busy = busy;
        emit changed();
    });
    connect(form, &AuthFormController::modeSwitched, this, [this](AuthMode mode) { setAuthMode(mode); });
    connect(form, &AuthFormController::authenticated, this, [this](const VerifyResult& result) { afterAccount(result); });
    // Both pointers are set before publishing, because publishPrimary reads the action from
    // _formPrimary.
    _form = form;
    _formPrimary = formPrimary;
    publishPrimary();
    emit formChanged();
}

void OnboardingController::dropForm()
{
    if (!_form)
        return;
    AuthFormController* old = _form;
    // The members are cleared before the form is let go, so whoever handles formChanged no longer
    // finds the old one. Deletion is deferred because this may run inside one of the form's own
    // signals.
    _form = nullptr;
    _formPrimary = nullptr;
    old->disconnect(this);
    old->deleteLater();
    emit formChanged();
}

void OnboardingController::afterAccount(const VerifyResult& result)
{
    _lastRun = accountStep(result);
}

void OnboardingController::retryAccount()
{
    // A retry needs a kept sign-in, no running work and the account step. go clears the kept
    // result, so moving on or back ends the retry.
    if (!_signedIn || _busy || _step != OnboardingStep::account)
        return;
    _lastRun = accountStep(*_signedIn);
}

QFuture<void> OnboardingController::accountStep(VerifyResult result)
{
    // Kept until the lookup leads to the next step: a failed lookup is
    // tried again from the footer without signing in again.
    _signedIn = result;
    // The first publish shows the retry button busy during the lookup, the second shows the
    // outcome. After a successful lookup the step has changed, so the second does nothing.
    const QFuture<void> looked = run([this, result] { return accountWork(result); });
    publishPrimary();
    co_await looked;
    publishPrimary();
}

void OnboardingController::publishPrimary()
{
    if (_step != OnboardingStep::account)
        return;
    // Before sign-in the footer follows the form's action, or is empty when there is no form.
    // After it the retry action takes over, with this controller's busy flag and error.
    if (!_signedIn) {
        _primary->publish(_formPrimary ? _formPrimary->action() : AuthPrimaryAction {});
        return;
    }
    AuthPrimaryAction action;
    action.label = appStrings()->onboardingRetryStores();
    action.busy = _busy;
    action.error = _error;
    // The action is handed out and may outlive this object, so it holds a guarded pointer that
    // becomes null on destruction.
    action.onPressed = [self = QPointer<OnboardingController>(this)] {
        if (self)
            self->retryAccount();
    };
    _primary->publish(std::move(action));
}

QFuture<void> OnboardingController::accountWork(VerifyResult result)
{
    const QFuture<std::vector<AccountStore>> lookup = setup().accountStores(result.token);
    const std::vector<AccountStore> stores = co_await lookup;
    const QFuture<QString> readRef = ensureTillRef();
    const QString ref = co_await readRef;
    _tillRef = ref;
    // Nothing to join leads to creating a shop. Otherwise only stores the account owns are
    // offered: with A as owner and B in another role, A alone is listed and preselected. With B
    // alone the list is empty, no store is selected and _staffOnly is set.
    if (onboardingStorePath(stores) == OnboardingStorePath::create) {
        go(OnboardingStep::shop);
        co_return;
    }
    _joinableStores.clear();
    for (const AccountStore& store : stores) {
        if (store.role == QLatin1String("owner"))
            _joinableStores.push_back(store);
    }
    _selectedStoreId = _joinableStores.empty() ? std::nullopt : std::optional<QString>(_joinableStores.front().id);
    _staffOnly = _joinableStores.empty();
    // Comes last, so the list and the selection are in place when go signals the new step.
    go(OnboardingStep::gate);
}

// --- Shop -------------------------------------------------------------------

void OnboardingController::setBusinessMode(const QString& mode)
{
    const BusinessMode next = parseBusinessMode(mode);
    if (next == _businessMode)
        return;
    _businessMode = next;
    emit changed();
}

void OnboardingController::finish()
{
    // Counted after trimming: " A " has length 1 and is refused, "AB" passes. The check comes
    // before run, so a short name does not show as busy.
    if (_shopName.trimmed().size() < 2) {
        _error = appStrings()->onboardingShopNameTooShort();
        emit changed();
        return;
    }
    _lastRun = run([this] { return finishWork(); });
}

QFuture<void> OnboardingController::finishWork()
{
    const QFuture<QString> readRef = ensureTillRef();
    const QString ref = co_await readRef;
    _tillRef = ref;
    const QFuture<std::optional<QString>> readToken = _container.read(tokenStoreProvider)->readOwnerToken();
    // The token is checked before anything is saved, so without a sign-in the local profile stays
    // untouched.
    const std::optional<QString> token = co_await readToken;
    if (!token)
        throw OnboardingSetupError("No owner token");
    // The local profile is written before the store is created. If creation then fails, the
    // profile stays, and another finish writes it again from the current fields.
    const QFuture<void> saved = saveLocalProfile();
    co_await saved;
    const QString storeName = _shopName.trimmed();
    const QString tillName = tillLabel();
    const QFuture<void> created = setup().createAndAdopt(_currency, _businessMode, storeName, *token, tillName, ref);
    co_await created;
}

QFuture<void> OnboardingController::saveLocalProfile()
{
    const QString label = tillLabel();
    const PosDao dao = _container.read(daoProvider);
    const QFuture<std::optional<StoreProfileRow>> readProfile = dao.profileOnce();
    const std::optional<StoreProfileRow> profile = co_await readProfile;
    ProfileUpdate update;
    update.name = _shopName.trimmed();
    update.currency = _currency;
    // A store without a profile starts with a tax rate of 0 and tax included; an existing profile
    // keeps its own values.
    update.taxRateBp = profile ? profile->taxRateBp : 0;
    update.taxInclusive = profile ? profile->taxInclusive : true;
    update.businessMode = nameOf(_businessMode);
    // What the store already holds stays: the draft's receipt footer among it.
    if (profile) {
        update.address = profile->address;
        update.phone = profile->phone;
        update.footer = profile->footer;
    }
    const QFuture<void> saved = dao.saveProfile(update);
    co_await saved;
    const QFuture<void> named = _container.read(storeManagerProvider)->updateTillName(label);
    co_await named;
}

// --- Store step -------------------------------------------------------------

void OnboardingController::selectStore(const QString& storeId)
{
    // The id is taken unchecked; continueStep looks it up in the list and reports an error if it
    // is not there.
    _selectedStoreId = storeId;
    _error.reset();
    emit changed();
}

void OnboardingController::continueShop()
{
    _lastRun = continueStep();
}

QFuture<void> OnboardingController::continueStep()
{
    std::optional<QString> token;
    try {
        const QFuture<std::optional<QString>> readToken = _container.read(tokenStoreProvider)->readOwnerToken();
        token = co_await readToken;
    } catch (...) {
        // A token that cannot be read is treated as missing, and both end in the general error
        // below.
        token.reset();
    }
    const AccountStore* chosen = nullptr;
    for (const AccountStore& store : _joinableStores) {
        if (_selectedStoreId && store.id == *_selectedStoreId) {
            chosen = &store;
            break;
        }
    }
    if (!token || !chosen) {
        _error = appStrings()->errorGeneric();
        emit changed();
        co_return;
    }
    // Copied, because chosen points into _joinableStores, which a later lookup clears and refills
    // while the join may still be waiting.
    const AccountStore store = *chosen;
    const QString ownerToken = *token;
    const QFuture<void> joined = run([this, store, ownerToken] { return joinWork(store, ownerToken); });
    co_await joined;
}

QFuture<void> OnboardingController::joinWork(AccountStore store, QString ownerToken)
{
    const QFuture<QString> readRef = ensureTillRef();
    const QString ref = co_await readRef;
    _tillRef = ref;
    // The store's name and mode come from the server; the profile is not saved here.
    const QString tillName = tillLabel();
    // Needs the reference and the label first: the label falls back to the default name when the
    // field is blank.
    const QFuture<void> joined = setup().joinAndAdopt(ownerToken, store.id, tillName, ref);
    co_await joined;
}

// --- Moving between steps ---------------------------------------------------

void OnboardingController::go(OnboardingStep step)
{
    // A fresh sign-in form for every showing of the account step; leaving
    // it empties the footer's slot (after the step view has moved on).
    const bool account = step == OnboardingStep::account;
    // Cleared before makeForm, which publishes the footer action: with a kept sign-in it would
    // offer the retry instead of the new form's button. The step is set first for the same reason,
    // since publishPrimary does nothing outside the account step.
    _signedIn.reset();
    _step = step;
    if (account)
        makeForm();
    _error.reset();
    emit changed();
    if (!account) {
        dropForm();
        // Published directly, because publishPrimary returns early once the step is no longer
        // account.
        _primary->publish(AuthPrimaryAction {});
    }
    emit scrollToTop();
}

void OnboardingController::back()
{
    switch (_step) {
    case OnboardingStep::gate:
        // Leaves out the account step, while going back from shop returns to it. There makeForm
        // builds a new form with the email and password kept from the last one.
        go(OnboardingStep::welcome);
        break;
    case OnboardingStep::shop:
        go(OnboardingStep::account);
        break;
    case OnboardingStep::account:
        go(OnboardingStep::welcome);
        break;
    case OnboardingStep::welcome:
        break;
    }
}

} // namespace varnoq
