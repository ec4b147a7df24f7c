#pragma once

#include <cstdint>
#include <memory>

#include "framework/audio/MediaPlaybackState.h"

namespace fw {

class VideoClip;
class VideoHost;

// Shows one video at a time full screen over the game. While it plays the host's playing-video
// flag is up, so the game loop does no update and no drawing; the end of the video (or the player
// leaving it) stops the player and the loop goes on. Pausing, position, texture, and changing
// volume, looping or muting while a video is set are not implemented on this platform.
class MoviePlayer {
public:
    // No host: InvalidOperationError.
    explicit MoviePlayer(VideoHost* host);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    void Play(const std::shared_ptr<VideoClip>& video);
    void Resume();
    void Stop();
    void Pause();
    MediaPlaybackState State() const noexcept { return state_; }
    const std::shared_ptr<VideoClip>& Video() const noexcept { return video_; }
    std::int64_t PlayPosition() const;
    float Volume() const noexcept { return volume_; }
    void SetVolume(float value);
    bool IsLooped() const noexcept { return looped_; }
    void SetIsLooped(bool value);
    bool IsMuted() const noexcept { return muted_; }
    void SetIsMuted(bool value);
    void GetTexture() const;
    bool IsDisposed() const noexcept { return disposed_; }
    void Dispose() noexcept { disposed_ = true; }

private:
    void StartVideo();
    void StopVideo();

    std::shared_ptr<VideoClip> video_;
    VideoHost* host_;
    std::uint64_t finishObserver_ = 0;
    MediaPlaybackState state_ = MediaPlaybackState::Stopped;
    float volume_ = 1.0f;
    bool looped_ = false;
    bool muted_ = false;
    bool disposed_ = false;
    // What the finish observer holds: a player destroyed meanwhile is not reached.
    std::shared_ptr<MoviePlayer*> alive_ = std::make_shared<MoviePlayer*>(this);
};

}  // namespace fw
