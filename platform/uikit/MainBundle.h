#pragma once

#include <string>

namespace platform {

// The application's main bundle: on Linux the folder "bundle" beside the executable. Only the
// resource path is offered; bundle identifiers, localisations and info dictionaries are not.
class MainBundle {
public:
    // The directory of the bundle's resources, without a trailing separator.
    static std::string ResourcePath();
    // Points the bundle elsewhere (tests use a temporary folder); an empty text restores the default.
    static void SetResourcePath(const std::string& path);
};

}  // namespace platform
