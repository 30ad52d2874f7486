// One till pushes 10,000 pending rows (2,000 products, 2,000 sales of three
// lines and their 6,000 stock movements) to the loopback cloud server until
// nothing waits; a second till pulls them all. The baseline of each way is
// the same exchanges' request bodies, as the tills sent them, replayed in
// order by a plain HTTP client against a fresh server holding the same data,
// replies read unparsed. Both clients meet the same server, which sends its
// replies uncompressed (it would compress at Brotli's slowest setting for a
// client that accepts it: the till does, a plain cpp-httplib client does
// not, and the figures would measure the compressor); the baseline asks for
// the encodings the till asked for.
//
// The stores sit on tmpfs (/dev/shm) by default; VARNOQ_BENCH_DISK=1 puts
// them on disk (/var/tmp). Each run also counts the commits the pushing
// till's database made.
#include "BenchSalesStore.h"
#include "SyncTill.h"

#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>

namespace varnoq {
namespace {

using test::CloudStore;
using test::SyncTill;
using test::await;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::atomic<qint64> commits{0};
int countCommit(void*)
{
    ++commits;
    return 0;
}

void seed(SyncTill& till)
{
    std::vector<QString> products;
    products.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        ProductDraft d;
        d.name = QString("Barang %1").arg(i);
        d.price = 1000 + 100 * (i % 50);
        d.tracked = true;
        products.push_back(await(till.dao.saveProduct(d)));
    }
    for (int i = 0; i < 2000; ++i) {
        std::vector<CartLine> lines;
        qint64 due = 0;
        for (int k = 0; k < 3; ++k) {
            lines.emplace_back(products[(i * 3 + k) % products.size()], "x", 1000, 1);
            due += 1000;
        }
        await(till.dao.checkout(0, lines, "cash", due, std::nullopt, "Kasir " + till.name));
    }
}

// The /v1/sync requests the server received since the last clear.
std::vector<RecordedRequest> syncRequests(CloudTestServer& server)
{
    std::vector<RecordedRequest> out;
    for (auto& r : server.requests())
        if (r.method == "POST" && r.path == "/v1/sync")
            out.push_back(std::move(r));
    server.clearRequests();
    return out;
}

// Replays the requests' bodies in order with a plain client, swapping in
// the fresh store's epoch, asking for the encodings the till asked for;
// returns the milliseconds spent.
double replay(const QString& baseUrl, const QString& token, const QString& epoch,
    const std::vector<RecordedRequest>& requests, benchmark::State& state)
{
    static const QRegularExpression epochField(QStringLiteral("\"epoch\":\"[^\"]*\""));
    std::vector<std::pair<httplib::Headers, std::string>> sent;
    sent.reserve(requests.size());
    for (const auto& request : requests) {
        QString text = QString::fromStdString(request.body);
        text.replace(epochField, QStringLiteral("\"epoch\":\"%1\"").arg(epoch));
        httplib::Headers headers { { "Authorization", "Bearer " + token.toStdString() } };
        if (const auto accepted = request.header("Accept-Encoding"))
            headers.emplace("Accept-Encoding", *accepted);
        sent.emplace_back(std::move(headers), text.toStdString());
    }
    httplib::Client client(baseUrl.toStdString());
    client.set_read_timeout(60, 0);
    const auto t0 = Clock::now();
    for (const auto& [headers, body] : sent) {
        const auto reply = client.Post("/v1/sync", headers, body, "application/json");
        if (!reply || reply->status != 200) {
            state.SkipWithError("baseline exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply->body.data());
    }
    return msSince(t0);
}

QString tokenOf(SyncTill& till, const QString& storeId)
{
    return await(till.tokens->readStoreToken(storeId)).value_or(QString());
}

void BM_SyncRoundTrip(benchmark::State& state)
{
    bench::ensureApplication("SyncRound_bench");
    const bool disk = qEnvironmentVariableIntValue("VARNOQ_BENCH_DISK") == 1;
    qputenv("TMPDIR", disk ? "/var/tmp" : "/dev/shm");

    for (auto _ : state) {
        state.PauseTiming();
        CloudStore cloud;
        cloud.server.setCompressReplies(false);
        auto a = cloud.till("A");
        seed(*a);
        const qint64 waiting = await(a->dao.pendingPushCount());
        await(a->db.run([](Connection& c) { sqlite3_commit_hook(c.handle(), countCommit, nullptr); }));
        commits = 0;
        cloud.server.clearRequests();
        state.ResumeTiming();

        auto t0 = Clock::now();
        int rounds = 0;
        while (await(a->dao.pendingPushCount()) > 0 && rounds++ < 20) {
            const auto report = a->sync();
            if (report.failed()) {
                state.SkipWithError("push failed");
                return;
            }
        }
        const double pushMs = msSince(t0);
        const qint64 pushCommits = commits.load();
        await(a->db.run([](Connection& c) { sqlite3_commit_hook(c.handle(), nullptr, nullptr); }));
        const auto pushRequests = syncRequests(cloud.server);

        state.PauseTiming();
        auto b = cloud.till("B");
        cloud.server.clearRequests();
        state.ResumeTiming();
        t0 = Clock::now();
        qint64 pulled = 0;
        for (int i = 0; i < 20; ++i) {
            const auto report = b->sync();
            if (report.failed()) {
                state.SkipWithError("pull failed");
                return;
            }
            pulled += report.pulled;
            if (report.pulled == 0)
                break;
        }
        const double pullMs = msSince(t0);
        const auto pullRequests = syncRequests(cloud.server);

        // The baseline: a fresh server, the same exchanges by a plain client.
        state.PauseTiming();
        CloudStore fresh;
        fresh.server.setCompressReplies(false);
        auto a2 = fresh.till("A");
        auto b2 = fresh.till("B");
        const QString epoch = fresh.server.storeEpoch(fresh.storeId);
        const double pushBase = replay(fresh.server.baseUrl(), tokenOf(*a2, fresh.storeId), epoch, pushRequests, state);
        const double pullBase = replay(fresh.server.baseUrl(), tokenOf(*b2, fresh.storeId), epoch, pullRequests, state);
        state.ResumeTiming();

        state.counters["rows_waiting"] = double(waiting);
        state.counters["rows_pulled"] = double(pulled);
        state.counters["push_exchanges"] = double(pushRequests.size());
        state.counters["pull_exchanges"] = double(pullRequests.size());
        state.counters["push_commits"] = double(pushCommits);
        state.counters["push_ms"] = pushMs;
        state.counters["push_baseline_ms"] = pushBase;
        state.counters["push_ratio"] = pushMs / pushBase;
        state.counters["pull_ms"] = pullMs;
        state.counters["pull_baseline_ms"] = pullBase;
        state.counters["pull_ratio"] = pullMs / pullBase;
        state.counters["on_disk"] = disk ? 1 : 0;
    }
}
// Wall times of several threads on a shared machine: the pull target holds
// in every repetition, so each one is shown with the aggregates.
BENCHMARK(BM_SyncRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

} // namespace
} // namespace varnoq
