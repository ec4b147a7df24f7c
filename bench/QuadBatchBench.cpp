// The sprite batch's queue and flush against a raw GL ES draw of the same vertices from client
// arrays (prebuilt, with the same textures bound in the same order), on a headless context
// (llvmpipe here). Both frames run in turn in every iteration, each ending in glFinish; the ratio
// is the batch frame's time over the raw frame's. The goal rows compare the CPU time of the
// calling thread (the batch's own cost and the driver's work it causes); the wall-clock row also
// counts the rasteriser threads GL waits for, and gives the frame's share of 1/60 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatchItem.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/graphics/RenderDevice.h"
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
    std::vector<std::shared_ptr<fw::Texture2DObject>> textures;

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
        for (std::uint32_t i = 0; i < 8; ++i) {
            auto texture = std::make_shared<fw::Texture2DObject>(device, 16, 16);
            const std::vector<std::uint32_t> pixels(256, 0xFF000000u | (0x1F1F1Fu * (i + 1)));
            texture->WriteData(std::span<const std::uint32_t>(pixels));
            textures.push_back(std::move(texture));
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Finish() { fw::GlEntryPoints::glFinish(); }

// One frame's sprites: quad i uses texture i % textures, at a position that walks the target; a
// rotated workload turns each quad by its own angle about its centre and scales it unevenly.
struct Workload {
    int quads = 0;
    int textures = 1;
    bool rotated = false;
    std::int32_t sortMode = fw::QuadSortMode::QueuedOrder;

    fw::Vec2f Position(int i) const { return {static_cast<float>(i % 470), static_cast<float>(i % 260)}; }
    float Rotation(int i) const { return static_cast<float>(i % 628) * 0.01f; }
    static constexpr fw::IntRect Source{0, 0, 8, 8};
    static constexpr fw::Vec2f Origin{4.0f, 4.0f};
    static constexpr fw::Vec2f Scale{1.5f, 0.75f};
};

void BatchFrame(Scene& scene, const Workload& work) {
    const fw::PackedColor white(0xFFFFFFFFu);
    scene.batch->Begin(work.sortMode);
    for (int i = 0; i < work.quads; ++i) {
        const auto& texture = scene.textures[static_cast<std::size_t>(i % work.textures)];
        if (work.rotated) {
            scene.batch->DrawAtPosition(texture, work.Position(i), Workload::Source, white, work.Rotation(i), Workload::Origin,
                                        Workload::Scale, 0, 0.0f);
        } else {
            scene.batch->DrawAtPositionFromSource(texture, work.Position(i), Workload::Source, white);
        }
    }
    scene.batch->End();
    Finish();
}

// The anchor: the same vertices, already built and already in drawing order (grouped by texture
// when the batch sorts), drawn per texture with one glDrawElements per 5461 quads from client
// arrays through the same program and state (set up once, through one batch flush).
struct RawDraw {
    struct Run {
        GLuint texture;
        int first;
        int quads;
    };
    std::vector<fw::PosColorUvVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<Run> runs;

    RawDraw(Scene& scene, const Workload& work) {
        // Texture order: as queued, or by sort key when the batch groups by texture.
        std::vector<int> order(static_cast<std::size_t>(work.textures));
        std::iota(order.begin(), order.end(), 0);
        if (work.sortMode == fw::QuadSortMode::GroupByTexture) {
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return scene.textures[static_cast<std::size_t>(a)]->GetSortKey() <
                       scene.textures[static_cast<std::size_t>(b)]->GetSortKey();
            });
        }
        const fw::PackedColor white(0xFFFFFFFFu);
        const fw::Vec2f texTopLeft(0.0f, 0.0f);
        const fw::Vec2f texBottomRight(0.5f, 0.5f);
        const bool grouped = work.sortMode == fw::QuadSortMode::GroupByTexture;
        for (int pass = 0; pass < (grouped ? work.textures : 1); ++pass) {
            for (int i = 0; i < work.quads; ++i) {
                const int t = i % work.textures;
                if (grouped && t != order[static_cast<std::size_t>(pass)]) {
                    continue;
                }
                const GLuint name = static_cast<GLuint>(scene.textures[static_cast<std::size_t>(t)]->GetGlTextureName());
                const int at = static_cast<int>(vertices.size() / 4);
                if (runs.empty() || runs.back().texture != name || runs.back().quads == fw::QuadBatcher::MaxQuadsPerDraw) {
                    runs.push_back(Run{name, at, 0});
                }
                ++runs.back().quads;
                fw::QuadBatchItem item;
                const fw::Vec2f p = work.Position(i);
                if (work.rotated) {
                    const float r = work.Rotation(i);
                    item.SetRotated(p.X, p.Y, -Workload::Origin.X * Workload::Scale.X, -Workload::Origin.Y * Workload::Scale.Y,
                                    8 * Workload::Scale.X, 8 * Workload::Scale.Y, static_cast<float>(std::sin(static_cast<double>(r))),
                                    static_cast<float>(std::cos(static_cast<double>(r))), white, texTopLeft, texBottomRight, 0.0f);
                } else {
                    item.SetAxisAligned(p.X, p.Y, 8, 8, white, texTopLeft, texBottomRight, 0.0f);
                }
                vertices.insert(vertices.end(), {item.TopLeft, item.TopRight, item.BottomLeft, item.BottomRight});
            }
        }
        for (int q = 0; q < fw::QuadBatcher::MaxQuadsPerDraw; ++q) {
            const auto v = static_cast<std::uint16_t>(q * 4);
            for (const std::uint16_t k : {0, 1, 2, 1, 3, 2}) {
                indices.push_back(static_cast<std::uint16_t>(v + k));
            }
        }
        // Program, states and the last texture as the batch leaves them.
        BatchFrame(scene, work);
    }

    // Ends with the batch's last texture bound on unit 0, where the device believes it to be.
    void Frame() const {
        for (const Run& run : runs) {
            if (runs.size() > 1) {
                fw::GlEntryPoints::glActiveTexture(GL_TEXTURE0);
                fw::GlEntryPoints::glBindTexture(GL_TEXTURE_2D, run.texture);
            }
            const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data() + static_cast<std::size_t>(run.first) * 4);
            fw::GlEntryPoints::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, base);
            fw::GlEntryPoints::glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, base + 12);
            fw::GlEntryPoints::glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, base + 16);
            fw::GlEntryPoints::glDrawElements(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_SHORT, indices.data());
        }
        Finish();
    }

    // The pointers above went to GL behind the device's back: the batch must send its own again.
    static void HandBack() { fw::RenderDevice::ForgetArrayAttributes(); }
};

