#pragma once

// Waiting for a live query's value in the benchmarks that time one.

#include "data/db/engine/LiveQuery.h"

#include <QEventLoop>

namespace varnoq::bench {

// Turns `loop` until the live query tells its next value (its first, right
// after it was made).
inline void awaitChange(LiveQueryBase& live, QEventLoop& loop)
{
    const auto connection = QObject::connect(&live, &LiveQueryBase::changed, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
}

} // namespace varnoq::bench
