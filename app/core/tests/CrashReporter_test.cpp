/*
 * Checks the crash reporter by giving it writer functions that keep the text in a list or a file,
 * where the tests read it back. The first tests call record, recordException and the text helpers
 * directly; the later ones install the hooks for Qt messages and uncaught exceptions. Those hooks
 * belong to the process and stay after a test, so their lists live at namespace scope, and mutexes
 * guard them because messages may come from other threads.
 */
#include "core/CrashReporter.h"
#include "core/ManualClock.h"
#include "TimeZoneScope.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QFuture>
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

using namespace varnoq;

namespace {

// In Jakarta, seven hours ahead of UTC, this is 14:07:00.123 on the same day.
const QDateTime moment(QDate(2024, 2, 5), QTime(7, 7, 0, 123), Qt::UTC);

TEST(CrashReporterTest, RecordsLocalTimeAndText)
{
    test_support::TimeZoneScope zone("Asia/Jakarta");
    ManualClock clock(moment);
    QStringList written;
    const CrashReporter reporter(
        [&](const QString& text) {
            written.append(text);
            return QtFuture::makeReadyFuture();
        },
        clock);
    QFuture<void> done = reporter.record(QStringLiteral("boom"));
    EXPECT_TRUE(done.isFinished());
    EXPECT_EQ(written, QStringList{QStringLiteral("2024-02-05T14:07:00.123 boom")});
}

TEST(CrashReporterTest, WriterFailuresAreSwallowed)
{
    // A writer can fail in two ways: through the future it returns, as here, or by throwing before
    // it returns one, as below. In both cases record must give back a finished future.
    const CrashReporter failing([](const QString&) -> QFuture<void> {
        return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("disk penuh")));
    });
    QFuture<void> done = failing.record(QStringLiteral("x"));
    EXPECT_TRUE(done.isFinished());
    // waitForFinished rethrows an exception stored in the future, so this proves that none is left
    // in it.
    EXPECT_NO_THROW(done.waitForFinished());

    const CrashReporter throwing([](const QString&) -> QFuture<void> { throw std::runtime_error("rusak"); });
    EXPECT_NO_THROW(throwing.record(QStringLiteral("x")).waitForFinished());
}

TEST(CrashReporterTest, DescribesErrors)
{
    EXPECT_EQ(CrashReporter::describe(QStringLiteral("Gagal"), QStringLiteral("qml")), u"Gagal (qml)");
    EXPECT_EQ(CrashReporter::describe(QStringLiteral("Gagal"), QStringLiteral("qml"), QStringLiteral("#0 f")),
        u"Gagal (qml)\n#0 f");
    EXPECT_EQ(CrashReporter::textOf(std::make_exception_ptr(std::logic_error("salah"))), u"salah");
    // An int has no what(), so a fixed text takes its place.
    EXPECT_EQ(CrashReporter::textOf(std::make_exception_ptr(3)), u"unknown error");
}

TEST(CrashReporterTest, RecordsExceptionsWithTheirStack)
{
    QStringList written;
    const CrashReporter reporter([&](const QString& text) {
        written.append(text);
        return QtFuture::makeReadyFuture();
    });
    reporter.recordException(std::make_exception_ptr(std::runtime_error("kaput")));
    ASSERT_EQ(written.size(), 1);
    // The time stands before the message and varies, so the check covers only the message and the
    // start of the stack's first frame.
    EXPECT_TRUE(written.front().contains(u" kaput\n#0 ")) << written.front().toStdString();
}

// Messages seen by the handler that was there before install().
std::mutex seenMutex;
QStringList seenByPrevious;
// The handler found by the first installPreviousHandler call; null until then.
QtMessageHandler qtDefault = nullptr;

void previousHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        // The inner block releases the lock before qtDefault runs, so that handler is not called
        // with seenMutex held.
        std::lock_guard lock(seenMutex);
        seenByPrevious.append(message);
    }
    if (qtDefault)
        qtDefault(type, context, message);
}

std::mutex writtenMutex;
QStringList writtenByHooks;

// Puts previousHandler in front of Qt's own handler, whichever test ran first.
void installPreviousHandler()
{
    const QtMessageHandler before = qInstallMessageHandler(previousHandler);
    // Only the first call stores the handler. On a later call `before` can be the reporter's hook,
    // which passes messages on to previousHandler; storing it would send a message round in a
    // circle.
    if (!qtDefault)
        qtDefault = before;
}