void QuadBatchVersusRaw(benchmark::State& state, Workload work, benchsupport::ClockKind clock, double goal) {
    Scene& scene = TheScene();
    work.quads = static_cast<int>(state.range(0));
    const RawDraw raw(scene, work);
    benchsupport::PairedTimer timer(clock);
    for (auto _ : state) {
        timer.Ours([&] { BatchFrame(scene, work); });
        timer.Anchor([&] { raw.Frame(); });
        RawDraw::HandBack();
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, goal);
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["batch_ns_per_quad"] = timer.OursSeconds() / iterations / work.quads * 1e9;
    if (clock == benchsupport::ClockKind::Wall) {
        state.counters["of_frame_budget"] = timer.OursSeconds() / iterations * 60.0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    using benchsupport::ClockKind;
    const auto add = [](const char* name, Workload work, ClockKind clock, double goal, std::initializer_list<int> counts) {
        auto* bench = benchmark::RegisterBenchmark(name, QuadBatchVersusRaw, work, clock, goal);
        for (const int count : counts) {
            bench->Arg(count);
        }
        bench->Unit(benchmark::kMicrosecond);
    };
    add("SpriteBatchOneTexture", Workload{}, ClockKind::ThreadCpu, 1.15, {1000, 10000});
    add("SpriteBatchEightTexturesSorted", Workload{0, 8, false, fw::QuadSortMode::GroupByTexture}, ClockKind::ThreadCpu, 1.2,
        {10000});
    add("SpriteBatchRotatedScaled", Workload{0, 1, true}, ClockKind::ThreadCpu, 1.2, {10000});
    add("SpriteBatchWallClock", Workload{}, ClockKind::Wall, 1.15, {10000});
    benchsupport::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
