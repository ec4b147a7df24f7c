// A 2048x2048 RGBA texture asset loaded end to end through the content manager, against its anchor:
// reading the same pixel bytes from a raw file and uploading them into a texture, in the same run.
// The ratio (asset load time over the anchor's) is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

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
#include "tests/support/AssetWriter.h"
#include "tests/support/DeviceProvider.h"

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

double g_assetSeconds = 0;
double g_rawSeconds = 0;

void BM_TextureAssetLoad(benchmark::State& state, const std::shared_ptr<fw::RenderDevice>& device) {
    Files();
    testsupport::DeviceProvider provider(device.get());
    fw::ServiceRegistry services;
    services.AddService<fw::DeviceProviderService>(&provider);
    for (auto _ : state) {
        fw::AssetManager manager(&services);
        auto texture = manager.Load<std::shared_ptr<fw::Texture2DObject>>("big");
        benchmark::DoNotOptimize(texture.get());
        manager.Dispose();
    }
    services.RemoveService<fw::DeviceProviderService>();
}

void BM_RawReadAndUpload(benchmark::State& state, const std::shared_ptr<fw::RenderDevice>& device) {
    const Setup& files = Files();
    std::vector<std::uint8_t> bytes(files.pixels.size());
    for (auto _ : state) {
        std::ifstream in(files.folder + "/big.raw", std::ios::binary);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fw::Texture2DObject texture(device, kSize, kSize);
        texture.WriteData(std::span<const std::uint8_t>(bytes));
        texture.Dispose();
    }
}

// Records each benchmark's mean time per iteration so that the ratio can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double seconds = run.GetAdjustedRealTime() / 1e9;
            if (run.benchmark_name().find("TextureAssetLoad") != std::string::npos) {
                g_assetSeconds = seconds;
            } else if (run.benchmark_name().find("RawReadAndUpload") != std::string::npos) {
                g_rawSeconds = seconds;
            }
        }
    }
};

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
        benchmark::RegisterBenchmark("TextureAssetLoad/2048x2048", BM_TextureAssetLoad, device)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RawReadAndUpload/2048x2048", BM_RawReadAndUpload, device)
            ->Unit(benchmark::kMillisecond);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (g_rawSeconds > 0) {
            std::printf("asset load / raw read and upload: %.2fx the anchor's time\n", g_assetSeconds / g_rawSeconds);
        }
        device->Dispose();
    }
    context->Dispose();
    platform::EglBackend::Install(nullptr);
    std::filesystem::remove_all(Files().folder);
    benchmark::Shutdown();
    return 0;
}
