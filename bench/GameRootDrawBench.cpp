// A whole frame of the game object's layered draw on a 1920x1080 back buffer (headless, llvmpipe
// here): three 480x270 sprite layers and three 1920x1080 text layers cleared, drawn and flushed,
// then composited, against a raw GL ES draw of the same six composition quads (the layer textures,
// the same program and state, vertices prebuilt) onto the same back buffer. Both frames run in turn
// in every iteration and end in glFinish. The goal is the design's: a frame within 1.5x the raw
// draw of its quads; the wall-clock row also gives the frame's share of 1/60 s.
#include <benchmark/benchmark.h>

#include <GLES3/gl32.h>

#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatchItem.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/FrameTime.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/iOSGameView.h"
#include "framework/resources/PosColorUvVertex.h"
#include "game/core/GameRoot.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/eagl/EglBackend.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"

namespace {

constexpr double Goal = 1.5;

class BenchRoot final : public game::GameRoot {
public:
    using game::GameRoot::Draw;
};

// The raw frame: clear the back buffer, then the six layer textures as full-screen quads.
struct RawComposition {
    std::vector<fw::PosColorUvVertex> vertices;
    std::vector<std::uint16_t> indices = {0, 1, 2, 1, 3, 2};
    std::vector<GLuint> textures;
    GLuint framebuffer = 0;
    fw::PackedColor dark;

    RawComposition(const BenchRoot& root, fw::RenderDevice& device) {
        fw::QuadBatchItem item;
        item.SetAxisAligned(0.0f, 0.0f, 1920.0f, 1080.0f, fw::PackedColor::White, fw::Vec2f(0.0f, 0.0f),
                            fw::Vec2f(1.0f, 1.0f), 0.0f);
        vertices = {item.TopLeft, item.TopRight, item.BottomLeft, item.BottomRight};
        for (const auto& target : root.LayerTargets()) {
            textures.push_back(static_cast<GLuint>(target->GetGlTextureName()));
        }
        framebuffer = device.DefaultFramebuffer;
        dark = game::SpriteAtlasCatalog::Instance().GetDarkColour();
    }

    // Program and states are the batch's, left by the frame before; ends with the last layer's
    // texture bound on unit 0, where the device believes it to be.
    void Frame() const {
        using fw::GlEntryPoints;
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GlEntryPoints::glViewport(0, 0, 1920, 1080);
        GlEntryPoints::glClearColor(static_cast<float>(dark.R()) / 255.0f, static_cast<float>(dark.G()) / 255.0f,
                                    static_cast<float>(dark.B()) / 255.0f, 1.0f);
        GlEntryPoints::glClear(GL_COLOR_BUFFER_BIT);
        const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
        GlEntryPoints::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, base);
        GlEntryPoints::glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, base + 12);
        GlEntryPoints::glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, base + 16);
        GlEntryPoints::glActiveTexture(GL_TEXTURE0);
        for (const GLuint texture : textures) {
            GlEntryPoints::glBindTexture(GL_TEXTURE_2D, texture);
            GlEntryPoints::glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices.data());
        }
        GlEntryPoints::glFinish();
    }
};

void BM_GameFrame(benchmark::State& state, BenchRoot* root, benchsupport::ClockKind clock) {
    fw::RenderDevice& device = *root->Device();
    fw::FrameTime time;
    time.Elapsed = fw::GameHost::DefaultTargetElapsedTime;
    root->Draw(time);
    const RawComposition raw(*root, device);
    benchsupport::PairedTimer timer(clock);
    for (auto _ : state) {
        timer.Ours([&] {
            root->Draw(time);
            fw::GlEntryPoints::glFinish();
        });
        timer.Anchor([&] { raw.Frame(); });
        fw::RenderDevice::ForgetArrayAttributes();
    }
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, Goal);
    if (clock == benchsupport::ClockKind::Wall) {
        const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["of_frame_budget"] = timer.OursSeconds() / iterations * 60.0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::EglBackend::Install(
        std::make_shared<platform::HeadlessEglBackend>(platform::HeadlessEglBackend::Options{}));
    platform::Application::Shared().Reset();
    platform::NotificationCenter::Default().Reset();
    platform::RunLoop::Main().Reset();
    platform::Screen::Main().SetBounds(1920.0, 1080.0);
    platform::Screen::Main().SetScale(1.0);
    platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
    fw::IosHostPlatform::Install();
    {
        BenchRoot root;
        root.Services().GetService<fw::IosHostPlatform>()->GameView().MakeCurrent();
        root.Run();
        // The frame-rate number gives the top text layer something to flush.
        game::SpriteAtlasCatalog::Instance().LoadFonts();
        game::GameRoot::ShowFrameRate = true;
        using benchsupport::ClockKind;
        benchmark::RegisterBenchmark("GameRootDraw/1920x1080-thread-cpu", BM_GameFrame, &root, ClockKind::ThreadCpu)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GameRootDraw/1920x1080-wall-clock", BM_GameFrame, &root, ClockKind::Wall)
            ->Unit(benchmark::kMillisecond);
        benchsupport::GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        root.Dispose();
    }
    platform::EglBackend::Install(nullptr);
    benchmark::Shutdown();
    return 0;
}
