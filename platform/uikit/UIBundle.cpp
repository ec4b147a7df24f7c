/*
 * Works out the bundle folder anew on each request, from an override shared under a mutex or else
 * from the running executable's location.
 */
#include "platform/uikit/UIBundle.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

struct BundlePath {
    std::mutex lock;
    std::string overridden;
};

BundlePath& Path() {
    static BundlePath path;
    return path;
}

std::string BesideExecutable() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link can't be read, the current directory takes the place of the executable's
    // folder.
    const std::filesystem::path directory =
        error ? std::filesystem::current_path(error) : executable.parent_path();
    return (std::filesystem::absolute(directory, error) / "bundle").string();
}

}  // namespace

std::string UIBundle::ResourcePath() {
    BundlePath& path = Path();
    std::lock_guard guard(path.lock);
    return path.overridden.empty() ? BesideExecutable() : path.overridden;
}

void UIBundle::SetResourcePath(const std::string& value) {
    BundlePath& path = Path();
    std::error_code error;
    // Resolved at once, so a later change of working directory doesn't move it; empty stays empty,
    // which ResourcePath reads as no override.
    const std::string absolute = value.empty() ? std::string() : std::filesystem::absolute(value, error).string();
    std::lock_guard guard(path.lock);
    path.overridden = absolute;
}

}  // namespace platform
