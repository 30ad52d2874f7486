/*
 * Turns a caught exception into the text that failed values carry; null and non-standard
 * exceptions give a fixed text.
 */
#include "container/LiveValues.h"

#include <QObject>

namespace varnoq {

QString errorTextOf(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

} // namespace varnoq
