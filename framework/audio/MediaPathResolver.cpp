/*
 * Canonicalises the bundle root and the joined path in the same way, then requires the root to be
 * a leading part of the result. The file itself need not exist, since weakly_canonical only
 * normalises the missing tail.
 */
#include "framework/audio/MediaPathResolver.h"

#include <filesystem>

#include "framework/base/Errors.h"
#include "framework/base/HostFacts.h"

namespace fw {

std::string MediaPathResolver::Resolve(const std::string& relative) {
    namespace fs = std::filesystem;
    const fs::path given(relative);
    if (relative.empty() || given.is_absolute()) {
        throw ArgumentError("media path must be relative to the bundle: " + relative);
    }
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::absolute(HostFacts::Current().BundleRoot), error);
    // Symbolic links are followed too, so a link inside the bundle cannot lead out of it.
    const fs::path full = fs::weakly_canonical(root / given, error);
    if (error) {
        throw ArgumentError("media path cannot be resolved: " + relative);
    }
    // Comparing whole components matters: /app/res is a text prefix of /app/resources/a.mp4, yet
    // "res" and "resources" differ here and the path is refused.
    auto r = root.begin();
    auto f = full.begin();
    for (; r != root.end(); ++r, ++f) {
        if (f == full.end() || *r != *f) {
            throw ArgumentError("media path leaves the bundle: " + relative);
        }
    }
    return full.string();
}

}  // namespace fw
