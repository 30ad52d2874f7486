/*
 * Runs the steps by recursion: each finished future starts the next index, and running past the
 * end yields a finished future.
 */
#include "data/demo/AsyncSequence.h"

#include <QCoreApplication>

namespace varnoq {

void AsyncSequence::add(Step step)
{
    _steps.push_back(std::move(step));
}

QFuture<void> AsyncSequence::run() const
{
    // The running chain owns this copy, so the sequence may change or be destroyed meanwhile.
    return runFrom(std::make_shared<const std::vector<Step>>(_steps), 0);
}

QFuture<void> AsyncSequence::runFrom(std::shared_ptr<const std::vector<Step>> steps, size_t index)
{
    if (index >= steps->size())
        return QtFuture::makeReadyFuture();
    QFuture<void> current;
    try {
        current = (*steps)[index]();
    } catch (...) {
        // A step that throws before returning a future fails the sequence like a failed future.
        return QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }
    return current.then(QCoreApplication::instance(), [steps, index] { return runFrom(steps, index + 1); }).unwrap();
}

} // namespace varnoq
