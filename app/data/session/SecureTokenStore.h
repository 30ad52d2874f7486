#pragma once

#include "data/session/TokenStore.h"

#include <chrono>
#include <functional>

namespace QKeychain {
class Job;
}

namespace varnoq {

// Tokens in the platform's secure per-user credential storage (qtkeychain)
// with its default options. Nothing is ever written in the clear: where no
// secure storage is available every operation fails with
// TokenStoreException, and so does one that the platform does not answer
// within the time limit.
class SecureTokenStore : public TokenStore {
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit { 10000 };

    explicit SecureTokenStore(QString service = QStringLiteral("varnoq"),
        std::chrono::milliseconds timeLimit = defaultTimeLimit);

protected:
    QFuture<std::optional<QString>> readEntry(const QString& key) override;
    QFuture<void> writeEntry(const QString& key, const QString& value) override;
    QFuture<void> deleteEntry(const QString& key) override;

private:
    // Starts the job; `finished` runs when it ends in time, `timedOut` when it
    // does not. The job is deleted once it has ended.
    void run(QKeychain::Job* job, std::function<void(QKeychain::Job&)> finished, std::function<void()> timedOut);

    QString _service;
    std::chrono::milliseconds _timeLimit;
};

} // namespace varnoq
