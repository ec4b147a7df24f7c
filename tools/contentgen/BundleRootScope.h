#pragma once

#include <string>

#include "framework/content/BundleStreamOpener.h"

namespace contentgen {

// Points the bundle opener at a folder while it exists, so that the game's own loads read the files
// just written there; the previous root comes back at the end of the scope.
class BundleRootScope {
public:
    explicit BundleRootScope(const std::string& bundleDir) : previous_(fw::BundleStreamOpener::RootPath()) {
        fw::BundleStreamOpener::SetRootPath(bundleDir);
    }
    ~BundleRootScope() { fw::BundleStreamOpener::SetRootPath(previous_); }
    BundleRootScope(const BundleRootScope&) = delete;
    BundleRootScope& operator=(const BundleRootScope&) = delete;

private:
    std::string previous_;
};

}  // namespace contentgen
