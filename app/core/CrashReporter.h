#pragma once

#include "core/Clock.h"

#include <QFuture>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>

namespace varnoq {

// Records uncaught errors: each becomes one text, the local time, a space and
// the error, handed to the writer (start-up passes one that keeps it as the
// system entry "lastError"). Recording never raises; a failing writer is ignored.
//
// install() hooks two places, for the rest of the process:
//   - Qt's message handler: critical and fatal messages (Qt's framework errors)
//     are recorded as "<message> (<category>)", then passed on to the handler
//     that was installed before, so Qt's own reporting still happens;
//   - std::terminate: an exception that escapes the event loop or a thread is
//     recorded with its text and the stack, before the process ends as it would
//     have anyway.
// An application object that catches exceptions in QCoreApplication::notify can
// hand them to recordException() and carry on.
class CrashReporter {
public:
    using Writer = std::function<QFuture<void>(const QString&)>;

    explicit CrashReporter(Writer writer, const Clock& clock = Clock::system());

    // Installs the hooks with a copy of this reporter. Call once, at start-up.
    void install() const;

    // Writes "<local ISO-8601 time> <text>" through the writer, on the
    // application's thread. The result finishes when the write is done or has
    // failed; it never carries a failure.
    QFuture<void> record(const QString& text) const;
    // Records an exception's text and the current stack.
    QFuture<void> recordException(const std::exception_ptr& error) const;

    // "<error> (<library>)", then a newline and the stack when there is one.
    static QString describe(const QString& error, const QString& library, const QString& stack = QString());
    // The text of a thrown value: what() of a std::exception.
    static QString textOf(const std::exception_ptr& error);
    // The calling thread's stack, one frame a line; empty where it cannot be read.
    static QString currentStack();

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void handleTerminate();

    Writer _writer;
    const Clock* _clock;
};

} // namespace varnoq
