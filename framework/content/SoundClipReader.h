#pragma once

#include <memory>

#include "framework/audio/SoundClip.h"
#include "framework/content/TypedReader.h"

namespace fw {

// Sound effect assets: the wave format header (size, bytes), the sample data (size, bytes), loop
// start, loop length and the duration in milliseconds. The sound is named after its asset; the
// existing object is not used.
class SoundClipReader final : public TypedReader<std::shared_ptr<SoundClip>> {
public:
    using TypedReader::Read;
    std::shared_ptr<SoundClip> Read(AssetReader& input, std::shared_ptr<SoundClip> existing) override;
};

}  // namespace fw
