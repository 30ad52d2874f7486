/*
 * Drives the session page: who can be picked, the PIN check, and opening or closing the till
 * session. Live reads of the profile, staff, owner lock and active operator fill the held state
 * and signal the page. A tap selects a person, unlock checks the PIN against the stored rows, and
 * a match opens the session; an owner without a lock goes through PIN setup first. While a PIN is
 * checked, _busy holds off taps, typing and going back, and every outcome that still finds the
 * page clears it.
 */
#include "features/session/SessionScreenController.h"

#include "features/auth/WhileAlive.h"
#include "core/LocalizedError.h"
#include "core/PinVerifier.h"
#include "core/UiThread.h"
#include "features/session/OperatorLook.h"
#include "container/TillSessionOperations.h"
#include "Haptics.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace varnoq {

namespace {

const QString kOwnerKey = QStringLiteral("owner");

// The reveal of row i starts at min(i × 0.07, 0.5) of the list's clock.
double revealStart(int index)
{
    // Row 7 starts at 0.49; from row 8 on (0.56 before the cap) all start together at 0.5.
    return std::min(index * 0.07, 0.5);
}

// Whether the PIN opens a session for the person, decided on the rows as
// stored when the check ran. A staff member signs in only while their row
// exists and is active; their own verifier counts, else the owner lock's.
// The owner signs in with the owner lock's verifier.
bool pinOpens(const SessionScreenController::Person& person, const PosDao::PinCheck& check, const QString& pin)
{
    // Stays empty when the rows hold no verifier for the person, and then no PIN opens the
    // session.
    std::optional<QString> verifier;
    if (person.isOwner) {
        if (check.ownerLock)
            verifier = check.ownerLock->pinVerifier;
    } else {
        if (!check.staff || !check.staff->active)
            return false;
        if (check.staff->pinVerifier)
            verifier = check.staff->pinVerifier;
        else if (check.ownerLock)
            verifier = check.ownerLock->pinVerifier;
    }
    return verifier && pinMatches(*verifier, check.storeId.value_or(QString()), pin);
}

} // namespace

SessionScreenController::SessionScreenController(Services services, QObject* parent)
    : QObject(parent)
    , _services(std::move(services))
    , _strings(lookupAppLocalizations(QStringLiteral("id")))
    , _clock(new SessionClock(_services.clock, _services.tickers, this))
{
    _text = buildText();
    const PosDao& dao = _services.dao;
    _profileLive = dao.watchProfile();
    _profileLive->subscribe(this, [this](const StoreProfileRow& profile) {
        // A profile row may arrive with other fields changed; only a new name concerns the page.
        if (profile.name == _shopName)
            return;
        _shopName = profile.name;
        emit storeChanged();
    });
    _staffLive = dao.watchStaff();
    _staffLive->subscribe(this, [this](const std::vector<StaffRow>& rows) { setStaff(rows); });
    _lockLive = dao.watchOwnerLock();
    _lockLive->subscribe(this, [this](const std::optional<OwnerLockRow>& lock) {
        _ownerLock = lock;
        // Tells "no owner PIN" from "not read yet", as _ownerLock is empty in both cases.
        _lockLoaded = true;
        emit peopleChanged();
        // An owner tap that came before the lock was known goes on now.
        if (std::exchange(_ownerTapWaiting, false))
            tapPerson(kOwnerKey);
    });
    _operatorLive = dao.watchMeta(QStringLiteral("activeOperator"));
    _operatorLive->subscribe(this, [this](const std::optional<QString>& text) {
        // _operatorRead lets the first value through even when it equals the text held from the
        // start, so the page hears of it once.
        if (_operatorRead && _operatorText == text)
            return; // the same text again
        _operatorRead = true;
        _operatorText = text;
        _operator = ActiveOperator::decode(text);
        emit operatorChanged();
        // The title over the people list depends on whether there is an operator, so the list is
        // signalled too.
        emit peopleChanged();
    });
}

SessionScreenController::~SessionScreenController() = default;

void SessionScreenController::setStaff(std::vector<StaffRow> rows)
{
    _staff = std::move(rows);
    // Built anew from each delivery, so a person who is no longer active drops out of the list and
    // the count.
    _activeStaff.clear();
    for (const StaffRow& row : _staff) {
        if (row.active)
            _activeStaff.push_back(row);
    }
    _staffLoaded = true;
    emit peopleChanged();
}

