#pragma once

#include "framework/graphics/ShaderEffect.h"

namespace fw {

// An effect made by the content pipeline's material reader: a clone of a loaded effect.
class MaterialEffect : public ShaderEffect {
public:
    explicit MaterialEffect(const ShaderEffect* source) : ShaderEffect(source) {}

protected:
    const char* TypeName() const noexcept override { return "MaterialEffect"; }
};

}  // namespace fw
