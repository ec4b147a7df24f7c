// The game's content loads against their anchors, each pair measured alternately inside one
// iteration on the same input, with the ratio (project time over anchor time) and its goal
// printed on every row:
// - start-up load of the generated sample bundle (language table, both fonts, the persistent
//   sheets) against plain reads of the same files and zlib's inflate of the language file;
// - a language file read (gunzip, trailer check, sections) against zlib's gunzip of the same bytes;
// - the math helper's bit index and count against std::countl_zero and std::popcount.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/GunzipAnchor.h"
#include "framework/content/AssetManager.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/base/ServiceRegistry.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/services/MathUtil.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/eagl/EglBackend.h"
#include "tools/harness/DeviceProvider.h"

namespace {

namespace names = game::ContentNames;
using Clock = std::chrono::steady_clock;

// Goals: the start-up load within 3x the anchor (LZ4 decoding and texture uploads are the
// project's extra work) and within the start-up budget of 1 s; a language read, which also builds
// the section tables, within 3x of the bare gunzip; the bit helpers within 3x of the intrinsics.
constexpr double StartupGoal = 3.0;
constexpr double StartupBudgetMs = 1000.0;
constexpr double LanguageGoal = 3.0;
constexpr double BitGoal = 3.0;

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using benchsupport::Gunzip;

template <typename Project, typename Anchor>
void Alternate(benchmark::State& state, double goal, Project project, Anchor anchor) {
    double projectSeconds = 0;
    double anchorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        project();
        const auto t1 = Clock::now();
        anchor();
        const auto t2 = Clock::now();
        projectSeconds += std::chrono::duration<double>(t1 - t0).count();
        anchorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["project_ms"] = projectSeconds / n * 1e3;
    state.counters["anchor_ms"] = anchorSeconds / n * 1e3;
    state.counters["ratio"] = anchorSeconds > 0 ? projectSeconds / anchorSeconds : 0;
    state.counters["goal"] = goal;
}

struct Gl {
    std::unique_ptr<fw::PlatformGlContext> context;
    std::shared_ptr<fw::RenderDevice> device;
    std::unique_ptr<testsupport::DeviceProvider> provider;
    fw::ServiceRegistry services;
};

void BM_StartupLoad(benchmark::State& state, Gl* gl) {
    fw::BundleStreamOpener::SetRootPath(STONEWAKE_BUNDLE_DIR);
    std::vector<std::string> files = {names::LanguageFilePath(0), names::FontFilePath(names::AuxiliaryFontName),
                                      names::FontFilePath(names::MainFontName),
                                      names::FontFilePath(names::MainFontAppendName)};
    for (const char* font : {names::AuxiliaryFontName, names::MainFontName, names::MainFontAppendName}) {
        files.push_back(std::string(names::ContentRoot) + "/" + names::FontPageName(font, 0) + ".asset");
    }
    for (const std::int32_t index : game::SpriteAtlasCatalog::PersistentSheets) {
        files.push_back(std::string(names::ContentRoot) + "/" + names::AtlasSheetName(3, index) + ".asset");
    }
    std::vector<std::uint8_t> inflated(std::size_t{16} << 20);
    Alternate(
        state, StartupGoal,
        [&] {
            game::TextTables tables;
            tables.SetLayoutRefresh({});
            tables.LoadLanguage(0);
            game::SpriteAtlasCatalog catalog;
            catalog.SetUpContent(&gl->services, names::ContentRoot, gl->device.get());
            catalog.LoadFonts();
            catalog.LoadPersistentSheets();
            benchmark::DoNotOptimize(catalog.GetTexture(10, 3).get());
            catalog.UnloadContent(true);
        },
        [&] {
            std::size_t total = 0;
            for (const std::string& file : files) {
                total += ReadWhole(std::string(STONEWAKE_BUNDLE_DIR) + "/" + file).size();
            }
            total += Gunzip(ReadWhole(std::string(STONEWAKE_BUNDLE_DIR) + "/" + names::LanguageFilePath(0)), inflated);
            benchmark::DoNotOptimize(total);
        });
    state.counters["budget_ms"] = StartupBudgetMs;
}

void BM_LanguageFile(benchmark::State& state) {
    const std::vector<std::uint8_t> file = ReadWhole(std::string(STONEWAKE_BUNDLE_DIR) + "/" + names::LanguageFilePath(0));
    std::vector<std::uint8_t> inflated(game::GzipInputStream::Decompress(file).size());
    Alternate(
        state, LanguageGoal,
        [&] { benchmark::DoNotOptimize(game::TextTables::ReadSections(game::GzipInputStream::Decompress(file)).size()); },
        [&] { benchmark::DoNotOptimize(Gunzip(file, inflated)); });
}

void BM_BitHelpers(benchmark::State& state) {
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> values(4096);
    for (std::uint64_t& v : values) {
        v = random() >> (random() % 64);
    }
    Alternate(
        state, BitGoal,
        [&] {
            std::int64_t sum = 0;
            for (const std::uint64_t v : values) {
                sum += game::MathUtil::PopCount64(v) + game::MathUtil::HighestBitIndex64(v);
            }
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            std::int64_t sum = 0;
            for (const std::uint64_t v : values) {
                sum += std::popcount(v) + (63 - std::countl_zero(v));
            }
            benchmark::DoNotOptimize(sum);
        });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::EglBackend::Install(std::make_shared<platform::HeadlessEglBackend>());
    fw::GlEntryPoints::BoundApi = fw::GlEntryPoints::ApiOpenGl;
    {
        Gl gl;
        gl.context = std::make_unique<fw::PlatformGlContext>();
        if (!gl.context->IsCurrent()) {
            gl.context->MakeCurrent();
        }
        fw::GlEntryPoints::LoadAllFunctions();
        gl.device = fw::RenderDevice::Create();
        gl.provider = std::make_unique<testsupport::DeviceProvider>(gl.device.get());
        gl.services.AddService<fw::DeviceProviderService>(gl.provider.get());
        benchmark::RegisterBenchmark("StartupLoad/sample-bundle", BM_StartupLoad, &gl)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LanguageFile/gunzip+sections", BM_LanguageFile)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BitHelpers/4096-values", BM_BitHelpers)->Unit(benchmark::kMicrosecond);
        benchmark::RunSpecifiedBenchmarks();
        gl.services.RemoveService<fw::DeviceProviderService>();
        gl.device->Dispose();
        gl.context->Dispose();
    }
    platform::EglBackend::Install(nullptr);
    benchmark::Shutdown();
    return 0;
}
