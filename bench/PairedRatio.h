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
        if (goal > 0.0) {
            state.counters[kind == GoalKind::ThroughputAtLeast ? "goal_at_least" : "goal_at_most"] = goal;
        }
        state.counters[kind == GoalKind::ThroughputAtLeast ? "ratio_is_throughput" : "ratio_is_time"] = 1.0;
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
        state.counters["ratio_is_throughput"] = 1.0;
        state.counters["ours_ms"] = ours_ / iterations * 1e3;
        state.counters["anchor_ms"] = FrameBudgetSeconds * 1e3;
    }

private:
    double Now() const noexcept {
        if (clock_ == ClockKind::ThreadCpu) {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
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

// The console table, then one line per goal: the ratio pooled over every repetition (total anchor
// time over total own time, or the reverse), the goal and whether it is met.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const auto ours = run.counters.find("ours_ms");
            const auto anchor = run.counters.find("anchor_ms");
            if (ours == run.counters.end() || anchor == run.counters.end()) {
                continue;
            }
            Pool& pool = pools_[run.run_name.str()];
            if (run.run_type == Run::RT_Iteration) {
                const auto weight = static_cast<double>(run.iterations);
                pool.ours += ours->second.value * weight;
                pool.anchor += anchor->second.value * weight;
                ++pool.repetitions;
            } else if (run.aggregate_name == "mean" && pool.repetitions == 0) {
                // Only aggregates are reported: every repetition runs the same iteration count, so
                // the means pool them exactly.
                pool.ours = ours->second.value;
                pool.anchor = anchor->second.value;
                pool.repetitions = static_cast<int>(run.repetitions);
            }
            pool.atLeast = run.counters.find("ratio_is_throughput") != run.counters.end();
            for (const char* name : {"goal_at_least", "goal_at_most"}) {
                if (const auto goal = run.counters.find(name); goal != run.counters.end() && goal->second.value > 0) {
                    pool.goal = goal->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, pool] : pools_) {
            if (pool.ours <= 0.0 || pool.anchor <= 0.0) {
                continue;
            }
            const double ratio = pool.atLeast ? pool.anchor / pool.ours : pool.ours / pool.anchor;
            const char* what = pool.atLeast ? "throughput / anchor's" : "time / anchor's";
            if (pool.goal <= 0.0) {
                std::printf("%-44s %s %.3f over %d repetition(s), no goal set\n", name.c_str(), what, ratio,
                            pool.repetitions);
                continue;
            }
            const bool met = pool.atLeast ? ratio >= pool.goal : ratio <= pool.goal;
            std::printf("%-44s %s %.3f over %d repetition(s), goal %s %.2f: %s\n", name.c_str(), what, ratio,
                        pool.repetitions, pool.atLeast ? ">=" : "<=", pool.goal, met ? "met" : "NOT met");
        }
    }

private:
    struct Pool {
        double ours = 0.0;
        double anchor = 0.0;
        double goal = 0.0;
        bool atLeast = true;
        int repetitions = 0;
    };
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
