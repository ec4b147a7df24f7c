#pragma once

#include <string>

namespace game {

// Where the application bundle's resources are, as the platform reports it for the main bundle.
class BundlePaths {
public:
    // An absolute path without a trailing separator.
    static std::string ResourceDirectory();
};

}  // namespace game
