// Resource assets (index and vertex buffers, vertex layouts, sprite fonts, sound effects, effects
// and models; every reader of the framework is registered) from arbitrary bytes, on a device over the stand-in GL and the null sound driver: every failure must be
// one of the framework's errors, never a crash, a hang, another kind of exception or an allocation
// sized by a count that the bytes do not back. The same bytes, split in two, feed the resolution
// of song and video paths, which must stay inside the bundle or fail.
//
// This harness runs a few hundred inputs a second, not the 1,700 that 10^6 in ten minutes needs:
// seven loads per input, each with its own reader set-up, LZ4 window and device objects, and
// libFuzzer's feature collection over the counters of every reader, the device and the sound
// system (a quarter of the time, measured) cannot be cut without instrumenting less of what the
// readers call. A campaign gives it an hour or more for 10^6 runs.
#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/audio/SoundClip.h"
#include "framework/base/Errors.h"
#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MediaAssetPath.h"
#include "framework/content/ResourceAssetManager.h"
#include "framework/gl/NullGl.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/GlyphFont.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneModel.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferObject.h"
#include "framework/resources/VertexLayout.h"
#include "fuzz/support/TryLoad.h"
#include "tools/harness/DeviceProvider.h"

namespace {

// One device and one audio system for the whole run: uploads go to GL calls that do nothing.
struct Environment {
    std::shared_ptr<fw::RenderDevice> device;
    std::unique_ptr<testsupport::DeviceProvider> provider;
    fw::ServiceRegistry services;

    Environment() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        fw::InstallNullGl();
        device = fw::RenderDevice::Create(fw::DisplayAdapter::GetDefault(), 0, false,
                                          std::make_shared<fw::BackBufferSettings>());
        provider = std::make_unique<testsupport::DeviceProvider>(device.get());
        services.AddService<fw::DeviceProviderService>(provider.get());
        try {
            fw::SoundClip::Initialize();
        } catch (const fw::Error&) {
            // Without sound the sound reader still parses and then fails with a framework error.
        }
    }
};

using fuzzsupport::TryLoad;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Environment environment;
    const std::vector<std::uint8_t> bytes(data, data + size);
    fw::ResourceAssetManager manager(&environment.services, [&bytes](const std::string&) { return std::any(bytes); });
    TryLoad<std::shared_ptr<fw::VertexBufferObject>>(manager, "fuzz/vertices");
    TryLoad<std::shared_ptr<fw::IndexBufferObject>>(manager, "fuzz/indices");
    TryLoad<std::shared_ptr<fw::VertexLayout>>(manager, "fuzz/layout");
    TryLoad<std::shared_ptr<fw::GlyphFont>>(manager, "fuzz/font");
    TryLoad<std::shared_ptr<fw::SoundClip>>(manager, "fuzz/sound");
    TryLoad<std::shared_ptr<fw::ShaderEffect>>(manager, "fuzz/effect");
    TryLoad<std::shared_ptr<fw::SceneModel>>(manager, "fuzz/model");
    try {
        const auto existing = std::make_shared<fw::IndexBufferObject>(environment.device, 0, 64, 0);
        manager.RereadAsset(std::string("fuzz/into"), existing);
    } catch (const fw::Error&) {
    }
    manager.Dispose();

    const std::string text(bytes.begin(), bytes.end());
    const std::size_t half = text.size() / 2;
    try {
        const std::string path = fw::MediaAssetPath::ResolveFrom(text.substr(0, half), text.substr(half));
        const bool climbs = path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos;
        if (path.starts_with("/") || climbs) {
            std::abort();
        }
    } catch (const fw::ContentLoadError&) {
    }
    return 0;
}
