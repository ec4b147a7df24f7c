#pragma once

#include <string>

namespace fw {

class AssetReader;

// Where the song or video file that an asset names lies: the stored path is taken relative to the
// asset file's own folder and must stay inside the bundle. Stored paths come from the file, so an
// absolute one, or one whose ".." steps climb above the bundle root, is refused rather than
// followed or silently clamped.
class MediaAssetPath {
public:
    // The bundle-relative path of the media file beside the asset being read; empty for an empty
    // stored path. ContentLoadError for a path that leaves the bundle.
    static std::string Resolve(const AssetReader& input, const std::string& stored);
    // The same from the asset's bundle-relative file path (content root joined with asset name).
    static std::string ResolveFrom(const std::string& assetPath, const std::string& stored);
};

}  // namespace fw
