#pragma once

#include "tests/support/EffectWriter.h"
#include "tools/effects/EffectBuilder.h"

namespace packeffects {

#define BUILTIN_EFFECT(Name) testsupport::EffectBinaryLayout Describe##Name(const ShaderSources& sources);
#include "tools/effects/EffectList.h"
#undef BUILTIN_EFFECT

}  // namespace packeffects
