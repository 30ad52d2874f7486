#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace varnoq {

// Plays a network thermal printer on 127.0.0.1: listens on a free port,
// takes one connection and keeps every byte it receives until the sender
// closes it.
class LoopbackPrinter {
public:
    LoopbackPrinter();
    ~LoopbackPrinter();
    LoopbackPrinter(const LoopbackPrinter&) = delete;
    LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

    int port() const { return _port; }
    // The bytes of the first job, once its connection has closed; nothing
    // when none arrived within the timeout.
    std::optional<QByteArray> waitForJob(std::chrono::milliseconds timeout);

private:
    void _serve();

    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _done;
    bool _finished = false;
    bool _stopping = false;
    QByteArray _received;
};

} // namespace varnoq
