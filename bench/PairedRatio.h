#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace benchsupport {

// A benchmark that holds a goal measures its path and its anchor alternately inside each
// iteration, on the same input, so that both see the same machine load; the ratio of the two
// sums is the figure the goal is about. Every row (also the mean, median and deviation rows of
// --benchmark_repetitions, which --benchmark_report_aggregates_only keeps) carries it as the
// counter "ratio", with the goal beside it, and GoalReporter prints the ratio pooled from all
// repetitions at the end.
enum class GoalKind {
    // ratio = anchor time / our time (our throughput as a share of the anchor's); at least goal.
    ThroughputAtLeast,
    // ratio = our time / anchor time; at most goal.
    TimeAtMost,
};

// Which clock a paired timer reads: wall time, or the CPU time of the calling thread (which leaves
// out the time a GL driver's worker threads take, and the time other programs take the core: the
// clock for single-threaded work on a shared machine).
enum class ClockKind { Wall, ThreadCpu };

// A reading of the clock in seconds.
inline double ClockSeconds(ClockKind clock) noexcept {
    if (clock == ClockKind::ThreadCpu) {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class PairedTimer {
public:
    explicit PairedTimer(ClockKind clock = ClockKind::Wall) : clock_(clock) {}

    template <typename F>
    void Ours(F&& work) {
        ours_ += Seconds(std::forward<F>(work));
    }
    template <typename F>
    void Anchor(F&& work) {
        anchor_ += Seconds(std::forward<F>(work));
    }
    double OursSeconds() const noexcept { return ours_; }
    double AnchorSeconds() const noexcept { return anchor_; }

    // Sets ratio, the goal and both sides' time per iteration in milliseconds.
    void Report(benchmark::State& state, GoalKind kind, double goal) const {
        const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        if (ours_ <= 0.0 || anchor_ <= 0.0) {
            return;
        }
        state.counters["ratio"] = kind == GoalKind::ThroughputAtLeast ? anchor_ / ours_ : ours_ / anchor_;
        // The goal's name tells the ratio's direction; without a goal a marker does.
        if (goal > 0.0) {
            state.counters[kind == GoalKind::ThroughputAtLeast ? "goal_at_least" : "goal_at_most"] = goal;
        } else {
            state.counters[kind == GoalKind::ThroughputAtLeast ? "ratio_is_throughput" : "ratio_is_time"] = 1.0;
        }
        state.counters["ours_ms"] = ours_ / iterations * 1e3;
        state.counters["anchor_ms"] = anchor_ / iterations * 1e3;
    }

    // Against the 1/60 s frame budget, with no anchor of its own: ratio = how many of our
    // iterations fit in one frame, at least goal.
    void ReportOfFrameBudget(benchmark::State& state, double goal) const {
        constexpr double FrameBudgetSeconds = 1.0 / 60.0;
        const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["ratio"] = FrameBudgetSeconds / (ours_ / iterations);
        state.counters["goal_at_least"] = goal;
        state.counters["ours_ms"] = ours_ / iterations * 1e3;
        state.counters["anchor_ms"] = FrameBudgetSeconds * 1e3;
    }

private:
    double Now() const noexcept { return ClockSeconds(clock_); }
    template <typename F>
    double Seconds(F&& work) const {
        const double start = Now();
        work();
        return Now() - start;
    }

    ClockKind clock_;
    double ours_ = 0.0;
    double anchor_ = 0.0;
};

// The console table, then one line per goal. The two sides are times (ours_ms, anchor_ms) or, for
// memory, sizes (ours_mib, anchor_mib); a row may also carry budget_ms, an absolute limit on our time
// per iteration, which gets a line of its own. Aggregate rows (mean, median, stddev, cv of
// --benchmark_repetitions) would otherwise carry the aggregate of each counter: a mean of per-run
// ratios, a deviation as "ratio" and a goal of 0 on the deviation rows. Here every aggregate row
// carries instead the ratio pooled over every repetition (total anchor time over total own time,
// or the reverse) and the goal; the cv row prints counters in percent, so there the ratio and goal
// read as percentages of the anchor. The same pooled ratio closes the output, one line per goal.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                AddRepetition(run);
            }
        }
        // Only aggregates reported (--benchmark_report_aggregates_only): every repetition runs
        // the same iteration count, so the means pool them exactly.
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                AddMeans(run);
            }
        }
        for (Run& run : shown) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate) {
                continue;
            }
            const auto pool = pools_.find(run.run_name.str());
            if (pool == pools_.end() || !pool->second.HasRatio()) {
                continue;
            }
            run.counters["ratio"] = benchmark::Counter(pool->second.Ratio());
            if (pool->second.goal > 0.0) {
                run.counters[pool->second.atLeast ? "goal_at_least" : "goal_at_most"] = benchmark::Counter(pool->second.goal);
            }
            for (const char* marker : {"ratio_is_throughput", "ratio_is_time"}) {
                if (const auto found = run.counters.find(marker); found != run.counters.end()) {
                    found->second = benchmark::Counter(1.0);
                }
            }
        }
        ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, pool] : pools_) {
            if (!pool.HasRatio()) {
                continue;
            }
            const double ratio = pool.Ratio();
            const char* what = pool.sizes ? "size / anchor's" : pool.atLeast ? "throughput / anchor's" : "time / anchor's";
            if (pool.goal <= 0.0) {
                std::printf("%-44s %s %.3f over %d repetition(s), no goal set\n", name.c_str(), what, ratio,
                            pool.repetitions);
                continue;
            }
            std::printf("%-44s %s %.3f over %d repetition(s), goal %s %.2f: %s\n", name.c_str(), what, ratio,
                        pool.repetitions, pool.atLeast ? ">=" : "<=", pool.goal, pool.Met() ? "met" : "NOT met");
        }
        for (const auto& [name, pool] : pools_) {
            if (pool.budgetMs <= 0.0 || pool.iterations <= 0.0) {
                continue;
            }
            const double ours = pool.ours / pool.iterations;
            std::printf("%-44s %.1f ms per iteration over %d repetition(s), budget <= %.0f ms: %s\n", name.c_str(),
                        ours, pool.repetitions, pool.budgetMs, ours <= pool.budgetMs ? "met" : "NOT met");
        }
    }

