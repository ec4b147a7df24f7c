// A 2048x2048 RGBA texture asset loaded end to end through the content manager, against its anchor:
// reading the same pixel bytes from a plain file and uploading them with glTexImage2D, alternately
// in each iteration.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/eagl/EglBackend.h"
#include "tools/harness/DeviceProvider.h"
#include "tools/writers/AssetWriter.h"

namespace {

constexpr std::int32_t kSize = 2048;

struct Setup {
    std::string folder;
    std::vector<std::uint8_t> pixels;
};

Setup& Files() {
    static Setup setup = [] {
        Setup s;
        s.folder = (std::filesystem::temp_directory_path() / "stonewake-texture-bench").string();
        std::filesystem::create_directories(s.folder);
        s.pixels.resize(static_cast<std::size_t>(kSize) * kSize * 4);
        for (std::size_t i = 0; i < s.pixels.size(); ++i) {
            s.pixels[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
        }
        const auto asset = testsupport::AssetWriter::BuildTexture2DAsset(0, kSize, kSize, {s.pixels}, {});
        std::ofstream(s.folder + "/big.asset", std::ios::binary)
            .write(reinterpret_cast<const char*>(asset.data()), static_cast<std::streamsize>(asset.size()));
        std::ofstream(s.folder + "/big.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(s.pixels.data()), static_cast<std::streamsize>(s.pixels.size()));
        fw::BundleStreamOpener::SetRootPath(s.folder);
        return s;
    }();
    return setup;
}

// Each iteration loads the asset through a fresh content manager, disposes it and presents (the
// deferred GL deletion runs there), then reads the same pixels from a plain file and uploads them
// with glTexImage2D into a texture it deletes at once. The ratio is the asset load's time over the
// raw path's.
void TextureAssetVersusRaw(benchmark::State& state, const std::shared_ptr<fw::RenderDevice>& device) {
    const Setup& files = Files();
    testsupport::DeviceProvider provider(device.get());
    fw::ServiceRegistry services;
    services.AddService<fw::DeviceProviderService>(&provider);
    std::vector<std::uint8_t> bytes(files.pixels.size());
    benchsupport::PairedTimer timer;
    for (auto _ : state) {
        timer.Ours([&] {
            fw::AssetManager manager(&services);
            auto texture = manager.Load<std::shared_ptr<fw::Texture2DObject>>("big");
            benchmark::DoNotOptimize(texture.get());
            texture.reset();
            manager.Dispose();
            device->Present();
        });
        timer.Anchor([&] {
            std::ifstream in(files.folder + "/big.raw", std::ios::binary);
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            GLint previous = 0;
            fw::GlEntryPoints::glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
            GLuint name = 0;
            fw::GlEntryPoints::glGenTextures(1, &name);
            fw::GlEntryPoints::glBindTexture(GL_TEXTURE_2D, name);
            fw::GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
            fw::GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
            fw::GlEntryPoints::glDeleteTextures(1, &name);
        });
    }
    // The last load's texture waits for one more present.
    device->Present();
    services.RemoveService<fw::DeviceProviderService>();
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::EglBackend::Install(std::make_shared<platform::HeadlessEglBackend>());
    fw::GlEntryPoints::BoundApi = fw::GlEntryPoints::ApiOpenGl;
    auto context = std::make_unique<fw::PlatformGlContext>();
    if (!context->IsCurrent()) {
        context->MakeCurrent();
    }
    fw::GlEntryPoints::LoadAllFunctions();
    {
        const std::shared_ptr<fw::RenderDevice> device = fw::RenderDevice::Create();
        benchmark::RegisterBenchmark("TextureAssetVersusRawTexImage/2048x2048", TextureAssetVersusRaw, device)
            ->Unit(benchmark::kMillisecond);
        benchsupport::GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        device->Dispose();
    }
    context->Dispose();
    platform::EglBackend::Install(nullptr);
    std::filesystem::remove_all(Files().folder);
    benchmark::Shutdown();
    return 0;
}
