#include "framework/audio/AudioCaptureDevice.h"

namespace fw {

void AudioCaptureDevice::UpdateAll() {}

}  // namespace fw