private:
    struct Pool {
        double ours = 0.0;
        double anchor = 0.0;
        double goal = 0.0;
        bool atLeast = true;
        int repetitions = 0;
        // Iterations pooled (1 when pooled from means), and the absolute budget of our time.
        double iterations = 0.0;
        double budgetMs = 0.0;
        // The sides are sizes (MiB), not times.
        bool sizes = false;

        bool HasRatio() const noexcept { return ours > 0.0 && anchor > 0.0; }
        double Ratio() const noexcept { return atLeast ? anchor / ours : ours / anchor; }
        bool Met() const noexcept { return atLeast ? Ratio() >= goal : Ratio() <= goal; }
    };

    static double CounterOf(const Run& run, const char* name) {
        const auto found = run.counters.find(name);
        return found == run.counters.end() ? 0.0 : found->second.value;
    }
    static bool Has(const Run& run, const char* name) { return run.counters.find(name) != run.counters.end(); }

    // The goal and its direction, taken from a repetition's row (an aggregate's goal is itself an
    // aggregate, 0 on the deviation rows).
    static void TakeGoal(Pool& pool, const Run& run) {
        pool.atLeast = Has(run, "goal_at_least") || Has(run, "ratio_is_throughput");
        const double goal = CounterOf(run, pool.atLeast ? "goal_at_least" : "goal_at_most");
        if (goal > 0.0) {
            pool.goal = goal;
        }
    }

    static const char* const* Times() {
        static constexpr const char* names[] = {"ours_ms", "anchor_ms"};
        return names;
    }
    static const char* const* Sizes() {
        static constexpr const char* names[] = {"ours_mib", "anchor_mib"};
        return names;
    }
    // The counters of the two sides: times, or else sizes; nullptr when the row has neither.
    static const char* const* SidesOf(const Run& run) {
        for (const char* const* sides : {Times(), Sizes()}) {
            if (Has(run, sides[0]) && Has(run, sides[1])) {
                return sides;
            }
        }
        return nullptr;
    }

    void AddRepetition(const Run& run) {
        const char* const* sides = SidesOf(run);
        if (sides == nullptr) {
            return;
        }
        Pool& pool = pools_[run.run_name.str()];
        const auto weight = static_cast<double>(run.iterations);
        pool.ours += CounterOf(run, sides[0]) * weight;
        pool.anchor += CounterOf(run, sides[1]) * weight;
        pool.iterations += weight;
        pool.budgetMs = CounterOf(run, "budget_ms");
        pool.sizes = sides[0] != Times()[0];
        ++pool.repetitions;
        TakeGoal(pool, run);
    }

    void AddMeans(const Run& run) {
        const char* const* sides = SidesOf(run);
        if (sides == nullptr) {
            return;
        }
        Pool& pool = pools_[run.run_name.str()];
        if (pool.repetitions > 0) {
            return;
        }
        pool.ours = CounterOf(run, sides[0]);
        pool.anchor = CounterOf(run, sides[1]);
        pool.iterations = 1.0;
        pool.budgetMs = CounterOf(run, "budget_ms");
        pool.sizes = sides[0] != Times()[0];
        pool.repetitions = static_cast<int>(run.repetitions);
        TakeGoal(pool, run);
    }

    std::map<std::string, Pool> pools_;
};

// main() of a benchmark program that holds goals.
inline int RunWithGoals(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
