#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/mediaplayer/PlatformImage.h"

namespace platform {

class AvPlayer;
class AvVideoDecoder;

inline constexpr const char* MPMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";

// Plays one video full screen: its pictures at their own pace, its soundtrack through the song
// player, and the end-of-playback notification at the end of the stream or when the player leaves
// it (Escape or a tap). Stand-in limits: no controls, no pausing, no seeking; scaling is always
// aspect fill. Nothing runs on its own: the host's display link calls TickAll while a video plays,
// and a presenter (the desktop window) shows each new picture; headless there is none.
class MPMoviePlayerController {
public:
    enum class RepeatMode : std::int32_t { None = 0, One = 1 };
    using Presenter = std::function<void(const PlatformImage& picture)>;

    explicit MPMoviePlayerController(std::string contentPath);
    ~MPMoviePlayerController();
    MPMoviePlayerController(const MPMoviePlayerController&) = delete;
    MPMoviePlayerController& operator=(const MPMoviePlayerController&) = delete;

    void SetScalingMode(std::int32_t mode) noexcept { scalingMode_ = mode; }
    std::int32_t ScalingMode() const noexcept { return scalingMode_; }
    void SetControlStyle(std::int32_t style) noexcept { controlStyle_ = style; }
    std::int32_t ControlStyle() const noexcept { return controlStyle_; }
    void SetRepeatMode(RepeatMode mode) noexcept { repeatMode_ = mode; }
    RepeatMode Repeat() const noexcept { return repeatMode_; }

    // Opens the file; a file that cannot be played ends at once when played.
    void PrepareToPlay();
    void Play();
    void Stop();
    bool IsPlaying() const noexcept { return playing_; }
    // Advances the video clock and decodes the pictures it has reached.
    void Tick(double seconds);
    // The player pressed Escape or tapped: the video ends as if it had played out.
    void UserExit();
    double PlaybackTime() const noexcept { return clock_; }
    std::int64_t PicturesShown() const noexcept { return picturesShown_; }

    // Where pictures go, at the given screen size (aspect fill); none while headless.
    static void SetPresenter(Presenter presenter, std::int32_t screenWidth, std::int32_t screenHeight);
    static void TickAll(double seconds);
    // The player left the full-screen video (Escape, a click or a tap): every playing one ends as
    // after UserExit. True when one was playing, so that the gesture goes no further.
    static bool UserExitAll();

private:
    void Finish();
    // Calls action on each player that is still playing when its turn comes.
    static void ForEachPlaying(const std::function<void(MPMoviePlayerController&)>& action);

    std::string path_;
    std::unique_ptr<AvVideoDecoder> video_;
    std::shared_ptr<AvPlayer> soundtrack_;
    std::int32_t scalingMode_ = 1;
    std::int32_t controlStyle_ = 1;
    RepeatMode repeatMode_ = RepeatMode::None;
    double clock_ = 0.0;
    std::int64_t picturesShown_ = 0;
    bool prepared_ = false;
    bool playing_ = false;
    bool pictureWaiting_ = false;
};

}  // namespace platform
