/*
 * Keeps two parallel lists per slot: the sampler the caller assigned, which Get returns, and the
 * one really applied, which differs when a shared preset is replaced by this set's own copy. Set
 * and Clear fill both lists and bind the applied object to the device; ApplyToGl later pairs the
 * applied list with the device's texture slots.
 */
#include "framework/resources/SamplerSlotSet.h"

#include <algorithm>
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/RenderStateContext.h"
#include "framework/resources/TextureObject.h"
#include "framework/resources/TextureSlotSet.h"

namespace fw {

SamplerSlotSet::SamplerSlotSet(RenderStateContext& device, std::int32_t slotCount, bool vertexStage)
    : device_(device), presetCopies_(SamplerSettings::Presets()), vertexStage_(vertexStage) {
    // Checked before the cast below, which would turn -1 into a huge size.
    if (slotCount < 0) {
        throw ArgumentOutOfRangeError("slot count " + std::to_string(slotCount));
    }
    assigned_.resize(static_cast<std::size_t>(slotCount));
    applied_.resize(static_cast<std::size_t>(slotCount));
    Clear();
}

std::size_t SamplerSlotSet::CheckedIndex(std::int32_t index) const {
    // The sign is tested first, so the cast only sees values of zero or more.
    if (index < 0 || static_cast<std::size_t>(index) >= assigned_.size()) {
        throw IndexOutOfRangeError("sampler slot " + std::to_string(index) + " is outside 0.." +
                                   std::to_string(assigned_.size()) + " (exclusive)");
    }
    return static_cast<std::size_t>(index);
}

const std::shared_ptr<SamplerSettings>& SamplerSlotSet::Get(std::int32_t index) const {
    return assigned_[CheckedIndex(index)];
}

const std::shared_ptr<SamplerSettings>& SamplerSlotSet::GetApplied(std::int32_t index) const {
    return applied_[CheckedIndex(index)];
}

void SamplerSlotSet::Set(std::int32_t index, const std::shared_ptr<SamplerSettings>& sampler) {
    if (sampler == nullptr) {
        throw ArgumentNullError("sampler");
    }
    const std::size_t slot = CheckedIndex(index);
    // Compares with the assigned object, not the applied one, so setting the same preset again is
    // recognised.
    if (assigned_[slot] == sampler) {
        return;
    }
    const std::shared_ptr<SamplerSettings>& toApply = presetCopies_.Substitute(sampler);
    // Binding is the one step that can refuse; it runs before the slot changes.
    toApply->AttachDevice(device_.GetDeviceLink());
    assigned_[slot] = sampler;
    applied_[slot] = toApply;
}

void SamplerSlotSet::Clear() {
    const std::shared_ptr<SamplerSettings>& preset = SamplerSettings::PresetLinearRepeat();
    const std::shared_ptr<SamplerSettings>& copy = presetCopies_.Substitute(preset);
    // Binding is done once, ahead of the loop, because all slots share this copy; a throw leaves
    // every slot as it was.
    copy->AttachDevice(device_.GetDeviceLink());
    for (std::size_t i = 0; i < assigned_.size(); ++i) {
        assigned_[i] = preset;
        applied_[i] = copy;
    }
}

void SamplerSlotSet::ApplyToGl(RenderStateContext& device) {
    TextureSlotSet& textures = device.GetTextures();
    // Slots beyond the shorter of the two sets are ignored.
    const std::size_t count = std::min(applied_.size(), static_cast<std::size_t>(textures.GetSlotCount()));
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<SamplerSettings>& sampler = applied_[i];
        const std::shared_ptr<TextureObject>& texture = textures.GetTexture(static_cast<std::int32_t>(i));
        // A texture keeps its parameters between draws, and a bound sampler cannot change, so the
        // same object means nothing needs sending.
        if (sampler == nullptr || texture == nullptr || texture->GetLastAppliedSampler() == sampler) {
            continue;
        }
        // Texture parameters go to the active unit's texture, so the unit is chosen first; it
        // stays selected afterwards.
        GlEntryPoints::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        sampler->ApplyToGl(device, texture->GetGlTarget(), texture->GetLevelCount() > 1);
        // Recorded only after success, so a sampler that throws is tried again on the next call.
        texture->SetLastAppliedSampler(sampler);
    }
}

}  // namespace fw
