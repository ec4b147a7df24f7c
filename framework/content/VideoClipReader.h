#pragma once

#include <memory>

#include "framework/audio/VideoClip.h"
#include "framework/content/TypedReader.h"

namespace fw {

// Video assets, every field an object: the path of the video file relative to the asset, its length
// in milliseconds, width, height, frames per second and soundtrack kind. The video file lies beside
// the asset inside the bundle; its existence is not checked here.
class VideoClipReader final : public TypedReader<std::shared_ptr<VideoClip>> {
public:
    using TypedReader::Read;
    std::shared_ptr<VideoClip> Read(AssetReader& input, std::shared_ptr<VideoClip> existing) override;
};

}  // namespace fw
