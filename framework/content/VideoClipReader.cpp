/*
 * Decodes a video asset's fields in stream order, then builds a VideoClip from the resolved path
 * and length and sets the remaining values on it.
 */
#include "framework/content/VideoClipReader.h"

#include <exception>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MediaAssetPath.h"

namespace fw {

std::shared_ptr<VideoClip> VideoClipReader::Read(AssetReader& input, std::shared_ptr<VideoClip>) {
    // Each read advances the stream, so these statements must stay in the order of the file; as
    // arguments of one call their order would be unspecified.
    const std::string path = MediaAssetPath::Resolve(input, input.ReadIndexed<std::string>());
    const std::int32_t lengthMs = input.ReadIndexed<std::int32_t>();
    const std::int32_t width = input.ReadIndexed<std::int32_t>();
    const std::int32_t height = input.ReadIndexed<std::int32_t>();
    const float framesPerSecond = input.ReadIndexed<float>();
    const std::int32_t soundtrackKind = input.ReadIndexed<std::int32_t>();
    if (path.empty()) {
        // A video is only its file: one without it could never be shown.
        throw ContentLoadError("the video asset '" + input.AssetName() + "' names no video file");
    }
    std::shared_ptr<VideoClip> video;
    // Only ArgumentError is turned into a ContentLoadError, with the original exception attached;
    // others pass through unchanged.
    try {
        video = std::make_shared<VideoClip>(path, static_cast<float>(lengthMs));
    } catch (const ArgumentError&) {
        throw ContentLoadError("video file '" + path + "' is not inside the bundle", std::current_exception());
    }
    video->SetFramesPerSecond(framesPerSecond);
    video->SetHeight(height);
    video->SetSoundtrackKind(soundtrackKind);
    video->SetWidth(width);
    return video;
}

}  // namespace fw
