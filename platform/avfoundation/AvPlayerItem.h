#pragma once

#include <memory>
#include <string>

#include "platform/avfoundation/AvAudioDecoder.h"

namespace platform {

// One media file to play: its decoder, opened when the item is made. A file that cannot be opened
// gives an item with an error and no sound, as the platform's item reports a failed status.
class AvPlayerItem {
public:
    static std::shared_ptr<AvPlayerItem> PlayerItemWithPath(const std::string& path);

    const std::string& Path() const noexcept { return path_; }
    bool Failed() const noexcept { return decoder_ == nullptr; }
    const std::string& Error() const noexcept { return error_; }
    double DurationSeconds() const noexcept { return decoder_ ? decoder_->DurationSeconds() : 0.0; }
    AvAudioDecoder* Decoder() const noexcept { return decoder_.get(); }

private:
    std::string path_;
    std::string error_;
    std::unique_ptr<AvAudioDecoder> decoder_;
};

}  // namespace platform
