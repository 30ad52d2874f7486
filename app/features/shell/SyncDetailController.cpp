/*
 * Feeds the sync detail sheet with the waiting queue and the count of rejected entries, and runs a
 * sync on request. Both reads and the sync finish in continuations on the UI thread, which first
 * check that the controller still exists. A finished sync, successful or not, starts a new read of
 * the queue.
 */
#include "SyncDetailController.h"

#include "core/UiThread.h"

#include <QPointer>
#include "ShellStrings.h"
#include "SyncQueue.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "data/sync/SyncService.h"

#include <QVariantMap>

namespace varnoq {

SyncDetailController::SyncDetailController(Container& container, QObject* parent)
    : QObject(parent)
    , _container(container)
{
    // This default can be replaced through setSyncNow; retry() looks it up when called.
    _syncNow = [this] { return _container.read(syncServiceProvider)->syncNow(); };
    readQueue();
}

void SyncDetailController::readQueue()
{
    // Reads can overlap, as when a retry ends during an earlier read. If read 1 finishes after
    // read 2 has started, its number no longer matches and its rows are dropped.
    const int generation = ++_generation;
    _queueLoading = true;
    emit changed();
    const SyncDao syncDao = _container.read(syncDaoProvider);
    // The continuation takes the future rather than its value, so that a failed read also gets
    // here and result() throws inside the try block.
    syncDao.dirtyPushItems().then(uiThread(), [this, generation, alive = QPointer<QObject>(this)](QFuture<std::vector<PushItem>> read) {
        if (!alive)
            return;
        if (generation != _generation)
            return;
        QVariantList rows;
        try {
            for (const SyncQueueRow& row : syncQueueRows(*appStrings(), read.result())) {
                QVariantMap map;
                map.insert(QStringLiteral("label"), row.label);
                map.insert(QStringLiteral("count"), row.count);
                rows << map;
            }
        } catch (...) {
            // A failed read reads as an empty queue.
            rows.clear();
        }
        _queue = rows;
        _queueLoading = false;
        emit changed();
    });
    _container.read(daoProvider)
        .readLocal(QStringLiteral("syncRejected"))
        .then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<std::optional<QString>> read) {
            if (!alive)
                return;
            // The count stays 0 if the read or the parsing throws, which clears the text.
            int count = 0;
            try {
                count = rejectedEntryCount(read.result());
            } catch (...) {
            }
            _rejectedText = count > 0 ? appStrings()->syncRejected(count) : QString();
            emit changed();
        });
}

void SyncDetailController::retry()
{
    // A second tap during a run is ignored.
    if (_busy)
        return;
    _busy = true;
    emit changed();
    QFuture<SyncReport> run;
    try {
        run = _syncNow();
    } catch (...) {
        // An exception thrown while starting the sync becomes a failed future, so it takes the
        // same path as a later failure and the busy flag is still cleared.
        run = QtFuture::makeExceptionalFuture<SyncReport>(std::current_exception());
    }
    run.then(uiThread(), [this, alive = QPointer<QObject>(this)](QFuture<SyncReport> done) {
        if (!alive)
            return;
        std::optional<QString> message;
        try {
            const SyncReport report = done.result();
            // A report without an error message leaves this empty, and no snack bar is shown.
            message = report.errorMessage;
        } catch (...) {
            // A failure that is no sync failure: the sheet does not stay busy.
            message = appStrings()->errorGeneric();
        }
        _busy = false;
        emit changed();
        readQueue();
        if (message)
            emit snack(*message);
    });
}

} // namespace varnoq
