/*
 * Makes a unique temporary folder and points the bundle stream opener at it for as long as the
 * object lives. The opener's settings are static, so objects of this class whose lifetimes overlap
 * must be destroyed in reverse order to restore the right values.
 */
#include "tests/support/AssetBundleFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "framework/content/BundleStreamOpener.h"

namespace testsupport {

// The initializers save the opener's three settings before the body overwrites them.
AssetBundleFolder::AssetBundleFolder()
    : previousRoot_(fw::BundleStreamOpener::RootPath()),
      previousHighResolution_(fw::BundleStreamOpener::HighResolution()),
      previousScale_(fw::BundleStreamOpener::ScaleFactor()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stonewake-bundle-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        // Thrown before the opener is changed: no destructor runs for an object whose constructor
        // throws, so nothing would restore the settings.
        throw std::runtime_error("cannot create a temporary bundle folder");
    }
    path_ = buffer.data();
    fw::BundleStreamOpener::SetRootPath(path_);
    fw::BundleStreamOpener::SetHighResolution(false);
    fw::BundleStreamOpener::SetScaleFactor(1);
}

AssetBundleFolder::~AssetBundleFolder() {
    fw::BundleStreamOpener::SetRootPath(previousRoot_);
    fw::BundleStreamOpener::SetHighResolution(previousHighResolution_);
    fw::BundleStreamOpener::SetScaleFactor(previousScale_);
    // Collects a removal failure instead of letting it throw out of the destructor; the failure is
    // ignored.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void AssetBundleFolder::Write(const std::string& relativePath, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path target = std::filesystem::path(path_) / relativePath;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also shows up here, since writing to a stream that is not open leaves it in a
    // failed state.
    if (!out) {
        throw std::runtime_error("cannot write " + target.string());
    }
}

}  // namespace testsupport
