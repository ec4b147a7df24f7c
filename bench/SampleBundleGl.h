#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "framework/base/ServiceRegistry.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/eagl/EglBackend.h"
#include "tools/harness/DeviceProvider.h"

namespace benchsupport {

// Frame time against the 1/60 s budget, in the counters the goal reporter pools: ratio = the time
// of one frame over the budget, at most goal.
inline void ReportAgainstFrameBudget(benchmark::State& state, double seconds, double goal) {
    constexpr double FrameBudgetSeconds = 1.0 / 60.0;
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    const double perFrame = seconds / iterations;
    state.counters["ours_ms"] = perFrame * 1e3;
    state.counters["anchor_ms"] = FrameBudgetSeconds * 1e3;
    state.counters["ratio"] = perFrame / FrameBudgetSeconds;
    state.counters["goal_at_most"] = goal;
    state.counters["ratio_is_time"] = 1.0;
}

// main() of a benchmark program that draws with the generated sample bundle: a headless GL
// context, a device offered to content managers through the services, and the bundle as the
// bundle root. body(device, services) registers and runs the benchmarks while all of it lives.
template <typename Body>
int RunOnSampleBundle(int argc, char** argv, const char* bundleDir, Body&& body) {
    benchmark::Initialize(&argc, argv);
    platform::EglBackend::Install(std::make_shared<platform::HeadlessEglBackend>());
    {
        auto context = std::make_unique<fw::PlatformGlContext>();
        if (!context->IsCurrent()) {
            context->MakeCurrent();
        }
        fw::GlEntryPoints::LoadAllFunctions();
        auto device = fw::RenderDevice::Create();
        testsupport::DeviceProvider provider(device.get());
        fw::ServiceRegistry services;
        services.AddService<fw::DeviceProviderService>(&provider);
        fw::BundleStreamOpener::SetRootPath(bundleDir);
        body(device, services);
        services.RemoveService<fw::DeviceProviderService>();
        device->Dispose();
        context->Dispose();
    }
    platform::EglBackend::Install(nullptr);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
