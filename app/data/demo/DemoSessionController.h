#pragma once

#include "core/Clock.h"
#include "data/db/PosDao.h"
#include "data/demo/DemoDatabase.h"
#include "data/demo/DemoDatabaseProvider.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// Starts and stops the demo: a throw-away store database filled with a
// sample shop, published through the DemoDatabaseProvider so that the whole
// application runs on it while the real store stays open and untouched.
// Lives on the UI thread; start and stop continue there.
class DemoSessionController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    // Fills a fresh demo database; seedDemoStore unless a test swaps it.
    using Seeder = std::function<QFuture<void>(const PosDao& dao, const QString& currency)>;

    // A null clock means the system clock (the seeder dates the sample
    // trade from its "now").
    DemoSessionController(DemoDatabaseProvider* provider, DemoDatabase files, std::shared_ptr<const Clock> clock = {},
                          Seeder seeder = {}, QObject* parent = nullptr);

    bool isRunning() const { return _running; }
    // The open demo database while the demo runs.
    const std::optional<PosDatabase>& database() const { return _database; }

    // Deletes any old demo file, opens a new one, gives it its local
    // identity and seeds it with the currency chosen in onboarding; then
    // publishes it and turns the state on. Nothing while the demo runs (a
    // start still under way is shared). On failure the database is closed,
    // its files deleted, the state stays off and the error is passed on.
    QFuture<void> start(const QString& currency);
    // Unpublishes the demo database, turns the state off, closes the
    // database and deletes its files. Nothing unless the demo runs.
    QFuture<void> stop();

signals:
    void runningChanged(bool running);

private:
    void setRunning(bool running);

    DemoDatabaseProvider* _provider;
    DemoDatabase _files;
    std::shared_ptr<const Clock> _clock;
    Seeder _seeder;
    bool _running = false;
    std::optional<PosDatabase> _database;
    std::optional<QFuture<void>> _starting;
};

} // namespace varnoq
