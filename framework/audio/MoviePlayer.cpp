/*
 * Shows one video at a time in the host's movie view. Play and Resume both run StartVideo, which
 * registers for the finish notification, presents the view and starts the player; that
 * notification leads to Stop, which undoes these steps through StopVideo. A nonzero
 * finishObserver_ marks a started playback that has not ended, and Play and Resume read it before
 * they set the state to Playing.
 */
#include "framework/audio/MoviePlayer.h"

#include "framework/audio/VideoClip.h"
#include "framework/audio/VideoHost.h"
#include "framework/base/Errors.h"
#include "platform/avfoundation/AvNotificationCenter.h"
#include "platform/mediaplayer/MPMoviePlayerViewController.h"

namespace fw {

// The host is kept as a bare pointer and not deleted here, so it must outlive this player.
MoviePlayer::MoviePlayer(VideoHost* host) : host_(host) {
    if (host_ == nullptr) {
        throw InvalidOperationError("a movie player needs the running game's host platform");
    }
}

MoviePlayer::~MoviePlayer() {
    if (finishObserver_ != 0) {
        platform::AvNotificationCenter::DefaultCenter().RemoveObserver(finishObserver_);
    }
}

void MoviePlayer::StartVideo() {
    // The view is checked first, so a disposed clip throws before the host or the observer is
    // touched.
    platform::MPMoviePlayerViewController* view = video_->MovieView();
    if (view == nullptr) {
        throw ObjectDisposedError("VideoClip");
    }
    host_->SetIsPlayingVideo(true);
    // An observer still registered from a previous start is reused, so one finish does not call
    // Stop twice.
    if (finishObserver_ == 0) {
        finishObserver_ = platform::AvNotificationCenter::DefaultCenter().AddObserver(
            platform::MPMoviePlayerPlaybackDidFinishNotification, nullptr,
            [alive = std::weak_ptr<MoviePlayer*>(alive_)](const void*) {
                if (const auto self = alive.lock()) {
                    (*self)->Stop();
                }
            });
    }
    platform::MPMoviePlayerController& player = view->MoviePlayer();
    // The loop flag is read only here, at the start of a playback.
    player.SetRepeatMode(looped_ ? platform::MPMoviePlayerController::RepeatMode::One
                                 : platform::MPMoviePlayerController::RepeatMode::None);
    host_->PresentMovieView(*view);
    // Playing comes last because the video may finish within this call, and the observer must
    // already be in place to see it.
    player.Play();
}

void MoviePlayer::StopVideo() {
    // The observer goes before the player is stopped, so a finish notification caused by that stop
    // cannot call Stop again. Zeroing the id also tells Play and Resume that playback has ended.
    if (finishObserver_ != 0) {
        platform::AvNotificationCenter::DefaultCenter().RemoveObserver(finishObserver_);
        finishObserver_ = 0;
    }
    if (platform::MPMoviePlayerViewController* view = video_->MovieView()) {
        view->MoviePlayer().Stop();
    }
    host_->SetIsPlayingVideo(false);
    host_->DismissMovieView();
}

void MoviePlayer::Play(const std::shared_ptr<VideoClip>& video) {
    if (!video) {
        throw ArgumentNullError("video: a video is required");
    }
    // Asking for the video that is already playing does not restart it.
    if (video == video_ && state_ == MediaPlaybackState::Playing) {
        return;
    }
    video_ = video;
    StartVideo();
    // A video that cannot play finishes at once and has stopped the player already.
    if (finishObserver_ != 0) {
        state_ = MediaPlaybackState::Playing;
    }
}

void MoviePlayer::Resume() {
    // Only a stopped video is started again, and it goes through the whole start sequence.
    if (!video_ || state_ != MediaPlaybackState::Stopped) {
        return;
    }
    StartVideo();
    if (finishObserver_ != 0) {
        state_ = MediaPlaybackState::Playing;
    }
}

void MoviePlayer::Stop() {
    if (!video_) {
        return;
    }
    StopVideo();
    // The video is kept, which is what lets Resume start it again.
    state_ = MediaPlaybackState::Stopped;
}

// Does nothing until a video has been given; after that every call throws, even when the video has
// stopped.
void MoviePlayer::Pause() {
    if (video_) {
        throw NotImplementedError("videos cannot be paused on this platform");
    }
}

std::int64_t MoviePlayer::PlayPosition() const {
    if (!video_ || state_ == MediaPlaybackState::Stopped) {
        return 0;
    }
    throw NotImplementedError("the position of a playing video is not available on this platform");
}

void MoviePlayer::SetVolume(float value) {
    // The negated test also refuses NaN, for which both comparisons are false.
    if (!(value >= 0.0f && value <= 1.0f)) {
        throw ArgumentOutOfRangeError("value: a volume lies within 0..1");
    }
    volume_ = value;
    if (video_) {
        throw NotImplementedError("the volume of a video cannot be changed on this platform");
    }
}

void MoviePlayer::SetIsLooped(bool value) {
    if (value == looped_) {
        return;
    }
    // The flag is stored before the throw, so the next start uses it, and repeating the call with
    // the same value returns quietly.
    looped_ = value;
    throw NotImplementedError("looping is decided when a video starts on this platform");
}

void MoviePlayer::SetIsMuted(bool value) {
    if (value == muted_) {
        return;
    }
    muted_ = value;
    throw NotImplementedError("videos cannot be muted on this platform");
}

// Never returns normally; the error type tells a missing video from an unsupported request.
void MoviePlayer::GetTexture() const {
    if (!video_) {
        throw InvalidOperationError("there is no video to take a picture of");
    }
    throw NotImplementedError("video pictures are not available as textures on this platform");
}

}  // namespace fw
