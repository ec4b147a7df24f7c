#include "framework/host/PerFrameUpkeep.h"

#include "framework/audio/AudioCaptureDevice.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/audio/StreamingSoundRegistry.h"

namespace fw {

void PerFrameUpkeep::Update() {
    StreamingSoundRegistry::UpdateAll();
    SoundInstancePool::Update();
    AudioCaptureDevice::UpdateAll();
}

}  // namespace fw
