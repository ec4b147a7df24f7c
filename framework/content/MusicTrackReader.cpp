#include "framework/content/MusicTrackReader.h"

#include <exception>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MediaAssetPath.h"

namespace fw {

std::shared_ptr<MusicTrack> MusicTrackReader::Read(AssetReader& input, std::shared_ptr<MusicTrack>) {
    const std::string path = MediaAssetPath::Resolve(input, input.ReadString());
    const std::int32_t lengthMs = input.ReadIndexed<std::int32_t>();
    if (path.empty()) {
        // A song without a file keeps its empty path: it has nothing to play.
        return std::make_shared<MusicTrack>(path);
    }
    try {
        return std::make_shared<MusicTrack>(path, lengthMs);
    } catch (const ArgumentError&) {
        // The song's own check also follows symbolic links inside the bundle.
        throw ContentLoadError("song file '" + path + "' is not inside the bundle", std::current_exception());
    }
}

}  // namespace fw
