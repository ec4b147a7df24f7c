#include "framework/audio/SoundClip.h"

#include <atomic>

namespace fw {
namespace {

std::atomic<std::int32_t> layerState{0};
std::atomic<bool> layerObjects{false};

}  // namespace

std::int32_t SoundClip::LayerState() { return layerState.load(); }

void SoundClip::InitializeLayer() {
    layerObjects.store(true);
    layerState.store(1);
}

bool SoundClip::LayerObjectsExist() { return layerObjects.load(); }

void SoundClip::ShutdownAudio() { layerObjects.store(false); }

}  // namespace fw
