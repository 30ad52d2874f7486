#pragma once

#include "core/ActiveOperator.h"
#include "core/Clock.h"
#include "data/db/PosDao.h"
#include "features/auth/Ticker.h"
#include "features/session/SessionAvatarFlight.h"
#include "features/session/SessionClock.h"

#include <QFuture>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;

// The session page: who is at the till, the people who may sign in (the
// owner first, then the active staff by name), and the PIN stage of the
// person chosen. A matching PIN opens a till session for that person.
// Follows the store's profile, staff, owner lock and signed-in operator.
class SessionScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString storeTitle READ storeTitle NOTIFY storeChanged)
    Q_PROPERTY(varnoq::SessionClock* clock READ clock CONSTANT)
    Q_PROPERTY(bool hasOperator READ hasOperator NOTIFY operatorChanged)
    Q_PROPERTY(QString operatorName READ operatorName NOTIFY operatorChanged)
    Q_PROPERTY(bool operatorIsOwner READ operatorIsOwner NOTIFY operatorChanged)
    Q_PROPERTY(QString operatorKey READ operatorKey NOTIFY operatorChanged)
    Q_PROPERTY(QString operatorMeta READ operatorMeta NOTIFY operatorChanged)
    Q_PROPERTY(QString peopleTitle READ peopleTitle NOTIFY operatorChanged)
    Q_PROPERTY(QString peopleCountText READ peopleCountText NOTIFY peopleChanged)
    Q_PROPERTY(int peopleCount READ peopleCount NOTIFY peopleChanged)
    Q_PROPERTY(QVariantList people READ people NOTIFY peopleChanged)
    Q_PROPERTY(bool padShown READ padShown NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedRole READ selectedRole NOTIFY selectionChanged)
    Q_PROPERTY(bool selectedIsOwner READ selectedIsOwner NOTIFY selectionChanged)
    Q_PROPERTY(QString pinText READ pinText NOTIFY pinChanged)
    Q_PROPERTY(QString error READ error NOTIFY pinChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY pinChanged)
    Q_PROPERTY(int shakeCount READ shakeCount NOTIFY pinChanged)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(bool flying READ flying NOTIFY flightChanged)
    Q_PROPERTY(QRectF flightSource READ flightSource NOTIFY flightChanged)
    Q_PROPERTY(QString flightName READ flightName NOTIFY flightChanged)
    Q_PROPERTY(bool canLeave READ canLeave NOTIFY canLeaveChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool settingUp READ settingUp NOTIFY settingUpChanged)

