#include "framework/host/PerFrameUpkeep.h"

#include "framework/audio/AudioCaptureDevice.h"
#include "framework/audio/MediaPlayback.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/audio/StreamingSoundRegistry.h"

namespace fw {

void PerFrameUpkeep::Update() {
    StreamingSoundRegistry::UpdateAll();
    SoundInstancePool::Update();
    AudioCaptureDevice::UpdateAll();
    // Songs decode ahead and report their end from here.
    MediaPlayback::PumpSongs();
}

}  // namespace fw
