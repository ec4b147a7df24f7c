// Transforming 2D points by a matrix, measured against memcpy of the same bytes in the same run.
// The counter vs_memcpy is the time of one call over the time of copying the same 8 KiB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/math/Matrix4.h"
#include "framework/math/Vec2f.h"

namespace {

using Clock = std::chrono::steady_clock;

// At 8 bytes a point, 1024 points make 8192 bytes, the 8 KiB that both the copies and the
// transforms go through.
constexpr std::size_t PointCount = 1024;
constexpr std::size_t Bytes = PointCount * sizeof(fw::Vec2f);

// Source and destination are separate buffers because memcpy must not be given overlapping ranges.
struct Points {
    std::vector<fw::Vec2f> source;
    std::vector<fw::Vec2f> destination;
    fw::Matrix4 matrix;

    Points() : source(PointCount), destination(PointCount) {
        for (std::size_t i = 0; i < PointCount; ++i) {
            // Runs from (0, 256) at index 0 to (511.5, 0.25) at index 1023, so the points all
            // differ.
            source[i] = {static_cast<float>(i) * 0.5f, static_cast<float>(PointCount - i) * 0.25f};
        }
        // 0.8 and 0.6 form a rotation without scaling, since 0.64 + 0.36 = 1; the fourth row below
        // adds the translation.
        matrix.M11 = 0.8f, matrix.M12 = 0.6f, matrix.M21 = -0.6f, matrix.M22 = 0.8f;
        matrix.M33 = 1.0f, matrix.M44 = 1.0f;
        matrix.M41 = 12.5f, matrix.M42 = -3.0f;
    }
};

// The anchor: nanoseconds to copy the same bytes, best of several batches, measured once per run.
double MemcpyNanoseconds() {
    // A function-local static runs its initializer once, on the first call, and later calls get
    // the stored number.
    static const double nanoseconds = [] {
        Points points;
        constexpr int Batches = 7;
        constexpr int CopiesPerBatch = 20000;
        double best = 0.0;
        for (int batch = 0; batch < Batches; ++batch) {
            const auto start = Clock::now();
            for (int i = 0; i < CopiesPerBatch; ++i) {
                std::memcpy(points.destination.data(), points.source.data(), Bytes);
                // A compiler barrier, there to keep the repeated copies from being merged or
                // dropped as dead writes.
                benchmark::ClobberMemory();
            }
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / CopiesPerBatch;
            // The first batch seeds the minimum; starting from the initial 0.0 would make every
            // later comparison return 0.
            best = batch == 0 ? ns : std::min(best, ns);
        }
        return best;
    }();
    return nanoseconds;
}

template <class Body>
void Measure(benchmark::State& state, Body&& body) {
    // Taken before the clock starts, so the anchor's 7 x 20000 copies on first use stay out of the
    // elapsed time.
    const double anchor = MemcpyNanoseconds();
    const auto start = Clock::now();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    // For example, 1000 iterations in 250000 ns give 250 ns a call, and with an anchor of 100 ns
    // vs_memcpy is 2.5. Both divisions fall back to 0 when the divisor is not positive.
    const double perCall = state.iterations() > 0 ? elapsed / static_cast<double>(state.iterations()) : 0.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Bytes));
    state.counters["ns_per_call"] = perCall;
    state.counters["memcpy_ns"] = anchor;
    state.counters["vs_memcpy"] = anchor > 0.0 ? perCall / anchor : 0.0;
}

// Runs the anchor's own copy through Measure, so its ratio should lie near 1 and shows how far the
// harness and noise shift the other rows.
void MemcpyAnchor(benchmark::State& state) {
    Points points;
    Measure(state, [&] { std::memcpy(points.destination.data(), points.source.data(), Bytes); });
}

void TransformEachPoint(benchmark::State& state) {
    Points points;
    Measure(state, [&] {
        for (std::size_t i = 0; i < PointCount; ++i) {
            points.destination[i] = fw::Vec2f::Transform(points.source[i], points.matrix);
        }
    });
}

void TransformArray(benchmark::State& state) {
    Points points;
    Measure(state, [&] { fw::Vec2f::TransformArray(points.source, points.matrix, points.destination); });
}

}  // namespace

BENCHMARK(MemcpyAnchor);
BENCHMARK(TransformEachPoint);
BENCHMARK(TransformArray);
