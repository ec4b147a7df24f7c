#pragma once

#include <string>

namespace fw {

// Song and video paths come from asset content: they are taken relative to the application bundle
// and must stay inside it. The bundle is the folder "bundle" beside the executable unless a test
// points it elsewhere.
class MediaPathResolver {
public:
    static std::string BundleRoot();
    static void SetBundleRoot(std::string root);
    // The absolute path of a bundle-relative path; ArgumentError for one that leaves the bundle.
    static std::string Resolve(const std::string& relative);
};

}  // namespace fw
