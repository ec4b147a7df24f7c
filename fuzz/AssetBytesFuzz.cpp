// Asset files from arbitrary bytes through a memory-backed content manager: every failure must
// be one of the framework's errors, never a crash, a hang or another kind of exception. Every
// asset name (links included) answers the same bytes, so links exercise the circle check too.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ResourceAssetManager.h"
#include "tests/support/AssetTestReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::RegisterTestReaders();
    const std::vector<std::uint8_t> bytes(data, data + size);
    fw::ResourceAssetManager manager(testsupport::FakeServices(), [&bytes](const std::string&) { return std::any(bytes); });
    try {
        manager.Load<std::shared_ptr<testsupport::TestRecord>>("fuzz/asset");
    } catch (const fw::Error&) {
    }
    try {
        manager.Load<testsupport::TestPoint>("fuzz/point");
    } catch (const fw::Error&) {
    }
    try {
        manager.Load<std::shared_ptr<testsupport::TestResource>>("fuzz/resource");
    } catch (const fw::Error&) {
    }
    manager.Dispose();
    return 0;
}
