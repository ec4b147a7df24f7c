/*
 * Builds both slot sets last, after the device and state records declared ahead of them.
 */
#include "tests/support/DeviceFacade.h"

namespace testsupport {

DeviceFacade::DeviceFacade(std::int32_t textureSlots)
    : textures_(std::make_unique<fw::TextureSlotSet>(*this, textureSlots, false)),
      samplers_(std::make_unique<fw::SamplerSlotSet>(*this, textureSlots, false)) {}

}  // namespace testsupport
