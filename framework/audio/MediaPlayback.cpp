/*
 * Passes the host's calls straight to the platform's song and movie players and keeps no state
 * itself.
 */
#include "framework/audio/MediaPlayback.h"

#include "platform/avfoundation/AvPlayer.h"
#include "platform/mediaplayer/MPMoviePlayerController.h"

namespace fw {

void MediaPlayback::PumpSongs() { platform::AvPlayer::PumpAll(); }

void MediaPlayback::AdvanceMovies(double seconds) { platform::MPMoviePlayerController::TickAll(seconds); }

}  // namespace fw
