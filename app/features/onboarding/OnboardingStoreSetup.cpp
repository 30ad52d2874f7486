#include "features/onboarding/OnboardingStoreSetup.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "core/SyncException.h"
#include "core/UiThread.h"
#include "data/sync/FutureCoroutine.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPromise>
#include <QTimer>

#include <optional>

namespace varnoq {

struct OnboardingStoreSetup::CreateAttempts {
    // Finished once no attempt started so far can still make a store.
    QFuture<void> settled = QtFuture::makeReadyFuture();
};

namespace {

// One attempt's share of `CreateAttempts::settled`: finished when the
// attempt ends without sending a create request, or when the request it
// sent has ended (whoever still waits for it).
class AttemptSettles {
public:
    explicit AttemptSettles(std::shared_ptr<QPromise<void>> promise)
        : _promise(std::move(promise))
    {
    }
    AttemptSettles(const AttemptSettles&) = delete;
    AttemptSettles& operator=(const AttemptSettles&) = delete;
    ~AttemptSettles()
    {
        if (_promise)
            _promise->finish();
    }

    // From now on the request's end settles the attempt; the request's
    // outcome, for the one continuation a future may have.
    template <class T>
    QFuture<T> after(QFuture<T> request)
    {
        return request.then(uiThread(), [promise = std::exchange(_promise, nullptr)](QFuture<T> done) {
            promise->finish();
            return done.result(); // rethrows a failure
        });
    }

private:
    std::shared_ptr<QPromise<void>> _promise;
};

// The request's result, or the client's "timeout" failure once `limit` has
// passed; the request runs on either way.
template <class T>
QFuture<T> waitAtMost(QFuture<T> request, std::chrono::milliseconds limit)
{
    auto promise = std::make_shared<QPromise<T>>();
    auto ended = std::make_shared<bool>(false);
    promise->start();
    QTimer::singleShot(limit, uiThread(), [promise, ended] {
        if (std::exchange(*ended, true))
            return;
        const auto strings = lookupAppLocalizations(QStringLiteral("id"));
        promise->setException(std::make_exception_ptr(SyncException(QStringLiteral("timeout"), strings->errorTimeout())));
        promise->finish();
    });
    request.then(uiThread(), [promise, ended](QFuture<T> done) {
        if (std::exchange(*ended, true))
            return;
        try {
            promise->addResult(done.result());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return promise->future();
}

// Text that counts as set: not absent and not only blanks.
std::optional<QString> setOrNone(const std::optional<QString>& value)
{
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

// The coroutines below take the container first: once it is gone (the
// program moved to another store or is closing), their bodies stop for good.
QFuture<void> adoptIn(Container& container, TillJoinResult joined, bool bootstrap, QString tillName)
{
    const std::shared_ptr<StoreManager> manager = container.read(storeManagerProvider);
    const QFuture<void> bound = manager->bindActiveStore(joined.businessMode, joined.currency, joined.storeName,
        joined.storeId, joined.tillToken);
    co_await bound;
    const QFuture<void> named = manager->updateTillName(tillName);
    co_await named;
    const PosDao dao = container.read(daoProvider);
    if (joined.tillId) {
        const QString key = QStringLiteral("tillId");
        const QFuture<void> tillId = dao.writeMeta(key, *joined.tillId);
        co_await tillId;
    }
    const Usage usage(joined.usage.tills, joined.usage.staff);
    const QFuture<void> adopted = dao.adoptConnection(bootstrap, joined.businessMode, joined.epoch, joined.storeId,
        joined.storeName, tillName, usage);
    co_await adopted;
    container.read(syncSchedulerProvider)->trigger();
}

QFuture<void> joinIn(Container& container, QString ownerToken, QString storeId, QString tillName, QString tillRef,
    bool bootstrap)
{
    const std::shared_ptr<SessionApi> api = container.read(sessionApiProvider);
    const QFuture<TillJoinResult> join = api->joinTill(storeId, tillRef, tillName, ownerToken);
    const TillJoinResult joined = co_await join;
    const QFuture<void> adopted = adoptIn(container, joined, bootstrap, tillName);
    co_await adopted;
}

QFuture<void> createIn(Container& container, std::shared_ptr<OnboardingStoreSetup::CreateAttempts> attempts,
    QString currency, BusinessMode mode, QString storeName, QString ownerToken, QString tillName, QString tillRef)
{
    const QString name = storeName.trimmed();
    const QString modeName = nameOf(mode);
    // Wait until no earlier attempt can still make a store, then take the turn.
    auto mine = std::make_shared<QPromise<void>>();
    mine->start();
    const QFuture<void> earlierAttempts = std::exchange(attempts->settled, mine->future());
    AttemptSettles settles(mine);
    co_await earlierAttempts;
    const QFuture<std::optional<StoreProfileRow>> readProfile = container.read(daoProvider).profileOnce();
    const std::optional<StoreProfileRow> profile = co_await readProfile;
    const std::shared_ptr<SessionApi> api = container.read(sessionApiProvider);
    // Only an account without stores reaches the shop step, so an owned
    // store of this name and mode is what an earlier attempt created.
    const QFuture<std::vector<AccountStore>> lookup = api->accountStores(ownerToken);
    const std::vector<AccountStore> stores = co_await lookup;
    std::optional<QString> earlier;
    for (const AccountStore& store : stores) {
        if (store.role == QLatin1String("owner") && store.name.trimmed() == name && store.businessMode == modeName) {
            earlier = store.id;
            break;
        }
    }
    if (earlier) {
        const QString storeId = *earlier;
        const QFuture<void> joined = joinIn(container, ownerToken, storeId, tillName, tillRef, false);
        co_await joined;
        co_return;
    }
    std::optional<QString> address, phone, footer;
    if (profile) {
        address = setOrNone(profile->address);
        phone = setOrNone(profile->phone);
        footer = setOrNone(profile->footer);
    }
    const QFuture<UpgradeResult> request = api->createStore(name, modeName, currency, ownerToken, address, phone,
        footer, std::max(OnboardingStoreSetup::createRequestLimit, api->requestTimeout()));
    const QFuture<UpgradeResult> create = waitAtMost(settles.after(request), api->requestTimeout());
    const UpgradeResult created = co_await create;
    const QFuture<void> joined = joinIn(container, ownerToken, created.storeId, tillName, tillRef, false);
    co_await joined;
}

} // namespace

OnboardingStoreSetup::OnboardingStoreSetup(Container& container)
    : _container(container)
    , _attempts(std::make_shared<CreateAttempts>())
{
}

QFuture<std::vector<AccountStore>> OnboardingStoreSetup::accountStores(const QString& ownerToken) const
{
    return _container.read(sessionApiProvider)->accountStores(ownerToken);
}

QFuture<void> OnboardingStoreSetup::createAndAdopt(const QString& currency, BusinessMode mode,
    const QString& storeName, const QString& ownerToken, const QString& tillName, const QString& tillRef) const
{
    return createIn(_container, _attempts, currency, mode, storeName, ownerToken, tillName, tillRef);
}

QFuture<void> OnboardingStoreSetup::joinAndAdopt(const QString& ownerToken, const QString& storeId,
    const QString& tillName, const QString& tillRef, bool bootstrap) const
{
    return joinIn(_container, ownerToken, storeId, tillName, tillRef, bootstrap);
}

QFuture<void> OnboardingStoreSetup::adopt(const TillJoinResult& joined, bool bootstrap, const QString& tillName) const
{
    return adoptIn(_container, joined, bootstrap, tillName);
}

} // namespace varnoq
