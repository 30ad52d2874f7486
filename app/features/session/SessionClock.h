#pragma once

#include "core/Clock.h"
#include "features/auth/Ticker.h"

#include <QObject>
#include <QString>

#include <memory>

namespace varnoq {

// The date and time line of the session page, "Kamis, 17 Desember 2026 •
// 08:05" in local time, refreshed every 20 seconds while shown.
class SessionClock : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    static constexpr int kRefreshMs = 20000;

    SessionClock(std::shared_ptr<const Clock> clock, const TickerFactory& tickers, QObject* parent = nullptr);

    QString text() const { return _text; }
    // The line for a local date and time.
    static QString format(const QDateTime& local);

signals:
    void textChanged();

private:
    void refresh();

    std::shared_ptr<const Clock> _clock;
    std::unique_ptr<Ticker> _ticker;
    QString _text;
};

} // namespace varnoq
