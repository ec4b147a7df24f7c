/*
 * Keeps an audio output about a quarter of a second ahead of what is heard and works out the
 * playing position from the frames submitted less those still queued. Players are reached through
 * a process-wide list of weak pointers, which PumpAll walks to advance the live ones. Once
 * decoding is done and the queue is empty, the end notification goes out, and a seek arms it
 * again.
 */
#include "platform/avfoundation/AvPlayer.h"

#include <algorithm>
#include <mutex>

#include "platform/avfoundation/AvNotificationCenter.h"

namespace platform {
namespace {

// A quarter of a second decoded ahead.
constexpr std::int64_t AheadFrames = AvAudioOutput::SampleRate / 4;

struct Registry {
    std::mutex lock;
    std::vector<std::weak_ptr<AvPlayer>> players;
};

// Never deleted, so it can still be used while static objects are being destroyed.
Registry& Players() {
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

std::shared_ptr<AvPlayer> AvPlayer::PlayerWithPlayerItem(std::shared_ptr<AvPlayerItem> item) {
    std::shared_ptr<AvPlayer> player(new AvPlayer(std::move(item)));
    std::lock_guard guard(Players().lock);
    // Entries of destroyed players are dropped here, so the list does not grow with every player
    // ever made.
    std::erase_if(Players().players, [](const std::weak_ptr<AvPlayer>& p) { return p.expired(); });
    Players().players.push_back(player);
    return player;
}

AvPlayer::AvPlayer(std::shared_ptr<AvPlayerItem> item) : item_(std::move(item)), output_(AvAudioOutput::Create()) {}

AvPlayer::~AvPlayer() = default;

void AvPlayer::Play() {
    playing_ = true;
    output_->Play();
    Pump();
}

void AvPlayer::Pause() {
    playing_ = false;
    output_->Pause();
}

void AvPlayer::SeekToTime(CMTime time) {
    // Negative times become 0, and so does a NaN, because std::max keeps its first argument when
    // the comparison fails.
    const double seconds = std::max(0.0, time.Seconds());
    baseTime_ = CMTime::MakeWithSeconds(seconds, TimeScale);
    baseFrame_ = CMTime::MakeWithSeconds(seconds, AvAudioOutput::SampleRate).value;
    // Restarts together with the flush below: CurrentTime subtracts the queue from this count, so
    // both must start from the new base.
    submittedFrames_ = 0;
    decodedAll_ = false;
    endPosted_ = false;
    output_->Flush();
    if (item_ && item_->Decoder()) {
        item_->Decoder()->SeekToFrame(baseFrame_);
    }
    if (playing_) {
        output_->Play();
        Pump();
    }
}

CMTime AvPlayer::CurrentTime() {
    const std::int64_t heard = std::max<std::int64_t>(0, submittedFrames_ - output_->QueuedFrames());
    // Exact in both milliseconds (seeks) and frames (what was heard).
    return CMTime::Make(baseTime_.value + heard * (TimeScale / AvAudioOutput::SampleRate), TimeScale);
}

void AvPlayer::SetVolume(float volume) {
    volume_ = volume;
    ++volumeChanges_;
    output_->SetVolume(volume);
}

void AvPlayer::Pump() {
    // After the end was posted, Play alone restarts nothing; SeekToTime has to clear the flag
    // first.
    if (!playing_ || endPosted_) {
        return;
    }
    AvAudioDecoder* decoder = item_ ? item_->Decoder() : nullptr;
    // An item without a decoder counts as fully decoded, so it still reaches its end notification.
    if (decoder == nullptr) {
        decodedAll_ = true;
    }
    std::vector<std::int16_t> block;
    while (!decodedAll_ && output_->QueuedFrames() < AheadFrames) {
        block.clear();
        const bool more = decoder->Decode(block, AheadFrames);
        if (!block.empty()) {
            output_->Submit(block);
            // Two samples make one frame: a block of 200 values adds 100 frames.
            submittedFrames_ += static_cast<std::int64_t>(block.size() / 2);
        }
        decodedAll_ = !more;
    }
    if (decodedAll_ && output_->QueuedFrames() == 0) {
        // Set before the post, so that a seek made by an observer is not overwritten afterwards.
        endPosted_ = true;
        // Held across the post: an observer may drop the last other reference to this player.
        const std::shared_ptr<AvPlayer> self = shared_from_this();
        AvNotificationCenter::DefaultCenter().Post(AVPlayerItemDidPlayToEndTimeNotification, item_.get());
    }
}

void AvPlayer::PumpAll() {
    std::vector<std::shared_ptr<AvPlayer>> live;
    {
        std::lock_guard guard(Players().lock);
        for (const auto& weak : Players().players) {
            if (auto player = weak.lock()) {
                live.push_back(std::move(player));
            }
        }
    }
    // Pumped without the lock: an observer that makes a new player takes the same non-recursive
    // mutex.
    for (const auto& player : live) {
        player->Pump();
    }
}

}  // namespace platform
