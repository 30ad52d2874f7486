// How long the domain core takes to come up: a baseline that keeps the
// benchmark program building before the heavier benchmarks arrive.
#include <QString>
#include <benchmark/benchmark.h>

static void BM_QStringFromUtf8(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8("Rp23.500"));
}
BENCHMARK(BM_QStringFromUtf8);
