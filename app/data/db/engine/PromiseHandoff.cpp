#include "data/db/engine/PromiseHandoff.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <deque>

namespace varnoq {

namespace {

// Where the tickets wait. A thread that waits on an unfinished future takes
// the future's runnable out of the future's pool and runs it itself; the
// pool's one thread is parked for good, so a ticket only ever runs when it
// is taken out like that, or by the event its worker posts.
QThreadPool& gate()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool; // lives as long as the process
        made->setObjectName(QStringLiteral("varnoq-handoff"));
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        static QSemaphore parked;
        made->start([] { parked.acquire(); });
        return made;
    }();
    return *pool;
}

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

class HandoffLine
{
public:
    void add(HandoffTicket* ticket)
    {
        QMutexLocker lock(&_mutex);
        _tickets.push_back(ticket);
    }
    void remove(HandoffTicket* ticket)
    {
        QMutexLocker lock(&_mutex);
        std::erase(_tickets, ticket);
    }
    // The tickets delivered before this one, still waiting.
    std::vector<std::shared_ptr<HandoffTicket>> before(const HandoffTicket* ticket);

private:
    QMutex _mutex;
    std::deque<HandoffTicket*> _tickets;
};

class HandoffTicket final : public QRunnable, public std::enable_shared_from_this<HandoffTicket>
{
public:
    HandoffTicket(bool handedOff, std::shared_ptr<HandoffLine> line)
        : _handedOff(handedOff), _line(std::move(line))
    {
        setAutoDelete(false);
    }

    // Queues the ticket at the gate, keeping it alive until it is taken.
    void queue(QFutureInterfaceBase& future)
    {
        _whileQueued = shared_from_this();
        future.setThreadPool(&gate());
        future.setRunnable(this);
        gate().start(this);
    }

    void deliver(std::function<void()> finish)
    {
        {
            QMutexLocker lock(&_mutex);
            if (_delivered)
                return;
            _finish = std::move(finish);
            _delivered = true;
            // The line is in the order of delivery: a wait ends the outcomes
            // delivered before this one first.
            if (_line)
                _line->add(this);
            _arrived.wakeAll();
        }
        if (!_handedOff) {
            runFinish();
            return;
        }
        if (onApplicationThread()) {
            takeAndRun();
            return;
        }
        // The event's end, run or not, takes the ticket off the gate.
        struct Posted
        {
            std::shared_ptr<HandoffTicket> ticket;
            bool ran = false;
            ~Posted()
            {
                if (!ran)
                    ticket->takeAndDiscard();
            }
        };
        auto posted = std::make_shared<Posted>();
        posted->ticket = shared_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [posted] {
                posted->ran = true;
                posted->ticket->takeAndRun();
            },
            Qt::QueuedConnection);
    }

    // Taken off the gate, by the event or by a thread waiting on the future.
    void run() override
    {
        std::shared_ptr<HandoffTicket> keep;
        {
            QMutexLocker lock(&_mutex);
            keep = std::move(_whileQueued);
            while (!_delivered)
                _arrived.wait(&_mutex);
        }
        if (_line) {
            for (const auto& earlier : _line->before(this)) {
                if (gate().tryTake(earlier.get()))
                    earlier->run();
            }
            _line->remove(this);
        }
        runFinish();
    }

    void takeAndRun()
    {
        if (gate().tryTake(this))
            run();
    }

private:
    void runFinish()
    {
        std::function<void()> finish;
        {
            QMutexLocker lock(&_mutex);
            finish = std::move(_finish);
        }
        if (finish)
            finish();
    }

    // The application is going away with the event unrun. Its continuations
    // must not run now, their objects being gone: the promise is kept
    // unfinished for the rest of the process (dropping it would cancel the
    // future, and a cancelled future still calls into its continuations).
    void takeAndDiscard()
    {
        if (!gate().tryTake(this))
            return;
        std::shared_ptr<HandoffTicket> keep;
        std::function<void()> finish;
        {
            QMutexLocker lock(&_mutex);
            keep = std::move(_whileQueued);
            finish = std::move(_finish);
        }
        if (_line)
            _line->remove(this);
        static QMutex keptMutex;
        static auto* kept = new std::vector<std::function<void()>>; // lives as long as the process
        QMutexLocker lock(&keptMutex);
        kept->push_back(std::move(finish));
    }

    const bool _handedOff;
    const std::shared_ptr<HandoffLine> _line;
    QMutex _mutex;
    QWaitCondition _arrived;
    std::function<void()> _finish;
    bool _delivered = false;
    std::shared_ptr<HandoffTicket> _whileQueued;
};

std::vector<std::shared_ptr<HandoffTicket>> HandoffLine::before(const HandoffTicket* ticket)
{
    std::vector<std::shared_ptr<HandoffTicket>> earlier;
    QMutexLocker lock(&_mutex);
    for (HandoffTicket* queued : _tickets) {
        if (queued == ticket)
            break;
        earlier.push_back(queued->shared_from_this());
    }
    return earlier;
}

std::shared_ptr<HandoffLine> makeHandoffLine()
{
    return std::make_shared<HandoffLine>();
}

namespace handoff_detail {

std::shared_ptr<HandoffTicket> ticketFor(QFutureInterfaceBase& future, std::shared_ptr<HandoffLine> line)
{
    const bool handedOff = onApplicationThread();
    auto ticket = std::make_shared<HandoffTicket>(handedOff, handedOff ? std::move(line) : nullptr);
    if (handedOff)
        ticket->queue(future);
    return ticket;
}

void handOver(const std::shared_ptr<HandoffTicket>& ticket, std::function<void()> finish)
{
    ticket->deliver(std::move(finish));
}

} // namespace handoff_detail

} // namespace varnoq
