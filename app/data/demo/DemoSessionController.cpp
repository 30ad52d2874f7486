#include "data/demo/DemoSessionController.h"

#include "data/demo/DemoSeeder.h"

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
    if (_running == running)
        return;
    _running = running;
    emit runningChanged(running);
}

QFuture<void> DemoSessionController::start(const QString& currency)
{
    if (_running)
        return QtFuture::makeReadyFuture();
    if (_starting && !_starting->isFinished())
        return *_starting;

    std::optional<PosDatabase> opened;
    try {
        _files.remove();
        opened = _files.open();
    } catch (...) {
        return QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }
    const PosDatabase database = *opened;
    const PosDao dao(database, _clock);
    const Seeder seeder = _seeder;
    const DemoDatabase files = _files;

    QFuture<void> seeded =
        dao.ensureLocalIdentity().then(this, [dao, seeder, currency] { return seeder(dao, currency); }).unwrap();
    QFuture<void> started =
        seeded
            .then(this,
                  [this, database, files](QFuture<void> outcome) -> QFuture<void> {
                      try {
                          outcome.waitForFinished(); // finished: rethrows the seeding's failure
                      } catch (...) {
                          const std::exception_ptr error = std::current_exception();
                          return database.close().then(this, [files, error] {
                              try {
                                  files.remove();
                              } catch (...) {
                                  // The seeding's failure is the one to report; the
                                  // next start deletes the file again.
                              }
                              std::rethrow_exception(error);
                          });
                      }
                      _database = database;
                      _provider->setDemoDatabase(database);
                      setRunning(true);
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
    _provider->setDemoDatabase(std::nullopt);
    setRunning(false);
    const DemoDatabase files = _files;
    return database.close().then(this, [files] { files.remove(); });
}

} // namespace varnoq
