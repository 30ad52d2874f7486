#pragma once

#include "data/sync/SyncReport.h"

#include <QFuture>
#include <QObject>
#include <QVariantList>

#include <functional>

namespace varnoq {

class Container;
class SyncStatusDisplay;

// The sync detail sheet: the queue of changes waiting to be sent (read when
// the sheet opens and after each retry), the entries the server sent that
// could not be stored, and "sync now".
class SyncDetailController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool queueLoading READ queueLoading NOTIFY changed)
    // {label, count} rows, or empty when nothing waits or the read failed.
    Q_PROPERTY(QVariantList queue READ queue NOTIFY changed)
    // "{n} perubahan dari server belum bisa disimpan.", or "".
    Q_PROPERTY(QString rejectedText READ rejectedText NOTIFY changed)

public:
    // The run `retry` awaits; the container's sync service by default.
    using SyncNow = std::function<QFuture<SyncReport>()>;

    SyncDetailController(Container& container, QObject* parent = nullptr);

    void setSyncNow(SyncNow syncNow) { _syncNow = std::move(syncNow); }

    bool busy() const { return _busy; }
    bool queueLoading() const { return _queueLoading; }
    QVariantList queue() const { return _queue; }
    QString rejectedText() const { return _rejectedText; }

    // Runs a sync (or joins the one under way); afterwards the queue is read
    // again and a failure's message is shown in a snack bar.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void readQueue();

signals:
    void changed();
    // A plain snack bar with this message.
    void snack(const QString& message);

private:
    Container& _container;
    SyncNow _syncNow;
    bool _busy = false;
    bool _queueLoading = true;
    QVariantList _queue;
    QString _rejectedText;
    int _generation = 0;
};

} // namespace varnoq