QString SessionScreenController::storeTitle() const
{
    // Stands in until the first profile arrives, and for a shop without a name.
    return _shopName.isEmpty() ? _strings->appTitle() : _shopName;
}

QString SessionScreenController::operatorKey() const
{
    if (!_operator)
        return QString();
    // An operator without a staff id is the owner, so the result matches the keys used in
    // people().
    return _operator->staffId().value_or(kOwnerKey);
}

QString SessionScreenController::operatorMeta() const
{
    return _operator ? sessionMeta(*_strings, *_operator) : QString();
}

QString SessionScreenController::peopleTitle() const
{
    return _operator ? _strings->sessionChange() : _strings->sessionPick();
}

int SessionScreenController::peopleCount() const
{
    // One more for the owner, whose row people() puts first with or without an owner lock.
    return int(_activeStaff.size()) + 1;
}

QString SessionScreenController::peopleCountText() const
{
    return _strings->sessionPeople(peopleCount());
}

QVariantList SessionScreenController::people() const
{
    QVariantList list;
    list.reserve(int(_activeStaff.size()) + 1);
    const bool ownerSelected = _selection && _selection->isOwner;
    list.append(QVariantMap {
        {QStringLiteral("key"), kOwnerKey},
        {QStringLiteral("title"), _ownerLock ? _ownerLock->ownerName : _strings->sessionOwnerRole()},
        {QStringLiteral("subtitle"), _ownerLock ? _strings->sessionOwnerRole() : _strings->sessionSetUpOwner()},
        {QStringLiteral("isOwner"), true},
        {QStringLiteral("disabled"), false},
        {QStringLiteral("tappable"), true},
        {QStringLiteral("selected"), ownerSelected},
        {QStringLiteral("revealStart"), revealStart(0)},
    });
    // The owner's row took reveal position 0.
    int index = 1;
    for (const StaffRow& row : _activeStaff) {
        // Staff without a PIN of their own are listed but cannot be tapped; pickStaff holds to the
        // same rule.
        const bool disabled = !row.pinVerifier.has_value();
        list.append(QVariantMap {
            {QStringLiteral("key"), row.id},
            {QStringLiteral("title"), row.name},
            {QStringLiteral("subtitle"), _strings->sessionStaffRole()},
            {QStringLiteral("isOwner"), false},
            {QStringLiteral("disabled"), disabled},
            {QStringLiteral("tappable"), !disabled},
            {QStringLiteral("selected"), _selection && _selection->staffId == row.id},
            {QStringLiteral("revealStart"), revealStart(index)},
        });
        ++index;
    }
    return list;
}

QString SessionScreenController::selectedRole() const
{
    if (!_selection)
        return QString();
    return _selection->isOwner ? _strings->sessionOwnerRole() : _strings->sessionStaffRole();
}

QVariantMap SessionScreenController::buildText() const
{
    const AppLocalizations& s = *_strings;
    return {
        {QStringLiteral("welcome"), s.sessionWelcome()},
        {QStringLiteral("title"), s.sessionTitle()},
        {QStringLiteral("change"), s.sessionChange()},
        {QStringLiteral("noPin"), s.sessionNoPin()},
        {QStringLiteral("back"), s.sessionBack()},
        {QStringLiteral("running"), s.sessionRunning()},
        {QStringLiteral("end"), s.sessionEnd()},
        {QStringLiteral("resume"), s.sessionResume()},
        {QStringLiteral("nobody"), s.sessionNobody()},
        {QStringLiteral("nobodyHint"), s.sessionNobodyHint()},
        {QStringLiteral("leave"), s.commonClose()},
    };
}

// ---------------------------------------------------------------------------
// Entry body
// ---------------------------------------------------------------------------

void SessionScreenController::tapPerson(const QString& key)
{
    if (_busy)
        return;
    // A notice from an earlier attempt goes away with the next tap.
    setNotice(QString());
    if (key == kOwnerKey) {
        // Whether the owner has a PIN decides between the PIN stage and the
        // first setup: wait until the lock has been read.
        if (!_lockLoaded) {
            // The lock subscription in the constructor repeats this tap once the first value is
            // in.
            _ownerTapWaiting = true;
            return;
        }
        if (_ownerLock)
            pickOwner();
        else
            setUpOwner();
        return;
    }
    pickStaff(key);
}

