#pragma once

#include <QFuture>
#include <QObject>

namespace varnoq {

class Container;

// The way out of demo mode: after "Keluar dan hapus" it stops the demo
// store, which deletes its data; every screen then follows the real store.
class DemoBannerController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit DemoBannerController(Container& container, QObject* parent = nullptr);

    bool busy() const { return _busy; }

    // The exit dialog closed with `result`: true stops the demo; false or
    // none (Batal, a tap outside, Escape) changes nothing.
    Q_INVOKABLE void exitAnswered(const QVariant& result);
    QFuture<void> exit(std::optional<bool> confirmed);

signals:
    void busyChanged();

private:
    Container& _container;
    bool _busy = false;
};

} // namespace varnoq
