/*
 * Plays one song through a platform player and its item, which are created and released together.
 * A track made from a path gets them in its constructor, a library track in Play. The end of the
 * item travels from the notification center through completed_ to the handler set by
 * SetCompletionHandler. Without a player, the position reads as zero and pausing, resuming or
 * seeking does nothing.
 */
#include "framework/audio/MusicTrack.h"

#include <cmath>
#include <filesystem>

#include "framework/audio/MediaPathResolver.h"
#include "framework/audio/SongAudioOutput.h"
#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/Ticks.h"
#include "platform/avfoundation/AvNotificationCenter.h"
#include "platform/avfoundation/AvPlayer.h"

namespace fw {

MusicTrack::MusicTrack(const std::string& bundlePath, std::int32_t lengthMs)
    : MusicTrack(MediaPathResolver::Resolve(bundlePath)) {
    // Widened before multiplying: at 10,000 ticks per millisecond a 32-bit product would overflow
    // beyond 214,748 ms, about three and a half minutes. Set in the body because a delegating
    // constructor cannot also initialize members.
    fileDuration_ = static_cast<std::int64_t>(lengthMs) * TicksPerMillisecond;
}

MusicTrack::MusicTrack(const std::string& path) : name_(path) { CreatePlatformObjects(path); }

MusicTrack::MusicTrack(std::shared_ptr<MediaAlbum> album, MediaArtist artist, MediaGenre genre, std::string title,
                       std::int64_t durationTicks, std::string assetPath)
    : album_(std::move(album)),
      artist_(std::move(artist)),
      genre_(std::move(genre)),
      libraryTitle_(std::move(title)),
      fromLibrary_(true),
      assetPath_(std::move(assetPath)),
      libraryDuration_(durationTicks) {}

MusicTrack::~MusicTrack() { ReleasePlatformObjects(); }

std::shared_ptr<MusicTrack> MusicTrack::FromUri(const std::string& name, const std::string* uri) {
    if (uri == nullptr) {
        throw ArgumentNullError("uri: a song needs its location");
    }
    auto track = std::make_shared<MusicTrack>(*uri);
    track->name_ = name;
    return track;
}

void MusicTrack::CreatePlatformObjects(const std::string& path) {
    SongAudioOutput::Install();
    playerItem_ = platform::AvPlayerItem::PlayerItemWithPath(path);
    player_ = platform::AvPlayer::PlayerWithPlayerItem(playerItem_);
    // Only this song's own item: another song's end must not move the queue.
    completionObserver_ = platform::AvNotificationCenter::DefaultCenter().AddObserver(
        platform::AVPlayerItemDidPlayToEndTimeNotification, playerItem_.get(),
        [alive = std::weak_ptr<MusicTrack*>(alive_)](const void*) {
            // A song destroyed while the notification was on its way hears nothing.
            if (const auto self = alive.lock()) {
                (*self)->completed_.Raise(*self);
            }
        });
}

void MusicTrack::ReleasePlatformObjects() noexcept {
    if (!playerItem_) {
        return;
    }
    // The observer was registered against the item's address, so it is removed while the item
    // still exists. The null check above makes a second call, such as the destructor's after
    // Dispose, do nothing.
    platform::AvNotificationCenter::DefaultCenter().RemoveObserver(completionObserver_);
    completionObserver_ = 0;
    playerItem_.reset();
    player_.reset();
}

std::string MusicTrack::Name() const {
    if (fromLibrary_) {
        return libraryTitle_;
    }
    return std::filesystem::path(name_).stem().string();
}

std::int64_t MusicTrack::Duration() const noexcept { return fromLibrary_ ? libraryDuration_ : fileDuration_; }

float MusicTrack::Volume() const noexcept { return player_ ? player_->Volume() : 0.0f; }

void MusicTrack::SetVolume(float value) {
    if (player_ && player_->Volume() != value) {
        player_->SetVolume(value);
    }
}

std::int64_t MusicTrack::Position() const {
    if (!player_) {
        return 0;
    }
    // Ticks are 100 ns long, so 1.5 seconds gives 15,000,000.
    return RoundTo<std::int64_t>(player_->CurrentTime().Seconds() * static_cast<double>(TicksPerSecond));
}

void MusicTrack::SetPosition(std::int64_t ticks) {
    if (player_) {
        player_->SeekToTime(platform::CMTime::MakeWithSeconds(TicksToSeconds(ticks), 1000));
    }
}

void MusicTrack::Play(std::optional<std::int64_t> startTicks) {
    if (!player_) {
        if (assetPath_.empty()) {
            return;
        }
        CreatePlatformObjects(assetPath_);
    }
    // The seek also happens without a start position: a song that has played to its end would
    // otherwise stay there. Resume leaves the seek out to go on from the pause.
    player_->SeekToTime(startTicks ? platform::CMTime::MakeWithSeconds(TicksToSeconds(*startTicks), 1)
                                   : platform::CMTime::Make(0, 1));
    player_->Play();
    ++playCount_;
}

void MusicTrack::Resume() {
    if (player_) {
        player_->Play();
    }
}

void MusicTrack::Pause() {
    if (player_) {
        player_->Pause();
    }
}

void MusicTrack::Stop() {
    if (player_) {
        // The player is paused where it is; the rewind comes with the seek in the next Play.
        player_->Pause();
        playCount_ = 0;
    }
}

void MusicTrack::SetCompletionHandler(std::function<void(MusicTrack*)> handler) {
    // The first handler stays for good and later ones are ignored, so callers can set it before
    // each start without stacking subscriptions.
    if (completed_.Empty()) {
        completionSubscription_ = completed_.Subscribe(std::move(handler));
    }
}

void MusicTrack::Dispose() {
    if (disposed_) {
        return;
    }
    ReleasePlatformObjects();
    disposed_ = true;
}

}  // namespace fw
