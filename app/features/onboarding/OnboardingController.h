#pragma once

#include "core/BusinessMode.h"
#include "data/session/AccountStore.h"
#include "data/session/VerifyResult.h"
#include "features/auth/AuthFormController.h"
#include "features/auth/AuthMode.h"
#include "features/auth/AuthPrimaryAction.h"
#include "features/auth/SignInServices.h"
#include "features/onboarding/OnboardingStep.h"
#include "features/onboarding/OnboardingStoreSetup.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace varnoq {

class Container;

// The first-run flow of a till: welcome, the owner account (register or
// sign in), then create a store or open one of the account's stores; or
// the demo store. It never navigates by itself: adoption writes
// "onboarded" (or demo mode starts) and the gate replaces the screen.
// Work that finishes after the screen closed touches nothing.
class OnboardingController : public QObject {
    Q_OBJECT
    Q_PROPERTY(varnoq::OnboardingSteps::OnboardingStep step READ step NOTIFY changed)
    Q_PROPERTY(QString stepName READ stepName NOTIFY changed)
    Q_PROPERTY(varnoq::AuthModes::AuthMode authMode READ authMode NOTIFY changed)
    Q_PROPERTY(bool loginMode READ loginMode NOTIFY changed)
    Q_PROPERTY(QString businessMode READ businessModeName NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName WRITE setShopName NOTIFY shopNameChanged)
    Q_PROPERTY(QString tillName READ tillName NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(int progressStep READ progressStep NOTIFY changed)
    Q_PROPERTY(int progressTotal READ progressTotal CONSTANT)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QVariantList joinableStores READ joinableStoresModel NOTIFY changed)
    Q_PROPERTY(QString selectedStoreId READ selectedStoreId WRITE selectStore NOTIFY changed)
    Q_PROPERTY(bool staffOnly READ staffOnly NOTIFY changed)
    Q_PROPERTY(bool canJoin READ canJoin NOTIFY changed)
    Q_PROPERTY(varnoq::AuthPrimaryActionHolder* primaryAction READ primaryAction CONSTANT)
    Q_PROPERTY(varnoq::AuthFormController* form READ form NOTIFY formChanged)

public:
    // `openPasswordReset` is handed to the account form ("Lupa kata sandi?").
    OnboardingController(Container& container, SignInServices signIn,
        std::function<QFuture<bool>()> openPasswordReset = {}, QObject* parent = nullptr);
    ~OnboardingController() override;

    OnboardingStep step() const { return _step; }
    QString stepName() const;
    AuthMode authMode() const { return _authMode; }
    bool loginMode() const { return _authMode == AuthMode::login; }
    BusinessMode businessMode() const { return _businessMode; }
    QString businessModeName() const { return nameOf(_businessMode); }
    QString shopName() const { return _shopName; }
    void setShopName(const QString& text);
    QString tillName() const { return _tillName; }
    QString currency() const { return _currency; }
    const std::optional<QString>& tillRef() const { return _tillRef; }
    bool busy() const { return _busy; }
    QString error() const { return _error.value_or(QString()); }
    // 0 on welcome (no progress shown), 1 on account, 2 on shop and gate.
    int progressStep() const;
    int progressTotal() const { return 2; }
    QString progressText() const;
    const std::vector<AccountStore>& joinableStores() const { return _joinableStores; }
    // Per store: id, name, subtitle ("Toko / Retail · IDR"), selected.
    QVariantList joinableStoresModel() const;
    QString selectedStoreId() const { return _selectedStoreId.value_or(QString()); }
    bool staffOnly() const { return _staffOnly; }
    // "Buka toko ini" works: not busy and there is a store to open.
    bool canJoin() const { return !_busy && !_joinableStores.empty(); }
    AuthPrimaryActionHolder* primaryAction() const { return _primary; }
    // The account step's sign-in form (null on the other steps).
    AuthFormController* form() const { return _form; }
    QString email() const { return _email; }
    QString password() const { return _password; }

