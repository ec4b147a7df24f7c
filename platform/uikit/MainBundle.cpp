/*
 * Resolves the resource directory: the override if one is set, otherwise a folder beside the
 * running executable, worked out anew on each call. One mutex guards the override, and the path is
 * returned by value, so a later change leaves a caller's copy alone.
 */
#include "platform/uikit/MainBundle.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

std::mutex& PathLock() {
    static std::mutex lock;
    return lock;
}

std::string& OverridePath() {
    static std::string path;
    return path;
}

std::string DefaultPath() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the working directory stands in for the executable's folder.
    const std::filesystem::path directory = error ? std::filesystem::current_path() : executable.parent_path();
    return (directory / "bundle").string();
}

}  // namespace

std::string MainBundle::ResourcePath() {
    std::lock_guard guard(PathLock());
    if (!OverridePath().empty()) {
        return OverridePath();
    }
    return DefaultPath();
}

void MainBundle::SetResourcePath(const std::string& path) {
    std::lock_guard guard(PathLock());
    OverridePath() = path;
}

}  // namespace platform
