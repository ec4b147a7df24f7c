#pragma once

#include <cstdint>
#include <exception>
#include <istream>
#include <memory>
#include <string>

#include "framework/base/FileNotFoundError.h"

namespace fw {

// Opens the program's read-only data files in the application bundle by relative path. Absolute
// paths are refused and dot segments never climb out of the bundle root; on high-resolution
// screens a screen-scale variant of a file ("name@2x.ext") is preferred when it exists.
class BundleStreamOpener {
public:
    static constexpr const char* ScaleVariantPrefix = "@";
    static constexpr const char* ScaleVariantSuffix = "x";

    // Opens a bundle file; every failure to open becomes a FileNotFoundError with its cause,
    // except a missing, rooted or otherwise invalid name (ArgumentNullError / ArgumentError).
    static std::unique_ptr<std::istream> OpenBundleFile(const std::string& name);
    // Joins a cleaned name with the root, picks a scale variant and opens it.
    static std::unique_ptr<std::istream> OpenScaledFile(const std::string& safe);
    // Resolves dot segments below the root and turns backslashes into separators.
    static std::string CleanRelativePath(const std::string& name);
    static FileNotFoundError MakeNotFoundError(const std::string& name, std::exception_ptr cause);

    static std::string RootPath();
    static void SetRootPath(const std::string& path);
    static bool HighResolution();
    static void SetHighResolution(bool highResolution);
    static std::int32_t ScaleFactor();
    static void SetScaleFactor(std::int32_t scaleFactor);

    // The one-time start-up: root path from the main bundle, scale from the main screen. Runs
    // before the first use of anything above; calling it again re-reads both sources.
    static void PlatformInit();
    static void Initialize() { PlatformInit(); }
};

}  // namespace fw
