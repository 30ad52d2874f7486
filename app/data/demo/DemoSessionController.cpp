/*
 * Builds and tears down a demo store around two chains of futures. A start deletes leftover files,
 * opens a new database, gives it its identity, seeds it and only then publishes it through the
 * provider; a stop goes the other way, unpublishing before it closes and deletes. The
 * continuations carry their own copies of the database and file handles, so the cleanup of a
 * failed start works even when the controller no longer exists.
 */
#include "data/demo/DemoSessionController.h"

#include "core/UiThread.h"
#include "data/demo/DemoSeeder.h"

#include <QPointer>

#include <stdexcept>

namespace varnoq {

DemoSessionController::DemoSessionController(DemoDatabaseProvider* provider, DemoDatabase files,
                                             std::shared_ptr<const Clock> clock, Seeder seeder, QObject* parent)
    : QObject(parent),
      _provider(provider),
      _files(std::move(files)),
      _clock(std::move(clock)),
      _seeder(seeder ? std::move(seeder) : Seeder(&seedDemoStore))
{
}

void DemoSessionController::setRunning(bool running)
{
    // An unchanged value emits nothing, so listeners get one signal for each real change.
    if (_running == running)
        return;
    _running = running;
    emit runningChanged(running);
}

QFuture<void> DemoSessionController::start(const QString& currency)
{
    if (_running)
        return QtFuture::makeReadyFuture();
    // A finished future is ignored here, so a start that failed can be tried again.
    if (_starting && !_starting->isFinished())
        return *_starting;

    std::optional<PosDatabase> opened;
    try {
        // Removal comes before opening because the default seeder writes nothing into a store that
        // already holds data.
        _files.remove();
        opened = _files.open();
    } catch (...) {
        return QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }
    const PosDatabase database = *opened;
    const PosDao dao(database, _clock);
    const Seeder seeder = _seeder;
    const DemoDatabase files = _files;

    // The controller may be gone (the program closing) before the seeding
    // ends: the continuations run on the UI thread and look for it first.
    QFuture<void> seeded =
        dao.ensureLocalIdentity().then(uiThread(), [dao, seeder, currency] { return seeder(dao, currency); }).unwrap();
    // Taking the future itself, not its value, makes this step run after a failure too; a
    // continuation without that parameter would be skipped and leave the database open.
    QFuture<void> started =
        seeded
            .then(uiThread(),
                  [self = QPointer<DemoSessionController>(this), database,
                   files](QFuture<void> outcome) -> QFuture<void> {
                      std::exception_ptr error;
                      try {
                          outcome.waitForFinished(); // finished: rethrows the seeding's failure
                      } catch (...) {
                          error = std::current_exception();
                      }
                      if (!self && !error)
                          error = std::make_exception_ptr(std::runtime_error("demo store closed while it was made"));
                      if (error) {
                          return database.close().then(uiThread(), [files, error] {
                              try {
                                  files.remove();
                              } catch (...) {
                                  // The seeding's failure is the one to report; the
                                  // next start deletes the file again.
                              }
                              std::rethrow_exception(error);
                          });
                      }
                      self->_database = database;
                      // Published before the signal, so a listener to runningChanged already finds
                      // the demo database in the provider.
                      self->_provider->setDemoDatabase(database);
                      self->setRunning(true);
                      return QtFuture::makeReadyFuture();
                  })
            .unwrap();
    _starting = started;
    return started;
}

QFuture<void> DemoSessionController::stop()
{
    if (!_running || !_database)
        return QtFuture::makeReadyFuture();
    const PosDatabase database = *_database;
    _database.reset();
    // Readers of the provider lose the database before it starts closing.
    _provider->setDemoDatabase(std::nullopt);
    setRunning(false);
    const DemoDatabase files = _files;
    return database.close().then(uiThread(), [files] { files.remove(); });
}

} // namespace varnoq
