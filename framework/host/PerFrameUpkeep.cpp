#include "framework/host/PerFrameUpkeep.h"

#include "framework/audio/AudioSystem.h"

namespace fw {

void PerFrameUpkeep::Update() { AudioSystem::Instance().Update(); }

}  // namespace fw
