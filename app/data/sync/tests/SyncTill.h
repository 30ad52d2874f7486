/*
 * Builds a small world for the sync tests: one loopback server with an owner and a store, and
 * tills that each have their own folder, database, clock and tokens. CloudStore starts the server,
 * signs in the owner and creates the store, then hands out tills that have already joined it. A
 * SyncTill wires the real service to its stores and lets a test run a sync and look into the
 * database with plain calls that wait for the result. The server has to outlive the tills, so
 * tests declare the CloudStore first. Exchanges can go through a gateway whose time-out is
 * switched during a test.
 */
#pragma once

#include "CloudTestServer.h"
#include "core/ManualClock.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/db/PosDao.h"
#include "data/db/StoreFiles.h"
#include "data/db/SyncDao.h"
#include "data/db/engine/Connection.h"
#include "data/images/LogoManager.h"
#include "data/images/LogoStore.h"
#include "data/images/ProductImageStore.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/session/SessionApi.h"
#include "data/sync/HttpSyncGateway.h"
#include "data/sync/SyncService.h"

#include <QTemporaryDir>
#include <memory>

namespace varnoq::test {

// A sync transport whose exchange time-out can be switched between a short
// one, which turns a stalled reply into a failed exchange, and the usual
// one, for the rounds that must not fail however busy the machine is.
class SwitchedTimeoutGateway : public SyncGateway {
public:
    // Both gateways are built up front, each with a client of its own, so switching later only
    // changes which one receives the next call.
    SwitchedTimeoutGateway(const QString& baseUrl, std::chrono::milliseconds shortTimeout)
        : _short(std::make_shared<HttpSyncGateway>(std::make_shared<ApiClient>(baseUrl), shortTimeout))
        , _usual(std::make_shared<HttpSyncGateway>(std::make_shared<ApiClient>(baseUrl)))
    {
    }

    // Takes effect from the next call; an exchange already under way keeps the gateway, and so the
    // time-out, it started with.
    void useShortTimeout(bool on) { _useShort = on; }

    QFuture<SyncResponse> sync(const SyncRequest& request, const QString& token) override
    {
        return current().sync(request, token);
    }
    QFuture<WatchStatus> watch(qint64 cursor, const std::optional<QString>& epoch, const QString& token) override
    {
        return current().watch(cursor, epoch, token);
    }
    QFuture<void> uploadImage(const QByteArray& bytes, const QString& contentType, const QString& key,
        const QString& token) override
    {
        return current().uploadImage(bytes, contentType, key, token);
    }
    QFuture<std::optional<QByteArray>> downloadImage(const QString& key, const QString& token) override
    {
        return current().downloadImage(key, token);
    }

private:
    // Asked anew on every call, so the service can hold one gateway for its whole life while a
    // test changes the choice.
    HttpSyncGateway& current() { return _useShort ? *_short : *_usual; }

    std::shared_ptr<HttpSyncGateway> _short;
    std::shared_ptr<HttpSyncGateway> _usual;
    // Starts on the short time-out, so a test that wants the usual one has to switch before its
    // first sync.
    bool _useShort = true;
};

// One till of a test store: its own application-support folder with a real
// store file, photo and logo stores, a hand-set clock (offset from the
// server's time), its own token store and a sync service over real HTTP.
class SyncTill {
public:
    // `switched`, when given, carries the exchanges in place of `gateway`.
    SyncTill(const QString& baseUrl, const QString& name, std::chrono::milliseconds offset,
        std::chrono::milliseconds syncTimeout = ApiClient::defaultTimeout,
        std::shared_ptr<SwitchedTimeoutGateway> switched = {})
        : name(name)
        , clock(std::make_shared<ManualClock>(
              QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC).addMSecs(offset.count())))
        , files([path = dir.path()] { return path; })
        , db(files.open("local-" + name))
        , dao(db, clock, "ref-" + name)
        , tokens(std::make_shared<InMemoryTokenStore>())
        , images(std::make_shared<ProductImageStore>([path = dir.path()] { return path; }))
        , logos(std::make_shared<LogoStore>([path = dir.path()] { return path; }))
        , gateway(std::make_shared<HttpSyncGateway>(std::make_shared<ApiClient>(baseUrl), syncTimeout))
        , switchedGateway(switched)
        , service(std::make_shared<SyncService>(dao, SyncDao(db),
              switched ? std::shared_ptr<SyncGateway>(switched) : std::shared_ptr<SyncGateway>(gateway), tokens,
              images, logos, LogoManager(dao, logos), clock))
    {
        // The till needs its local identity before anything is saved or joined, so the constructor
        // waits for it.
        await(dao.ensureLocalIdentity());
    }

