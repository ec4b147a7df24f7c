#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/avfoundation/AvAudioOutput.h"
#include "platform/avfoundation/AvPlayerItem.h"
#include "platform/avfoundation/CMTime.h"

namespace platform {

// Plays one item: decodes ahead into its audio output while playing and posts the item's
// played-to-end notification once the last frame has been heard. Stand-in limits: sound only (no
// video track), rate 0 or 1, no buffering states. Nothing runs on its own: the host's frame loop
// calls PumpAll once per frame.
class AvPlayer : public std::enable_shared_from_this<AvPlayer> {
public:
    static std::shared_ptr<AvPlayer> PlayerWithPlayerItem(std::shared_ptr<AvPlayerItem> item);
    ~AvPlayer();
    AvPlayer(const AvPlayer&) = delete;
    AvPlayer& operator=(const AvPlayer&) = delete;

    void Play();
    void Pause();
    float Rate() const noexcept { return playing_ ? 1.0f : 0.0f; }
    void SeekToTime(CMTime time);
    // The last seek's target plus the frames heard since; timescale 441000 (whole milliseconds and
    // whole frames alike).
    CMTime CurrentTime();
    float Volume() const noexcept { return volume_; }
    void SetVolume(float volume);
    const std::shared_ptr<AvPlayerItem>& CurrentItem() const noexcept { return item_; }

    void Pump();
    static void PumpAll();

    // How often the volume reached the output: a test sees calls that change nothing.
    std::int32_t VolumeChanges() const noexcept { return volumeChanges_; }

private:
    explicit AvPlayer(std::shared_ptr<AvPlayerItem> item);

    std::shared_ptr<AvPlayerItem> item_;
    std::unique_ptr<AvAudioOutput> output_;
    static constexpr std::int32_t TimeScale = 441000;

    CMTime baseTime_ = CMTime::Make(0, TimeScale);
    std::int64_t baseFrame_ = 0;
    std::int64_t submittedFrames_ = 0;
    float volume_ = 1.0f;
    std::int32_t volumeChanges_ = 0;
    bool playing_ = false;
    bool decodedAll_ = false;
    bool endPosted_ = false;
};

}  // namespace platform
