#include "framework/audio/StreamingSoundRegistry.h"

namespace fw {

void StreamingSoundRegistry::UpdateAll() {}

}  // namespace fw
