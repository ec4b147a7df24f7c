// Bundle file names and asset link names from outside bytes, resolved against a real bundle folder
// with a file beside it: the input is an asset name, a newline and the link name that an asset in
// the bundle holds. Whatever the names, nothing outside the bundle may be opened or loaded, and
// every failure is one of the framework's errors. The first byte chooses the screen scale, so that
// scale variants ("name@2x.asset") are looked for too.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/content/FilePathHelpers.h"
#include "tools/writers/AssetWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t Inside = 7;
constexpr std::int32_t Outside = 666;

std::vector<std::uint8_t> Int32Asset(std::int32_t value) {
    testsupport::AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("Int32ValueReader")).WriteInt32(value);
    return writer.Build();
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A bundle with assets worth 7 (and scale variants of them), and assets worth 666 beside it.
struct Bundle {
    fs::path folder;
    fs::path root;
    std::vector<std::uint8_t> outsideBytes = Int32Asset(Outside);

    Bundle() {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder = base / ("stonewake-fuzz-bundle-" + std::to_string(::getpid()));
        root = folder / "bundle";
        for (const char* name : {"b.asset", "maps/b.asset", "maps/b@2x.asset", "b@2x.asset"}) {
            WriteFile(root / name, Int32Asset(Inside));
        }
        for (const char* name : {"b.asset", "bundle-b.asset", "etc/b.asset"}) {
            WriteFile(folder / name, outsideBytes);
        }
        fw::BundleStreamOpener::SetRootPath(root.string());
    }
    ~Bundle() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

bool ClimbsOrIsRooted(const std::string& path) {
    return path.starts_with("/") || path == ".." || path.starts_with("../") || path.find("/../") != std::string::npos ||
           path.ends_with("/..");
}

void CheckLoaded(fw::AssetManager& manager, const std::string& name) {
    try {
        if (manager.Load<std::int32_t>(name) != Inside) {
            std::abort();
        }
    } catch (const fw::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bundle bundle;
    if (size < 1) {
        return 0;
    }
    fw::BundleStreamOpener::SetHighResolution((data[0] & 1) != 0);
    fw::BundleStreamOpener::SetScaleFactor(1 + (data[0] >> 1) % 3);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = text.find('\n');
    const std::string name = text.substr(0, newline);
    const std::string link = newline == std::string::npos ? std::string() : text.substr(newline + 1);

    if (!name.empty() && name.find('\0') == std::string::npos && ClimbsOrIsRooted(fw::BundleStreamOpener::CleanRelativePath(name)) &&
        fw::FilePathHelpers::NormalizeSeparators(name).front() != '/') {
        std::abort();
    }
    try {
        const auto stream = fw::BundleStreamOpener::OpenBundleFile(name);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
        if (bytes == bundle.outsideBytes) {
            std::abort();
        }
    } catch (const fw::Error&) {
    }

    fw::ServiceRegistry services;
    fw::AssetManager manager(&services);
    CheckLoaded(manager, name);
    testsupport::AssetWriter linkAsset;
    linkAsset.WriteVarInt(linkAsset.AddReader("ExternalAssetLinkReader")).WriteString(link);
    WriteFile(bundle.root / "maps/link.asset", linkAsset.Build());
    CheckLoaded(manager, "maps/link");
    manager.Dispose();
    return 0;
}
