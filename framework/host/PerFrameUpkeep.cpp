#include "framework/host/PerFrameUpkeep.h"

#include "framework/audio/AudioCaptureDevice.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/audio/StreamingSoundRegistry.h"
#include "platform/avfoundation/AvPlayer.h"

namespace fw {

void PerFrameUpkeep::Update() {
    StreamingSoundRegistry::UpdateAll();
    SoundInstancePool::Update();
    AudioCaptureDevice::UpdateAll();
    // Songs decode ahead and report their end from here.
    platform::AvPlayer::PumpAll();
}

}  // namespace fw