void SessionScreenController::pickOwner()
{
    if (!_ownerLock)
        return;
    // The missing staff id marks the owner from here on: in the PIN check's query and in the
    // operator that is stored.
    select(Person {true, _ownerLock->ownerName, std::nullopt});
}

void SessionScreenController::pickStaff(const QString& staffId)
{
    // Searches the active staff as held now, so a tap on a row that has just been deactivated
    // finds nothing.
    const auto it = std::find_if(
        _activeStaff.begin(), _activeStaff.end(), [&](const StaffRow& row) { return row.id == staffId; });
    if (it == _activeStaff.end() || !it->pinVerifier)
        return; // not listed, or no PIN: the row cannot be chosen
    select(Person {false, it->name, it->id});
}

void SessionScreenController::select(Person person)
{
    _selection = std::move(person);
    // Digits typed for one person must not carry over to the next.
    _pinText.clear();
    _error.reset();
    emit selectionChanged();
    emit pinChanged();
    emit peopleChanged();
}

void SessionScreenController::back()
{
    // The running check reports into the pad of this selection, so the selection stays until it
    // ends.
    if (_busy)
        return;
    _selection.reset();
    _pinText.clear();
    _error.reset();
    emit selectionChanged();
    emit pinChanged();
    emit peopleChanged();
}

void SessionScreenController::pinChanged(const QString& value)
{
    // The digits under check stay as they are until the result is in.
    if (_busy)
        return;
    _pinText = value;
    _error.reset();
    // The overload without an argument is the signal; this method takes the pad's value.
    emit pinChanged();
}

void SessionScreenController::unlock(const QString& pin)
{
    if (!_selection || _busy)
        return;
    // Copied because the check may outlast the page, and _selection with it.
    const Person person = *_selection;
    _pinText = pin;
    // Set before the read starts, so a second completion from the pad is turned away until this
    // one has ended.
    _busy = true;
    _error.reset();
    emit pinChanged();

    // The check decides on the rows as stored, read in one job with the
    // store id. It goes on when the page has closed meanwhile: a matching
    // PIN still opens the session, and nothing of the page is touched.
    const PosDao dao = _services.dao;
    // The continuations work on copies of the data access and the clock and reach the page only
    // through `self`, which turns null when the page is destroyed.
    const std::shared_ptr<const Clock> clock = _services.clock;
    QPointer<SessionScreenController> self(this);
    // For the owner no staff id is asked for; pinOpens then looks at the owner lock alone.
    dao.pinCheckOnce(person.isOwner ? std::nullopt : person.staffId)
        .then(uiThread(), [self, dao, clock, person, pin](QFuture<PosDao::PinCheck> done) {
            PosDao::PinCheck check;
            // The continuation takes the future itself, not its value, so that a failed read
            // rethrows here and can be reported.
            try {
                check = done.result();
            } catch (const std::exception& error) {
                qCritical("session sign-in failed: %s", error.what());
                if (self)
                    self->checkFailed();
                return;
            }
            if (!pinOpens(person, check, pin)) {
                if (self)
                    self->refused(person);
                return;
            }
            if (self)
                Haptics::instance()->lightImpact();
            // The start time is read after the PIN has matched, and the name is the one shown when
            // the person was picked.
            const ActiveOperator op(person.staffId, person.name, PosDao::isoUtc(clock->now()));
            // This inner future is not handed back to the outer chain, so its failure has to be
            // caught in its own continuation.
            openSession(dao, op).then(uiThread(), [self](QFuture<void> opened) {
                try {
                    opened.waitForFinished();
                } catch (const std::exception& error) {
                    qCritical("opening the till session failed: %s", error.what());
                    if (self)
                        self->checkFailed();
                    return;
                }
                if (!self)
                    return;
                // Released before signedIn, so that whoever receives that signal finds the page
                // idle.
                self->_busy = false;
                emit self->pinChanged();
                emit self->signedIn();
            });
        });
}

void SessionScreenController::refused(const Person& person)
{
    Haptics::instance()->heavyImpact();
    _pinText.clear();
    // A counter changes with every refusal, so a second wrong PIN is noticeable even though the
    // error text is the same.
    ++_shakeCount;
    _error = person.isOwner ? _strings->sessionWrongOwnerPin() : _strings->sessionWrongStaffPin();
    _busy = false;
    emit pinChanged();
}

