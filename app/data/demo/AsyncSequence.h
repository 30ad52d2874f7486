#pragma once

#include <QFuture>

#include <functional>
#include <memory>
#include <vector>

namespace varnoq {

// Steps that each start one asynchronous operation, run one after another
// on the UI thread: a step starts once the previous one's future is done.
// The first failure ends the sequence with that failure.
//
//   AsyncSequence steps;
//   steps.add([dao] { return dao.writeMeta("demo", "1"); });
//   steps.add([dao] { return AsyncSequence::done(dao.saveStaff(...)); });
//   QFuture<void> all = steps.run();
class AsyncSequence
{
public:
    using Step = std::function<QFuture<void>()>;

    void add(Step step);
    // Starts the first step now; call from the UI thread.
    QFuture<void> run() const;

    // A future of any result as one that only tells when it is done.
    template <class T>
    static QFuture<void> done(QFuture<T> future)
    {
        if constexpr (std::is_void_v<T>)
            return future;
        else
            return future.then([](const T&) {});
    }

private:
    static QFuture<void> runFrom(std::shared_ptr<const std::vector<Step>> steps, size_t index);

    std::vector<Step> _steps;
};

} // namespace varnoq
