#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class SamplerSettings;

// One sampler of a shader: which texture and sampler slot it reads, its uniform's name, the sampler
// state the effect file gave it (if any) and the effect parameter that feeds its texture.
struct ShaderSamplerSlot {
    std::int32_t SamplerType = 0;
    std::int32_t TextureSlot = 0;
    std::int32_t SamplerSlot = 0;
    std::string Name;
    std::shared_ptr<SamplerSettings> State;
    std::int32_t ParameterIndex = 0;
};

}  // namespace fw