TEST(CrashReporterTest, InstalledHookRecordsQtErrorsAndPassesThemOn)
{
    installPreviousHandler();
    {
        std::lock_guard lock(writtenMutex);
        writtenByHooks.clear();
    }
    const CrashReporter reporter([](const QString& text) {
        std::lock_guard lock(writtenMutex);
        writtenByHooks.append(text);
        return QtFuture::makeReadyFuture();
    });
    reporter.install();

    qCritical("layar gagal dibangun");
    qWarning("hanya peringatan");
    {
        std::lock_guard lock(writtenMutex);
        // The warning leaves no entry here: only the critical message is recorded, while both
        // reach the previous handler.
        ASSERT_EQ(writtenByHooks.size(), 1);
        EXPECT_TRUE(writtenByHooks.front().endsWith(u" layar gagal dibangun (Qt)"))
            << writtenByHooks.front().toStdString();
    }
    {
        std::lock_guard lock(seenMutex);
        EXPECT_TRUE(seenByPrevious.contains(u"layar gagal dibangun"));
        EXPECT_TRUE(seenByPrevious.contains(u"hanya peringatan"));
    }

    // From another thread the write happens on the application's thread.
    QThread* worker = QThread::create([] { qCritical("dari thread lain"); });
    worker->start();
    worker->wait();
    delete worker;
    // The worker has already ended, and its text is still waiting for this thread; running the
    // event loop once delivers it to the writer.
    QCoreApplication::processEvents();
    // Taken only after processEvents, because the writer locks the same mutex on this thread and
    // would otherwise wait forever.
    std::lock_guard lock(writtenMutex);
    ASSERT_EQ(writtenByHooks.size(), 2);
    EXPECT_TRUE(writtenByHooks.back().endsWith(u" dari thread lain (Qt)"));
}

// The hooks outlive a test, so what they write into must too.
QStringList writtenByFirst;
QStringList writtenBySecond;

TEST(CrashReporterTest, ASecondInstallRecordsOnceAndStillPassesMessagesOn)
{
    installPreviousHandler();
    {
        std::lock_guard lock(writtenMutex);
        writtenByFirst.clear();
        writtenBySecond.clear();
    }
    {
        std::lock_guard lock(seenMutex);
        seenByPrevious.clear();
    }
    const auto writerInto = [](QStringList* into) {
        return [into](const QString& text) {
            std::lock_guard lock(writtenMutex);
            into->append(text);
            return QtFuture::makeReadyFuture();
        };
    };
    // Both reporters are temporaries that are gone when their statement ends, so the hook has to
    // work without them. The second install takes over from the first.
    CrashReporter(writerInto(&writtenByFirst)).install();
    CrashReporter(writerInto(&writtenBySecond)).install();

    qCritical("dipasang dua kali");
    {
        std::lock_guard lock(writtenMutex);
        EXPECT_TRUE(writtenByFirst.isEmpty());
        ASSERT_EQ(writtenBySecond.size(), 1);
        EXPECT_TRUE(writtenBySecond.front().endsWith(u" dipasang dua kali (Qt)"));
    }
    std::lock_guard lock(seenMutex);
    // Exactly one: the second install must not pass messages on through the first hook as well.
    EXPECT_EQ(seenByPrevious.count(QStringLiteral("dipasang dua kali")), 1);
}

void fail()
{
    throw std::runtime_error("kaput di event loop");
}

// An exception that reaches a noexcept frame ends the process, as one that
// escapes the event loop does.
void escapeFromNoexcept() noexcept
{
    // Reading the pointer through volatile keeps the compiler from working out the target, so the
    // exception really travels from a called function into the noexcept frame, where
    // std::terminate is called.
    void (*volatile call)() = &fail;
    call();
}

TEST(CrashReporterDeathTest, UncaughtExceptionIsRecordedBeforeTheProcessEnds)
{
    // Forked without re-running the program, so the child writes where the parent looks.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Created before the fork, so both processes know the path. The child ends abnormally and
    // never runs the destructor that would delete the directory.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lastError"));
    // The statement runs in the child, and the last argument is matched against what the child
    // prints to stderr while dying.
    EXPECT_DEATH(
        {
            CrashReporter([path](const QString& text) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(text.toUtf8());
                return QtFuture::makeReadyFuture();
            }).install();
            escapeFromNoexcept();
        },
        "kaput di event loop");
    // The child has ended by now, so what its writer managed to store is all there will be.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString recorded = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(recorded.contains(u" kaput di event loop\n#0 ")) << recorded.toStdString();
}

} // namespace