    ~SyncTill()
    {
        // The order matters: dispose() first silences the status, then a run still open is waited
        // for, and only then is the database closed. Closing it earlier would pull it away from
        // under that run.
        service->dispose();
        if (auto run = service->running())
            waitFor(*run);
        // Waits for the closing to finish, because the temporary folder with the store file is
        // deleted right after, when the members are destroyed.
        db.close().waitForFinished();
    }

    // Joins the cloud store with this till's token and adopts it.
    void join(CloudTestServer& server, SessionApi& session, const QString& storeId, const QString& ownerToken,
        bool bootstrap)
    {
        Q_UNUSED(server);
        const auto joined = await(session.joinTill(storeId, "ref-" + name, "Kasir " + name, ownerToken));
        // The token is filed under the store's id, where the service looks for it; without one a
        // run is skipped.
        await(tokens->writeStoreToken(storeId, joined.tillToken));
        // With bootstrap set, the till's first run asks for the full download before it pushes
        // anything.
        await(dao.adoptConnection(bootstrap, joined.businessMode, joined.epoch, storeId, joined.storeName,
            "Kasir " + name, Usage(joined.usage.tills, joined.usage.staff)));
    }

    // Waits at most 60 seconds, and an exception from the run is thrown on to the caller.
    SyncReport sync() { return await(service->syncNow(), std::chrono::seconds(60)); }

    SqlRows rows(const QString& sql, const SqlParams& params = {})
    {
        // The statement and its parameters are copied into the closure, so it does not depend on
        // the caller's references while the database runs it.
        return await(db.run([sql, params](Connection& c) { return c.select(sql, params); }));
    }
    qint64 count(const QString& sql, const SqlParams& params = {})
    {
        const auto all = rows(sql, params);
        // Reads the first column of the first row, so it serves for any single number, such as
        // SELECT total. No row at all also gives 0.
        return all.empty() ? 0 : all.front().value(0).toInteger();
    }
    void exec(const QString& sql, const SqlParams& params = {})
    {
        await(db.run([sql, params](Connection& c) { c.execute(sql, params); }));
    }

    QString name;
    // Declared before the stores and the database, which read its path while they are built.
    // Members are destroyed in reverse order, so the folder goes after them.
    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock;
    StoreFiles files;
    PosDatabase db;
    PosDao dao;
    std::shared_ptr<InMemoryTokenStore> tokens;
    std::shared_ptr<ProductImageStore> images;
    std::shared_ptr<LogoStore> logos;
    std::shared_ptr<HttpSyncGateway> gateway;
    // Null unless the till came from switchedTill(); the plain gateway above is built in either
    // case.
    std::shared_ptr<SwitchedTimeoutGateway> switchedGateway;
    std::shared_ptr<SyncService> service;
};

// The loopback server with one owner and one store.
struct CloudStore {
    CloudTestServer server;
    std::unique_ptr<SessionApi> session;
    QString ownerToken;
    QString storeId;

    explicit CloudStore(const QString& businessMode = "retail")
    {
        // The server has to run before its address is read for the client in the next line.
        server.start();
        session = std::make_unique<SessionApi>(std::make_unique<ApiClient>(server.baseUrl()));
        ownerToken = server.createOwner("pemilik@warung.id", "rahasia123");
        storeId = await(session->createStore("Warung Sari", businessMode, "IDR", ownerToken)).storeId;
    }

    std::unique_ptr<SyncTill> till(const QString& name, std::chrono::milliseconds offset = {}, bool bootstrap = false,
        std::chrono::milliseconds syncTimeout = ApiClient::defaultTimeout)
    {
        auto t = std::make_unique<SyncTill>(server.baseUrl(), name, offset, syncTimeout);
        t->join(server, *session, storeId, ownerToken, bootstrap);
        return t;
    }

    // A till whose exchanges time out after `shortTimeout` until its
    // `switchedGateway` is told otherwise.
    std::unique_ptr<SyncTill> switchedTill(const QString& name, std::chrono::milliseconds offset, bool bootstrap,
        std::chrono::milliseconds shortTimeout)
    {
        // The default time-out passed here belongs to the plain gateway, which the service does
        // not use in this case; the short one goes to the switched gateway.
        auto t = std::make_unique<SyncTill>(server.baseUrl(), name, offset, ApiClient::defaultTimeout,
            std::make_shared<SwitchedTimeoutGateway>(server.baseUrl(), shortTimeout));
        t->join(server, *session, storeId, ownerToken, bootstrap);
        return t;
    }
};

} // namespace varnoq::test
