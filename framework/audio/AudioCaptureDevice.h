#pragma once

namespace fw {

// Open audio-capture devices, each raising its buffer-ready event when captured samples are queued.
class AudioCaptureDevice {
public:
    static void UpdateAll();
};

}  // namespace fw
