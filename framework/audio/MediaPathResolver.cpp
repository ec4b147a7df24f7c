#include "framework/audio/MediaPathResolver.h"

#include <filesystem>
#include <mutex>

#include "framework/base/Errors.h"

namespace fw {
namespace {

struct State {
    std::mutex lock;
    std::string root;
};

State& Root() {
    static State* state = new State;
    return *state;
}

std::string DefaultRoot() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("bundle") : (exe.parent_path() / "bundle").string();
}

}  // namespace

std::string MediaPathResolver::BundleRoot() {
    std::lock_guard guard(Root().lock);
    if (Root().root.empty()) {
        Root().root = DefaultRoot();
    }
    return Root().root;
}

void MediaPathResolver::SetBundleRoot(std::string root) {
    std::lock_guard guard(Root().lock);
    Root().root = std::move(root);
}

std::string MediaPathResolver::Resolve(const std::string& relative) {
    namespace fs = std::filesystem;
    const fs::path given(relative);
    if (relative.empty() || given.is_absolute()) {
        throw ArgumentError("media path must be relative to the bundle: " + relative);
    }
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::absolute(BundleRoot()), error);
    // Symbolic links are followed too, so a link inside the bundle cannot lead out of it.
    const fs::path full = fs::weakly_canonical(root / given, error);
    if (error) {
        throw ArgumentError("media path cannot be resolved: " + relative);
    }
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
