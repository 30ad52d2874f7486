#pragma once

#include "core/BusinessMode.h"
#include "data/session/AccountStore.h"
#include "data/session/TillJoinResult.h"

#include <QFuture>
#include <QString>

#include <vector>

namespace varnoq {

class Container;

// Binds this till's local store to a store of the owner's cloud account:
// lists the account's stores, creates a store, joins one as a till and
// adopts it. Every step reads its services from the container when it runs
// (session API, data access, store manager, sync scheduler); nothing is
// caught, a failure reaches the caller.
//
// Adoption writes the store meta "onboarded" last: the registry entry, the
// till token and the till name are in place before the gate may leave the
// screen, so a failure keeps the caller's step (and its error) on screen
// and a retry simply joins again.
class OnboardingStoreSetup {
public:
    explicit OnboardingStoreSetup(Container& container);

    // The account's stores, in the server's order.
    QFuture<std::vector<AccountStore>> accountStores(const QString& ownerToken) const;
    // Creates the cloud store (name, mode, currency and the profile's
    // address, phone and footer when set), joins it and adopts it without a
    // first pull. An owned store of the same trimmed name and mode, left
    // behind by an earlier attempt whose join failed or whose reply was
    // lost, is joined instead of creating another.
    QFuture<void> createAndAdopt(const QString& currency, BusinessMode mode, const QString& storeName,
        const QString& ownerToken, const QString& tillName, const QString& tillRef) const;
    // Joins the store as this till (the server knows it by the till
    // reference) and adopts it; with bootstrap the gate shows the first pull.
    QFuture<void> joinAndAdopt(const QString& ownerToken, const QString& storeId, const QString& tillName,
        const QString& tillRef, bool bootstrap = true) const;
    // The local half of joining: registry entry and till token, till name,
    // the store meta "tillId" when the server named the till, then the store
    // meta of the connection ("onboarded" among them); then a sync soon.
    QFuture<void> adopt(const TillJoinResult& joined, bool bootstrap, const QString& tillName) const;

private:
    Container& _container;
};

} // namespace varnoq
