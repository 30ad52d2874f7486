#pragma once

#include <QCoreApplication>
#include <QObject>

namespace varnoq {

// The context for future continuations that must run on the UI thread
// even when the object that started them is gone by then; such
// continuations check a QPointer to their object first.
inline QObject* uiThread()
{
    return QCoreApplication::instance();
}

} // namespace varnoq
