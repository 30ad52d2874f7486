/*
 * Turns errors into time-stamped texts and passes them to a writer function. install() copies the
 * reporter into process-wide state, where the Qt message hook and the terminate hook find it; both
 * lead to record(), which runs the writer on the application's thread if an application exists. A
 * thread-local flag keeps the writer's own messages from being recorded in a loop, and the
 * returned future lets a dying process wait for the write.
 */
#include "core/CrashReporter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define VARNOQ_HAVE_EXECINFO 1
#endif

namespace varnoq {

namespace {

// What install() leaves behind for the hooks.
struct Hooks {
    std::mutex mutex;
    std::optional<CrashReporter> reporter;
    QtMessageHandler previousMessageHandler = nullptr;
    std::terminate_handler previousTerminate = nullptr;
};

Hooks& hooks()
{
    static Hooks* h = new Hooks; // never destroyed: hooks may run during exit
    return *h;
}

std::optional<CrashReporter> installedReporter()
{
    // Returns a copy, so the mutex is free before the writer runs and a later install() cannot
    // change the reporter in use.
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    return h.reporter;
}

// Set while this thread is recording, so a message raised by the writer
// itself is not recorded again.
thread_local bool recording = false;

// The process is about to end: give the write a moment to land.
void awaitBriefly(const QFuture<void>& written)
{
    QDeadlineTimer deadline(2000);
    QCoreApplication* app = QCoreApplication::instance();
    const bool onAppThread = app && QThread::currentThread() == app->thread();
    while (!written.isFinished() && !deadline.hasExpired()) {
        // The write may need this thread's event loop to finish, so sleeping here could stall it
        // until the deadline. User input is held back to keep clicks from starting new work.
        if (onAppThread)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        else
            QThread::msleep(10);
    }
}

} // namespace

CrashReporter::CrashReporter(Writer writer, const Clock& clock)
    : _writer(std::move(writer))
    , _clock(&clock)
{
}

void CrashReporter::install() const
{
    Hooks& h = hooks();
    {
        // The reporter is stored before the hooks go in, so the first message they receive already
        // finds it.
        std::lock_guard lock(h.mutex);
        h.reporter = *this;
    }
    // A second install (a new reporter for the same process) keeps the
    // handlers that were there before the first: passing a message on to
    // ourselves would never end.
    const QtMessageHandler previousMessage = qInstallMessageHandler(&CrashReporter::handleMessage);
    if (previousMessage != &CrashReporter::handleMessage)
        h.previousMessageHandler = previousMessage;
    const std::terminate_handler previousTerminate = std::set_terminate(&CrashReporter::handleTerminate);
    if (previousTerminate != &CrashReporter::handleTerminate)
        h.previousTerminate = previousTerminate;
}

QFuture<void> CrashReporter::record(const QString& text) const
{
    // The time is taken here, so a write queued for the application's thread still carries the
    // moment of the error.
    const QString line = _clock->now().toLocalTime().toString(Qt::ISODateWithMs) + u' ' + text;
    // QPromise can only be moved; sharing it lets the copyable lambda and both continuations hold
    // it.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();

    auto write = [writer = _writer, line, promise]() {
        // Set inside the lambda because the flag belongs to the thread that runs the writer. The
        // old value is put back, so a nested call does not clear it early.
        const bool wasRecording = recording;
        recording = true;
        try {
            // A failed future skips then() and reaches onFailed(), while a throw from the call
            // itself, such as from an empty writer, lands in the catch. Each path finishes the
            // promise and drops the error.
            writer(line)
                .then([promise]() { promise->finish(); })
                .onFailed([promise]() { promise->finish(); });
        } catch (...) {
            promise->finish();
        }
        recording = wasRecording;
    };

    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        write();
    else
        QMetaObject::invokeMethod(app, write, Qt::QueuedConnection);
    return done;
}

QFuture<void> CrashReporter::recordException(const std::exception_ptr& error) const
{
    QString text = textOf(error);
    // This is the stack at the time of recording, not where the exception was thrown.
    const QString stack = currentStack();
    if (!stack.isEmpty())
        text += u'\n' + stack;
    return record(text);
}

QString CrashReporter::describe(const QString& error, const QString& library, const QString& stack)
{
    QString text = error + QStringLiteral(" (") + library + u')';
    if (!stack.isEmpty())
        text += u'\n' + stack;
    return text;
}

QString CrashReporter::textOf(const std::exception_ptr& error)
{
    try {
        // Rethrowing gives access to the exception's type. A null pointer, or a value not derived
        // from std::exception, ends as "unknown error".
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

QString CrashReporter::currentStack()
{
#ifdef VARNOQ_HAVE_EXECINFO
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return QString();
    QStringList lines;
    for (int i = 1; i < count; ++i) // skips this function
        lines.append(QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i])));
    // backtrace_symbols() returns one allocated block holding the array and its strings, so a
    // single free releases both.
    std::free(symbols);
    return lines.join(u'\n');
#else
    return QString();
#endif
}

void CrashReporter::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool isError = type == QtCriticalMsg || type == QtFatalMsg;
    if (isError && !recording) {
        if (const std::optional<CrashReporter> reporter = installedReporter()) {
            const QString category = context.category && qstrcmp(context.category, "default") != 0
                ? QString::fromLatin1(context.category)
                : QStringLiteral("Qt");
            const QFuture<void> written = reporter->record(describe(message, category));
            // Qt aborts once the handler returns from a fatal message, so the write must land
            // first; critical messages do not wait.
            if (type == QtFatalMsg)
                awaitBriefly(written);
        }
    }
    if (QtMessageHandler previous = hooks().previousMessageHandler)
        previous(type, context, message);
}

void CrashReporter::handleTerminate()
{
    if (!recording) {
        if (const std::optional<CrashReporter> reporter = installedReporter()) {
            const std::exception_ptr error = std::current_exception();
            // Terminate can also be called with no active exception, for example by destroying a
            // joinable thread; nothing is recorded then.
            if (error)
                awaitBriefly(reporter->recordException(error));
        }
    }
    if (std::terminate_handler previous = hooks().previousTerminate)
        previous();
    // A terminate handler must not return, so this covers a previous handler that is absent or
    // comes back.
    std::abort();
}

} // namespace varnoq
