#pragma once

#include <string>

namespace fw {

// Song and video paths come from asset content: they are taken relative to the application bundle
// (the main bundle's resource folder) and must stay inside it.
class MediaPathResolver {
public:
    // The absolute path of a bundle-relative path; ArgumentError for one that leaves the bundle.
    static std::string Resolve(const std::string& relative);
};

}  // namespace fw
