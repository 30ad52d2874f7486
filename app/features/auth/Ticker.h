#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace varnoq {

// A periodic tick, so that countdowns and clocks can be driven by hand in
// tests. `ticked` is emitted every interval while started.
class Ticker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void ticked();
};

// Makes a new ticker; every screen that counts takes one.
using TickerFactory = std::function<std::unique_ptr<Ticker>()>;

// A ticker on a Qt timer of the calling thread.
class TimerTicker final : public Ticker {
    Q_OBJECT

public:
    explicit TimerTicker(QObject* parent = nullptr);

    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;

    static TickerFactory factory();

private:
    QTimer* _timer;
};

} // namespace varnoq
