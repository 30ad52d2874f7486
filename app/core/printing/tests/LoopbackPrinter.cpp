/*
 * Accepts one connection on a background thread and collects its bytes until the sender closes it.
 * The constructor has the port ready before it returns, so it can be handed out at once. The mutex
 * guards the stop flag, the finished flag and the received bytes, which are all that the two
 * threads exchange while the server runs.
 */
#include "LoopbackPrinter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace varnoq {

LoopbackPrinter::LoopbackPrinter()
{
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listener < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(_listener, 4) != 0
        || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(_listener);
        throw std::runtime_error("cannot listen on the loopback");
    }
    _port = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket at once and an exception above
    // must not leave a running thread behind.
    _thread = std::thread([this] { _serve(); });
}

LoopbackPrinter::~LoopbackPrinter()
{
    {
        // The lock ends with this block, before the join; holding it longer would deadlock, as
        // _serve() takes the same mutex.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _thread.join();
    ::close(_listener);
}

std::optional<QByteArray> LoopbackPrinter::waitForJob(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(_mutex);
    // The predicate covers a job that finished before the call as well as a wake-up without cause.
    if (!_done.wait_for(lock, timeout, [this] { return _finished; }))
        return std::nullopt;
    return _received;
}

void LoopbackPrinter::_serve()
{
    const auto stopping = [this] {
        std::lock_guard lock(_mutex);
        return _stopping;
    };
    // Polls in short steps so that the destructor never waits long.
    int connection = -1;
    while (connection < 0) {
        if (stopping())
            return;
        // Each poll lasts at most 100 ms, after which the stop flag is looked at again.
        pollfd waiting { _listener, POLLIN, 0 };
        if (::poll(&waiting, 1, 100) > 0)
            connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    QByteArray received;
    char buffer[4096];
    while (!stopping()) {
        pollfd reading { connection, POLLIN, 0 };
        if (::poll(&reading, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        // Zero means that the sender closed the connection and a negative value is an error; both
        // end the job with what has arrived so far.
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(connection);
    // The bytes were gathered in a local array without the lock, so a waiting thread sees either
    // no job or the whole of it.
    std::lock_guard lock(_mutex);
    _received = received;
    _finished = true;
    _done.notify_all();
}

} // namespace varnoq
