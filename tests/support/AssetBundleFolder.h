#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace testsupport {

// A temporary folder that stands in for the application bundle while it exists: the bundle
// opener's root points at it, and the screen is low-resolution unless a test says otherwise.
// Removes the folder and restores the previous root when destroyed.
class AssetBundleFolder {
public:
    AssetBundleFolder();
    ~AssetBundleFolder();
    AssetBundleFolder(const AssetBundleFolder&) = delete;
    AssetBundleFolder& operator=(const AssetBundleFolder&) = delete;

    const std::string& Path() const noexcept { return path_; }
    // Writes a file below the folder, creating its directories.
    void Write(const std::string& relativePath, std::span<const std::uint8_t> bytes) const;

private:
    std::string path_;
    std::string previousRoot_;
    bool previousHighResolution_;
    std::int32_t previousScale_;
};

}  // namespace testsupport
