#include "framework/audio/SoundInstancePool.h"

namespace fw {

void SoundInstancePool::Update() {}

}  // namespace fw
