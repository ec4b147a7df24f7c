// The sprite batch's queue and flush against a raw GL ES draw of the same vertices from a client
// array, on a headless context (llvmpipe here). Reports CPU time per quad for both; the ratio of
// the two rows is the batch's overhead (goal: at most 1.25x), and quads per 1/60 s frame follow
// from the time per quad. A third row runs both frames side by side and reports the ratio itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatchEffect.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderPass.h"
#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/Texture2DObject.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/eagl/EglBackend.h"

namespace {

struct Scene {
    std::shared_ptr<platform::HeadlessEglBackend> backend;
    std::unique_ptr<fw::PlatformGlContext> context;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    std::shared_ptr<fw::RenderDevice> device;
    std::shared_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::Texture2DObject> texture;

    Scene() {
        backend = std::make_shared<platform::HeadlessEglBackend>(platform::HeadlessEglBackend::Options{});
        platform::EglBackend::Install(backend);
        context = std::make_unique<fw::PlatformGlContext>();
        if (!context->IsCurrent()) {
            context->MakeCurrent();
        }
        fw::GlEntryPoints::LoadAllFunctions();
        fw::GlEntryPoints::glGenFramebuffers(1, &framebuffer);
        fw::GlEntryPoints::glGenRenderbuffers(1, &colour);
        fw::GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, colour);
        fw::GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 480, 270);
        fw::GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        fw::GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        auto settings = std::make_shared<fw::BackBufferSettings>();
        settings->SetWidth(480);
        settings->SetHeight(270);
        device = fw::RenderDevice::Create(fw::DisplayAdapter::GetDefault(), 0, false, settings);
        device->DefaultFramebuffer = framebuffer;
        fw::GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        device->SetViewport(fw::ViewportValue(0, 0, 480, 270, 0.0f, 1.0f));
        batch = std::make_shared<fw::QuadBatch>(device, 1024);
        texture = std::make_shared<fw::Texture2DObject>(device, 16, 16);
        const std::vector<std::uint32_t> pixels(256, 0xFFFFFFFFu);
        texture->WriteData(std::span<const std::uint32_t>(pixels));
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Finish() { fw::GlEntryPoints::glFinish(); }

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One frame of the batch: queue the quads, flush them, wait for GL to finish.
void BatchFrame(Scene& scene, int quads) {
    const fw::PackedColor white(0xFFFFFFFFu);
    scene.batch->Begin();
    for (int i = 0; i < quads; ++i) {
        scene.batch->DrawAtPositionFromSource(scene.texture, fw::Vec2f(static_cast<float>(i % 470), static_cast<float>(i % 260)),
                                              fw::IntRect{0, 0, 8, 8}, white);
    }
    scene.batch->End();
    Finish();
}

// The anchor: the same vertices, already built, drawn with one glDrawElements per 5461 quads from
// client arrays through the same program and state (set up once, through one batch flush).
struct RawDraw {
    std::vector<fw::PosColorUvVertex> vertices;
    std::vector<std::uint16_t> indices;

    RawDraw(Scene& scene, int quads) {
        for (int i = 0; i < quads; ++i) {
            const float x = static_cast<float>(i % 470);
            const float y = static_cast<float>(i % 260);
            const fw::PackedColor white(0xFFFFFFFFu);
            vertices.emplace_back(fw::Vec3f(x, y, 0), white, fw::Vec2f(0, 0));
            vertices.emplace_back(fw::Vec3f(x + 8, y, 0), white, fw::Vec2f(0.5f, 0));
            vertices.emplace_back(fw::Vec3f(x, y + 8, 0), white, fw::Vec2f(0, 0.5f));
            vertices.emplace_back(fw::Vec3f(x + 8, y + 8, 0), white, fw::Vec2f(0.5f, 0.5f));
        }
        for (int q = 0; q < std::min(quads, 5461); ++q) {
            const auto v = static_cast<std::uint16_t>(q * 4);
            for (const std::uint16_t k : {0, 1, 2, 1, 3, 2}) {
                indices.push_back(static_cast<std::uint16_t>(v + k));
            }
        }
        SetUpState(scene);
    }