    // Once at screen start: currency, shop name, business mode, till label
    // and till reference from what the device already holds.
    Q_INVOKABLE void prefill(double windowWidth);
    // "Buat akun baru" (register) and "Masuk" (login).
    Q_INVOKABLE void start(varnoq::AuthModes::AuthMode mode);
    Q_INVOKABLE void startRegister() { start(AuthMode::registerAccount); }
    Q_INVOKABLE void startLogin() { start(AuthMode::login); }
    // "Coba mode demo": the demo store while this store is empty.
    Q_INVOKABLE void startDemo();
    // The account tabs, and the form when it switches mode itself.
    Q_INVOKABLE void setAuthMode(varnoq::AuthModes::AuthMode mode);
    Q_INVOKABLE void setLoginMode(bool login) { setAuthMode(login ? AuthMode::login : AuthMode::registerAccount); }
    // After a sign-in or an e-mail verification: the account's stores.
    void afterAccount(const VerifyResult& result);
    // The account step's "Coba lagi" after the store lookup failed: the
    // lookup again with the same sign-in.
    Q_INVOKABLE void retryAccount();
    // "Mulai jualan" or Enter in the shop name: create the store.
    Q_INVOKABLE void finish();
    // "Buka toko ini": open the selected store on this till.
    Q_INVOKABLE void continueShop();
    // "Kembali".
    Q_INVOKABLE void back();
    Q_INVOKABLE void setBusinessMode(const QString& mode);
    Q_INVOKABLE void selectStore(const QString& storeId);

    // Finished runs of the screen's own work (tests wait on them).
    QFuture<void> lastRun() const { return _lastRun; }

signals:
    void changed();
    void shopNameChanged();
    void formChanged();
    // The step area jumps back to the top.
    void scrollToTop();

private:
    QFuture<void> run(std::function<QFuture<void>()> action);
    QFuture<void> startStep(AuthMode mode);
    QFuture<void> prefillStep(double windowWidth);
    QFuture<void> demoStep();
    QFuture<void> demoWork();
    QFuture<void> accountStep(VerifyResult result);
    QFuture<void> accountWork(VerifyResult result);
    // The footer's button on the account step: the form's own, or "Coba lagi"
    // with the lookup's error while a signed-in account waits for its stores.
    void publishPrimary();
    QFuture<void> finishWork();
    QFuture<void> continueStep();
    QFuture<void> joinWork(AccountStore store, QString ownerToken);
    QFuture<void> saveLocalProfile();
    QFuture<QString> ensureTillRef();
    QString tillLabel() const;
    void go(OnboardingStep step);
    void makeForm();
    void dropForm();
    OnboardingStoreSetup& setup();

    Container& _container;
    SignInServices _signIn;
    std::function<QFuture<bool>()> _openPasswordReset;
    AuthPrimaryActionHolder* _primary;
    QPointer<AuthFormController> _form;
    // Where the current form publishes its button; passed on to `_primary`.
    QPointer<AuthPrimaryActionHolder> _formPrimary;
    // The sign-in whose store lookup has not led on yet (account step only).
    std::optional<VerifyResult> _signedIn;
    std::optional<OnboardingStoreSetup> _setup;

    QString _shopName;
    QString _tillName;
    QString _email;
    QString _password;
    OnboardingStep _step = OnboardingStep::welcome;
    AuthMode _authMode = AuthMode::registerAccount;
    BusinessMode _businessMode = BusinessMode::retail;
    QString _currency = QStringLiteral("IDR");
    std::optional<QString> _tillRef;
    bool _busy = false;
    std::optional<QString> _error;
    std::vector<AccountStore> _joinableStores;
    std::optional<QString> _selectedStoreId;
    bool _staffOnly = false;
    QFuture<void> _lastRun;
};

} // namespace varnoq
