#pragma once

namespace fw {

// The media players' share of each frame, driven by the host: songs decode ahead and report their
// end, and a playing movie advances at the display link's pace.
class MediaPlayback {
public:
    static void PumpSongs();
    static void AdvanceMovies(double seconds);
};

}  // namespace fw
