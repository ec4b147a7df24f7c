#pragma once

#include <cstdint>

namespace fw {

// A sound held in memory. The first clip initialises the sound layer (state 1); ShutdownAudio releases
// the layer's two global objects and its controller.
class SoundClip {
public:
    static std::int32_t LayerState();
    static void InitializeLayer();
    static bool LayerObjectsExist();
    static void ShutdownAudio();
};

}  // namespace fw
