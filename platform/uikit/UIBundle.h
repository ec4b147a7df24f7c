#pragma once

#include <string>

namespace platform {

// The application's main bundle, as far as the platform needs it: the resource path, which is the
// folder "bundle" beside the executable unless pointed elsewhere (tests use a temporary folder).
class UIBundle {
public:
    // An absolute path without a trailing separator.
    static std::string ResourcePath();
    // An empty text goes back to the folder beside the executable.
    static void SetResourcePath(const std::string& path);
};

}  // namespace platform