    static void SetUpState(Scene& scene) {
        scene.batch->Begin();
        scene.batch->DrawAtPositionWhole(scene.texture, fw::Vec2f(0, 0), fw::PackedColor(0xFFFFFFFFu));
        scene.batch->End();
    }

    void Frame(int quads) const {
        for (int start = 0; start < quads; start += 5461) {
            const int n = std::min(5461, quads - start);
            const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data() + start * 4);
            fw::GlEntryPoints::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, base);
            fw::GlEntryPoints::glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, base + 12);
            fw::GlEntryPoints::glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, base + 16);
            fw::GlEntryPoints::glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, indices.data());
        }
        Finish();
    }

    // The pointers above went to GL behind the device's back: the batch must send its own again.
    static void HandBack() { fw::RenderDevice::ForgetArrayAttributes(); }
};

// CPU time per quad (the benchmark's own clock), quads per 1/60 s frame at that CPU time, and
// quads per frame at the wall time, which includes the rasteriser threads GL waits for.
void ReportQuads(benchmark::State& state, int quads, double wallSeconds) {
    const double total = static_cast<double>(quads) * static_cast<double>(state.iterations());
    state.counters["per_quad"] = benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["quads_per_frame"] = benchmark::Counter(total / 60.0, benchmark::Counter::kIsRate);
    state.counters["quads_per_frame_wall"] = wallSeconds > 0.0 ? total / 60.0 / wallSeconds : 0.0;
}

void BM_QuadBatchQueueAndFlush(benchmark::State& state) {
    Scene& scene = TheScene();
    const auto quads = static_cast<int>(state.range(0));
    double wall = 0.0;
    for (auto _ : state) {
        const double before = WallSeconds();
        BatchFrame(scene, quads);
        wall += WallSeconds() - before;
    }
    ReportQuads(state, quads, wall);
}

void BM_RawClientArrayDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    const auto quads = static_cast<int>(state.range(0));
    const RawDraw raw(scene, quads);
    double wall = 0.0;
    for (auto _ : state) {
        const double before = WallSeconds();
        raw.Frame(quads);
        wall += WallSeconds() - before;
    }
    RawDraw::HandBack();
    ReportQuads(state, quads, wall);
}

// Both frames in turn within each iteration, each timed on its own: on a shared machine the load
// changes from one benchmark to the next, so the ratio of rows measured minutes apart drifts; this
// one compares frames run side by side. ratio_cpu and ratio_wall are batch / raw.
void BM_QuadBatchVersusRaw(benchmark::State& state) {
    Scene& scene = TheScene();
    const auto quads = static_cast<int>(state.range(0));
    const RawDraw raw(scene, quads);
    double batchCpu = 0.0;
    double batchWall = 0.0;
    double rawCpu = 0.0;
    double rawWall = 0.0;
    for (auto _ : state) {
        double cpu = ThreadCpuSeconds();
        double wall = WallSeconds();
        BatchFrame(scene, quads);
        batchCpu += ThreadCpuSeconds() - cpu;
        batchWall += WallSeconds() - wall;
        // The batch flush leaves the same program and states in force; only the pointers differ.
        cpu = ThreadCpuSeconds();
        wall = WallSeconds();
        raw.Frame(quads);
        rawCpu += ThreadCpuSeconds() - cpu;
        rawWall += WallSeconds() - wall;
        RawDraw::HandBack();
    }
    const double total = static_cast<double>(quads) * static_cast<double>(state.iterations());
    if (total > 0.0 && rawCpu > 0.0 && rawWall > 0.0) {
        state.counters["batch_ns_per_quad"] = batchCpu / total * 1e9;
        state.counters["raw_ns_per_quad"] = rawCpu / total * 1e9;
        state.counters["ratio_cpu"] = batchCpu / rawCpu;
        state.counters["ratio_wall"] = batchWall / rawWall;
    }
}

}  // namespace

BENCHMARK(BM_QuadBatchQueueAndFlush)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawClientArrayDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadBatchVersusRaw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
