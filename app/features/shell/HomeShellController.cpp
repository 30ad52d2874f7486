/*
 * Keeps the home shell's visible state in step with the container. The constructor's listeners end
 * in rebuild, which reads the values afresh, fills the cached fields and then emits signals;
 * select, openSession and resume write to the container and let those listeners bring the change
 * back. Next to that, open starts the scheduler, the update checks and the empty-catalogue check,
 * and the destructor ends the first two. The owner-PIN offer is a chain of asynchronous steps
 * guarded by _promptBusy, and _closed holds back late work once teardown has begun.
 */
#include "HomeShellController.h"

#include "core/UiThread.h"
#include "ShellStrings.h"
#include "ShellTimers.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "container/TillSessionOperations.h"
#include "core/CashierAccess.h"

#include <QPointer>
#include <QTimer>
#include <QVariantMap>

namespace varnoq {

namespace {

// Both are in milliseconds: 20 s after opening, then every 6 h (21,600,000 ms, well within an
// int).
constexpr int kFirstUpdateCheck = 20 * 1000;
constexpr int kUpdateInterval = 6 * 60 * 60 * 1000;

// Runs fn after the current frame, when the context still exists.
void afterFrame(QObject* context, std::function<void()> fn)
{
    // A zero timer fires from the event loop, so fn never runs inside the caller, which may itself
    // be in the middle of a container notification.
    QTimer::singleShot(0, context, std::move(fn));
}

} // namespace

HomeShellController::HomeShellController(Container& container, ShellTimers& timers, HomeShellServices services,
                                         QObject* parent)
    : QObject(parent)
    , _container(container)
    , _timers(timers)
    , _services(std::move(services))
    , _navBar(timers)
{
    auto again = [this](const auto&, const auto&) { rebuild(); };
    _container.listen<AsyncValue<std::optional<ActiveOperator>>>(activeOperatorProvider, this,
        [this](const auto& previous, const auto& next) {
            // A new sign-in while the page was open on request closes it.
            if (next.value && *next.value) {
                // Two notifications about the same sign-in carry an equal at() and leave the page
                // open; a first sign-in, or one with another time, counts as fresh.
                const bool fresh = !previous.value || !*previous.value || (*previous.value)->at() != (**next.value).at();
                if (fresh && _container.read(sessionPageOpenProvider))
                    _container.set(sessionPageOpenProvider, false);
            }
            rebuild();
        });
    _container.listen<AsyncValue<std::optional<OwnerLockRow>>>(ownerLockProvider, this, again);
    _container.listen<AsyncValue<CashierAccess>>(cashierAccessProvider, this, again);
    _container.listen<BusinessMode>(businessModeProvider, this, again);
    _container.listen<int>(activeShellTabProvider, this, again);
    _container.listen<bool>(tillLockedProvider, this, again);
    _container.listen<bool>(demoModeProvider, this, again);
    _container.listen<bool>(cartPanelOpenProvider, this, again);
    _container.listen<AsyncValue<StoreProfileRow>>(profileProvider, this, again);
    _container.listen<bool>(sessionPageOpenProvider, this, [this](const bool&, const bool& open) {
        // However the page was closed, by a sign-in or by resume, the stored flight is dropped, so
        // the next opening does not find the old one.
        if (!open)
            _container.set(sessionAvatarFlightProvider, QVariant());
        rebuild();
    });
    _container.listen<AsyncValue<bool>>(ownerPinPromptProvider, this, [this](const auto&, const auto& next) {
        if (next.value && *next.value)
            offerOwnerPin();
        rebuild();
    });
    if (_services.followSyncFailed) {
        _services.followSyncFailed(this, [this](bool failed) {
            _syncFailed = failed;
            rebuild();
        });
    }
    if (_services.followUpdateReady) {
        _services.followUpdateReady(this, [this](bool ready) {
            _updateReady = ready;
            rebuild();
        });
    }
    // The state has to be filled before open, which can already lead to a tab being selected.
    rebuild();
    open();
}

HomeShellController::~HomeShellController()
{
    // Set first, because select, checkForUpdates and the owner-PIN steps test it and back out.
    _closed = true;
    // Uncovers only when this shell holds a cover, so cover and uncover stay paired; the keyboard
    // pointer may have become null by now.
    if (_keyboardCovered && _services.keyboard)
        _services.keyboard->uncover();
    if (_services.stopScheduler)
        _services.stopScheduler();
    // Both timer callbacks capture this, so neither timer may outlive the shell.
    _timers.cancel(_updateDelay);
    _timers.cancel(_updateTimer);
}

void HomeShellController::open()
{
    // Demo mode is read once, at opening: a shell opened in demo mode starts neither the scheduler
    // nor the update checks.
    const bool demo = _container.read(demoModeProvider);
    if (!demo && _services.startScheduler)
        _services.startScheduler();
    if (!demo && _services.updaterSupported && _services.updaterSupported()) {
        _updateDelay = _timers.start(kFirstUpdateCheck, [this] {
            // The delay has fired, so its id is cleared before the repeating timer takes over; the
            // destructor then cancels whichever of the two is still pending.
            _updateDelay = 0;
            checkForUpdates();
            _updateTimer = _timers.start(kUpdateInterval, [this] { checkForUpdates(); }, true);
        });
    }
    // Open the catalogue when it is empty: on the first list of products.
    _container.follow<AsyncValue<ProductList>>(productsProvider, this, [this](const auto& products) {
        // Loading or valueless states are passed over. The first list that arrives settles the
        // question, so a catalogue emptied later does not pull the person away to tab 1.
        if (_catalogueChecked || products.loading || !products.value)
            return;
        _catalogueChecked = true;
        if (products.value->empty())
            afterFrame(this, [this] { select(1); });
    });
}

void HomeShellController::checkForUpdates()
{
    if (!_closed && _services.checkForUpdates)
        _services.checkForUpdates();
}

bool HomeShellController::pageVisible(CashierPermission permission) const
{
    const auto& op = _container.read(activeOperatorProvider);
    const auto& lock = _container.read(ownerLockProvider);
    const auto& access = _container.read(cashierAccessProvider);
    // The outer optional says whether the lock has been read, the inner one whether a row exists.
    // Only "read, and no row" counts as absent; a lock still loading without a value does not.
    const bool ownerLockAbsent = lock.value && !*lock.value;
    // Nobody signed in and not yet known both give an empty signedIn, so the call below also
    // passes op.value.has_value() to tell them apart.
    const std::optional<ActiveOperator> signedIn = op.value ? *op.value : std::nullopt;
    return cashierPageVisible(access.valueOr(CashierAccess()), signedIn, op.value.has_value(), ownerLockAbsent,
                              permission);
}

// Recomputes the whole state in one pass. The shown tabs come first because the active tab, the
// visited set, the badge and the bar depend on them, and the signals come after all fields are
// set, so a slot never reads a half-updated shell.
void HomeShellController::rebuild()
{
    const auto strings = appStrings();
    QList<int> shown{0, 1, 2};
    if (pageVisible(CashierPermission::summary))
        shown << 3;
    if (pageVisible(CashierPermission::settings))
        shown << 4;
    _shown = shown;

    const bool fnb = _container.read(businessModeProvider) == BusinessMode::fnb;
    _catalogueLabel = fnb ? strings->shellTabMenu() : strings->shellTabCatalog();
    _catalogueIcon = fnb ? QStringLiteral("fork-knife") : QStringLiteral("package");

    const int stored = _container.read(activeShellTabProvider);
    if (shown.contains(stored)) {
        _shownActive = stored;
    } else {
        // Tab 0 is drawn at once, but the stored tab is corrected only after the frame. Example: 3
        // is stored and the summary permission goes, so shown is {0, 1, 2} and _shownActive is 0;
        // if 3 is still hidden when the timer fires, 0 is stored. If the permission has come back
        // by then, 3 stays. _fallbackPending keeps several rebuilds from queueing several
        // corrections.
        _shownActive = 0;
        if (!_fallbackPending) {
            _fallbackPending = true;
            afterFrame(this, [this] {
                _fallbackPending = false;
                if (!_shown.contains(_container.read(activeShellTabProvider)))
                    _container.set(activeShellTabProvider, 0);
            });
        }
    }
    // A hidden tab loses its state: it is built afresh when shown again.
    for (int tab : {3, 4}) {
        if (!shown.contains(tab))
            _visited.remove(tab);
    }

    _badge = shown.contains(4) && (_syncFailed || _updateReady);
    // A failed sync outranks a ready update: with both true the badge shows in the navigation's
    // own colour, not in primary.
    _badgePrimary = _badge && _updateReady && !_syncFailed;

    const bool locked = _container.read(tillLockedProvider);
    const bool pageOpen = _container.read(sessionPageOpenProvider);
    // Compared with the old fields before they are overwritten; the signal itself waits until the
    // end of the pass.
    const bool sessionChange = locked != _tillLocked || pageOpen != _sessionPageOpen;
    _tillLocked = locked;
    _sessionPageOpen = pageOpen;
    // No scan reaches a screen under the session page: a wedge scanner's
    // keys go to the page (or nowhere) while it is wanted.
    if (sessionPageWanted() != _keyboardCovered && _services.keyboard) {
        // sessionPageWanted reads the two fields assigned just above, so this block must stay
        // below them. Acting only on a difference gives one cover for each uncover.
        _keyboardCovered = sessionPageWanted();
        if (_keyboardCovered)
            _services.keyboard->cover();
        else
            _services.keyboard->uncover();
    }

    const bool demo = _container.read(demoModeProvider);
    const bool demoChange = demo != _demoMode;
    _demoMode = demo;

    const bool cart = _container.read(cartPanelOpenProvider);
    const bool cartChange = cart != _cartPanelOpen;
    _cartPanelOpen = cart;

    const auto& profile = _container.read(profileProvider);
    // Until a profile has arrived the name is empty, and shopTooltip falls back to its general
    // text.
    const QString name = profile.value ? profile.value->name : QString();
    const bool nameChange = name != _shopName;
    _shopName = name;

    _navBar.update(selectedPosition(), int(_shown.size()), _motionEnabled);

    // Sent on every rebuild without a comparison, as labels, badge, active tab and shown tabs all
    // hang on it; the signals below go out only on a real change.
    emit tabsChanged();
    if (sessionChange)
        emit sessionChanged();
    if (demoChange)
        emit demoModeChanged();
    if (cartChange)
        emit navRevealedChanged();
    if (nameChange)
        emit shopNameChanged();

    // Every build with the till open and the prompt set offers the PIN.
    const auto& prompt = _container.read(ownerPinPromptProvider);
    if (!locked && prompt.value && *prompt.value)
        offerOwnerPin();
}

// The index entry is the tab's fixed number, not its place in the list: with {0, 1, 2, 4} shown,
// settings has index 4 at position 3, and selectPosition(3) selects tab 4.
QVariantList HomeShellController::tabs() const
{
    const auto strings = appStrings();
    QVariantList items;
    for (int tab : _shown) {
        QVariantMap item;
        item.insert(QStringLiteral("index"), tab);
        switch (tab) {
        case 0:
            item.insert(QStringLiteral("label"), strings->shellTabCheckout());
            item.insert(QStringLiteral("icon"), QStringLiteral("cash-register"));
            break;
        case 1:
            item.insert(QStringLiteral("label"), _catalogueLabel);
            item.insert(QStringLiteral("icon"), _catalogueIcon);
            break;
        case 2:
            item.insert(QStringLiteral("label"), strings->shellTabHistory());
            item.insert(QStringLiteral("icon"), QStringLiteral("receipt"));
            break;
        case 3:
            item.insert(QStringLiteral("label"), strings->shellTabSummary());
            item.insert(QStringLiteral("icon"), QStringLiteral("chart-line-up"));
            break;
        case 4:
            item.insert(QStringLiteral("label"), strings->shellTabSettings());
            item.insert(QStringLiteral("icon"), QStringLiteral("gear"));
            break;
        }
        item.insert(QStringLiteral("badge"), tab == 4 && _badge);
        item.insert(QStringLiteral("badgeTone"), tab == 4 && _badgePrimary ? QStringLiteral("primary") : QString());
        items << item;
    }
    return items;
}

int HomeShellController::selectedPosition() const
{
    // Always found: rebuild sets _shownActive to a shown tab or to 0, and tab 0 is in every list.
    return int(_shown.indexOf(_shownActive));
}

QString HomeShellController::shopTooltip() const
{
    return _shopName.isEmpty() ? appStrings()->shellSessionTooltip() : _shopName;
}

bool HomeShellController::tabBuilt(int tab) const
{
    if (tab == 0)
        return true;
    return _shown.contains(tab) && (_visited.contains(tab) || tab == _shownActive);
}

void HomeShellController::selectPosition(int position)
{
    if (position < 0 || position >= _shown.size())
        return;
    select(_shown.at(position));
}

void HomeShellController::select(int tab)
{
    if (_closed)
        return;
    // Marked as visited before the store changes, so the rebuild that follows already sees it. A
    // hidden tab is not refused here; rebuild drops its mark and falls back to tab 0.
    _visited.insert(tab);
    // The stored tab does not change in this case, so the signal is sent from here instead of
    // being left to a rebuild.
    if (_container.read(activeShellTabProvider) == tab)
        emit tabsChanged();
    _container.set(activeShellTabProvider, tab);
    renewSession(_container);
}

void HomeShellController::openSession()
{
    _container.set(sessionPageOpenProvider, true);
}

void HomeShellController::resume()
{
    _container.set(sessionPageOpenProvider, false);
}

void HomeShellController::resumed()
{
    _container.read(daoProvider).sessionLapsed();
}

void HomeShellController::updateNavBar(bool motionEnabled)
{
    // Remembered because rebuild passes the same switch whenever it updates the bar.
    _motionEnabled = motionEnabled;
    _navBar.update(selectedPosition(), int(_shown.size()), _motionEnabled);
}

// Offers the setup sheet when the store has no owner lock. Both the prompt's listener and rebuild
// call this, often in quick succession, so _promptBusy stays set across the frame delay, the lock
// query, the sheet and the dismissal, and each way out has to clear it, or no further offer is
// made by this shell.
void HomeShellController::offerOwnerPin()
{
    if (_promptBusy)
        return;
    _promptBusy = true;
    QPointer<HomeShellController> self(this);
    afterFrame(this, [this, self] {
        if (_closed) {
            _promptBusy = false;
            return;
        }
        const PosDao dao = _container.read(daoProvider);
        dao.ownerLockOnce().then(uiThread(), [this, self, alive = QPointer<QObject>(this)](const std::optional<OwnerLockRow>& lock) {
            // This continuation runs in the context of uiThread(), not of this object, so
            // destroying the controller does not cancel it; the guard must be tested before any
            // member is touched.
            if (!alive)
                return;
            if (lock || _closed) {
                _promptBusy = false;
                return;
            }
            // Without a sheet service the answer is an empty optional, which takes the same path
            // as a declined sheet and ends in dismissOwnerPin.
            QFuture<std::optional<bool>> sheet = _services.showOwnerPinSetupSheet
                ? _services.showOwnerPinSetupSheet()
                : QtFuture::makeReadyFuture(std::optional<bool>());
            sheet.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<std::optional<bool>> done) {
                if (!alive)
                    return;
                std::optional<bool> saved;
                try {
                    // result() rethrows when the sheet failed; saved then stays empty and counts
                    // as not saved.
                    saved = done.result();
                } catch (...) {
                }
                if (saved && *saved) {
                    _promptBusy = false;
                    return;
                }
                dismissOwnerPin();
            });
        }).onFailed(uiThread(), [this, alive = QPointer<QObject>(this)] {
            if (alive)
                _promptBusy = false;
        });
    });
}

// Records the dismissal first and deletes the prompt entry second; a failed write skips the
// delete. unwrap makes the last step wait for the delete itself, and since that step takes the
// whole future it also runs after a failure, so _promptBusy is released either way.
void HomeShellController::dismissOwnerPin()
{
    const PosDao dao = _container.read(daoProvider);
    dao.writeLocal(QStringLiteral("ownerPinPromptDismissed"), QStringLiteral("1"))
        .then(uiThread(), [dao] { return dao.deleteMeta(QStringLiteral("ownerPinPrompt")); })
        .unwrap()
        .then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<int>) {
            if (alive)
                _promptBusy = false;
        });
}

} // namespace varnoq