public:
    struct Services {
        PosDao dao;
        std::shared_ptr<const Clock> clock;
        TickerFactory tickers;
        // The owner's first PIN setup (account sign-in, then the PIN sheet):
        // true after a save.
        std::function<QFuture<std::optional<bool>>()> setUpOwnerPin;
    };

    // One row of the people list.
    struct Person {
        bool isOwner = false;
        QString name;
        std::optional<QString> staffId;
    };

    explicit SessionScreenController(Services services, QObject* parent = nullptr);
    ~SessionScreenController() override;

    QString storeTitle() const;
    SessionClock* clock() const { return _clock; }
    bool hasOperator() const { return _operator.has_value(); }
    const std::optional<ActiveOperator>& activeOperator() const { return _operator; }
    QString operatorName() const { return _operator ? _operator->name() : QString(); }
    bool operatorIsOwner() const { return _operator && _operator->isOwner(); }
    // The face key of the signed-in person: the staff id, or "owner".
    QString operatorKey() const;
    QString operatorMeta() const;
    QString peopleTitle() const;
    QString peopleCountText() const;
    int peopleCount() const;
    QVariantList people() const;
    bool padShown() const { return _selection.has_value(); }
    QString selectedName() const { return _selection ? _selection->name : QString(); }
    QString selectedRole() const;
    bool selectedIsOwner() const { return _selection && _selection->isOwner; }
    QString pinText() const { return _pinText; }
    QString error() const { return _error.value_or(QString()); }
    bool busy() const { return _busy; }
    int shakeCount() const { return _shakeCount; }
    QVariantMap text() const { return _text; }
    // Nothing holds the page on the till (it was opened on request, or no
    // lock is needed): it offers a way back to where the person was.
    bool canLeave() const { return _canLeave; }
    void setCanLeave(bool canLeave);
    // Why the last step of the people list failed (the owner's first PIN),
    // shown under the list; empty when nothing failed.
    QString notice() const { return _notice; }
    // The owner's first PIN setup runs (its sheets lie over the page).
    bool settingUp() const { return _settingUp; }
    // The staff list and owner lock have been read.
    bool loaded() const { return _staffLoaded && _lockLoaded; }
    const std::vector<StaffRow>& activeStaff() const { return _activeStaff; }

    // A tap on a person row ("owner" or a staff id).
    Q_INVOKABLE void tapPerson(const QString& key);
    Q_INVOKABLE void pickOwner();
    Q_INVOKABLE void pickStaff(const QString& staffId);
    // "Kembali".
    Q_INVOKABLE void back();
    // The PIN pad's change and completion.
    Q_INVOKABLE void pinChanged(const QString& value);
    Q_INVOKABLE void unlock(const QString& pin);
    // The owner row while the owner has no PIN.
    Q_INVOKABLE void setUpOwner();
    // "Akhiri sesi": not awaited.
    Q_INVOKABLE void endSession();
    // A tap on the running session.
    Q_INVOKABLE void resume();
    // The page's way back ("Tutup"): leaves when nothing holds the page.
    Q_INVOKABLE void leave();
    // Escape: from the PIN stage back to the people list, from the people
    // list out of the page when it may be left. True when it did something.
    Q_INVOKABLE bool escape();

    // The avatar flight with which the page was opened (read once when the
    // page opens); the flight layer reports its landing.
    void setFlight(const std::optional<SessionAvatarFlight>& flight);
    bool flying() const { return _flight.has_value(); }
    QRectF flightSource() const { return _flight ? _flight->sourceRect : QRectF(); }
    QString flightName() const { return _flight ? _flight->op.name() : QString(); }
    Q_INVOKABLE void flightLanded();

signals:
    void storeChanged();
    void operatorChanged();
    void peopleChanged();
    void selectionChanged();
    void pinChanged();
    void resumeRequested();
    // A session was opened from this page.
    void signedIn();
    void flightChanged();
    void canLeaveChanged();
    void noticeChanged();
    void settingUpChanged();
    // The flight arrived: the container's flight value goes back to none.
    void flightEnded();

private:
    void select(Person person);
    void setStaff(std::vector<StaffRow> rows);
    void openFor(const ActiveOperator& op);
    void setNotice(const QString& notice);
    // The end of a PIN check that did not open a session.
    void refused(const Person& person);
    void checkFailed();
    QVariantMap buildText() const;

    Services _services;
    std::shared_ptr<const AppLocalizations> _strings;
    SessionClock* _clock;
    std::unique_ptr<LiveQuery<StoreProfileRow>> _profileLive;
    std::unique_ptr<LiveQuery<std::vector<StaffRow>>> _staffLive;
    std::unique_ptr<LiveQuery<std::optional<OwnerLockRow>>> _lockLive;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _operatorLive;

    QString _shopName;
    std::vector<StaffRow> _staff;
    std::vector<StaffRow> _activeStaff;
    std::optional<OwnerLockRow> _ownerLock;
    std::optional<QString> _operatorText;
    bool _operatorRead = false;
    std::optional<ActiveOperator> _operator;
    bool _staffLoaded = false;
    bool _lockLoaded = false;

    std::optional<Person> _selection;
    QString _pinText;
    std::optional<QString> _error;
    bool _busy = false;
    int _shakeCount = 0;
    std::optional<SessionAvatarFlight> _flight;
    bool _canLeave = false;
    QString _notice;
    bool _settingUp = false;
    // The owner row was tapped before the owner lock was read.
    bool _ownerTapWaiting = false;
    QVariantMap _text;
};

} // namespace varnoq
