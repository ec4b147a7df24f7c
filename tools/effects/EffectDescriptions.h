/*
 * Expands the effect list once to declare a Describe function for each built-in effect.
 */
#pragma once

#include "tools/effects/EffectBuilder.h"
#include "tools/writers/EffectWriter.h"

namespace packeffects {

#define BUILTIN_EFFECT(Name) testsupport::EffectBinaryLayout Describe##Name(const ShaderSources& sources);
#include "tools/effects/EffectList.h"
#undef BUILTIN_EFFECT

}  // namespace packeffects
