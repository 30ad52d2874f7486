// Timing of a data-access call against the plain statement in the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace varnoq::bench {

// Accumulates the time of the data-access call and of the plain statement,
// run in alternation, and reports each mean and their ratio.
class PairTimer
{
public:
    template <class F>
    void dao(F fn) { _dao += time(fn); }
    template <class F>
    void raw(F fn) { _raw += time(fn); }
    void report(benchmark::State& state) const
    {
        const double n = double(state.iterations());
        const double daoUs = std::chrono::duration<double, std::micro>(_dao).count() / n;
        const double rawUs = std::chrono::duration<double, std::micro>(_raw).count() / n;
        state.counters["dao_us"] = daoUs;
        state.counters["raw_us"] = rawUs;
        state.counters["ratio"] = daoUs / rawUs;
    }

private:
    template <class F>
    static std::chrono::nanoseconds time(F& fn)
    {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        return std::chrono::steady_clock::now() - t0;
    }
    std::chrono::nanoseconds _dao{0};
    std::chrono::nanoseconds _raw{0};
};

} // namespace varnoq::bench
