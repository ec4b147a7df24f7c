/*
 * Turns the media path stored in an asset into a normalized path from the bundle root. Resolve
 * joins the content root and asset name, and ResolveFrom does the rest on text segments: the
 * asset's folders and then the stored path go through Apply onto one list, which is joined with
 * '/' at the end.
 */
#include "framework/content/MediaAssetPath.h"

#include <algorithm>
#include <vector>

#include "framework/content/AssetManager.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/FilePathHelpers.h"

namespace fw {

namespace {

// The `<=` makes a trailing slash yield an empty last segment: "a/" gives "a" and "". Even an
// empty path gives one segment, so ResolveFrom can drop the last one without a check.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsAbsolute(const std::string& path) {
    const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                             ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return (!path.empty() && path.front() == '/') || driveLetter;
}

// Applies one path's segments to the folder segments; false when a ".." step would climb above the root.
bool Apply(std::vector<std::string>& folder, const std::vector<std::string>& segments) {
    for (const std::string& segment : segments) {
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            if (folder.empty()) {
                return false;
            }
            folder.pop_back();
        } else {
            folder.push_back(segment);
        }
    }
    return true;
}

}  // namespace

std::string MediaAssetPath::Resolve(const AssetReader& input, const std::string& stored) {
    const std::string& root = input.Manager().AssetRoot();
    std::string assetPath = input.AssetName();
    if (!root.empty()) {
        assetPath = root + "/" + assetPath;
    }
    return ResolveFrom(assetPath, stored);
}

std::string MediaAssetPath::ResolveFrom(const std::string& assetPath, const std::string& stored) {
    if (stored.empty()) {
        return stored;
    }
    // IsAbsolute and Split look for '/' alone, so separators are normalized before either runs.
    const std::string relative = FilePathHelpers::NormalizeSeparators(stored);
    if (IsAbsolute(relative)) {
        throw ContentLoadError("media path '" + stored + "' is absolute; it must be relative to its asset");
    }
    std::vector<std::string> folder;
    std::vector<std::string> assetSegments = Split(FilePathHelpers::NormalizeSeparators(assetPath));
    assetSegments.pop_back();  // the asset file itself
    // Both calls share one folder list. For the asset "Content/levels/one" and the stored
    // "../songs/a.ogg", the list goes from Content, levels to Content, then to Content, songs,
    // a.ogg.
    if (!Apply(folder, assetSegments) || !Apply(folder, Split(relative))) {
        throw ContentLoadError("media path '" + stored + "' of the asset '" + assetPath + "' leaves the bundle");
    }
    // The steps may end exactly at the root, as ".." does for the asset "Content/one".
    if (folder.empty()) {
        throw ContentLoadError("media path '" + stored + "' names no file");
    }
    std::string result;
    for (const std::string& segment : folder) {
        if (!result.empty()) {
            result.push_back('/');
        }
        result += segment;
    }
    return result;
}

}  // namespace fw
