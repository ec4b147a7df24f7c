// Texture assets (2-D, cube and volume) from arbitrary bytes through a memory-backed content
// manager, on a device over the null GL with a driver's limits, or on Mesa's headless GL (see
// fuzz/support/FuzzDevice.h): every failure must be one of the framework's errors, never a crash,
// a driver abort, or storage sized by the file before its data is there.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ResourceAssetManager.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/Texture2DObject.h"
#include "framework/resources/VolumeTextureObject.h"
#include "fuzz/support/FuzzDevice.h"
#include "fuzz/support/TryLoad.h"

using fuzzsupport::TryLoad;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::FuzzDevice& device = fuzzsupport::FuzzDevice::Shared();
    const std::vector<std::uint8_t> bytes(data, data + size);
    fw::ResourceAssetManager manager(device.Services(), [&bytes](const std::string&) { return std::any(bytes); });
    TryLoad<std::shared_ptr<fw::Texture2DObject>>(manager, "fuzz/texture");
    TryLoad<std::shared_ptr<fw::CubeTextureObject>>(manager, "fuzz/cube");
    TryLoad<std::shared_ptr<fw::VolumeTextureObject>>(manager, "fuzz/volume");
    manager.Dispose();
    return 0;
}