// A store failure during a check: the reason is said under the pad and the
// digits are cleared for another try (the failure itself goes on to the log).
void SessionScreenController::checkFailed()
{
    // Unlike in refused, the shake count stays as it is, since the PIN was not found wrong.
    _pinText.clear();
    _error = _strings->errorGeneric();
    _busy = false;
    emit pinChanged();
}

// Opens a session without a PIN check. setUpOwner calls it for an owner whose new PIN has just
// been saved.
void SessionScreenController::openFor(const ActiveOperator& op)
{
    whileAlive(openSession(_services.dao, op), this, [this](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const std::exception& error) {
            qCritical("opening the till session failed: %s", error.what());
            _busy = false;
            // The error belongs under the pad when a person is picked. After an owner setup there
            // is usually no selection, and the notice carries it instead.
            if (_selection)
                _error = _strings->errorGeneric();
            else
                setNotice(_strings->errorGeneric());
            emit pinChanged();
            return;
        }
        _busy = false;
        emit pinChanged();
        emit signedIn();
    });
}

void SessionScreenController::setUpOwner()
{
    // A second tap while the setup runs must not start another one.
    if (_busy || _settingUp || !_services.setUpOwnerPin)
        return;
    _settingUp = true;
    emit settingUpChanged();
    const PosDao dao = _services.dao;
    // Two steps: the sheet reports whether it saved, then the lock is read back for the owner's
    // name. A sheet closed without a save skips the read and yields none. The step captures only
    // the data access, not the page.
    auto lock = _services.setUpOwnerPin()
                    .then(QCoreApplication::instance(),
                        [dao](const std::optional<bool>& saved) -> QFuture<std::optional<OwnerLockRow>> {
                            if (!saved.value_or(false))
                                return QtFuture::makeReadyFuture(std::optional<OwnerLockRow>());
                            return dao.ownerLockOnce();
                        })
                    .unwrap();
    whileAlive(lock, this, [this](QFuture<std::optional<OwnerLockRow>> done) {
        // Cleared before the result is looked at, so a failed setup can be tried again.
        _settingUp = false;
        emit settingUpChanged();
        std::optional<OwnerLockRow> row;
        try {
            row = done.result();
        } catch (const std::exception& error) {
            // Say why on the page: without a usable keyring this is the
            // sentence the sign-in uses for it.
            qCritical("owner PIN setup failed: %s", error.what());
            // std::current_exception gives the caught failure only inside this handler.
            setNotice(localizedError(*_strings, std::current_exception()));
            return;
        }
        // None means the sheet closed without a save; the page then stays as it was. After a save
        // the owner need not type the new PIN again.
        if (row)
            openFor(ActiveOperator(std::nullopt, row->ownerName, PosDao::isoUtc(_services.clock->now())));
    });
}

void SessionScreenController::endSession()
{
    // No held field changes here; the operator shown changes when the activeOperator subscription
    // delivers a new text.
    closeSession(_services.dao);
}

void SessionScreenController::resume()
{
    emit resumeRequested();
}

void SessionScreenController::setCanLeave(bool canLeave)
{
    if (canLeave == _canLeave)
        return;
    _canLeave = canLeave;
    emit canLeaveChanged();
}

void SessionScreenController::leave()
{
    // Raises the same signal as resume, but only where leaving is allowed.
    if (_canLeave)
        emit resumeRequested();
}

// Returns true when the key was used here. With a person picked, the first press goes back to the
// list and a second one leaves the page, if _canLeave is set; otherwise the second returns false.
bool SessionScreenController::escape()
{
    if (_selection) {
        if (_busy)
            return true; // the check ends first
        back();
        return true;
    }
    if (!_canLeave)
        return false;
    emit resumeRequested();
    return true;
}

void SessionScreenController::setNotice(const QString& notice)
{
    // An empty text clears the notice; the same text again is not signalled.
    if (notice == _notice)
        return;
    _notice = notice;
    emit noticeChanged();
}

void SessionScreenController::setFlight(const std::optional<SessionAvatarFlight>& flight)
{
    // Signalled on every call without comparing, also when none replaces a flight.
    _flight = flight;
    emit flightChanged();
}

void SessionScreenController::flightLanded()
{
    // A repeated landing does nothing, so flightEnded is emitted at most once for each flight set.
    if (!_flight)
        return;
    _flight.reset();
    emit flightChanged();
    emit flightEnded();
}

} // namespace varnoq
