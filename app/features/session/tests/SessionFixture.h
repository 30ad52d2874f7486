/*
 * Supplies the session tests with a recording sheet host and a real store file on hand-set time.
 * Code under test shows sheets through `FakeSheetHost`, which keeps a record and a promise for
 * each; the test finds the open one by file name, drives its controller, and the close settles the
 * future the caller holds. `pinServices` ties the sign-in services, the dao and a sync counter
 * together.
 */
#pragma once

#include "core/ManualClock.h"
#include "core/PinVerifier.h"
#include "data/api/tests/AwaitFuture.h"
#include "data/db/PosDao.h"
#include "data/db/StoreFiles.h"
#include "data/db/engine/Connection.h"
#include "features/auth/SheetHost.h"
#include "features/auth/tests/SignInFixture.h"
#include "features/session/OwnerPinServices.h"

#include <QPromise>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace varnoq::testing {

// A sheet host that records what it was asked to show. A sheet closes when
// its controller asks (closeRequested) or when the test dismisses it.
class FakeSheetHost final : public SheetHost {
public:
    // The controller is a plain pointer that the host never deletes. The record outlives the
    // closing of its sheet, so `closed` can still be read afterwards.
    struct Shown {
        QUrl content;
        SheetController* controller;
        std::shared_ptr<QPromise<QVariant>> promise;
        bool closed = false;
    };

    QFuture<QVariant> showSheet(const QUrl& content, SheetController* controller) override
    {
        return show(content, controller);
    }
    QFuture<QVariant> showPage(const QUrl& content, SheetController* controller) override
    {
        return show(content, controller);
    }
    void showSnackBar(const QString& message, bool error) override { snackBars.push_back({message, error}); }
    bool mounted() const override { return isMounted; }

    // The last sheet still open with this file name, or null.
    Shown* open(const QString& file)
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (!(*it)->closed && (*it)->content.fileName() == file)
                return it->get();
        }
        return nullptr;
    }
    // Closes a sheet as the person would (the barrier, Escape, the close button).
    void dismiss(Shown* sheet) { finish(sheet, QVariant()); }

    // Held by pointer so that a record keeps its address when the vector grows; `open` and the
    // close handlers hand around raw pointers to it.
    std::vector<std::unique_ptr<Shown>> shown;
    std::vector<std::pair<QString, bool>> snackBars;
    bool isMounted = true;

private:
    QFuture<QVariant> show(const QUrl& content, SheetController* controller)
    {
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        shown.push_back(std::make_unique<Shown>(Shown{content, controller, promise}));
        Shown* sheet = shown.back().get();
        // The controller is also the context object, so the connection ends when the controller is
        // destroyed.
        QObject::connect(controller, &SheetController::closeRequested, controller,
            [this, sheet](const QVariant& result) { finish(sheet, result); });
        return promise->future();
    }
    void finish(Shown* sheet, const QVariant& result)
    {
        // The first close wins: a dismissal after the controller's own request changes nothing.
        // `closed` is set before the promise finishes because continuations may run at once and
        // look for open sheets.
        if (sheet->closed)
            return;
        sheet->closed = true;
        sheet->promise->addResult(result);
        sheet->promise->finish();
    }
};

// A real store file in a temporary folder, bound to a cloud store id, with
// hand-set time, plus the loopback cloud server of the sign-in tests.
class SessionFixture : public SignInFixture {
protected:
    static constexpr const char* kStoreId = "store-cloud-1";

    SessionFixture()
        : clock(std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(1, 5), Qt::UTC)))
        , files([dir = folder.path()] { return dir; })
        , db(files.open(QStringLiteral("local-1")))
        , dao(db, clock, QStringLiteral("till-test"))
    {
        test::await(dao.ensureLocalIdentity());
    }
    // Waits for the database to close before the members go, so the temporary folder isn't removed
    // under an open file.
    ~SessionFixture() override { db.close().waitForFinished(); }

    void bindStore(const QString& storeId = kStoreId) { test::await(dao.writeMeta("storeId", storeId)); }
    QString addStaff(const QString& name, const std::optional<QString>& pin, bool active = true)
    {
        return test::await(dao.saveStaff(std::nullopt, name, active, pin));
    }
    // The default salt equals the default id of `bindStore`. A test that binds another store id
    // passes the same id here.
    void setOwnerPin(const QString& name, const QString& pin, const QString& salt = kStoreId)
    {
        test::await(dao.saveOwnerLock(name, pinVerifierOf(salt, pin)));
    }
    std::optional<QString> meta(const QString& key) { return test::await(dao.readMeta(key)); }
    void sql(const QString& statement)
    {
        test::await(db.run([statement](Connection& c) { c.execute(statement); }));
    }

    // The lambdas capture the fixture, so the services must not be used after it. Each `dao` call
    // returns a copy.
    OwnerPinServices pinServices()
    {
        OwnerPinServices s;
        s.signIn = services();
        s.dao = [this] { return dao; };
        s.triggerSync = [this] { ++syncTriggers; };
        return s;
    }

    // The declaration order matters: `files` reads the folder's path, `db` is opened through
    // `files`, and `dao` is built on `db` and `clock`.
    QTemporaryDir folder;
    std::shared_ptr<ManualClock> clock;
    StoreFiles files;
    PosDatabase db;
    PosDao dao;
    FakeSheetHost host;
    int syncTriggers = 0;
};

} // namespace varnoq::testing
