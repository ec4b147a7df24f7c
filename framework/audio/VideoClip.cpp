/*
 * Resolves the clip's path, builds a movie view on it and starts preparing playback at
 * construction; the view then lives until Dispose or destruction.
 */
#include "framework/audio/VideoClip.h"

#include "framework/audio/MediaPathResolver.h"
#include "framework/audio/SongAudioOutput.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/Ticks.h"
#include "platform/mediaplayer/MPMoviePlayerViewController.h"

namespace fw {
namespace {

constexpr std::int32_t ScalingAspectFill = 2;
constexpr std::int32_t ControlStyleNone = 0;

}  // namespace

// Members initialise in declaration order, so fileName_ must stay declared before movieView_,
// which is built from it.
VideoClip::VideoClip(const std::string& bundlePath, float lengthMs)
    : fileName_(MediaPathResolver::Resolve(bundlePath)),
      movieView_(std::make_unique<platform::MPMoviePlayerViewController>(fileName_)),
      duration_(RoundTo<std::int64_t>(static_cast<double>(lengthMs) * static_cast<double>(TicksPerMillisecond))) {
    platform::MPMoviePlayerController& player = movieView_->MoviePlayer();
    SongAudioOutput::Install();  // the soundtrack is heard like a song
    player.SetScalingMode(ScalingAspectFill);
    player.SetControlStyle(ControlStyleNone);
    player.PrepareToPlay();
}

VideoClip::~VideoClip() = default;

// Releases the view only; the path, duration and size stay readable.
void VideoClip::Dispose() {
    if (disposed_) {
        return;
    }
    movieView_.reset();
    disposed_ = true;
}

}  // namespace fw
