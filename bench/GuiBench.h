#pragma once

// What the benchmarks that show QML share: one offscreen application with the
// software renderer, and the event loop's waits.

#include "EventLoop.h"

#include <QByteArray>
#include <QGuiApplication>

namespace varnoq::bench {

// The program's application, made on the first call.
inline void ensureGuiApplication(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        new QGuiApplication(argc, argv);
    }
}

} // namespace varnoq::bench
