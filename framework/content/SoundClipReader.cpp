#include "framework/content/SoundClipReader.h"

#include <vector>

#include "framework/content/AssetReader.h"
#include "framework/content/CountedBytes.h"

namespace fw {

std::shared_ptr<SoundClip> SoundClipReader::Read(AssetReader& input, std::shared_ptr<SoundClip>) {
    // Both sizes come from the file: CountedBytes refuses negative ones and grows only with the data.
    std::vector<std::uint8_t> header;
    {
        const CountedBytes stored(input, input.ReadInt32(), "sound format header");
        header.assign(stored.Bytes().begin(), stored.Bytes().end());
    }
    const CountedBytes data(input, input.ReadInt32(), "sound data");
    const std::int32_t loopStart = input.ReadInt32();
    const std::int32_t loopLength = input.ReadInt32();
    const std::int32_t durationMs = input.ReadInt32();
    auto sound = std::make_shared<SoundClip>(header, data.Bytes(), data.Count(), durationMs, loopStart, loopLength);
    sound->SetName(input.AssetName());
    return sound;
}

}  // namespace fw
