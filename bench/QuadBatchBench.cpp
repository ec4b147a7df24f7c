// The sprite batch's queue and flush against a raw GL ES draw of the same vertices from a client
// array, on a headless context (llvmpipe here). Reports CPU time per quad for both; the ratio of
// the two rows is the batch's overhead (goal: at most 1.25x), and quads per 1/60 s frame follow
// from the time per quad.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/graphics/GlEntryPoints.h"
#include "framework/graphics/PlatformGlContext.h"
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

void BM_QuadBatchQueueAndFlush(benchmark::State& state) {
    Scene& scene = TheScene();
    const auto quads = static_cast<int>(state.range(0));
    const fw::PackedColor white(0xFFFFFFFFu);
    for (auto _ : state) {
        scene.batch->Begin();
        for (int i = 0; i < quads; ++i) {
            scene.batch->DrawAtPositionFromSource(scene.texture, fw::Vec2f(static_cast<float>(i % 470), static_cast<float>(i % 260)),
                                                  fw::IntRect{0, 0, 8, 8}, white);
        }
        scene.batch->End();
        Finish();
    }
    state.counters["per_quad"] = benchmark::Counter(static_cast<double>(quads) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["quads_per_frame"] =
        benchmark::Counter(static_cast<double>(quads) * static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate);
}

// The anchor: the same vertices, already built, drawn with one glDrawElements from client arrays
// through the same program and state.
void BM_RawClientArrayDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    const auto quads = static_cast<int>(state.range(0));
    std::vector<fw::PosColorUvVertex> vertices;
    std::vector<std::uint16_t> indices;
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
    // Program, states and attribute pointers set up once, through one batch flush.
    scene.batch->Begin();
    scene.batch->DrawAtPositionWhole(scene.texture, fw::Vec2f(0, 0), fw::PackedColor(0xFFFFFFFFu));
    scene.batch->End();
    for (auto _ : state) {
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
    state.counters["per_quad"] = benchmark::Counter(static_cast<double>(quads) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["quads_per_frame"] =
        benchmark::Counter(static_cast<double>(quads) * static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_QuadBatchQueueAndFlush)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawClientArrayDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
