#pragma once

#include <memory>

#include "framework/audio/MusicTrack.h"
#include "framework/content/TypedReader.h"

namespace fw {

// Song assets: the path of the song file relative to the asset (plain text), then its length in
// milliseconds as an object. The song file lies beside the asset inside the bundle; its existence is
// not checked here.
class MusicTrackReader final : public TypedReader<std::shared_ptr<MusicTrack>> {
public:
    using TypedReader::Read;
    std::shared_ptr<MusicTrack> Read(AssetReader& input, std::shared_ptr<MusicTrack> existing) override;
};

}  // namespace fw
