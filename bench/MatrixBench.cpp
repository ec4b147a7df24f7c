// Matrix4 multiply and invert, in ns per call, against a plain single-precision 4x4 multiply as the
// anchor: the ratio shows what the widened, rounded-once arithmetic costs over naive float code.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/math/Matrix4.h"

namespace {

using fw::Matrix4;

// A handful of different well-conditioned matrices, so the loop does not fold to a constant.
std::vector<Matrix4> Inputs() {
    std::vector<Matrix4> inputs;
    for (int i = 0; i < 16; ++i) {
        // Over i = 0 to 15 the x scale runs from 1.0 to 2.5 and the y scale from 2.0 down to 1.25,
        // so no scale reaches zero and every product stays invertible for Matrix4Invert.
        const float f = static_cast<float>(i);
        inputs.push_back(Matrix4::Scale(1.0f + f * 0.1f, 2.0f - f * 0.05f, 1.5f) * Matrix4::RotationY(0.3f * f) *
                         Matrix4::RotationX(0.1f + 0.2f * f) * Matrix4::FromTranslation(f, -f, 2.0f * f));
    }
    return inputs;
}

using PlainMatrix = std::array<float, 16>;

PlainMatrix PlainMultiply(const PlainMatrix& a, const PlainMatrix& b) {
    PlainMatrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row-major layout, element (i, j) at i * 4 + j: for i = 1, j = 2, r[6] sums a[4] *
            // b[2], a[5] * b[6], a[6] * b[10] and a[7] * b[14].
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
        }
    }
    return r;
}

void AnchorPlainFloatMultiply(benchmark::State& state) {
    std::vector<PlainMatrix> inputs;
    for (const Matrix4& m : Inputs()) {
        // Converted before the timed loop, so the anchor multiplies the same inputs in float form
        // without paying for the conversion.
        inputs.push_back(m.ToFloatArray());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask 15 relies on Inputs() returning exactly 16 matrices; at i = 15 the second index
        // wraps to 0, pairing the last matrix with the first.
        PlainMatrix r = PlainMultiply(inputs[i & 15], inputs[(i + 1) & 15]);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void Matrix4Multiply(benchmark::State& state) {
    const std::vector<Matrix4> inputs = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        Matrix4 r;
        Matrix4::MultiplyRef(inputs[i & 15], inputs[(i + 1) & 15], r);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void Matrix4Invert(benchmark::State& state) {
    const std::vector<Matrix4> inputs = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        Matrix4 r;
        Matrix4::InvertRef(inputs[i & 15], r);
        // Keeps the otherwise unused result alive, so the inversion cannot be dropped as dead
        // code.
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

// Keeps the console output and remembers each benchmark's time per call for the ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows such as mean and deviation are left out, as they are not times of a
            // run of their own.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // The value is in the unit the benchmark was registered with. A later repetition
                // under the same name replaces the earlier one, so the ratios use the last.
                nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(const std::string& anchor) const {
        const auto found = nanoseconds_.find(anchor);
        // With the anchor filtered out on the command line there is nothing to divide by, so no
        // ratio lines appear.
        if (found == nanoseconds_.end() || found->second <= 0.0) {
            return;
        }
        for (const auto& [name, ns] : nanoseconds_) {
            if (name != anchor) {
                // For example, 12 ns against an anchor of 4 ns prints 3.00x.
                std::printf("%-28s %8.2f ns/call  %6.2fx the anchor (%s)\n", name.c_str(), ns, ns / found->second,
                            anchor.c_str());
            }
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // The name must match the one passed to PrintRatios, and the nanosecond unit is what makes its
    // "ns/call" label true.
    benchmark::RegisterBenchmark("AnchorPlainFloatMultiply", AnchorPlainFloatMultiply)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("Matrix4Multiply", Matrix4Multiply)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("Matrix4Invert", Matrix4Invert)->Unit(benchmark::kNanosecond);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever remains is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, since ReportRuns fills the times during it.
    reporter.PrintRatios("AnchorPlainFloatMultiply");
    benchmark::Shutdown();
    return 0;
}
