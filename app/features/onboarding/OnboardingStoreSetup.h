#pragma once

#include "core/BusinessMode.h"
#include "data/session/AccountStore.h"
#include "data/session/TillJoinResult.h"

#include <QFuture>
#include <QString>

#include <chrono>
#include <memory>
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
    //
    // The wait for the create reply ends at the client's time limit with
    // its "timeout" failure, but the request itself runs on (up to
    // `createRequestLimit`): a server that is only slow may still make the
    // store. So an attempt of this setup first waits until no earlier
    // attempt can still make a store (its create request has ended, or it
    // ended before sending one), and only then looks the stores up: however
    // fast the retry comes, it finds the store the earlier one made.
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

    // How long a create request may run on after its caller stopped waiting.
    static constexpr std::chrono::milliseconds createRequestLimit { std::chrono::minutes(2) };

    // What the attempts to create a store share.
    struct CreateAttempts;

private:
    Container& _container;
    std::shared_ptr<CreateAttempts> _attempts;
};

} // namespace varnoq
