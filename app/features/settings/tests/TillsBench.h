/*
 * Sets up a signed-up store with two tills against a real HTTP server on this machine, and builds
 * the tills page on top of it. The constructor does the whole registration through the API and
 * then records in the app's own database which store and till it is. The page reaches everything
 * through callbacks into the bench, so a test steers it by changing the bench's fields and reads
 * the counters afterwards. The owner is not signed in at first; a test that needs that calls
 * signInNow().
 */
#pragma once

#include "CloudTestServer.h"
#include "ShellFixture.h"

#include "core/ManualClock.h"
#include "data/api/ApiClient.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/session/SessionApi.h"
#include "features/settings/TillsBodyController.h"

namespace varnoq::testing {

using shelltest::awaitFuture;
using shelltest::ContainerUnderTest;
using shelltest::waitUntil;


// A store on the loopback server with two tills, "Kasir Depan" (this
// device) and "Kasir Belakang", and a tills page over it.
struct TillsBench {
    // Pages made by body() hold callbacks into this object and get its clock, so the bench must
    // outlive them.
    ContainerUnderTest app;
    CloudTestServer server;
    std::unique_ptr<SessionApi> api;
    // Starts empty: the owner token is created in the constructor but kept out of here until
    // signInNow().
    std::shared_ptr<InMemoryTokenStore> tokens = std::make_shared<InMemoryTokenStore>();
    ManualClock clock{QDateTime::currentDateTimeUtc()};
    QString ownerToken;
    QString storeId;
    QString thisTill;
    QString otherTill;
    QStringList namesWritten;
    int ownerAsked = 0;
    bool ownerAnswer = true;
    // Answers that signing in failed unless a test puts in its own function. It is looked up at
    // each call, so it can still be replaced after the page was built.
    std::function<QFuture<bool>()> signIn = [] { return QtFuture::makeReadyFuture(false); };

    TillsBench()
    {
        // Must come first, as the client below needs the server's address.
        server.start();
        api = std::make_unique<SessionApi>(std::make_unique<ApiClient>(server.baseUrl()));
        ownerToken = server.createOwner(QStringLiteral("pemilik@warung.id"), QStringLiteral("rahasia123"));
        storeId = awaitFuture(api->createStore(QStringLiteral("Warung Sari"), QStringLiteral("retail"),
            QStringLiteral("IDR"), ownerToken)).storeId;
        awaitFuture(api->joinTill(storeId, QStringLiteral("ref-a"), QStringLiteral("Kasir Depan"), ownerToken));
        awaitFuture(api->joinTill(storeId, QStringLiteral("ref-b"), QStringLiteral("Kasir Belakang"), ownerToken));
        // The ids are given out by the server, so the tills are told apart by name; whatever is
        // not "Kasir Depan" ends up in otherTill.
        for (const TillInfo& till : awaitFuture(api->tills(storeId, ownerToken)).tills)
            (till.name == QStringLiteral("Kasir Depan") ? thisTill : otherTill) = till.id;
        // These two entries make the app take itself for "Kasir Depan" in this store.
        awaitFuture(app.dao().writeMeta(QStringLiteral("storeId"), storeId));
        awaitFuture(app.dao().writeMeta(QStringLiteral("tillId"), thisTill));
    }

    TillsBodyController::Services services()
    {
        return TillsBodyController::Services {
            [this]() -> SessionApi& { return *api; },
            [this]() -> TokenStore& { return *tokens; },
            [this] { return app.dao(); },
            [this](const QString& name) {
                namesWritten << name;
                return QtFuture::makeReadyFuture();
            },
            [this] {
                // Counts the question whatever the answer is; ownerAnswer is read at that moment
                // and may change between two calls.
                ++ownerAsked;
                return QtFuture::makeReadyFuture(ownerAnswer);
            },
            [this] { return signIn(); },
        };
    }

    std::unique_ptr<TillsBodyController> body()
    {
        auto page = std::make_unique<TillsBodyController>(services(), clock);
        page->boot();
        return page;
    }

    void signInNow() { awaitFuture(tokens->writeOwnerToken(ownerToken)); }

    // Turns each row into one line of name and subtitle, split by a bar, with "|ini" added for
    // this device, so a test can compare the whole list at once.
    QStringList names(TillsBodyController& page) const
    {
        QStringList out;
        for (const QVariant& row : page.tills())
            out << row.toMap().value("name").toString() + "|" + row.toMap().value("subtitle").toString()
                    + (row.toMap().value("isThisTill").toBool() ? "|ini" : "");
        return out;
    }
};

} // namespace varnoq::testing
