#include "features/onboarding/OnboardingStoreSetup.h"

#include "container/Container.h"
#include "container/Providers.h"
#include "data/sync/FutureCoroutine.h"

#include <optional>

namespace varnoq {

namespace {

// Text that counts as set: not absent and not only blanks.
std::optional<QString> setOrNone(const std::optional<QString>& value)
{
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

QFuture<void> adoptIn(Container* container, TillJoinResult joined, bool bootstrap, QString tillName)
{
    const std::shared_ptr<StoreManager> manager = container->read(storeManagerProvider);
    co_await manager->bindActiveStore(joined.businessMode, joined.currency, joined.storeName, joined.storeId,
        joined.tillToken);
    co_await manager->updateTillName(tillName);
    const PosDao dao = container->read(daoProvider);
    if (joined.tillId)
        co_await dao.writeMeta(QStringLiteral("tillId"), *joined.tillId);
    co_await dao.adoptConnection(bootstrap, joined.businessMode, joined.epoch, joined.storeId, joined.storeName,
        tillName, Usage(joined.usage.tills, joined.usage.staff));
    container->read(syncSchedulerProvider)->trigger();
}

QFuture<void> joinIn(Container* container, QString ownerToken, QString storeId, QString tillName, QString tillRef,
    bool bootstrap)
{
    const std::shared_ptr<SessionApi> api = container->read(sessionApiProvider);
    const TillJoinResult joined = co_await api->joinTill(storeId, tillRef, tillName, ownerToken);
    co_await adoptIn(container, joined, bootstrap, tillName);
}

QFuture<void> createIn(Container* container, QString currency, BusinessMode mode, QString storeName,
    QString ownerToken, QString tillName, QString tillRef)
{
    const QString name = storeName.trimmed();
    const QString modeName = nameOf(mode);
    const std::optional<StoreProfileRow> profile = co_await container->read(daoProvider).profileOnce();
    const std::shared_ptr<SessionApi> api = container->read(sessionApiProvider);
    // Only an account without stores reaches the shop step, so an owned
    // store of this name and mode is what an earlier attempt created.
    const std::vector<AccountStore> stores = co_await api->accountStores(ownerToken);
    for (const AccountStore& store : stores) {
        if (store.role == QLatin1String("owner") && store.name.trimmed() == name && store.businessMode == modeName) {
            co_await joinIn(container, ownerToken, store.id, tillName, tillRef, false);
            co_return;
        }
    }
    std::optional<QString> address, phone, footer;
    if (profile) {
        address = setOrNone(profile->address);
        phone = setOrNone(profile->phone);
        footer = setOrNone(profile->footer);
    }
    const UpgradeResult created = co_await api->createStore(name, modeName, currency, ownerToken, address, phone, footer);
    co_await joinIn(container, ownerToken, created.storeId, tillName, tillRef, false);
}

} // namespace

OnboardingStoreSetup::OnboardingStoreSetup(Container& container)
    : _container(container)
{
}

QFuture<std::vector<AccountStore>> OnboardingStoreSetup::accountStores(const QString& ownerToken) const
{
    return _container.read(sessionApiProvider)->accountStores(ownerToken);
}

QFuture<void> OnboardingStoreSetup::createAndAdopt(const QString& currency, BusinessMode mode,
    const QString& storeName, const QString& ownerToken, const QString& tillName, const QString& tillRef) const
{
    return createIn(&_container, currency, mode, storeName, ownerToken, tillName, tillRef);
}

QFuture<void> OnboardingStoreSetup::joinAndAdopt(const QString& ownerToken, const QString& storeId,
    const QString& tillName, const QString& tillRef, bool bootstrap) const
{
    return joinIn(&_container, ownerToken, storeId, tillName, tillRef, bootstrap);
}

QFuture<void> OnboardingStoreSetup::adopt(const TillJoinResult& joined, bool bootstrap, const QString& tillName) const
{
    return adoptIn(&_container, joined, bootstrap, tillName);
}

} // namespace varnoq
